// The memory of `valdor import` with a long entry list: a workbook of 100,000 rows whose sheet part unpacks
// to more than 64 MB is imported into an empty tournament, and the import's peak resident memory stays
// within one and a half times that of a desk holding the resulting tournament, opened from its file. Each
// is measured in a process of its own: this test program started again for one of the two.
#include "app/CommandLine.h"
#include "app/Desk.h"
#include "cli/CliSupport.h"
#include "exchange/ExchangeSupport.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

const char* const ChildVariable = "VALDOR_MEMORY_CHILD";
constexpr int ListRows = 100000;

// The peak resident memory of this process in kB.
long PeakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// An entry list as openpyxl writes one: every text an inline string with a style, one column more than
// the table takes. Returns the unpacked size of the sheet part.
qint64 WriteList(const QString& path) {
    static const char* const surnames[] = {"Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Волков"};
    static const char* const names[] = {"Пётр", "Иван", "Олег", "Антон", "Денис", "Юрий", "Сергей"};
    QByteArray sheet;
    const auto cell = [&](char column, int row, const QByteArray& text) {
        sheet += "<c r=\"" + QByteArray(1, column) + QByteArray::number(row) + "\" s=\"1\" t=\"inlineStr\"><is><t>" +
                 text + "</t></is></c>";
    };
    for (int r = 1; r <= ListRows + 1; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\" spans=\"1:10\">";
        if (r == 1) {
            const char* headings[] = {"Фамилия", "Имя",    "Команда", "Клуб",   "Весовая категория",
                                      "Г.Р.",    "Разряд", "Тренер",  "Примечание"};
            for (int c = 0; c < 9; ++c)
                cell(char('A' + c), r, headings[c]);
        } else {
            cell('A', r, QByteArray(surnames[r % 6]) + QByteArray::number(r));
            cell('B', r, names[r % 7]);
            cell('C', r, "Команда " + QByteArray::number(r % 300));
            cell('D', r, "Клуб " + QByteArray::number(r % 200));
            cell('E', r, QByteArray::number(30 + r % 90) + " кг");
            sheet += "<c r=\"F" + QByteArray::number(r) + "\" s=\"2\"><v>" + QByteArray::number(1980 + r % 25) +
                     "</v></c>";
            cell('G', r, r % 3 ? "КМС" : "1");
            cell('H', r, "Тренеров Т." + QByteArray::number(r % 500));
            cell('I', r, "заявка принята, взнос оплачен полностью, справка есть");
        }
        sheet += "</row>";
    }
    const QList<QPair<QString, QByteArray>> parts = MinimalWorkbook(sheet);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto& [name, bytes] : parts) {
        zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_BEST_SPEED, 0);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return sheet.size();
}

// What the child process was started for: "import TOURNAMENT LIST" or "desk TOURNAMENT"; prints its peak.
void RunChild(const QStringList& job) {
    TempAppDir dir;
    if (job.value(0) == QLatin1String("import")) {
        const TRun r = RunIn({QStringLiteral("import"), job.value(1), job.value(2)}, dir.Dir.path());
        std::printf("status %d: %s%s\n", r.Status, r.Out.toUtf8().constData(), r.Err.toUtf8().constData());
    } else {
        ScopedScriptedPrompts prompts{dir.Io};
        TDesk desk{dir.Io};
        const bool opened = desk.View.OpenTournamentFile(job.value(1));
        std::printf("opened %d, %d sportsmen\n", int(opened), int(desk.View.ViewCount()));
    }
    std::printf("peak-kb %ld\n", PeakKb());
}

struct TChild {
    long PeakKb = -1;
    QString Output;
};

TChild StartChild(const QStringList& job) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), job.join(u'\n'));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ImportMemory.*")});
    p.waitForFinished(120000);
    TChild child;
    child.Output = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = child.Output.indexOf(QLatin1String("peak-kb "));
    if (at >= 0) child.PeakKb = child.Output.mid(at + 8).section(u'\n', 0, 0).toLong();
    return child;
}

} // namespace

TEST(ImportMemory, AListOfAHundredThousandRowsTakesAtMostHalfAgainTheDesksMemory) {
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        RunChild(qEnvironmentVariable(ChildVariable).split(u'\n'));
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own memory would be measured";
#else
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("заявки.xlsx"));
    const QString tournament = dir.filePath(QStringLiteral("cup.trn"));
    ASSERT_GT(WriteList(list), 64 * 1024 * 1024);
    QFile(tournament).open(QIODevice::WriteOnly);

    const TChild import = StartChild({QStringLiteral("import"), tournament, list});
    ASSERT_TRUE(import.Output.contains(QStringLiteral("добавлено %1, пропущено 0, отклонено 0").arg(ListRows)))
        << import.Output.toStdString();
    const TChild desk = StartChild({QStringLiteral("desk"), tournament});
    ASSERT_TRUE(desk.Output.contains(QStringLiteral("opened 1, %1 sportsmen").arg(ListRows)))
        << desk.Output.toStdString();
    ASSERT_GT(import.PeakKb, 0);
    ASSERT_GT(desk.PeakKb, 0);
    EXPECT_LE(import.PeakKb, desk.PeakKb * 3 / 2)
        << "import " << import.PeakKb << " kB, desk " << desk.PeakKb << " kB";
    std::printf("peak resident memory: import %.1f MB, desk %.1f MB\n", import.PeakKb / 1024.0,
                desk.PeakKb / 1024.0);
#endif
}

// `valdor results`: the tournament of a day, decided, to spreadsheets; the statuses of its errors, in the
// process and as the real program.
#include "app/CommandLine.h"
#include "cli/CliSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the results command by its printed paths, its exit statuses and the bytes of the files it
// writes. SetUp gives each test a fresh temporary folder with a decided tournament, and the tests
// address it through Path and Read. The first test covers the contents of the spreadsheets; the
// second runs each wrong call twice, in the process and as the built program, and ends with one
// good run of the program.
struct ResultsCommandTest : ::testing::Test {
    QTemporaryDir Dir;
    QString Path(const QString& name) const { return Dir.filePath(name); }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        // A file that is missing or cannot be opened reads as empty, so an output that was not
        // written fails the comparison of its contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void SetUp() override {
        // The state the competition day test ends with, so a change to those fixtures also changes
        // the results expected here.
        for (const char* name : {"cup.trn", "cup.wrk"})
            QFile::copy(QStringLiteral(VALDOR_TEST_DATA "/day/5-saved-at-exit/") + QLatin1String(name),
                        Path(QLatin1String(name)));
        // A tournament file whose name an output could take.
        QFile::copy(Path("cup.trn"), Path("турнир.csv"));
    }
};
} // namespace

TEST_F(ResultsCommandTest, WritesThePathsAndReadsTheTournamentOnly) {
    // Kept from before the first run and compared at the very end, after both the CSV and the XLSX
    // run.
    const QByteArray trn = Read("cup.trn"), wrk = Read("cup.wrk");
    const TRun csv = RunIn({"results", Path("cup.trn"), Path("итоги.csv")});
    EXPECT_EQ(csv.Status, ExitOk) << csv.Err.toStdString();
    EXPECT_TRUE(csv.Err.isEmpty());
    // One CSV argument gives three files: the places under the name asked for, then the bouts and
    // the medals with a suffix before the extension.
    EXPECT_EQ(csv.Out,
              Path("итоги.csv") + "\n" + Path("итоги-схватки.csv") + "\n" + Path("итоги-медали.csv") + "\n");
    // The eight of "60 кг" fought eleven bouts (no walkovers); "70 кг" was never drawn.
    const QStringList bouts = QString::fromUtf8(Read("итоги-схватки.csv")).split("\r\n", Qt::SkipEmptyParts);
    // The header line and eleven bouts. Must hold before bouts[11] is read.
    ASSERT_EQ(bouts.size(), 12);
    // Index 0 is the header, so this is the first bout and bouts[11] the last, the final. Each row
    // ends with the winner and the score, here 3:1.
    EXPECT_EQ(bouts[1], "60 кг;1/4 финала;Сидоров Антон;Север;Петров Олег;Юг;Сидоров Антон;3;1");
    EXPECT_EQ(bouts[11], "60 кг;финал;Сидоров Антон;Север;Иванов Игорь;Север;Сидоров Антон;3;1");
    // Two "Иванов И." keep their own places; the third places as the prize list holds them.
    EXPECT_EQ(QString::fromUtf8(Read("итоги.csv")).split("\r\n", Qt::SkipEmptyParts).mid(1),
              (QStringList{"60 кг;1;Сидоров;Антон;Север;Динамо;1990;МС;Орлов",
                           "60 кг;2;Иванов;Игорь;Север;Динамо;1990;КМС;Орлов",
                           "60 кг;3;Петров;Олег;Юг;Спартак;1991;1;Белов",
                           "60 кг;3;Морозов;Глеб;Восток;Локомотив;1990;1;Зуев",
                           "60 кг;5;Волков;Денис;Север;Динамо;1991;1;Орлов",
                           "60 кг;5;Иванов;Илья;Юг;Спартак;1989;КМС;Белов"}));
    // Север has the first and second places, Восток and Юг one third place each; the fifth places
    // count for nothing. The file is compared whole, including the UTF-8 byte order mark at its
    // start, which the line-wise checks above skip along with the header.
    EXPECT_EQ(Read("итоги-медали.csv"),
              "\xEF\xBB\xBF" + QStringLiteral("Команда;Золото;Серебро;Бронза\r\n"
                                              "Север;1;1;0\r\nВосток;0;0;1\r\nЮг;0;0;1\r\n")
                                   .toUtf8());

    // Relative paths are taken from the current directory.
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back right after the call,
    // before any check and before the temporary folder is removed.
    QDir::setCurrent(Dir.path());
    const TRun xlsx = RunIn({"results", "cup.trn", "итоги.XLSX"});
    QDir::setCurrent(previous);
    EXPECT_EQ(xlsx.Status, ExitOk) << xlsx.Err.toStdString();
    // A workbook is a single file, so one path is printed. The extension is accepted in capitals
    // and kept as typed.
    EXPECT_EQ(xlsx.Out, Path("итоги.XLSX") + "\n");
    // An XLSX file is a ZIP archive, and those start with "PK".
    EXPECT_TRUE(Read("итоги.XLSX").startsWith("PK"));

    EXPECT_EQ(Read("cup.trn"), trn);
    EXPECT_EQ(Read("cup.wrk"), wrk);
}

TEST_F(ResultsCommandTest, StatusesInTheProcessAndAsTheProgram) {
    struct Case {
        QStringList Arguments;
        int Status;
        const char* Err; // the start of stderr
    };
    // The output "турнир.csv" has a valid extension and is refused only because it is also the
    // tournament being read. The folder "нет" does not exist, which makes both kinds of output
    // fail on writing.
    const Case cases[] = {
        {{"results", Path("cup.trn"), Path("итоги.txt")},
         ExitWrongArguments,
         "Файл результатов должен иметь"},
        {{"results", Path("cup.trn"), Path("итоги")}, ExitWrongArguments, "Файл результатов должен иметь"},
        {{"results", Path("cup.trn")}, ExitWrongArguments, "Нужны два аргумента"},
        {{"results", Path("cup.trn"), Path("a.csv"), Path("b.csv")},
         ExitWrongArguments,
         "Нужны два аргумента"},
        {{"results", Path("турнир.csv"), Path("турнир.csv")},
         ExitWrongArguments,
         "Результаты не записываются в файл турнира"},
        {{"results", Path("нет.trn"), Path("итоги.csv")}, ExitFileFailed, "Файл \""},
        {{"results", Path("cup.trn"), Path("нет/итоги.csv")}, ExitFileFailed, "Не удалось записать файл"},
        {{"results", Path("cup.trn"), Path("нет/итоги.xlsx")}, ExitFileFailed, "Не удалось записать файл"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const Case& c : cases) {
        // Names the call in each failure message, for the run in the process and for the program
        // alike.
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TRun r = RunIn(c.Arguments);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.startsWith(QString::fromUtf8(c.Err))) << r.Err.toStdString();

        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VALDOR_BINARY), c.Arguments);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.Status);
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        // Looser than the check in the process: the message may stand anywhere in the program's
        // stderr.
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QString::fromUtf8(c.Err)));
    }
    // Must come before the good run below, which writes "итоги.xlsx" into the same folder.
    EXPECT_TRUE(QDir(Dir.path()).entryList({"итоги*"}).isEmpty());
    // The refused output was copied from cup.trn in SetUp, so equal bytes mean it was not
    // overwritten.
    EXPECT_EQ(Read("турнир.csv"), Read("cup.trn"));

    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VALDOR_BINARY), {"results", Path("cup.trn"), Path("итоги.xlsx")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), ExitOk) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), Path("итоги.xlsx") + "\n");
}

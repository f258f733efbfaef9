// `valdor pdf TOURNAMENT_FILE OUTDIR` on a small tournament: "60 кг" drawn and decided, its bracket saved,
// "70 кг" not drawn. The PDFs are read back with pdftotext.
#include "app/CommandLine.h"
#include "cli/CliSupport.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {
// Runs the pdf command on copies of the fixture files in a temporary folder, in three tests by an
// in-process call and in one as the built program. Apart from the test without a registry, each
// test takes a Snapshot of the folder first and compares it afterwards, so a changed input or a
// stray new entry fails the test. ExpectedFiles fixes the paths and their order, and the tests
// pick PDFs from that list by index. PdfLines turns a PDF into plain lines; Header is compared
// with the first five of them, and RowsOf gives the order of the sportsmen.
const QStringList FixtureFiles = {QStringLiteral("TrnList.TL"), QStringLiteral("cup.trn"),
                                  QStringLiteral("cup.wrk")};

// The program's folder with the tournament in it; the current directory is that folder.
struct TTournamentDir : TempAppDir {
    // Works on copies, so a test may remove or add files, as the one without TrnList.TL does, and
    // the fixtures stay as they are.
    TTournamentDir() {
        for (const QString& name : FixtureFiles)
            QFile::copy(QStringLiteral(VALDOR_TEST_DATA "/cli/") + name, Path(name));
    }
    // Every entry of the folder with its bytes and time of change.
    QMap<QString, QString> Snapshot() const {
        // Keyed by name, so two snapshots compare without regard to the order of listing. A
        // subfolder is entered only as "folder": a change inside it does not show here and needs a
        // check of its own.
        QMap<QString, QString> s;
        for (const QFileInfo& f :
             QDir(Dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            s.insert(f.fileName(), f.isFile() ? QString::fromLatin1(Read(f.fileName()).toHex()) + u' ' +
                                                    QString::number(f.lastModified().toMSecsSinceEpoch())
                                              : QStringLiteral("folder"));
        return s;
    }
};

TRun RunIn(const TDeskIo& io, const QStringList& arguments) {
    // The leading :: is needed: without it the name would find this very function first, which
    // takes its arguments the other way round.
    return ::RunIn(arguments, io.Folder);
}

QStringList OutLines(const QString& out) {
    // The newline that ends the last line would otherwise add an empty entry, and the comparison
    // with the expected paths would fail.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

// The text of a PDF as pdftotext lays it out, each line with its runs of blanks made one.
QStringList PdfLines(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A pdftotext that is not installed or hangs gives an empty list, so the comparison of the
    // header fails in the calling test.
    if (!p.waitForFinished(30000)) return {};
    QStringList lines;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The columns of the layout shrink to single blanks, so "1   1   Сидоров" becomes "1 1
        // Сидоров" and the expected texts do not depend on column widths. The form feed pdftotext
        // puts after a page counts as a blank too and goes away.
        const QString s = l.simplified();
        if (!s.isEmpty()) lines.append(s);
    }
    return lines;
}

// Of the sportsmen ("Фамилия Имя"), those the lines hold, in the order of the lines.
QStringList RowsOf(const QStringList& lines, const QStringList& sportsmen) {
    // A name found on two lines is listed twice, so comparing with the full list also catches a
    // repeated row. The given name is needed to tell Иванов Игорь from Иванов Илья.
    QStringList found;
    for (const QString& line : lines)
        for (const QString& s : sportsmen)
            if (line.contains(s)) found.append(s);
    return found;
}

// In alphabetical order, by surname and then by name, because the weighing protocol is compared
// with this list as it stands.
const QStringList Sportsmen60 = {
    QStringLiteral("Волков Денис"), QStringLiteral("Зайцев Егор"),   QStringLiteral("Иванов Игорь"),
    QStringLiteral("Иванов Илья"),  QStringLiteral("Козлов Павел"),  QStringLiteral("Морозов Глеб"),
    QStringLiteral("Петров Олег"),  QStringLiteral("Сидоров Антон"),
};

// The five lines on top of a protocol, in printed order. The name, dates and place come from the
// registry; without it they are not there, as the next test shows.
QStringList Header(const char* protocol, const char* category) {
    return {QString::fromUtf8(protocol), QStringLiteral("Кубок города"),
            QStringLiteral("21.12.26 - 22.12.26"), QStringLiteral("Тула"), QString::fromUtf8(category)};
}

QStringList ExpectedFiles(const QString& folder) {
    // The order is part of the check, and the tests rely on the indexes: 0 to 3 are the weighing,
    // start, competition and final protocols of "60 кг", 4 and 5 the weighing and final ones of
    // "70 кг". The undrawn category has no start or competition protocol.
    QStringList files;
    for (const char* name :
         {"60 кг - Протокол взвешивания", "60 кг - Стартовый протокол", "60 кг - Протокол соревнований",
          "60 кг - Итоговый протокол", "70 кг - Протокол взвешивания", "70 кг - Итоговый протокол"})
        files.append(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".pdf")));
    return files;
}
} // namespace

TEST(PdfCommand, WritesEveryProtocolOfEveryCategory) {
    TTournamentDir dir;
    const QMap<QString, QString> before = dir.Snapshot();
    const TRun r =
        RunIn(dir.Io, {QStringLiteral("pdf"), QStringLiteral("cup.trn"), QStringLiteral("out/pdf")});
    // Stops here on failure, since the lines below read the PDFs.
    ASSERT_EQ(r.Status, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    const QStringList files = ExpectedFiles(dir.Path(QStringLiteral("out/pdf")));
    // The argument was relative, but the printed paths are absolute, one to a line.
    EXPECT_EQ(OutLines(r.Out), files);

    // The tournament's files are only read: the same bytes, the same times, nothing new beside them but the
    // folder asked for.
    QMap<QString, QString> after = dir.Snapshot();
    // take() also removes the entry, so what is left must equal the snapshot from before the run.
    EXPECT_EQ(after.take(QStringLiteral("out")), QStringLiteral("folder"));
    EXPECT_EQ(after, before);
    // Snapshot does not look into "out", so the count is checked here: six files and no leftover
    // beside them.
    EXPECT_EQ(QDir(dir.Path(QStringLiteral("out/pdf")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              files.size());

    const QStringList weighing = PdfLines(files[0]);
    EXPECT_EQ(weighing.mid(0, 5), Header("Протокол взвешивания", "60 кг"));
    EXPECT_EQ(RowsOf(weighing, Sportsmen60), Sportsmen60);

    const QStringList final = PdfLines(files[3]);
    EXPECT_EQ(final.mid(0, 5), Header("Итоговый протокол", "60 кг"));
    // By place, and by surname where the place is shared: Морозов before Петров for the third,
    // Волков before Иванов Илья for the fifth.
    EXPECT_EQ(RowsOf(final, Sportsmen60),
              (QStringList{"Сидоров Антон", "Иванов Игорь", "Морозов Глеб", "Петров Олег", "Волков Денис",
                           "Иванов Илья", "Зайцев Егор", "Козлов Павел"}));
    // Compares a whole line, so a missing, extra or swapped column fails it.
    EXPECT_TRUE(final.contains(QStringLiteral("1 1 Сидоров Антон Север Динамо 1990 МС Орлов 1")))
        << final.join(u'\n').toStdString();

    // The sheets: the start protocol from the start numbers with a fresh prize list, the competition
    // protocol as the work file holds it.
    const QStringList start = PdfLines(files[1]);
    EXPECT_EQ(start.mid(0, 5), Header("Стартовый протокол", "60 кг"));
    const QString startText = start.join(u'\n');
    EXPECT_TRUE(startText.contains(QStringLiteral("Победитель")));
    EXPECT_TRUE(startText.contains(QStringLiteral("7. Козлов П. [Восток Локомотив]")));
    // count() on a list matches whole lines, so only prize lines with a bare number and no name
    // are counted: one "1." and two "3." make 3.
    EXPECT_EQ(start.count(QStringLiteral("1.")) + start.count(QStringLiteral("3.")), 3);
    const QStringList contest = PdfLines(files[2]);
    EXPECT_EQ(contest.mid(0, 5), Header("Протокол соревнований", "60 кг"));
    const QString contestText = contest.join(u'\n');
    // The team and society tell the two "Иванов И." apart: the second place is Игорь of Север, the
    // fifth is Илья of Юг.
    for (const char* prize :
         {"1. Сидоров А. [Север Динамо]", "2. Иванов И. [Север Динамо]", "3. Петров О. [Юг Спартак]",
          "3. Морозов Г. [Восток Локомотив]", "5. Волков Д. [Север Динамо]", "5. Иванов И. [Юг Спартак]"})
        EXPECT_TRUE(contestText.contains(QString::fromUtf8(prize))) << prize << "\n"
                                                                    << contestText.toStdString();
    // The same count as for the start protocol, now 0, because these prize lines carry names.
    EXPECT_EQ(contest.count(QStringLiteral("1.")) + contest.count(QStringLiteral("3.")), 0);

    // The category without a bracket: its two tables.
    const QStringList weighing70 = PdfLines(files[4]);
    EXPECT_EQ(weighing70.mid(0, 5), Header("Протокол взвешивания", "70 кг"));
    EXPECT_EQ(RowsOf(weighing70, {QStringLiteral("Громов Фёдор"), QStringLiteral("Лебедев Роман")}),
              (QStringList{"Громов Фёдор", "Лебедев Роман"}));
    EXPECT_EQ(PdfLines(files[5]).mid(0, 5), Header("Итоговый протокол", "70 кг"));

    // Run again: the files are replaced, under the same names.
    const TRun again = RunIn(
        dir.Io, {QStringLiteral("pdf"), dir.Path(QStringLiteral("cup.trn")), QStringLiteral("out/pdf")});
    // This run names the tournament by its absolute path and finds "out/pdf" already filled;
    // neither may change the status or the printed list.
    EXPECT_EQ(again.Status, ExitOk);
    EXPECT_EQ(OutLines(again.Out), files);
}

TEST(PdfCommand, WithoutARegistryRowTheFileNamesTheTournament) {
    TTournamentDir dir;
    // With the registry gone the title falls back to the file's base name, "cup", and no dates or
    // place are printed, so the category moves up from the fifth line to the third.
    QFile::remove(dir.Path(QStringLiteral("TrnList.TL")));
    const TRun r = RunIn(dir.Io, {QStringLiteral("pdf"), QStringLiteral("cup.trn"), QStringLiteral("out")});
    ASSERT_EQ(r.Status, ExitOk) << r.Err.toStdString();
    const QStringList files = OutLines(r.Out);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(PdfLines(files[0]).mid(0, 3), (QStringList{"Протокол взвешивания", "cup", "60 кг"}));
}

TEST(PdfCommand, ExitStatuses) {
    TTournamentDir dir;
    // A plain file where the last case needs a folder: "file/out" cannot be created under it. It
    // is written before the snapshot and so belongs to the expected state.
    dir.Write(QStringLiteral("file"), "x");
    const struct {
        QStringList Arguments;
        int Status;
        const char* Err;
    } cases[] = {
        {{"pdf"}, ExitWrongArguments, "valdor pdf TOURNAMENT_FILE OUTDIR"},
        {{"pdf", "cup.trn"}, ExitWrongArguments, "valdor pdf TOURNAMENT_FILE OUTDIR"},
        {{"pdf", "cup.trn", "out", "more"}, ExitWrongArguments, "valdor pdf TOURNAMENT_FILE OUTDIR"},
        {{"pdf", "missing.trn", "out"}, ExitFileFailed, "missing.trn"},
        {{"pdf", "cup.trn", "file/out"}, ExitFileFailed, "Не удалось создать папку"},
    };
    const QMap<QString, QString> before = dir.Snapshot();
    for (const auto& c : cases) {
        const QString args = c.Arguments.join(u' ');
        const TRun r = RunIn(dir.Io, c.Arguments);
        EXPECT_EQ(r.Status, c.Status) << args.toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << args.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Err)))
            << args.toStdString() << ": " << r.Err.toStdString();
    }
    // Also shows that the missing tournament was noticed before "out" was created, as a new folder
    // would appear in the snapshot.
    EXPECT_EQ(dir.Snapshot(), before);
}

// The real program, started without a display, with relative paths from its current directory.
TEST(PdfCommand, TheProgramWritesTheProtocolsWithoutADisplay) {
    TTournamentDir dir;
    const QMap<QString, QString> before = dir.Snapshot();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Whatever data folder the program takes, it is not the user's. The home folder is one of its own: what
    // the libraries keep there (fontconfig's cache, for a user who is not root) is not the tournament's folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    env.insert(QStringLiteral("VALDOR_HOME"), dir.Dir.path());
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.Dir.path());
    p.start(QStringLiteral(VALDOR_BINARY),
            {QStringLiteral("pdf"), QStringLiteral("cup.trn"), QStringLiteral("out")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), ExitOk);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
    const QStringList files = ExpectedFiles(dir.Path(QStringLiteral("out")));
    EXPECT_EQ(OutLines(QString::fromUtf8(p.readAllStandardOutput())), files);
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    EXPECT_EQ(RowsOf(PdfLines(files[0]), Sportsmen60), Sportsmen60);
    QMap<QString, QString> after = dir.Snapshot();
    after.remove(QStringLiteral("out"));
    EXPECT_EQ(after, before);
}

// `valdor import`: its output and statuses in the process and as the real program, and the refusal of a
// tournament that a running desk has open, asked over the desk's single-instance channel.
#include "app/CommandLine.h"
#include "app/ui/SingleInstance.h"
#include "base/FileLock.h"
#include "cli/CliSupport.h"
#include "exchange/ExchangeSupport.h"
#include "support/SingleInstanceSupport.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Imports entry lists into a small tournament in a temporary folder and compares the output, the
// status and the bytes left on the disk. The fixture points TMPDIR at a second temporary folder,
// where the desk's channel then lives, so the commands meet only desks made by the tests. Most
// tests run the command inside this process; the last one starts a copy of the program. Refusals
// are judged above all by the tournament file, which must stay byte for byte as it was.
const QByteArray Tournament = Cp("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;Сидоров А.И.;1;\r\n"
                                 "2;Петров;Иван;Юг;Динамо;60 кг;1991;1;Сидоров А.И.;2;\r\n");

// A program folder of its own, and a temporary folder of its own for the desk's channel, so that no desk of
// the person running the tests is asked or disturbed.
struct ImportCommandTest : ::testing::Test {
    QTemporaryDir Sockets;
    // Read while the members are built, before the constructor body replaces the variable.
    const QByteArray OldTmp = qgetenv("TMPDIR");
    TempAppDir Dir;
    ImportCommandTest() {
        // Has to happen before a desk listens or a command asks, because both sides find the
        // channel through the temporary folder.
        qputenv("TMPDIR", Sockets.path().toLocal8Bit());
        Dir.Write("t.trn", Tournament);
    }
    ~ImportCommandTest() override {
        // A null value means the variable was not set at all, which differs from set but empty, so
        // it is removed again and not set to "".
        if (OldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", OldTmp);
    }

    // The folder given here is the data folder, so a bare name such as "t.trn" means the file
    // inside it.
    TRun Run(const QStringList& arguments) {
        return RunIn(QStringList{QStringLiteral("import")} + arguments, Dir.Dir.path());
    }
};

QString Fixture(const char* name) {
    return ExchangeFixture(name);
}

} // namespace

TEST_F(ImportCommandTest, AddsTheListTellsTheRefusedRowsAndWritesOnlyTheTournament) {
    const TRun r = Run({QStringLiteral("t.trn"), Fixture("entries.xlsx")});
    EXPECT_EQ(r.Status, ExitOk) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "добавлено 3, пропущено 2, отклонено 2\n");
    EXPECT_EQ(r.Err,
              "строка 8: Заполните поле \"Весовая категория\": без весовой категории спортсмен не попадёт "
              "ни в одну категорию.\n"
              "строка 11: Поле \"Фамилия\" содержит знак «李» (U+674E), которого нет в кодировке "
              "Windows-1251. Такой знак нельзя записать в файл; замените его.\n");
    // The tournament's rows stay as they were, drawn and placed; the new ones follow with number 0.
    EXPECT_EQ(Dir.Read("t.trn"), Tournament + Cp("0;Иванов;Пётр;Север;Старт;60;1990;1;Сидоров А.И.;б/м;\r\n"
                                                 "0;Сидоров;Олег;Север;Старт;70;1989;2;Петров;б/м;\r\n"
                                                 "0;Смирнов;Антон;Юг;Динамо;75,5;1990;МС;;б/м;\r\n"));
    EXPECT_EQ(Dir.Read("Command.lst"), Cp("Север\r\nЮг\r\n"));
    EXPECT_EQ(Dir.Read("Society.lst"), Cp("Старт\r\nДинамо\r\n"));
    EXPECT_EQ(Dir.Read("Weight.lst"), Cp("60\r\n70\r\n75,5\r\n"));
    for (const char* untouched : {"TrnList.TL", "t.wrk"})
        EXPECT_FALSE(Dir.Exists(untouched)) << untouched;

    // The same list again adds nothing and writes nothing.
    const TRun again = Run({QStringLiteral("t.trn"), Fixture("entries.xlsx")});
    EXPECT_EQ(again.Status, ExitOk);
    EXPECT_EQ(again.Out, "добавлено 0, пропущено 5, отклонено 2\n");
}

TEST_F(ImportCommandTest, StatusesOfWrongArgumentsAndOfFiles) {
    Dir.Write("list.csv", QString::fromUtf8("Фамилия;Вес\r\nВолков;50 кг\r\n").toUtf8());
    Dir.Write("nohead.csv", QString::fromUtf8("Волков;50 кг\r\n").toUtf8());
    Dir.Write("utf8.trn", QString::fromUtf8("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;;б/м;\r\n").toUtf8());
    const QString xlsx = Fixture("entries.xlsx");
    struct Case {
        QStringList Arguments;
        int Status;
        const char* Err; // what stderr begins with
        const char* Out;
    } cases[] = {
        {{}, ExitWrongArguments, "Использование:\n", ""},
        {{"t.trn"}, ExitWrongArguments, "Использование:", ""},
        {{"t.trn", xlsx, "list.csv"}, ExitWrongArguments, "Использование:", ""},
        {{"t.trn", xlsx, "--sheet"}, ExitWrongArguments, "После --sheet нужно имя листа.", ""},
        {{"t.trn", xlsx, "--sheet="}, ExitWrongArguments, "Пустое имя листа.", ""},
        {{"t.trn", xlsx, "--лист"}, ExitWrongArguments, "Неизвестный параметр: --лист", ""},
        {{"t.trn", "list.csv", "--sheet", "Лист1"}, ExitWrongArguments, "Лист (--sheet) выбирают только", ""},
        {{"missing.trn", xlsx}, ExitFileFailed, "Файл \"/missing.trn\" не найден.", ""},
        {{"t.trn", "missing.csv"}, ExitFileFailed, "Файл \"/missing.csv\" не найден.", ""},
        {{"t.trn", xlsx, "--sheet", "Взрослые"},
         ExitFileFailed,
         "Файл \"entries.xlsx\" не читается: в книге нет листа \"Взрослые\"",
         ""},
        {{"t.trn", "nohead.csv"},
         ExitFileFailed,
         "Файл \"/nohead.csv\": В списке не найдена строка заголовков",
         ""},
        // A tournament file in UTF-8 is read only when the desk agrees; a command takes the safe answer.
        {{"utf8.trn", "list.csv"}, ExitFileFailed, "Файл \"/utf8.trn\" не прочитан: он записан в кодировке UTF-8", ""},
        {{"t.trn", xlsx, "--sheet=Юниоры"}, ExitOk, "", "добавлено 1, пропущено 0, отклонено 0\n"},
    };
    for (const Case& c : cases) {
        const QByteArray before = Dir.Read("t.trn");
        const TRun r = Run(c.Arguments);
        const std::string what = c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(r.Status, c.Status) << what << "\n" << r.Err.toStdString();
        EXPECT_EQ(r.Out, QString::fromUtf8(c.Out)) << what;
        QString err = r.Err;
        err.replace(Dir.Dir.path(), QString());
        if (*c.Err)
            EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.Err))) << what << "\n" << r.Err.toStdString();
        else
            EXPECT_TRUE(err.isEmpty()) << what << "\n" << r.Err.toStdString();
        if (c.Status == ExitWrongArguments) {
            EXPECT_TRUE(err.contains("valdor import TOURNAMENT_FILE ENTRIES_FILE [--sheet NAME]")) << what;
        }
        if (c.Status != ExitOk) {
            EXPECT_EQ(Dir.Read("t.trn"), before) << what;
        }
    }
    // A command makes no tournament and leaves the registry alone.
    EXPECT_FALSE(Dir.Exists("missing.trn"));
    EXPECT_FALSE(Dir.Exists("TrnList.TL"));
    EXPECT_EQ(Dir.Read("utf8.trn"),
              QString::fromUtf8("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;;б/м;\r\n").toUtf8());
}

TEST_F(ImportCommandTest, AFailedWriteIsStatusOneAndKeepsTheTournament) {
    TRun r;
    {
        // The limit leaves room for the old content and 10 bytes more, too little for another row.
        // It ends with this block, so only the import runs under it.
        const FileSizeLimit limit(Tournament.size() + 10);
        r = Run({QStringLiteral("t.trn"), Fixture("entries-inline.xlsx")});
    }
    EXPECT_EQ(r.Status, ExitFileFailed);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains(Dir.Path("t.trn"))) << r.Err.toStdString();
    EXPECT_EQ(Dir.Read("t.trn"), Tournament);
    // No team list is left behind for entries that never reached the tournament.
    EXPECT_FALSE(Dir.Exists("Command.lst"));
}

TEST_F(ImportCommandTest, ATournamentOpenInARunningDeskIsRefused) {
    TSingleInstance desk;
    // A fixed display and process number make the whole refusal text predictable.
    desk.Display = QStringLiteral(":75");
    desk.Pid = 4321;
    ASSERT_TRUE(desk.Listen());
    int activated = 0;
    QObject::connect(&desk, &TSingleInstance::ActivationRequested, [&] { ++activated; });
    QString open = Dir.Path("t.trn");
    // The desk reads the variable at each question, so changing `open` later is enough to open or
    // close a tournament.
    desk.OpenFile = [&] { return open; };

    // Named relative to the current folder or through "..", it is the same file.
    for (const QString& name :
         {QStringLiteral("t.trn"), QStringLiteral("../%1/t.trn").arg(QDir(Dir.Dir.path()).dirName())}) {
        const TRun r = Run({name, Fixture("entries.xlsx")});
        EXPECT_EQ(r.Status, ExitFileFailed) << name.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        // The message gives the full path in both cases, however the file was named on the command
        // line.
        EXPECT_EQ(r.Err,
                  QStringLiteral("Турнир \"%1\" открыт в программе Valdor (дисплей :75, процесс 4321): "
                                 "добавьте заявки там (\"Файл → Импорт заявок...\") или закройте турнир.\n")
                      .arg(Dir.Path("t.trn")));
        EXPECT_EQ(Dir.Read("t.trn"), Tournament);
    }
    // Another tournament, or none open: the command goes on. The desk never comes to the front for it.
    Dir.Write("other.trn", Tournament);
    // The desk is still running with t.trn open here: a running desk alone is no reason to refuse.
    EXPECT_EQ(Run({QStringLiteral("other.trn"), Fixture("entries-inline.xlsx")}).Status, ExitOk);
    open.clear();
    EXPECT_EQ(Run({QStringLiteral("t.trn"), Fixture("entries-inline.xlsx")}).Status, ExitOk);
    EXPECT_EQ(activated, 0);
}

// A desk of another data folder or temp folder has no channel in common with the command: the lock of the
// tournament file says that it has the tournament open.
TEST_F(ImportCommandTest, ATournamentLockedByAnotherDeskIsRefused) {
    TFileLock desk;
    ASSERT_TRUE(desk.Lock(TFileLock::TournamentLockPath(Dir.Path("t.trn"))));
    const TRun r = Run({QStringLiteral("t.trn"), Fixture("entries-inline.xlsx")});
    EXPECT_EQ(r.Status, ExitFileFailed);
    EXPECT_EQ(r.Err, QStringLiteral("Турнир \"%1\" открыт в программе Valdor (процесс %2): добавьте заявки там "
                                    "(\"Файл → Импорт заявок...\") или закройте турнир.\n")
                         .arg(Dir.Path("t.trn"))
                         .arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(Dir.Read("t.trn"), Tournament);
    desk.Unlock();
    EXPECT_EQ(Run({QStringLiteral("t.trn"), Fixture("entries-inline.xlsx")}).Status, ExitOk);
    EXPECT_FALSE(Dir.Exists("t.trn.lock"));
}

TEST_F(ImportCommandTest, ADeskThatDoesNotAnswerIsNotWrittenBehind) {
    QLocalServer hung;
    // On Unix a socket file left by a crashed process would make listen fail, so it is removed
    // first.
    QLocalServer::removeServer(TSingleInstance::DefaultName());
    // This server takes the desk's name but never writes a reply. The command cannot learn which
    // tournament is open, so it must refuse and leave the file alone.
    ASSERT_TRUE(hung.listen(TSingleInstance::DefaultName()));
    const TRun r = Run({QStringLiteral("t.trn"), Fixture("entries.xlsx")});
    EXPECT_EQ(r.Status, ExitFileFailed);
    EXPECT_TRUE(r.Err.startsWith("Программа Valdor запущена, но не отвечает")) << r.Err.toStdString();
    EXPECT_EQ(Dir.Read("t.trn"), Tournament);
}

TEST(SingleInstance, TheOpenFileQueryAnswersAndTheActivationStaysAsItWas) {
    const QString name = QStringLiteral("ValdorTest-%1-open").arg(QCoreApplication::applicationPid());
    EXPECT_FALSE(TSingleInstance::AskOpenFile(name).Running);

    TSingleInstance first(name);
    first.Display = QStringLiteral(":75");
    first.Pid = 4321;
    ASSERT_TRUE(first.Listen());
    int activated = 0;
    QObject::connect(&first, &TSingleInstance::ActivationRequested, [&] { ++activated; });
    // Without a tournament told, none is open.
    TSingleInstance::TRunningDesk desk = TSingleInstance::AskOpenFile(name);
    EXPECT_TRUE(desk.Running);
    EXPECT_TRUE(desk.Answered);
    EXPECT_EQ(desk.OpenFile, "");
    first.OpenFile = [] { return QStringLiteral("/турниры/Кубок.trn"); };
    desk = TSingleInstance::AskOpenFile(name);
    EXPECT_EQ(desk.Display, ":75");
    EXPECT_EQ(desk.Pid, "4321");
    EXPECT_EQ(desk.OpenFile, "/турниры/Кубок.trn");
    EXPECT_EQ(activated, 0);

    // A second start still brings the desk forward.
    ScriptedPrompts prompts;
    EXPECT_TRUE(StartsBesideARunningCopy(name, prompts, QStringLiteral(":75")));
    for (int i = 0; i < 200 && activated == 0; ++i) // at the word that follows the answer
        QTest::qWait(10);
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(prompts.Log.isEmpty());
}

// The real program, from a folder of its own (its data folder is its own folder): a list imported, and the
// same tournament refused while a desk in this process has it open.
TEST_F(ImportCommandTest, TheProgramImportsAndAsksTheRunningDesk) {
    const QString program = Dir.Path("valdor");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VALDOR_BINARY), program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy's own folder is its data folder, whatever the environment of the tests says.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VALDOR_HOME"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("TMPDIR"), Sockets.path());
    const auto run = [&](const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(Dir.Dir.path());
        QEventLoop loop;
        // The desk of this process answers while the program runs.
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(program, QStringList{QStringLiteral("import")} + arguments);
        loop.exec();
        TRun r;
        r.Status =
            p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        r.Out = QString::fromUtf8(p.readAllStandardOutput());
        r.Err = QString::fromUtf8(p.readAllStandardError());
        return r;
    };

    const TRun ok = run({QStringLiteral("t.trn"), Fixture("entries-excel.csv")});
    EXPECT_EQ(ok.Status, ExitOk) << ok.Err.toStdString();
    EXPECT_EQ(ok.Out, "добавлено 1, пропущено 1, отклонено 1\n");
    EXPECT_TRUE(ok.Err.startsWith("строка 6: Заполните поле \"Весовая категория\"")) << ok.Err.toStdString();
    EXPECT_EQ(ok.Err.count(u'\n'), 1);
    EXPECT_TRUE(Dir.Read("t.trn").startsWith(Tournament));
    EXPECT_TRUE(Dir.Exists("Command.lst"));

    TSingleInstance desk;
    ASSERT_TRUE(desk.Listen());
    desk.OpenFile = [&] { return Dir.Path("t.trn"); };
    const QByteArray before = Dir.Read("t.trn");
    const TRun refused = run({QStringLiteral("t.trn"), Fixture("entries.xlsx")});
    EXPECT_EQ(refused.Status, ExitFileFailed);
    EXPECT_TRUE(refused.Out.isEmpty());
    EXPECT_TRUE(refused.Err.startsWith("Турнир \"" + Dir.Path("t.trn") + "\" открыт в программе Valdor"))
        << refused.Err.toStdString();
    EXPECT_EQ(Dir.Read("t.trn"), before);
}

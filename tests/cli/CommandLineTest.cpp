// The command line's contract: the usage, the exit status of wrong arguments, no window and no display.
#include "app/CommandLine.h"
#include "cli/CliSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {} // namespace

// Checks what a caller of the program sees: the text on each stream and the exit status. Three of
// the tests go through RunIn in the test's own process, which keeps the two streams apart in
// strings. The prompts test bypasses RunIn and questions TStderrPrompts directly, and the last
// test starts the built binary, since the exit code of a process and a start without a display can
// only be seen there.
TEST(CommandLine, HelpListsEveryCommandOnStdout) {
    for (const char* help : {"--help", "-h", "help"}) {
        const TRun r = RunIn({QString::fromLatin1(help)});
        EXPECT_EQ(r.Status, ExitOk) << help;
        EXPECT_TRUE(r.Err.isEmpty()) << help;
        EXPECT_TRUE(r.Out.contains(QStringLiteral("valdor --help")));
        // Walks the command table itself, so a command left out of the usage fails here. The blank
        // after the name keeps a longer name with the same beginning from matching.
        for (const TCommand& c : Commands())
            EXPECT_TRUE(r.Out.contains(QStringLiteral("valdor %1 ").arg(QLatin1String(c.Name)))) << c.Name;
    }
}

TEST(CommandLine, AnUnknownCommandIsWrongArgumentsWithTheUsageOnStderr) {
    const TRun r = RunIn({QStringLiteral("печать")});
    EXPECT_EQ(r.Status, ExitWrongArguments);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.startsWith(QStringLiteral("Неизвестная команда: печать\n")));
    EXPECT_TRUE(r.Err.contains(QStringLiteral("valdor --help")));
}

TEST(CommandLine, MessagesGoToStderrOneLineEachAndQuestionsTakeTheSafeAnswer) {
    QString text;
    QTextStream err(&text);
    TStderrPrompts prompts(err);
    // A line break inside a text becomes one blank, \r\n as well as \n, which keeps each message
    // on one line of stderr.
    prompts.Message(QStringLiteral("Файл не найден:\r\nа.trn"));
    EXPECT_EQ(prompts.Box(QString(), QStringLiteral("Перезаписать?\nДа"), Icon::Question, Buttons::YesNo),
              Answer::No);
    EXPECT_EQ(prompts.Box(QString(), QStringLiteral("Сохранить?"), Icon::Question, Buttons::YesNoCancel),
              Answer::Cancel);
    QString value = QStringLiteral("x");
    // With nobody to type, input is reported as not given, and the file dialogs answer with an
    // empty name.
    EXPECT_FALSE(prompts.Input(QString(), QString(), value));
    FileDialogSetup setup;
    EXPECT_TRUE(prompts.OpenFileName(setup).isEmpty());
    EXPECT_TRUE(prompts.SaveFileName(setup).isEmpty());
    err.flush();
    // Only the message and the two boxes left a line; the input and the file names were declined
    // silently.
    EXPECT_EQ(text, QStringLiteral("Файл не найден: а.trn\nПерезаписать? Да\nСохранить?\n"));
}

// A tournament file in UTF-8 would be read so only when the desk agrees. A command has nobody to ask: it
// says in one line that the file is not read and why, and asks nothing.
TEST(CommandLine, ATournamentFileInUtf8IsRefusedInOneLineWithoutAQuestion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString trn = dir.filePath(QStringLiteral("utf8.trn"));
    const QByteArray utf8 = QStringLiteral("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;;б/м;\r\n").toUtf8();
    {
        // The braces close the file, so its bytes are on disk before a command reads it.
        QFile f(trn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8);
    }
    const QString said = QStringLiteral("Файл \"%1\" не прочитан: он записан в кодировке UTF-8, а команда читает "
                                        "файл турнира только в кодировке Windows-1251 (в программе его можно "
                                        "прочитать и в UTF-8).\n")
                             .arg(trn);
    const QStringList commands[] = {{"pdf", trn, dir.filePath(QStringLiteral("out"))},
                                    {"results", trn, dir.filePath(QStringLiteral("итоги.csv"))}};
    for (const QStringList& c : commands) {
        // The same folder serves as the data folder, so a stray file written there would show in
        // the listing at the end.
        const TRun r = RunIn(c, dir.path());
        EXPECT_EQ(r.Status, ExitFileFailed) << c[0].toStdString();
        EXPECT_EQ(r.Err, said) << c[0].toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << c[0].toStdString();
    }
    QFile f(trn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), utf8);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"utf8.trn"});
}

// The real program: a command needs no display and shows no window.
TEST(CommandLine, TheProgramRunsACommandWithoutADisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform set for the tests, such as offscreen, would hide a program that needs a display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    struct Case {
        QStringList Arguments;
        int Status;
        bool OutEmpty, ErrEmpty;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, ExitOk, false, true},
        {{QStringLiteral("no-such-command")}, ExitWrongArguments, true, false},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VALDOR_BINARY), c.Arguments);
        // False as well when the program fails to start or runs past 60 seconds.
        ASSERT_TRUE(p.waitForFinished(60000)) << c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.Status) << c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(p.readAllStandardOutput().isEmpty(), c.OutEmpty);
        EXPECT_EQ(p.readAllStandardError().isEmpty(), c.ErrEmpty);
    }
}

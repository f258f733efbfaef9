// The shared routines: rounding, the delay and the program's folder.
#include "base/Common.h"
#include "base/DeskIo.h"
#include "support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

// Checks the shared routines against the real clock, event loop, environment and file system:
// rounding, a delay, and finding and making the folders. The rounding and folder rules run from
// tables of inputs and results, while the delay is timed from outside. The timers and
// applicationDirPath() need a live QCoreApplication. The tests share only the process environment,
// so the one that clears VALDOR_HOME puts it back.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        // Halves are exact in binary, so 2.5 is a true tie and gives 2, where rounding away from
        // zero would give 3; 2.4999 and 2.5001 go to the nearest.
        double In;
        int Out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},  {0.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.In), c.Out) << c.In;
}

TEST(Delay, WindowsKeepWorkingWhileItWaits) {
    bool early = false, late = false;
    // Both timers fall due within the 200 ms and fire only if Delay lets events through. They
    // write to locals by reference, so they must fire before the test returns.
    QTimer::singleShot(20, [&] { early = true; });
    QTimer::singleShot(100, [&] { late = true; });
    QElapsedTimer wall;
    wall.start();
    Delay(200);
    // elapsed() counts whole milliseconds, so a wait of 199.9 reads as 199.
    EXPECT_GE(wall.elapsed(), 199);
    EXPECT_TRUE(early);
    EXPECT_TRUE(late);
}

TEST(Delay, WaitingCostsNoProcessorTime) {
    // Not a measure of speed: a wait that polls in a loop burns about as much CPU time as it waits.
    const std::clock_t cpuBefore = std::clock();
    QElapsedTimer wall;
    wall.start();
    Delay(200);
    const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    EXPECT_GE(wall.elapsed(), 199);
    // For a 200 ms wait the limit is about 50 ms of processor time.
    EXPECT_LT(cpuMs, wall.elapsed() / 4.0);
}

TEST(Delay, NothingOrLessThanNothingReturnsAtOnce) {
    for (int ms : {0, -5}) {
        QElapsedTimer wall;
        wall.start();
        Delay(ms);
        EXPECT_LT(wall.elapsed(), 100) << ms;
    }
}

TEST(DeskIo, TheProgramsFolderEndsWithOneSeparator) {
    const struct {
        const char *Folder, *AppDir;
    } cases[] = {{"/srv/valdor", "/srv/valdor/"},
                 {"/srv/valdor/", "/srv/valdor/"},
                 {"/srv/./valdor//old/..", "/srv/valdor/"},
                 {"/", "/"}};
    for (const auto& c : cases) {
        TDeskIo io;
        // A folder set here is cleaned of "." and ".." parts and doubled separators; the root,
        // already a separator, gets no second one.
        io.Folder = QString::fromUtf8(c.Folder);
        EXPECT_EQ(io.AppDir(), QString::fromUtf8(c.AppDir)) << c.Folder;
    }
    // No folder given and no VALDOR_HOME: the folder of the running program.
    const QByteArray home = qgetenv("VALDOR_HOME");
    qunsetenv("VALDOR_HOME");
    EXPECT_EQ(TDeskIo().AppDir(), QCoreApplication::applicationDirPath() + u'/');
    // A null value means the variable was not set, unlike an empty one, so it then stays unset.
    if (!home.isNull()) qputenv("VALDOR_HOME", home);
}

TEST(DeskIo, TheDataFolderIsValdorHomeThenTheHomesValdorForAnInstalledProgramThenTheProgramsFolder) {
    const QStringList installed = {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};
    const struct {
        const char *ValdorHome, *ProgramDir, *Folder;
    } cases[] = {
        {"/srv/desk", "/usr/bin", "/srv/desk"},             // VALDOR_HOME wins, installed or not
        {"/srv/desk/", "/home/ivan/build", "/srv/desk"},    // ... and for a program anywhere
        {"", "/usr/bin", "/home/ivan/Valdor"},              // the package's folder
        {"", "/usr/local/bin/", "/home/ivan/Valdor"},       // cmake --install's
        {"", "/usr/local/bin/../bin", "/home/ivan/Valdor"}, // spelt another way
        {"", "/home/ivan/build", "/home/ivan/build"},       // a program in its build folder
        {"", "/opt/usr/bin", "/opt/usr/bin"},               // a bin folder of another prefix
    };
    // Folders are compared whole after cleaning: "/usr/local/bin/../bin" matches, "/opt/usr/bin"
    // does not.
    for (const auto& c : cases)
        EXPECT_EQ(DataFolder(QString::fromUtf8(c.ValdorHome), QString::fromUtf8(c.ProgramDir), installed,
                             QStringLiteral("/home/ivan")),
                  QString::fromUtf8(c.Folder))
            << c.ValdorHome << " " << c.ProgramDir;
}

TEST(DeskIo, AMissingDataFolderIsMadeAndNamedOnceAFolderThatCannotBeMadeIsReported) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("дом/Valdor"));
    ScriptedPrompts prompts;
    EXPECT_TRUE(MakeDataFolder(folder, prompts));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(MakeDataFolder(folder, prompts)); // there already: nothing more said
    ASSERT_EQ(prompts.Log.size(), 1);
    EXPECT_EQ(prompts.Log[0].Text, QStringLiteral("Данные программы хранятся в папке ") + folder);

    // A plain file standing where a parent folder is needed makes creation fail whatever the
    // user's rights.
    QFile file(dir.filePath(QStringLiteral("файл")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(MakeDataFolder(dir.filePath(QStringLiteral("файл/Valdor")), prompts));
    // The log still holds the first message, so the failure is entry 1.
    ASSERT_EQ(prompts.Log.size(), 2);
    EXPECT_TRUE(prompts.Log[1].Text.startsWith(QStringLiteral("Не удалось создать папку данных программы ")));
}

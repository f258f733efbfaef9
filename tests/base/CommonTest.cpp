// The shared routines: rounding, the delay and the program's folder.
#include "base/Common.h"
#include "base/DeskIo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double In;
        int Out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},  {0.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.In), c.Out) << c.In;
}

TEST(Delay, WindowsKeepWorkingWhileItWaits) {
    bool early = false, late = false;
    QTimer::singleShot(20, [&] { early = true; });
    QTimer::singleShot(100, [&] { late = true; });
    QElapsedTimer wall;
    wall.start();
    Delay(200);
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
        io.Folder = QString::fromUtf8(c.Folder);
        EXPECT_EQ(io.AppDir(), QString::fromUtf8(c.AppDir)) << c.Folder;
    }
    // No folder given: the folder of the running program.
    EXPECT_EQ(TDeskIo().AppDir(), QCoreApplication::applicationDirPath() + u'/');
}

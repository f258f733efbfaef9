// The desk's generator: generators of their own that do not disturb each other, and a scripted source kept
// within range.
#include "base/Random.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

QList<int> Draw(TRandom& random, int count, int n) {
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values.append(random.Random(n));
    return values;
}

TEST(Random, GeneratorsSeededAlikeGiveTheSameNumbersWhateverElseIsDrawn) {
    TRandom a(20261222), b(20261222), other(1);
    QList<int> fromA, fromB;
    for (int i = 0; i < 50; ++i) {
        fromA.append(a.Random(7));
        // Another generator in use meanwhile takes nothing from a or b.
        other.Random(7);
        fromB.append(b.Random(7));
    }
    EXPECT_EQ(fromA, fromB);
    for (int v : fromA)
        EXPECT_TRUE(v >= 0 && v < 7) << v;
    // Seeding anew starts the same numbers again.
    a.Seed(20261222);
    EXPECT_EQ(Draw(a, 50, 7), fromA);
}

TEST(Random, OneOrNoChoiceGivesZeroWithoutAskingTheSource) {
    TRandom random;
    int asked = 0;
    random.SetSource([&](int) {
        ++asked;
        return 5;
    });
    EXPECT_EQ(random.Random(1), 0);
    EXPECT_EQ(random.Random(0), 0);
    EXPECT_EQ(random.Random(-3), 0);
    EXPECT_EQ(asked, 0);
}

TEST(Random, AScriptedSourceIsKeptWithinRangeAndCanBeTakenAway) {
    TRandom random(3);
    const QList<int> builtIn = Draw(random, 20, 4);
    random.Seed(3);
    QList<int> script{-2, 0, 3, 9};
    random.SetSource([&](int n) {
        EXPECT_EQ(n, 4);
        return script.takeFirst();
    });
    EXPECT_EQ(Draw(random, 4, 4), QList<int>({0, 0, 3, 3}));
    // Without the source the built-in generator goes on where its seed left it.
    random.SetSource({});
    EXPECT_EQ(Draw(random, 20, 4), builtIn);
}

} // namespace

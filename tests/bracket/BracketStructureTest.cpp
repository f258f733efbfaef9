// The shape of the bracket: sizes, cell order, pairs, sides, and the links of the main tree and of both
// repechage groups.
#include "BracketFixture.h"

namespace {

struct SizeCase {
    int Sportsmen;
    int Rounds;
    int Cells;
    int RepechagePerGroup;
};

} // namespace

TEST_F(BracketTest, SizesAndCellOrder) {
    const SizeCase cases[] = {{0, 0, 1, 0},    {1, 0, 1, 0},    {2, 1, 5, 1},    {3, 2, 13, 3},
                              {4, 2, 13, 3},   {5, 3, 25, 5},   {8, 3, 25, 5},   {9, 4, 49, 9},
                              {16, 4, 49, 9},  {17, 5, 89, 13}, {32, 5, 89, 13}, {33, 6, 161, 17},
                              {64, 6, 161, 17}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.Sportsmen);
        MakeCategory(c.Sportsmen);
        ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
        EXPECT_EQ(Panel.Rounds, c.Rounds);
        ASSERT_EQ(Panel.CellList.size(), c.Cells);
        EXPECT_EQ(TChessPanel::CellCountFor(c.Rounds), c.Cells);
        EXPECT_EQ(Panel.ChessLines().size(), c.Cells);
        EXPECT_EQ(Work.GetChessLines(Category).size(), c.Cells);

        // Main levels 0..Rounds by position, then group 1 and group 2, each by round and slot.
        qsizetype i = 0;
        for (int level = 0; level <= c.Rounds; ++level)
            for (int j = 1; j <= (1 << level); ++j) {
                const TSpR* cell = Panel.CellList[i++];
                EXPECT_EQ(cell, M(level, j));
                EXPECT_FALSE(cell->IsRepechage);
                EXPECT_EQ(cell->Level, level);
                EXPECT_EQ(cell->Position, j);
                EXPECT_EQ(cell->Joint, level != c.Rounds);
            }
        int perGroup[3] = {0, 0, 0};
        for (int g = 1; g <= 2; ++g)
            for (int r = 1; r <= 6; ++r)
                for (int k = 1; k <= 4; ++k) {
                    const TSpR* cell = R(g, r, k);
                    if (!cell) continue;
                    ++perGroup[g];
                    EXPECT_EQ(cell, Panel.CellList[i++]);
                    EXPECT_TRUE(cell->IsRepechage);
                    EXPECT_EQ(cell->Position, g);
                    EXPECT_EQ(cell->Level, r);
                    EXPECT_EQ(cell->Slot, k);
                    EXPECT_LE(r, c.Rounds);
                    EXPECT_EQ(cell->Joint, cell->Child1 != nullptr);
                }
        EXPECT_EQ(i, c.Cells);
        EXPECT_EQ(perGroup[1], c.RepechagePerGroup);
        EXPECT_EQ(perGroup[2], c.RepechagePerGroup);
        // Nothing outside the current size.
        for (int level = c.Rounds + 1; level <= 6; ++level)
            EXPECT_EQ(M(level, 1), nullptr);
        if (c.Rounds < 6) {
            EXPECT_EQ(M(c.Rounds, (1 << c.Rounds) + 1), nullptr);
        }
    }
}

TEST_F(BracketTest, EveryPairIsLinkedBothWays) {
    for (int n : {2, 3, 5, 9, 17, 33}) {
        SCOPED_TRACE(n);
        MakeCategory(n);
        ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
        int parents = 0;
        for (const TSpR* c : Panel.CellList) {
            if (!c->Child1) {
                EXPECT_EQ(c->Child2, nullptr);
                continue;
            }
            ++parents;
            const TSpR* a = c->Child1;
            const TSpR* b = c->Child2;
            EXPECT_EQ(a->Parent, c);
            EXPECT_EQ(b->Parent, c);
            EXPECT_EQ(a->Opponent, b);
            EXPECT_EQ(b->Opponent, a);
            EXPECT_FALSE(a->SecondHalf);
            EXPECT_TRUE(b->SecondHalf);
            EXPECT_EQ(a->IsRepechage, c->IsRepechage);
            EXPECT_EQ(a->Level, c->Level + 1);
            if (c->IsRepechage) {
                EXPECT_EQ(a->Position, c->Position);
            }
        }
        // Every cell but the winner and the groups' third places has a parent.
        for (const TSpR* c : Panel.CellList) {
            const bool top = c == M(0, 1) || (c->IsRepechage && c->Level == 1);
            EXPECT_EQ(c->Parent == nullptr, top) << Label(c);
        }
        EXPECT_GT(parents, 0);
    }
}

TEST_F(BracketTest, MainPairsAndSides) {
    MakeCategory(8);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    // First round 1-5, 2-6, 3-7, 4-8; then 1-3 and 2-4; the final 1-2.
    const int pairs[][3] = {{3, 1, 5}, {3, 2, 6}, {3, 3, 7}, {3, 4, 8}, {2, 1, 3}, {2, 2, 4}, {1, 1, 2}};
    for (const auto& p : pairs) {
        const TSpR* parent = M(p[0] - 1, p[1]);
        EXPECT_EQ(parent->Child1, M(p[0], p[1]));
        EXPECT_EQ(parent->Child2, M(p[0], p[2]));
    }

    MakeCategory(64);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    for (int j = 1; j <= 64; ++j) {
        // Odd start numbers climb to side A's finalist, even ones to side B's.
        const TSpR* c = M(6, j);
        while (c->Level > 1)
            c = c->Parent;
        EXPECT_EQ(c, M(1, j % 2 ? 1 : 2)) << j;
        // The first-round opponent differs by 32.
        EXPECT_EQ(M(6, j)->Opponent, M(6, j <= 32 ? j + 32 : j - 32));
    }
}

TEST_F(BracketTest, RepechageLadders) {
    // For six rounds: rounds 2..4 feed slot (k+1) div 2 of the round below, rounds 5 and 6 feed slot 1 or 3.
    MakeCategory(64);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    struct Link {
        int Round, Slot, ParentSlot;
    };
    const Link links[] = {{2, 1, 1}, {2, 2, 1}, {3, 1, 1}, {3, 2, 1}, {4, 1, 1}, {4, 2, 1},
                          {4, 3, 2}, {4, 4, 2}, {5, 1, 1}, {5, 2, 1}, {5, 3, 3}, {5, 4, 3},
                          {6, 1, 1}, {6, 2, 1}, {6, 3, 3}, {6, 4, 3}};
    for (int g = 1; g <= 2; ++g) {
        EXPECT_EQ(R(g, 1, 1)->Parent, nullptr);
        for (const Link& l : links)
            EXPECT_EQ(R(g, l.Round, l.Slot)->Parent, R(g, l.Round - 1, l.ParentSlot))
                << g << " " << l.Round << " " << l.Slot;
        // The entry slots, filled by the standings, have no bout of their own.
        const int entries[][2] = {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {5, 2}, {5, 4}, {4, 2}, {4, 4}, {2, 2}};
        int withoutChildren = 0;
        for (int r = 1; r <= 6; ++r)
            for (int k = 1; k <= 4; ++k)
                if (R(g, r, k) && !R(g, r, k)->Child1) ++withoutChildren;
        EXPECT_EQ(withoutChildren, int(std::size(entries)));
        for (const auto& e : entries)
            EXPECT_EQ(R(g, e[0], e[1])->Child1, nullptr);
    }

    // Three rounds: two entrants in round 3, the other side's semifinal loser in round 2.
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    EXPECT_EQ(R(1, 2, 1)->Child1, R(1, 3, 1));
    EXPECT_EQ(R(1, 2, 1)->Child2, R(1, 3, 2));
    EXPECT_EQ(R(1, 1, 1)->Child1, R(1, 2, 1));
    EXPECT_EQ(R(1, 1, 1)->Child2, R(1, 2, 2));
    EXPECT_EQ(R(1, 2, 2)->Child1, nullptr);
}

TEST_F(BracketTest, CellTexts) {
    MakeCategory(5);
    BuildPlaced();
    // A first-round cell shows the caption with the start number and team, the cells above the short name.
    EXPECT_EQ(M(3, 2)->CellText, u' ' + No(2)->GetCaption());
    EXPECT_EQ(M(3, 2)->CellText, QStringLiteral(" 2. ") + Short(2) + QStringLiteral(" [Динамо  МВД]"));
    EXPECT_EQ(M(2, 2)->CellText, u' ' + Short(2));
    EXPECT_EQ(M(3, 6)->CellText, QString());
    Win(M(2, 1), 5, 3, 1);
    EXPECT_EQ(R(1, 3, 1)->CellText, u' ' + Short(1));
}

TEST_F(BracketTest, FirstRoundFilledOnlyWhenStartNumbersAreComplete) {
    MakeCategory(5, false);
    ASSERT_FALSE(View.StartNumbersComplete());
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    for (int j = 1; j <= 8; ++j) {
        EXPECT_EQ(M(3, j)->Sportsman, nullptr);
        EXPECT_FALSE(M(3, j)->Decided);
    }
    EXPECT_TRUE(EnabledBouts().empty());

    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    for (int j = 1; j <= 8; ++j) {
        EXPECT_EQ(NumberIn(M(3, j)), j <= 5 ? j : 0);
        EXPECT_TRUE(M(3, j)->Decided);
    }
}

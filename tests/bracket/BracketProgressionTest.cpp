// Deciding bouts: walkovers, repechage entries, places and the prize list, clearing and deciding again.
#include "BracketFixture.h"

namespace {

using Codes = std::vector<std::string>;
using Lines = std::vector<std::pair<const char*, int>>;

} // namespace

class BracketFiveTest : public BracketTest {
protected:
    void SetUp() override {
        BracketTest::SetUp();
        MakeCategory(FivePeople());
    }
    QStringList Places() const {
        QStringList p;
        for (int n = 1; n <= 5; ++n)
            p.append(Place(n));
        return p;
    }
    // The bracket in memory, in the work file's store and on disk.
    void Check(const Codes& chess, const Lines& prize, const QStringList& places,
               const std::vector<std::string>& enabled) {
        const QStringList lines = Chess(chess);
        ASSERT_EQ(lines.size(), 25);
        EXPECT_EQ(Panel.ChessLines(), lines);
        EXPECT_EQ(Work.GetChessLines(Category), lines);
        EXPECT_EQ(DiskChess(), lines);
        EXPECT_EQ(Panel.PrizeList, Prize(prize));
        EXPECT_EQ(DiskPrize(), Trimmed(Prize(prize)));
        EXPECT_EQ(Places(), places);
        EXPECT_EQ(EnabledBouts(), enabled);
    }
};

// Cells: M0.1 | M1.1 M1.2 | M2.1..M2.4 | M3.1..M3.8 | A1.1 | A2.1 A2.2 | A3.1 A3.2 | B1.1 | B2.1 B2.2 | B3.1
// B3.2
TEST_F(BracketFiveTest, WorkedExample) {
    const QString none = QStringLiteral("б/м");
    BuildPlaced();
    EXPECT_EQ(Panel.Rounds, 3);
    // 2, 3 and 4 go on by walkover; none of them leaves a ladder entrant; group B's round 2 slot 1 is decided
    // empty at once. Semifinal B (2 against 4) can be fought already.
    Check({"-", "-", "-", "-", "2", "3", "4", "1", "2", "3", "4", "5", "-",
           "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
          {{"1.", 0}, {"2.", 0}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}}, {none, none, none, none, none},
          {"M1.2", "M2.1"});
    EXPECT_TRUE(R(1, 3, 2)->Decided);
    EXPECT_TRUE(R(2, 3, 1)->Decided);
    EXPECT_TRUE(R(2, 3, 2)->Decided);
    EXPECT_TRUE(R(2, 2, 1)->Decided);
    EXPECT_FALSE(R(1, 3, 1)->Decided);

    // 5 beats 1; 1 enters group A's ladder and goes on by walkover to round 2.
    Win(M(2, 1), 5, 3, 1);
    Check({"-", "-", "-", "5:3/1", "2", "3", "4", "1", "2", "3", "4", "5", "-",
           "-", "-", "-", "1",     "-", "1", "-", "-", "-", "-", "-", "-"},
          {{"1.", 0}, {"2.", 0}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}}, {none, none, none, none, none},
          {"M1.1", "M1.2", "M2.1"});
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M1.1", "M1.2"}));

    // Semifinal A: 3 beats 5; 5 enters group B's last bout and takes its third place by walkover.
    Win(M(1, 1), 3, 5, 0);
    Check({"-", "3:5/0", "-", "5:3/1", "2", "3", "4", "1", "2", "3", "4", "5", "-",
           "-", "-",     "-", "1",     "-", "1", "-", "5", "-", "5", "-", "-"},
          {{"1.", 0}, {"2.", 0}, {"3.", 0}, {"3.", 5}, {"5.", 0}, {"5.", -1}}, {none, none, none, none, "3"},
          {"M1.1", "M1.2", "M2.1"});
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M1.2"}));

    // Semifinal B: 2 beats 4; 4 meets 1 in group A's last bout.
    Win(M(1, 2), 2, 7, 7);
    Check({"-", "3:5/0", "2:7/7", "5:3/1", "2", "3", "4", "1", "2", "3", "4", "5", "-",
           "-", "-",     "-",     "1",     "4", "1", "-", "5", "-", "5", "-", "-"},
          {{"1.", 0}, {"2.", 0}, {"3.", 0}, {"3.", 5}, {"5.", 0}, {"5.", -1}}, {none, none, none, none, "3"},
          {"M0.1", "M1.1", "M1.2", "M2.1", "A1.1"});

    // Group A: 4 beats 1, the first contestant scoring nothing.
    Win(R(1, 1, 1), 4, 10, 0);
    EXPECT_EQ(R(1, 1, 1)->Score1, 10);
    EXPECT_EQ(R(1, 1, 1)->Score2, 0);
    Check({"-", "3:5/0", "2:7/7",  "5:3/1", "2", "3", "4", "1", "2", "3", "4", "5", "-",
           "-", "-",     "4:10/0", "1",     "4", "1", "-", "5", "-", "5", "-", "-"},
          {{"1.", 0}, {"2.", 0}, {"3.", 4}, {"3.", 5}, {"5.", 1}, {"5.", -1}}, {"5", none, none, "3", "3"},
          {"M0.1", "M1.1", "M1.2", "M2.1", "A1.1"});
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M0.1"}));

    // The final: 3 beats 2.
    Win(M(0, 1), 3, 3, 1);
    Check({"3:3/1", "3:5/0", "2:7/7",  "5:3/1", "2", "3", "4", "1", "2", "3", "4", "5", "-",
           "-",     "-",     "4:10/0", "1",     "4", "1", "-", "5", "-", "5", "-", "-"},
          {{"1.", 3}, {"2.", 2}, {"3.", 4}, {"3.", 5}, {"5.", 1}, {"5.", -1}}, {"5", "2", "1", "3", "3"},
          {"M0.1", "M1.1", "M1.2", "M2.1", "A1.1"});
    EXPECT_TRUE(OpenBouts().empty());
    EXPECT_TRUE(Said.Log.isEmpty());
}

TEST_F(BracketTest, TwoSportsmenFightOnlyTheFinal) {
    MakeCategory(2);
    BuildPlaced();
    EXPECT_EQ(EnabledBouts(), std::vector<std::string>{"M0.1"});
    Win(M(0, 1), 2, 5, 1);
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 2}, {"2.", 1}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}}));
    EXPECT_EQ(Place(2), "1");
    EXPECT_EQ(Place(1), "2");
    for (int g = 1; g <= 2; ++g) {
        EXPECT_EQ(R(g, 1, 1)->Sportsman, nullptr);
        EXPECT_FALSE(R(g, 1, 1)->Decided);
    }
    EXPECT_EQ(Panel.ChessLines(), Chess({"2:5/1", "1", "2", "-", "-"}));
}

// Three or four sportsmen: no ladder climbs to slot 1 of a group's round 2, so it is decided empty from the
// start and each semifinal loser takes the third place of the other group by walkover, without a repechage
// bout; the fifth places stay empty. With three, side B's semifinalist (2) meets nobody: group A gets no
// semifinal loser and ends decided and empty. Two sportsmen fight only the final.
TEST_F(BracketTest, SmallCategoriesGiveTheSemifinalLosersThirdPlace) {
    struct Case {
        int N;
        std::vector<std::pair<const char*, int>> Prize;
        std::vector<const char*> Places; // by start number
        std::vector<std::string> Chess;
        std::vector<std::string> Bouts;
    };
    const Case cases[] = {
        {2,
         {{"1.", 1}, {"2.", 2}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}},
         {"1", "2"},
         {"1:3/0", "1", "2", "-", "-"},
         {"M0.1"}},
        {3,
         {{"1.", 1}, {"2.", 2}, {"3.", -1}, {"3.", 3}, {"5.", -1}, {"5.", -1}},
         {"1", "2", "3"},
         {"1:3/0", "1:3/0", "2", "1", "2", "3", "-", "-", "-", "-", "3", "-", "3"},
         {"M0.1", "M1.1"}},
        {4,
         {{"1.", 1}, {"2.", 4}, {"3.", 2}, {"3.", 3}, {"5.", -1}, {"5.", -1}},
         {"1", "3", "3", "2"},
         {"1:3/0", "1:3/0", "4:3/0", "1", "2", "3", "4", "2", "-", "2", "3", "-", "3"},
         {"M0.1", "M1.1", "M1.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        MakeCategory(c.N);
        BuildPlaced();
        if (c.N >= 3) {
            for (int g = 1; g <= 2; ++g) {
                EXPECT_TRUE(R(g, 2, 1)->Decided);
                EXPECT_EQ(R(g, 2, 1)->Sportsman, nullptr);
            }
            Win(M(1, 1), 1, 3, 0);
            // 3, beaten in semifinal A, is group B's third at once.
            EXPECT_EQ(NumberIn(R(2, 2, 2)), 3);
            EXPECT_EQ(NumberIn(R(2, 1, 1)), 3);
            EXPECT_EQ(Place(3), "3");
        }
        if (c.N == 4) Win(M(1, 2), 4, 3, 0);
        Win(M(0, 1), 1, 3, 0);

        EXPECT_EQ(Panel.PrizeList, Prize(c.Prize));
        for (int n = 1; n <= c.N; ++n)
            EXPECT_EQ(Place(n), QString::fromLatin1(c.Places[size_t(n - 1)])) << n;
        EXPECT_EQ(Panel.ChessLines(), Chess(c.Chess));
        EXPECT_EQ(EnabledBouts(), c.Bouts);
        EXPECT_TRUE(OpenBouts().empty());
        EXPECT_EQ(DiskChess(), Panel.ChessLines());
        EXPECT_EQ(DiskPrize(), Trimmed(Panel.PrizeList));
        if (c.N == 2) {
            for (int g = 1; g <= 2; ++g)
                EXPECT_FALSE(R(g, 1, 1)->Decided);
            continue;
        }

        // Semifinal A cancelled takes the bronze back with the final; taking that back gives it again.
        Clear(M(1, 1));
        EXPECT_EQ(R(2, 1, 1)->Sportsman, nullptr);
        EXPECT_EQ(Panel.PrizeList[3], "3. ");
        EXPECT_EQ(Place(3), "б/м");
        ASSERT_TRUE(Panel.Undo());
        EXPECT_EQ(Panel.PrizeList, Prize(c.Prize));
        EXPECT_EQ(Place(3), "3");
        EXPECT_EQ(DiskChess(), Chess(c.Chess));
    }
    EXPECT_TRUE(Said.Log.isEmpty());
}

TEST_F(BracketTest, SixtyFourSportsmenClimbLaddersFromRoundSix) {
    MakeCategory(64);
    BuildPlaced();
    EXPECT_EQ(Panel.CellList.size(), 161);
    // The lower start number wins every bout up to the semifinalists.
    for (int level = 5; level >= 2; --level)
        for (int j = 1; j <= (1 << level); ++j) {
            TSpR* c = M(level, j);
            Win(c, Min(NumberIn(c->Child1), NumberIn(c->Child2)), 3, 1);
        }
    EXPECT_EQ(NumberIn(M(2, 1)), 1);
    for (int g = 1; g <= 2; ++g) {
        // Upper semifinalist g (position g), lower one g + 2.
        for (int lower = 0; lower <= 1; ++lower) {
            TSp* s = M(2, g + 2 * lower)->Sportsman;
            EXPECT_EQ(R(g, 6, 1 + 2 * lower)->Sportsman, Panel.OpponentAt(s, 6));
            EXPECT_EQ(R(g, 6, 2 + 2 * lower)->Sportsman, Panel.OpponentAt(s, 5));
            EXPECT_EQ(R(g, 5, 2 + 2 * lower)->Sportsman, Panel.OpponentAt(s, 4));
            EXPECT_EQ(R(g, 4, 2 + 2 * lower)->Sportsman, Panel.OpponentAt(s, 3));
        }
        for (int k = 1; k <= 4; ++k)
            EXPECT_NE(R(g, 6, k)->Sportsman, nullptr);
    }
    // Sportsman 1 beat 33 in the first round, 17 in the second, 9 and 5 then.
    EXPECT_EQ(NumberIn(R(1, 6, 1)), 33);
    EXPECT_EQ(NumberIn(R(1, 6, 2)), 17);
    EXPECT_EQ(NumberIn(R(1, 5, 2)), 9);
    EXPECT_EQ(NumberIn(R(1, 4, 2)), 5);
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M1.1", "M1.2", "A5.1", "A5.3", "B5.1", "B5.3"}));
}

class BracketEightTest : public BracketTest {
protected:
    void SetUp() override {
        BracketTest::SetUp();
        MakeCategory(8);
        BuildPlaced();
    }
    void PlayAll() { PlayEightToTheEnd(); }
};

TEST_F(BracketEightTest, FullTournamentPlaces) {
    PlayAll();
    // 1 beat 2 in the final; 3 and 4 lost the semifinals; group A: 5 (beaten by 1) beat 7, then 5 beat 4;
    // group B: 6 beat 8, then 6 beat 3.
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 1}, {"2.", 2}, {"3.", 5}, {"3.", 6}, {"5.", 4}, {"5.", 3}}));
    const char* places[] = {"1", "2", "5", "5", "3", "3", "б/м", "б/м"};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Place(n), QString::fromUtf8(places[n - 1])) << n;
}

TEST_F(BracketEightTest, ClearingAFirstRoundBoutEmptiesItsPathAndLadders) {
    PlayAll();
    No(7)->SetPlace(QStringLiteral("лично"));
    // The runner-up's place was changed by hand: the bracket leaves it alone.
    No(2)->SetPlace(QStringLiteral("2 (снят)"));
    Clear(M(2, 1));
    for (TSpR* c : {M(2, 1), M(1, 1), M(0, 1), R(1, 3, 1), R(1, 2, 1), R(1, 1, 1), R(2, 2, 2), R(2, 1, 1)}) {
        EXPECT_EQ(c->Sportsman, nullptr) << Label(c);
        EXPECT_FALSE(c->Decided) << Label(c);
    }
    // What hangs on other semifinalists and finalists stays.
    EXPECT_EQ(NumberIn(M(1, 2)), 2);
    EXPECT_EQ(NumberIn(R(1, 3, 2)), 7);
    EXPECT_EQ(NumberIn(R(1, 2, 2)), 4);
    EXPECT_EQ(NumberIn(R(2, 2, 1)), 6);
    // Scores of a cleared bout stay with its cell until it is decided again.
    EXPECT_EQ(M(1, 1)->Score1, 4);
    EXPECT_EQ(Panel.PrizeList,
              Prize({{"1.", -1}, {"2.", -1}, {"3.", -1}, {"3.", -1}, {"5.", -1}, {"5.", -1}}));
    const char* places[] = {"б/м", "2 (снят)", "б/м", "б/м", "б/м", "б/м", "лично", "б/м"};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Place(n), QString::fromUtf8(places[n - 1])) << n;
    EXPECT_EQ(EnabledBouts(), std::vector<std::string>({"M1.2", "M2.1", "M2.2", "M2.3", "M2.4", "B2.1"}));
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M2.1"}));
    EXPECT_EQ(DiskChess(), Panel.ChessLines());

    // The same bout decided again fills the path afresh.
    Win(M(2, 1), 5, 3, 0);
    EXPECT_EQ(NumberIn(R(1, 3, 1)), 1);
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M1.1", "A2.1"}));
}

TEST_F(BracketEightTest, DecidingAgainWithAnotherWinnerEmptiesTheCellsAbove) {
    Win(M(2, 1), 1, 3, 0);
    Win(M(2, 3), 3, 3, 0);
    Win(M(1, 1), 1, 3, 0);
    ASSERT_EQ(NumberIn(R(1, 3, 1)), 5);
    // The semifinal 1 won goes after a question.
    Win(M(2, 1), 5, 9, 7);
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(), "Изменение результата отменит результат ещё 1 схватки. Продолжить?");
    EXPECT_EQ(NumberIn(M(2, 1)), 5);
    EXPECT_EQ(M(2, 1)->Score1, 9);
    EXPECT_EQ(M(2, 1)->Score2, 7);
    EXPECT_EQ(M(1, 1)->Sportsman, nullptr);
    EXPECT_FALSE(M(1, 1)->Decided);
    // The new semifinalist's ladder entrant is the one he beat.
    EXPECT_EQ(NumberIn(R(1, 3, 1)), 1);
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M1.1", "M2.2", "M2.4", "A2.1"}));

    // The same winner with other scores keeps what stands above.
    Win(M(1, 1), 5, 3, 1);
    Win(M(2, 1), 5, 5, 0);
    EXPECT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(M(2, 1)->Score1, 5);
    EXPECT_EQ(NumberIn(M(1, 1)), 5);
}

TEST_F(BracketTest, PlacesFollowTheFinalDecidedAgain) {
    MakeCategory(4);
    BuildPlaced();
    Win(M(1, 1), 1, 3, 0);
    Win(M(1, 2), 2, 3, 0);
    Win(M(0, 1), 2, 3, 0);
    EXPECT_EQ(Place(2), "1");
    EXPECT_EQ(Place(1), "2");
    EXPECT_EQ(Place(3), "3");
    EXPECT_EQ(Place(4), "3");
    // Semifinal A decided again for 3 takes the final back; 1, now its loser, takes group B's third place
    // from 3, and the final between 3 and 2 gives 3 the "2" that 1 had.
    Win(M(1, 1), 3, 5, 4);
    EXPECT_EQ(M(0, 1)->Sportsman, nullptr);
    EXPECT_EQ(Place(2), "б/м");
    EXPECT_EQ(Place(1), "3");
    EXPECT_EQ(Place(3), "б/м");
    Win(M(0, 1), 2, 3, 1);
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 2}, {"2.", 3}, {"3.", 4}, {"3.", 1}, {"5.", -1}, {"5.", -1}}));
    EXPECT_EQ(Place(2), "1");
    EXPECT_EQ(Place(3), "2");
    EXPECT_EQ(Place(1), "3");
    EXPECT_EQ(Place(4), "3");
}

TEST_F(BracketEightTest, ClearingAGroupsLastBoutLeavesNoFifthPlace) {
    PlayAll();
    ASSERT_EQ(Place(5), "3");
    ASSERT_EQ(Place(4), "5");
    Clear(R(1, 1, 1));
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 1}, {"2.", 2}, {"3.", -1}, {"3.", 6}, {"5.", -1}, {"5.", 3}}));
    EXPECT_EQ(Place(5), "б/м");
    EXPECT_EQ(Place(4), "б/м");
    EXPECT_EQ(Place(6), "3");
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"A1.1"}));
}

TEST_F(BracketEightTest, BoutCaptionsAndAnswers) {
    // The cells of level 2 are quarterfinals here; a bigger bracket reaches 1/8.
    Win(M(2, 1), 1, 3, 0);
    ASSERT_EQ(Results.Asked.last().Caption, QStringLiteral("Назначение победителя  ( 1/4 финала )"));
    EXPECT_EQ(Results.Asked.last().First, No(1));
    EXPECT_EQ(Results.Asked.last().Second, No(5));
    EXPECT_EQ(Panel.BoutCaption(M(1, 1)), QStringLiteral("Назначение победителя  ( 1/2 финала )"));
    EXPECT_EQ(Panel.BoutCaption(M(0, 1)), QStringLiteral("Назначение победителя  ( финал )"));
    EXPECT_EQ(Panel.BoutCaption(R(1, 2, 1)),
              QStringLiteral("Назначение победителя  (Утешительные встречи, группа \"А\")"));
    EXPECT_EQ(Panel.BoutCaption(R(2, 1, 1)),
              QStringLiteral("Назначение победителя  (Утешительные встречи, группа \"В\")"));

    const QStringList before = Panel.ChessLines();
    // Cancel changes nothing.
    Results.Answers.push_back(ScriptedBoutResultPrompt::Cancel());
    EXPECT_EQ(Panel.DecideBout(M(2, 2)), TBoutOutcome::None);
    // A winner who is not one of the two contestants is not taken.
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(3), 5, 0));
    EXPECT_EQ(Panel.DecideBout(M(2, 2)), TBoutOutcome::None);
    // A bout whose contestants are not both known is not asked at all.
    const qsizetype asked = Results.Asked.size();
    EXPECT_EQ(Panel.DecideBout(M(1, 1)), TBoutOutcome::None);
    EXPECT_EQ(Panel.DecideBout(M(3, 1)), TBoutOutcome::None);
    EXPECT_EQ(Results.Asked.size(), asked);
    EXPECT_EQ(Panel.ChessLines(), before);

    // The second contestant wins 10 against 0: the larger score comes first.
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(6), 0, 10));
    EXPECT_EQ(Panel.DecideBout(M(2, 2)), TBoutOutcome::Result);
    EXPECT_EQ(Panel.ChessLines()[4], Short(6) + QStringLiteral(";10   /   0;"));

    MakeCategory(9);
    BuildPlaced();
    EXPECT_EQ(Panel.BoutCaption(M(3, 1)), QStringLiteral("Назначение победителя  ( 1/8 финала )"));
}

TEST_F(BracketTest, MoreThanSixtyFourSportsmenAreRefused) {
    MakeCategory(4);
    BuildPlaced();
    const QStringList saved = DiskChess();
    ASSERT_EQ(saved.size(), 13);

    MakeCategory(65);
    EXPECT_FALSE(Panel.Build(View.Sportsmen, false));
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(), QStringLiteral("Участников в весовой категории: 65.\r\n"
                                              "\"Шахматка\" рассчитана не более чем на 64 участника."));
    EXPECT_FALSE(Panel.IsBuilt());
    EXPECT_EQ(Panel.Rounds, 0);
    EXPECT_EQ(Panel.Cells[0][1], nullptr);
    Panel.PlaceByStartNumbers();
    Panel.Refresh();
    EXPECT_FALSE(Panel.SaveToWorkFile());
    EXPECT_EQ(DiskChess(), saved);
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 0}, {"2.", 0}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}}));
}

TEST_F(BracketTest, BuildingForPrintWritesNothing) {
    MakeCategory(5);
    Panel.Editable = false;
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    EXPECT_FALSE(Panel.Interactive);
    EXPECT_EQ(NumberIn(M(2, 2)), 2);
    EXPECT_FALSE(Dir.Exists("cup.wrk"));
    Panel.Editable = true;
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    EXPECT_TRUE(Panel.Interactive);
    EXPECT_TRUE(Dir.Exists("cup.wrk"));
}

namespace {

struct RecordingView : IChessView {
    int Layouts = 0;
    int CellsAtLayout = 0;
    int Changes = 0;
    QList<const TSpR*> Repainted;
    void LayOut(TChessPanel& panel) override {
        ++Layouts;
        CellsAtLayout = int(panel.CellList.size());
    }
    void CellChanged(TSpR& cell) override { Repainted.append(&cell); }
    void BracketChanged(TChessPanel&) override { ++Changes; }
};

} // namespace

TEST_F(BracketTest, TheWindowLearnsOfCellsAndChanges) {
    RecordingView view;
    Panel.ChessView = &view;
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    // Laid out once, with every cell there and before any of them shows a name.
    EXPECT_EQ(view.Layouts, 1);
    EXPECT_EQ(view.CellsAtLayout, 25);
    EXPECT_TRUE(view.Repainted.contains(M(3, 1)));
    EXPECT_TRUE(view.Repainted.contains(M(2, 2)));
    EXPECT_FALSE(view.Repainted.contains(M(3, 6)));
    EXPECT_GT(view.Changes, 0);
    view.Repainted.clear();
    Win(M(2, 1), 5, 3, 1);
    EXPECT_EQ(view.Repainted, QList<const TSpR*>({M(2, 1), R(1, 3, 1), R(1, 2, 1)}));
    Panel.ChessView = nullptr;
}

TEST_F(BracketTest, AutoUpdateComesBackAfterAnError) {
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    const QStringList saved = DiskChess();
    // Rows taken out of the view under the bracket's feet: reading them is a programming error.
    View.ClearRows();
    EXPECT_THROW(Panel.PlaceByStartNumbers(), EKelError);
    EXPECT_TRUE(Panel.AutoUpdate);
    EXPECT_EQ(DiskChess(), saved);
}

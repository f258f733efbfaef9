// Results changed or cancelled after later bouts were decided: what goes with them, the questions that say
// so, and taking decisions back one by one.
#include "BracketFixture.h"
#include "bracket/BoutEntry.h"

namespace {

// Everything a decision may change: cells, prize lines, the places in the table, the file on disk.
struct State {
    QStringList Chess;
    QList<bool> Decided;
    QStringList Prize;
    QStringList Places;
    QStringList Disk;
    bool operator==(const State&) const = default;
};

} // namespace

class BracketChangeTest : public BracketTest {
protected:
    State Now() const {
        State s{Panel.ChessLines(), {}, Panel.PrizeList, {}, DiskChess() + DiskPrize()};
        for (const TSpR* c : Panel.CellList)
            s.Decided.append(c->Decided);
        for (int i = 0; i < View.Sportsmen->Count(); ++i)
            s.Places.append(View.Sportsmen->Items(i)->GetPlace());
        return s;
    }
    QStringList Places(int n) const {
        QStringList p;
        for (int i = 1; i <= n; ++i)
            p.append(Place(i));
        return p;
    }
    // Plays 8 sportsmen to the end: the lower start number wins every main bout, the first contestant every
    // repechage bout. 1 beats 2 in the final; group A: 5 beats 7, then 4; group B: 6 beats 8, then 3.
    void PlayEight() {
        MakeCategory(8);
        BuildPlaced();
        PlayEightToTheEnd();
    }
};

// The desk's five: 3 won semifinal A and the final. Semifinal A given to 5 afterwards must not leave 3 both
// first (the final he no longer reached) and third (group B, which he now enters as the semifinal loser).
TEST_F(BracketChangeTest, ASemifinalDecidedAgainAfterTheFinal) {
    PlayFive(5);
    ASSERT_EQ(Places(5), (QStringList{"5", "2", "1", "3", "3"}));
    const State finished = Now();

    // "Нет" leaves everything as it stands.
    Said.Answers.push_back(Answer::No);
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
    EXPECT_EQ(Panel.DecideBout(M(1, 1)), TBoutOutcome::None);
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.Log[0].Text, "Изменение результата отменит результат ещё 1 схватки. Продолжить?");
    EXPECT_EQ(Said.Log[0].IconKind, Icon::Question);
    EXPECT_EQ(Said.Log[0].ButtonSet, Buttons::YesNo);
    EXPECT_EQ(Said.Log[0].DefaultButton, Answer::No);
    EXPECT_EQ(Now(), finished);
    EXPECT_EQ(Panel.History.Size(), 5);

    // "Да": the final goes, 3 takes group B's third place by walkover, nobody is first.
    Said.Answers.push_back(Answer::Yes);
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
    EXPECT_EQ(Panel.DecideBout(M(1, 1)), TBoutOutcome::Result);
    EXPECT_EQ(Said.Log.size(), 2);
    EXPECT_EQ(NumberIn(M(1, 1)), 5);
    EXPECT_EQ(M(0, 1)->Sportsman, nullptr);
    EXPECT_FALSE(M(0, 1)->Decided);
    EXPECT_EQ(NumberIn(R(2, 2, 2)), 3);
    EXPECT_EQ(NumberIn(R(2, 1, 1)), 3);
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", -1}, {"2.", -1}, {"3.", 4}, {"3.", 3}, {"5.", 1}, {"5.", -1}}));
    EXPECT_EQ(Places(5), (QStringList{"5", "б/м", "3", "3", "б/м"}));
    EXPECT_EQ(OpenBouts(), std::vector<std::string>({"M0.1"}));
    EXPECT_EQ(DiskChess(), Panel.ChessLines());
    EXPECT_EQ(DiskPrize(), Trimmed(Panel.PrizeList));

    // Opened again, the bracket says the same.
    ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    EXPECT_EQ(M(0, 1)->Sportsman, nullptr);
    EXPECT_EQ(Places(5), (QStringList{"5", "б/м", "3", "3", "б/м"}));
}

// Who beat whom in the eight: the bouts that changing or cancelling one result takes back with it.
TEST_F(BracketChangeTest, TheResultsAChangeTakesBack) {
    PlayEight();
    struct Case {
        const char* Cell;
        int Later; // fought bouts above
    } cases[] = {
        {"M2.1", 5}, // semifinal A and the final, 5's ladder (5 beat 7, then 4), and group B's last bout
        {"M2.2", 5}, // semifinal B, the final, 6's ladder (6 beat 8, then 3), and group A's last bout
        {"M1.1", 2}, // the final and group B's last bout, which the semifinal loser 3 fought
        {"M0.1", 0}, {"A2.1", 1}, // group A's last bout
        {"A1.1", 0},
    };
    const State finished = Now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cell);
        TSpR* cell = nullptr;
        for (TSpR* x : Panel.CellList)
            if (Label(x) == c.Cell) cell = x;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(CountLaterResults(Panel, cell), c.Later);

        // The cancel question tells the count.
        Said.Log.clear();
        Clear(cell);
        EXPECT_EQ(Results.Asked.last().LaterResults, c.Later);
        ASSERT_TRUE(Panel.Undo());
        EXPECT_EQ(Now(), finished);

        // So does the question before a new winner; with nothing fought above there is none.
        TSp* other =
            cell->Sportsman == cell->Child1->Sportsman ? cell->Child2->Sportsman : cell->Child1->Sportsman;
        Said.Answers.push_back(Answer::Yes);
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(other, 3, 3));
        ASSERT_EQ(Panel.DecideBout(cell), TBoutOutcome::Result);
        if (c.Later == 0) {
            EXPECT_TRUE(Said.Log.isEmpty());
            Said.Answers.clear();
        } else {
            ASSERT_EQ(Said.Log.size(), 1);
            EXPECT_EQ(Said.Log[0].Text, ChangeResultQuestion(c.Later));
        }
        EXPECT_EQ(cell->Sportsman, other);
        int fought = 0;
        for (const TSpR* x : LaterCells(Panel, cell))
            fought += IsFoughtBout(x);
        EXPECT_EQ(fought, 0);
        ASSERT_TRUE(Panel.Undo());
        EXPECT_EQ(Now(), finished);
    }
    // The same winner with other scores changes the scores only, without a question.
    Win(M(2, 1), 1, 9, 7);
    EXPECT_TRUE(Said.Log.isEmpty());
    EXPECT_EQ(M(2, 1)->Score1, 9);
    EXPECT_EQ(NumberIn(M(0, 1)), 1);
}

TEST(BoutQuestionTest, CountsInRussian) {
    const std::pair<int, const char*> change[] = {
        {1, "Изменение результата отменит результат ещё 1 схватки. Продолжить?"},
        {2, "Изменение результата отменит результаты ещё 2 схваток. Продолжить?"},
        {5, "Изменение результата отменит результаты ещё 5 схваток. Продолжить?"},
        {11, "Изменение результата отменит результаты ещё 11 схваток. Продолжить?"},
        {21, "Изменение результата отменит результат ещё 21 схватки. Продолжить?"},
    };
    for (const auto& [n, text] : change)
        EXPECT_EQ(ChangeResultQuestion(n), QString::fromUtf8(text)) << n;
    const std::pair<int, const char*> clear[] = {
        {0, "Отменить результат схватки?"},
        {1, "Отменить результат схватки?\r\nВместе с ним будет отменён результат ещё 1 схватки."},
        {5, "Отменить результат схватки?\r\nВместе с ним будут отменены результаты ещё 5 схваток."},
    };
    for (const auto& [n, text] : clear)
        EXPECT_EQ(ClearBoutQuestionText(n), QString::fromUtf8(text)) << n;
}

// Every decision and cancellation is taken back, the last first, with the cells, prize lines, places and
// the work file as they were.
TEST_F(BracketChangeTest, UndoTakesBackEveryStepLastFirst) {
    MakeCategory(FivePeople());
    BuildPlaced();
    EXPECT_FALSE(Panel.CanUndo());
    EXPECT_FALSE(Panel.Undo());
    // A place typed by hand before the bracket wrote its own comes back too.
    No(4)->SetPlace(QStringLiteral("лично"));

    std::vector<State> states{Now()};
    auto step = [&](const std::function<void()>& decide) {
        decide();
        states.push_back(Now());
    };
    step([&] { Win(M(2, 1), 5, 3, 1); });
    step([&] { Win(M(1, 1), 3, 5, 0); });
    step([&] { Win(M(1, 2), 2, 7, 7); });
    step([&] { Win(R(1, 1, 1), 4, 10, 0); });
    step([&] { Win(M(0, 1), 3, 3, 1); });
    step([&] { Win(M(0, 1), 3, 5, 1); }); // the same winner, other scores
    step([&] { Clear(M(2, 1)); });
    step([&] { Win(M(2, 1), 1, 1, 0); });
    step([&] { Win(M(2, 1), 5, 1, 0); }); // nothing fought above: changed without a question
    EXPECT_TRUE(Said.Log.isEmpty());
    // Decisions that change nothing leave nothing to take back.
    const int recorded = Panel.History.Size();
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 1, 0));
    Panel.DecideBout(M(2, 1));
    Results.Answers.push_back(ScriptedBoutResultPrompt::Cancel());
    Panel.DecideBout(M(2, 1));
    EXPECT_EQ(Panel.History.Size(), recorded);
    ASSERT_EQ(recorded, int(states.size()) - 1);

    for (int i = int(states.size()) - 2; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Panel.CanUndo());
        ASSERT_TRUE(Panel.Undo());
        EXPECT_EQ(Now(), states[size_t(i)]);
    }
    EXPECT_EQ(Place(4), "лично");
    EXPECT_FALSE(Panel.CanUndo());
    EXPECT_FALSE(Panel.Undo());

    // A new building of the bracket starts a new history.
    Win(M(2, 1), 5, 3, 1);
    ASSERT_TRUE(Panel.CanUndo());
    ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    EXPECT_FALSE(Panel.CanUndo());
    EXPECT_FALSE(Panel.Undo());
    EXPECT_EQ(NumberIn(M(2, 1)), 5);
    // A bracket built for printing takes nothing back either.
    Panel.Editable = false;
    ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    Panel.History.Record(Panel);
    EXPECT_FALSE(Panel.CanUndo());
}

// A repechage bout taken back by a change below it, its cell then filled again by walkover: a walkover has
// no bout, so the cell reads 0 / 0 and not the score of the bout taken back.
TEST_F(BracketChangeTest, AWalkoverAfterAChangeHasNoScore) {
    MakeCategory(12);
    BuildPlaced();
    // 1 beats 9, then 5 (who had a bye); 9 beats 5 in group "А".
    Win(M(3, 1), 1, 5, 0);
    Win(M(2, 1), 1, 5, 0);
    TSpR* repechage = R(1, 3, 1);
    Win(repechage, 9, 7, 3);
    ASSERT_EQ(repechage->Score1, 7);
    // 5 wins the semifinal place after all: his first-round slot is empty, so 1 takes the repechage cell by
    // walkover.
    Said.Answers.push_back(Answer::Yes);
    Win(M(2, 1), 5, 5, 4);
    ASSERT_EQ(NumberIn(repechage), 1);
    EXPECT_TRUE(repechage->Decided);
    EXPECT_EQ(repechage->Score1, 0);
    EXPECT_EQ(repechage->Score2, 0);
    EXPECT_EQ(DiskChess()[Panel.CellList.indexOf(repechage)], Short(1) + QStringLiteral(";0   /   0;"));
    // Every walkover of the bracket, as built, reads 0 / 0 too.
    for (const TSpR* c : Panel.CellList) {
        if (c->Child1 && c->Sportsman && (!c->Child1->Sportsman || !c->Child2->Sportsman)) {
            EXPECT_TRUE(c->Score1 == 0 && c->Score2 == 0) << Label(c);
        }
    }
}

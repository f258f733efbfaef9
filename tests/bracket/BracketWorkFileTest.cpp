// Saving the bracket into the work file and restoring it, also from damaged blocks.
#include "BracketFixture.h"

namespace {

struct Snapshot {
    QStringList Chess;
    QStringList Prize;
    QStringList Places;
};

} // namespace

class BracketRestoreTest : public BracketTest {
protected:
    Snapshot Take() const {
        Snapshot s{Panel.ChessLines(), Panel.PrizeList, {}};
        for (int n = 1; n <= View.Sportsmen->Count(); ++n)
            s.Places.append(Place(n));
        return s;
    }
    // The bracket as Build without restoring leaves it.
    Snapshot Fresh() {
        TChessPanel fresh;
        fresh.View = &View;
        const bool editable = Editable;
        Editable = false;
        fresh.Build(View.Sportsmen, false);
        Editable = editable;
        return {fresh.ChessLines(), fresh.PrizeList, {}};
    }
    // Opens the bracket again from the file on disk, as the bracket window does.
    void Reopen() {
        Work.SetFileName(QString());
        Work.SetFileName(Dir.Path("cup.wrk"));
        View.Sportsmen->MakeList();
        ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    }
    void Damage(const std::function<void(QStringList&)>& change) {
        TWorkFile disk;
        disk.SetFileName(Work.FileName);
        change(disk.GetChessLines(Category));
        ASSERT_TRUE(disk.Save());
    }
};

TEST_F(BracketRestoreTest, ReopeningGivesTheSavedBracket) {
    for (int steps = 0; steps <= 5; ++steps) {
        SCOPED_TRACE(steps);
        PlayFive(steps);
        const Snapshot saved = Take();
        const std::vector<std::string> enabled = EnabledBouts();
        Reopen();
        EXPECT_TRUE(Said.Log.isEmpty());
        EXPECT_EQ(Panel.ChessLines(), saved.Chess);
        EXPECT_EQ(Panel.PrizeList, Trimmed(saved.Prize));
        EXPECT_EQ(Take().Places, saved.Places);
        EXPECT_EQ(EnabledBouts(), enabled);
        EXPECT_EQ(DiskChess(), saved.Chess);
    }
}

TEST_F(BracketRestoreTest, RestoredPlacesFollowTheListFromThenOn) {
    PlayFive(5);
    // Places wiped by hand between two sessions come back from the prize list.
    for (int n = 1; n <= 5; ++n)
        No(n)->SetPlace(QStringLiteral("б/м"));
    Reopen();
    const char* places[] = {"5", "2", "1", "3", "3"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Place(n), QString::fromUtf8(places[n - 1])) << n;
    // The final cancelled in the new session takes back the places of both finalists.
    Clear(M(0, 1));
    EXPECT_EQ(Place(3), "б/м");
    EXPECT_EQ(Place(2), "б/м");
    EXPECT_EQ(Place(4), "3");
}

TEST_F(BracketRestoreTest, DamagedBlockGivesAFreshBracket) {
    struct Case {
        const char* What;
        std::function<void(QStringList&)> Change;
    };
    // Line 3 is M2.1, held by 5 with 3 / 1.
    const QString five = QStringLiteral("Дмитриев Д. ");
    const Case cases[] = {
        {"one line short", [](QStringList& l) { l.removeLast(); }},
        {"no lines at all", [](QStringList& l) { l.clear(); }},
        {"no slash", [&](QStringList& l) { l[3] = five + QStringLiteral(";3   1;"); }},
        {"no closing semicolon", [&](QStringList& l) { l[3] = five + QStringLiteral(";3   /   1"); }},
        {"score not a number", [&](QStringList& l) { l[3] = five + QStringLiteral(";x   /   1;"); }},
        {"empty score", [&](QStringList& l) { l[3] = five + QStringLiteral(";   /   1;"); }},
        {"score too large", [&](QStringList& l) { l[3] = five + QStringLiteral(";3   /   99999999999;"); }},
        {"unknown name without scores", [](QStringList& l) { l[20] = QStringLiteral("Кто-то;"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PlayFive(3);
        Damage(c.Change);
        Said.Log.clear();
        Reopen();
        ASSERT_EQ(Said.Log.size(), 1);
        EXPECT_EQ(Said.LastText(), RestoreFailure());
        // First round from the start numbers, walkovers advanced, prize list reset, and saved so.
        const Snapshot fresh = Fresh();
        EXPECT_EQ(Panel.ChessLines(), fresh.Chess);
        EXPECT_EQ(Panel.PrizeList, fresh.Prize);
        EXPECT_EQ(DiskChess(), fresh.Chess);
        EXPECT_EQ(NumberIn(M(2, 2)), 2);
        EXPECT_EQ(EnabledBouts(), std::vector<std::string>({"M1.2", "M2.1"}));
        // The place this session's bracket no longer gives is not touched: 5 keeps the "3" of the old one.
        EXPECT_EQ(Place(5), "3");
    }
}

TEST_F(BracketRestoreTest, ToleratedDamage) {
    struct Case {
        const char* What;
        std::function<void(QStringList&)> Change;
        std::function<void(BracketRestoreTest&)> Check;
    };
    const Case cases[] = {
        {"a line without semicolon leaves the cell as it is",
         [](QStringList& l) { l[1] = QStringLiteral("Васильев В. 5   /   0"); },
         [](BracketRestoreTest& t) {
             EXPECT_EQ(t.M(1, 1)->Sportsman, nullptr);
             EXPECT_FALSE(t.M(1, 1)->Decided);
         }},
        {"an empty line leaves the cell as it is", [](QStringList& l) { l[1] = QString(); },
         [](BracketRestoreTest& t) { EXPECT_EQ(t.M(1, 1)->Sportsman, nullptr); }},
        {"nil keeps the first round's sportsman", [](QStringList& l) { l[7] = QStringLiteral("nil;"); },
         [](BracketRestoreTest& t) { EXPECT_EQ(t.NumberIn(t.M(3, 1)), 1); }},
        {"a name of nobody decides the cell empty",
         [](QStringList& l) { l[3] = QStringLiteral("Никитин Н. ;4   /   2;"); },
         [](BracketRestoreTest& t) {
             EXPECT_EQ(t.M(2, 1)->Sportsman, nullptr);
             EXPECT_TRUE(t.M(2, 1)->Decided);
             EXPECT_EQ(t.M(2, 1)->Score1, 4);
             EXPECT_EQ(t.M(2, 1)->Score2, 2);
         }},
        {"lines beyond the cells are ignored",
         [](QStringList& l) {
             for (int i = 0; i < 100000; ++i)
                 l.append(QStringLiteral("мусор;x / ;"));
         },
         [](BracketRestoreTest& t) { EXPECT_EQ(t.NumberIn(t.M(1, 1)), 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PlayFive(2);
        Damage(c.Change);
        Said.Log.clear();
        Reopen();
        EXPECT_TRUE(Said.Log.isEmpty());
        c.Check(*this);
        // The rest is as saved: group B's third place stays with 5.
        EXPECT_EQ(NumberIn(R(2, 1, 1)), 5);
        EXPECT_EQ(Panel.ChessLines().size(), 25);
    }
}

TEST_F(BracketRestoreTest, ShortPrizeBlockKeepsBareLabels) {
    PlayFive(5);
    TWorkFile disk;
    disk.SetFileName(Work.FileName);
    disk.GetPrizeLines(Category) = QStringList{QStringLiteral("1. ") + Plain(3)};
    ASSERT_TRUE(disk.Save());
    Reopen();
    EXPECT_TRUE(Said.Log.isEmpty());
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 3}, {"2.", 0}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}}));
    // Only the winner stands on a line now. 4 was placed third again while his cell was read back, and
    // loses that place, since no line names him.
    EXPECT_EQ(Place(3), "1");
    EXPECT_EQ(Place(4), "б/м");
}

TEST_F(BracketRestoreTest, FirstOpeningWithoutABlock) {
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(), RestoreFailure());
    EXPECT_EQ(DiskChess(), Fresh().Chess);
    EXPECT_EQ(DiskPrize(), QStringList({"1.", "2.", "3.", "3.", "5.", "5."}));
}

TEST_F(BracketRestoreTest, SportsmanAddedSinceTheSave) {
    MakeCategory(4);
    BuildPlaced();
    Win(M(1, 1), 1, 3, 0);
    ASSERT_EQ(DiskChess().size(), 13);
    View.Base->AppendRow(Row(5, Generated(4)));
    View.Base->SelectWeightCategory(Category);
    Reopen();
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(), RestoreFailure());
    EXPECT_EQ(Panel.Rounds, 3);
    EXPECT_EQ(DiskChess(), Fresh().Chess);
    EXPECT_EQ(DiskChess().size(), 25);
}

TEST_F(BracketRestoreTest, RenamedSportsmanLeavesEmptyCells) {
    PlayFive(2);
    // 3 won semifinal A; his surname is corrected before the bracket is opened again.
    View.SetCell(ColSurname, No(3)->Row, QStringLiteral("Васильков"));
    Reopen();
    EXPECT_TRUE(Said.Log.isEmpty());
    EXPECT_EQ(M(3, 3)->Sportsman, nullptr);
    EXPECT_EQ(M(2, 3)->Sportsman, nullptr);
    EXPECT_TRUE(M(2, 3)->Decided);
    // His semifinal opponent goes on by walkover.
    EXPECT_EQ(NumberIn(M(1, 1)), 5);
}

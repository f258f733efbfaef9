// Whole tournaments of every size, played in random order with random winners and scores.
#include "BracketFixture.h"
#include "bracket/BracketHistory.h"

#include <random>

class BracketRandomTest : public BracketTest {
protected:
    std::mt19937 Rng{20240611};

    int Below(int n) { return int(Rng() % unsigned(n)); }

    // Decides open bouts in random order until none is left; returns the number of bouts fought.
    int PlayRandomly() {
        Results.Answerer = [this](const TBoutQuestion& q) {
            const bool first = Below(2) == 0;
            const int winnerScore = 1 + Below(10);
            const int loserScore = Below(winnerScore + 1);
            return ScriptedBoutResultPrompt::Win(first ? q.First : q.Second, first ? winnerScore : loserScore,
                                                 first ? loserScore : winnerScore);
        };
        int bouts = 0;
        for (;;) {
            std::vector<TSpR*> open;
            for (TSpR* c : Panel.CellList)
                if (c->Enabled && !c->Sportsman) open.push_back(c);
            if (open.empty()) break;
            EXPECT_EQ(Panel.DecideBout(open[Below(int(open.size()))]), TBoutOutcome::Result);
            if (++bouts > 500) {
                ADD_FAILURE() << "no end";
                break;
            }
        }
        return bouts;
    }

    void CheckFinished(int n) {
        for (const TSpR* c : Panel.CellList) {
            if (c->Child1 && c->Sportsman) {
                EXPECT_TRUE(c->Sportsman == c->Child1->Sportsman || c->Sportsman == c->Child2->Sportsman)
                    << Label(c);
            }
            EXPECT_GE(c->Score1, c->Score2) << Label(c);
        }
        TSp* winner = M(0, 1)->Sportsman;
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(Panel.PrizeHolders[0], winner);
        EXPECT_EQ(Panel.PrizeHolders[1], Panel.OpponentAt(winner, 1));

        // The place column says what the prize list says, and nobody stands on two lines.
        QHash<TSp*, int> line;
        for (int i = 0; i < 6; ++i) {
            TSp* h = Panel.PrizeHolders[i];
            const QString label = QString::fromLatin1(i == 0 ? "1." : i == 1 ? "2." : i < 4 ? "3." : "5.");
            if (!h) {
                EXPECT_TRUE(Panel.PrizeList[i] == label || Panel.PrizeList[i] == label + u' ') << i;
                continue;
            }
            EXPECT_FALSE(line.contains(h)) << i;
            line[h] = i;
            EXPECT_EQ(Panel.PrizeList[i], label + u' ' + h->GetPlainCaption());
        }
        QHash<QString, int> counts;
        for (int i = 0; i < View.Sportsmen->Count(); ++i) {
            TSp* sp = View.Sportsmen->Items(i);
            const QString place = sp->GetPlace();
            ++counts[place];
            const char* expected[] = {"1", "2", "3", "3", "5", "5"};
            EXPECT_EQ(place,
                      line.contains(sp) ? QString::fromLatin1(expected[line[sp]]) : QStringLiteral("б/м"));
        }
        EXPECT_EQ(counts.value("1"), 1);
        EXPECT_EQ(counts.value("2"), 1);
        // A category of three has one semifinal loser, the only one in a repechage group.
        EXPECT_EQ(counts.value("3"), n >= 4 ? 2 : n == 3 ? 1 : 0);
        EXPECT_LE(counts.value("5"), 2);
    }

    void CheckRestore() {
        struct Cell {
            TSp* Sportsman;
            int Score1, Score2;
        };
        QList<Cell> before;
        for (const TSpR* c : Panel.CellList)
            before.append({c->Sportsman, c->Score1, c->Score2});
        const QStringList prize = Panel.PrizeList;
        QStringList places;
        for (int i = 0; i < View.Sportsmen->Count(); ++i)
            places.append(View.Sportsmen->Items(i)->GetPlace());

        ASSERT_TRUE(Panel.SaveToWorkFile());
        Work.SetFileName(QString());
        Work.SetFileName(Dir.Path("cup.wrk"));
        ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
        ASSERT_TRUE(Said.Log.isEmpty()) << Said.LastText().toStdString();
        ASSERT_EQ(Panel.CellList.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const TSpR* c = Panel.CellList[i];
            EXPECT_EQ(c->Sportsman, before[i].Sportsman) << Label(c);
            EXPECT_EQ(c->Score1, before[i].Score1) << Label(c);
            EXPECT_EQ(c->Score2, before[i].Score2) << Label(c);
        }
        // A group's third place decided empty (a category of three) is decided again by the walkover pass
        // after the restore, which writes its lines with the blank the work file does not keep.
        EXPECT_EQ(Trimmed(Panel.PrizeList), Trimmed(prize));
        for (int i = 0; i < View.Sportsmen->Count(); ++i)
            EXPECT_EQ(View.Sportsmen->Items(i)->GetPlace(), places[i]);
        EXPECT_TRUE(OpenBouts().empty());
    }
};

TEST_F(BracketRandomTest, EverySizeToTheEnd) {
    for (int n = 2; n <= 64; ++n) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(testing::Message() << n << " sportsmen, trial " << trial);
            MakeCategory(n);
            BuildPlaced();
            // Played without writing the file after every bout; the save comes before the restore.
            Panel.Editable = false;
            const int bouts = PlayRandomly();
            Panel.Editable = true;
            // Every sportsman but the winner loses one main bout; the repechage adds its own.
            EXPECT_GE(bouts, n - 1);
            CheckFinished(n);
            if (HasFailure()) return;
            CheckRestore();
            if (HasFailure()) return;
        }
    }
}

// Finished tournaments whose fought bouts are given to the other contestant at random, then played to the
// end again: every place is still given once, and taking every step back gives the first result again.
TEST_F(BracketRandomTest, WinnersChangedAfterLaterBouts) {
    for (int n : {3, 5, 8, 9, 13, 16, 17, 24, 33, 64}) {
        SCOPED_TRACE(testing::Message() << n << " sportsmen");
        MakeCategory(n);
        BuildPlaced();
        Panel.Editable = false;
        PlayRandomly();
        const QStringList chess = Panel.ChessLines();
        const QStringList prize = Panel.PrizeList;
        QStringList places;
        for (int i = 0; i < View.Sportsmen->Count(); ++i)
            places.append(View.Sportsmen->Items(i)->GetPlace());
        const int recorded = Panel.History.Size();

        for (int change = 0; change < 6; ++change) {
            std::vector<TSpR*> fought;
            for (TSpR* c : Panel.CellList)
                if (IsFoughtBout(c)) fought.push_back(c);
            ASSERT_FALSE(fought.empty());
            TSpR* c = fought[size_t(Below(int(fought.size())))];
            SCOPED_TRACE(Label(c));
            const int later = CountLaterResults(Panel, c);
            TSp* other = c->Sportsman == c->Child1->Sportsman ? c->Child2->Sportsman : c->Child1->Sportsman;
            Said.Log.clear();
            Results.Answers.push_back(ScriptedBoutResultPrompt::Win(other, 4, 4));
            ASSERT_EQ(Panel.DecideBout(c), TBoutOutcome::Result);
            EXPECT_EQ(Said.Log.size(), later > 0 ? 1 : 0);
            EXPECT_EQ(c->Sportsman, other);
            PlayRandomly();
            CheckFinished(n);
            if (HasFailure()) return;
        }

        while (Panel.History.Size() > recorded)
            ASSERT_TRUE(Panel.Undo());
        EXPECT_EQ(Panel.ChessLines(), chess);
        EXPECT_EQ(Panel.PrizeList, prize);
        for (int i = 0; i < View.Sportsmen->Count(); ++i)
            EXPECT_EQ(View.Sportsmen->Items(i)->GetPlace(), places[i]);
        Panel.Editable = true;
        Said.Log.clear();
        CheckRestore();
        if (HasFailure()) return;
    }
}

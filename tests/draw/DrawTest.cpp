// The automatic draw: the tree of knots, the worked examples step by step with a scripted generator, and the
// guarantees of every successful draw over many random tasks.
#include "DrawSupport.h"
#include "draw/Drawer.h"
#include "support/ScriptedAmbiguity.h"

#include <QSignalSpy>
#include <random>

namespace {

class Draw : public ::testing::Test {
protected:
    ScriptedAmbiguity Question;
    TDrawSettings Settings;
    TRandom Random;
};

// The groups of a knot as divided, in their order, each member with his half; then the two children.
QString Describe(Category& c, const TKnot* k) {
    QStringList groups;
    for (const TStruct* g : k->Groups) {
        QStringList m;
        for (int i = 0; i < g->Count(); ++i)
            m.append(c.Surname(g->Items(i)) + QString::number(g->Items(i)->Side));
        groups.append(m.join(u' '));
    }
    return groups.join(QStringLiteral(" | ")) + QStringLiteral(" => ") + c.Names(k->Child1->Members) +
           QStringLiteral(" / ") + c.Names(k->Child2->Members);
}

QString StartNumbers(Category& c) {
    QStringList s;
    for (int i = 0; i < c.Count(); ++i)
        s.append(c.Surname(c.Sp(i)) + u' ' + c.Sp(i)->Cell(ColStartNumber));
    return s.join(QStringLiteral(", "));
}

// The result of a successful real run: start numbers 1..N once each, every place "б/м".
void ExpectCompleteDraw(Category& c, const char* what) {
    QList<int> seen(c.Count() + 1, 0);
    for (int i = 0; i < c.Count(); ++i) {
        bool ok = false;
        const int n = ParseStartNumber(c.Sp(i)->Cell(ColStartNumber), &ok);
        ASSERT_TRUE(ok && n >= 1 && n <= c.Count())
            << what << " " << c.Sp(i)->Cell(ColStartNumber).toStdString();
        ++seen[n];
        EXPECT_EQ(c.Sp(i)->GetPlace(), QStringLiteral("б/м")) << what;
    }
    for (int n = 1; n <= c.Count(); ++n)
        EXPECT_EQ(seen[n], 1) << what << " number " << n;
}

TEST_F(Draw, TreeHasTheShapeOfTheBracket) {
    for (int n : {1, 2, 6, 33, 64}) {
        Category c = Category::Named(QStringList(n, QStringLiteral("А")));
        TTree tree(&c.Task, &c.List(), Random, &Question);
        const int d = RoundsFor(n);
        ASSERT_EQ(tree.Depth, d);
        for (int i = 0; i <= 6; ++i)
            for (int j = 1; j <= MaxDrawSportsmen; ++j) {
                TKnot* k = tree.Knots[i][j];
                ASSERT_EQ(k != nullptr, i <= d && j <= PowersOfTwo[i]) << i << " " << j;
                if (!k) continue;
                EXPECT_EQ(k->Level, i);
                EXPECT_EQ(k->Pos, j);
                if (i < d) {
                    EXPECT_EQ(k->Child1, tree.Knots[i + 1][j]);
                    EXPECT_EQ(k->Child2, tree.Knots[i + 1][j + PowersOfTwo[i]]);
                } else {
                    EXPECT_EQ(k->Child1, nullptr);
                }
                if (i == 0) {
                    EXPECT_EQ(k->Parent, nullptr);
                    EXPECT_FALSE(k->SecondHalf);
                    continue;
                }
                const int h = PowersOfTwo[i - 1];
                EXPECT_EQ(k->SecondHalf, j > h);
                EXPECT_EQ(k->Parent, tree.Knots[i - 1][j > h ? j - h : j]);
                EXPECT_EQ(k->Twin, tree.Knots[i][j > h ? j - h : j + h]);
            }
    }
}

// Six sportsmen A..F, A and B of one team; the halves fall as scripted.
TEST_F(Draw, WorkedExampleOfSixSportsmen) {
    Category c = Category::Named({"A", "B", "C", "D", "E", "F"}, {"AB", "AB", "C", "D", "E", "F"});
    TCmList teams{Settings};
    teams.BuildTeamTask(c.List(), c.Task);
    ASSERT_EQ(c.Task.Count(), 1);
    EXPECT_EQ(c.Task.Items(0)->Sp1, c.By("B"));

    ScriptedRandom random(Random, {0, 0, 1, 1, 0, /*[1][1]*/ 0, 1, 0, /*[1][2]*/ 1, 0, 0, /*[2][1]*/ 1, 1,
                                   /*[2][2]*/ 0, 1, /*[2][3]*/ 0, /*[2][4]*/ 1});
    TTree tree(&c.Task, &c.List(), Random, &Question);
    QList<int> progress;
    QStringList divided;
    const QList<QPair<int, int>> order{{0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    QObject::connect(&tree, &TTree::ProgressMax, [&](int max) { progress.append(-max); });
    QObject::connect(&tree, &TTree::ProgressPosition, [&](int pos) {
        progress.append(pos);
        if (pos >= 2) divided.append(Describe(c, tree.Knots[order[pos - 2].first][order[pos - 2].second]));
    });
    ASSERT_TRUE(tree.Execute(true));
    divided.append(Describe(c, tree.Knots[2][4]));

    EXPECT_EQ(c.Names(tree.Top()->Members), "D E F A B C");
    EXPECT_EQ(progress, QList<int>({-7, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(divided, QStringList({
                           "A2 B1 | C1 | F2 | E2 | D1 => D B C / E F A",
                           "C1 | B2 | D1 => D C / B",
                           "A1 | F1 | E2 => F A / E",
                           "C1 | D2 => C / D",
                           "A2 | F1 => F / A",
                           "B1 => B / ",
                           "E1 => E / ",
                       }));
    EXPECT_EQ(random.Asked, QList<int>(17, 2));
    EXPECT_EQ(random.Unscripted, 0);
    EXPECT_EQ(StartNumbers(c), "A 6, B 3, C 1, D 5, E 4, F 2");
    for (int i = 0; i < c.Count(); ++i)
        EXPECT_EQ(c.Sp(i)->GetPlace(), QStringLiteral("б/м"));
    EXPECT_EQ(Question.Asked, 0);
}

// H paired with P, Q and R at level 0; P, Q and R unpaired among themselves.
class AmbiguityExample : public Draw {
protected:
    AmbiguityExample() : C(Category::Named({"H", "P", "Q", "R"})) {
        for (const char* s : {"P", "Q", "R"})
            C.Task.AddLine(C.By("H"), C.By(s), 1);
        for (int i = 0; i < C.Count(); ++i)
            C.Sp(i)->SetStartNumber(i + 7);
    }
    Category C;
};

TEST_F(AmbiguityExample, CorrectingTheTaskStopsTheDraw) {
    Question.Answers = {AmbiguityAnswer::Correct};
    ScriptedRandom random(Random, {0, 0, 0});
    TTree tree(&C.Task, &C.List(), Random, &Question);
    QSignalSpy repaints(&tree, &TTree::Continuing);
    QSignalSpy positions(&tree, &TTree::ProgressPosition);
    EXPECT_FALSE(tree.Execute(true));
    EXPECT_EQ(Question.Asked, 1);
    EXPECT_EQ(repaints.count(), 0);
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_EQ(positions.last().at(0).toInt(), 1);
    EXPECT_TRUE(tree.Top()->Ambiguous);
    EXPECT_EQ(Describe(C, tree.Top()).section(QStringLiteral(" =>"), 0, 0), "H1 P2 Q2 R2");
    EXPECT_EQ(C.Task.Count(), 3);
    // The top knot was reset before the question: every number 0, every place "б/м".
    EXPECT_EQ(StartNumbers(C), "H 0, P 0, Q 0, R 0");
    for (int i = 0; i < C.Count(); ++i)
        EXPECT_EQ(C.Sp(i)->GetPlace(), QStringLiteral("б/м"));
    EXPECT_FALSE(tree.NoWrite);
}

TEST_F(AmbiguityExample, ContinuingAddsALevelOnePairFromTheHub) {
    // First division: H, then P of three, then Q of two. After the pair (P, Q): H, then Q of three; then the
    // knots of level 1.
    ScriptedRandom random(Random, {0, 0, 0, /*again*/ 0, 1, /*[1][1]*/ 0, /*[1][2]*/ 0, 1});
    TTree tree(&C.Task, &C.List(), Random, &Question);
    QSignalSpy repaints(&tree, &TTree::Continuing);
    QString top;
    QObject::connect(&tree, &TTree::ProgressPosition, [&](int pos) {
        if (pos == 2) top = Describe(C, tree.Top());
    });
    ASSERT_TRUE(tree.Execute(true));
    EXPECT_EQ(Question.Asked, 1);
    EXPECT_EQ(repaints.count(), 1);
    EXPECT_EQ(random.Asked, QList<int>({2, 3, 2, 2, 3, 2, 2, 2}));
    EXPECT_EQ(random.Unscripted, 0);

    ASSERT_EQ(C.Task.Count(), 4);
    const TCLine* added = C.Task.Items(3);
    EXPECT_EQ(added->Sp1, C.By("P"));
    EXPECT_EQ(added->Sp2, C.By("Q"));
    EXPECT_EQ(added->Weight, 2);
    EXPECT_EQ(C.Names(*C.By("P")->Partners), "H Q");

    EXPECT_FALSE(tree.Top()->Ambiguous);
    // Q placed opposite H; P pushed by the heavier pair (5 against 2) to H's half; R opposite H: 2:2.
    EXPECT_EQ(top, "H1 Q2 P1 R2 => H P / R Q");
    EXPECT_EQ(StartNumbers(C), "H 1, P 3, Q 4, R 2");
}

TEST_F(Draw, APartnerListedTwiceIsNeverPairedWithHimself) {
    // The stored task holds H-P twice: P is the hub's first and second partner. Resolving skips the pair of P
    // with himself and pairs P with Q.
    Category c = Category::Named({"H", "P", "Q", "R"});
    for (const char* s : {"P", "P", "Q", "R"})
        c.Task.AddLine(c.By("H"), c.By(s), 1);
    ScriptedRandom random(Random);
    TTree tree(&c.Task, &c.List(), Random, &Question);
    ASSERT_TRUE(tree.Execute(true));
    EXPECT_EQ(Question.Asked, 1);
    ASSERT_EQ(c.Task.Count(), 5);
    const TCLine* added = c.Task.Items(4);
    EXPECT_EQ(added->Sp1, c.By("P"));
    EXPECT_EQ(added->Sp2, c.By("Q"));
    EXPECT_EQ(added->Weight, 2);
    ExpectCompleteDraw(c, "a pair stored twice");
}

TEST_F(AmbiguityExample, CheckRunWritesNothingAlsoWhenContinuing) {
    const QList<QStringList> before = C.Cells();
    TTree tree(&C.Task, &C.List(), Random, &Question);
    // The run knows itself a check run while it asks, and no longer afterwards.
    QList<bool> noWrite;
    Question.OnShow = [&] { noWrite.append(tree.NoWrite); };
    EXPECT_TRUE(tree.Execute(false));
    EXPECT_EQ(Question.Asked, 1);
    EXPECT_EQ(noWrite, QList<bool>({true}));
    EXPECT_EQ(C.Cells(), before);
    EXPECT_EQ(C.Task.Count(), 4); // the added pair enters the task
    EXPECT_FALSE(tree.NoWrite);

    // A real run afterwards writes.
    TTree real(&C.Task, &C.List(), Random, &Question);
    ASSERT_TRUE(real.Execute(true));
    QStringList numbers;
    for (int i = 0; i < C.Count(); ++i)
        numbers.append(C.Sp(i)->Cell(ColStartNumber));
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4"}));
}

TEST_F(AmbiguityExample, AFailureInsideTheRunEndsItWithFalse) {
    Question.OnShow = [] { throw EKelError(QStringLiteral("сбой")); };
    const QList<QStringList> before = C.Cells();
    for (bool real : {false, true}) {
        TTree tree(&C.Task, &C.List(), Random, &Question);
        EXPECT_FALSE(tree.Execute(real));
        EXPECT_FALSE(tree.NoWrite);
        if (!real) {
            EXPECT_EQ(C.Cells(), before);
        }
    }
    EXPECT_EQ(Question.Asked, 2);
    EXPECT_TRUE(C.Prompts.Log.isEmpty());
    // The real run had reset the top knot before the failure.
    EXPECT_EQ(StartNumbers(C), "H 0, P 0, Q 0, R 0");
}

TEST_F(Draw, ContinuingAsksAgainAsOftenAsTheUserContinues) {
    // H pulls P, Q and R hard to the other half and the pairs among them are all set already: no pair can be
    // added and every division comes out 1:3, so the question returns until the task is corrected.
    Category c = Category::Named({"H", "P", "Q", "R"});
    for (const char* s : {"P", "Q", "R"})
        c.Task.AddLine(c.By("H"), c.By(s), 16);
    c.Task.AddLine(c.By("P"), c.By("Q"), 0);
    c.Task.AddLine(c.By("Q"), c.By("R"), 0);
    c.Task.AddLine(c.By("P"), c.By("R"), 0);
    Question.Answers = {AmbiguityAnswer::Continue, AmbiguityAnswer::Closed, AmbiguityAnswer::Continue,
                        AmbiguityAnswer::Correct};
    TTree tree(&c.Task, &c.List(), Random, &Question);
    QSignalSpy repaints(&tree, &TTree::Continuing);
    EXPECT_FALSE(tree.Execute(true));
    EXPECT_EQ(Question.Asked, 4);
    EXPECT_EQ(repaints.count(), 2);
    EXPECT_TRUE(c.Prompts.Log.isEmpty());
    EXPECT_EQ(c.Task.Count(), 6);
}

TEST(UnansweredAmbiguity, CountsAsClosed) {
    int repaints = 0;
    EXPECT_FALSE(AskAmbiguity(nullptr, [&] { ++repaints; })); // the draw goes on
    EXPECT_EQ(repaints, 0);
}

TEST_F(Draw, WithoutAQuestionTheDrawGoesOnAsIfItHadBeenClosed) {
    // H against P, Q and R cannot be balanced: the draw adds the pairs it can and balances.
    Category c = Category::Named({"H", "P", "Q", "R"});
    for (const char* s : {"P", "Q", "R"})
        c.Task.AddLine(c.By("H"), c.By(s), 1);
    TTree tree(&c.Task, &c.List(), Random);
    QSignalSpy repaints(&tree, &TTree::Continuing);
    ASSERT_TRUE(tree.Execute(true));
    EXPECT_EQ(repaints.count(), 0);
    EXPECT_GT(c.Task.Count(), 3);
    ExpectCompleteDraw(c, "no question");
}

// Four team mates A, B, C, D; the pairs D-A and D-B set at level 3 as the pair dialog sets them (the team
// pair taken out first). Every two of them are paired, so continuing can add no pair; the knot is divided
// afresh and may balance.
class FourTeammates : public Draw {
protected:
    FourTeammates() : C(Category::Named({"A", "B", "C", "D"}, {"Т", "Т", "Т", "Т"})) {
        TCmList teams{Settings};
        teams.BuildTeamTask(C.List(), C.Task);
        for (const char* s : {"A", "B"}) {
            C.Task.DeleteLine(C.By("D"), C.By(s));
            C.Task.AddLine(C.By("D"), C.By(s), 8);
        }
    }
    Category C;
};

TEST_F(FourTeammates, ADivisionAfreshBalancesWhereNoPairCanBeAdded) {
    // D on half 1, then A of A and B; C's equal pulls avoid half 1 and C is taken before B, so B joins A and
    // C: 1:3. Divided afresh, C avoids half 2 and the halves are 2:2.
    ScriptedRandom random(Random, {0, 0, 0, 0, /*again*/ 0, 0, 1, 0});
    TTree tree(&C.Task, &C.List(), Random, &Question);
    QString top;
    QObject::connect(&tree, &TTree::ProgressPosition, [&](int pos) {
        if (pos == 2) top = Describe(C, tree.Top());
    });
    ASSERT_TRUE(tree.Execute(true));
    EXPECT_EQ(Question.Asked, 1);
    EXPECT_TRUE(C.Prompts.Log.isEmpty());
    EXPECT_EQ(C.Task.Count(), 6);
    EXPECT_EQ(top, "D1 A2 C1 B2 => D C / B A");
    ExpectCompleteDraw(C, "four team mates");
}

TEST_F(FourTeammates, ManySeededDrawsAllSucceedWithinAFewContinues) {
    Random.Seed(20250310);
    int questioned = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        // Continue up to five times, then correct the task.
        Question.Answers.assign(5, AmbiguityAnswer::Continue);
        Question.Answers.push_back(AmbiguityAnswer::Correct);
        const int asked = Question.Asked;
        TTree tree(&C.Task, &C.List(), Random, &Question);
        const bool ok = tree.Execute(true);
        if (Question.Asked > asked) ++questioned;
        ASSERT_TRUE(ok) << "draw " << draw << " asked " << Question.Asked - asked << " times";
        ASSERT_EQ(C.Task.Count(), 6);
    }
    // The question came often, and no message besides it.
    EXPECT_GT(questioned, 200);
    EXPECT_TRUE(C.Prompts.Log.isEmpty());
}

TEST_F(Draw, MoreThanSixtyFourSportsmenAreRefusedBeforeAnythingIsWritten) {
    QList<QStringList> rows;
    for (int i = 0; i < 65; ++i)
        rows.append(Row(QStringLiteral("С%1").arg(i), QStringLiteral("И"), QStringLiteral("Т"), QString(),
                        QString::number(i + 1)));
    Category c(rows);
    TCmList teams{Settings};
    teams.BuildTeamTask(c.List(), c.Task);
    const QList<QStringList> before = c.Cells();
    ScriptedRandom random(Random);
    for (bool real : {true, false}) {
        TTree tree(&c.Task, &c.List(), Random, &Question);
        EXPECT_FALSE(tree.Execute(real));
        EXPECT_EQ(c.Cells(), before);
        EXPECT_TRUE(random.Asked.isEmpty());
        EXPECT_FALSE(tree.NoWrite);
    }
    EXPECT_EQ(c.Prompts.Texts(), QStringList(2, TooManySportsmenText(65)));
    EXPECT_TRUE(TooManySportsmenText(65).contains(u"65"));
    EXPECT_TRUE(TooManySportsmenText(65).contains(u"64"));
}

TEST_F(Draw, SmallestCategories) {
    {
        // One sportsman: nothing to divide, nothing written.
        Category c({Row("А", "И", "Т", "Д", "5")});
        TTree tree(&c.Task, &c.List(), Random, &Question);
        EXPECT_TRUE(tree.Execute(true));
        EXPECT_EQ(c.Sp(0)->Cell(ColStartNumber), "5");
        EXPECT_EQ(c.Sp(0)->GetPlace(), QString());
    }
    for (int first : {0, 1}) {
        // Two sportsmen of a pair always get 1 and 2.
        Category c = Category::Named({"А", "Б"}, {"Т", "Т"});
        c.Task.AddLine(c.Sp(1), c.Sp(0), 0);
        ScriptedRandom random(Random, {first});
        TTree tree(&c.Task, &c.List(), Random, &Question);
        ASSERT_TRUE(tree.Execute(true));
        EXPECT_EQ(c.Sp(0)->GetStartNumber() + c.Sp(1)->GetStartNumber(), 3);
        EXPECT_EQ(random.Asked, QList<int>({2}));
    }
}

TEST_F(Draw, PartnerReachedByAHeavierPairIsPlacedFirst) {
    // X comes first (largest sum) and V, reached through the heaviest pair, next. Then Y (team pair, key
    // 65535) and Z (weight 1, key 65534) wait, and Z is taken without a random choice.
    Category c = Category::Named({"X", "Y", "Z", "V"});
    c.Task.AddLine(c.By("X"), c.By("Y"), 0);
    c.Task.AddLine(c.By("X"), c.By("Z"), 1);
    c.Task.AddLine(c.By("X"), c.By("V"), 2);
    Question.Answers = {AmbiguityAnswer::Correct}; // X alone against the three
    // Every random choice falls on the first candidate: a choice between Y and Z would take Y.
    ScriptedRandom random(Random);
    TTree tree(&c.Task, &c.List(), Random, &Question);
    EXPECT_FALSE(tree.Execute(false));
    EXPECT_EQ(random.Asked, QList<int>({2}));
    EXPECT_EQ(Describe(c, tree.Top()).section(QStringLiteral(" =>"), 0, 0), "X1 V2 Z2 Y2");
}

TEST_F(Draw, HandEditedHeavyWeightsStillPullAndSelectByTheirSize) {
    // Weights of 46341 and more: their squares pass 2^31. X comes first; V, listed first among his partners,
    // is reached through a lighter pair than Y, so Y is placed next without a random choice; then V, pulled
    // by X harder than by Y, joins Y.
    Category c = Category::Named({"X", "Y", "V"});
    c.Task.AddLine(c.By("X"), c.By("V"), 46342);
    c.Task.AddLine(c.By("X"), c.By("Y"), 46343);
    c.Task.AddLine(c.By("Y"), c.By("V"), 46341);
    ScriptedRandom random(Random);
    TTree tree(&c.Task, &c.List(), Random, &Question);
    QString top;
    qsizetype asked = 0;
    TSp* v = c.By("V");
    QList<qint64> drawFields;
    QObject::connect(&tree, &TTree::ProgressPosition, [&](int pos) {
        if (pos != 2) return;
        top = Describe(c, tree.Top());
        asked = random.Asked.size();
        drawFields = {v->Pressure1, v->Pressure2, v->PickKey};
    });
    ASSERT_TRUE(tree.Execute(false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(top, "X2 Y1 V1 => Y V / X");
    // Placed on half 1 first, X pulled V there; the groups were flipped for the odd knot afterwards.
    EXPECT_EQ(drawFields, QList<qint64>({46342LL * 46342 + 1, 46341LL * 46341 + 1, 65535 - 46341LL * 46341}));
}

enum class TaskKind { Teams, Levels, HugeTeam, TeamsAndLevels, Empty };

// Builds a random task of the kind over the category.
void MakeTask(Category& c, TaskKind kind, const TDrawSettings& settings, std::mt19937& gen) {
    const int n = c.Count();
    auto pick = [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(gen); };
    if (kind == TaskKind::Teams || kind == TaskKind::TeamsAndLevels || kind == TaskKind::HugeTeam) {
        const int teams = kind == TaskKind::HugeTeam ? 1 : 1 + pick(Max(1, n / 2));
        for (int i = 0; i < n; ++i)
            c.View.SetCell(ColTeam, c.Sp(i)->Row, QStringLiteral("Т%1").arg(pick(teams)));
        TCmList list{settings};
        list.BuildTeamTask(c.List(), c.Task);
    }
    if (kind == TaskKind::Levels || kind == TaskKind::TeamsAndLevels) {
        const int pairs = pick(2 * n + 1);
        for (int p = 0; p < pairs; ++p) {
            TSp* a = c.Sp(pick(n));
            TSp* b = c.Sp(pick(n));
            if (a == b || c.Task.FindLine(a, b)) continue;
            c.Task.AddLine(a, b, PowersOfTwo[pick(5)]);
        }
    }
}

TEST_F(Draw, EveryRealRunGivesEachNumberOnceAndEveryCheckRunChangesNothing) {
    Random.Seed(20240601);
    std::mt19937 gen(7);
    int questions = 0, stopped = 0, runs = 0;
    // The person continues, but corrects the task when the question comes a tenth time in one run.
    int runStart = 0;
    Question.OnShow = [&] {
        if (Question.Asked - runStart >= 10) Question.Answers.push_front(AmbiguityAnswer::Correct);
    };
    for (int n = 2; n <= 64; ++n) {
        for (TaskKind kind : {TaskKind::Teams, TaskKind::Levels, TaskKind::HugeTeam, TaskKind::TeamsAndLevels,
                              TaskKind::Empty}) {
            for (int rep = 0; rep < 3; ++rep) {
                Category c = Category::Numbered(n);
                MakeTask(c, kind, Settings, gen);
                const QString what = QStringLiteral("n=%1 kind=%2 rep=%3").arg(n).arg(int(kind)).arg(rep);

                const QList<QStringList> before = c.Cells();
                const int asked = Question.Asked;
                runStart = Question.Asked;
                {
                    TTree check(&c.Task, &c.List(), Random, &Question);
                    check.Execute(false);
                    EXPECT_FALSE(check.NoWrite);
                }
                EXPECT_EQ(c.Cells(), before) << what.toStdString();

                TTree tree(&c.Task, &c.List(), Random, &Question);
                ++runs;
                runStart = Question.Asked;
                if (tree.Execute(true)) {
                    ExpectCompleteDraw(c, what.toUtf8().constData());
                } else {
                    // Stopped above the last level: the reset of the top knot is all that was written.
                    ++stopped;
                    for (int i = 0; i < c.Count(); ++i) {
                        EXPECT_EQ(c.Sp(i)->Cell(ColStartNumber), "0") << what.toStdString();
                        EXPECT_EQ(c.Sp(i)->GetPlace(), QStringLiteral("б/м")) << what.toStdString();
                    }
                }
                questions += Question.Asked - asked;
            }
        }
    }
    // The continuing path was taken often, and nearly every draw succeeded.
    EXPECT_GT(questions, 20);
    EXPECT_LT(stopped, runs / 20) << stopped << " of " << runs;
    Random.SetSource({});
}

TEST_F(Draw, PairsWithoutCycleAreSplitAtTheTopKnot) {
    Random.Seed(99);
    std::mt19937 gen(3);
    Question.Answers.assign(100000, AmbiguityAnswer::Correct);
    int checked = 0;
    for (int n = 2; n <= 64; ++n) {
        for (int rep = 0; rep < 6; ++rep) {
            Category c = Category::Numbered(n);
            // A forest: every sportsman may be linked to one sportsman before him.
            for (int i = 1; i < n; ++i)
                if (std::uniform_int_distribution<int>(0, 2)(gen) > 0)
                    c.Task.AddLine(c.Sp(i), c.Sp(std::uniform_int_distribution<int>(0, i - 1)(gen)),
                                   PowersOfTwo[std::uniform_int_distribution<int>(0, 4)(gen)] *
                                       std::uniform_int_distribution<int>(0, 1)(gen));
            const int asked = Question.Asked;
            TTree tree(&c.Task, &c.List(), Random, &Question);
            const bool ok = tree.Execute(true);
            if (Question.Asked != asked) continue;
            ASSERT_TRUE(ok);
            ++checked;
            for (int i = 0; i < c.Task.Count(); ++i) {
                const TCLine* l = c.Task.Items(i);
                EXPECT_NE(l->Sp1->GetStartNumber() % 2, l->Sp2->GetStartNumber() % 2)
                    << "n=" << n << " " << l->Sp1->GetStartNumber() << " " << l->Sp2->GetStartNumber();
            }
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(Draw, ThreeOfOneTeamInFour) {
    Random.Seed(5);
    for (int rep = 0; rep < 50; ++rep) {
        Category c = Category::Named({"А", "Б", "В", "Г"}, {"Т", "Т", "Т", "Другая"});
        TCmList teams{Settings};
        teams.BuildTeamTask(c.List(), c.Task);
        TTree tree(&c.Task, &c.List(), Random, &Question);
        ASSERT_TRUE(tree.Execute(true));
        ASSERT_EQ(Question.Asked, 0);
        // Two team mates share a half (1 and 3, or 2 and 4), the third is in the other.
        int odd = 0;
        for (int i = 0; i < 3; ++i)
            odd += c.Sp(i)->GetStartNumber() % 2;
        EXPECT_TRUE(odd == 1 || odd == 2);
        EXPECT_NE(c.Sp(3)->GetStartNumber() % 2, odd == 2 ? 1 : 0);
    }
}

} // namespace

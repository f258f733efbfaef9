// The task panel: where the circles lie, how the pair lines run, what a sequence of choices sets.
#include "DrawUiSupport.h"
#include "draw/NewDraw2.h"
#include "draw/ui/SpPanelWidget.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The tests go from plain geometry up to the live panel. ShapeCentre and ShapeBox place circles by
// an index from 0, while PairLineGeometry joins them by numbers from 1. TShapeChoice turns a
// sequence of chosen indexes into pairs, asking an IPairEditor about each, and TSpPanel feeds it
// with double-clicks on its circles. A panel has circles to click only after LoadPanel, and the
// later tests change its settings while it is in use.
double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The point of the arc at `angle16` (QPainter's angles).
QPointF ArcPoint(const TPairLine& l, double angle16) {
    // The angle is in sixteenths of a degree, counter-clockwise from the right. Because y grows
    // downwards on the screen, the sine is subtracted below: 1440 is 90 degrees and gives the
    // point straight above the centre.
    const double a = angle16 / 16.0 * std::numbers::pi / 180;
    return {l.Centre.x() + l.Radius * std::cos(a), l.Centre.y() - l.Radius * std::sin(a)};
}

TEST(PanelGeometry, CirclesGoClockwiseFromTheRightOnTheInnerCircle) {
    struct Case {
        int K, Count, Width;
        QPoint Centre;
    };
    // A width of 300 puts the middle at 150 and the centres on a radius of 150 - 15 = 135. Circle
    // 1 of 4 is a quarter turn on, at y = 150 + 135 = 285, which is below the middle and therefore
    // clockwise.
    const QList<Case> cases{
        {0, 4, 300, {285, 150}},
        {1, 4, 300, {150, 285}},
        {2, 4, 300, {15, 150}},
        {3, 4, 300, {150, 15}},
        // An odd width: the centre is width div 2.
        {0, 1, 301, {285, 150}},
        {1, 8, 200, {160, 160}}, // 100 + 85 * cos 45deg = 160.10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeCentre(c.K, c.Count, c.Width), c.Centre) << c.K << " of " << c.Count;
        // The box reaches 12 pixels from the centre to the left and upwards, and is 24 wide and
        // high.
        EXPECT_EQ(ShapeBox(c.K, c.Count, c.Width), QRect(c.Centre - QPoint(12, 12), QSize(24, 24)));
    }
    // Exact halves go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

TEST(PanelGeometry, CirclesShrinkOnlyWhereNeighboursWouldOverlap) {
    // The full radius wherever there is room: few circles, or a large panel.
    for (auto [count, width] : {std::pair{1, 100}, {2, 100}, {12, 300}, {24, 300}, {64, 1000}})
        EXPECT_EQ(ShapeRadiusFor(count, width), ShapeRadius) << count << " on " << width;
    // With 64 circles on 290 pixels the neighbours are too close together for the full radius.
    EXPECT_LT(ShapeRadiusFor(64, 290), ShapeRadius);
    // Wherever the radius is above the smallest, neighbouring circles (and so all) keep a pixel apart.
    for (int count = 2; count <= 64; ++count)
        for (int width = 120; width <= 1000; width += 7) {
            const int radius = ShapeRadiusFor(count, width);
            // At the smallest radius the circles shrink no further, so the gap is not demanded
            // there.
            if (radius == MinShapeRadius) continue;
            for (int k = 0; k < count; ++k) {
                const QRect a = ShapeBox(k, count, width);
                // The remainder joins the last circle to the first, so the closing gap of the ring
                // is tested as well.
                const QRect b = ShapeBox((k + 1) % count, count, width);
                ASSERT_EQ(a.width(), 2 * radius);
                // Two diameters' halves make 2 * radius, and one more pixel is the gap. The centre
                // of a box with an even width is rounded, but equally for both boxes, so their
                // distance is not distorted.
                ASSERT_GE(Distance(a.center(), b.center()), 2 * radius + 1)
                    << k << " of " << count << " on " << width;
            }
        }
}

TEST(PanelGeometry, OppositeCirclesOfAnEvenCountAreJoinedStraight) {
    // With 6 sportsmen, circles 2 and 5 lie opposite; 2 and 4 do not.
    const TPairLine straight = PairLineGeometry(2, 5, 6, 300);
    // The numbers differ by 3, half of the 6 circles. An odd count has no such pair, so the 5
    // circles below are joined by an arc.
    EXPECT_EQ(straight.Shape, TPairLine::Straight);
    // Both ends 8 pixels inside the circle of the centres (radius 135).
    EXPECT_NEAR(Distance(straight.From, QPointF(150, 150)), 127, 1);
    EXPECT_NEAR(Distance(straight.To, QPointF(150, 150)), 127, 1);
    EXPECT_EQ(PairLineGeometry(5, 2, 6, 300).Shape, TPairLine::Straight);
    EXPECT_EQ(PairLineGeometry(2, 4, 6, 300).Shape, TPairLine::Arc);
    EXPECT_EQ(PairLineGeometry(1, 3, 5, 300).Shape, TPairLine::Arc);
    // A circle has no line to itself.
    EXPECT_EQ(PairLineGeometry(3, 3, 6, 300).Shape, TPairLine::None);
}

TEST(PanelGeometry, ArcsRunBetweenTheirCirclesAndBulgeTowardsTheCentre) {
    const QPointF middle(150, 150);
    for (int count : {3, 5, 6, 7, 12, 16}) {
        for (int p = 1; p <= count; ++p) {
            for (int q = p + 1; q <= count; ++q) {
                const TPairLine l = PairLineGeometry(p, q, count, 300);
                // Opposite circles of the even counts have no arc to measure.
                if (l.Shape != TPairLine::Arc) continue;
                SCOPED_TRACE(testing::Message() << p << "-" << q << " of " << count);
                // The ends of the drawn arc are the two line ends (within the rounding of the centre).
                EXPECT_NEAR(Distance(ArcPoint(l, l.StartAngle16), l.From), 0, 1.5);
                EXPECT_NEAR(Distance(ArcPoint(l, l.StartAngle16 + l.SpanAngle16), l.To), 0, 2.5);
                // The short way round the arc's own circle, and its middle nearer the panel's centre.
                EXPECT_GT(l.SpanAngle16, 0);
                // Half a circle is 180 * 16 = 2880 units, so a smaller span is the shorter way
                // round.
                EXPECT_LT(l.SpanAngle16, 180 * 16);
                // Half the span beyond the start is the middle of the arc. It must lie nearer to
                // the panel's centre than an end does, or the line would bulge outwards.
                const double inner = Distance(ArcPoint(l, l.StartAngle16 + l.SpanAngle16 / 2.0), middle);
                EXPECT_LT(inner, Distance(l.From, middle));
                // Reversed numbers give the same line.
                const TPairLine r = PairLineGeometry(q, p, count, 300);
                EXPECT_EQ(r.Centre, l.Centre);
                EXPECT_EQ(r.StartAngle16, l.StartAngle16);
            }
        }
    }
    // Neighbours bend tightly near the rim, pairs across the circle far less.
    EXPECT_LT(PairLineGeometry(1, 2, 12, 300).Radius, PairLineGeometry(1, 6, 12, 300).Radius);
}

TEST(PanelGeometry, PairsAreDrawnInTheColourOfTheirLevel) {
    TDrawSettings settings;
    struct Case {
        int Weight;
        QColor Colour;
    };
    // The level is the power of two in the weight: 2 is level 1, 4 is level 2, 8 is level 3.
    // Weight 0 is drawn like level 0, and 64 would be level 6 but takes the colour of level 4, the
    // highest.
    const QList<Case> cases{{0, Qt::black},           {1, Qt::black},         {2, QColor(0, 0, 255)},
                            {4, QColor(255, 0, 0)},   {8, QColor(0, 255, 0)}, {16, QColor(255, 255, 0)},
                            {64, QColor(255, 255, 0)}};
    for (const Case& c : cases)
        EXPECT_EQ(PairColour(settings, c.Weight), c.Colour) << c.Weight;
    settings.LevelColours[1] = Qt::magenta;
    // The colour is looked up at each call, so a changed setting shows without any reloading.
    EXPECT_EQ(PairColour(settings, 2), QColor(Qt::magenta));
}

// A pair dialog that answers as the test says.
class PairEditor : public IPairEditor {
public:
    explicit PairEditor(std::function<bool(int, int)> answer) : Answer(std::move(answer)) {}
    bool EditPair(int first, int second) override { return Answer(first, second); }

private:
    std::function<bool(int, int)> Answer;
};

TEST(ShapeChoice, WhatASequenceOfChoicesSets) {
    struct Case {
        const char* What;
        QList<int> Clicks;
        QList<bool> Answers; // of the pair dialog
        bool Check;
        QList<QPair<int, int>> Edited;
        int Linked;
        int Checks;
        int FirstAfter;
    };
    // The first choice is remembered, and a different second one opens the editor. The same circle
    // again just drops it, without a question. In 1, 2, 5 the first two make a pair and clear the
    // memory, so 5 begins a new one. After Reset(12) the valid indexes are 0 to 11, and -1 and 12
    // are ignored.
    const QList<Case> cases{
        {"the same circle twice", {3, 3}, {}, true, {}, 0, 0, -1},
        {"two circles, OK", {0, 3}, {true}, true, {{0, 3}}, 1, 1, -1},
        {"two circles, cancelled", {0, 3}, {false}, true, {{0, 3}}, 0, 0, -1},
        {"check run off", {4, 1}, {true}, false, {{4, 1}}, 1, 0, -1},
        {"a third circle starts anew", {1, 2, 5}, {true}, true, {{1, 2}}, 1, 1, 5},
        {"outside the circles", {-1, 12}, {}, true, {}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TDrawSettings settings;
        settings.CheckTask = c.Check;
        TShapeChoice choice(settings);
        choice.Reset(12);
        QList<QPair<int, int>> edited;
        QList<bool> answers = c.Answers;
        PairEditor editor([&](int a, int b) {
            // Both circles are shown marked while the pair dialog is open.
            EXPECT_TRUE(choice.Selected(a));
            EXPECT_TRUE(choice.Selected(b));
            edited.append({a, b});
            // An unexpected extra question gets false, because taking from an empty list is not
            // allowed. The comparison of the edited pairs then reports it.
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        // The spies have to be connected before the first choice, as a signal emitted earlier
        // would not be counted.
        QSignalSpy linked(&choice, &TShapeChoice::Linked);
        QSignalSpy checks(&choice, &TShapeChoice::CheckRun);
        for (int k : c.Clicks)
            choice.Choose(k, &editor);
        EXPECT_EQ(edited, c.Edited);
        EXPECT_EQ(linked.count(), c.Linked);
        // A check run follows a link only if CheckTask is on; a cancelled pair brings neither
        // signal.
        EXPECT_EQ(checks.count(), c.Checks);
        EXPECT_EQ(choice.First, c.FirstAfter);
        // Whatever the answer was, the one mark left may be that of a circle still waiting for its
        // partner.
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(choice.Selected(k), k == c.FirstAfter) << k;
    }
}

// The list is filled in SetUp, but each test makes its own task and panel from it. Settings
// outlives those local panels, which are constructed with it.
struct PanelWidget : ::testing::Test {
    DeskFiles Files;
    TKelStrGrid View;
    TWorkFile Work;
    TDrawSettings Settings;
    void SetUp() override {
        Files.Write(TwelveOfThreeTeams());
        DeskFiles::ShowCategory(View, Work, Files.TournamentFile(), Files.WorkFileName());
        View.Sportsmen->MakeList();
    }
};

TEST_F(PanelWidget, LoadingMakesOneNumberedCircleForEachSportsmanInItsPlace) {
    TCLineList task(View.Sportsmen, &Work);
    TSpPanel panel(Settings);
    panel.resize(300, 300);
    panel.show();
    panel.LoadPanel(View.Sportsmen, &task);
    ASSERT_EQ(panel.Shapes.size(), 12);
    for (int k = 0; k < 12; ++k) {
        const TNewShape* s = panel.Shapes[k];
        // Numbers shown to the user start at 1, while the array index starts at 0.
        EXPECT_EQ(s->Number, k + 1);
        EXPECT_EQ(s->Sportsman, View.Sportsmen->Items(k));
        EXPECT_EQ(s->geometry(), ShapeBox(k, 12, 300));
        EXPECT_EQ(QPoint(s->CentreX, s->CentreY), ShapeCentre(k, 12, 300));
    }
    EXPECT_EQ(panel.Shapes[0]->ShortHint, QStringLiteral("Агеев А. "));
    // The full hint is the short one followed by a second line with the team and the club.
    EXPECT_EQ(panel.Shapes[0]->Hint, QStringLiteral("Агеев А. \n [Москва  Динамо]"));

    // The resize alone moves the existing circles; no second LoadPanel is needed.
    panel.resize(400, 400);
    EXPECT_EQ(panel.Shapes[3]->geometry(), ShapeBox(3, 12, 400));

    TSportsmenList none;
    // Loading an empty list removes the previous circles.
    panel.LoadPanel(&none, &task);
    EXPECT_TRUE(panel.Shapes.isEmpty());
}

TEST_F(PanelWidget, DoubleClicksChooseCirclesOnlyWhileTheyAreEnabled) {
    // With the check off, linking the pair below starts no check run.
    Settings.CheckTask = false;
    TCLineList task(View.Sportsmen, &Work);
    TSpPanel panel(Settings);
    panel.resize(300, 300);
    panel.LoadPanel(View.Sportsmen, &task);
    panel.show();
    QList<QPair<int, int>> edited;
    PairEditor editor([&](int first, int second) {
        const TNewShape* a = panel.Shapes[first];
        const TNewShape* b = panel.Shapes[second];
        edited.append({a->Number, b->Number});
        // Adding the pair is the editor's part. The count of 1 further down shows that the panel
        // does not add it a second time.
        task.AddLine(a->Sportsman, b->Sportsman, 1);
        return true;
    });
    panel.PairEditor = &editor;
    // The double-click that follows must leave no mark and no remembered first circle.
    panel.SetShapesEnabled(false);
    QTest::mouseDClick(panel.Shapes[0], Qt::LeftButton);
    EXPECT_FALSE(panel.Shapes[0]->Selected());
    EXPECT_EQ(panel.FirstShape(), nullptr);

    panel.SetShapesEnabled(true);
    QTest::mouseDClick(panel.Shapes[0], Qt::LeftButton);
    EXPECT_TRUE(panel.Shapes[0]->Selected());
    EXPECT_EQ(panel.FirstShape(), panel.Shapes[0]);
    QTest::mouseDClick(panel.Shapes[4], Qt::LeftButton);
    // The clicked indexes 0 and 4 carry the numbers 1 and 5.
    EXPECT_EQ(edited, (QList<QPair<int, int>>{{1, 5}}));
    // A confirmed pair leaves no circle marked, so the next choice starts from nothing.
    EXPECT_FALSE(panel.Shapes[0]->Selected());
    EXPECT_FALSE(panel.Shapes[4]->Selected());
    EXPECT_EQ(task.Count(), 1);

    // The list box chooses by index like a double-click.
    panel.ChooseByIndex(2);
    EXPECT_TRUE(panel.Shapes[2]->Selected());
}

} // namespace

namespace {

TEST_F(PanelWidget, ACirclesHintAppearsAfterTheHintPause) {
    TCLineList task(View.Sportsmen, &Work);
    TSpPanel panel(Settings);
    panel.resize(300, 300);
    panel.show();
    panel.LoadPanel(View.Sportsmen, &task);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Set after the panel has been loaded, so the pause has to be taken from the settings when the
    // pointer arrives.
    Settings.HintPause = 400;
    TNewShape* shape = panel.Shapes[1];
    // The pointer comes onto the circle.
    QEnterEvent enter(QPointF(12, 12), QPointF(12, 12), shape->mapToGlobal(QPointF(12, 12)));
    // The event is sent directly, so the result does not depend on where the real pointer is.
    QApplication::sendEvent(shape, &enter);
    // Not at once: only after the pause.
    EXPECT_FALSE(QToolTip::isVisible());
    // The 5000 milliseconds are an upper limit; the wait ends as soon as the hint is visible.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Громов Г. \n [Москва  Динамо]"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shape, &leave);
    // Leaving the circle has to take the hint away again, which may also take a moment.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}

} // namespace

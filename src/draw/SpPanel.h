#pragma once
// The task panel of the draw task dialog as arithmetic and decisions: where the numbered circles of the
// sportsmen lie on the large circle, how the line of a separation pair runs between two of them, what a
// sequence of choices on the circles sets, and the line of a sportsman in the dialog's list.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class TSp;
struct TDrawSettings;

// A circle of the panel: radius 12 around its centre, 15 pixels in from the panel's edge. Where many
// circles share a small panel they shrink so that neighbours never touch, down to the smallest radius.
inline constexpr int ShapeRadius = 12;
inline constexpr int MinShapeRadius = 4;
inline constexpr int ShapeRimMargin = 15;
// A pair's line starts this far inside the circle of the centres.
inline constexpr int PairLineInset = 8;

// The centre of circle k (0-based) of `count` on a square panel of `width`: on the circle of radius
// width div 2 - 15 around the panel's centre, at the angle k * 2pi / count from the right-hand end of the
// horizontal diameter, growing clockwise on the screen.
QPoint ShapeCentre(int k, int count, int width);
// The radius of each of `count` circles on a square panel of `width`: 12, or less where neighbours would
// otherwise overlap (at least a pixel between them, after rounding of the centres).
int ShapeRadiusFor(int count, int width);
// The box of that circle: 24 x 24 around its centre, smaller with the radius.
QRect ShapeBox(int k, int count, int width);

// The line of a pair between circles p and q (the sportsmen's Row numbers, 1-based).
struct TPairLine {
    enum Kind { None, Straight, Arc };
    Kind Shape = None;
    // A straight line runs From - To. An arc is drawn counter-clockwise on the screen from From to To
    // around Centre with Radius.
    QPoint From;
    QPoint To;
    QPoint Centre;
    int Radius = 0;
    // The arc as QPainter::drawArc takes it: the box of the circle and the angles in 1/16 degree,
    // counter-clockwise positive, 0 at three o'clock.
    QRect ArcBox() const;
    int StartAngle16 = 0;
    int SpanAngle16 = 0;
};
// Equal numbers give no line; opposite circles of an even count a straight one; every other pair an arc
// whose centre lies outside, so that it bulges towards the panel's centre: tight for neighbours, flatter
// across the circle.
TPairLine PairLineGeometry(int p, int q, int count, int width);

// The pen colour of a pair of the given weight: the colour of its level in the settings. A weight above the
// last level is drawn in the colour of the last level.
QColor PairColour(const TDrawSettings& settings, int weight);

// The line of a sportsman in the dialog's list: "<row>.   <short name> [<team  club>]".
QString SportsmanListLine(const TSp& sp);

// The pair dialog for two circles (0-based); true when it changed the task.
class IPairEditor {
public:
    virtual ~IPairEditor() = default;
    virtual bool EditPair(int first, int second) = 0;
};

// Choosing circles for a pair: the first choice marks a circle, the second opens the pair dialog for the
// two; afterwards both are unmarked. Choosing the marked circle again unmarks it and opens nothing.
class TShapeChoice : public QObject {
    Q_OBJECT
public:
    explicit TShapeChoice(const TDrawSettings& settings) : Settings(settings) {}

    // Every circle unmarked and none chosen first.
    void Reset(int count);
    int Count() const { return int(Marks.size()); }
    bool Selected(int k) const;
    // Setting true on a marked circle unmarks it.
    void SetSelected(int k, bool selected);
    // The circle chosen first, or -1.
    int First = -1;

    // A second choice puts the circle chosen first and this one to `editor` (none: nothing is edited).
    void Choose(int k, IPairEditor* editor);

signals:
    // The pair dialog changed the task (the panel shows the new line).
    void Linked(int first, int second);
    // The check run after a change, asked for while CheckTask is on.
    void CheckRun();
    // A circle was marked or unmarked.
    void SelectionChanged(int k, bool selected);

private:
    const TDrawSettings& Settings;
    QVector<bool> Marks;
};

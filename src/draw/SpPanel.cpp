/*
 * Computes where circles and pair lines lie on the square panel and tracks which circles are being
 * chosen. Centres and line ends use the same angles and rim margin, so a line's ends stay in step
 * with its circles. TShapeChoice paints nothing: it keeps the marks, asks the editor on the second
 * choice and reports the results by signals.
 */
#include "draw/SpPanel.h"

#include "base/Common.h"
#include "draw/NewDraw2.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// With width 230 and count 4, c is 115 and r is 100: circle 0 lies at (215, 115) and circle 1 at
// (115, 215), below the centre because y grows downwards.
QPoint ShapeCentre(int k, int count, int width) {
    if (count <= 0) return {};
    const int c = width / 2;
    const int r = c - ShapeRimMargin;
    const double a = k * 2 * std::numbers::pi / count;
    return {RoundHalfEven(c + r * std::cos(a)), RoundHalfEven(c + r * std::sin(a))};
}

int ShapeRadiusFor(int count, int width) {
    if (count < 2) return ShapeRadius;
    const int r = width / 2 - ShapeRimMargin;
    // Neighbouring centres lie a chord apart; each rounded centre may move by up to half a pixel in x and
    // in y, so two pixels are kept back for the rounding and one between the circles.
    const double chord = 2 * r * std::sin(std::numbers::pi / count);
    // With width 230, 40 circles have a chord of about 15.7, so (15.7 - 3) / 2 gives radius 6; 20
    // circles would allow 14 and are held to 12. When the lower bound applies, circles may
    // overlap.
    const int fit = int(std::floor((chord - 3) / 2));
    return std::clamp(fit, MinShapeRadius, ShapeRadius);
}

QRect ShapeBox(int k, int count, int width) {
    const QPoint centre = ShapeCentre(k, count, width);
    const int radius = ShapeRadiusFor(count, width);
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

QRect TPairLine::ArcBox() const {
    return {Centre.x() - Radius, Centre.y() - Radius, 2 * Radius, 2 * Radius};
}

namespace {
// The angle of a point seen from the centre, in QPainter's sense: degrees counter-clockwise on the screen.
double ScreenAngle(QPoint centre, QPoint p) {
    // The y difference is reversed because screen y grows downwards; a point straight above the
    // centre gives 90.
    return std::atan2(double(centre.y() - p.y()), double(p.x() - centre.x())) * 180 / std::numbers::pi;
}
} // namespace

// Swapping makes the result independent of the order of p and q. Row numbers start at 1, hence p -
// 1 to match ShapeCentre's angles.
TPairLine PairLineGeometry(int p, int q, int count, int width) {
    TPairLine line;
    if (p > q) std::swap(p, q);
    if (p == q || count <= 0) return line;
    const int c = width / 2;
    const double s = 2 * std::numbers::pi / count;
    const double ap = (p - 1) * s;
    const double aq = (q - 1) * s;
    const double delta = aq - ap;
    const double am = (ap + aq) / 2;
    const int bigR = c - ShapeRimMargin;
    const int e = bigR - PairLineInset;
    const QPoint pp(RoundHalfEven(c + e * std::cos(ap)), RoundHalfEven(c + e * std::sin(ap)));
    const QPoint pq(RoundHalfEven(c + e * std::cos(aq)), RoundHalfEven(c + e * std::sin(aq)));

    if (count % 2 == 0 && q == p + count / 2) {
        line.Shape = TPairLine::Straight;
        line.From = pp;
        line.To = pq;
        return line;
    }
    // Less than half the circle between them: counted in whole steps, free of rounding.
    const bool shortWay = 2 * (q - p) < count;
    // The arc's centre moves out as the circles lie further apart. With width 230 and count 4,
    // pair 1-2 gives k = 446, centre (501, 501) and radius 485, a flat arc of about 15 degrees.
    const int k = RoundHalfEven(std::pow(6.5 * std::sin(delta / 2), 4));
    // When the short way crosses circle 1, as for pair 1-4 of 4, the mean angle points to the far
    // side; the negative distance puts the centre back beside the pair, and From and To swap so
    // that the arc still runs counter-clockwise.
    const double d = shortWay ? bigR + k : -bigR - k;
    line.Shape = TPairLine::Arc;
    line.Centre = QPoint(RoundHalfEven(c + d * std::cos(am)), RoundHalfEven(c + d * std::sin(am)));
    const double dx = line.Centre.x() - pp.x();
    const double dy = line.Centre.y() - pp.y();
    line.Radius = RoundHalfEven(std::sqrt(dx * dx + dy * dy));
    line.From = shortWay ? pp : pq;
    line.To = shortWay ? pq : pp;
    const double start = ScreenAngle(line.Centre, line.From);
    double span = ScreenAngle(line.Centre, line.To) - start;
    // Both angles come from atan2, so their difference can be negative when the arc crosses 180
    // degrees; whole turns bring it into the range above 0 up to 360.
    while (span <= 0)
        span += 360;
    while (span > 360)
        span -= 360;
    line.StartAngle16 = RoundHalfEven(start * 16);
    line.SpanAngle16 = RoundHalfEven(span * 16);
    return line;
}

QColor PairColour(const TDrawSettings& settings, int weight) {
    const int level = LevelOfWeight(weight);
    return settings.LevelColours[level < 0 ? 0 : (level >= LevelColourCount ? LevelColourCount - 1 : level)];
}

QString SportsmanListLine(const TSp& sp) {
    return QString::number(sp.Row) + QStringLiteral(".   ") + sp.GetShortName() + QStringLiteral(" [") +
           sp.GetTeamSociety() + u']';
}

// TShapeChoice

void TShapeChoice::Reset(int count) {
    // No SelectionChanged is sent for marks dropped here, so a caller must refresh the circles
    // itself.
    Marks = QVector<bool>(count < 0 ? 0 : count, false);
    First = -1;
}

bool TShapeChoice::Selected(int k) const {
    return k >= 0 && k < Marks.size() && Marks[k];
}

void TShapeChoice::SetSelected(int k, bool selected) {
    if (k < 0 || k >= Marks.size()) return;
    // Passing false to an unmarked circle is the one case without a change, and it sends no
    // signal.
    const bool now = selected && !Marks[k];
    if (now == Marks[k]) return;
    Marks[k] = now;
    emit SelectionChanged(k, now);
}

void TShapeChoice::Choose(int k, IPairEditor* editor) {
    if (k < 0 || k >= Marks.size()) return;
    SetSelected(k, true);
    if (First < 0) {
        First = k;
        return;
    }
    // The copy keeps the pair fixed even if the editor or a connected slot calls Reset meanwhile.
    // Both circles are unmarked whether or not the editor changed the task.
    const int first = First;
    // The same circle twice opens no dialog.
    if (first != k && editor && editor->EditPair(first, k)) {
        emit Linked(first, k);
        if (Settings.CheckTask) emit CheckRun();
    }
    SetSelected(first, false);
    SetSelected(k, false);
    First = -1;
}

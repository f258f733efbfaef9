/*
 * Holds the rules that depend on the report kind (names, paper, header texts) and lays out and
 * draws the protocol table. The layout measures the texts of the visible columns over the whole
 * grid, lets ShareWidths choose between stretching and cutting, and rounds the column edges to
 * whole pixels. DrawProtocolPage repeats that layout on its canvas and draws one page's slice of
 * rows. Row 0 of the grid is the heading and data rows count from 1.
 */
#include "reports/RprtKind.h"

#include "base/Common.h"
#include "reports/FittedText.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <vector>

const QStringList& ReportKindNames() {
    static const QStringList names{QStringLiteral("Протокол взвешивания"),
                                   QStringLiteral("Стартовый протокол"),
                                   QStringLiteral("Протокол соревнований"),
                                   QStringLiteral("Итоговый протокол"), QStringLiteral("Запрос")};
    return names;
}

QString ReportKindName(int kind) {
    // The range is checked before indexing, so kinds -1 and 5 give an empty name.
    return InRange(0, kind, ReportKindCount - 1) ? ReportKindNames()[kind] : QString();
}

bool IsProtocolKind(int kind) {
    return kind == KindWeighing || kind == KindFinal || kind == KindQuery;
}
bool KindNeedsWeightCategory(int kind) {
    return kind == KindStart || kind == KindContest;
}
int KindOrientation(int kind) {
    return KindNeedsWeightCategory(kind) ? 2 : 1;
}
int PreviewStartKind(bool weightCategoryChosen) {
    return weightCategoryChosen ? KindWeighing : KindQuery;
}

QStringList ReportHeaderTexts(int kind, const QStringList& tournamentEntry, const QString& weightCategory) {
    // A short entry still yields six header lines: with two cells, the third is empty.
    auto cell = [&tournamentEntry](int i) {
        return i < tournamentEntry.size() ? tournamentEntry[i] : QString();
    };
    return {ReportKindName(kind), cell(0), cell(1), cell(2), weightCategory, QStringLiteral("   ")};
}

QStringList ReportFooterTexts() {
    return {QStringLiteral("                       "), QStringLiteral("Подписи_______________________")};
}

void SetKindPaper(TPrinterMetrics& metrics, int kind) {
    // Only the two codes change; the sizes in millimetres and pixels stay old until the printer is
    // read again.
    metrics.PaperSize = PaperA4;
    metrics.Orientation = KindOrientation(kind);
}

bool KindAllowed(int kind, bool weightCategoryChosen) {
    return weightCategoryChosen || !KindNeedsWeightCategory(kind);
}

TPaperSizeMM PaperSizeMM(int paperSize, int userWidthTenths, int userLengthTenths) {
    // With this inch 8.5 in comes to exactly 210 mm, the A4 width, and 11 in to about 271.8 mm.
    auto in = [](double w, double h) { return TPaperSizeMM{w * MMPerInch, h * MMPerInch}; };
    auto mm = [](double w, double h) { return TPaperSizeMM{w, h}; };
    switch (paperSize) {
    case 1:
    case 2:
    case 18:
        return in(8.5, 11);
    case 3:
    case 17:
        return in(11, 17);
    case 4:
        return in(17, 11);
    case 5:
        return in(8.5, 14);
    case 6:
        return in(5.5, 8.5);
    case 7:
        return in(7.25, 10.5);
    case 8:
        return mm(297, 420);
    case 9:
    case 10:
        return mm(210, 297);
    case 11:
        return mm(148, 210);
    case 12:
        return mm(250, 354);
    case 13:
        return mm(182, 257);
    case 14:
        return in(8.5, 13.5);
    case 15:
        return mm(215, 275);
    case 16:
        return in(10, 14);
    case 19:
        return in(3.875, 8.875);
    case 20:
        return in(4.125, 9.5);
    case 21:
        return in(4.5, 10.375);
    case 22:
        return mm(276, 11 * MMPerInch);
    case 23:
        return in(5, 11.5);
    case 27:
        return mm(110, 220);
    case 28:
        return mm(162, 229);
    case 29:
        return mm(324, 458);
    case 30:
        return mm(229, 324);
    case 31:
        return mm(114, 162);
    case 32:
        return mm(114, 229);
    case 33:
        return mm(250, 353);
    case 34:
        return mm(176, 250);
    case 35:
        return mm(176, 125);
    case 36:
        return mm(110, 230);
    case 37:
        return in(3.875, 7.5);
    case PaperUser:
        // A printer that reports no size of its own paper would divide by zero later: A4 stands in.
        if (userWidthTenths > 0 && userLengthTenths > 0)
            return mm(userWidthTenths / 10.0, userLengthTenths / 10.0);
        return mm(210, 297);
    default:
        return mm(210, 297);
    }
}

QString NumberColumnTitle() {
    return QStringLiteral("№ п/п");
}

int ProtocolPageCount(int dataRows, int rowsPerPage) {
    if (rowsPerPage < 1) rowsPerPage = 1;
    // Division rounding up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages and 40 give 2. An
    // empty table still has one page for its heading.
    return Max(1, (dataRows + rowsPerPage - 1) / rowsPerPage);
}

namespace {
// Widths between `lower` and `upper` summing to `available` (which lies between their sums): the columns
// wider than one common cap are cut to it, none below its lower width.
std::vector<double> CapWidths(const std::vector<double>& lower, const std::vector<double>& upper,
                              double available) {
    // The lower width wins over the cap, so a column with a wide heading can stay wider than the
    // common cap.
    auto width = [&](size_t i, double cap) { return qMax(lower[i], qMin(upper[i], cap)); };
    double lo = 0, hi = 0;
    for (double u : upper)
        hi = qMax(hi, u);
    // Halves the interval around the cap: the sum of widths cannot fall as the cap rises, so a sum
    // that is too big moves hi down and one that fits moves lo up. Upper widths 100, 300 and 500
    // with 600 available and small lower widths settle at a cap of 250, giving 100, 250 and 250.
    for (int step = 0; step < 60; ++step) {
        const double cap = (lo + hi) / 2;
        double sum = 0;
        for (size_t i = 0; i < upper.size(); ++i)
            sum += width(i, cap);
        (sum > available ? hi : lo) = cap;
    }
    std::vector<double> widths(upper.size());
    // lo is the largest cap found to fit, so the widths do not add up to more than the space.
    for (size_t i = 0; i < upper.size(); ++i)
        widths[i] = width(i, lo);
    return widths;
}

double Sum(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum;
}

// The widths of columns sharing `available`, given for each its natural width (its widest text), the width
// that keeps every text whole at the smallest size, and its heading's. All grow alike when there is room;
// otherwise the widest are cut to a common width, first no narrower than keeps their texts whole (they
// shrink), then no narrower than their headings (the longest texts are cut) but for column `keep`, which
// stays whole while the others' headings leave it room.
std::vector<double> ShareWidths(const std::vector<double>& natural, const std::vector<double>& whole,
                                const std::vector<double>& heading, double available, int keep) {
    // The cases run from the mildest to the harshest, and each return relies on the earlier ones
    // having failed: that is what puts the available width between the two sums CapWidths needs.
    const double sumNatural = Sum(natural);
    std::vector<double> widths(natural.size());
    // Without columns the sum is zero and the division below must not be reached.
    if (sumNatural <= 0) return widths;
    if (sumNatural <= available) {
        // Natural widths 100 and 300 in a space of 600 become 150 and 450.
        for (size_t i = 0; i < natural.size(); ++i)
            widths[i] = natural[i] * available / sumNatural;
        return widths;
    }
    if (Sum(whole) <= available) return CapWidths(whole, natural, available);
    if (keep >= 0) {
        std::vector<double> lower = heading;
        // The kept column's lower bound is raised to its whole width, so the cap can cut only the
        // others. If that leaves too little for their headings, the column loses this privilege
        // below.
        lower[size_t(keep)] = whole[size_t(keep)];
        if (Sum(lower) < available) return CapWidths(lower, whole, available);
    }
    const double sumHeading = Sum(heading);
    if (sumHeading < available) return CapWidths(heading, whole, available);
    // Even the headings do not fit, so they shrink in proportion: 200 and 400 in a space of 300
    // become 100 and 200.
    for (size_t i = 0; i < heading.size(); ++i)
        widths[i] = sumHeading > 0 ? heading[i] * available / sumHeading : 0;
    return widths;
}

int MM(double mm, int dpi) {
    // Rounded up and at least one pixel, so a thin rule does not vanish at low resolution. At 600
    // dpi 1 mm is 24.29 pixels and becomes 25; 0.25 mm is 6.07 and becomes 7.
    return Max(1, int(std::ceil(mm * dpi * PixelsPerMMFactor)));
}
} // namespace

TProtocolLayout LayoutProtocolTable(const TKelGrid& grid, const TCustRect& area,
                                    const TVisibleCols& visibleCols, const QFont& titlesFont,
                                    const QFont& rowsFont, bool numbering, const QPaintDevice* device) {
    // Text is measured at the device's resolution, so that widths in pixels match what is later
    // drawn there.
    const QImage measure = MeasuringImageFor(device);
    const QFontMetricsF titles(titlesFont, &measure);
    const QFontMetricsF rows(rowsFont, &measure);
    TProtocolLayout layout;
    layout.Padding = MM(1, measure.logicalDpiX());
    layout.RuleWidth = MM(0.25, measure.logicalDpiY());
    const int padY = layout.PaddingY = MM(1, measure.logicalDpiY());
    layout.HeadingHeight = int(std::ceil(titles.height())) + 2 * padY;
    layout.RowHeight = int(std::ceil(rows.height())) + 2 * padY;
    const int n = grid.RowCount() - 1;

    // The rows at the smallest size a text is shrunk to.
    QFont smallest = rowsFont;
    // A rows font already below the minimum keeps its size. A font set in pixels reports -1
    // points, so 8 is used in the comparison instead.
    smallest.setPointSizeF(qMin(MinFittedPointSize, rowsFont.pointSizeF() > 0 ? rowsFont.pointSizeF() : 8.0));
    const QFontMetricsF small(smallest, &measure);

    std::vector<int> cols;
    std::vector<double> natural, whole, least;
    // A pixel more than measured: the columns start on whole pixels.
    const double pad = 2.0 * layout.Padding + 1;
    // All three widths start from the heading, so a column's least width cannot exceed the other
    // two; CapWidths depends on that order.
    auto addColumn = [&](int col, const QString& title, const QStringList& texts) {
        const double heading = titles.horizontalAdvance(title) + pad;
        double widest = heading, widestSmall = heading;
        for (const QString& t : texts) {
            widest = qMax(widest, rows.horizontalAdvance(t) + pad);
            widestSmall = qMax(widestSmall, small.horizontalAdvance(t) + pad);
        }
        cols.push_back(col);
        least.push_back(heading);
        whole.push_back(widestSmall);
        natural.push_back(widest);
    };
    // The last row number has the most digits, so it alone is measured. Column -1 tells the
    // drawing code to write the row number instead of a grid cell.
    if (numbering) addColumn(-1, NumberColumnTitle(), {QString::number(Max(1, n))});
    // Bounded by both the grid and the flags, as either may have fewer columns.
    for (int c = 0; c < grid.ColCount() && c < int(visibleCols.size()); ++c) {
        if (!visibleCols[size_t(c)]) continue;
        QStringList texts;
        // Rows of the whole report are measured, not one page's, so the columns keep their places
        // from page to page.
        for (int k = 1; k <= n; ++k)
            texts.append(grid.DisplayCell(c, k));
        addColumn(c, grid.DisplayCell(c, 0), texts);
    }
    // The surname is what the protocol is read and signed by: it is the last to be cut.
    int keep = -1;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == ColSurname) keep = int(i);
    const std::vector<double> widths = ShareWidths(natural, whole, least, area.Width(), keep);
    double x = area.Left;
    // x stays unrounded and only the edges are rounded, so errors do not add up and neighbours
    // share an edge. Three equal columns in 100 pixels from 0 get edges 0, 33, 67 and 100; the
    // last is set to the area's right side outright.
    for (size_t i = 0; i < cols.size(); ++i) {
        const int start = RoundHalfEven(x);
        x += widths[i];
        const int end = i + 1 == cols.size() ? area.Right : RoundHalfEven(x);
        layout.Columns.push_back({cols[i], start, end});
    }

    // An area lower than the heading and one row still takes one row a page.
    layout.RowsPerPage =
        Max(1, (area.Height() - layout.HeadingHeight - 3 * layout.RuleWidth) / Max(1, layout.RowHeight));
    // The height left after the heading and three rules is divided by the row height. An area 5000
    // high with heading 150, rules 7 and rows 130 holds 4829 / 130 = 37 rows, so 80 rows take 3
    // pages.
    layout.PageCount = ProtocolPageCount(n, layout.RowsPerPage);
    return layout;
}

TProtocolPage DrawProtocolPage(const TKelGrid& grid, QPainter& canvas, const TCustRect& area,
                               const TVisibleCols& visibleCols, const QFont& titlesFont,
                               const QFont& rowsFont, int page, bool numbering) {
    const TProtocolLayout layout =
        LayoutProtocolTable(grid, area, visibleCols, titlesFont, rowsFont, numbering, canvas.device());
    const QFont savedFont = canvas.font();
    const QPen savedPen = canvas.pen();
    const int n = grid.RowCount() - 1;
    const int r = layout.RowsPerPage;
    TProtocolPage result;
    result.PageCount = layout.PageCount;
    // With 37 rows a page and 80 in all, page 2 draws rows 38 to 74 and page 3 rows 75 to 80. A
    // page past the end has first above last and gets no data rows.
    const int first = (page - 1) * r + 1;
    const int last = Min(n, page * r);

    int y = area.Top;
    const int rw = layout.RuleWidth;
    auto rule = [&] {
        canvas.setPen(QPen(Qt::black, rw, Qt::SolidLine, Qt::FlatCap));
        // The pen is centred on its line, so half its width is added to fill exactly y to y + rw.
        // The flat cap keeps the ends from sticking out of the area.
        canvas.drawLine(QPointF(area.Left, y + rw / 2.0), QPointF(area.Right, y + rw / 2.0));
        y += rw;
    };
    auto drawRow = [&](int k, const QFont& font, int height) {
        canvas.setPen(Qt::black);
        const int pad = layout.Padding;
        const int padY = layout.PaddingY;
        for (const TProtocolColumn& c : layout.Columns) {
            const QRectF box(c.Start + pad, y + padY, c.End - c.Start - 2 * pad, height - 2 * padY);
            // A column squeezed to no more than its padding is left blank, but y still moves down
            // by the full row.
            if (box.width() <= 0) continue;
            // k counts through the whole report, so numbering continues across pages instead of
            // restarting.
            const QString text =
                c.Col < 0 ? (k == 0 ? NumberColumnTitle() : QString::number(k)) : grid.DisplayCell(c.Col, k);
            DrawTextFitted(canvas, box, text, font, Qt::AlignLeft);
        }
        y += height;
    };

    // The heading is repeated on each page, and the three rules drawn here are the ones the layout
    // subtracted when counting rows.
    rule();
    drawRow(0, titlesFont, layout.HeadingHeight);
    rule();
    for (int k = first; k <= last; ++k)
        drawRow(k, rowsFont, layout.RowHeight);
    rule();
    canvas.setFont(savedFont);
    canvas.setPen(savedPen);
    result.Bottom = y;
    return result;
}

#include "reports/RprtKind.h"

#include "base/Common.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QPainter>
#include <vector>

const QStringList& ReportKindNames() {
    static const QStringList names{QStringLiteral("Протокол взвешивания"),
                                   QStringLiteral("Стартовый протокол"),
                                   QStringLiteral("Протокол соревнований"),
                                   QStringLiteral("Итоговый протокол"), QStringLiteral("Запрос")};
    return names;
}

QString ReportKindName(int kind) {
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
    auto cell = [&tournamentEntry](int i) {
        return i < tournamentEntry.size() ? tournamentEntry[i] : QString();
    };
    return {ReportKindName(kind), cell(0), cell(1), cell(2), weightCategory, QStringLiteral("   ")};
}

QStringList ReportFooterTexts() {
    return {QStringLiteral("                       "), QStringLiteral("Подписи_______________________")};
}

void SetKindPaper(TPrinterMetrics& metrics, int kind) {
    metrics.PaperSize = PaperA4;
    metrics.Orientation = KindOrientation(kind);
}

bool KindAllowed(int kind, bool weightCategoryChosen) {
    return weightCategoryChosen || !KindNeedsWeightCategory(kind);
}

TPaperSizeMM PaperSizeMM(int paperSize, int userWidthTenths, int userLengthTenths) {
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

namespace {
int LineHeight(QPainter& canvas, const QFont& font) {
    canvas.setFont(font);
    return canvas.fontMetrics().height();
}

const QString NumberTitle = QStringLiteral("№ п/п");
} // namespace

int ProtocolRowsPerPage(QPainter& canvas, const TCustRect& area, const QFont& titlesFont,
                        const QFont& rowsFont) {
    const QFont saved = canvas.font();
    const int h = Max(1, LineHeight(canvas, rowsFont));
    const int headingHeight = LineHeight(canvas, titlesFont) + 2;
    canvas.setFont(saved);
    // An area lower than the heading and one row still takes one row a page.
    return Max(1, (area.Height() - headingHeight) / h);
}

int ProtocolPageCount(int dataRows, int rowsPerPage) {
    if (rowsPerPage < 1) rowsPerPage = 1;
    return Max(1, (dataRows + rowsPerPage - 1) / rowsPerPage);
}

TProtocolPage DrawProtocolPage(const TKelGrid& grid, QPainter& canvas, const TCustRect& area,
                               const TVisibleCols& visibleCols, const QFont& titlesFont,
                               const QFont& rowsFont, int page, bool numbering, int rowsPerPage) {
    const QFont saved = canvas.font();
    const int n = grid.RowCount() - 1;
    canvas.setFont(titlesFont);
    // The number column holds its title whole (its cell starts 2 pixels in) and a blank before the next
    // column's text.
    const int numberWidth = numbering ? canvas.fontMetrics().horizontalAdvance(NumberTitle + u' ') + 2 : 0;

    // Columns share the width in the proportions of the view's columns.
    struct Span {
        int Col, Start, End;
    };
    std::vector<Span> spans;
    int sum = 0;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (visibleCols[c]) sum += grid.ColWidths[c];
    if (sum > 0) {
        const double scale = double(area.Width() - numberWidth) / sum;
        int x = area.Left + numberWidth;
        for (int c = 0; c < grid.ColCount(); ++c) {
            if (!visibleCols[c]) continue;
            const int start = x;
            x += RoundHalfEven(grid.ColWidths[c] * scale);
            spans.push_back({c, start, x});
        }
    }

    const int r = rowsPerPage > 0 ? rowsPerPage : ProtocolRowsPerPage(canvas, area, titlesFont, rowsFont);
    TProtocolPage result;
    result.PageCount = ProtocolPageCount(n, r);
    const int first = (page - 1) * r + 1;
    const int last = Min(n, page * r);

    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    int y = area.Top;
    auto rule = [&] {
        canvas.drawLine(area.Left, y, area.Right, y);
        ++y;
    };
    auto drawRow = [&](int k) {
        const int h = canvas.fontMetrics().height();
        if (numbering)
            canvas.drawText(QRect(area.Left + 2, y, numberWidth - 2, h), flags,
                            k == 0 ? NumberTitle : QString::number(k));
        for (const Span& s : spans) {
            const int width = s.End - 2 - (s.Start + 2);
            if (width > 0)
                canvas.drawText(QRect(s.Start + 2, y, width, h), flags, grid.DisplayCell(s.Col, k));
        }
        y += h;
    };

    rule();
    canvas.setFont(titlesFont);
    drawRow(0);
    rule();
    canvas.setFont(rowsFont);
    for (int k = first; k <= last; ++k)
        drawRow(k);
    rule();
    canvas.setFont(saved);
    result.Bottom = y;
    return result;
}

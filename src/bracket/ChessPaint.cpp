/*
 * Draws the bracket window from rectangles and cell texts prepared elsewhere; nothing here changes
 * the bracket. The two metric functions turn a font into the row height and cell width that the
 * layout works with, so painting has to use the same font or texts no longer fit their rectangles.
 * The panel painter works in panel coordinates and leaves the cells out, while the cell painter
 * draws one cell from its own origin.
 */
#include "bracket/ChessPaint.h"

#include "base/Common.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QPainter>

QString BoutScoreText(const TSpR& cell) {
    return QString::asprintf("%d   /   %d", cell.Score1, cell.Score2);
}

int PanelRowHeight(const QFont& font) {
    // Multiplies before dividing, so only the final result is rounded down: a font height of 13
    // gives 104 / 7 = 14.
    return QFontMetrics(font).height() * 8 / 7;
}

int PanelCellWidth(const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("WWWWWWWWWWWW"));
}

namespace {

// Underlined, centred across the rectangle, at its top.
void PaintCaption(QPainter& canvas, const TCellRect& r, const QString& text) {
    // The layout sets the group captions' width to 0 when the bracket has no rounds, which hides
    // them here.
    if (r.Width <= 0) return;
    const QFontMetrics fm = canvas.fontMetrics();
    // A text wider than its rectangle stays centred and sticks out on both sides: width 200 and
    // text 260 start it 30 pixels to the left.
    const int x = r.Left + (r.Width - fm.horizontalAdvance(text)) / 2;
    // drawText takes the baseline, so the ascent is added to put the top of the text at the
    // rectangle's top.
    canvas.drawText(x, r.Top + fm.ascent(), text);
}

} // namespace

void PaintChessPanel(QPainter& canvas, const TChessPanel& panel, const TChessRects& rects,
                     const QFont& font) {
    if (!rects.LaidOut) return;
    QFont underlined = font;
    underlined.setUnderline(true);
    canvas.setFont(underlined);
    canvas.setPen(Qt::black);
    PaintCaption(canvas, rects.GroupACaption, GroupACaptionText);
    PaintCaption(canvas, rects.GroupBCaption, GroupBCaptionText);
    PaintCaption(canvas, rects.WinnerCaption, WinnerCaptionText);
    PaintCaption(canvas, rects.PrizeCaption, PrizeCaptionText);
    PaintCaption(canvas, rects.RepechageACaption, RepechageACaptionText);
    PaintCaption(canvas, rects.RepechageBCaption, RepechageBCaptionText);

    canvas.setFont(font);
    const QFontMetrics fm(font);
    for (int i = 0; i < panel.PrizeList.size(); ++i)
        canvas.drawText(rects.PrizeRect.Left, rects.PrizeRect.Top + i * rects.RowH + fm.ascent(),
                        panel.PrizeList[i]);

    for (const TConnector& line : PanelConnectors(panel))
        Draw3DLine(canvas, line.From.x(), line.From.y(), line.To.x(), line.To.y());
}

void PaintChessCell(QPainter& canvas, const TSpR& cell, int viewRowCount, int width, int height, bool focused,
                    const QFont& font, const QPalette& palette) {
    const QColor face = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button);
    canvas.fillRect(0, 0, width, height, face);
    // The same halving as MiddleOf, so the panel's connectors meet the cell at this line.
    const int y = height / 2;
    canvas.setPen(focused ? QColor(Qt::yellow) : palette.color(QPalette::Light));
    canvas.drawLine(0, y, width - 1, y);
    canvas.setPen(palette.color(QPalette::Dark));
    canvas.drawLine(0, y + 1, width - 1, y + 1);

    // Positions beyond the sportsmen of the category show only their line.
    if (cell.Position > viewRowCount) return;
    canvas.setFont(font);
    canvas.setPen(focused ? QColor(Qt::yellow) : QColor(Qt::black));
    const QFontMetrics fm(font);
    if (!cell.Child1) {
        const int textWidth = fm.horizontalAdvance(cell.CellText);
        const QRect box(5, 0, textWidth, height);
        // Wipes the line behind the name only, so it does not strike through the text and still
        // shows to the right of it.
        canvas.fillRect(box, face);
        canvas.drawText(QRect(5, 0, width - 5, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        cell.CellText);
    } else if (!cell.CellText.isEmpty()) {
        // A bout cell is two rows high: the name stands above the line and the score below, so
        // nothing is wiped.
        const QRect all(0, 0, width, height);
        canvas.drawText(all, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, cell.CellText);
        canvas.drawText(all, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, BoutScoreText(cell));
    }
}

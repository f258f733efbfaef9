/*
 * Paints a tournament bracket onto one sheet through any QPainter. TBracketSheet::Draw refreshes
 * its own sportsmen list, builds its panel from that list and hands it to PaintBracketSheet, which
 * computes the layout first and then draws captions, cells, connectors and prize lines from it.
 * Text in cells and captions goes through DrawTextInRect, while TFitText narrows the canvas font
 * for as long as one name is being drawn. The painter is shared by all of them, so each helper
 * puts back the state it changed.
 */
#include "bracket/ChessSheet.h"

#include "base/Common.h"
#include "bracket/ChessPaint.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QPainter>

void DrawTextInRect(QPainter& canvas, int left, int top, int width, int height, unsigned format,
                    TBackgroundMode mode, const QString& text) {
    const Qt::BGMode old = canvas.backgroundMode();
    canvas.setBackgroundMode(mode == TBackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    int flags = (format & DtCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    // Vertical centring wins when DtVCenter and DtBottom are both given.
    if (format & DtVCenter)
        flags |= Qt::AlignVCenter;
    else if (format & DtBottom)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    flags |= (format & DtSingleLine) ? Qt::TextSingleLine : Qt::TextWordWrap;
    canvas.drawText(QRect(left, top, width, height), flags, text);
    canvas.setBackgroundMode(old);
}

void DrawCentredCaption(QPainter& canvas, const TCellRect& rect, const QString& text, bool underline) {
    // A caption whose rectangle has no width is skipped.
    if (rect.Width <= 0) return;
    QFont font = canvas.font();
    const bool wasUnderlined = font.underline();
    if (underline) {
        font.setUnderline(true);
        canvas.setFont(font);
    }
    DrawTextInRect(canvas, rect.Left, rect.Top, rect.Width, rect.Height, DtSingleLine | DtCenter | DtVCenter,
                   TBackgroundMode::Transparent, text);
    // A font that was underlined before the call needs no restoring, as nothing about it changed.
    if (underline && !wasUnderlined) {
        font.setUnderline(false);
        canvas.setFont(font);
    }
}

namespace {

// A name wider than its cell is drawn condensed rather than cut: with 33 to 64 sportsmen the first-round
// cells are a seventh of the half page wide and the teams of long names would be lost.
class TFitText {
public:
    TFitText(QPainter& canvas, const QString& text, int width) : Canvas(canvas), Saved(canvas.font()) {
        QFont f = Saved;
        // Glyph widths do not follow the stretch exactly, so the text is measured again after each
        // change, four times at most.
        for (int tries = 0; tries < 4; ++tries) {
            const int need = QFontMetrics(f, canvas.device()).horizontalAdvance(text);
            if (need <= width || need <= 0) break;
            // A text 150 wide in a cell of 120 gets 100 * 120 / 150 = 80 percent. The division
            // rounds down, towards the narrower side. Stretch 0 means none was set and counts as
            // 100.
            const int stretch = Max(50, (f.stretch() > 0 ? f.stretch() : 100) * width / need);
            // Reached at the floor of 50: the name cannot get narrower, and what still sticks out
            // is clipped by the cell.
            if (stretch == f.stretch()) break;
            f.setStretch(stretch);
        }
        if (f.stretch() != Saved.stretch()) Canvas.setFont(f);
    }
    // The object has to live until the text is drawn; its end gives the canvas the full-width font
    // back.
    ~TFitText() { Canvas.setFont(Saved); }
    TFitText(const TFitText&) = delete;
    TFitText& operator=(const TFitText&) = delete;

private:
    QPainter& Canvas;
    QFont Saved;
};

void DrawSheetCell(QPainter& canvas, const TSpR& cell, int viewRowCount, int surnameAlignment) {
    const TCellRect& r = cell.PrintRect;
    const int mid = MiddleOf(r);
    // The line goes first, because a first-round name is drawn opaque over it and blanks the
    // stretch behind its letters.
    DrawLine(canvas, r.Left, mid, RightOf(r), mid);
    // Positions beyond the sportsmen of the category show only their line.
    if (cell.Position > viewRowCount) return;
    const bool centred = surnameAlignment == 1;
    // CellText starts with a blank; from the left one more stands before it.
    const QString lead = centred ? QString() : QStringLiteral(" ");
    // A cell without children carries its name on the line; a later one has the name at the top
    // and the score at the bottom, with the line between them.
    if (!cell.Child1) {
        const QString text = lead + cell.CellText;
        TFitText fit(canvas, text, r.Width);
        DrawTextInRect(canvas, r.Left, r.Top, r.Width, r.Height, DtSingleLine | DtVCenter,
                       TBackgroundMode::Opaque, text);
    } else if (!cell.CellText.isEmpty()) {
        const unsigned across = centred ? DtCenter : 0u;
        const QString text = lead + cell.CellText;
        {
            TFitText fit(canvas, text, r.Width);
            DrawTextInRect(canvas, r.Left, r.Top, r.Width, r.Height, DtSingleLine | across,
                           TBackgroundMode::Transparent, text);
        }
        // The fitting object is gone by now, so the score keeps the normal font even under a
        // condensed name.
        DrawTextInRect(canvas, r.Left, r.Top, r.Width, r.Height, DtSingleLine | DtBottom | across,
                       TBackgroundMode::Transparent, lead + BoutScoreText(cell));
    }
}

} // namespace

int PaintBracketSheet(QPainter& canvas, TChessPanel& panel, const QFont& titlesFont, const QFont& rowsFont,
                      const TCustRect& area, int surnameAlignment, TSheetRects* out) {
    // An unbuilt bracket takes no height, and the caller's rectangles stay untouched.
    if (!panel.IsBuilt()) return area.Top;
    const QFont savedFont = canvas.font();
    const QPen savedPen = canvas.pen();
    canvas.setPen(Qt::black);

    TSheetRects r;
    const int rh = FontTextHeight(canvas, rowsFont);
    const int th = FontTextHeight(canvas, titlesFont);
    // Must precede all drawing: the captions and prize lines take their places from r.
    LayOutBracketSheet(panel, rh, th, area.Left, area.Top, area.Width(), r);

    canvas.setFont(titlesFont);
    DrawCentredCaption(canvas, r.GroupACaption, GroupACaptionText, true);
    DrawCentredCaption(canvas, r.GroupBCaption, GroupBCaptionText, true);
    DrawCentredCaption(canvas, r.WinnerCaption, WinnerCaptionText, true);
    DrawCentredCaption(canvas, r.RepechageACaption, RepechageACaptionText, true);
    DrawCentredCaption(canvas, r.RepechageBCaption, RepechageBCaptionText, true);
    DrawCentredCaption(canvas, r.PrizeCaption, PrizeCaptionText, true);

    canvas.setFont(rowsFont);
    // Without a view the row count is 0, so cells with a position above 0 show only their line.
    for (const TSpR* cell : panel.CellList)
        DrawSheetCell(canvas, *cell, panel.View ? panel.View->ViewRowCount : 0, surnameAlignment);
    for (const TConnector& line : SheetConnectors(panel))
        DrawLine(canvas, line.From.x(), line.From.y(), line.To.x(), line.To.y());
    // The prize lines run on beyond their column rather than lose a name.
    for (int i = 0; i < panel.PrizeList.size(); ++i)
        canvas.drawText(QRect(r.PrizeRect.Left, r.PrizeRect.Top + i * rh, r.PrizeRect.Width, rh),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                        panel.PrizeList[i]);

    canvas.setFont(savedFont);
    canvas.setPen(savedPen);
    if (out) *out = r;
    return r.Bottom;
}

TBracketSheet::TBracketSheet(TKelStrGrid* view, TWorkFile* workFile) : View(view), Sportsmen(view) {
    Panel.View = view;
    Panel.WorkFile = workFile;
}

int TBracketSheet::Draw(QPainter& canvas, const QFont& titlesFont, const QFont& rowsFont,
                        const TCustRect& area, bool restore, int surnameAlignment) {
    // Build reads this list, so it is refreshed first, on every call.
    Sportsmen.MakeList();
    // Built for printing: the panel is never Editable, so it is not saved while it is built or restored.
    Panel.Build(&Sportsmen, restore);
    // If no bracket was built, nothing is painted and area.Top comes back.
    return PaintBracketSheet(canvas, Panel, titlesFont, rowsFont, area, surnameAlignment);
}

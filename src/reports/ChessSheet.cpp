#include "reports/ChessSheet.h"

#include "base/Common.h"
#include "base/Text.h"
#include "bracket/ChessPaint.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

QString BracketSheetRefusal(int sportsmen) {
    if (sportsmen <= 0) return QStringLiteral("В весовой категории нет спортсменов: сетка не составляется.");
    if (sportsmen == 1) return QStringLiteral("В весовой категории один спортсмен: сетка не составляется.");
    if (sportsmen > TChessPanel::MaxSportsmen)
        return QStringLiteral(
                   "Участников в весовой категории: %1. \"Шахматка\" рассчитана не более чем на %2 "
                   "участника.")
            .arg(sportsmen)
            .arg(TChessPanel::MaxSportsmen);
    return {};
}

namespace {

double DevicePixelsPerMM(const QPainter& canvas) {
    const QPaintDevice* d = canvas.device();
    return (d && d->logicalDpiX() > 0 ? d->logicalDpiX() : 96) / 25.4;
}

// The font's height in device pixels: its pixel size, or its point size at the device's resolution.
double FontPixels(const QFont& font, const QPainter& canvas) {
    if (font.pixelSize() > 0) return font.pixelSize();
    const QPaintDevice* d = canvas.device();
    return font.pointSizeF() * (d && d->logicalDpiY() > 0 ? d->logicalDpiY() : 96) / 72.0;
}

QFont FontScaledBy(const QFont& font, double factor) {
    QFont f = font;
    if (font.pixelSize() > 0)
        f.setPixelSize(Max(1, int(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        f.setPointSizeF(std::max(0.5, font.pointSizeF() * factor));
    return f;
}

QRect ToRect(const TCellRect& r) {
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

// Lines of the sheet: black, at least SheetMinLineMM thick, flat ends.
QPen SheetPen(const QPainter& canvas) {
    const int width = Max(1, int(std::ceil(SheetMinLineMM * DevicePixelsPerMM(canvas))));
    return QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap);
}

} // namespace

TSheetText DrawFittedText(QPainter& canvas, const QFont& font, const QRect& cell, unsigned format,
                          TBackgroundMode mode, const QString& text) {
    TSheetText out;
    out.Cell = cell;
    const QPaintDevice* device = canvas.device();
    const double pad = SheetTextPaddingMM * DevicePixelsPerMM(canvas);
    const double room = std::max(1.0, cell.width() - 2 * pad);
    const double basePixels = std::max(1.0, FontPixels(font, canvas));
    const double minPixels = SheetMinTextPoints * DevicePixelsPerMM(canvas) * 25.4 / 72.0;
    const double smallest = std::min(1.0, minPixels / basePixels);

    // Shrink while too wide or too high for the cell, never below the smallest size.
    QFont f = font;
    double factor = 1;
    for (int tries = 0; tries < 24; ++tries) {
        const double width = QFontMetricsF(f, device).horizontalAdvance(text);
        const int height = QFontMetrics(f, device).height();
        if (width <= room && height <= cell.height()) break;
        if (factor <= smallest) break;
        const double want = std::min(width > 0 ? room / width : 1.0, double(cell.height()) / Max(1, height));
        factor = std::max(smallest, factor * std::min(0.98, want));
        f = FontScaledBy(font, factor);
    }
    const QFontMetricsF fm(f, device);
    QString shown = text;
    if (fm.horizontalAdvance(shown) > room) shown = fm.elidedText(text, Qt::ElideRight, room);
    const double width = fm.horizontalAdvance(shown);
    const double height = QFontMetrics(f, device).height();

    double x = cell.left() + pad;
    if (format & DtCenter) x += (room - width) / 2;
    double y = cell.top();
    if (format & DtVCenter)
        y += (cell.height() - height) / 2;
    else if (format & DtBottom)
        y += cell.height() - height;
    // Whole pixels, inside the padding: the box may grow by a pixel, the text is never cut by it.
    const int left = int(std::floor(x));
    const int top = int(std::floor(y));
    const QRect box(left, top, Max(1, int(std::ceil(x + width)) - left),
                    Max(1, int(std::ceil(y + height)) - top));

    const QFont saved = canvas.font();
    // A name drawn opaque over its cell's line hides the line from the cell's left edge, as a name that
    // started at the edge would.
    if (mode == TBackgroundMode::Opaque && !(format & DtCenter) && !shown.isEmpty())
        canvas.fillRect(QRect(cell.left(), box.top(), box.left() - cell.left(), box.height()),
                        canvas.background());
    canvas.setFont(f);
    const unsigned across = (format & DtCenter) ? unsigned(DtCenter) : 0u;
    DrawTextInRect(canvas, box.left(), box.top(), box.width(), box.height(),
                   DtSingleLine | DtVCenter | across, mode, shown);
    canvas.setFont(saved);

    out.Text = shown;
    out.Bounds = box;
    out.PixelSize = FontPixels(f, canvas);
    return out;
}

namespace {

class TSheetPainter {
public:
    TSheetPainter(QPainter& canvas, QList<TSheetText>* texts) : Canvas(canvas), Texts(texts) {}

    void Text(const QFont& font, const QRect& cell, unsigned format, TBackgroundMode mode,
              const QString& text) {
        if (cell.width() <= 0 || text.isEmpty()) return;
        const TSheetText t = DrawFittedText(Canvas, font, cell, format, mode, text);
        if (Texts) Texts->append(t);
    }

    void Caption(const QFont& font, const TCellRect& rect, const QString& text) {
        QFont underlined = font;
        underlined.setUnderline(true);
        Text(underlined, ToRect(rect), DtCenter | DtVCenter, TBackgroundMode::Transparent, text);
    }

    void Cell(const QFont& font, const TSpR& cell, int viewRowCount, int surnameAlignment) {
        const TCellRect& r = cell.PrintRect;
        const int mid = MiddleOf(r);
        DrawLine(Canvas, r.Left, mid, RightOf(r), mid);
        // Positions beyond the sportsmen of the category show only their line.
        if (cell.Position > viewRowCount) return;
        const bool centred = surnameAlignment == 1;
        // CellText starts with a blank; from the left one more stands before it.
        const QString lead = centred ? QString() : QStringLiteral(" ");
        const QRect box = ToRect(r);
        if (!cell.Child1) {
            Text(font, box, DtVCenter, TBackgroundMode::Opaque, lead + cell.CellText);
        } else if (!cell.CellText.isEmpty()) {
            const unsigned across = centred ? DtCenter : 0u;
            Text(font, box, across, TBackgroundMode::Transparent, lead + cell.CellText);
            Text(font, box, DtBottom | across, TBackgroundMode::Transparent, lead + BoutScoreText(cell));
        }
    }

private:
    QPainter& Canvas;
    QList<TSheetText>* Texts;
};

// Lays the sheet out with the fonts as given and, while it ends below the area, with both scaled down.
double FitSheetLayout(QPainter& canvas, TChessPanel& panel, const QFont& titlesFont, const QFont& rowsFont,
                      const TCustRect& area, TSheetRects& r, QFont& titles, QFont& rows) {
    double scale = 1;
    titles = titlesFont;
    rows = rowsFont;
    for (int tries = 0; tries < 16; ++tries) {
        const int rh = FontTextHeight(canvas, rows);
        const int th = FontTextHeight(canvas, titles);
        LayOutBracketSheet(panel, rh, th, area.Left, area.Top, area.Width(), r);
        const int need = r.Bottom - area.Top;
        const int room = area.Height();
        if (need <= room || room <= 0) break;
        scale *= std::max(0.5, std::min(0.99, double(room) / need));
        titles = FontScaledBy(titlesFont, scale);
        rows = FontScaledBy(rowsFont, scale);
    }
    return scale;
}

} // namespace

int PaintBracketSheet(QPainter& canvas, TChessPanel& panel, const QFont& titlesFont, const QFont& rowsFont,
                      const TCustRect& area, int surnameAlignment, TSheetDrawing* out) {
    TSheetDrawing drawing;
    drawing.Area = area;
    drawing.Bottom = area.Top;
    if (!panel.IsBuilt()) {
        if (out) *out = drawing;
        return area.Top;
    }
    const QFont savedFont = canvas.font();
    const QPen savedPen = canvas.pen();

    TSheetRects& r = drawing.Rects;
    QFont titles;
    QFont rows;
    drawing.Scale = FitSheetLayout(canvas, panel, titlesFont, rowsFont, area, r, titles, rows);

    canvas.setPen(Qt::black);
    TSheetPainter paint(canvas, &drawing.Texts);
    paint.Caption(titles, r.GroupACaption, GroupACaptionText);
    paint.Caption(titles, r.GroupBCaption, GroupBCaptionText);
    paint.Caption(titles, r.WinnerCaption, WinnerCaptionText);
    paint.Caption(titles, r.RepechageACaption, RepechageACaptionText);
    paint.Caption(titles, r.RepechageBCaption, RepechageBCaptionText);
    paint.Caption(titles, r.PrizeCaption, PrizeCaptionText);

    canvas.setPen(SheetPen(canvas));
    const int viewRows = panel.View ? panel.View->ViewRowCount : 0;
    for (const TSpR* cell : panel.CellList)
        paint.Cell(rows, *cell, viewRows, surnameAlignment);
    for (const TConnector& line : SheetConnectors(panel))
        DrawLine(canvas, line.From.x(), line.From.y(), line.To.x(), line.To.y());
    // Each prize line is a row of the prize area: a long name shrinks and is cut there rather than run
    // into group "В".
    for (int i = 0; i < panel.PrizeList.size(); ++i)
        paint.Text(rows, QRect(r.PrizeRect.Left, r.PrizeRect.Top + i * r.RH, r.PrizeRect.Width, r.RH),
                   DtVCenter, TBackgroundMode::Transparent, panel.PrizeList[i]);

    canvas.setFont(savedFont);
    canvas.setPen(savedPen);
    drawing.Bottom = r.Bottom;
    if (out) *out = drawing;
    return r.Bottom;
}

int PaintSheetMessage(QPainter& canvas, const QString& message, const QFont& titlesFont,
                      const TCustRect& area, TSheetDrawing* out) {
    TSheetDrawing drawing;
    drawing.Area = area;
    drawing.Message = message;
    const QPen savedPen = canvas.pen();
    canvas.setPen(Qt::black);
    const int th = FontTextHeight(canvas, titlesFont);
    canvas.setFont(titlesFont);
    const QRect cell(area.Left, area.Top + th, area.Width(), th);
    drawing.Texts.append(DrawFittedText(canvas, titlesFont, cell, DtCenter | DtVCenter,
                                        TBackgroundMode::Transparent, message));
    canvas.setPen(savedPen);
    drawing.Bottom = Min(area.Bottom, cell.bottom() + 1 + th);
    if (out) *out = drawing;
    return drawing.Bottom;
}

namespace {

// The sportsmen of a list, not counting the blank row an empty view keeps.
int CountedSportsmen(const TSportsmenList& list) {
    int n = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TSp* sp = list.Items(i);
        for (int col = ColStartNumber; col <= ColPlace; ++col) {
            if (!Text::Trim(sp->Cell(col)).isEmpty()) {
                ++n;
                break;
            }
        }
    }
    return n;
}

} // namespace

TBracketSheet::TBracketSheet(TKelStrGrid* view, TWorkFile* workFile) : View(view), Sportsmen(view) {
    Panel.View = view;
    Panel.WorkFile = workFile;
}

int TBracketSheet::Draw(QPainter& canvas, const QFont& titlesFont, const QFont& rowsFont,
                        const TCustRect& area, bool restore, int surnameAlignment) {
    Sportsmen.MakeList();
    // A category of one sportsman has no bout to draw, a larger one than the bracket takes is refused: the
    // page says so rather than print a sheet without groups or an empty one.
    const QString refusal = BracketSheetRefusal(CountedSportsmen(Sportsmen));
    if (!refusal.isEmpty()) return PaintSheetMessage(canvas, refusal, titlesFont, area, &Last);
    // Built for printing: the panel is never Editable, so it is not saved while it is built or restored.
    Panel.Build(&Sportsmen, restore);
    return PaintBracketSheet(canvas, Panel, titlesFont, rowsFont, area, surnameAlignment, &Last);
}

#pragma once
// The printed bracket sheets of the current weight category: "Стартовый протокол" (the bracket as the start
// numbers place the sportsmen, walkovers advanced) and "Протокол соревнований" (the bracket as the work
// file holds it, with scores and prizes). One landscape page, laid out in proportion to the drawing area.
#include "bracket/ChRects.h"
#include "bracket/ChessPnl.h"
#include "reports/FittedText.h"
#include "reports/Preview.h"
#include "reports/RprtKind.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class TKelStrGrid;
class TWorkFile;

// One text of a drawn sheet: what was drawn (cut with "…" when even the smallest size is too wide), the
// cell it belongs to and the rectangle it covers, inside the cell by the padding.
struct TSheetText {
    QString Text;
    QRect Cell;
    QRect Bounds;
    double PixelSize = 0; // the font's height in device pixels as drawn
};

// What one drawing of a sheet did.
struct TSheetDrawing {
    TCustRect Area;
    TSheetRects Rects;
    // The factor the fonts were scaled by to bring the sheet into the area (1: not scaled).
    double Scale = 1;
    QList<TSheetText> Texts;
    // Said on the page instead of a bracket (too few or too many sportsmen); empty for a bracket.
    QString Message;
    int Bottom = 0;
};

// Sheet texts keep this far from the sides of their cells (mm); a text too wide shrinks down to
// SheetMinTextPoints before it is cut; lines are at least SheetMinLineMM thick.
inline constexpr double SheetTextPaddingMM = 1.0;
inline constexpr double SheetMinTextPoints = 6.0;
inline constexpr double SheetMinLineMM = 0.2;

// Why a category of `sportsmen` gets no bracket sheet: none or one sportsman, or more than the bracket
// takes. Empty when it gets one.
QString BracketSheetRefusal(int sportsmen);

// Draws `text` into `cell` (format as for DrawTextInRect; always single-line) with `font`, at least the
// padding from the cell's sides: shrunk while too wide or too high, down to SheetMinTextPoints (or the
// font's own size when smaller), then cut with "…". Returns what it drew.
TSheetText DrawFittedText(QPainter& canvas, const QFont& font, const QRect& cell, unsigned format,
                          TBackgroundMode mode, const QString& text);

// Draws the sheet of a built bracket in the area with the two fonts; names centred (alignment 1) or from the
// left (0). A sheet taller than the area is drawn with both fonts scaled down until it fits. Returns the y
// below the sheet, at most the area's bottom.
int PaintBracketSheet(QPainter& canvas, TChessPanel& panel, const QFont& titlesFont, const QFont& rowsFont,
                      const TCustRect& area, int surnameAlignment, TSheetDrawing* drawing = nullptr);
// The message of a category without a sheet, in the titles font at the top of the area. Returns the y
// below it.
int PaintSheetMessage(QPainter& canvas, const QString& message, const QFont& titlesFont,
                      const TCustRect& area, TSheetDrawing* drawing = nullptr);

// What the sheets are printed from: a bracket and a sportsmen list of their own over the view, so that
// printing leaves the bracket window's bracket and the view's sportsmen objects alone. Its panel is never
// Editable: printing never writes the work file. The composition root gives it to the preview.
class TBracketSheet : public IBracketSheet {
public:
    TBracketSheet(TKelStrGrid* view, TWorkFile* workFile);

    TKelStrGrid* View;
    TChessPanel Panel;
    TSpList Sportsmen;
    // What the last drawing did.
    TSheetDrawing Last;

    // Builds the bracket of the current weight category from the view, restored from the work file for
    // the competition protocol, and draws it; a category that gets no sheet gets its message instead.
    // Returns the y below the sheet.
    int Draw(QPainter& canvas, const QFont& titlesFont, const QFont& rowsFont, const TCustRect& area,
             bool restore, int surnameAlignment) override;
};

#pragma once
// The printed bracket sheets of the current weight category: "Стартовый протокол" (the bracket as the start
// numbers place the sportsmen, walkovers advanced) and "Протокол соревнований" (the bracket as the work
// file holds it, with scores and prizes). One landscape page, laid out in proportion to the drawing area.
#include "bracket/ChRects.h"
#include "bracket/ChessPnl.h"
#include "reports/Preview.h"
#include "reports/RprtKind.h"

#include <QFont>
#include <QString>

class QPainter;
class TKelStrGrid;
class TWorkFile;

// Text-drawing format: any combination; left and top aligned where not said otherwise.
enum TDrawTextFormat : unsigned {
    DtSingleLine = 1,
    DtCenter = 2,  // horizontally
    DtVCenter = 4, // vertically
    DtBottom = 8,
};
enum class TBackgroundMode { Transparent, Opaque };

// Draws the text into the rectangle with the format (clipped to it) on the given background mode, and
// puts the canvas's previous background mode back.
void DrawTextInRect(QPainter& canvas, int left, int top, int width, int height, unsigned format,
                    TBackgroundMode mode, const QString& text);
// Single-line text centred both ways in the rectangle, underlined when asked; the font is left as it was.
void DrawCentredCaption(QPainter& canvas, const TCellRect& rect, const QString& text, bool underline);

// Draws the sheet of a built bracket in the area with the two fonts; names centred (alignment 1) or from the
// left (0). Returns the y below the sheet.
int PaintBracketSheet(QPainter& canvas, TChessPanel& panel, const QFont& titlesFont, const QFont& rowsFont,
                      const TCustRect& area, int surnameAlignment, TSheetRects* rects = nullptr);

// What the sheets are printed from: a bracket and a sportsmen list of their own over the view, so that
// printing leaves the bracket window's bracket and the view's sportsmen objects alone. Its panel is never
// Editable: printing never writes the work file. The composition root gives it to the preview.
class TBracketSheet : public IBracketSheet {
public:
    TBracketSheet(TKelStrGrid* view, TWorkFile* workFile);

    TKelStrGrid* View;
    TChessPanel Panel;
    TSpList Sportsmen;

    // Builds the bracket of the current weight category from the view, restored from the work file for
    // the competition protocol, and draws it. Returns the y below the sheet.
    int Draw(QPainter& canvas, const QFont& titlesFont, const QFont& rowsFont, const TCustRect& area,
             bool restore, int surnameAlignment) override;
};

#pragma once
// Where everything of the bracket stands: the cells, captions, prize lines and connectors on the bracket
// window's panel (screen pixels) and on the printed bracket sheet (page pixels). The window and the sheet
// both take their rectangles from here; they only paint.
#include "bracket/ChessPnl.h"

#include <QList>
#include <QPoint>

inline int RightOf(const TCellRect& r) {
    return r.Left + r.Width;
}
inline int BottomOf(const TCellRect& r) {
    return r.Top + r.Height;
}
// The vertical middle, where a cell draws its line and connectors meet it.
inline int MiddleOf(const TCellRect& r) {
    return r.Top + r.Height / 2;
}

// The vertical slot 1..2^(rounds-1) of first-round position `position` among its side's first-round cells,
// from the top: the bit-reversed order that puts the two cells of every pair next to each other.
int FirstRoundSlot(int position, int rounds);

// The rows of the fixed repechage cells (the ladder entrants), in the order the layout meets them.
const QList<int>& RepechageRows(int rounds);
// Rows the repechage area needs: the rows its fixed cells use.
int RepechageRowCount(int rounds);

// The areas and captions of a bracket, on the panel of the window or on the printed sheet.
struct TBracketAreas {
    TCellRect MainRect;
    TCellRect RepechageRect;
    TCellRect PrizeRect;
    TCellRect GroupACaption;
    TCellRect GroupBCaption;
    TCellRect RepechageACaption;
    TCellRect RepechageBCaption;
    TCellRect WinnerCaption;
    TCellRect PrizeCaption;
};

// The panel's metrics and the rectangles it keeps after a layout.
struct TChessRects : TBracketAreas {
    int RowH = 0;  // text height of "M" x 8 div 7
    int CellW = 0; // text width of twelve "W"
    int Gap = 10;
    int MarginX = 10;
    int MarginY = 10;
    int Rounds = 0;
    bool LaidOut = false;

    // Scrolling: the panel is exactly this large.
    int HorzRange = 0;
    int VertRange = 0;
    int HorzIncrement = 0;
    int VertIncrement = 0;
};

// Lays the panel out: every cell's Bounds (and Joint), the captions, areas and scroll ranges. `spacing` is
// Gap, MarginX and MarginY (10 at the panel's own size, in proportion when it is zoomed); the group captions
// start no higher than `minTop`.
void LayOutChessPanel(TChessPanel& panel, int rowH, int cellW, TChessRects& rects, int spacing = 10,
                      int minTop = 0);

// The zoom of the bracket window's panel: a factor of its own size (the 11-pixel font and what derives
// from it), from 50 % to 400 %.
inline constexpr double MinPanelZoom = 0.5;
inline constexpr double MaxPanelZoom = 4.0;
// A bracket opens at its own size, or smaller down to this where its own size does not fit the window.
inline constexpr double MinFitPanelZoom = 0.7;
// The zoom a panel of `width` x `height` at its own size opens at in a view of `viewWidth` x `viewHeight`:
// its own size when it fits, otherwise the largest zoom that fits, but never below 70 % (a larger bracket
// scrolls).
double FitPanelZoom(int width, int height, int viewWidth, int viewHeight);
// `steps` steps of the zoom ladder up (> 0) or down (< 0) from `zoom`, within 50 % .. 400 %.
double SteppedPanelZoom(double zoom, int steps);

// The printed sheet's metrics and rectangles; the cells get their PrintRect.
struct TSheetRects : TBracketAreas {
    int RH = 0; // text height of "Try" in the rows font
    int TH = 0; // the same in the titles font
    int CW = 0; // the width of one of the 2 x Rounds + 3 columns
    int Rounds = 0;
    int Bottom = 0; // the y below the sheet
};

// Lays the sheet out in the area from (left, top), `width` wide.
void LayOutBracketSheet(TChessPanel& panel, int rh, int th, int left, int top, int width, TSheetRects& rects);

// Where connector lines meet a cell: an odd Position on the right edge, an even one on the left.
QPoint ConnectPoint(const TSpR& cell);      // on the panel, two pixels left of an even cell
QPoint PrintConnectPoint(const TSpR& cell); // on the sheet

struct TConnector {
    QPoint From;
    QPoint To;
};
// The vertical lines that join the two cells of a pair: on the panel every cell but the winner's with
// Joint on; on the sheet the main levels 1..Rounds-1 (the finalists are not joined) and the repechage
// rounds 1..Rounds-1, the end point one pixel lower.
QList<TConnector> PanelConnectors(const TChessPanel& panel);
QList<TConnector> SheetConnectors(const TChessPanel& panel);

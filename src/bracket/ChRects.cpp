#include "bracket/ChRects.h"

#include "base/Common.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Reverses the lowest `bits` bits of `value`.
int ReverseBits(int value, int bits) {
    int out = 0;
    for (int i = 0; i < bits; ++i) {
        out = (out << 1) | (value & 1);
        value >>= 1;
    }
    return out;
}

bool Overlaps(int left1, int right1, int left2, int right2) {
    return left1 < right2 && left2 < right1;
}

// The highest top and the lowest bottom of the main cells (levels 1..Rounds) that share a column span with
// [left, right); `found` false when none does.
struct TColumnExtent {
    bool Found = false;
    int Top = 0;
    int Bottom = 0;
};

template <typename RectOf>
TColumnExtent MainCellsUnder(const TChessPanel& panel, int left, int right, RectOf rectOf) {
    TColumnExtent e;
    for (int level = 1; level <= panel.Rounds; ++level) {
        for (int j = 1; j <= (1 << level); ++j) {
            const TCellRect& r = rectOf(*panel.Cells[level][j]);
            if (!Overlaps(left, right, r.Left, RightOf(r))) continue;
            e.Top = e.Found ? Min(e.Top, r.Top) : r.Top;
            e.Bottom = e.Found ? Max(e.Bottom, BottomOf(r)) : BottomOf(r);
            e.Found = true;
        }
    }
    return e;
}

void ShiftMainCells(TChessPanel& panel, int dy, TCellRect TSpR::*rect) {
    for (int level = 1; level <= panel.Rounds; ++level)
        for (int j = 1; j <= (1 << level); ++j)
            (panel.Cells[level][j]->*rect).Top += dy;
}

bool FixedRepechageCell(int round, int slot, int rounds) {
    return round == rounds || (slot % 2 == 0 && round != 3);
}

// The repechage cells in the order both layouts visit them: round Rounds down to 1, slots 1 to 4, group
// "А" then "В". `place(cell, fixed, row)` gets the row of a fixed cell (-1 for the others).
template <typename Place> void VisitRepechage(TChessPanel& panel, Place place) {
    const int rounds = panel.Rounds;
    const QList<int>& rows = RepechageRows(rounds);
    int s = 0;
    for (int r = rounds; r >= 1; --r) {
        for (int k = 1; k <= 4; ++k) {
            const bool fixed = FixedRepechageCell(r, k, rounds);
            bool any = false;
            for (int g = 1; g <= 2; ++g) {
                TSpR* c = panel.Repechage[g][r][k];
                if (!c) continue;
                any = true;
                place(c, fixed, fixed ? rows.value(s, s) : -1);
            }
            if (fixed && any) ++s;
        }
    }
}

} // namespace

int FirstRoundSlot(int position, int rounds) {
    if (rounds < 1) return 1;
    const int k = (position + 1) / 2;
    return 1 + ReverseBits(k - 1, rounds - 1);
}

const QList<int>& RepechageRows(int rounds) {
    static const QList<int> rows[7] = {
        {}, {0}, {0, 1}, {0, 1, 2}, {0, 1, 2, 3, 4}, {0, 1, 3, 4, 2, 6, 5}, {0, 1, 4, 5, 2, 6, 3, 7, 8},
    };
    return rows[InRange(0, rounds, 6) ? rounds : 0];
}

int RepechageRowCount(int rounds) {
    int count = 0;
    for (int row : RepechageRows(rounds))
        count = Max(count, row + 1);
    return count;
}

QPoint ConnectPoint(const TSpR& cell) {
    const TCellRect& b = cell.Bounds;
    if (cell.Position % 2 == 1) return {RightOf(b), MiddleOf(b)};
    return {b.Left - 2, MiddleOf(b)};
}

QPoint PrintConnectPoint(const TSpR& cell) {
    const TCellRect& b = cell.PrintRect;
    if (cell.Position % 2 == 1) return {RightOf(b), MiddleOf(b)};
    return {b.Left, MiddleOf(b)};
}

// The panel

namespace {

void PlacePanelMainCells(TChessPanel& panel, const TChessRects& r) {
    const int rounds = panel.Rounds;
    const TCellRect& main = r.MainRect;
    const int mid = main.Left + main.Width / 2;
    for (int level = rounds; level >= 1; --level) {
        const int f = main.Height / (1 << level);
        const bool first = level == rounds;
        for (int j = 1 << level; j >= 1; --j) {
            TSpR* c = panel.Cells[level][j];
            TCellRect& b = c->Bounds;
            if (j % 2 == 1)
                b.Left = first ? main.Left : mid - r.MarginX - r.CellW * level;
            else
                b.Left = mid + r.MarginX + r.CellW * (level - 1);
            b.Height = first ? r.RowH : 2 * r.RowH;
            b.Width = first ? 2 * r.CellW - 2 : r.CellW - 2;
            if (first)
                b.Top = f * (2 * FirstRoundSlot(j, rounds) - 1) + main.Top - b.Height / 2;
            else
                b.Top = (MiddleOf(c->Child1->Bounds) + MiddleOf(c->Child2->Bounds)) / 2 - b.Height / 2;
            c->Joint = !first;
        }
    }
}

} // namespace

void LayOutChessPanel(TChessPanel& panel, int rowH, int cellW, TChessRects& r, int spacing, int minTop) {
    r = TChessRects{};
    r.RowH = rowH;
    r.CellW = cellW;
    r.Gap = r.MarginX = r.MarginY = Max(1, spacing);
    r.Rounds = panel.Rounds;
    const int rounds = panel.Rounds;
    const int step = r.RowH + r.Gap;
    const auto bounds = [](const TSpR& c) -> const TCellRect& { return c.Bounds; };

    r.GroupACaption = {r.MarginX, Max(4 * r.MarginY, minTop), (rounds + 1) * r.CellW + r.MarginX, step};
    const TCellRect& a = r.GroupACaption;
    r.GroupBCaption = {r.MarginX + a.Width, a.Top, a.Width, step};
    const int mainHeight = rounds >= 1 ? step * (1 << (rounds - 1)) - r.Gap : 0;
    r.MainRect = {a.Left, BottomOf(a) + r.MarginY, 2 * a.Width, mainHeight};
    r.WinnerCaption = {r.MarginX + a.Width - r.CellW, a.Top, 2 * r.CellW, step};
    TCellRect winner{r.WinnerCaption.Left, BottomOf(r.WinnerCaption), r.WinnerCaption.Width,
                     2 * r.RowH + r.Gap};
    PlacePanelMainCells(panel, r);

    // The winner's cell hangs below its caption in the middle column. With up to three rounds the
    // finalists (with one round the first-round cells) would reach up into it: the main bracket moves down
    // until they clear it by a gap.
    const TColumnExtent under = MainCellsUnder(panel, winner.Left, RightOf(winner), bounds);
    if (under.Found && under.Top < BottomOf(winner) + r.Gap) {
        const int dy = BottomOf(winner) + r.Gap - under.Top;
        r.MainRect.Top += dy;
        ShiftMainCells(panel, dy, &TSpR::Bounds);
    }
    if (TSpR* w = panel.Cells[0][1]) w->Bounds = winner;

    r.PrizeCaption = {r.WinnerCaption.Left, r.MainRect.Top + (3 * r.MainRect.Height) / 4,
                      r.WinnerCaption.Width, step};
    // Below the finalists (small brackets put the caption's spot inside them) and below the winner.
    const TColumnExtent column = MainCellsUnder(panel, r.PrizeCaption.Left, RightOf(r.PrizeCaption), bounds);
    int prizeTop = Max(r.PrizeCaption.Top, BottomOf(winner) + r.Gap);
    if (column.Found && column.Bottom > r.PrizeCaption.Top - r.Gap)
        prizeTop = Max(prizeTop, column.Bottom + r.Gap);
    r.PrizeCaption.Top = prizeTop;
    r.PrizeRect = {r.PrizeCaption.Left, BottomOf(r.PrizeCaption) + r.Gap, r.PrizeCaption.Width, 6 * r.RowH};

    r.RepechageACaption = {r.MarginX, Max(BottomOf(r.MainRect), BottomOf(r.PrizeRect)), a.Width, a.Height};
    r.RepechageBCaption = {r.GroupBCaption.Left, r.RepechageACaption.Top, r.GroupBCaption.Width,
                           r.GroupBCaption.Height};
    const int rows = RepechageRowCount(rounds);
    r.RepechageRect = {r.MainRect.Left, BottomOf(r.RepechageACaption), r.MainRect.Width,
                       rows > 0 ? step * rows - r.Gap : 0};

    VisitRepechage(panel, [&](TSpR* c, bool fixed, int row) {
        TCellRect& b = c->Bounds;
        const TSpR* column = panel.Cells[c->Level][c->Position];
        b.Width = r.CellW - 2;
        b.Left = c->Position == 1 ? RightOf(column->Bounds) - b.Width : ConnectPoint(*column).x();
        if (fixed) {
            b.Top = row * step + r.RepechageRect.Top;
            b.Height = r.RowH;
            c->Joint = false;
        } else {
            b.Top = (MiddleOf(c->Child1->Bounds) + MiddleOf(c->Child2->Bounds)) / 2 - r.RowH;
            b.Height = 2 * r.RowH;
            c->Joint = true;
        }
    });

    if (rounds == 0) {
        // A single sportsman or none: there are no groups to head.
        for (TCellRect* c : {&r.GroupACaption, &r.GroupBCaption, &r.RepechageACaption, &r.RepechageBCaption})
            c->Width = 0;
    }

    r.HorzRange = 2 * r.MarginX + r.MainRect.Width;
    r.VertRange = BottomOf(r.RepechageRect) + r.Gap;
    r.HorzIncrement = r.CellW;
    r.VertIncrement = 2 * step;
    r.LaidOut = true;
}

// Zoom

namespace {
const double ZoomLadder[] = {0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0};
}

double FitPanelZoom(int width, int height, int viewWidth, int viewHeight) {
    if (width <= 0 || height <= 0) return 1;
    const double fit = std::min(double(viewWidth) / width, double(viewHeight) / height);
    return std::clamp(fit, MinFitPanelZoom, 1.0);
}

double SteppedPanelZoom(double zoom, int steps) {
    double z = std::clamp(zoom, MinPanelZoom, MaxPanelZoom);
    for (; steps > 0; --steps) {
        const double* next = std::find_if(std::begin(ZoomLadder), std::end(ZoomLadder),
                                          [z](double level) { return level > z + 1e-6; });
        z = next != std::end(ZoomLadder) ? *next : MaxPanelZoom;
    }
    for (; steps < 0; ++steps) {
        double lower = MinPanelZoom;
        for (double level : ZoomLadder)
            if (level < z - 1e-6) lower = level;
        z = lower;
    }
    return z;
}

// The sheet

namespace {

void PlaceSheetMainCells(TChessPanel& panel, const TSheetRects& r) {
    const int rounds = panel.Rounds;
    const TCellRect& main = r.MainRect;
    const int l0 = main.Left;
    const int w = main.Width;
    for (int level = rounds; level >= 1; --level) {
        const bool first = level == rounds;
        for (int j = 1 << level; j >= 1; --j) {
            TSpR* c = panel.Cells[level][j];
            TCellRect& b = c->PrintRect;
            if (j % 2 == 1)
                b.Left = first ? l0 : l0 + r.CW * (rounds + 1 - level);
            else
                b.Left = l0 + w - r.CW * (rounds + 2 - level);
            b.Height = first ? r.RH : 2 * r.RH;
            b.Width = first ? 2 * r.CW : r.CW;
            // The slot's middle is (2 S - 1) / 2^L of the main height, divided last: with an odd row height
            // a rounded-down step would let neighbouring rows overlap by a pixel.
            if (first)
                b.Top = (2 * FirstRoundSlot(j, rounds) - 1) * main.Height / (1 << level) + main.Top -
                        b.Height / 2;
            else
                b.Top = (MiddleOf(c->Child1->PrintRect) + MiddleOf(c->Child2->PrintRect)) / 2 - b.Height / 2;
        }
    }
}

} // namespace

void LayOutBracketSheet(TChessPanel& panel, int rh, int th, int left, int top, int width, TSheetRects& r) {
    r = TSheetRects{};
    r.RH = rh;
    r.TH = th;
    r.Rounds = panel.Rounds;
    const int rounds = panel.Rounds;
    const int l0 = left;
    const int w = width;
    // Halves go to the even neighbour.
    r.CW = int(std::nearbyint(double(w) / (2 * rounds + 3)));
    const auto print = [](const TSpR& c) -> const TCellRect& { return c.PrintRect; };
    // Divisor of the gaps above the repechage groups; a bracket without rounds has no groups.
    const int gapDivisor = Max(1, rounds);

    // The group captions rise above the area by a row for every round beyond two (into the blank last
    // header line and beside the centred ones); the bracket must not come up higher than the area's top, so
    // the whole sheet moves down by what the captions or the winner's caption would rise above it.
    int t0 = top;
    const int captionTop = t0 + (2 - rounds) * rh;
    const int winnerCaptionTop = captionTop + 2 * rh * (rounds - 3);
    const int rise = top - Min(captionTop, winnerCaptionTop);
    if (rounds >= 1 && rise > 0) t0 += rise;

    r.GroupACaption = {l0, t0 + (2 - rounds) * rh, w / 2, th};
    r.GroupBCaption = {l0 + w / 2, r.GroupACaption.Top, w / 2, th};
    const int mainHeight = rounds >= 1 ? (1 << (rounds - 1)) * rh : 0;
    r.MainRect = {l0, BottomOf(r.GroupACaption) + rh, w, mainHeight};
    PlaceSheetMainCells(panel, r);

    if (rounds >= 1)
        r.WinnerCaption = {l0 + (w - 2 * r.CW) / 2, r.GroupACaption.Top + 2 * rh * (rounds - 3), 2 * r.CW,
                           th};
    else
        r.WinnerCaption = {l0 + (w - 2 * r.CW) / 2, t0, 2 * r.CW, th};
    const TCellRect winner{r.WinnerCaption.Left, BottomOf(r.WinnerCaption), 2 * r.CW, 2 * rh};
    if (TSpR* c = panel.Cells[0][1]) c->PrintRect = winner;

    r.PrizeCaption = {r.WinnerCaption.Left, r.MainRect.Top + (3 * r.MainRect.Height) / 4, 2 * r.CW, th};
    // With one or two rounds that spot lies inside the cells of the middle columns: the caption goes below
    // them (and always below the winner).
    const TColumnExtent column = MainCellsUnder(panel, r.PrizeCaption.Left, RightOf(r.PrizeCaption), print);
    int prizeTop = Max(r.PrizeCaption.Top, BottomOf(winner));
    if (column.Found && column.Bottom > r.PrizeCaption.Top) prizeTop = Max(prizeTop, column.Bottom);
    r.PrizeCaption.Top = prizeTop;
    r.PrizeRect = {r.PrizeCaption.Left, BottomOf(r.PrizeCaption), r.PrizeCaption.Width, 6 * rh};

    r.RepechageACaption = {l0, Max(BottomOf(r.MainRect), BottomOf(r.PrizeRect)) + (4 * rh) / gapDivisor,
                           w / 2, th};
    r.RepechageBCaption = {l0 + w / 2, r.RepechageACaption.Top, w / 2, th};
    r.RepechageRect = {l0, (4 * rh) / gapDivisor + r.RepechageACaption.Top + th, w,
                       RepechageRowCount(rounds) * rh};

    VisitRepechage(panel, [&](TSpR* c, bool fixed, int row) {
        TCellRect& b = c->PrintRect;
        const TSpR* column = panel.Cells[c->Level][c->Position];
        b.Width = r.CW;
        b.Left = c->Position == 1 ? RightOf(column->PrintRect) - b.Width : column->PrintRect.Left;
        if (fixed) {
            b.Top = row * rh + r.RepechageRect.Top;
            b.Height = rh;
        } else {
            b.Top = (MiddleOf(c->Child1->PrintRect) + MiddleOf(c->Child2->PrintRect)) / 2 - rh;
            b.Height = 2 * rh;
        }
    });

    if (rounds == 0) {
        for (TCellRect* c : {&r.GroupACaption, &r.GroupBCaption, &r.RepechageACaption, &r.RepechageBCaption})
            c->Width = 0;
        r.Bottom = BottomOf(r.PrizeRect);
    } else {
        r.Bottom = BottomOf(r.RepechageRect);
    }
}

// Connectors

QList<TConnector> PanelConnectors(const TChessPanel& panel) {
    QList<TConnector> lines;
    for (qsizetype i = 1; i < panel.CellList.size(); ++i) {
        const TSpR* c = panel.CellList[i];
        if (c->Joint && c->Child1 && c->Child2)
            lines.append({ConnectPoint(*c->Child1), ConnectPoint(*c->Child2)});
    }
    return lines;
}

QList<TConnector> SheetConnectors(const TChessPanel& panel) {
    QList<TConnector> lines;
    const auto join = [&lines](const TSpR* c) {
        const QPoint to = PrintConnectPoint(*c->Child2);
        lines.append({PrintConnectPoint(*c->Child1), QPoint(to.x(), to.y() + 1)});
    };
    for (int level = 1; level <= panel.Rounds - 1; ++level)
        for (int j = 1; j <= (1 << level); ++j)
            join(panel.Cells[level][j]);
    for (int g = 1; g <= 2; ++g)
        for (int r = 1; r <= panel.Rounds - 1; ++r)
            for (int k = 1; k <= 4; ++k)
                if (const TSpR* c = panel.Repechage[g][r][k]; c && c->Joint && c->Child1) join(c);
    return lines;
}

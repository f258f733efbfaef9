// Where the cells, captions and connectors of the bracket stand on the window's panel and on the printed
// sheet: the worked-out rectangles of a 16-slot bracket, the top-to-bottom order of the first round, and
// for every size from 1 to 64 sportsmen that nothing overlaps and nothing leaves its area.
#include "bracket/BracketFixture.h"
#include "bracket/ChRects.h"

#include <QRect>

namespace {

QRect Q(const TCellRect& r) {
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

std::string Rect(const TCellRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.Left).arg(r.Top).arg(r.Width).arg(r.Height).toStdString();
}

void ExpectRect(const TCellRect& actual, int left, int top, int width, int height, const char* what) {
    EXPECT_EQ(Q(actual), QRect(left, top, width, height)) << what << " " << Rect(actual);
}

// The first-round positions of a side from the top of the panel (or the sheet).
template <typename RectOf> std::vector<int> SideFromTop(const TChessPanel& panel, int side, RectOf rectOf) {
    std::vector<const TSpR*> cells;
    for (int j = side; j <= (1 << panel.Rounds); j += 2)
        cells.push_back(panel.Cells[panel.Rounds][j]);
    std::sort(cells.begin(), cells.end(),
              [&](const TSpR* a, const TSpR* b) { return rectOf(*a).Top < rectOf(*b).Top; });
    std::vector<int> out;
    for (const TSpR* c : cells)
        out.push_back(c->Position);
    return out;
}

const auto PanelRect = [](const TSpR& c) -> const TCellRect& { return c.Bounds; };
const auto SheetRect = [](const TSpR& c) -> const TCellRect& { return c.PrintRect; };

} // namespace

using LayoutTest = BracketTest;

TEST_F(LayoutTest, FirstRoundSlotsPutEveryPairSideBySide) {
    const int slots16[] = {1, 5, 3, 7, 2, 6, 4, 8};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(FirstRoundSlot(2 * k - 1, 4), slots16[k - 1]) << k;
        EXPECT_EQ(FirstRoundSlot(2 * k, 4), slots16[k - 1]) << k;
    }
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    TChessRects rects;
    LayOutChessPanel(Panel, 14, 100, rects);
    EXPECT_EQ(SideFromTop(Panel, 1, PanelRect), (std::vector<int>{1, 5, 3, 7}));
    EXPECT_EQ(SideFromTop(Panel, 2, PanelRect), (std::vector<int>{2, 6, 4, 8}));
    TSheetRects sheet;
    LayOutBracketSheet(Panel, 10, 12, 0, 0, 900, sheet);
    EXPECT_EQ(SideFromTop(Panel, 1, SheetRect), (std::vector<int>{1, 5, 3, 7}));
    EXPECT_EQ(SideFromTop(Panel, 2, SheetRect), (std::vector<int>{2, 6, 4, 8}));
}

TEST_F(LayoutTest, PanelOfSixteenSlots) {
    MakeCategory(13);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    TChessRects r;
    LayOutChessPanel(Panel, 14, 100, r);
    ASSERT_TRUE(r.LaidOut);
    // Rows of 14 + 10; the first round is two of the five columns of a side.
    ExpectRect(r.GroupACaption, 10, 40, 510, 24, "group A");
    ExpectRect(r.GroupBCaption, 520, 40, 510, 24, "group B");
    ExpectRect(r.MainRect, 10, 74, 1020, 182, "main");
    ExpectRect(r.WinnerCaption, 420, 40, 200, 24, "winner caption");
    ExpectRect(M(0, 1)->Bounds, 420, 64, 200, 38, "winner");
    ExpectRect(r.PrizeCaption, 420, 210, 200, 24, "prize caption");
    ExpectRect(r.PrizeRect, 420, 244, 200, 84, "prize lines");
    ExpectRect(r.RepechageACaption, 10, 328, 510, 24, "repechage A");
    ExpectRect(r.RepechageBCaption, 520, 328, 510, 24, "repechage B");
    ExpectRect(r.RepechageRect, 10, 352, 1020, 110, "repechage area");
    EXPECT_EQ(r.HorzRange, 1040);
    EXPECT_EQ(r.VertRange, 472);
    EXPECT_EQ(r.HorzIncrement, 100);
    EXPECT_EQ(r.VertIncrement, 48);

    // First round: f = 182 div 16 = 11; slot 1 of each side on top, position 3 in slot 5.
    ExpectRect(M(4, 1)->Bounds, 10, 78, 198, 14, "M4.1");
    ExpectRect(M(4, 2)->Bounds, 830, 78, 198, 14, "M4.2");
    ExpectRect(M(4, 3)->Bounds, 10, 166, 198, 14, "M4.3");
    ExpectRect(M(4, 9)->Bounds, 10, 100, 198, 14, "M4.9");
    // Above it each cell is centred between its children, one column nearer the middle.
    ExpectRect(M(3, 1)->Bounds, 210, 82, 98, 28, "M3.1");
    EXPECT_EQ(M(3, 2)->Bounds.Left, 730);
    EXPECT_EQ(M(1, 1)->Bounds.Left, 410);
    EXPECT_EQ(M(1, 2)->Bounds.Left, 530);
    EXPECT_TRUE(M(3, 1)->Joint);
    EXPECT_FALSE(M(4, 1)->Joint);

    // Repechage: the ladder entrants in rows 0..4 under the first-round column of their side.
    ExpectRect(R(1, 4, 1)->Bounds, 110, 352, 98, 14, "A4.1");
    ExpectRect(R(2, 4, 1)->Bounds, 828, 352, 98, 14, "B4.1");
    EXPECT_EQ(R(1, 4, 2)->Bounds.Top, 376);
    EXPECT_EQ(R(1, 4, 3)->Bounds.Top, 400);
    EXPECT_EQ(R(1, 4, 4)->Bounds.Top, 424);
    EXPECT_EQ(R(1, 2, 2)->Bounds.Top, 448);
    ExpectRect(R(1, 3, 1)->Bounds, 210, 357, 98, 28, "A3.1");
    EXPECT_TRUE(R(1, 3, 1)->Joint);
    EXPECT_FALSE(R(1, 2, 2)->Joint);
}

TEST_F(LayoutTest, SheetOfSixteenSlots) {
    MakeCategory(13);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    TSheetRects r;
    // 11 columns of 100 on a sheet from (100, 200).
    LayOutBracketSheet(Panel, 10, 12, 100, 200, 1100, r);
    EXPECT_EQ(r.CW, 100);
    // The group captions stand at the area's top: the sheet does not reach up into the header lines.
    ExpectRect(r.GroupACaption, 100, 200, 550, 12, "group A");
    ExpectRect(r.GroupBCaption, 650, 200, 550, 12, "group B");
    ExpectRect(r.MainRect, 100, 222, 1100, 80, "main");
    ExpectRect(M(4, 1)->PrintRect, 100, 222, 200, 10, "M4.1");
    ExpectRect(M(4, 2)->PrintRect, 1000, 222, 200, 10, "M4.2");
    EXPECT_EQ(M(3, 1)->PrintRect.Left, 300);
    EXPECT_EQ(M(3, 2)->PrintRect.Left, 900);
    EXPECT_EQ(M(1, 1)->PrintRect.Left, 500);
    EXPECT_EQ(M(1, 2)->PrintRect.Left, 700);
    EXPECT_EQ(M(3, 1)->PrintRect.Width, 100);
    EXPECT_EQ(M(3, 1)->PrintRect.Height, 20);
    ExpectRect(r.WinnerCaption, 550, 220, 200, 12, "winner caption");
    ExpectRect(M(0, 1)->PrintRect, 550, 232, 200, 20, "winner");
    ExpectRect(r.PrizeCaption, 550, 282, 200, 12, "prize caption");
    ExpectRect(r.PrizeRect, 550, 294, 200, 60, "prize lines");
    ExpectRect(r.RepechageACaption, 100, 364, 550, 12, "repechage A");
    ExpectRect(r.RepechageRect, 100, 386, 1100, 50, "repechage area");
    ExpectRect(R(1, 4, 1)->PrintRect, 200, 386, 100, 10, "A4.1");
    EXPECT_EQ(R(2, 4, 1)->PrintRect.Left, 1000);
    EXPECT_EQ(r.Bottom, 436);

    // 2 x Rounds + 3 columns, rounded to the nearest pixel.
    struct Case {
        int Sportsmen, Width, Column;
    } cases[] = {{5, 1000, 111}, {40, 1000, 67}, {64, 1000, 67}, {2, 1003, 201}};
    for (const Case& c : cases) {
        MakeCategory(c.Sportsmen);
        ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
        LayOutBracketSheet(Panel, 10, 12, 0, 0, c.Width, r);
        EXPECT_EQ(r.CW, c.Column) << c.Sportsmen;
    }
}

TEST_F(LayoutTest, TwoSportsmenFaceEachOtherUnderTheWinner) {
    MakeCategory(2);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    TChessRects r;
    LayOutChessPanel(Panel, 14, 100, r);
    const TCellRect& a = M(1, 1)->Bounds;
    const TCellRect& b = M(1, 2)->Bounds;
    const TCellRect& w = M(0, 1)->Bounds;
    EXPECT_EQ(a.Left, r.MainRect.Left);
    EXPECT_EQ(RightOf(b), RightOf(r.MainRect) - 2);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Width, 198);
    EXPECT_EQ(w.Left + w.Width / 2, r.MainRect.Left + r.MainRect.Width / 2);
    EXPECT_EQ(w.Top, BottomOf(r.WinnerCaption));
    EXPECT_LT(BottomOf(w), a.Top);
}

// For every size: no two cells overlap, no caption or prize line covers a cell, everything lies within
// the panel's scroll range (or the sheet's width, below its top), and connectors end on their cells.
TEST_F(LayoutTest, NothingOverlapsAtAnySize) {
    for (int n = 1; n <= 64; ++n) {
        SCOPED_TRACE(n);
        MakeCategory(n);
        ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
        TChessRects p;
        LayOutChessPanel(Panel, 15, 96, p);
        TSheetRects s;
        LayOutBracketSheet(Panel, 12, 14, 40, 300, 1500, s);

        const QRect range(0, 0, p.HorzRange, p.VertRange);
        const QRect sheet(40, 300, 1500, s.Bottom - 300);
        // Group captions span half the width with their text in the middle: beside the small brackets the
        // winner's cell stands between those texts, so it is checked against the other rectangles only.
        const QList<QRect> groupCaptions{Q(s.GroupACaption), Q(s.GroupBCaption)};
        const QList<QRect> panelFixed{Q(p.GroupACaption),     Q(p.GroupBCaption), Q(p.WinnerCaption),
                                      Q(p.PrizeCaption),      Q(p.PrizeRect),     Q(p.RepechageACaption),
                                      Q(p.RepechageBCaption), QRect(0, 0, 90, 25)};
        const QList<QRect> sheetFixed{Q(s.WinnerCaption), Q(s.PrizeCaption), Q(s.PrizeRect),
                                      Q(s.RepechageACaption), Q(s.RepechageBCaption)};
        const auto clear = [](const QList<QRect>& fixed, const TCellRect& cell) {
            for (const QRect& f : fixed)
                if (f.width() > 0 && f.intersects(Q(cell))) return false;
            return true;
        };
        for (qsizetype i = 0; i < Panel.CellList.size(); ++i) {
            const TSpR* c = Panel.CellList[i];
            const std::string name = Label(c);
            EXPECT_TRUE(range.contains(Q(c->Bounds))) << name << Rect(c->Bounds);
            EXPECT_TRUE(sheet.contains(Q(c->PrintRect))) << name << Rect(c->PrintRect);
            EXPECT_TRUE(clear(panelFixed, c->Bounds)) << name << Rect(c->Bounds);
            EXPECT_TRUE(clear(sheetFixed, c->PrintRect)) << name << Rect(c->PrintRect);
            if (c != M(0, 1)) {
                EXPECT_TRUE(clear(groupCaptions, c->PrintRect)) << name << Rect(c->PrintRect);
            }
            for (qsizetype k = i + 1; k < Panel.CellList.size(); ++k) {
                const TSpR* d = Panel.CellList[k];
                EXPECT_FALSE(Q(c->Bounds).intersects(Q(d->Bounds))) << name << " " << Label(d);
                EXPECT_FALSE(Q(c->PrintRect).intersects(Q(d->PrintRect))) << name << " " << Label(d);
            }
        }
        for (const QRect& f : sheetFixed + groupCaptions) {
            if (f.width() > 0) {
                EXPECT_GE(f.top(), 300);
            }
        }
        for (const TConnector& line : PanelConnectors(Panel)) {
            EXPECT_EQ(line.From.x(), line.To.x());
            EXPECT_LT(line.From.y(), line.To.y());
        }
    }
}

TEST_F(LayoutTest, ConnectorsJoinThePairsBelowTheFinal) {
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
    TChessRects p;
    LayOutChessPanel(Panel, 14, 100, p);
    TSheetRects s;
    LayOutBracketSheet(Panel, 10, 12, 0, 0, 900, s);

    // Levels 1 and 2 of the main bracket (2 + 4 pairs, not the finalists) and the repechage cells with
    // children (rounds 2 and 1 of each group).
    const QList<TConnector> panel = PanelConnectors(Panel);
    const QList<TConnector> sheet = SheetConnectors(Panel);
    EXPECT_EQ(panel.size(), 6 + 2 * 2);
    EXPECT_EQ(sheet.size(), panel.size());

    // Side A joins on the right edge of its cells, side B two pixels left of theirs (on the sheet at the
    // edge itself, the end one pixel lower).
    const TSpR* a = M(2, 1);
    EXPECT_EQ(panel[2].From, QPoint(RightOf(a->Child1->Bounds), MiddleOf(a->Child1->Bounds)));
    EXPECT_EQ(panel[2].To, QPoint(RightOf(a->Child2->Bounds), MiddleOf(a->Child2->Bounds)));
    const TSpR* b = M(2, 2);
    EXPECT_EQ(panel[3].From, QPoint(b->Child1->Bounds.Left - 2, MiddleOf(b->Child1->Bounds)));
    EXPECT_EQ(sheet[3].From, QPoint(b->Child1->PrintRect.Left, MiddleOf(b->Child1->PrintRect)));
    EXPECT_EQ(sheet[3].To, QPoint(b->Child2->PrintRect.Left, MiddleOf(b->Child2->PrintRect) + 1));
    // A group B repechage cell starts at the connector of the main column of its round.
    EXPECT_EQ(R(2, 3, 1)->Bounds.Left, M(3, 2)->Bounds.Left - 2);
    EXPECT_EQ(RightOf(R(1, 3, 1)->Bounds), RightOf(M(3, 1)->Bounds));
}

TEST(RepechageRowsTest, RowsOfTheLadderEntrants) {
    EXPECT_EQ(RepechageRows(6), (QList<int>{0, 1, 4, 5, 2, 6, 3, 7, 8}));
    EXPECT_EQ(RepechageRows(5), (QList<int>{0, 1, 3, 4, 2, 6, 5}));
    // The area holds the rows its entrants use, also for one and two rounds.
    const int rows[] = {0, 1, 2, 3, 5, 7, 9};
    for (int r = 0; r <= 6; ++r)
        EXPECT_EQ(RepechageRowCount(r), rows[r]) << r;
}

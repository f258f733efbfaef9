// The printed bracket sheets: the start protocol from the start numbers, the competition protocol as the
// work file holds it, what printing leaves untouched, the text routine, name alignment, and the sheet on a
// page image and through the preview into a PDF file.
#include "bracket/BracketFixture.h"
#include "reports/ChessSheet.h"
#include "reports/Preview.h"
#include "reports/PrintOpt.h"
#include "reports/ui/QtPrinter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

QFont RowsFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    return f;
}

QFont TitlesFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    f.setBold(true);
    return f;
}

bool Dark(QRgb p) {
    return qGray(p) < 128;
}

// The first row (from the top) and the first column (from the left) with a dark pixel inside `r`; -1 when
// none.
int FirstDarkRow(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Dark(image.pixel(x, y))) return y;
    return -1;
}
int FirstDarkColumn(const QImage& image, const QRect& r) {
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (Dark(image.pixel(x, y))) return x;
    return -1;
}

QImage Page() {
    QImage image(1400, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const TCustRect Area{100, 200, 1300, 950};

} // namespace

class SheetTest : public BracketTest {
public:
    TBracketSheet Sheet{&View, &Work};
    // The page setup's alignment of names: centred.
    int SurnameAlignment = 1;

    // The sheet of the kind as the preview asks for it: the competition protocol restored.
    int Draw(QImage& image, int kind) {
        QPainter canvas(&image);
        return Sheet.Draw(canvas, TitlesFont(), RowsFont(), Area, kind == KindContest, SurnameAlignment);
    }
    QStringList SheetChess() const { return Sheet.Panel.ChessLines(); }
    int SheetNumber(const TSpR* cell) const {
        return cell && cell->Sportsman ? cell->Sportsman->GetStartNumber() : 0;
    }
};

TEST_F(SheetTest, StartProtocolShowsTheDrawnBracketAndChangesNothing) {
    PlayFive(3);
    const QByteArray disk = Dir.Read("cup.wrk");
    const QStringList window = Panel.ChessLines();
    QImage image = Page();
    const int bottom = Draw(image, KindStart);

    // Start numbers in the first round, the walkovers of 2, 3 and 4 one level up, under each "0   /   0".
    const TChessPanel& p = Sheet.Panel;
    ASSERT_EQ(p.Rounds, 3);
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(SheetNumber(p.Cells[3][j]), j);
    EXPECT_EQ(SheetNumber(p.Cells[2][1]), 0);
    EXPECT_EQ(SheetNumber(p.Cells[2][2]), 2);
    EXPECT_EQ(SheetNumber(p.Cells[2][3]), 3);
    EXPECT_EQ(SheetNumber(p.Cells[2][4]), 4);
    EXPECT_EQ(p.Cells[2][2]->Score1, 0);
    EXPECT_EQ(SheetNumber(p.Cells[1][1]), 0);
    EXPECT_EQ(p.PrizeList, (QStringList{"1.", "2.", "3.", "3.", "5.", "5."}));
    EXPECT_TRUE(Said.Log.isEmpty());

    // Printing writes no work file and leaves the window's bracket and the view's sportsmen alone.
    EXPECT_EQ(Dir.Read("cup.wrk"), disk);
    EXPECT_EQ(Panel.ChessLines(), window);
    EXPECT_TRUE(View.Sportsmen->Contains(M(2, 1)->Sportsman));
    EXPECT_TRUE(Panel.Editable);
    EXPECT_FALSE(Sheet.Panel.Editable);

    // Drawn below the area's top, and the bottom it returns is where its lowest cell ends.
    EXPECT_EQ(FirstDarkRow(image, QRect(0, 0, 1400, Area.Top)), -1);
    EXPECT_GT(FirstDarkRow(image, QRect(Area.Left, Area.Top, Area.Width(), bottom - Area.Top)), 0);
    EXPECT_EQ(FirstDarkRow(image, QRect(0, bottom + 1, 1400, 1000 - bottom - 1)), -1);
    int lowest = 0;
    for (const TSpR* c : p.CellList)
        lowest = Max(lowest, c->PrintRect.Top + c->PrintRect.Height);
    EXPECT_EQ(bottom, lowest);
}

TEST_F(SheetTest, CompetitionProtocolShowsTheSavedState) {
    PlayFive(5);
    const QByteArray disk = Dir.Read("cup.wrk");
    QImage image = Page();
    Draw(image, KindContest);
    EXPECT_EQ(SheetChess(), DiskChess());
    EXPECT_EQ(Trimmed(Sheet.Panel.PrizeList), DiskPrize());
    EXPECT_EQ(SheetNumber(Sheet.Panel.Cells[0][1]), 3);
    EXPECT_EQ(Sheet.Panel.Cells[0][1]->Score1, 3);
    EXPECT_EQ(Sheet.Panel.Cells[0][1]->Score2, 1);
    EXPECT_TRUE(Said.Log.isEmpty());
    EXPECT_EQ(Dir.Read("cup.wrk"), disk);
}

TEST_F(SheetTest, CompetitionProtocolWithoutASavedBracket) {
    MakeCategory(6);
    QImage image = Page();
    Draw(image, KindContest);
    // The restore message, and the bracket as the start numbers place it; still no work file.
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(), RestoreFailure());
    EXPECT_EQ(SheetNumber(Sheet.Panel.Cells[3][6]), 6);
    EXPECT_EQ(SheetNumber(Sheet.Panel.Cells[2][3]), 3);
    EXPECT_FALSE(Dir.Exists("cup.wrk"));
}

TEST_F(SheetTest, StartProtocolBeforeTheDrawAndTinyCategories) {
    MakeCategory(7, false);
    QImage image = Page();
    Draw(image, KindStart);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(Sheet.Panel.Cells[3][j]->Sportsman, nullptr) << j;

    // One sportsman or none: no sheet, the page says why; nothing above the area.
    for (int n : {0, 1}) {
        MakeCategory(n);
        QImage tiny = Page();
        const int bottom = Draw(tiny, KindStart);
        EXPECT_EQ(Sheet.Last.Message, BracketSheetRefusal(n)) << n;
        EXPECT_FALSE(Sheet.Last.Message.isEmpty()) << n;
        EXPECT_GT(bottom, Area.Top) << n;
        EXPECT_GT(FirstDarkRow(tiny, QRect(Area.Left, Area.Top, Area.Width(), bottom - Area.Top)), 0) << n;
        EXPECT_EQ(FirstDarkRow(tiny, QRect(0, 0, 1400, Area.Top)), -1) << n;
    }
}

TEST_F(SheetTest, NamesFollowTheSurnameAlignment) {
    PlayFive(5);
    // The winner's name at the top of its cell: from the left with two blanks, or centred.
    int left[2] = {0, 0};
    for (int alignment : {0, 1}) {
        SurnameAlignment = alignment;
        QImage image = Page();
        Draw(image, KindContest);
        const TCellRect& w = Sheet.Panel.Cells[0][1]->PrintRect;
        // Above the cell's line.
        left[alignment] = FirstDarkColumn(image, QRect(w.Left, w.Top, w.Width, w.Height / 2 - 1));
        ASSERT_GT(left[alignment], w.Left) << alignment;
    }
    EXPECT_GT(left[1], left[0] + 20);
    // Two blanks after the padding.
    const QFontMetrics fm(RowsFont());
    const int padding = int(std::ceil(SheetTextPaddingMM * Page().logicalDpiX() / 25.4));
    EXPECT_LT(left[0] - Sheet.Panel.Cells[0][1]->PrintRect.Left,
              padding + 2 * fm.horizontalAdvance(u' ') + 4);
}

TEST(DrawTextInRectTest, FormatsAndBackground) {
    struct Case {
        unsigned Format;
        bool Right; // the text starts right of the middle's left neighbour
        bool Lower; // the text starts in the lower half
    } cases[] = {{DtSingleLine, false, false},
                 {DtSingleLine | DtCenter, true, false},
                 {DtSingleLine | DtBottom, false, true},
                 {DtSingleLine | DtVCenter | DtCenter, true, false}};
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    for (const Case& c : cases) {
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        canvas.setFont(f);
        canvas.setBackgroundMode(Qt::TransparentMode);
        DrawTextInRect(canvas, 0, 0, 200, 80, c.Format, TBackgroundMode::Opaque, QStringLiteral("Жук"));
        EXPECT_EQ(canvas.backgroundMode(), Qt::TransparentMode);
        canvas.end();
        const int x = FirstDarkColumn(image, image.rect());
        const int y = FirstDarkRow(image, image.rect());
        EXPECT_EQ(x > 60, c.Right) << c.Format;
        EXPECT_EQ(y > 40, c.Lower) << c.Format;
        if (c.Format & DtVCenter) {
            EXPECT_GT(y, 20) << c.Format;
        }
    }
}

TEST_F(SheetTest, ThroughThePreviewOnScreenAndIntoAPdfFile) {
    PlayFive(5);
    TQtReportPrinter printer(Dir.Io, true);
    TReportState reports;
    reports.ReportPrinter = &printer;
    TPreview preview{reports};
    preview.BracketSheet = &Sheet;
    preview.ApplyKind(KindContest);
    preview.FitPage(1100, 800);
    preview.DrawPageBitmap();
    EXPECT_EQ(SheetChess(), DiskChess());
    const int screenWidth = Sheet.Panel.Cells[0][1]->PrintRect.Width;
    EXPECT_GT(screenWidth, 500);

    Said.FileNames.push_back(Dir.Path("протокол.pdf"));
    EXPECT_TRUE(preview.PrintCurrentPage());
    QFile pdf(Dir.Path("протокол.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // The preview lays the sheet out on the printer's page, as it prints, and only shows it scaled.
    EXPECT_EQ(Sheet.Panel.Cells[0][1]->PrintRect.Width, screenWidth);
    EXPECT_EQ(SheetChess(), DiskChess());
}

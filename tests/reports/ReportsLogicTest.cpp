/*
 * Checks how reports are laid out, from paper sizes and report kinds through margins and header
 * lines to the pages of a protocol table. Nothing reaches a real printer: FakePrinter supplies the
 * paper and resolution, TestReports reads its metrics from it, and the drawing goes to a
 * RecordingDevice whose texts and lines are compared with computed positions. The page tests share
 * a fixture with the grid, visible columns, fonts and area. They change that state first and then
 * measure it with Layout and draw it with Draw, so both must run after the last change. The pages
 * are A4 at 600 dots per inch, which is 4961 by 7016 pixels.
 */
#include "ReportFixtures.h"
#include "reports/PrintOpt.h"
#include "reports/RprtKind.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

// The whole text has to be an integer, so "48 кг" and the heading "№ п/п" are refused. The heading
// starts at the same left edge as the row numbers and would otherwise be taken for one of them.
bool IsNumber(const QString& s) {
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

// The row numbers drawn in the number column of a protocol page, whose texts start at `left`.
std::vector<int> RowNumbers(const RecordingDevice& page, int left) {
    // Other columns hold plain numbers too, such as the year, so the text's position decides as
    // well, within half a pixel. The order of drawing is kept, which lets the tests compare the
    // numbers as a sequence.
    std::vector<int> rows;
    for (const DrawnText& t : page.Texts())
        if (std::abs(t.Pos.x() - left) < 0.5 && IsNumber(t.Text)) rows.push_back(t.Text.toInt());
    return rows;
}

// Both ends are included: Range(1, 3) gives 1, 2, 3. A first number above the last gives an empty
// list.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

} // namespace

// The dimensions passed in tenths of a millimetre are used for code 256, where 1000 by 1500 gives
// 100 by 150 mm. With zero dimensions that code falls back to 210 by 297, as do the codes 24, 0
// and 999.
TEST(PaperTable, SizesByPaperCode) {
    struct Case {
        int code, widthTenths, lengthTenths;
        double width, height;
    } cases[] = {
        {9, 0, 0, 210, 297},         {10, 0, 0, 210, 297},     {8, 0, 0, 297, 420},
        {11, 0, 0, 148, 210},        {1, 0, 0, 210, 271.7647}, {4, 0, 0, 420, 271.7647},
        {22, 0, 0, 276, 271.7647},   {35, 0, 0, 176, 125},     {37, 0, 0, 95.7353, 185.2941},
        {256, 1000, 1500, 100, 150}, {256, 0, 0, 210, 297},    {24, 0, 0, 210, 297},
        {0, 0, 0, 210, 297},         {999, 0, 0, 210, 297},
    };
    for (const Case& c : cases) {
        const TPaperSizeMM s = PaperSizeMM(c.code, c.widthTenths, c.lengthTenths);
        // The tolerance is needed because the expected sizes are written with only four decimals.
        EXPECT_NEAR(s.Width, c.width, 1e-4) << c.code;
        EXPECT_NEAR(s.Height, c.height, 1e-4) << c.code;
    }
}

// Each code is converted in both directions, so a change to one side of the mapping alone fails
// here.
TEST(PaperTable, PaperCodesBecomeQtPageSizesAndBack) {
    struct Case {
        int code;
        QPageSize::PageSizeId id;
    } cases[] = {{9, QPageSize::A4},     {8, QPageSize::A3},    {11, QPageSize::A5},
                 {1, QPageSize::Letter}, {5, QPageSize::Legal}, {28, QPageSize::EnvelopeC5}};
    for (const Case& c : cases) {
        EXPECT_EQ(PageSizeForPaperCode(c.code).id(), c.id) << c.code;
        EXPECT_EQ(PaperCodeForPageSize(QPageSize(c.id)), c.code) << c.code;
    }
    // The printer's own size travels in tenths of a millimetre.
    const QPageSize own = PageSizeForPaperCode(PaperUser, 1000, 1500);
    EXPECT_NEAR(own.size(QPageSize::Millimeter).width(), 100, 0.01);
    EXPECT_NEAR(own.size(QPageSize::Millimeter).height(), 150, 0.01);
    // The two pointers are optional, as the calls in the loop show. When given, they are filled
    // for a listed size as well as for the printer's own: A4 comes back as code 9 with 2100 by
    // 2970 tenths.
    int w = 0, l = 0;
    EXPECT_EQ(PaperCodeForPageSize(own, &w, &l), PaperUser);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(l, 1500);
    EXPECT_EQ(PaperCodeForPageSize(QPageSize(QPageSize::A4), &w, &l), 9);
    EXPECT_EQ(w, 2100);
    EXPECT_EQ(l, 2970);
}

// Orientation 1 is portrait and 2 is landscape. The two bracket sheets are the kinds that are not
// protocols, that lie landscape and that need a weight category; the other three are allowed
// without one.
TEST(ReportKinds, NamesContentOrientationAndTheWeightCategoryRule) {
    struct Case {
        int kind;
        const char* name;
        bool protocol;
        int orientation;
        bool allowedWithoutCategory;
    } cases[] = {{0, "Протокол взвешивания", true, 1, true},
                 {1, "Стартовый протокол", false, 2, false},
                 {2, "Протокол соревнований", false, 2, false},
                 {3, "Итоговый протокол", true, 1, true},
                 {4, "Запрос", true, 1, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReportKindName(c.kind), QString::fromUtf8(c.name));
        EXPECT_EQ(IsProtocolKind(c.kind), c.protocol) << c.kind;
        EXPECT_EQ(KindOrientation(c.kind), c.orientation) << c.kind;
        EXPECT_EQ(KindAllowed(c.kind, false), c.allowedWithoutCategory) << c.kind;
        EXPECT_TRUE(KindAllowed(c.kind, true)) << c.kind;
    }
    // A kind just past the last one has an empty name instead of failing.
    EXPECT_EQ(ReportKindName(5), QString());
}

TEST(ReportKinds, TheReportOpensWithItsKindHeaderLinesAndPaper) {
    // Without a weight category the preview starts with the query, with one with the weighing protocol.
    EXPECT_EQ(PreviewStartKind(false), KindQuery);
    EXPECT_EQ(PreviewStartKind(true), KindWeighing);

    // The entry has four fields, but the header uses only the first three: the file name is not
    // printed. With the kind's name, the category and a closing line of spaces that makes six
    // header lines.
    const QStringList entry{QString::fromUtf8("Кубок"), "01.05.97 - 03.05.97", QString::fromUtf8("Тула"),
                            "cup.trn"};
    EXPECT_EQ(
        ReportHeaderTexts(KindStart, entry, QString::fromUtf8("60 кг")),
        (QStringList{QString::fromUtf8("Стартовый протокол"), QString::fromUtf8("Кубок"),
                     "01.05.97 - 03.05.97", QString::fromUtf8("Тула"), QString::fromUtf8("60 кг"), "   "}));
    // No tournament entry and no category: the lines are there, empty.
    EXPECT_EQ(ReportHeaderTexts(KindQuery, {}, QString()),
              (QStringList{QString::fromUtf8("Запрос"), "", "", "", "", "   "}));
    EXPECT_EQ(ReportFooterTexts(),
              (QStringList{QString(23, u' '), QString::fromUtf8("Подписи_______________________")}));

    // The lines replace whatever the page setup held, each centred in the header line font.
    TPrinterMetrics metrics;
    // Each list starts with an old line so that replacing can be told from appending, which would
    // give seven header lines and three footer lines.
    TReportOptions options(metrics);
    options.AddHeaderLine(std::make_unique<THeaderStr>("old", QFont(), AlignLeftEdge));
    options.AddFooterLine(std::make_unique<THeaderStr>("old", QFont(), AlignLeftEdge));
    SetReportLines(options, KindFinal, entry, QString());
    // The counts are asserted before the lines are read, because HeaderLine and FooterLine throw
    // on an index out of range.
    ASSERT_EQ(options.HeaderCount(), 6);
    ASSERT_EQ(options.FooterCount(), 2);
    EXPECT_EQ(options.HeaderLine(0)->Text, QString::fromUtf8("Итоговый протокол"));
    EXPECT_EQ(options.HeaderLine(4)->Text, QString());
    EXPECT_EQ(options.FooterLine(1)->Text, QString::fromUtf8("Подписи_______________________"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(options.HeaderLine(i)->Alignment, AlignCentre) << i;
        EXPECT_EQ(options.HeaderLine(i)->Font, HeaderLineFont()) << i;
    }

    // A4 always; the two bracket sheets landscape, the tables portrait.
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        // The metrics start with values that no kind uses, A3 and orientation 0, so both have to
        // be set by SetKindPaper for the checks to pass.
        TPrinterMetrics m;
        m.PaperSize = PaperA3;
        m.Orientation = 0;
        SetKindPaper(m, kind);
        EXPECT_EQ(m.PaperSize, PaperA4) << kind;
        EXPECT_EQ(m.Orientation, kind == KindStart || kind == KindContest ? 2 : 1) << kind;
    }
}

TEST(PaperSettings, ReadFromThePrinterAndAppliedToIt) {
    TestReports reports;
    // A paper is set by hand while there is no printer, to show that the failed read and the
    // failed apply both leave it alone.
    reports.PrinterMetrics.PaperSize = 11;
    EXPECT_FALSE(reports.ReadPaperSettings());
    EXPECT_FALSE(reports.ApplyPaperSettings());
    EXPECT_EQ(reports.PrinterMetrics.PaperSize, 11);

    FakePrinter printer(300);
    printer.Mode.PaperSize = 1;
    // Changing the mode's paper does not change its size in pixels until ApplySize is called.
    printer.ApplySize();
    reports.ReportPrinter = &printer;
    ASSERT_TRUE(reports.ReadPaperSettings());
    EXPECT_EQ(reports.PrinterMetrics.PaperSize, 1);
    EXPECT_NEAR(reports.PrinterMetrics.PaperHeightMM, 271.7647, 1e-4);
    EXPECT_NEAR(reports.PrinterMetrics.PaperRatio, 210 / 271.7647, 1e-6);
    // The metrics use the desk's own factor and not 1/25.4: at 300 dots per inch a millimetre is
    // 12.14 pixels instead of 11.81. Expected positions must be computed with the same factor.
    EXPECT_NEAR(reports.PrinterMetrics.XPixelsPerMM, 300 * 0.040476191, 1e-9);
    EXPECT_EQ(reports.PrinterMetrics.PhysWidth, printer.Mode.PhysWidth);

    reports.PrinterMetrics.PaperSize = 9;
    reports.PrinterMetrics.Orientation = 2;
    // Applying sends the paper to the printer and then reads the metrics back, which is how
    // PhysWidth follows the new orientation. A4 at 300 dots per inch turns from 2480 by 3508 into
    // 3508 by 2480.
    ASSERT_TRUE(reports.ApplyPaperSettings());
    EXPECT_EQ(printer.Mode.PaperSize, 9);
    EXPECT_EQ(printer.Mode.Orientation, 2);
    // Landscape gives the larger width; the nominal size stays as the table has it.
    EXPECT_GT(reports.PrinterMetrics.PhysWidth, reports.PrinterMetrics.PhysHeight);
    EXPECT_EQ(reports.PrinterMetrics.PaperWidthMM, 210);

    // A printer without settings to give leaves the metrics in force.
    printer.HasDeviceMode = false;
    // The value differs from the printer's 9, so a read that copied the mode in spite of the
    // failure would show.
    reports.PrinterMetrics.PaperSize = 8;
    EXPECT_FALSE(reports.ApplyPaperSettings());
    EXPECT_FALSE(reports.ReadPaperSettings());
    EXPECT_EQ(reports.PrinterMetrics.PaperSize, 8);
    EXPECT_EQ(reports.PrinterMetrics.Orientation, 2);
}

TEST(PageSetup, ContentRectangleFromTheMargins) {
    FakePrinter printer(600);
    TestReports reports(&printer);
    TReportOptions& options = reports.ReportOptions;
    options.Printing = true;
    const TCustRect r = options.GetContentRect();
    // 5 mm at 600 dots per inch of the desk's inch: 121.43 pixels.
    EXPECT_EQ(r.Left, 121);
    EXPECT_EQ(r.Top, 121);
    // The paper less both margins is rounded on its own and then added to the rounded left edge:
    // 4961 - 242.86 is 4718.14, so the width is 4718 and the right edge 4839.
    EXPECT_EQ(r.Right, 121 + RoundHalfEven(4961 - 10 * 600 * 0.040476191));
    EXPECT_EQ(r.Bottom, 121 + RoundHalfEven(7016 - 10 * 600 * 0.040476191));
    EXPECT_EQ(r.Width(), r.Right - r.Left);

    options.Printing = false;
    // The two scales differ so that a mix-up of the axes would show: the margin of 121 becomes 12
    // across and 24 down.
    options.ScaleX = 0.1;
    options.ScaleY = 0.2;
    const TCustRect p = options.GetContentRect();
    EXPECT_EQ(p.Left, 12);
    EXPECT_EQ(p.Top, 24);
    EXPECT_EQ(p.Right, RoundHalfEven(r.Right * 0.1));

    // Halves go to the even neighbour.
    struct Case {
        int margin, left;
    } halves[] = {{5, 12}, {7, 18}, {9, 22}, {11, 28}};
    options.Printing = true;
    // At 2.5 pixels per millimetre each odd margin ends in a half: 5 gives 12.5 and goes to 12, 7
    // gives 17.5 and goes to 18. Rounding halves up would give 13 for the first. The rectangle is
    // worked out anew on each call, so the changed metrics take effect at once.
    reports.PrinterMetrics.XPixelsPerMM = 2.5;
    for (const Case& c : halves) {
        options.LeftMargin = c.margin;
        EXPECT_EQ(options.GetContentRect().Left, c.left) << c.margin;
    }
}

TEST(PageSetup, HeaderLinesAlignWithinTheContentWidth) {
    FakePrinter printer(600);
    TestReports reports(&printer);
    TReportOptions& options = reports.ReportOptions;
    options.Printing = true;
    const QFont font = HeaderLineFont();
    options.AddHeaderLine(std::make_unique<THeaderStr>(QStringLiteral("Слева"), font, AlignLeftEdge));
    options.AddHeaderLine(std::make_unique<THeaderStr>(QStringLiteral("Справа"), font, AlignRightEdge));
    options.AddHeaderLine(std::make_unique<THeaderStr>(QStringLiteral("В центре"), font, AlignCentre));
    // An alignment outside the known values is drawn at the left edge, as checked below.
    options.AddHeaderLine(std::make_unique<THeaderStr>(QStringLiteral("Иначе"), font, 7));
    options.AddFooterLine(std::make_unique<THeaderStr>(QStringLiteral("Подписи"), font, AlignCentre));
    // A line of spaces still takes its full height, so it serves as a gap, and the footer counts
    // as two lines.
    options.AddFooterLine(std::make_unique<THeaderStr>(QStringLiteral("   "), font, AlignCentre));

    RecordingDevice page(4961, 7016, 600);
    QPainter canvas(&page);
    const TCustRect c = options.GetContentRect();
    // The font is measured on the page itself, because its height in pixels depends on the
    // device's resolution. Lines follow one another at this height plus one pixel.
    const int h = QFontMetrics(font, &page).height();
    int y = c.Top;
    // The position is passed by reference and ends just below the last line, where the next part
    // of the page can start. The distance moved equals HeaderHeight, so the space can be reserved
    // before drawing.
    options.DrawHeaderLines(canvas, y);
    EXPECT_EQ(y, c.Top + 4 * (h + 1));
    EXPECT_EQ(options.HeaderHeight(canvas), 4 * (h + 1));
    EXPECT_EQ(options.FooterHeight(canvas), 2 * (h + 1));

    const DrawnText* left = page.Find("Слева");
    const DrawnText* right = page.Find("Справа");
    const DrawnText* centre = page.Find("В центре");
    const DrawnText* other = page.Find("Иначе");
    ASSERT_TRUE(left && right && centre && other);
    EXPECT_NEAR(left->Pos.x(), c.Left, 0.5);
    EXPECT_NEAR(right->Pos.x() + right->Width, c.Right, 1);
    EXPECT_NEAR(centre->Pos.x() + centre->Width / 2, (c.Left + c.Right) / 2.0, 1);
    EXPECT_NEAR(other->Pos.x(), c.Left, 0.5);
    EXPECT_LT(left->Pos.y(), right->Pos.y());

    // On the preview the lines shrink with the rows font.
    options.Printing = false;
    options.FontScale = 0.25;
    EXPECT_EQ(options.HeaderLine(0)->DrawFont(options).pointSize(), 2); // 2.5 to the even 2
    options.FontScale = 0.35;
    EXPECT_EQ(options.HeaderLine(0)->DrawFont(options).pointSize(), 4); // 3.5 to the even 4
    EXPECT_EQ(options.GetTitlesFont().pointSize(), 4);
    // When printing, FontScale is ignored although it is still 0.35, so the titles return to their
    // full 10 points.
    options.Printing = true;
    EXPECT_EQ(options.GetTitlesFont().pointSize(), 10);
}

TEST(PageSetup, LinesAndColumnFlagsByIndex) {
    TReportState reports;
    TReportOptions& options = reports.ReportOptions;
    options.AddHeaderLine(std::make_unique<THeaderStr>(QStringLiteral("a"), QFont(), 0));
    EXPECT_EQ(options.HeaderLine(0)->Text, "a");
    // A wrong index throws instead of returning null, so callers have to stay below the count.
    // With one header line, index 1 is already out of range.
    EXPECT_THROW(options.HeaderLine(1), EKelError);
    EXPECT_THROW(options.FooterLine(0), EKelError);
    options.DeleteHeaderLine(0);
    EXPECT_EQ(options.HeaderCount(), 0);

    // The last column flag is number 20. Indexes on either side of the range are refused by the
    // return value, without an exception and without touching the other flags.
    EXPECT_TRUE(options.SetColVisible(20, false));
    EXPECT_FALSE(options.VisibleCols[20]);
    EXPECT_FALSE(options.SetColVisible(21, false));
    EXPECT_FALSE(options.SetColVisible(-1, false));
    EXPECT_TRUE(options.VisibleCols[0]);
}

struct ProtocolPageTest : ::testing::Test {
    TKelStrGrid Grid;
    TVisibleCols Visible;
    QFont Titles = DefaultTitlesFont();
    QFont Rows = DefaultRowsFont();
    // The left and right edges are those of the content rectangle of an A4 page with 5 mm margins
    // at 600 dots per inch. The top leaves room for header lines and the bottom for the footer.
    TCustRect Area{121, 500, 4839, 6500};
    ProtocolPageTest() { Visible.fill(true); }

    // Pages are numbered from 1. The painter ends when the method returns, and the texts and lines
    // stay in the page for the test to read.
    TProtocolPage Draw(RecordingDevice& page, int number, bool numbering = true) {
        QPainter canvas(&page);
        return DrawProtocolPage(Grid, canvas, Area, Visible, Titles, Rows, number, numbering);
    }
    // A fresh page of the same size and resolution is used for measuring, since font metrics
    // depend on the device. The result holds only for the grid and settings of the moment, because
    // column widths come from the texts.
    TProtocolLayout Layout(bool numbering = true) {
        RecordingDevice page(4961, 7016, 600);
        return LayoutProtocolTable(Grid, Area, Visible, Titles, Rows, numbering, &page);
    }
    // Where the texts of the number column start.
    int NumberLeft() { return Area.Left + Layout().Padding; }
};

TEST_F(ProtocolPageTest, RowsSplitIntoPagesAndNumbersContinue) {
    // One sportsman is enough here: the rows that fit on a page follow from the area and the
    // fonts, not from the number of rows in the grid.
    FillView(Grid, 1);
    const TProtocolLayout layout = Layout();
    const int r = layout.RowsPerPage;
    // As many rows as the area holds below the heading and between the three rules.
    const int fixed = layout.HeadingHeight + 3 * layout.RuleWidth;
    // Together the two checks pin down the largest number that fits: r rows stay within the area,
    // and one more would go beyond it.
    EXPECT_LE(fixed + r * layout.RowHeight, Area.Height());
    EXPECT_GT(fixed + (r + 1) * layout.RowHeight, Area.Height());
    struct Case {
        int sportsmen, page, pages;
        std::vector<int> numbers;
    } cases[] = {
        {0, 1, 1, {1}},             // the single empty row prints as row 1
        {r, 1, 1, Range(1, r)},     // exactly full
        {r + 1, 1, 2, Range(1, r)}, // one more row starts page 2
        {r + 1, 2, 2, {r + 1}},     // ... holding only that row, numbered on
        {2 * r + 1, 3, 3, {2 * r + 1}},
    };
    // The page count is the number of rows divided by r and rounded up, and page p starts at row
    // (p - 1) * r + 1. If r were 50, 101 sportsmen would take three pages, with row 101 alone on
    // the last.
    for (const Case& c : cases) {
        FillView(Grid, c.sportsmen);
        RecordingDevice page(4961, 7016, 600);
        const TProtocolPage result = Draw(page, c.page);
        EXPECT_EQ(result.PageCount, c.pages) << c.sportsmen;
        EXPECT_EQ(RowNumbers(page, NumberLeft()), c.numbers) << c.sportsmen << " page " << c.page;
        EXPECT_TRUE(page.HasText("№ п/п"));
    }
}

TEST_F(ProtocolPageTest, TableGeometryLinesAndTheBottom) {
    FillView(Grid, 3);
    RecordingDevice page(4961, 7016, 600);
    QPainter canvas(&page);
    const TProtocolPage result = DrawProtocolPage(Grid, canvas, Area, Visible, Titles, Rows, 1, true);
    const TProtocolLayout layout = Layout();
    // 1 mm of padding in the desk's millimetres at 600 dots per inch, 0.25 mm rules.
    EXPECT_EQ(layout.Padding, 25);
    // Both sizes are rounded up to whole pixels: the padding from 24.29 to 25 and the rule from
    // 6.07 to 7.
    EXPECT_EQ(layout.RuleWidth, 7);
    // Text heights are rounded up as well, so a row is never lower than its font, and the padding
    // is added both above and below.
    const int th = int(std::ceil(QFontMetricsF(Titles, &page).height()));
    const int h = int(std::ceil(QFontMetricsF(Rows, &page).height()));
    EXPECT_EQ(layout.HeadingHeight, th + 2 * layout.PaddingY);
    EXPECT_EQ(layout.RowHeight, h + 2 * layout.PaddingY);
    // Rule, headings, rule, three rows, rule.
    EXPECT_EQ(result.Bottom, Area.Top + 3 * layout.RuleWidth + layout.HeadingHeight + 3 * layout.RowHeight);
    ASSERT_EQ(page.Lines().size(), 3u);
    for (const QLineF& l : page.Lines()) {
        EXPECT_EQ(l.x1(), Area.Left);
        EXPECT_EQ(l.x2(), Area.Right);
        EXPECT_EQ(l.y1(), l.y2());
    }
    // A line is recorded by its middle, so half the rule width is added at the top and taken off
    // at the bottom. With a top of 500 and a rule of 7 the first line lies at 503.5 and its stroke
    // begins exactly at the area's edge.
    EXPECT_EQ(page.Lines()[0].y1(), Area.Top + layout.RuleWidth / 2.0);
    EXPECT_EQ(page.Lines()[2].y1(), result.Bottom - layout.RuleWidth / 2.0);
    // The columns follow one another across the area.
    ASSERT_EQ(layout.Columns.size(), 11u);
    // The column of row numbers has no column in the grid and is marked by -1. It comes in front
    // of the ten grid columns, which makes eleven.
    EXPECT_EQ(layout.Columns.front().Col, -1);
    EXPECT_EQ(layout.Columns.front().Start, Area.Left);
    EXPECT_EQ(layout.Columns.back().End, Area.Right);
    for (size_t i = 1; i < layout.Columns.size(); ++i)
        EXPECT_EQ(layout.Columns[i].Start, layout.Columns[i - 1].End);
    // The number title and the first title keep two paddings between them.
    const DrawnText* numberTitle = page.Find("№ п/п");
    const DrawnText* firstTitle = page.Find(ColumnHeadings()[0]);
    ASSERT_TRUE(numberTitle && firstTitle);
    EXPECT_NEAR(numberTitle->Pos.x(), Area.Left + layout.Padding, 0.5);
    EXPECT_NEAR(firstTitle->Pos.x(), layout.Columns[1].Start + layout.Padding, 0.5);
    EXPECT_GE(firstTitle->Pos.x() - (numberTitle->Pos.x() + numberTitle->Width), 2 * layout.Padding - 0.5);
}

TEST_F(ProtocolPageTest, HiddenColumnsAndNumberingOff) {
    FillView(Grid, 2);
    Visible[ColStartNumber] = false;
    Visible[ColWeight] = false;
    RecordingDevice page(4961, 7016, 600);
    Draw(page, 1, false);
    EXPECT_FALSE(page.HasText("№ п/п"));
    EXPECT_FALSE(page.HasText("№j"));
    EXPECT_FALSE(page.HasText("Весовая категория"));
    // This is the weight of the first generated sportsman, so its absence shows that the cells are
    // hidden along with the heading.
    EXPECT_FALSE(page.HasText("48 кг"));
    // Without numbering the first shown column (the surname) starts at the area's edge.
    const DrawnText* surname = page.Find("Фамилия");
    ASSERT_TRUE(surname);
    EXPECT_NEAR(surname->Pos.x(), Area.Left + Layout(false).Padding, 0.5);
}

TEST_F(ProtocolPageTest, ColumnsAreSizedFromTheWidestTextOfTheWholeReport) {
    // The view's own column widths play no part; a long surname on another page widens the column on
    // every page.
    FillView(Grid, 100);
    const TProtocolLayout before = Layout();
    // With numbering on, the layout's index is one above the grid's: Columns[4] is the team, and
    // Columns[2] and Columns[3] are the surname and the name.
    Grid.ColWidths[ColTeam] *= 5;
    EXPECT_EQ(Layout().Columns[4].End - Layout().Columns[4].Start,
              before.Columns[4].End - before.Columns[4].Start);
    // Row 0 holds the headings, so row 100 is the last sportsman.
    Grid.SetCell(ColSurname, 100, QStringLiteral("Иванов-Петровский-Сидоров"));
    const TProtocolLayout after = Layout();
    EXPECT_GT(after.Columns[2].End - after.Columns[2].Start, before.Columns[2].End - before.Columns[2].Start);
    RecordingDevice first(4961, 7016, 600);
    // The long surname is not on this page, yet the next heading has to start where the new layout
    // puts it. Measuring only the rows of the current page would make the columns jump from page
    // to page.
    Draw(first, 1);
    const DrawnText* heading = first.Find("Имя");
    ASSERT_TRUE(heading);
    EXPECT_NEAR(heading->Pos.x(), after.Columns[3].Start + after.Padding, 0.5);
    // Widths share the room left in proportion to the widest texts: each column holds its texts whole.
    RecordingDevice page(4961, 7016, 600);
    Draw(page, 2);
    // Headings are told from rows by their bold font. A text made smaller to fit its column would
    // fail here by its point size.
    for (const DrawnText& t : page.Texts())
        EXPECT_EQ(t.Font.pointSizeF(), t.Font.bold() ? Titles.pointSizeF() : Rows.pointSizeF())
            << t.Text.toStdString();
}

TEST_F(ProtocolPageTest, PrintsTheNamesAsTheViewShowsThem) {
    FillView(Grid, 2);
    // The names are converted after the rows are in the grid. Only names change, so the team is
    // still expected in Cyrillic below.
    Grid.TransliterateNames();
    RecordingDevice page(4961, 7016, 600);
    Draw(page, 1);
    EXPECT_TRUE(page.HasText(TKelGrid::Transliterate(QStringLiteral("Иванов"))));
    EXPECT_FALSE(page.HasText("Иванов"));
    EXPECT_TRUE(page.HasText("Север"));
}

TEST_F(ProtocolPageTest, AnAreaTooLowForOneRowStillTakesOne) {
    FillView(Grid, 3);
    // Ten pixels do not even hold the heading. A minimum of one row per page keeps the division
    // into pages possible: three sportsmen take three pages, and page 2 holds row 2.
    Area.Bottom = Area.Top + 10;
    EXPECT_EQ(Layout().RowsPerPage, 1);
    RecordingDevice page(4961, 7016, 600);
    EXPECT_EQ(Draw(page, 2).PageCount, 3);
    EXPECT_EQ(RowNumbers(page, NumberLeft()), std::vector<int>{2});
}

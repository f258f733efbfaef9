#include "reports/Preview.h"
#include "ReportFixtures.h"
#include "reports/PrintOpt.h"

#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

bool IsNumber(const QString& s) {
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

// The row numbers of a protocol page: the numeric texts drawn in the number column.
std::vector<int> RowNumbers(const RecordingDevice& page) {
    qreal left = 1e9;
    for (const DrawnText& t : page.Texts())
        if (t.Text == QStringLiteral("№ п/п")) left = t.Pos.x();
    std::vector<int> rows;
    for (const DrawnText& t : page.Texts())
        if (std::abs(t.Pos.x() - left) < 0.5 && IsNumber(t.Text)) rows.push_back(t.Text.toInt());
    return rows;
}

struct PreviewTest : ::testing::Test {
    FakePrinter Printer{600};
    TestReports Reports{&Printer};
    TReportOptions& Options = Reports.ReportOptions;
    TPreview Preview{Reports};
    TKelStrGrid Grid;

    PreviewTest() {
        Preview.ReportGrid = &Grid;
        const QFont f = HeaderLineFont();
        for (const char* t : {"Протокол взвешивания", "Кубок города", "1-2 мая", "Тверь", "60 кг", "   "})
            Options.AddHeaderLine(std::make_unique<THeaderStr>(QString::fromUtf8(t), f, AlignCentre));
        Options.AddFooterLine(std::make_unique<THeaderStr>(QStringLiteral("Подписи____"), f, AlignCentre));
    }
    // The preview page drawn onto a recording page of its size.
    std::unique_ptr<RecordingDevice> ScreenPage() {
        auto page =
            std::make_unique<RecordingDevice>(Preview.PageBitmap.width(), Preview.PageBitmap.height(), 96);
        QPainter canvas(page.get());
        Preview.DrawPage(canvas, true);
        return page;
    }
};

// A bracket sheet that writes one word and says what it was asked.
struct RecordingSheet : IBracketSheet {
    TCustRect Given;
    bool Restore = false;
    int Alignment = -1;
    int Draw(QPainter& canvas, const QFont&, const QFont& rows, const TCustRect& area, bool restore,
             int surnameAlignment) override {
        Given = area;
        Restore = restore;
        Alignment = surnameAlignment;
        canvas.setFont(rows);
        canvas.drawText(area.Left, area.Top + 20, QStringLiteral("сетка"));
        return area.Top + 100;
    }
};

} // namespace

TEST_F(PreviewTest, PageFitsTheWindowInThePaperProportions) {
    struct Case {
        int width, height, orientation;
    } cases[] = {{1200, 800, 1}, {600, 900, 1}, {1200, 800, 2}, {500, 300, 2}};
    for (const Case& c : cases) {
        Reports.PrinterMetrics.Orientation = c.orientation;
        Reports.ApplyPaperSettings();
        Preview.FitPage(c.width, c.height, 33);
        const int pw = Preview.PageBitmap.width();
        const int ph = Preview.PageBitmap.height();
        EXPECT_LE(pw, c.width);
        EXPECT_LE(ph, c.height);
        if (c.orientation == 1)
            EXPECT_NEAR(double(pw) / ph, 210.0 / 297, 0.01);
        else
            EXPECT_NEAR(double(ph) / pw, 210.0 / 297, 0.01);
        EXPECT_EQ(Preview.PageLeft, (c.width - pw) / 2);
        EXPECT_EQ(Preview.PageTop, 33 + (c.height - ph) / 2);
        EXPECT_DOUBLE_EQ(Options.ScaleX, double(pw) / Reports.PrinterMetrics.PhysWidth);
        EXPECT_DOUBLE_EQ(Options.FontScale, Options.ScaledRowsFont.pointSize() / 8.0);
        EXPECT_FALSE(Options.Printing);
    }
}

TEST_F(PreviewTest, AWindowTooSmallForAnyFontStillGetsThePageAtTwoPoints) {
    Preview.FitPage(20, 20, 33);
    EXPECT_EQ(Options.ScaledRowsFont.pointSize(), 2);
    QFont two = Options.RowsFont;
    two.setPointSize(2);
    const QImage screen(1, 1, QImage::Format_RGB32);
    QImage printer(1, 1, QImage::Format_RGB32);
    printer.setDotsPerMeterX(RoundHalfEven(600 / 0.0254));
    printer.setDotsPerMeterY(RoundHalfEven(600 / 0.0254));
    const double k =
        double(Reports.PrinterMetrics.PhysHeight) / QFontMetrics(Options.RowsFont, &printer).height();
    EXPECT_EQ(Preview.PageBitmap.height(), RoundHalfEven(QFontMetrics(two, &screen).height() * k));
    // The page does not fit: its corner stays in sight.
    EXPECT_EQ(Preview.PageLeft, 0);
    EXPECT_EQ(Preview.PageTop, 33);
}

TEST_F(PreviewTest, StatusPanelsNameThePaperAndThePage) {
    struct Case {
        int code, widthTenths, lengthTenths, orientation;
        const char *name, *width, *height;
    } cases[] = {
        {9, 0, 0, 1, "Формат листа : A4", "Ширина :  210", "Высота :  297"},
        {9, 0, 0, 2, "Формат листа : A4", "Ширина :  210", "Высота :  297"},
        {8, 0, 0, 1, "Формат листа : A3", "Ширина :  297", "Высота :  420"},
        {11, 0, 0, 2, "Формат листа : A5", "Ширина :  148", "Высота :  210"},
        {1, 0, 0, 1, "Формат листа неизвестен", "Ширина :  210", "Высота :  272"},
        {256, 99999, 123456, 1, "Формат листа неизвестен", "Ширина :  1000", "Высота :  1234"},
    };
    for (const Case& c : cases) {
        Printer.Mode.PaperSize = c.code;
        Printer.Mode.PaperWidth = c.widthTenths;
        Printer.Mode.PaperLength = c.lengthTenths;
        Printer.Mode.Orientation = c.orientation;
        Printer.ApplySize();
        Preview.FitPage(1000, 800);
        EXPECT_EQ(Preview.PaperNameText(), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(Preview.PaperWidthText(), QString::fromUtf8(c.width)) << c.code;
        EXPECT_EQ(Preview.PaperHeightText(), QString::fromUtf8(c.height)) << c.code;
    }
    FillView(Grid, 3);
    Preview.DrawPageBitmap();
    EXPECT_EQ(Preview.PageStatusText(), "Протокол взвешивания : страница 1 из 1");
}

TEST_F(PreviewTest, PagingAndAShrunkReportBringsThePageDown) {
    FillView(Grid, 200);
    Preview.FitPage(1000, 800);
    Preview.DrawPageBitmap();
    ASSERT_GE(Preview.PageCount, 3);
    EXPECT_FALSE(Preview.CanGoBack());
    EXPECT_FALSE(Preview.PreviousPage());
    EXPECT_TRUE(Preview.NextPage());
    EXPECT_TRUE(Preview.NextPage());
    EXPECT_EQ(Preview.CurPage, 3);
    EXPECT_TRUE(Preview.CanGoBack());

    // Reopened for a weight category that fits on one page.
    FillView(Grid, 5);
    Preview.DrawPageBitmap();
    EXPECT_EQ(Preview.CurPage, 1);
    EXPECT_EQ(Preview.PageCount, 1);
    EXPECT_FALSE(Preview.CanGoForward());
    EXPECT_EQ(Preview.PageStatusText(), "Протокол взвешивания : страница 1 из 1");
}

TEST_F(PreviewTest, KindsForceTheirColumnsAndTheForcingStays) {
    FillView(Grid, 4);
    Preview.FitPage(1000, 800);
    struct Case {
        int kind;
        bool startNumber, weight, place;
    } cases[] = {{KindWeighing, false, false, false},
                 {KindQuery, false, false, false},
                 {KindFinal, true, false, true},
                 {KindQuery, true, false, true}};
    for (const Case& c : cases) {
        Reports.CurrentReportKind = c.kind;
        const auto page = ScreenPage();
        EXPECT_EQ(Options.VisibleCols[ColStartNumber], c.startNumber) << c.kind;
        EXPECT_EQ(page->HasText("№j"), c.startNumber) << c.kind;
        EXPECT_EQ(page->HasText("Весовая категория"), c.weight) << c.kind;
        EXPECT_EQ(page->HasText("Место"), c.place) << c.kind;
        EXPECT_TRUE(page->HasText("Фамилия"));
    }
}

TEST_F(PreviewTest, ChangingToABracketKindMakesOneLandscapePageFromTheBracketSheet) {
    FillView(Grid, 200);
    Preview.FitPage(1000, 800);
    Preview.DrawPageBitmap();
    Preview.NextPage();

    Preview.ApplyKind(KindStart);
    EXPECT_EQ(Reports.CurrentReportKind, KindStart);
    EXPECT_EQ(Options.HeaderLine(0)->Text, "Стартовый протокол");
    EXPECT_EQ(Printer.Mode.Orientation, 2);
    EXPECT_EQ(Printer.Mode.PaperSize, 9);
    EXPECT_GT(Reports.PrinterMetrics.PhysWidth, Reports.PrinterMetrics.PhysHeight);

    // Without the bracket printing the sheet is empty; the footer follows the header.
    Preview.FitPage(1000, 800);
    auto page = ScreenPage();
    EXPECT_EQ(Preview.PageStatusText(), "Стартовый протокол : страница 1 из 1");
    EXPECT_FALSE(Preview.CanGoBack());
    EXPECT_FALSE(Preview.CanGoForward());
    EXPECT_FALSE(page->HasText("Фамилия"));
    EXPECT_TRUE(page->HasText("Подписи____"));

    // With it, the sheet gets the area between header and footer and the footer goes below the sheet.
    // The start protocol is not restored from the work file; names are aligned as the page setup says.
    RecordingSheet sheet;
    Preview.BracketSheet = &sheet;
    Options.SurnameAlignment = 0;
    page = ScreenPage();
    ASSERT_TRUE(page->HasText("сетка"));
    EXPECT_FALSE(sheet.Restore);
    EXPECT_EQ(sheet.Alignment, 0);
    const TCustRect given = sheet.Given;
    const TCustRect content = Options.GetContentRect();
    EXPECT_EQ(given.Left, content.Left);
    EXPECT_EQ(given.Right, content.Right);
    EXPECT_GT(given.Top, content.Top);
    EXPECT_LT(given.Bottom, content.Bottom);
    EXPECT_GT(page->Find("Подписи____")->Pos.y(), given.Top + 100);
    EXPECT_EQ(Preview.PageCount, 1);

    // The competition protocol is the bracket as the work file holds it.
    Preview.ApplyKind(KindContest);
    Options.SurnameAlignment = 1;
    ScreenPage();
    EXPECT_TRUE(sheet.Restore);
    EXPECT_EQ(sheet.Alignment, 1);
}

TEST_F(PreviewTest, PrintingPrintsExactlyThePageShownWithinTheSameMargins) {
    FillView(Grid, 200);
    Preview.FitPage(900, 700);
    Preview.DrawPageBitmap();
    Preview.NextPage();
    const std::vector<int> shown = RowNumbers(*ScreenPage());
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.front(), 1);

    ASSERT_TRUE(Preview.PrintCurrentPage());
    ASSERT_EQ(Printer.Jobs.size(), 1u);
    EXPECT_EQ(Printer.Titles, QStringList{"Протокол взвешивания"});
    const RecordingDevice& printed = *Printer.Jobs[0];
    EXPECT_EQ(RowNumbers(printed), shown);
    EXPECT_TRUE(printed.HasText("Кубок города"));

    // The table's rules span the content rectangle on the printer's page...
    Options.Printing = true;
    const TCustRect content = Options.GetContentRect();
    Options.Printing = false;
    for (const QLineF& l : printed.Lines()) {
        EXPECT_EQ(l.x1(), content.Left);
        EXPECT_EQ(l.x2(), content.Right);
        EXPECT_LE(l.y1(), content.Bottom);
    }
    // ... and the preview's, scaled, also after a page was printed.
    const auto again = ScreenPage();
    ASSERT_FALSE(again->Lines().empty());
    EXPECT_EQ(again->Lines().front().x1(), RoundHalfEven(content.Left * Options.ScaleX));
    EXPECT_EQ(again->Lines().front().x2(), RoundHalfEven(content.Right * Options.ScaleX));
    EXPECT_EQ(RowNumbers(*again), shown);
}

TEST_F(PreviewTest, ThePreviewSplitsPagesAsThePrinterDoesAtAnyWindowSize) {
    FillView(Grid, 300);
    for (int height : {300, 450, 700, 1000}) {
        Preview.FitPage(height, height);
        Preview.CurPage = 2;
        const std::vector<int> shown = RowNumbers(*ScreenPage());
        Preview.PrintCurrentPage();
        EXPECT_EQ(RowNumbers(*Printer.Jobs.back()), shown) << height;
    }
}

TEST_F(PreviewTest, NoPrinterPrintsNothing) {
    Reports.ReportPrinter = nullptr;
    FillView(Grid, 3);
    EXPECT_FALSE(Preview.PrintCurrentPage());
    EXPECT_FALSE(Options.Printing);
}

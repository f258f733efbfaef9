/*
 * Checks the print preview: the size and place of the page at each zoom, paging, the status texts,
 * what each kind of report shows, and that the page on the screen is the page that prints. The
 * fixture joins a fake 600 dpi printer, the report state, the preview and a grid of rows. FitPage
 * fits the page to a window and DrawPageBitmap draws it as an image, while ScreenPage draws the
 * same page onto a recording device, so that its texts can be compared with those in the printer's
 * jobs. GetContentRect depends on Options.Printing, so tests turn that flag on around the call and
 * off again.
 */
#include "reports/Preview.h"
#include "ReportFixtures.h"
#include "reports/PrintOpt.h"

#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// toInt clears ok for an empty string and for text that is not a whole number, so headings and
// names are turned down.
bool IsNumber(const QString& s) {
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

// The row numbers of a protocol page: the numeric texts drawn in the number column.
std::vector<int> RowNumbers(const RecordingDevice& page) {
    // Far off any page, so a page without the "№ п/п" heading gives an empty list. Otherwise this
    // becomes the x of that heading, and a number counts only if it starts within half a pixel of
    // it, which keeps out years and other figures in the table.
    qreal left = 1e9;
    for (const DrawnText& t : page.Texts())
        if (t.Text == QStringLiteral("№ п/п")) left = t.Pos.x();
    std::vector<int> rows;
    for (const DrawnText& t : page.Texts())
        if (std::abs(t.Pos.x() - left) < 0.5 && IsNumber(t.Text)) rows.push_back(t.Text.toInt());
    return rows;
}

// Members are built from top to bottom: Reports needs Printer, and Options and Preview refer to
// Reports, so this order has to stay.
struct PreviewTest : ::testing::Test {
    FakePrinter Printer{600};
    TestReports Reports{&Printer};
    TReportOptions& Options = Reports.ReportOptions;
    TPreview Preview{Reports};
    TKelStrGrid Grid;

    PreviewTest() {
        Preview.ReportGrid = &Grid;
        // The first of these header lines holds the report's title, which ApplyKind replaces and
        // the status text and print job repeat. The last one is blank on purpose.
        const QFont f = HeaderLineFont();
        for (const char* t : {"Протокол взвешивания", "Кубок города", "1-2 мая", "Тверь", "60 кг", "   "})
            Options.AddHeaderLine(std::make_unique<THeaderStr>(QString::fromUtf8(t), f, AlignCentre));
        Options.AddFooterLine(std::make_unique<THeaderStr>(QStringLiteral("Подписи____"), f, AlignCentre));
    }
    // The preview page drawn onto a recording page of its size (at the printer's resolution, as the page
    // image is). The recording keeps the page's own coordinates, before the preview's scaling.
    std::unique_ptr<RecordingDevice> ScreenPage() {
        // The size comes from PageBitmap, which FitPage sets, so call FitPage with the wanted
        // window before this.
        auto page = std::make_unique<RecordingDevice>(Preview.PageBitmap.width(), Preview.PageBitmap.height(),
                                                      Reports.PrinterMetrics.DpiX);
        QPainter canvas(page.get());
        Preview.DrawPage(canvas, true);
        return page;
    }
};

// A bracket sheet that writes one word and says what it was asked.
struct RecordingSheet : IBracketSheet {
    // What the last Draw call was given. Alignment starts at -1, a value no test asks for, so it
    // cannot pass for a real one.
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
        // The bottom of the sheet, a fixed 100 below its top; the footer is expected under it.
        return area.Top + 100;
    }
};

} // namespace

TEST_F(PreviewTest, ZoomFitsThePageOrItsWidthOrTakesAPercentWithin50And400) {
    constexpr int M = TPreview::PageMargin;
    struct Case {
        TZoomMode mode;
        int percent, width, height, orientation;
    } cases[] = {{TZoomMode::FitPage, 0, 1200, 800, 1},  {TZoomMode::FitPage, 0, 600, 900, 1},
                 {TZoomMode::FitPage, 0, 1200, 800, 2},  {TZoomMode::FitWidth, 0, 1000, 700, 1},
                 {TZoomMode::FitWidth, 0, 1000, 700, 2}, {TZoomMode::Percent, 100, 1000, 700, 1},
                 {TZoomMode::Percent, 250, 1000, 700, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10 + int(c.mode));
        // The orientation must be applied before FitPage, which works from the paper's current
        // size.
        Reports.PrinterMetrics.Orientation = c.orientation;
        Reports.ApplyPaperSettings();
        if (c.mode == TZoomMode::Percent)
            Preview.SetZoom(c.percent);
        else
            Preview.SetZoomMode(c.mode);
        // The 33 is room kept above the viewing area. It moves PageTop and leaves the sizes alone.
        Preview.FitPage(c.width, c.height, 33);
        const int pw = Preview.PageWidth;
        const int ph = Preview.PageHeight;
        // 100 % is the paper's own size on a screen of 96 dots per inch.
        const double paperWidth = (c.orientation == 1 ? 210 : 297) / 25.4 * 96;
        // ZoomPercent is a whole number while a fitted page need not be, so the width may be off
        // by up to one percent of the paper.
        EXPECT_NEAR(pw, paperWidth * Preview.ZoomPercent / 100.0, paperWidth / 100);
        if (c.orientation == 1) {
            EXPECT_NEAR(double(pw) / ph, 210.0 / 297, 0.01);
        } else {
            EXPECT_NEAR(double(ph) / pw, 210.0 / 297, 0.01);
        }
        if (c.mode == TZoomMode::FitPage) {
            EXPECT_LE(pw, c.width - 2 * M);
            EXPECT_LE(ph, c.height - 2 * M);
            // The page must also be as large as it can: one of its sides fills the window to
            // within a pixel.
            EXPECT_TRUE(pw >= c.width - 2 * M - 1 || ph >= c.height - 2 * M - 1);
        }
        if (c.mode == TZoomMode::FitWidth) {
            EXPECT_NEAR(pw, c.width - 2 * M, 1);
        }
        if (c.mode == TZoomMode::Percent) {
            EXPECT_EQ(Preview.ZoomPercent, c.percent);
        }
        // Smaller than the window the page is centred; larger, the area grows to hold it and a margin.
        EXPECT_EQ(Preview.ViewWidth, std::max(c.width, pw + 2 * M));
        EXPECT_EQ(Preview.ViewHeight, std::max(c.height, ph + 2 * M));
        EXPECT_EQ(Preview.PageLeft, (Preview.ViewWidth - pw) / 2);
        EXPECT_EQ(Preview.PageTop, 33 + (Preview.ViewHeight - ph) / 2);
        EXPECT_EQ(Preview.PageBitmap.width(), pw);
        EXPECT_EQ(Preview.PageBitmap.height(), ph);
        EXPECT_FALSE(Options.Printing);
    }
}

TEST_F(PreviewTest, ZoomStepsStayWithinTheirRangeAndAWindowTooSmallScrolls) {
    Preview.SetZoom(100);
    Preview.ZoomIn();
    EXPECT_EQ(Preview.ZoomPercent, 110);
    Preview.ZoomOut();
    Preview.ZoomOut();
    EXPECT_EQ(Preview.ZoomPercent, 90);
    // Steps are not 10 everywhere: twenty steps of 10 from 90 would stop at 290, yet 400 has to be
    // reached. The way back to 50 shows the same. Further steps at either end change nothing.
    for (int i = 0; i < 20; ++i)
        Preview.ZoomIn();
    EXPECT_EQ(Preview.ZoomPercent, 400);
    for (int i = 0; i < 20; ++i)
        Preview.ZoomOut();
    EXPECT_EQ(Preview.ZoomPercent, 50);
    Preview.SetZoom(1000);
    EXPECT_EQ(Preview.ZoomPercent, 400);
    Preview.SetZoom(10);
    EXPECT_EQ(Preview.ZoomPercent, 50);

    // A step from a fitted zoom goes to the next step beyond it.
    Preview.SetZoomMode(TZoomMode::FitWidth);
    Preview.FitPage(1000, 700);
    // The percentage of a fitted zoom is known only after FitPage, so it is read here and not
    // straight after SetZoomMode.
    const int fitted = Preview.ZoomPercent;
    Preview.ZoomIn();
    Preview.FitPage(1000, 700);
    EXPECT_GT(Preview.ZoomPercent, fitted);
    EXPECT_EQ(Preview.ZoomMode, TZoomMode::Percent);

    // The whole page does not fit a tiny window even at 50 %: it is shown at 50 % from the corner.
    Preview.SetZoomMode(TZoomMode::FitPage);
    // The view is the page plus two margins here, so centring leaves exactly one margin on the
    // left and at the top.
    Preview.FitPage(20, 20, 33);
    EXPECT_EQ(Preview.ZoomPercent, 50);
    EXPECT_EQ(Preview.PageLeft, TPreview::PageMargin);
    EXPECT_EQ(Preview.PageTop, 33 + TPreview::PageMargin);
}

TEST_F(PreviewTest, ThePageImageIsDrawnAtTheScreensPixelRatio) {
    FillView(Grid, 5);
    Preview.SetZoom(100);
    for (double ratio : {1.0, 2.0}) {
        Preview.DevicePixelRatio = ratio;
        // The ratio is set before FitPage, because the size of the image depends on it. PageWidth
        // is in the window's units: at a ratio of 2 the image has twice as many pixels across.
        Preview.FitPage(1000, 800);
        Preview.DrawPageBitmap();
        const QImage& image = Preview.PageBitmap;
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        EXPECT_EQ(image.width(), std::lround(Preview.PageWidth * ratio));
        // Drawn at the printer's resolution and scaled: the rule above the table lies where it prints.
        Options.Printing = true;
        const TCustRect content = Options.GetContentRect();
        Options.Printing = false;
        // Turns the printer's pixels into the image's, so that the content rectangle can be looked
        // up in the picture.
        const double scale = image.width() / double(Reports.PrinterMetrics.PhysWidth);
        int dark = 0;
        // Goes through the pixel columns between the margins and counts those with at least one
        // dark pixel. A rule across the whole table darkens nearly all of them, while text alone
        // would leave gaps. Two pixels at each end are skipped.
        for (int x = int(content.Left * scale) + 2; x < int(content.Right * scale) - 2; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++dark;
                    // Each pixel column counts once, however many dark pixels it has.
                    break;
                }
        EXPECT_GT(dark, int((content.Right - content.Left) * scale) - 8) << ratio;
        // Three pixels outside the content, halfway down the page, the margin must be white.
        EXPECT_EQ(qGray(image.pixel(int(content.Left * scale) - 3, image.height() / 2)), 255) << ratio;
    }
}

TEST_F(PreviewTest, StatusPanelsNameThePaperAndThePage) {
    // Landscape does not swap the figures: A4 reads 210 by 297 in both orientations, and A5 turned
    // on its side still reads 148 by 210.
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
        // Changing Mode is not enough; ApplySize makes the printer take the new size before
        // FitPage reads it.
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
    // CurPage is still 3 from the longer report. Drawing counts the pages again and brings it down
    // to the last one there is.
    Preview.DrawPageBitmap();
    EXPECT_EQ(Preview.CurPage, 1);
    EXPECT_EQ(Preview.PageCount, 1);
    EXPECT_FALSE(Preview.CanGoForward());
    EXPECT_EQ(Preview.PageStatusText(), "Протокол взвешивания : страница 1 из 1");
}

TEST_F(PreviewTest, KindsForceTheirColumnsAndTheForcingStays) {
    FillView(Grid, 4);
    Preview.FitPage(1000, 800);
    // The cases share one set of options and depend on their order. The query shows neither the
    // start number nor the place after the weighing protocol, but shows both after the final one,
    // which switched them on.
    struct Case {
        int kind;
        bool startNumber, weight, place;
    } cases[] = {{KindWeighing, false, false, false},
                 {KindQuery, false, false, false},
                 {KindFinal, true, false, true},
                 {KindQuery, true, false, true}};
    for (const Case& c : cases) {
        // The kind is set directly and not through ApplyKind, so it is the drawing itself that has
        // to force the columns.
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
    // Moves to the second page, so that the change of kind has to come back to the first.
    Preview.NextPage();

    Preview.ApplyKind(KindStart);
    EXPECT_EQ(Reports.CurrentReportKind, KindStart);
    EXPECT_EQ(Options.HeaderLine(0)->Text, "Стартовый протокол");
    // The new orientation must reach the printer's own settings, with the paper still A4.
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
    // Stops the test if the sheet was not drawn. Restore starts out false, so without this the
    // next check would pass for a sheet that was never called.
    ASSERT_TRUE(page->HasText("сетка"));
    EXPECT_FALSE(sheet.Restore);
    EXPECT_EQ(sheet.Alignment, 0);
    const TCustRect given = sheet.Given;
    Options.Printing = true; // the page is laid out on the printer's page, and shown scaled
    const TCustRect content = Options.GetContentRect();
    Options.Printing = false;
    EXPECT_EQ(given.Left, content.Left);
    EXPECT_EQ(given.Right, content.Right);
    EXPECT_GT(given.Top, content.Top);
    EXPECT_LT(given.Bottom, content.Bottom);
    // The sheet reported a height of 100, and the footer's baseline has to lie below that.
    EXPECT_GT(page->Find("Подписи____")->Pos.y(), given.Top + 100);
    // The grid still holds 200 rows, but a bracket kind does not split them into pages.
    EXPECT_EQ(Preview.PageCount, 1);

    // The competition protocol is the bracket as the work file holds it.
    Preview.ApplyKind(KindContest);
    Options.SurnameAlignment = 1;
    // Drawn just for the call to the sheet; the page itself is not needed.
    ScreenPage();
    EXPECT_TRUE(sheet.Restore);
    EXPECT_EQ(sheet.Alignment, 1);
}

TEST_F(PreviewTest, PrintingPrintsTheVeryPageShown) {
    FillView(Grid, 200);
    Preview.FitPage(900, 700);
    Preview.DrawPageBitmap();
    Preview.NextPage();
    const auto screen = ScreenPage();
    const std::vector<int> shown = RowNumbers(*screen);
    ASSERT_FALSE(shown.empty());
    // A first row number above 1 shows that this really is a later page.
    EXPECT_GT(shown.front(), 1);

    ASSERT_TRUE(Preview.PrintCurrentPage());
    ASSERT_EQ(Printer.Jobs.size(), 1u);
    EXPECT_EQ(Printer.Titles, QStringList{"Протокол взвешивания"});
    const RecordingDevice& printed = *Printer.Jobs[0];
    EXPECT_EQ(RowNumbers(printed), shown);
    EXPECT_TRUE(printed.HasText("Кубок города"));
    // The number is the page's place in the whole report, though the job holds a single page.
    EXPECT_TRUE(printed.HasText("Стр. 2 из " + QString::number(Preview.PageCount)));
    // The preview draws the printed page itself, every text where it prints, before its scaling.
    ASSERT_EQ(printed.Texts().size(), screen->Texts().size());
    for (size_t i = 0; i < printed.Texts().size(); ++i) {
        EXPECT_EQ(printed.Texts()[i].Text, screen->Texts()[i].Text);
        // Positions are compared exactly, without a tolerance, since both pages are laid out in
        // the same printer coordinates.
        EXPECT_EQ(printed.Texts()[i].Pos, screen->Texts()[i].Pos) << printed.Texts()[i].Text.toStdString();
    }

    // The table's rules span the content rectangle on the printer's page, 0.25 mm thick.
    Options.Printing = true;
    const TCustRect content = Options.GetContentRect();
    Options.Printing = false;
    ASSERT_EQ(printed.Lines().size(), 3u);
    for (const QLineF& l : printed.Lines()) {
        EXPECT_EQ(l.x1(), content.Left);
        EXPECT_EQ(l.x2(), content.Right);
        EXPECT_LE(l.y1(), content.Bottom);
    }
    // Printing leaves the preview as it was.
    EXPECT_EQ(RowNumbers(*ScreenPage()), shown);
}

TEST_F(PreviewTest, PrintingAllPagesIsOneJobOfEveryPageNumbered) {
    FillView(Grid, 200);
    Preview.FitPage(900, 700);
    Preview.DrawPageBitmap();
    Preview.NextPage();
    const int pages = Preview.PageCount;
    ASSERT_GE(pages, 3);

    ASSERT_TRUE(Preview.PrintAllPages());
    // The braces make a list with one element, a single job of that many pages. Parentheses would
    // make a list of that many zeros.
    EXPECT_EQ(Printer.JobPages, std::vector<int>{pages});
    EXPECT_EQ(Printer.Titles, QStringList{"Протокол взвешивания"});
    ASSERT_EQ(int(Printer.Jobs.size()), pages);
    std::vector<int> all;
    for (int p = 0; p < pages; ++p) {
        const RecordingDevice& page = *Printer.Jobs[size_t(p)];
        EXPECT_TRUE(page.HasText(QStringLiteral("Стр. %1 из %2").arg(p + 1).arg(pages))) << p;
        EXPECT_TRUE(page.HasText("Подписи____")) << p;
        EXPECT_TRUE(page.HasText("Кубок города")) << p;
        // Collects the row numbers of all pages in printing order. Comparing them with 1 to 200
        // finds a row lost, repeated or moved at a page break.
        for (int n : RowNumbers(page))
            all.push_back(n);
    }
    std::vector<int> expected(200);
    for (int i = 0; i < 200; ++i)
        expected[size_t(i)] = i + 1;
    EXPECT_EQ(all, expected);
    // The page shown stays.
    EXPECT_EQ(Preview.CurPage, 2);

    // A bracket sheet is one page of one.
    Preview.ApplyKind(KindStart);
    ASSERT_TRUE(Preview.PrintAllPages());
    // The earlier job is still recorded, so the new one is looked up at the end.
    EXPECT_EQ(Printer.JobPages.back(), 1);
    EXPECT_TRUE(Printer.Jobs.back()->HasText("Стр. 1 из 1"));
}

TEST_F(PreviewTest, ThePageNumberGoesRightBelowTheFooterAndTheRowsLeaveItRoom) {
    FillView(Grid, 200);
    Preview.FitPage(900, 700);
    const auto page = ScreenPage();
    Options.Printing = true;
    const TCustRect content = Options.GetContentRect();
    Options.Printing = false;
    const DrawnText* number = page->Find("Стр. 1 из " + QString::number(Preview.PageCount));
    const DrawnText* footer = page->Find("Подписи____");
    // Both texts must be on the page before their positions are read through the pointers.
    ASSERT_TRUE(number && footer);
    // A text's Pos.y is its baseline, so the ascent leads to the top of the letters and the
    // descent to their bottom. The number must start below the footer's baseline and end within
    // the content.
    const QFontMetricsF fm(Options.RowsFont, page.get());
    // Aligned to the right: the start plus the width meets the content's right edge, give or take
    // two pixels.
    EXPECT_NEAR(number->Pos.x() + number->Width, content.Right, 2);
    EXPECT_GT(number->Pos.y() - fm.ascent(), footer->Pos.y());
    EXPECT_LE(number->Pos.y() + fm.descent(), content.Bottom);
    EXPECT_EQ(number->Font.pointSizeF(), Options.RowsFont.pointSizeF());
}

TEST_F(PreviewTest, ThePreviewSplitsPagesAsThePrinterDoesAtAnyWindowSize) {
    FillView(Grid, 300);
    // Pages are split on the printer's page, so the window may change the scale but not which rows
    // stand on page 2. With 300 rows there is a second page to compare.
    for (int height : {300, 450, 700, 1000}) {
        Preview.FitPage(height, height);
        Preview.CurPage = 2;
        const std::vector<int> shown = RowNumbers(*ScreenPage());
        Preview.PrintCurrentPage();
        // The jobs of the earlier window sizes stay in the list, so the latest is the last.
        EXPECT_EQ(RowNumbers(*Printer.Jobs.back()), shown) << height;
    }
}

TEST_F(PreviewTest, NoPrinterPrintsNothing) {
    // The preview has no printer now, though the fixture's fake one still exists. Both calls must
    // report failure and must not leave Printing on, which would change later layouts.
    Reports.ReportPrinter = nullptr;
    FillView(Grid, 3);
    EXPECT_FALSE(Preview.PrintCurrentPage());
    EXPECT_FALSE(Preview.PrintAllPages());
    EXPECT_FALSE(Options.Printing);
}

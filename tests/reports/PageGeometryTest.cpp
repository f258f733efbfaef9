// The printed pages of the protocols with the longest names a desk meets: every text inside its cell with
// its padding, inside the paper, none over another, nothing below 6 pt.
#include "ReportFixtures.h"
#include "reports/FittedText.h"
#include "reports/PrintOpt.h"
#include "reports/Printer.h"
#include "reports/ProtocolFiles.h"
#include "reports/ReportPages.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// LongRow takes just the first 25 letters, so a check that looks for this surname on a page has to
// cut it the same way.
const QString LongSurname = QStringLiteral("Константинопольский-Задеев");            // 26
const QString LongTeam = QStringLiteral("Сборная Ханты-Мансийского автономного ок"); // 40
const QString LongClub = QStringLiteral("Спортивный клуб Динамо-Санкт-Петербург-2"); // 40
const QString LongTournament =
    QStringLiteral("Открытый чемпионат Центрального федерального округа по самбо среди юношей и девушек "
                   "памяти заслуженного тренера Р");

// The fields stand in the grid's column order, so moving one puts it under another heading. Rows
// differ in their number alone, which makes each of them a longest case.
QStringList LongRow(int i) {
    return {QString::number(i + 1),
            LongSurname.left(25),
            QStringLiteral("Александр"),
            LongTeam,
            LongClub,
            QStringLiteral("100+ кг"),
            QStringLiteral("2004"),
            QStringLiteral("МСМК"),
            QStringLiteral("Константинопольский В.В."),
            QStringLiteral("б/м")};
}

// Margins are in millimetres and font sizes in points. NamesWhole and Wraps switch checks on; when
// false, nothing is claimed about the names or the wrapping.
struct GeometryCase {
    const char* Name;
    int Kind;
    int Orientation; // 0: the kind's own
    int Margin;
    double RowsSize;
    double TitlesSize;
    bool NamesWhole; // surnames and the tournament's name fit whole (shrunk at most)
    bool Wraps;      // the rows hold two lines: long texts wrap
};

// Every text of the page lies in the paper and the content rectangle; the table's texts each in one cell
// of the table (a column less its padding on either side, a row less its padding above and below).
void ExpectTextsInCells(const RecordingDevice& page, TReportState& reports, const TKelGrid& grid) {
    TReportOptions& o = reports.ReportOptions;
    // The content rectangle is wanted in the printer's units, to match the recorded positions. The
    // flag is put back at once because the state belongs to the caller and serves the following
    // pages.
    o.Printing = true;
    const TCustRect content = o.GetContentRect();
    o.Printing = false;
    const QRectF paper(0, 0, reports.PrinterMetrics.PhysWidth, reports.PrinterMetrics.PhysHeight);
    const QRectF contentRect(content.Left, content.Top, content.Width(), content.Height());
    // The three lines are the rules above the heading, below it and under the last row. The code
    // below indexes all of them, so a different count must stop here.
    ASSERT_EQ(page.Lines().size(), 3u);
    // The layout is computed again with the same options and device to learn the column bounds and
    // heights. Its top is 0 because the vertical position is taken from the drawn rules instead.
    const TProtocolLayout layout =
        LayoutProtocolTable(grid, TCustRect{content.Left, 0, content.Right, content.Bottom}, o.VisibleCols,
                            o.TitlesFont, o.RowsFont, o.Numbering, &page);
    const double rw = layout.RuleWidth;
    // A line is recorded by its centre, so half the rule width leads to its outer edge: a rule 4
    // wide at y 100 covers 98 to 102.
    const double top = page.Lines()[0].y1() - rw / 2;
    const double tableBottom = page.Lines()[2].y1() + rw / 2;
    EXPECT_EQ(page.Lines()[1].y1() - rw / 2, top + rw + layout.HeadingHeight);

    for (const DrawnText& t : page.Texts()) {
        SCOPED_TRACE(t.Text.toStdString());
        const QRectF r = TextRect(t, &page);
        EXPECT_TRUE(Inside(r, paper));
        EXPECT_TRUE(Inside(r, contentRect));
        EXPECT_GE(t.Font.pointSizeF(), MinFittedPointSize);
        // Texts wholly above or below the table, such as the page number, have no cell; the paper
        // and content checks are enough for them.
        if (r.bottom() < top || r.top() > tableBottom) continue;
        // The band the text lies in: the heading or one row.
        double bandTop = top + rw, bandHeight = layout.HeadingHeight;
        if (r.top() > page.Lines()[1].y1()) {
            const double rowsTop = top + 2 * rw + layout.HeadingHeight;
            // Rounds down to the row that the text starts in. With rowsTop 200 and rows 50 high, a
            // text at 310 gives 110 / 50 = 2.2, so row 2 and a band from 300. The second line of a
            // wrapped text falls into the same band.
            bandTop = rowsTop + std::floor((r.top() - rowsTop) / layout.RowHeight) * layout.RowHeight;
            bandHeight = layout.RowHeight;
        }
        EXPECT_GE(r.top(), bandTop + layout.PaddingY - 0.01);
        EXPECT_LE(r.bottom(), bandTop + bandHeight - layout.PaddingY + 0.01);
        // One column holding the text between its paddings is enough; which column it is goes
        // unchecked. A text reaching across a column border fits none and fails.
        bool inColumn = false;
        for (const TProtocolColumn& c : layout.Columns)
            inColumn = inColumn || (r.left() >= c.Start + layout.Padding - 0.01 &&
                                    r.right() <= c.End - layout.Padding + 0.01);
        EXPECT_TRUE(inColumn);
    }
}

} // namespace

TEST(PageGeometry, EveryTextInItsCellAndThePaperForTheLongestNames) {
    // Whole names are demanded just for the layouts expected to have room for them; orientation 2
    // is landscape.
    const GeometryCase cases[] = {
        {"weighing", KindWeighing, 0, 5, 8, 10, true, false},
        {"final", KindFinal, 0, 5, 8, 10, true, false},
        {"query, every column", KindQuery, 0, 5, 8, 10, false, false},
        {"query, landscape", KindQuery, 2, 5, 8, 10, true, false},
        {"weighing, 20 mm margins", KindWeighing, 0, 20, 8, 10, false, false},
        {"final, 12 pt rows", KindFinal, 0, 5, 12, 12, false, true},
        {"weighing, 16 pt titles", KindWeighing, 0, 5, 10, 16, false, false},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Printer, reports and grid are new for each case, so changed options and recorded pages
        // do not leak into the next.
        FakePrinter printer(600);
        TestReports reports(&printer);
        TKelStrGrid grid;
        grid.ClearRows();
        for (int i = 0; i < 30; ++i)
            grid.AppendRow(LongRow(i));
        OpenReport(reports, c.Kind,
                   {LongTournament, QStringLiteral("21.12.26 - 22.12.26"), QStringLiteral("Тула")},
                   QStringLiteral("100+ кг"));
        // Done after OpenReport, so that the case's orientation replaces the kind's own, and
        // before printing, since the fake printer sizes its pages from the mode in force.
        if (c.Orientation) {
            reports.PrinterMetrics.Orientation = c.Orientation;
            reports.ApplyPaperSettings();
        }
        TReportOptions& o = reports.ReportOptions;
        o.LeftMargin = o.RightMargin = o.TopMargin = o.BottomMargin = c.Margin;
        o.RowsFont.setPointSizeF(c.RowsSize);
        o.TitlesFont.setPointSizeF(c.TitlesSize);
        TReportPages pages(reports, &grid);
        ASSERT_TRUE(pages.PrintAll());
        ASSERT_EQ(printer.JobPages.size(), 1u);
        // JobPages has one entry per job, while Jobs has one per printed page, so a single job's
        // page count must equal the size of Jobs.
        ASSERT_EQ(int(printer.Jobs.size()), printer.JobPages[0]);
        for (int p = 0; p < printer.JobPages[0]; ++p) {
            SCOPED_TRACE(p + 1);
            const RecordingDevice& page = *printer.Jobs[size_t(p)];
            ExpectTextsInCells(page, reports, grid);
            ExpectNoOverlaps(page);
            EXPECT_TRUE(page.HasText(PageNumberText(p + 1, printer.JobPages[0])));
            if (c.NamesWhole) {
                // HasText compares whole drawn strings, so a name that was wrapped or cut would
                // not be found.
                EXPECT_TRUE(page.HasText(LongTournament));
                EXPECT_TRUE(page.HasText(LongSurname.left(25)));
            }
            // The headings are never cut.
            for (const char* heading : {"Фамилия", "Имя", "Команда", "Общество", "Г.Р.", "Разряд", "Тренер"})
                EXPECT_TRUE(page.HasText(QString::fromUtf8(heading))) << heading;
            if (c.Wraps) {
                // Looks for two texts drawn one after the other that make up the team. "Сборная
                // Ханты-Мансийского" and "автономного ок" joined by a space give LongTeam; a
                // second line ending in an ellipsis also counts if the first is a beginning of
                // LongTeam that stops at a space.
                bool wrapped = false;
                const QStringList texts = page.TextList();
                for (int i = 0; i + 1 < texts.size(); ++i)
                    wrapped = wrapped || texts[i] + u' ' + texts[i + 1] == LongTeam ||
                              (texts[i + 1].endsWith(u'…') && LongTeam.startsWith(texts[i] + u' '));
                EXPECT_TRUE(wrapped);
            }
        }
    }
}

TEST(PageGeometry, FittingShrinksThenWrapsThenCuts) {
    // FitText measures on this same device, so the widths computed here and the ones it works with
    // agree.
    const QImage device = MeasuringImage(600, 600);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    const QFontMetricsF fm(font, &device);
    const QString text = QStringLiteral("Спортивный клуб Динамо");
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    // Sizes are fractions of the text's own width w and height h at 10 pt. At 0.8 w about 8 pt is
    // enough. At 0.3 w even 6 pt needs some 0.6 w, so the text is cut. At 0.55 w one line would
    // need about 5.5 pt, below the minimum, so it wraps and stays at 10 pt. Two lines of 0.2 w
    // hold too little even at 6 pt.
    struct Case {
        const char* name;
        double width, height;
        int lines;
        bool smaller, cut;
    } cases[] = {
        {"fits", w, h, 1, false, false},
        {"shrinks", w * 0.8, h, 1, true, false},
        {"one line only: cut at 6 pt", w * 0.3, h, 1, true, true},
        {"two lines: wraps", w * 0.55, 2.2 * h, 2, false, false},
        {"two lines, still too long: the second cut", w * 0.2, 2.2 * h, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFittedText fit = FitText(text, font, c.width, c.height, &device);
        // Asserted because back() below needs at least one line.
        ASSERT_EQ(fit.Lines.size(), c.lines);
        EXPECT_EQ(fit.Font.pointSizeF() < 10, c.smaller);
        EXPECT_GE(fit.Font.pointSizeF(), MinFittedPointSize);
        EXPECT_EQ(fit.Lines.back().endsWith(u'…'), c.cut);
        // Measured with the font that FitText returned, since a shrunk text would look too wide in
        // the original one.
        const QFontMetricsF f(fit.Font, &device);
        for (const QString& line : fit.Lines)
            EXPECT_LE(f.horizontalAdvance(line), c.width + 0.01);
        EXPECT_LE(f.height() * fit.Lines.size(), c.height + 0.01);
        if (!c.cut) {
            // Wrapping may lose nothing but the space at the break, so joining the lines with a
            // space restores the text.
            EXPECT_EQ(fit.Lines.join(u' '), text);
        }
    }
}

TEST(PageGeometry, TheHeaderFontIsLiberationSansAndThePdfEmbedsIt) {
    InstallReportFonts();
    // QFontInfo tells which font was really found, not the one asked for, so a substituted family
    // would show here.
    EXPECT_EQ(QFontInfo(HeaderLineFont()).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(DefaultRowsFont()).family(), "Liberation Sans");

    TempAppDir dir;
    TPdfReportPrinter printer;
    printer.FileName = dir.Path("weighing.pdf");
    TReportState reports;
    reports.ReportPrinter = &printer;
    TKelStrGrid grid;
    FillView(grid, 3);
    OpenReport(reports, KindWeighing, {QStringLiteral("Кубок")}, QStringLiteral("60 кг"));
    ASSERT_TRUE(TReportPages(reports, &grid).PrintAll());
    const QByteArray pdf = dir.Read("weighing.pdf");
    // FontFile2 is the PDF key under which an embedded TrueType font program is stored; a font
    // that is merely referenced by name has none.
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "fonts not embedded";
    EXPECT_TRUE(pdf.contains("LiberationSans-Bold"));
    // The name of another family in the file would mean that some text fell back to it.
    EXPECT_FALSE(pdf.contains("DejaVu"));
}

// The weighing protocol lists the sportsmen by surname wherever it is printed, as the protocol files do;
// a query prints the view's order.
TEST(ProtocolOrder, TheWeighingProtocolIsBySurnameWhateverTheViewsOrder) {
    // The first surname comes last in the alphabet, so the view's order and the sorted one differ
    // from the first row on.
    const QStringList surnames = {"Яковлев", "Андреев", "Миронов", "Борисов"};
    TKelStrGrid grid;
    grid.ClearRows();
    for (int i = 0; i < surnames.size(); ++i) {
        QStringList row = LongRow(i);
        // The long surname is replaced by a short one that prints whole, because the check below
        // finds surnames by exact match.
        row[ColSurname] = surnames[i];
        grid.AppendRow(row);
    }
    const struct {
        int Kind;
        QStringList Order;
    } cases[] = {{KindWeighing, {"Андреев", "Борисов", "Миронов", "Яковлев"}}, {KindQuery, surnames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        FakePrinter printer(600);
        TestReports reports(&printer);
        OpenReport(reports, c.Kind, {QStringLiteral("Кубок")}, QStringLiteral("100+ кг"));
        ASSERT_TRUE(TReportPages(reports, &grid).PrintAll());
        // Four rows must fit on one page, as just the first page is read below.
        ASSERT_EQ(printer.Jobs.size(), 1u);
        // Keeps the surnames in the order they were drawn and drops all other texts. A surname cut
        // or printed twice would make the list differ as well.
        QStringList order;
        for (const QString& t : printer.Jobs[0]->TextList())
            if (surnames.contains(t)) order.append(t);
        EXPECT_EQ(order, c.Order);
    }
    // The view itself keeps its order.
    EXPECT_EQ(grid.Cell(ColSurname, 1), "Яковлев");
}

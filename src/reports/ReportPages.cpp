/*
 * Counts, draws and prints the pages of a report, with the same drawing for every device. Kind,
 * options and printer metrics are read from the shared report state and must be set beforehand.
 * PageCount lays the table out on a measuring image; DrawPage uses that count, then works down the
 * sheet, handing the position y from header to body to footer to page number. PrintPage and
 * PrintAll pass DrawPage to the printer as a callback.
 */
#include "reports/ReportPages.h"

#include "base/Common.h"
#include "reports/FittedText.h"
#include "reports/Printer.h"
#include "reports/ProtocolFiles.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// The page is drawn at printer size, whatever the options were set to before.
class PrintingScope {
public:
    // While Printing is set, the options give the printer's content rectangle and unshrunk fonts.
    // The destructor puts the old value back on every way out, so the preview's scaling holds
    // again afterwards.
    PrintingScope(TReportOptions& options) : Options(options), Saved(options.Printing) {
        options.Printing = true;
    }
    ~PrintingScope() { Options.Printing = Saved; }

private:
    TReportOptions& Options;
    bool Saved;
};
} // namespace

QString PageNumberText(int page, int pageCount) {
    return QStringLiteral("Стр. %1 из %2").arg(page).arg(pageCount);
}

void OpenReport(TReportState& reports, int kind, const QStringList& tournamentEntry,
                const QString& weightCategory) {
    reports.CurrentReportKind = kind;
    SetReportLines(reports.ReportOptions, kind, tournamentEntry, weightCategory);
    SetKindPaper(reports.PrinterMetrics, kind);
    reports.ApplyPaperSettings();
}

TReportPages::TReportPages(TReportState& reports, const TKelGrid* grid, IBracketSheet* sheet)
    : Reports(reports), Grid(grid), Sheet(sheet) {
    InstallReportFonts();
}

// Called before both counting and drawing, so that the two lay out the same columns. It writes
// into the shared options, where the forced flags remain; the other columns keep the person's
// choice.
void TReportPages::ForceKindColumns() {
    const int kind = Reports.CurrentReportKind;
    if (kind != KindWeighing && kind != KindFinal) return;
    TReportOptions& o = Reports.ReportOptions;
    o.SetColVisible(ColStartNumber, kind == KindFinal);
    o.SetColVisible(ColWeight, false);
    o.SetColVisible(ColPlace, kind == KindFinal);
}

const TKelGrid* TReportPages::Table() {
    if (!Grid || Reports.CurrentReportKind != KindWeighing) return Grid;
    // Sorted once and kept, as every DrawPage comes here through PageCount as well. Changes made
    // to Grid after that do not reach this object's pages.
    if (!SortedTable) {
        // The texts as the grid shows them (transliterated while it shows them so), sorted as the protocol
        // files sort them.
        TKelGrid shown;
        for (int r = 1; r < Grid->RowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < Grid->ColCount(); ++c)
                row.append(Grid->DisplayCell(c, r));
            shown.AppendRow(row);
        }
        SortedTable = std::make_shared<TKelGrid>();
        SortedTable->Font = Grid->Font;
        // ProtocolRows returns data rows only, so the heading is copied separately.
        for (int c = 0; c < Grid->ColCount(); ++c)
            SortedTable->SetCell(c, 0, Grid->DisplayCell(c, 0));
        for (const QStringList& row : ProtocolRows(shown, KindWeighing))
            SortedTable->AppendRow(row);
    }
    return SortedTable.get();
}

int TReportPages::PageNumberHeight(QPainter& canvas) const {
    const QImage measure = MeasuringImageFor(canvas.device());
    return QFontMetrics(Reports.ReportOptions.RowsFont, &measure).height() + 1;
}

TCustRect TReportPages::TableArea(QPainter& canvas, int top) const {
    const TReportOptions& o = Reports.ReportOptions;
    const TCustRect content = o.GetContentRect();
    // Room for the footer and the page number is kept free on every page: with a content bottom of
    // 6900, a footer of 200 and a number of 100, the table ends at 6600.
    return TCustRect{content.Left, top, content.Right,
                     content.Bottom - o.FooterHeight(canvas) - PageNumberHeight(canvas)};
}

int TReportPages::PageCount() {
    if (!IsProtocolKind(Reports.CurrentReportKind) || !Grid) return 1;
    TReportOptions& o = Reports.ReportOptions;
    PrintingScope printing(o);
    ForceKindColumns();
    QImage device = MeasuringImage(Reports.PrinterMetrics.DpiX, Reports.PrinterMetrics.DpiY);
    QPainter canvas(&device);
    // The top must be where DrawHeaderLines leaves y in DrawPage. If the two differed, the count
    // would not match the pages drawn.
    const TCustRect area = TableArea(canvas, o.GetContentRect().Top + o.HeaderHeight(canvas));
    return LayoutProtocolTable(*Table(), area, o.VisibleCols, o.TitlesFont, o.RowsFont, o.Numbering, &device)
        .PageCount;
}

void TReportPages::DrawPage(QPainter& canvas, int page) {
    TReportOptions& o = Reports.ReportOptions;
    const int count = PageCount();
    // Out of range pages are pulled to the nearest one: of 3 pages, 0 draws page 1 and 9 draws
    // page 3.
    page = Max(1, Min(page, count));
    PrintingScope printing(o);
    canvas.save();
    const QRect paper(0, 0, Reports.PrinterMetrics.PhysWidth, Reports.PrinterMetrics.PhysHeight);
    canvas.setClipRect(paper, Qt::IntersectClip);
    canvas.fillRect(paper, Qt::white);
    canvas.setPen(Qt::black);

    int y = o.GetContentRect().Top;
    o.DrawHeaderLines(canvas, y);
    ForceKindColumns();
    const TCustRect area = TableArea(canvas, y);
    const int kind = Reports.CurrentReportKind;
    if (IsProtocolKind(kind)) {
        if (Grid)
            y = DrawProtocolPage(*Table(), canvas, area, o.VisibleCols, o.TitlesFont, o.RowsFont, page,
                                 o.Numbering)
                    .Bottom;
    } else if (Sheet) {
        // The competition protocol is the bracket as the work file holds it.
        y = Sheet->Draw(canvas, o.TitlesFont, o.RowsFont, area, kind == KindContest, o.SurnameAlignment);
    }
    // The footer starts where the body ended, not at a fixed height, so it moves up on a short
    // page. Without a grid or sheet it follows the header directly.
    o.DrawFooterLines(canvas, y);

    const TCustRect content = o.GetContentRect();
    const QImage measure = MeasuringImageFor(canvas.device());
    const QRectF number(content.Left, y, content.Width(), QFontMetrics(o.RowsFont, &measure).height());
    DrawTextFitted(canvas, number, PageNumberText(page, count), o.RowsFont, Qt::AlignRight);
    canvas.restore();
}

bool TReportPages::PrintPage(int page) {
    Reports.ApplyPaperSettings();
    IReportPrinter* printer = Reports.ReportPrinter;
    if (!printer) return false;
    return printer->PrintPage(ReportKindName(Reports.CurrentReportKind),
                              [this, page](QPainter& canvas) { DrawPage(canvas, page); });
}

bool TReportPages::PrintAll() {
    // Comes before PageCount below, so the pages are counted for the paper they are printed on.
    Reports.ApplyPaperSettings();
    IReportPrinter* printer = Reports.ReportPrinter;
    if (!printer) return false;
    // The printer counts pages from 0 and DrawPage from 1.
    return printer->PrintPages(ReportKindName(Reports.CurrentReportKind), PageCount(),
                               [this](QPainter& canvas, int i) { DrawPage(canvas, i + 1); });
}

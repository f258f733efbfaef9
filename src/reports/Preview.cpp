#include "reports/Preview.h"

#include "base/Common.h"
#include "reports/Printer.h"
#include "sportsmen/SSGrids.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// A one-pixel image that measures text as a device of the given resolution does.
QImage MeasuringImage(int dpiX, int dpiY) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(RoundHalfEven(Max(1, dpiX) / 0.0254));
    image.setDotsPerMeterY(RoundHalfEven(Max(1, dpiY) / 0.0254));
    return image;
}

int TextHeight(const QFont& font, const QPaintDevice* device) {
    return QFontMetrics(font, device).height();
}

// The page image's resolution: the preview draws at screen size.
QImage ScreenImage(int width, int height) {
    return QImage(Max(1, width), Max(1, height), QImage::Format_RGB32);
}

// Printing as asked while measuring, as it was afterwards.
class PrintingScope {
public:
    PrintingScope(TReportOptions& options, bool printing) : Options(options), Saved(options.Printing) {
        options.Printing = printing;
    }
    ~PrintingScope() { Options.Printing = Saved; }

private:
    TReportOptions& Options;
    bool Saved;
};
} // namespace

TPreview::TPreview(TReportState& reports)
    : Reports(reports), Options(reports.ReportOptions), PageBitmap(ScreenImage(1, 1)) {
    PageBitmap.fill(Qt::white);
}

void TPreview::FitPage(int width, int height, int toolBarHeight) {
    QFont f = Options.RowsFont;
    Reports.ReadPaperSettings();
    const TPrinterMetrics& m = Reports.PrinterMetrics;
    const QImage printer = MeasuringImage(m.DpiX, m.DpiY);
    const QImage screen = ScreenImage(1, 1);
    const double k = double(m.PhysHeight) / Max(1, TextHeight(Options.RowsFont, &printer));
    Options.Printing = false;

    const int rowsSize = Options.RowsFont.pointSize() > 0 ? Options.RowsFont.pointSize() : 8;
    int size = rowsSize;
    int ph = 0;
    int pw = 0;
    for (;;) {
        f.setPointSize(size);
        ph = RoundHalfEven(TextHeight(f, &screen) * k);
        pw = RoundHalfEven(m.Orientation == 2 ? ph / m.PaperRatio : ph * m.PaperRatio);
        // Too small a window still gets the page at 2 points, drawn in that font.
        if ((ph <= height && pw <= width) || size <= 2) break;
        --size;
    }
    Options.ScaledRowsFont = f;
    PageBitmap = ScreenImage(pw, ph);
    Options.FontScale = double(size) / rowsSize;
    Options.ScaleX = double(pw) / Max(1, m.PhysWidth);
    Options.ScaleY = double(ph) / Max(1, m.PhysHeight);
    // A page larger than the window keeps its top left corner in sight.
    PageTop = toolBarHeight + Max(0, (height - ph) / 2);
    PageLeft = Max(0, (width - pw) / 2);
}

TCustRect TPreview::TableArea(QPainter& canvas, int top) const {
    const TCustRect content = Options.GetContentRect();
    return TCustRect{content.Left, top, content.Right, content.Bottom - Options.FooterHeight(canvas)};
}

int TPreview::PrinterRowsPerPage() {
    PrintingScope printing(Options, true);
    QImage device = MeasuringImage(Reports.PrinterMetrics.DpiX, Reports.PrinterMetrics.DpiY);
    QPainter canvas(&device);
    const int top = Options.GetContentRect().Top + Options.HeaderHeight(canvas);
    return ProtocolRowsPerPage(canvas, TableArea(canvas, top), Options.GetTitlesFont(), Options.RowsFont);
}

void TPreview::ForceKindColumns(int kind) {
    if (kind != KindWeighing && kind != KindFinal) return;
    Options.SetColVisible(ColStartNumber, kind == KindFinal);
    Options.SetColVisible(ColWeight, false);
    Options.SetColVisible(ColPlace, kind == KindFinal);
}

void TPreview::DrawPage(QPainter& canvas, bool forScreen) {
    // Set for every drawing: a page printed from the preview must not leave the next screen drawing at
    // printer size.
    Options.Printing = !forScreen;
    const QFont savedFont = canvas.font();
    if (QPaintDevice* d = canvas.device()) canvas.fillRect(QRect(0, 0, d->width(), d->height()), Qt::white);
    canvas.setPen(Qt::black);

    int y = Options.GetContentRect().Top;
    Options.DrawHeaderLines(canvas, y);
    const int kind = Reports.CurrentReportKind;
    ForceKindColumns(kind);
    const TCustRect area = TableArea(canvas, y);
    const QFont rows = forScreen ? Options.ScaledRowsFont : Options.RowsFont;
    const QFont titles = Options.GetTitlesFont();

    if (IsProtocolKind(kind) && ReportGrid) {
        const int r = PrinterRowsPerPage();
        PageCount = ProtocolPageCount(ReportGrid->RowCount() - 1, r);
        CurPage = Max(1, Min(CurPage, PageCount));
        y = DrawProtocolPage(*ReportGrid, canvas, area, Options.VisibleCols, titles, rows, CurPage,
                             Options.Numbering, r)
                .Bottom;
    } else {
        // The competition protocol is the bracket as the work file holds it.
        if (!IsProtocolKind(kind) && BracketSheet)
            y = BracketSheet->Draw(canvas, titles, rows, area, kind == KindContest, Options.SurnameAlignment);
        PageCount = 1;
        CurPage = 1;
    }
    Options.DrawFooterLines(canvas, y);
    canvas.setFont(savedFont);
}

void TPreview::DrawPageBitmap() {
    QPainter canvas(&PageBitmap);
    DrawPage(canvas, true);
}

QString TPreview::PaperNameText() const {
    const int w = RoundHalfEven(Reports.PrinterMetrics.PaperWidthMM);
    const int h = RoundHalfEven(Reports.PrinterMetrics.PaperHeightMM);
    if (w == 297 && h == 420) return QStringLiteral("Формат листа : A3");
    if (w == 210 && h == 297) return QStringLiteral("Формат листа : A4");
    if (w == 148 && h == 210) return QStringLiteral("Формат листа : A5");
    return QStringLiteral("Формат листа неизвестен");
}

QString TPreview::PaperWidthText() const {
    return (QStringLiteral("Ширина :  ") +
            QString::number(RoundHalfEven(Reports.PrinterMetrics.PaperWidthMM)))
        .left(14);
}

QString TPreview::PaperHeightText() const {
    return (QStringLiteral("Высота :  ") +
            QString::number(RoundHalfEven(Reports.PrinterMetrics.PaperHeightMM)))
        .left(14);
}

QString TPreview::PageStatusText() const {
    return QStringLiteral("%1 : страница %2 из %3")
        .arg(ReportKindName(Reports.CurrentReportKind))
        .arg(CurPage)
        .arg(PageCount);
}

bool TPreview::PreviousPage() {
    if (CurPage < 2) return false;
    --CurPage;
    DrawPageBitmap();
    return true;
}

bool TPreview::NextPage() {
    if (CurPage >= PageCount) return false;
    ++CurPage;
    DrawPageBitmap();
    return true;
}

void TPreview::ApplyKind(int kind) {
    if (Options.HeaderCount() > 0) Options.HeaderLine(0)->Text = ReportKindName(kind);
    Reports.CurrentReportKind = kind;
    SetKindPaper(Reports.PrinterMetrics, kind);
    Reports.ApplyPaperSettings();
}

bool TPreview::PrintCurrentPage() {
    Reports.ApplyPaperSettings();
    IReportPrinter* printer = Reports.ReportPrinter;
    if (!printer) return false;
    const bool printed = printer->PrintPage(ReportKindName(Reports.CurrentReportKind),
                                            [this](QPainter& canvas) { DrawPage(canvas, false); });
    Options.Printing = false;
    return printed;
}

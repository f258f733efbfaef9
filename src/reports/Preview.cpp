/*
 * Sizes a report page for a window, draws it into an image, and turns and prints the pages.
 * FitPage reads the paper, works out the zoom and replaces PageBitmap with a blank image, which
 * DrawPageBitmap then paints. The zoom methods change only the mode and the percentage, so both
 * calls have to follow them. Options refers to the setup inside Reports, so the scales set here
 * are seen by everything that uses that state.
 */
#include "reports/Preview.h"

#include "base/Common.h"
#include "reports/FittedText.h"
#include "reports/Printer.h"
#include "sportsmen/SSGrids.h"

#include <QPainter>
#include <cmath>

namespace {
// The zoom steps of zooming in and out, in per cent.
constexpr int ZoomSteps[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
// A page image larger than this many pixels is drawn at a lower pixel ratio (never below 1).
constexpr double MaxImagePixels = 48e6;
} // namespace

// Keeps references into `reports`, which must outlive the preview. The image is a single white
// pixel until FitPage gives the page a size.
TPreview::TPreview(TReportState& reports) : Reports(reports), Options(reports.ReportOptions) {
    PageBitmap = NewPageImage();
    PageBitmap.fill(Qt::white);
}

// Built anew for each use, so that a grid or bracket sheet set since the last call is taken.
TReportPages TPreview::Pages() {
    return TReportPages(Reports, ReportGrid, BracketSheet);
}

void TPreview::FitPage(int width, int height, int toolBarHeight) {
    Reports.ReadPaperSettings();
    const TPrinterMetrics& m = Reports.PrinterMetrics;
    // The paper at 100 %: its size in inches at the screen's resolution.
    const double w100 = double(m.PhysWidth) / Max(1, m.DpiX) * ScreenDpi;
    const double h100 = double(m.PhysHeight) / Max(1, m.DpiY) * ScreenDpi;
    const double room = 2.0 * PageMargin;
    const double fitWidth = (width - room) / Max(1.0, w100);
    const double fitPage = qMin(fitWidth, (height - room) / Max(1.0, h100));
    double zoom = ZoomPercent / 100.0;
    if (ZoomMode == TZoomMode::FitPage)
        zoom = fitPage;
    else if (ZoomMode == TZoomMode::FitWidth)
        zoom = fitWidth;
    // The fitted zooms are bounded too, so in a small window the page can be larger than the room;
    // the view size below grows to hold it.
    Zoom = qBound(MinZoom / 100.0, zoom, MaxZoom / 100.0);
    // Stepping from a fitted page starts at this percentage.
    ZoomPercent = RoundHalfEven(Zoom * 100);

    // Whole pixels never beyond the size fitted.
    PageWidth = Max(1, int(std::floor(w100 * Zoom + 1e-6)));
    // The 1e-6 keeps a product that falls just short of a whole number from losing a pixel to
    // floor.
    PageHeight = Max(1, int(std::floor(h100 * Zoom + 1e-6)));
    ViewWidth = Max(width, PageWidth + 2 * PageMargin);
    ViewHeight = Max(height, PageHeight + 2 * PageMargin);
    PageLeft = (ViewWidth - PageWidth) / 2;
    PageTop = toolBarHeight + (ViewHeight - PageHeight) / 2;
    // Options keep the preview's scale for whoever reads it; the page itself is drawn at printer size.
    Options.Printing = false;
    Options.ScaleX = double(PageWidth) / Max(1, m.PhysWidth);
    Options.ScaleY = double(PageHeight) / Max(1, m.PhysHeight);
    // Comes to about the zoom itself: near 1 at 100 %, near 0.5 at 50 %.
    Options.FontScale = Options.ScaleY * m.DpiY / ScreenDpi;
    PageBitmap = NewPageImage();
    PageBitmap.fill(Qt::white);
}

void TPreview::ZoomIn() {
    // The steps ascend, so the first larger one is taken: 83 goes to 90. With none larger it stays
    // at MaxZoom.
    int next = MaxZoom;
    for (int z : ZoomSteps)
        if (z > ZoomPercent) {
            next = z;
            break;
        }
    SetZoom(next);
}

void TPreview::ZoomOut() {
    int previous = MinZoom;
    // No break here: the last smaller step wins, so 83 goes to 75.
    for (int z : ZoomSteps)
        if (z < ZoomPercent) previous = z;
    SetZoom(previous);
}

void TPreview::SetZoom(int percent) {
    // Without this FitPage would compute a fitted zoom and overwrite the percentage.
    ZoomMode = TZoomMode::Percent;
    ZoomPercent = qBound(MinZoom, percent, MaxZoom);
}

QString TPreview::ZoomText() const {
    return QStringLiteral("%1 %").arg(ZoomPercent);
}

QImage TPreview::NewPageImage() const {
    double ratio = qMax(1.0, DevicePixelRatio);
    const double pixels = double(PageWidth) * PageHeight * ratio * ratio;
    // The ratio counts in both directions, hence the square root: 4000 x 6000 at ratio 2 is 96
    // million pixels, so the ratio drops to about 1.41.
    if (pixels > MaxImagePixels) ratio = qMax(1.0, ratio * std::sqrt(MaxImagePixels / pixels));
    QImage image(Max(1, int(std::lround(PageWidth * ratio))), Max(1, int(std::lround(PageHeight * ratio))),
                 QImage::Format_RGB32);
    // Fonts are sized as on the printer; the page is scaled down to the image.
    const QImage printer = MeasuringImage(Reports.PrinterMetrics.DpiX, Reports.PrinterMetrics.DpiY);
    image.setDotsPerMeterX(printer.dotsPerMeterX());
    image.setDotsPerMeterY(printer.dotsPerMeterY());
    image.setDevicePixelRatio(ratio);
    return image;
}

void TPreview::DrawPage(QPainter& canvas, bool forScreen) {
    TReportPages pages = Pages();
    PageCount = pages.PageCount();
    // The report may have fewer pages than at the last drawing. With no pages CurPage is still 1.
    CurPage = Max(1, Min(CurPage, PageCount));
    canvas.save();
    if (forScreen) {
        if (QPaintDevice* d = canvas.device()) {
            const TPrinterMetrics& m = Reports.PrinterMetrics;
            canvas.setRenderHint(QPainter::Antialiasing);
            canvas.setRenderHint(QPainter::TextAntialiasing);
            // The painter already scales by the device's pixel ratio.
            const double ratio = d->devicePixelRatioF();
            // Maps printer dots onto the image: 1588 pixels at ratio 2 are 794 units, so 4960 dots
            // shrink by about 0.16.
            canvas.scale(d->width() / ratio / Max(1, m.PhysWidth),
                         d->height() / ratio / Max(1, m.PhysHeight));
        }
    }
    pages.DrawPage(canvas, CurPage);
    canvas.restore();
    // Back to preview mode whatever the drawing set, so that GetContentRect and ScaledFont apply
    // the preview's scales.
    Options.Printing = false;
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
    // The label takes 10 of the 14 characters, which leaves room for four digits.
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
    // PageCount comes from the last DrawPage, so the report must have been drawn before this can
    // move on.
    if (CurPage >= PageCount) return false;
    ++CurPage;
    DrawPageBitmap();
    return true;
}

// Nothing is redrawn here: the paper may have changed, so FitPage and DrawPageBitmap have to
// follow. CurPage is kept, and DrawPage brings it into range.
void TPreview::ApplyKind(int kind) {
    if (Options.HeaderCount() > 0) Options.HeaderLine(0)->Text = ReportKindName(kind);
    Reports.CurrentReportKind = kind;
    SetKindPaper(Reports.PrinterMetrics, kind);
    Reports.ApplyPaperSettings();
}

bool TPreview::PrintCurrentPage() {
    const bool printed = Pages().PrintPage(CurPage);
    // Cleared after a failed print as well, or the next layout would be at printer size.
    Options.Printing = false;
    return printed;
}

bool TPreview::PrintAllPages() {
    const bool printed = Pages().PrintAll();
    Options.Printing = false;
    return printed;
}

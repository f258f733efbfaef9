/*
 * Exchanges paper settings between the shared metrics and the printer: size and orientation go
 * out, and the full device mode comes back with the resolution and page size in pixels.
 */
#include "reports/ReportState.h"

#include "reports/Printer.h"

bool TReportState::ReadPaperSettings() {
    TDeviceMode mode;
    if (!ReportPrinter || !ReportPrinter->GetDeviceMode(mode)) return false;
    TPrinterMetrics& m = PrinterMetrics;
    m.PaperSize = mode.PaperSize;
    // A value other than 2 counts as portrait.
    m.Orientation = mode.Orientation == 2 ? 2 : 1;
    const TPaperSizeMM size = PaperSizeMM(mode.PaperSize, mode.PaperWidth, mode.PaperLength);
    m.PaperWidthMM = size.Width;
    m.PaperHeightMM = size.Height;
    m.PaperRatio = size.Width / size.Height;
    m.DpiX = mode.DpiX;
    m.DpiY = mode.DpiY;
    m.XPixelsPerMM = mode.DpiX * PixelsPerMMFactor;
    m.YPixelsPerMM = mode.DpiY * PixelsPerMMFactor;
    m.PhysWidth = mode.PhysWidth;
    m.PhysHeight = mode.PhysHeight;
    return true;
}

bool TReportState::ApplyPaperSettings() {
    if (!ReportPrinter || !ReportPrinter->SetPaper(PrinterMetrics.PaperSize, PrinterMetrics.Orientation))
        return false;
    // The result is ignored: once the printer has accepted the paper, the call succeeds.
    ReadPaperSettings();
    return true;
}

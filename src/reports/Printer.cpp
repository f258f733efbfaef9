/*
 * Translates between numeric paper codes and Qt page sizes, and draws report pages into a PDF
 * file. The printer class keeps one page layout: SetPaper rebuilds it, GetDeviceMode describes it
 * in device units, and both print calls pass it to WritePdfPages, so the paper has to be set
 * before the job that needs it. Pages are drawn by a callback on the PDF canvas, and a failed job
 * leaves its reason in LastError.
 */
#include "reports/Printer.h"

#include "base/Common.h"
#include "reports/RprtKind.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSizeF>

QPageSize PageSizeForPaperCode(int paperSize, int widthTenths, int lengthTenths) {
    if (paperSize != PaperUser) {
        const QPageSize::PageSizeId id = QPageSize::id(paperSize);
        if (id != QPageSize::Custom) return QPageSize(id);
    }
    // The paper table gives the size of codes Qt has no page size for.
    const TPaperSizeMM mm = PaperSizeMM(paperSize, widthTenths, lengthTenths);
    // Exact matching keeps Qt from replacing these measures with a standard size that is nearly
    // the same.
    return QPageSize(QSizeF(mm.Width, mm.Height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

int PaperCodeForPageSize(const QPageSize& size, int* widthTenths, int* lengthTenths) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // The shorter side counts as the width, so 297 x 210 mm still gives 2100 and 2970 tenths; the
    // orientation travels separately.
    const double w = qMin(mm.width(), mm.height());
    const double h = qMax(mm.width(), mm.height());
    if (widthTenths) *widthTenths = RoundHalfEven(w * 10);
    if (lengthTenths) *lengthTenths = RoundHalfEven(h * 10);
    const int code = size.isValid() ? size.windowsId() : PaperUser;
    // A size without a Windows code yields 0 and falls back to PaperUser, as does a code above it.
    return code > 0 && code < PaperUser ? code : PaperUser;
}

TDeviceMode DeviceModeForLayout(const QPageLayout& layout, int dpi) {
    TDeviceMode mode;
    mode.PaperSize = PaperCodeForPageSize(layout.pageSize(), &mode.PaperWidth, &mode.PaperLength);
    mode.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    mode.DpiX = mode.DpiY = dpi;
    const QRect full = layout.fullRectPixels(dpi);
    mode.PhysWidth = full.width();
    mode.PhysHeight = full.height();
    return mode;
}

QPageLayout LayoutForPaper(int paperSize, int orientation, const QPageLayout& current) {
    const QPageSize size = paperSize == PaperUser && current.pageSize().isValid()
                               ? current.pageSize()
                               : PageSizeForPaperCode(paperSize);
    return QPageLayout(size, orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool WritePdfPages(const QString& fileName, const QPageLayout& layout, int resolution, const QString& title,
                   int pageCount, const std::function<void(QPainter&, int)>& drawPage, QString* error) {
    QSaveFile file(fileName);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    {
        // The painter and the writer live in this inner block so that both are gone, and the PDF
        // is complete in the file, before the commit below.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setResolution(resolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Valdor"));
        QPainter canvas;
        if (!canvas.begin(&writer)) return fail(file.errorString());
        // A count of zero still gives one page; begin has opened it, so newPage is called from the
        // second on.
        for (int i = 0; i < Max(1, pageCount); ++i) {
            if (i > 0) writer.newPage();
            drawPage(canvas, i);
        }
        if (!canvas.end()) return fail(file.errorString());
    }
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

TPdfReportPrinter::TPdfReportPrinter() : Layout(LayoutForPaper(PaperA4, 1, QPageLayout())) {}

bool TPdfReportPrinter::GetDeviceMode(TDeviceMode& mode) {
    mode = DeviceModeForLayout(Layout, Resolution);
    return true;
}

bool TPdfReportPrinter::SetPaper(int paperSize, int orientation) {
    // The present layout goes in as well, so turning code 256 keeps its custom size.
    Layout = LayoutForPaper(paperSize, orientation, Layout);
    return true;
}

bool TPdfReportPrinter::PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) {
    return PrintPages(title, 1, [&drawPage](QPainter& canvas, int) { drawPage(canvas); });
}

bool TPdfReportPrinter::PrintPages(const QString& title, int pageCount,
                                   const std::function<void(QPainter&, int)>& drawPage) {
    LastError.clear();
    return WritePdfPages(FileName, Layout, Resolution, title, pageCount, drawPage, &LastError);
}

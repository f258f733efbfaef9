#include "reports/ui/QtPrinter.h"

#include "base/Common.h"
#include "reports/RprtKind.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace {
// Resolution of the PDF pages: what a desk laser printer gives.
constexpr int PdfResolution = 600;
} // namespace

TQtReportPrinter::TQtReportPrinter(const TDeskIo& io, bool toPdf)
    : Io(io), Printer(QPrinter::HighResolution) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!toPdf && !info.isNull()) {
        Printer.setPrinterName(info.printerName());
    } else {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setResolution(PdfResolution);
    }
    // The page's origin is the corner of the printable area; the margins of the page setup are measured
    // from there.
    Printer.setFullPage(false);
    Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    SetPaper(PaperA4, 1);
}

bool TQtReportPrinter::GetDeviceMode(TDeviceMode& mode) {
    const QPageLayout layout = Printer.pageLayout();
    if (!layout.isValid()) return false;
    mode.PaperSize = PaperCodeForPageSize(layout.pageSize(), &mode.PaperWidth, &mode.PaperLength);
    mode.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const int dpi = Printer.resolution();
    mode.DpiX = mode.DpiY = dpi;
    const QRect full = layout.fullRectPixels(dpi);
    mode.PhysWidth = full.width();
    mode.PhysHeight = full.height();
    return true;
}

bool TQtReportPrinter::SetPaper(int paperSize, int orientation) {
    QPageSize size;
    if (paperSize == PaperUser) {
        size = Printer.pageLayout().pageSize(); // the printer's own size stays
    } else {
        size = PageSizeForPaperCode(paperSize);
    }
    Printer.setPageSize(size);
    Printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return true;
}

QString TQtReportPrinter::PdfFileFor(const QString& title) {
    return (title.isEmpty() ? QStringLiteral("Протокол") : title) + QStringLiteral(".pdf");
}

bool TQtReportPrinter::PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) {
    Printer.setDocName(title);
    if (ToPdf()) {
        FileDialogSetup setup;
        setup.Caption = QStringLiteral("Печать в файл PDF");
        setup.Filter = QStringLiteral("Документ PDF (*.pdf)|*.pdf");
        setup.DefaultExt = QStringLiteral("pdf");
        setup.Directory = Io.AppDir();
        setup.FileName = PdfFileFor(title);
        QString name = Io.Prompts().SaveFileName(setup);
        if (name.isEmpty()) return false;
        if (QFileInfo(name).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
            name += QStringLiteral(".pdf");
        if (QFileInfo(name).isRelative()) name = Io.AppDir() + name;
        Printer.setOutputFileName(name);
    }
    // A job that could not be written is said so, not taken for printed.
    auto failed = [this] {
        ShowPlainMessage(Io.Prompts(),
                         ToPdf()
                             ? QStringLiteral("Не удалось записать файл %1").arg(Printer.outputFileName())
                             : QStringLiteral("Принтер %1 не напечатал страницу").arg(Printer.printerName()));
        return false;
    };
    QPainter canvas;
    if (!canvas.begin(&Printer)) return failed();
    drawPage(canvas);
    if (!canvas.end()) return failed();
    if (ToPdf()) LastPdfFile = Printer.outputFileName();
    return true;
}

bool TQtReportPrinter::RunSetupDialog(QWidget* parent) {
    QPrintDialog dialog(&Printer, parent);
    dialog.setWindowTitle(QStringLiteral("Настройка принтера"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const bool ok = dialog.exec() == QDialog::Accepted;
    Printer.setFullPage(false);
    return ok;
}

/*
 * Prints report pages through QPrinter, on the default printer or into a PDF file where there is
 * none or PDF was asked for. PrintPage is PrintPages with one page. The drawing itself comes from
 * the caller's function, while paper, resolution and messages to the user are handled here.
 */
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

// The output is chosen once, here. At 600 dots an inch the 210 mm width of A4 comes to about 4961
// dots.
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

// On an invalid layout the caller's mode is left as it was.
bool TQtReportPrinter::GetDeviceMode(TDeviceMode& mode) {
    const QPageLayout layout = Printer.pageLayout();
    if (!layout.isValid()) return false;
    mode = DeviceModeForLayout(layout, Printer.resolution());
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
    // Only 2 means landscape; any other value gives portrait.
    Printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    Printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return true;
}

// An empty title gives "Протокол.pdf". The name is just the one the save prompt starts with.
QString TQtReportPrinter::PdfFileFor(const QString& title) {
    return (title.isEmpty() ? QStringLiteral("Протокол") : title) + QStringLiteral(".pdf");
}

bool TQtReportPrinter::PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) {
    return PrintPages(title, 1, [&drawPage](QPainter& canvas, int) { drawPage(canvas); });
}

bool TQtReportPrinter::PrintPages(const QString& title, int pageCount,
                                  const std::function<void(QPainter&, int)>& drawPage) {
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
        // "a" becomes "a.pdf" and "a.v2" becomes "a.v2.pdf", while "a.PDF" stays.
        if (QFileInfo(name).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
            name += QStringLiteral(".pdf");
        // The name is joined on directly, so AppDir has to end with a separator.
        if (QFileInfo(name).isRelative()) name = Io.AppDir() + name;
        Printer.setOutputFileName(name);
        // Written through a temporary file: a failed job leaves an older file of the name whole.
        QString error;
        if (!WritePdfPages(name, Printer.pageLayout(), Printer.resolution(), title, pageCount, drawPage,
                           &error)) {
            ShowPlainMessage(Io.Prompts(), QStringLiteral("Не удалось записать файл %1").arg(name));
            return false;
        }
        // Set only after a successful write, so it keeps naming the last good file after a failure
        // or a cancelled prompt.
        LastPdfFile = name;
        return true;
    }
    // A job that could not be printed is said so, not taken for printed.
    auto failed = [this] {
        ShowPlainMessage(Io.Prompts(),
                         QStringLiteral("Принтер %1 не напечатал страницу").arg(Printer.printerName()));
        return false;
    };
    QPainter canvas;
    if (!canvas.begin(&Printer)) return failed();
    // begin() has opened the first page, so three pages need two calls of newPage. A count of 0
    // still draws page 0.
    for (int i = 0; i < Max(1, pageCount); ++i) {
        if (i > 0 && !Printer.newPage()) {
            canvas.end();
            return failed();
        }
        drawPage(canvas, i);
    }
    // Errors can surface only when the job is closed, so the result of end() decides too.
    if (!canvas.end()) return failed();
    return true;
}

// The dialog changes Printer itself and accepting it prints nothing. Choices of pages are turned
// off, since the caller of PrintPages decides them.
bool TQtReportPrinter::RunSetupDialog(QWidget* parent) {
    QPrintDialog dialog(&Printer, parent);
    dialog.setWindowTitle(QStringLiteral("Настройка принтера"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Put back after either answer, so the origin stays at the printable area whatever the dialog
    // did.
    Printer.setFullPage(false);
    return ok;
}

#pragma once
// The desk's printer: the system's default printer, or a PDF file where no printer is installed (its name is
// asked for every print job, proposed in the program's folder after the report; a job of several pages is
// one file).
#include "base/DeskIo.h"
#include "reports/Printer.h"

#include <QPrinter>

class QWidget;

class TQtReportPrinter : public IReportPrinter {
public:
    // `toPdf` forces the PDF file even where a printer is installed.
    explicit TQtReportPrinter(const TDeskIo& io, bool toPdf = false);

    // The program's folder, where the PDF file dialog starts and a file named without a folder goes.
    const TDeskIo& Io;

    QPrinter Printer;
    // True while the jobs go to a PDF file.
    bool ToPdf() const { return Printer.outputFormat() == QPrinter::PdfFormat; }
    // The PDF file of the last job.
    QString LastPdfFile;

    bool GetDeviceMode(TDeviceMode& mode) override;
    bool SetPaper(int paperSize, int orientation) override;
    bool PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) override;
    bool PrintPages(const QString& title, int pageCount,
                    const std::function<void(QPainter&, int)>& drawPage) override;

    // The printer set-up dialog; true on OK.
    bool RunSetupDialog(QWidget* parent);

    // The file name proposed for a report printed to PDF.
    static QString PdfFileFor(const QString& title);
};

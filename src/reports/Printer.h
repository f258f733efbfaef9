#pragma once
// The printer as the reports see it: its paper code and orientation, resolution and physical page size, and
// print jobs of one page or of a whole report. In the program the preview window gives the reports the Qt
// printer (or a PDF file where no printer is installed); tests give a printer of their own.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>

class QPainter;

struct TDeviceMode {
    int PaperSize = 9;      // paper code (9 A4, 8 A3, 11 A5, 256 the printer's own size, ...)
    int Orientation = 1;    // 1 portrait, 2 landscape
    int PaperWidth = 2100;  // tenths of a millimetre, for code 256
    int PaperLength = 2970; // tenths of a millimetre, for code 256
    int DpiX = 600;
    int DpiY = 600;
    int PhysWidth = 4961; // device units, following the orientation
    int PhysHeight = 7016;
};

class IReportPrinter {
public:
    virtual ~IReportPrinter() = default;
    // The printer's current settings; false when it has none to give.
    virtual bool GetDeviceMode(TDeviceMode& mode) = 0;
    // Sets the paper code and the orientation for the next page; false when the printer takes none.
    virtual bool SetPaper(int paperSize, int orientation) = 0;
    // One print job of one page: the page is drawn by `drawPage` on the printer's canvas. `title` names the
    // report (and the proposed file when the job goes to a PDF file). False when nothing was printed.
    virtual bool PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) = 0;
    // One print job of `pageCount` pages (one PDF file where the job goes to a file): page i, from 0, is
    // drawn by `drawPage(canvas, i)` on a fresh sheet. False when nothing was printed.
    virtual bool PrintPages(const QString& title, int pageCount,
                            const std::function<void(QPainter&, int)>& drawPage) = 0;
};

// Writes `pageCount` pages, drawn by `drawPage(canvas, i)` on pages of `layout` at `resolution` dots per
// inch, into the PDF file `fileName` (through a temporary file: a failed write leaves the previous file
// whole). The fonts are embedded. False, with the reason in `error`, when the file could not be written.
bool WritePdfPages(const QString& fileName, const QPageLayout& layout, int resolution, const QString& title,
                   int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                   QString* error = nullptr);

// A printer that writes every job into the PDF file FileName (A4 at 600 dots per inch unless set
// otherwise): what the reports print to where there is no printer and no person to ask for a file name.
class TPdfReportPrinter : public IReportPrinter {
public:
    TPdfReportPrinter();

    QString FileName;
    int Resolution = 600;
    QPageLayout Layout;
    // Why the last job failed.
    QString LastError;

    bool GetDeviceMode(TDeviceMode& mode) override;
    bool SetPaper(int paperSize, int orientation) override;
    bool PrintPage(const QString& title, const std::function<void(QPainter&)>& drawPage) override;
    bool PrintPages(const QString& title, int pageCount,
                    const std::function<void(QPainter&, int)>& drawPage) override;
};

// Paper codes and Qt's page sizes. A code without a standard size of its own (256, or one Qt does not know)
// becomes a custom size from the paper table, or from `widthTenths` x `lengthTenths` for 256.
QPageSize PageSizeForPaperCode(int paperSize, int widthTenths = 0, int lengthTenths = 0);
// The paper code of a page size: its own code, or 256 with the portrait width and length in tenths of a mm.
int PaperCodeForPageSize(const QPageSize& size, int* widthTenths = nullptr, int* lengthTenths = nullptr);
// The device mode of a page layout printed at `dpi`: paper code, orientation, resolution and the size of
// the whole sheet in device units.
TDeviceMode DeviceModeForLayout(const QPageLayout& layout, int dpi);
// The page layout of a paper code and orientation, without margins; code 256 keeps `current`'s size.
QPageLayout LayoutForPaper(int paperSize, int orientation, const QPageLayout& current);

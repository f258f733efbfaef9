#pragma once
// The printer as the reports see it: its paper code and orientation, resolution and physical page size, and
// one-page print jobs. In the program the preview window gives the reports the Qt printer (or a PDF file
// where no printer is installed); tests give a printer of their own.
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
};

// Paper codes and Qt's page sizes. A code without a standard size of its own (256, or one Qt does not know)
// becomes a custom size from the paper table, or from `widthTenths` x `lengthTenths` for 256.
QPageSize PageSizeForPaperCode(int paperSize, int widthTenths = 0, int lengthTenths = 0);
// The paper code of a page size: its own code, or 256 with the portrait width and length in tenths of a mm.
int PaperCodeForPageSize(const QPageSize& size, int* widthTenths = nullptr, int* lengthTenths = nullptr);

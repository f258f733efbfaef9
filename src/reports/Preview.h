#pragma once
// The preview of a report as it will print: the page fitted to the window, the page image, paging, the
// status texts, the change of kind and the printing of the page shown. The preview window only shows what
// this computes.
#include "reports/PrintOpt.h"
#include "reports/ReportState.h"
#include "reports/RprtKind.h"

#include <QImage>
#include <QString>

class QPainter;
class TKelGrid;

// The bracket sheet of the current weight category, which the bracket kinds print.
class IBracketSheet {
public:
    virtual ~IBracketSheet() = default;
    // Draws the sheet into the area, restored from the work file when asked, names centred (alignment 1)
    // or from the left (0). Returns the y below the sheet.
    virtual int Draw(QPainter& canvas, const QFont& titlesFont, const QFont& rowsFont, const TCustRect& area,
                     bool restore, int surnameAlignment) = 0;
};

class TPreview {
public:
    explicit TPreview(TReportState& reports);

    TReportState& Reports;
    TReportOptions& Options; // the page setup of Reports
    // The bracket kinds' sheet, given by whoever makes the preview; none: they show an empty sheet.
    IBracketSheet* BracketSheet = nullptr;
    const TKelGrid* ReportGrid = nullptr;
    QImage PageBitmap;
    int CurPage = 1;
    int PageCount = 1;
    int PageLeft = 0;
    int PageTop = 0;

    // Fits the page into a client area of `width` x `height` below a tool bar of `toolBarHeight` pixels
    // (the height already less the tool bar and the status bar), and sets the preview scale.
    void FitPage(int width, int height, int toolBarHeight = 0);
    // Draws page CurPage on the canvas, for the screen (the preview scale) or for the printer.
    void DrawPage(QPainter& canvas, bool forScreen);
    // DrawPage on PageBitmap for the screen.
    void DrawPageBitmap();

    // Status bar panels 0 to 3.
    QString PaperNameText() const;
    QString PaperWidthText() const;
    QString PaperHeightText() const;
    QString PageStatusText() const;
    bool CanGoBack() const { return CurPage > 1; }
    bool CanGoForward() const { return CurPage < PageCount; }
    // Paging; each redraws PageBitmap when it moves.
    bool PreviousPage();
    bool NextPage();

    // The kind chosen in the kind dialog: header line 0 takes its name, CurrentReportKind the index, the
    // printer A4 with the kind's orientation.
    void ApplyKind(int kind);
    // Prints page CurPage, as the preview shows it, as one print job.
    bool PrintCurrentPage();

    // Rows of a protocol page as the printer takes them (the preview shows the same split).
    int PrinterRowsPerPage();

private:
    void ForceKindColumns(int kind);
    TCustRect TableArea(QPainter& canvas, int top) const;
};

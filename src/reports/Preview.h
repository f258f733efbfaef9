#pragma once
// The preview of a report as it will print: the very page the printer gets (TReportPages), scaled to the
// zoom chosen (the whole page, the page's width, or 50 to 400 % of its paper size) and drawn at the screen's
// pixel ratio; paging, the status texts, the change of kind, and the printing of the page shown or of every
// page. The preview window only shows what this computes.
#include "reports/PrintOpt.h"
#include "reports/ReportPages.h"
#include "reports/ReportState.h"
#include "reports/RprtKind.h"

#include <QImage>
#include <QString>

class QPainter;
class TKelGrid;

enum class TZoomMode { FitPage, FitWidth, Percent };

class TPreview {
public:
    explicit TPreview(TReportState& reports);

    TReportState& Reports;
    TReportOptions& Options; // the page setup of Reports
    // The bracket kinds' sheet, given by whoever makes the preview; none: they show an empty sheet.
    IBracketSheet* BracketSheet = nullptr;
    const TKelGrid* ReportGrid = nullptr;
    // The page image: PageWidth x PageHeight screen pixels at DevicePixelRatio.
    QImage PageBitmap;
    int CurPage = 1;
    int PageCount = 1;
    int PageLeft = 0;
    int PageTop = 0;

    // The zoom: the whole page or its width in the window, or ZoomPercent of the paper's size at
    // ScreenDpi; the fitted ones give ZoomPercent too. Always within 50 to 400 %.
    static constexpr int MinZoom = 50;
    static constexpr int MaxZoom = 400;
    static constexpr int PageMargin = 8; // screen pixels around the page
    TZoomMode ZoomMode = TZoomMode::FitPage;
    int ZoomPercent = 100;
    int ScreenDpi = 96;
    double DevicePixelRatio = 1;
    // The page's size on the screen, and the area it is shown in (at least the window's client area).
    int PageWidth = 1;
    int PageHeight = 1;
    int ViewWidth = 1;
    int ViewHeight = 1;

    // Lays the page out for a window area of `width` x `height` below a tool bar of `toolBarHeight`
    // pixels: its size for the zoom, where it goes, and the size of the image (the page is not drawn).
    void FitPage(int width, int height, int toolBarHeight = 0);
    // Zoom steps; each leaves fitting. FitPage applies them.
    void ZoomIn();
    void ZoomOut();
    void SetZoom(int percent);
    void SetZoomMode(TZoomMode mode) { ZoomMode = mode; }
    QString ZoomText() const;

    // Draws page CurPage on the canvas: for the screen scaled to the canvas's device, for the printer at
    // its size. The device must have the printer's resolution (the page image has).
    void DrawPage(QPainter& canvas, bool forScreen);
    // DrawPage on PageBitmap for the screen.
    void DrawPageBitmap();
    // The image the screen page is drawn on: PageWidth x PageHeight at DevicePixelRatio, at the printer's
    // resolution.
    QImage NewPageImage() const;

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
    // Prints every page of the report as one print job (one PDF file where there is no printer).
    bool PrintAllPages();

private:
    TReportPages Pages();
    double Zoom = 1; // ZoomPercent / 100, exact for the fitted zooms
};

#pragma once
// The preview window "Просмотр": one page of the report as it will print, fitted to the window or zoomed
// (50 to 400 %, scrolled where larger than the window), with paging, the report kind, the page setup, the
// printer set-up, and printing of the page shown or of every page.
#include "reports/Preview.h"
#include "reports/ui/QtPrinter.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolButton;
class TReportKind;
class TReportOptionsDialog;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    // `printer` is the printer the window gives the reports for its lifetime; without one it makes the Qt
    // printer.
    TPreviewForm(TReportState& reports, const TDeskIo& io, QWidget* parent = nullptr,
                 std::unique_ptr<TQtReportPrinter> printer = nullptr);
    ~TPreviewForm() override;

    TPreview Preview;
    // The report kind dialog and the page setup dialog of the menu; none: the item changes nothing.
    TReportKind* KindDialog = nullptr;
    TReportOptionsDialog* SetupDialog = nullptr;
    TQtReportPrinter* Printer() const { return QtPrinter.get(); }

    QMenuBar* MainMenu;
    QMenu* ProtocolMenu;
    QMenu* PopupMenu;
    QMenu* ZoomMenu;
    QAction *ReportKindItem, *SetSpacesItem, *PrintItem, *PrintAllItem, *ExitItem;
    QAction *ZoomInItem, *ZoomOutItem, *FitWidthItem, *FitPageItem;
    QWidget* ToolBar;
    QToolButton *LeftPageSB, *RightPageSB, *PrintSB, *PrintAllSB, *ZoomOutSB, *ZoomInSB, *FitWidthSB,
        *FitPageSB, *CloseSB;
    QLabel* ZoomLabel;
    QScrollArea* PageScroll;
    QWidget* PageView;
    QStatusBar* StatusBar;
    QLabel* Panels[4];

    // Shows the window modally, maximised.
    int ShowModal();

    void LeftPageSBClick();
    void RightPageSBClick();
    void PrintSBClick();
    // "Печать всех страниц": the whole report as one print job.
    void PrintAllSBClick();
    void CloseSBClick();
    void ZoomInClick();
    void ZoomOutClick();
    void FitWidthClick();
    void FitPageClick();
    void ReportKindItemClick();
    void SetSpacesClick();
    void SetupSBClick();
    // FitPage for the window's page area, DrawPage on the page image, a repaint.
    void Refit();
    // Ctrl and the wheel: a zoom step in (away from the user) or out.
    void WheelZoom(int angleDelta);

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::unique_ptr<TQtReportPrinter> QtPrinter;
    void Redraw();
    void ShowControls();
    void ShowPageInfo();
};

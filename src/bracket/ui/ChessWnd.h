#pragma once
// The bracket window "Шахматка": a scroll box holding the panel with the two halves of the main bracket,
// the winner, the prize list and the two repechage groups. Every cell is a small control; an enabled cell
// (both contestants known) is decided by a double click, Enter or Space. Created once at start-up.
#include "bracket/ChRects.h"
#include "bracket/ChessPnl.h"
#include "reports/ChessSheet.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class TChessWin;
class TKelStrGrid;
class TWorkFile;

// One cell of the bracket on the panel.
class TSpRControl : public QWidget {
    Q_OBJECT
public:
    TSpRControl(TSpR* cell, TChessWin* window, QWidget* parent);
    TSpR* Cell;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TChessWin* Window;
};

// The panel: captions, prize lines and connectors; edge scrolling and the pop-up menu.
class TChessPanelWidget : public QWidget {
    Q_OBJECT
public:
    TChessPanelWidget(TChessWin* window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TChessWin* Window;
};

class TChessWin : public QDialog, public IChessView {
    Q_OBJECT
public:
    TChessWin(TKelStrGrid* view, TWorkFile* workFile, QWidget* parent = nullptr);
    ~TChessWin() override;

    TKelStrGrid* View;
    TChessPanel Panel;
    TChessRects Rects;
    // The printed sheets have a bracket of their own.
    TBracketSheet Sheet;

    QScrollArea* ChessBox;
    TChessPanelWidget* PanelWidget;
    QPushButton* CloseButton;
    // "Отменить последнее действие": beside the close button, in the pop-up menu and on Ctrl+Z.
    QPushButton* UndoButton;
    // The zoom, beside the buttons.
    QLabel* ZoomLabel;
    QMenu* PopupMenu;
    QAction* UndoItem;
    QAction* N2;
    // "Увеличить" (Ctrl++), "Уменьшить" (Ctrl+-), "По размеру окна" (Ctrl+0); Ctrl+wheel zooms too.
    QAction* ZoomInItem;
    QAction* ZoomOutItem;
    QAction* ZoomFitItem;
    QAction* N3;
    QAction* TaskShowItem;
    QAction* N1;
    QAction* CloseItem;

    // The main window's flag "the draw task dialog is open": "Показать задание" is offered only while it is
    // not (after a draw the window stands over it). None: always offered.
    const bool* DrawDialogOpen = nullptr;

    // The main window's "Шахматка": interactive mode, the view's sportsmen rebuilt, the bracket built
    // and restored from the work file, the window shown modally. A bracket that cannot be built (too many
    // sportsmen) is not shown and counts as closed at once.
    void ShowForWork();

    // After a draw: hide the window, build the bracket from the drawn list without the stored state and
    // place the sportsmen by their start numbers, show the window without waiting for it.
    void ShowAfterDraw(TSpList* list);
    // The same in the draw task dialog's steps.
    void HideWindow();
    void BuildAfterDraw(TSpList* list);
    // Shown after a draw, the window has no modality of its own beside the draw task dialog: while that
    // dialog is open the window is one of its windows, so the person works in either and the main window
    // waits; once the dialog has closed the window stands over the main window, which still waits.
    void ShowModeless();
    // The draw task dialog, which the window shown after a draw stands beside whenever it opens.
    void SetTaskDialog(QWidget* dialog);
    // The modal dialog the window shown after a draw stands beside; none when it stands over the main
    // window.
    QWidget* StandsBeside() const { return Owner; }
    // The draw task dialog closes over the shown bracket: the bracket is built again from its list (whose
    // sportsmen objects the dialog rebuilt) and restored from the work file, which holds every result
    // entered and, after a draw, the freshly placed bracket.
    void RebuildPanel();

    // The panel's zoom: a factor of its own size (the 11-pixel font, the rows, cells and gaps that derive
    // from it). Each category opens at its own size, or smaller (down to 70 %) where that does not fit the
    // window, and follows the window until the person zooms; that zoom stays with the category (for this
    // run) and "По размеру окна" makes it follow the window again.
    double Zoom() const { return PanelZoom; }
    bool FollowsWindow() const { return FollowWindow; }
    void SetZoom(double zoom);
    void ZoomBy(int steps);
    void FitToWindow();
    // "По размеру окна": the category's own zoom is forgotten and the panel follows the window again.
    void FollowWindowAgain();
    // The font of the panel and its cells at the zoom.
    QFont PanelFont() const;

    // The bout whose winner goes to the cell.
    void DecideBout(TSpR* cell);
    // Takes back the last decision or cancellation of this showing of the bracket.
    void UndoLast();
    TSpRControl* ControlOf(const TSpR* cell) const;
    QList<TSpRControl*> Controls() const { return CellControls; }

    // Page keys: the pointer to the middle of the scroll box, then a scroll by the width of "WWWWW".
    void PageKey(int key);
    // An arrow key in a cell: the focus goes to the nearest enabled bout that way (a bout in the same
    // column first for up and down), scrolled into the window; with none there it stays.
    void ArrowKey(TSpRControl* from, int key);
    // The pop-up menu at a point of the screen.
    void ShowPopup(const QPoint& globalPos);
    // Edge scrolling for the pointer at `pos` on the panel.
    void EdgeScroll(const QPoint& pos);
    // The bracket and the sportsmen file are saved when the window loses activation, and when it closes.
    void SaveOnDeactivation();

    // What the bracket tells the window.
    void LayOut(TChessPanel& panel) override;
    void CellChanged(TSpR& cell) override;
    void BracketChanged(TChessPanel& panel) override;

signals:
    // The window was closed (the main window records that the bracket is no longer shown).
    void Closed();
    // "Показать задание": the draw task dialog is asked for.
    void TaskRequested();

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TaskAvailable() const { return !DrawDialogOpen || !*DrawDialogOpen; }
    void ShowOnScreen();
    void ClearControls();
    void FocusFirstBout();
    void StandBeside(QWidget* dialog);
    void StandOverMain();
    void Reattach(QWidget* parent, Qt::WindowModality modality);

    // The main window the window belongs to when it stands beside no dialog.
    QPointer<QWidget> HomeParent;
    QPointer<QWidget> TaskDialog;
    QPointer<QWidget> Owner;
    // The window is shown after a draw, without waiting for it to close.
    bool AfterDraw = false;

    // Lays the panel out at the zoom and puts the cells where it says, keeping the middle of the view on
    // the same part of the bracket.
    void PlaceCells();
    void ApplyZoom(double zoom, bool follow);

    double PanelZoom = 1;
    bool FollowWindow = true;
    // The zooms the person chose, by weight category.
    QHash<QString, double> CategoryZooms;
    QString ShownCategory() const;
    void KeepZoom();
    int WheelTurn = 0;

    QList<TSpRControl*> CellControls;
    QHash<const TSpR*, TSpRControl*> ControlByCell;
};

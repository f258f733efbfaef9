#include "bracket/ui/ChessWnd.h"

#include "base/Common.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "bracket/ChessPaint.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// A cell

TSpRControl::TSpRControl(TSpR* cell, TChessWin* window, QWidget* parent)
    : QWidget(parent), Cell(cell), Window(window) {
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(false);
}

void TSpRControl::paintEvent(QPaintEvent*) {
    if (!Cell) return;
    QPainter canvas(this);
    PaintChessCell(canvas, *Cell, Window->View ? Window->View->ViewRowCount : 0, width(), height(),
                   hasFocus(), Window->PanelFont(), palette());
}

void TSpRControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // The right button opens the window's pop-up on the panel.
    event->ignore();
}

void TSpRControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    if (Cell) Window->DecideBout(Cell);
}

void TSpRControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (Cell) Window->DecideBout(Cell);
        return;
    case Qt::Key_Escape:
        Window->CloseButton->click();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
        Window->PageKey(event->key());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->modifiers() & ~Qt::KeypadModifier) break;
        Window->ArrowKey(this, event->key());
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TSpRControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TSpRControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// The panel

TChessPanelWidget::TChessPanelWidget(TChessWin* window, QWidget* parent) : QWidget(parent), Window(window) {
    setMouseTracking(true);
}

void TChessPanelWidget::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    PaintChessPanel(canvas, Window->Panel, Window->Rects, Window->PanelFont());
}

void TChessPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    Window->EdgeScroll(event->position().toPoint());
}

void TChessPanelWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        Window->ShowPopup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// The window

TChessWin::TChessWin(TKelStrGrid* view, TWorkFile* workFile, QWidget* parent)
    : QDialog(parent), View(view), Sheet(view, workFile), HomeParent(parent) {
    setObjectName(QStringLiteral("ChessWin"));
    setWindowTitle(QStringLiteral("\"Шахматка\""));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The standard dialog font, 11 pixels high; the panel and every cell take it.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setSizeGripEnabled(false);

    Panel.View = view;
    Panel.WorkFile = workFile;
    Panel.ChessView = this;

    ChessBox = new QScrollArea(this);
    ChessBox->setObjectName(QStringLiteral("ChessBox"));
    ChessBox->setWidgetResizable(false);
    ChessBox->setFrameShape(QFrame::NoFrame);
    PanelWidget = new TChessPanelWidget(this, ChessBox);
    PanelWidget->setObjectName(QStringLiteral("ChessPanel"));
    PanelWidget->setAutoFillBackground(true);
    PanelWidget->resize(640, 480);
    ChessBox->setWidget(PanelWidget);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(ChessBox);

    CloseButton = new QPushButton(QStringLiteral("Закрыть"), PanelWidget);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(0, 0, 90, 25);
    CloseButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    CloseButton->setAutoDefault(false);
    CloseButton->installEventFilter(this);
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });

    // The undo command: one action for the menu and Ctrl+Z, and a button that leaves the focus on the cells.
    const QString undoText = QStringLiteral("Отменить последнее действие");
    UndoItem = new QAction(undoText, this);
    UndoItem->setObjectName(QStringLiteral("UndoItem"));
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    UndoItem->setShortcutContext(Qt::WindowShortcut);
    UndoItem->setEnabled(false);
    addAction(UndoItem);
    connect(UndoItem, &QAction::triggered, this, [this] { UndoLast(); });
    UndoButton = new QPushButton(undoText, PanelWidget);
    UndoButton->setObjectName(QStringLiteral("UndoButton"));
    UndoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    UndoButton->setToolTip(undoText + QStringLiteral(" (Ctrl+Z)"));
    UndoButton->setAutoDefault(false);
    UndoButton->setFocusPolicy(Qt::NoFocus);
    UndoButton->setGeometry(CloseButton->geometry().right() + 5, 0, UndoButton->sizeHint().width(), 25);
    UndoButton->setEnabled(false);
    connect(UndoButton, &QPushButton::clicked, UndoItem, &QAction::trigger);
    ZoomLabel = new QLabel(PanelWidget);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setText(QStringLiteral("Масштаб: 400 %"));
    ZoomLabel->setGeometry(UndoButton->geometry().right() + 10, 0, ZoomLabel->sizeHint().width(), 25);

    // Zooming, as in the preview: the keys work anywhere in the window, Ctrl+wheel over the bracket.
    const auto zoomAction = [this](const QString& name, const QString& text,
                                   const QList<QKeySequence>& keys) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    ZoomInItem = zoomAction(QStringLiteral("ZoomInItem"), QStringLiteral("Увеличить"),
                            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutItem = zoomAction(QStringLiteral("ZoomOutItem"), QStringLiteral("Уменьшить"),
                             {QKeySequence(QKeySequence::ZoomOut)});
    ZoomFitItem = zoomAction(QStringLiteral("ZoomFitItem"), QStringLiteral("По размеру окна"),
                             {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(ZoomInItem, &QAction::triggered, this, [this] { ZoomBy(1); });
    connect(ZoomOutItem, &QAction::triggered, this, [this] { ZoomBy(-1); });
    connect(ZoomFitItem, &QAction::triggered, this, [this] { FollowWindowAgain(); });
    ChessBox->viewport()->installEventFilter(this);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(UndoItem);
    N2 = PopupMenu->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    PopupMenu->addAction(ZoomInItem);
    PopupMenu->addAction(ZoomOutItem);
    PopupMenu->addAction(ZoomFitItem);
    N3 = PopupMenu->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    TaskShowItem = PopupMenu->addAction(QStringLiteral("Показать задание"));
    TaskShowItem->setObjectName(QStringLiteral("TaskShowItem"));
    N1 = PopupMenu->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    CloseItem = PopupMenu->addAction(QStringLiteral("Закрыть"));
    CloseItem->setObjectName(QStringLiteral("CloseItem"));
    connect(TaskShowItem, &QAction::triggered, this, [this] {
        if (TaskAvailable()) emit TaskRequested();
    });
    connect(CloseItem, &QAction::triggered, this, [this] { CloseButton->click(); });
    ApplyZoom(1, true);
}

TChessWin::~TChessWin() {
    // The cells go with the panel; nothing may tell the window about them any more.
    Panel.ChessView = nullptr;
    ClearControls();
}

void TChessWin::ClearControls() {
    // Old controls may still be on the call stack (a double click that led to a new build): they go later.
    for (TSpRControl* c : CellControls) {
        c->Cell = nullptr;
        c->hide();
        c->deleteLater();
    }
    CellControls.clear();
    ControlByCell.clear();
}

TSpRControl* TChessWin::ControlOf(const TSpR* cell) const {
    return ControlByCell.value(cell, nullptr);
}

void TChessWin::LayOut(TChessPanel& panel) {
    ClearControls();
    for (TSpR* cell : panel.CellList) {
        auto* c = new TSpRControl(cell, this, PanelWidget);
        c->show();
        CellControls.append(c);
        ControlByCell.insert(cell, c);
    }
    CloseButton->raise();
    UndoButton->raise();
    ZoomLabel->raise();
    // Every category at its own zoom: the one the person chose for it, or the window's.
    const auto chosen = CategoryZooms.constFind(ShownCategory());
    if (chosen != CategoryZooms.cend())
        ApplyZoom(*chosen, false);
    else
        FitToWindow();
    ChessBox->horizontalScrollBar()->setValue(0);
    ChessBox->verticalScrollBar()->setValue(0);
}

// Zoom

QFont TChessWin::PanelFont() const {
    QFont f = font();
    f.setPixelSize(Max(5, int(std::lround(11 * PanelZoom))));
    return f;
}

void TChessWin::PlaceCells() {
    if (!Panel.IsBuilt()) return;
    const QFont f = PanelFont();
    const int spacing = Max(1, int(std::lround(10 * PanelZoom)));
    // The captions stay below the buttons when the panel is small.
    LayOutChessPanel(Panel, PanelRowHeight(f), PanelCellWidth(f), Rects, spacing,
                     CloseButton->geometry().bottom() + 1 + spacing);
    for (TSpRControl* c : CellControls) {
        if (!c->Cell) continue;
        const TCellRect& b = c->Cell->Bounds;
        c->setGeometry(b.Left, b.Top, b.Width, b.Height);
        c->update();
    }
    // A small bracket still shows the buttons and the zoom whole.
    PanelWidget->setFixedSize(Max(Rects.HorzRange, ZoomLabel->geometry().right() + 1), Rects.VertRange);
    ChessBox->horizontalScrollBar()->setSingleStep(Rects.HorzIncrement);
    ChessBox->verticalScrollBar()->setSingleStep(Rects.VertIncrement);
    PanelWidget->update();
}

void TChessWin::ApplyZoom(double zoom, bool follow) {
    zoom = std::clamp(zoom, MinPanelZoom, MaxPanelZoom);
    FollowWindow = follow;
    QScrollBar* h = ChessBox->horizontalScrollBar();
    QScrollBar* v = ChessBox->verticalScrollBar();
    const QSize view = ChessBox->viewport()->size();
    // The part of the bracket in the middle of the view, as fractions of the panel.
    const double fx = (h->value() + view.width() / 2.0) / Max(1, PanelWidget->width());
    const double fy = (v->value() + view.height() / 2.0) / Max(1, PanelWidget->height());
    const bool changed = zoom != PanelZoom;
    PanelZoom = zoom;
    PlaceCells();
    if (changed) {
        h->setValue(int(std::lround(fx * PanelWidget->width() - view.width() / 2.0)));
        v->setValue(int(std::lround(fy * PanelWidget->height() - view.height() / 2.0)));
    }
    ZoomLabel->setText(QStringLiteral("Масштаб: %1 %").arg(std::lround(PanelZoom * 100)));
    ZoomInItem->setEnabled(PanelZoom < MaxPanelZoom);
    ZoomOutItem->setEnabled(PanelZoom > MinPanelZoom);
}

QString TChessWin::ShownCategory() const {
    return View ? Text::Trim(View->CurrentWeightCategory) : QString();
}

void TChessWin::KeepZoom() {
    CategoryZooms.insert(ShownCategory(), PanelZoom);
}

void TChessWin::SetZoom(double zoom) {
    ApplyZoom(zoom, false);
    KeepZoom();
}

void TChessWin::ZoomBy(int steps) {
    ApplyZoom(SteppedPanelZoom(PanelZoom, steps), false);
    KeepZoom();
}

void TChessWin::FollowWindowAgain() {
    CategoryZooms.remove(ShownCategory());
    FitToWindow();
}

void TChessWin::FitToWindow() {
    if (!Panel.IsBuilt()) return ApplyZoom(1, true);
    // The bracket at its own size, against the whole of the scroll box.
    QFont f = font();
    f.setPixelSize(11);
    TChessRects own;
    LayOutChessPanel(Panel, PanelRowHeight(f), PanelCellWidth(f), own, 10,
                     CloseButton->geometry().bottom() + 11);
    const QSize view = ChessBox->maximumViewportSize();
    double zoom = FitPanelZoom(own.HorzRange, own.VertRange, view.width(), view.height());
    ApplyZoom(zoom, true);
    // Sizes go by whole pixels: a little less where the panel would need scrolling after all.
    for (int tries = 0; tries < 30 && zoom > MinFitPanelZoom &&
                        (PanelWidget->width() > view.width() || PanelWidget->height() > view.height());
         ++tries) {
        zoom = std::max(MinFitPanelZoom, zoom - 0.01);
        ApplyZoom(zoom, true);
    }
}

void TChessWin::CellChanged(TSpR& cell) {
    if (TSpRControl* c = ControlOf(&cell)) c->update();
}

void TChessWin::BracketChanged(TChessPanel& panel) {
    // A saved bracket that could not be restored and was kept: the fresh one is only shown.
    const QString title =
        panel.ReadOnly ? QStringLiteral("\"Шахматка\" (только просмотр)") : QStringLiteral("\"Шахматка\"");
    if (windowTitle() != title) setWindowTitle(title);
    for (TSpRControl* c : CellControls)
        if (c->Cell) c->setEnabled(c->Cell->Enabled && panel.Interactive);
    const bool undo = panel.CanUndo();
    UndoItem->setEnabled(undo);
    UndoButton->setEnabled(undo);
    PanelWidget->update();
}

void TChessWin::DecideBout(TSpR* cell) {
    if (!Panel.Interactive || !cell || !cell->Enabled) return;
    // Beside the draw task dialog the sportsmen objects may have been rebuilt under the bracket: it is
    // built again from the work file, which holds every result, and the bout is found in it again.
    if (Panel.SportsmenRebuilt()) {
        const qsizetype index = Panel.CellList.indexOf(cell);
        RebuildPanel();
        cell = Panel.CellList.value(index, nullptr);
        if (!Panel.Interactive || !cell || !cell->Enabled) return;
    }
    QPointer<TSpRControl> control = ControlOf(cell);
    Panel.DecideBout(cell);
    if (control && control->Cell) control->update();
}

void TChessWin::UndoLast() {
    // The steps taken refer to sportsmen objects that are gone; the bracket built again has none.
    if (Panel.SportsmenRebuilt()) RebuildPanel();
    if (!Panel.Interactive || !Panel.Undo()) return;
    // Scores and decided cells change without a new text: every cell is painted again.
    for (TSpRControl* c : CellControls)
        c->update();
    QWidget* focus = focusWidget();
    if (isVisible() && (!focus || !focus->isEnabled())) FocusFirstBout();
}

// Showing

void TChessWin::ShowOnScreen() {
    // Without a window manager nothing maximises the window: it takes the screen itself.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TChessWin::ShowForWork() {
    Panel.Editable = true;
    View->Sportsmen->MakeList();
    if (!Panel.Build(View->Sportsmen, true)) {
        emit Closed();
        return;
    }
    AfterDraw = false;
    Owner = nullptr;
    Reattach(HomeParent, Qt::ApplicationModal);
    ShowOnScreen();
    exec();
}

void TChessWin::HideWindow() {
    hide();
}

void TChessWin::BuildAfterDraw(TSpList* list) {
    Panel.Editable = true;
    if (Panel.Build(list, false)) Panel.PlaceByStartNumbers();
}

void TChessWin::ShowModeless() {
    AfterDraw = true;
    // The draw task dialog that has just drawn waits modally for its own answer; a window of its own is
    // not blocked by it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this && !isAncestorOf(modal))
        StandBeside(modal);
    else
        StandOverMain();
    ShowOnScreen();
    show();
    raise();
    activateWindow();
}

void TChessWin::SetTaskDialog(QWidget* dialog) {
    TaskDialog = dialog;
    if (dialog) dialog->installEventFilter(this);
}

void TChessWin::StandBeside(QWidget* dialog) {
    Owner = dialog;
    dialog->installEventFilter(this);
    Reattach(dialog, Qt::NonModal);
}

void TChessWin::StandOverMain() {
    Owner = nullptr;
    Reattach(HomeParent, Qt::ApplicationModal);
}

// A window's owner and modality change only while it is hidden: a shown window is hidden for the change
// and shown again where it was, the focus on the cell that had it.
void TChessWin::Reattach(QWidget* parent, Qt::WindowModality modality) {
    if (parentWidget() == parent && windowModality() == modality) return;
    const bool shown = isVisible();
    QPointer<QWidget> focus = focusWidget();
    if (shown) hide();
    if (parentWidget() != parent) setParent(parent, windowFlags());
    setWindowModality(modality);
    if (!shown) return;
    ShowOnScreen();
    show();
    raise();
    activateWindow();
    if (focus && focus->isEnabled() && isAncestorOf(focus)) focus->setFocus(Qt::OtherFocusReason);
}

void TChessWin::ShowAfterDraw(TSpList* list) {
    HideWindow();
    BuildAfterDraw(list);
    ShowModeless();
}

void TChessWin::RebuildPanel() {
    PanelWidget->hide();
    Panel.Build(Panel.BracketSportsmen, true);
    PanelWidget->show();
    if (isVisible()) FocusFirstBout();
}

void TChessWin::ShowPopup(const QPoint& globalPos) {
    TaskShowItem->setEnabled(TaskAvailable());
    PopupMenu->popup(globalPos);
}

void TChessWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FollowWindow) FitToWindow();
    FocusFirstBout();
}

void TChessWin::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (FollowWindow) FitToWindow();
}

void TChessWin::FocusFirstBout() {
    // The first bout that can be decided has the focus; without one, the close button.
    QWidget* focus = CloseButton;
    for (TSpRControl* c : CellControls) {
        if (c->isEnabled() && c->Cell && !c->Cell->Sportsman) {
            focus = c;
            break;
        }
    }
    focus->setFocus(Qt::OtherFocusReason);
}

void TChessWin::ArrowKey(TSpRControl* from, int key) {
    const QPoint at = from->geometry().center();
    TSpRControl* best = nullptr;
    qint64 bestScore = 0;
    for (TSpRControl* c : CellControls) {
        if (c == from || !c->isEnabled() || !c->Cell) continue;
        const QPoint d = c->geometry().center() - at;
        // How far it lies the way of the key, and how far to the side of it.
        qint64 along = 0, aside = 0;
        switch (key) {
        case Qt::Key_Left:
            along = -d.x(), aside = d.y();
            break;
        case Qt::Key_Right:
            along = d.x(), aside = d.y();
            break;
        case Qt::Key_Up:
            along = -d.y(), aside = d.x();
            break;
        default:
            along = d.y(), aside = d.x();
            break;
        }
        // Up and down keep to the column where they can; a step aside costs more than a step the key's way.
        const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
        if (along <= 0) continue;
        const qint64 score = along + (vertical ? 4 : 2) * std::abs(aside);
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    if (!best) return;
    best->setFocus(Qt::TabFocusReason);
    ChessBox->ensureWidgetVisible(best);
}

void TChessWin::done(int result) {
    // Closing is the last moment the window is active: the places the bracket wrote reach the tournament
    // file before the window is hidden.
    SaveOnDeactivation();
    AfterDraw = false;
    Owner = nullptr;
    QDialog::done(result);
    // Closed beside a dialog: back to the main window for the next showing.
    Reattach(HomeParent, windowModality());
    emit Closed();
}

void TChessWin::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) SaveOnDeactivation();
}

void TChessWin::SaveOnDeactivation() {
    // Only a bracket built for work is saved: it is the one the window shows.
    if (!isVisible() || !Panel.Interactive || !Panel.IsBuilt()) return;
    const Text::WriteFailureScope writes(View->FileState()); // two files, one message
    Panel.SaveToWorkFile();
    View->Save();
}

bool TChessWin::eventFilter(QObject* watched, QEvent* event) {
    // The window shown after a draw follows the draw task dialog: beside it while it is open, over the
    // main window once it has closed.
    if (watched->isWidgetType() && (watched == Owner.data() || watched == TaskDialog.data()) &&
        !event->spontaneous()) {
        if (event->type() == QEvent::Hide && watched == Owner.data()) {
            Owner = nullptr;
            if (AfterDraw && isVisible()) StandOverMain();
        } else if (event->type() == QEvent::Show && watched == TaskDialog.data() && AfterDraw &&
                   isVisible() && Owner != TaskDialog) {
            StandBeside(TaskDialog);
        }
    }
    // Ctrl+wheel over the bracket zooms, a step for every notch.
    if (watched == ChessBox->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            WheelTurn += wheel->angleDelta().y();
            const int steps = WheelTurn / 120;
            WheelTurn -= steps * 120;
            if (steps != 0) ZoomBy(steps);
            return true;
        }
    }
    if (watched == CloseButton && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Escape:
            CloseButton->click();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
            PageKey(key);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Scrolling

void TChessWin::PageKey(int key) {
    QCursor::setPos(ChessBox->mapToGlobal(ChessBox->rect().center()));
    const int w = QFontMetrics(PanelFont()).horizontalAdvance(QStringLiteral("WWWWW"));
    QScrollBar* h = ChessBox->horizontalScrollBar();
    QScrollBar* v = ChessBox->verticalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
        v->setValue(v->value() - w);
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + w);
        break;
    case Qt::Key_End:
        h->setValue(h->value() + w);
        break;
    case Qt::Key_Home:
        h->setValue(h->value() - w);
        break;
    default:
        break;
    }
}

void TChessWin::EdgeScroll(const QPoint& pos) {
    QScrollBar* h = ChessBox->horizontalScrollBar();
    QScrollBar* v = ChessBox->verticalScrollBar();
    const int w = ChessBox->viewport()->width();
    const int height = ChessBox->viewport()->height();
    const int px = h->value();
    const int py = v->value();
    if (pos.x() > px + w * 5 / 6) h->setValue(px + 10);
    if (pos.x() < px + w / 6) h->setValue(px - 10);
    if (pos.y() > py + height * 5 / 6) v->setValue(py + 10);
    if (pos.y() < py + height / 6) v->setValue(py - 10);
}

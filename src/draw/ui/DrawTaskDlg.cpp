/*
 * Shows the draw task and passes the person's commands to the editor object, which holds the task
 * and does the work. The editor answers by signals, and these fill the list, load or repaint the
 * panel, switch the protection and move the progress bar. ShowTask opens the editor, runs the
 * modal loop and tells the editor when it is over. Every way of closing goes through done. The
 * pair dialog and the manual draw are handed in after construction.
 */
#include "draw/ui/DrawTaskDlg.h"

#include "draw/HandDraw.h"
#include "draw/ui/HandDrawForm.h"
#include "draw/ui/PairDialog.h"
#include "draw/ui/SpPanelWidget.h"
#include "draw/ui/TaskOptionsDlg.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The four pictures of the dialog: locked, editable, clearing the task, the team task.
QList<QIcon> MakeImageList() {
    // Gives the drawing function a painter on a transparent 16 x 16 pixmap and returns the result
    // as an icon.
    auto canvas = [](const std::function<void(QPainter&)>& draw) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        return QIcon(pm);
    };
    // The shackle is drawn first and the body over it. For the open lock the right leg ends at 4
    // instead of 8 and the whole shackle moves 3 right and 1 up.
    auto lock = [&](bool open) {
        return canvas([open](QPainter& p) {
            p.setPen(QPen(QColor(90, 90, 90), 2));
            p.setBrush(Qt::NoBrush);
            QPainterPath shackle;
            shackle.moveTo(4.5, 8);
            shackle.lineTo(4.5, 5);
            // Starts at the left end of the circle, (4.5, 5), and runs over the top to the right
            // end, (11.5, 5); the negative sweep means clockwise.
            shackle.arcTo(4.5, 1.5, 7, 7, 180, -180);
            shackle.lineTo(11.5, open ? 4 : 8);
            p.translate(open ? 3 : 0, open ? -1 : 0);
            p.drawPath(shackle);
            // The shift is meant for the shackle alone; without the reset the body of the open
            // lock would move as well.
            p.resetTransform();
            p.setPen(QPen(QColor(120, 80, 0), 1));
            p.setBrush(open ? QColor(90, 200, 90) : QColor(230, 180, 40));
            p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
        });
    };
    const QIcon clear = canvas([](QPainter& p) {
        p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
    const QIcon team = canvas([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        const QColor colours[] = {QColor(60, 110, 220), QColor(220, 60, 60), QColor(60, 170, 60)};
        const QPointF heads[] = {{4, 5}, {12, 5}, {8, 8}};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[i]);
            p.drawEllipse(heads[i], 2.5, 2.5);
            p.drawRoundedRect(QRectF(heads[i].x() - 3, heads[i].y() + 3, 6, 5), 2, 2);
        }
    });
    // The order is fixed: ShowProtection takes 0 for locked and 1 for editable, and the clearing
    // and team task buttons take 2 and 3.
    return {lock(false), lock(true), clear, team};
}
} // namespace

TDrawTaskDlg::TDrawTaskDlg(QWidget* mainWindow, IDrawMainWindow* main, TKelStrGrid* view, TWorkFile* workFile,
                           TDrawSettings& settings, TRandom& random, IAmbiguityQuestion* question)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      MainWindow(mainWindow), Main(main), Editor(view, workFile, main, settings, random) {
    Editor.Question = question;
    setObjectName(QStringLiteral("DrawTaskDlg"));
    setWindowTitle(DrawTaskCaption());
    setModal(true);
    setSizeGripEnabled(true);
    ImageList1 = MakeImageList();

    MainMenu = new QMenuBar(this);
    DrawMenu = MainMenu->addMenu(QStringLiteral("Жеребьёвка"));
    HandDrawItem = DrawMenu->addAction(HandDrawCaption());
    ExecTaskItem = DrawMenu->addAction(ExecTaskCaption());
    DrawMenu->addSeparator();
    CloseItem = DrawMenu->addAction(CloseCaption());
    EditMenu = MainMenu->addMenu(QStringLiteral("Правка"));
    SetProtectItem = EditMenu->addAction(ProtectCaption(0));
    ClearTaskItem = EditMenu->addAction(ClearTaskCaption());
    DefaultTaskItem = EditMenu->addAction(DefaultTaskCaption());
    OptionsMenu = MainMenu->addMenu(QStringLiteral("Опции"));
    OptionsItem = OptionsMenu->addAction(OptionsCaption());

    Client = new QWidget(this);
    // The children of Client are in no Qt layout. eventFilter sees its resize events and calls
    // LayOut, which places them by hand.
    Client->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(Client, 1);

    Panel = new TSpPanel(settings, Client);
    ListBox1 = new QListWidget(Client);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->installEventFilter(this);
    BeginDrawButt = new QPushButton(BeginDrawCaption(), Client);
    BitBtn1 = new QPushButton(CloseCaption(), Client);
    // Enter in the list chooses a sportsman, it does not start the draw.
    BeginDrawButt->setAutoDefault(false);
    BitBtn1->setAutoDefault(false);

    Panel1 = new QWidget(Client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto flat = [this](const QString& text) {
        auto* b = new QToolButton(Panel1);
        b->setText(text);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        return b;
    };
    ProtectSB = flat(ProtectCaption(0));
    ClearTaskSB = flat(ClearTaskCaption());
    DefaultTaskSB = flat(DefaultTaskCaption());
    ClearTaskSB->setIcon(ImageList1[2]);
    DefaultTaskSB->setIcon(ImageList1[3]);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    // Each button and the menu item of the same command end in the same method, so the two cannot
    // drift apart.
    connect(BeginDrawButt, &QPushButton::clicked, this, [this] { BeginDrawButtClick(); });
    connect(ExecTaskItem, &QAction::triggered, this, [this] { BeginDrawButtClick(); });
    connect(HandDrawItem, &QAction::triggered, this, [this] { HandDrawItemClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(CloseItem, &QAction::triggered, this, [this] { BitBtn1Click(); });
    connect(ProtectSB, &QToolButton::clicked, this, [this] { ProtectSBClick(); });
    connect(SetProtectItem, &QAction::triggered, this, [this] { ProtectSBClick(); });
    connect(ClearTaskSB, &QToolButton::clicked, this, [this] { ClearTaskSBClick(); });
    connect(ClearTaskItem, &QAction::triggered, this, [this] { ClearTaskSBClick(); });
    connect(DefaultTaskSB, &QToolButton::clicked, this, [this] { DefaultTaskSBClick(); });
    connect(DefaultTaskItem, &QAction::triggered, this, [this] { DefaultTaskSBClick(); });
    connect(OptionsItem, &QAction::triggered, this, [this] { OptionsItemClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListBox1Choose(ListBox1->row(item)); });

    connect(Panel, &TSpPanel::CheckRun, this, [this] { RunDraw(false); });
    // The panel hands the editing of a pair back to this dialog, which passes it to the pair
    // dialog in EditPair.
    Panel->PairEditor = this;
    const TDrawTaskEditor* editor = &Editor;
    connect(editor, &TDrawTaskEditor::SportsmenListFilled, this, &TDrawTaskDlg::FillSportsmenList);
    // The list is read from the editor when the signal arrives, not when the connection is made.
    connect(editor, &TDrawTaskEditor::PanelLoadRequested, this,
            [this] { LoadPanel(Editor.Sportsmen, &Editor.Task); });
    connect(editor, &TDrawTaskEditor::PanelRepaintRequested, this, &TDrawTaskDlg::RepaintPanel);
    connect(editor, &TDrawTaskEditor::ProtectionShown, this, &TDrawTaskDlg::ShowProtection);
    connect(editor, &TDrawTaskEditor::ProgressVisibleChanged, this, &TDrawTaskDlg::SetProgressVisible);
    connect(editor, &TDrawTaskEditor::ProgressMaxChanged, this, &TDrawTaskDlg::SetProgressMax);
    connect(editor, &TDrawTaskEditor::ProgressPositionChanged, this, &TDrawTaskDlg::SetProgressPosition);
    // These four signals are only relayed: the editor's request becomes the dialog's own signal,
    // so a receiver needs to know the dialog alone.
    connect(editor, &TDrawTaskEditor::BracketHideRequested, this, &TDrawTaskDlg::BracketHideRequested);
    connect(editor, &TDrawTaskEditor::BracketBuildRequested, this, &TDrawTaskDlg::BracketBuildRequested);
    connect(editor, &TDrawTaskEditor::BracketShowRequested, this, &TDrawTaskDlg::BracketShowRequested);
    connect(editor, &TDrawTaskEditor::BracketRebuildRequested, this, &TDrawTaskDlg::BracketRebuildRequested);
    // Every hinted control of the dialog waits the hint pause of the options, as the circles do.
    new THintPauseFilter(this, settings);

    // Brings icon, captions and visibility in step with the editor before it has sent a signal.
    // The panel, the tool buttons and the menu items must exist by now.
    ShowProtection(Editor.Protect);
    setMinimumSize(420, 300);
    resize(555, 375);
}

TDrawTaskDlg::~TDrawTaskDlg() = default;

// The pair dialog gets a pointer to the editor's own task, so its changes go straight into the
// task that is shown and drawn. The pointer to the sportsmen is taken as it is at this call. Null
// is allowed and leaves the dialog without pair editing.
void TDrawTaskDlg::SetLineInit(TLineInit* lineInit) {
    LineInit = lineInit;
    if (LineInit) {
        LineInit->Task = &Editor.Task;
        LineInit->Sportsmen = Editor.Sportsmen;
    }
}

// Both numbers are used directly as indexes into Panel->Shapes, so the caller must pass circles
// that exist. The result is kept before the reactivation and tells whether the pair was changed.
bool TDrawTaskDlg::EditPair(int first, int second) {
    if (!LineInit) return false;
    const bool changed = LineInit->EditPair(Panel->Shapes[first], Panel->Shapes[second]);
    // The dialog is active again once the pair dialog has closed.
    FormActivate();
    return changed;
}

void TDrawTaskDlg::SetHandDrawForm(THandDrawForm* handDraw) {
    HandDraw = handDraw;
    Editor.HandDraw = handDraw;
}

void TDrawTaskDlg::ShowTask() {
    Editor.Open();
    // The destructor reports the end to the editor however the function is left, even by an
    // exception out of exec.
    struct AfterShow {
        TDrawTaskEditor& Editor;
        ~AfterShow() { Editor.Closed(); }
    } after{Editor};
    // The dialog is reused, so it is centred anew at each opening, on the screen the main window
    // is on now, or on its own screen when there is no main window.
    if (QScreen* s = (MainWindow ? MainWindow->screen() : screen())) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    exec();
}

// Activation and layout.

void TDrawTaskDlg::FormActivate() {
    // Runs at showing, whenever the window becomes active again, and after the pair and options
    // dialogs. One opening can therefore call Editor.Activate several times.
    Editor.Activate();
    ClearTaskSB->setIcon(ImageList1[2]);
    DefaultTaskSB->setIcon(ImageList1[3]);
}

void TDrawTaskDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TDrawTaskDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only a gain in a
    // visible window counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) FormActivate();
}

// A resize of Client is only watched and still reaches it. Enter and Space in the list are used up
// here, so neither the list nor the dialog acts on them again. Without a current row the index
// passed on is -1.
bool TDrawTaskDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Client && event->type() == QEvent::Resize) LayOut();
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            ListBox1Choose(ListBox1->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The panel is a square at the left, with the list and the two buttons in a column beside it and
// the tool bar along the bottom. Example: Client 360 high, dialog 555 wide, buttons 25 high. The
// side is 300, the panel ends at 320, the column starts at 340 and is 555 - 300 - 80 = 175 wide.
// The buttons stand at 260 and 295, and the list reaches from 20 to 240.
void TDrawTaskDlg::LayOut() {
    // Resize events can still arrive while the application object is being destroyed; nothing is
    // laid out then.
    if (QCoreApplication::closingDown()) return;
    QWidget* controls[] = {BeginDrawButt, BitBtn1, ListBox1};
    for (QWidget* w : controls)
        w->hide();
    // Of the 60 pixels, 20 are the gap above the panel and 40 lie below it, where the bar takes
    // 33. In a very low window the side stays at 0 instead of going negative.
    const int side = Client->height() - 60 > 0 ? Client->height() - 60 : 0;
    Panel->setGeometry(20, 20, side, side);
    const int panelBottom = 20 + side;
    const int listLeft = 20 + side + 20;
    const int listWidth = width() - side - 80;
    const int buttonHeight = qMax(25, BeginDrawButt->sizeHint().height());
    // The buttons keep at least 150 pixels for their captions even when the list gets narrower or
    // vanishes.
    const int buttonWidth = qMax(listWidth, 150);
    const int beginTop = panelBottom - 2 * buttonHeight - 10;
    BeginDrawButt->setGeometry(listLeft, beginTop, buttonWidth, buttonHeight);
    BitBtn1->setGeometry(listLeft, panelBottom - buttonHeight, buttonWidth, buttonHeight);
    ListBox1->setGeometry(listLeft, 20, listWidth > 0 ? listWidth : 0, qMax(0, beginTop - 20 - 20));
    for (QWidget* w : controls)
        w->show();
    Panel1->setGeometry(0, Client->height() - 33, Client->width(), 33);
    LayOutBar();
}

void TDrawTaskDlg::LayOutBar() {
    const int h = 25;
    const int top = (Panel1->height() - h) / 2;
    // The protection button keeps its place whatever its caption.
    const QString caption = ProtectSB->text();
    ProtectSB->setText(ProtectCaption(0));
    // A size hint belongs to the text set at the moment, so both captions are put in for measuring
    // and the wider one counts. The caption that was showing is then put back.
    int protectWidth = ProtectSB->sizeHint().width();
    ProtectSB->setText(ProtectCaption(1));
    protectWidth = qMax(protectWidth, ProtectSB->sizeHint().width());
    ProtectSB->setText(caption);
    ProtectSB->setGeometry(4, top, protectWidth, h);
    const int clearLeft = 4 + protectWidth + 8;
    ClearTaskSB->setGeometry(clearLeft, top, ClearTaskSB->sizeHint().width(), h);
    // QRect::right() is the last pixel inside, hence the + 1 before the gap of 8. A clearing
    // button at 100 with a width of 80 has right() 179, and the next button starts at 188.
    DefaultTaskSB->setGeometry(ClearTaskSB->geometry().right() + 1 + 8, top,
                               DefaultTaskSB->sizeHint().width(), h);
    // Shown while a draw runs, in the place of the clearing button.
    ProgressBar1->setGeometry(ClearTaskSB->geometry().adjusted(0, 4, 0, -4));
}

// Commands.

void TDrawTaskDlg::BeginDrawButtClick() {
    // The dialog closes after the draw, whatever happened.
    Editor.StartDraw();
    // accept() ends in done(), so Editor.CloseQuery runs after the draw here too.
    accept();
}

void TDrawTaskDlg::HandDrawItemClick() {
    // The manual draw takes the same path as the automatic one; the flag tells them apart and must
    // be set before StartDraw is called.
    Editor.HandDrawPending = true;
    BeginDrawButtClick();
}

void TDrawTaskDlg::BitBtn1Click() {
    // Only the close button and the close menu item report this. Esc and the cross of the title
    // bar go straight to reject() and reach the editor through done() alone.
    Editor.CloseByButton();
    reject();
}

// The common exit: accept(), reject(), Esc and the title bar's cross all arrive here. The editor
// is told first, while the dialog is still on the screen.
void TDrawTaskDlg::done(int result) {
    Editor.CloseQuery();
    QDialog::done(result);
}

void TDrawTaskDlg::ProtectSBClick() {
    // No control is touched here; ShowProtection does that when the editor sends ProtectionShown.
    Editor.ToggleProtection();
}

void TDrawTaskDlg::ClearTaskSBClick() {
    Editor.ClearTask();
}

void TDrawTaskDlg::DefaultTaskSBClick() {
    Editor.DefaultTask();
}

void TDrawTaskDlg::OptionsItemClick() {
    {
        // The options work directly on the editor's settings, task and teams. The inner block
        // destroys the options dialog, and its connections with it, before FormActivate runs.
        TTaskOptions options(Editor.Settings, &Editor.Task, &Editor.Teams, Editor.Sportsmen, this);
        connect(&options.Model, &TTaskOptionsModel::PanelReloadRequested, this,
                [this] { LoadPanel(Editor.Sportsmen, &Editor.Task); });
        connect(&options.Model, &TTaskOptionsModel::PanelRepaintRequested, Panel,
                [this] { Panel->update(); });
        options.Run();
    }
    FormActivate();
}

void TDrawTaskDlg::ListBox1Choose(int index) {
    // The editor decides first whether the choice counts. The same index serves for the list row
    // and the circle, so list and panel must keep the same order.
    if (Editor.ListChosen(index)) Panel->ChooseByIndex(index);
}

// What the editor tells the dialog's controls.

void TDrawTaskDlg::FillSportsmenList(const QStringList& lines) {
    ListBox1->clear();
    ListBox1->addItems(lines);
    // Makes the first sportsman current, so that Enter or Space has a row to act on; an empty list
    // is left without one.
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

void TDrawTaskDlg::LoadPanel(TSpList* list, TCLineList* task) {
    Panel->LoadPanel(list, task);
    // Set after the loading, so that the circles just loaded follow the protection that holds now.
    Panel->SetShapesEnabled(!Editor.IsProtected());
}

void TDrawTaskDlg::RepaintPanel() {
    // The pairs the draw adds after "Прдолжить" appear on the panel.
    Panel->update();
}

// Only state 1 means editable; any other value locks. Locked, the commands that clear or rebuild
// the task disappear from both bar and menu, and the circles are disabled.
void TDrawTaskDlg::ShowProtection(int state) {
    const bool editable = state == 1;
    ProtectSB->setIcon(ImageList1[editable ? 1 : 0]);
    ProtectSB->setText(ProtectCaption(state));
    SetProtectItem->setText(ProtectCaption(state));
    for (QWidget* w : {static_cast<QWidget*>(ClearTaskSB), static_cast<QWidget*>(DefaultTaskSB)})
        w->setVisible(editable);
    ClearTaskItem->setVisible(editable);
    DefaultTaskItem->setVisible(editable);
    Panel->SetShapesEnabled(editable);
}

void TDrawTaskDlg::SetProgressVisible(bool visible) {
    ProgressBar1->setVisible(visible);
    // The bar lies exactly over the clearing button's place, so it has to be lifted above it to be
    // seen.
    if (visible) ProgressBar1->raise();
}

void TDrawTaskDlg::SetProgressMax(int max) {
    // QProgressBar takes a range of 0 to 0 as unknown length and shows a busy bar instead of a
    // position.
    ProgressBar1->setRange(0, max);
}

void TDrawTaskDlg::SetProgressPosition(int position) {
    ProgressBar1->setValue(position);
    // The draw runs without returning to the event loop: the bar is painted at once.
    ProgressBar1->repaint();
}

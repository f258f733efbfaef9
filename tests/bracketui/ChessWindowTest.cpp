// The bracket window: its cells as controls, deciding bouts by mouse and keyboard, the modal showing for
// the main window and the showing after a draw, saving when it loses activation, scrolling, and its place
// among the main window's dialogs.
#include "app/ui/BracketWiring.h"
#include "app/ui/Main.h"
#include "bracket/BracketFixture.h"
#include "bracket/ChessPaint.h"
#include "bracket/ui/ChessWnd.h"
#include "bracket/ui/SetWinn.h"
#include "reports/Preview.h"
#include "support/Modal.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <tuple>

class ChessWindowTest : public BracketTest {
public:
    TChessWin Win{&View, &Work};
    int Closed = 0;

    void SetUp() override {
        BracketTest::SetUp();
        Win.Panel.ResultPrompt = &Results;
        QObject::connect(&Win, &TChessWin::Closed, [this] { ++Closed; });
    }
    void TearDown() override {
        Win.hide();
        BracketTest::TearDown();
    }

    TSpR* WM(int level, int position) const { return Win.Panel.Cells[level][position]; }
    TSpRControl* Control(const TSpR* cell) const { return Win.ControlOf(cell); }
    // The five of the worked example drawn and shown, 5 having beaten 1.
    void ShowFive() {
        MakeCategory(FivePeople());
        Win.ShowAfterDraw(View.Sportsmen);
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
        Win.DecideBout(WM(2, 1));
        ASSERT_EQ(NumberIn(WM(2, 1)), 5);
    }
};

TEST_F(ChessWindowTest, CellsAreControlsOnThePanel) {
    MakeCategory(13);
    Win.BuildAfterDraw(View.Sportsmen);
    EXPECT_EQ(Win.windowTitle(), "\"Шахматка\"");
    ASSERT_EQ(Win.Controls().size(), Win.Panel.CellList.size());
    for (const TSpR* cell : Win.Panel.CellList) {
        const TSpRControl* c = Control(cell);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->geometry(),
                  QRect(cell->Bounds.Left, cell->Bounds.Top, cell->Bounds.Width, cell->Bounds.Height))
            << Label(cell);
        EXPECT_EQ(c->isEnabled(), cell->Enabled) << Label(cell);
    }
    EXPECT_TRUE(Control(WM(3, 1))->isEnabled());
    EXPECT_FALSE(Control(WM(2, 1))->isEnabled());
    EXPECT_EQ(Win.PanelWidget->size(), QSize(Win.Rects.HorzRange, Win.Rects.VertRange));
    EXPECT_EQ(Win.CloseButton->geometry(), QRect(0, 0, 90, 25));
    EXPECT_EQ(Win.CloseButton->text(), "Закрыть");
    QStringList menu;
    for (QAction* a : Win.PopupMenu->actions())
        menu.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{"Отменить последнее действие", "-", "Увеличить", "Уменьшить",
                                 "По размеру окна", "-", "Показать задание", "-", "Закрыть"}));

    // A new build replaces the controls; the old ones no longer show a cell.
    QPointer<TSpRControl> old = Control(WM(3, 1));
    MakeCategory(5);
    Win.BuildAfterDraw(View.Sportsmen);
    EXPECT_EQ(Win.Controls().size(), 25);
    EXPECT_TRUE(!old || !old->Cell);
}

TEST_F(ChessWindowTest, BoutsAreDecidedByMouseAndKeyboard) {
    ShowFive();
    ASSERT_TRUE(Win.isVisible());
    const qsizetype asked = Results.Asked.size();

    // A cell whose contestants are not both known takes no double click.
    QTest::mouseDClick(Control(WM(0, 1)), Qt::LeftButton);
    EXPECT_EQ(Results.Asked.size(), asked);

    // Semifinal A by double click, semifinal B by Enter, group A's bout by Space.
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(3), 1, 5));
    QTest::mouseDClick(Control(WM(1, 1)), Qt::LeftButton);
    EXPECT_EQ(NumberIn(WM(1, 1)), 3);
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(2), 7, 7));
    QTest::keyClick(Control(WM(1, 2)), Qt::Key_Return);
    EXPECT_EQ(NumberIn(WM(1, 2)), 2);
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(4), 0, 10));
    QTest::keyClick(Control(Win.Panel.Repechage[1][1][1]), Qt::Key_Space);
    EXPECT_EQ(NumberIn(Win.Panel.Repechage[1][1][1]), 4);
    ASSERT_EQ(Results.Asked.size(), asked + 3);
    EXPECT_EQ(Results.Asked.last().Caption, "Назначение победителя  (Утешительные встречи, группа \"А\")");
    EXPECT_EQ(Control(WM(0, 1))->isEnabled(), true);
    EXPECT_EQ(DiskChess(), Win.Panel.ChessLines());

    // Enter on the close button decides nothing and does not close; Esc in a cell closes the window.
    QTest::keyClick(Win.CloseButton, Qt::Key_Return);
    EXPECT_EQ(Results.Asked.size(), asked + 3);
    EXPECT_TRUE(Win.isVisible());
    QTest::keyClick(Control(WM(0, 1)), Qt::Key_Escape);
    EXPECT_FALSE(Win.isVisible());
    EXPECT_EQ(Closed, 1);
}

// The arrow keys go from bout to bout, over the cells where nothing can be entered; Enter then opens the
// result dialog of the bout reached.
TEST_F(ChessWindowTest, ArrowKeysMoveBetweenTheEnabledBouts) {
    // Eight: the quarter-finals 1 and 3 on the left half, 2 and 4 on the right, the semifinals between.
    MakeCategory(8);
    Win.ShowAfterDraw(View.Sportsmen);
    ASSERT_TRUE(Win.isVisible());
    const auto press = [&](TSpR* from, Qt::Key key) {
        Control(from)->setFocus();
        QTest::keyClick(Control(from), key);
        const auto* c = qobject_cast<TSpRControl*>(Win.focusWidget());
        return c ? c->Cell : nullptr;
    };
    const struct {
        int From;
        Qt::Key Key;
        int To; // the quarter-final reached; where none lies that way, the one it was in
    } moves[] = {
        {1, Qt::Key_Down, 3},  {3, Qt::Key_Up, 1},    {3, Qt::Key_Down, 3}, {1, Qt::Key_Up, 1},
        {1, Qt::Key_Right, 2}, {2, Qt::Key_Left, 1},  {4, Qt::Key_Left, 3}, {1, Qt::Key_Left, 1},
        {2, Qt::Key_Right, 2}, {2, Qt::Key_Down, 4},
    };
    for (const auto& m : moves)
        EXPECT_EQ(press(WM(2, m.From), m.Key), WM(2, m.To)) << m.From << " key " << m.Key;

    // Two quarter-finals decided by Enter open the semifinal between them: Right reaches it, Left comes back,
    // Enter opens its result dialog.
    const qsizetype asked = Results.Asked.size();
    for (int position : {1, 3}) {
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(WM(2, position)->Child1->Sportsman, 3, 0));
        QTest::keyClick(Control(WM(2, position)), Qt::Key_Return);
    }
    ASSERT_EQ(Results.Asked.size(), asked + 2);
    ASSERT_TRUE(Control(WM(1, 1))->isEnabled());
    EXPECT_EQ(press(WM(2, 1), Qt::Key_Right), WM(1, 1));
    const TSpR* back = press(WM(1, 1), Qt::Key_Left);
    EXPECT_TRUE(back == WM(2, 1) || back == WM(2, 3));
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(WM(2, 1)->Sportsman, 2, 1));
    QTest::keyClick(Control(press(WM(2, 3), Qt::Key_Right)), Qt::Key_Enter);
    ASSERT_EQ(Results.Asked.size(), asked + 3);
    EXPECT_EQ(Results.Asked.last().Caption, "Назначение победителя  ( 1/2 финала )");
    EXPECT_EQ(WM(1, 1)->Sportsman, WM(2, 1)->Sportsman);
}

// "Отменить последнее действие": a button beside "Закрыть", a pop-up item and Ctrl+Z, offered while this
// showing of the bracket has a step to take back.
TEST_F(ChessWindowTest, UndoByButtonMenuAndKeyboard) {
    MakeCategory(FivePeople());
    Win.ShowAfterDraw(View.Sportsmen);
    QPushButton* button = Win.UndoButton;
    EXPECT_EQ(button->text(), "Отменить последнее действие");
    EXPECT_EQ(Win.UndoItem->text(), "Отменить последнее действие");
    EXPECT_EQ(Win.UndoItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Beside the close button, as high, and wide enough for its text.
    EXPECT_EQ(button->y(), 0);
    EXPECT_EQ(button->height(), Win.CloseButton->height());
    EXPECT_GT(button->x(), Win.CloseButton->geometry().right());
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()) + 16);
    EXPECT_LE(button->geometry().right(), Win.PanelWidget->width());
    for (const QWidget* c : Win.Controls())
        EXPECT_FALSE(c->geometry().intersects(button->geometry()));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(Win.UndoItem->isEnabled());

    const QStringList placed = DiskChess();
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
    Win.DecideBout(WM(2, 1));
    const QStringList first = DiskChess();
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(3), 1, 5));
    Win.DecideBout(WM(1, 1));
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(2), 7, 7));
    Win.DecideBout(WM(1, 2));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(Win.UndoItem->isEnabled());

    // Ctrl+Z in a cell, the button, the pop-up item.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win));
    TSpRControl* cell = Control(WM(2, 1));
    cell->setFocus();
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(WM(1, 2)->Sportsman, nullptr);
    EXPECT_EQ(NumberIn(WM(1, 1)), 3);
    button->click();
    EXPECT_EQ(WM(1, 1)->Sportsman, nullptr);
    EXPECT_EQ(DiskChess(), first);
    EXPECT_FALSE(Control(WM(0, 1))->isEnabled());
    Win.UndoItem->trigger();
    EXPECT_EQ(WM(2, 1)->Sportsman, nullptr);
    EXPECT_TRUE(Control(WM(2, 1))->isEnabled());
    EXPECT_EQ(DiskChess(), placed);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(Win.UndoItem->isEnabled());
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DiskChess(), placed);
    EXPECT_TRUE(Win.isVisible());
    EXPECT_TRUE(Said.Log.isEmpty());

    // The next showing starts with nothing to take back.
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
    Win.DecideBout(WM(2, 1));
    EXPECT_TRUE(button->isEnabled());
    Win.ShowAfterDraw(View.Sportsmen);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(ChessWindowTest, ShownModallyRestoredFromTheWorkFile) {
    ShowFive();
    Win.HideWindow();
    EXPECT_EQ(Closed, 0);
    Win.Panel.Editable = false;
    bool checked = false;
    QTimer::singleShot(0, &Win, [&] {
        checked = true;
        EXPECT_TRUE(Win.isVisible());
        EXPECT_EQ(Win.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(Win.Panel.Editable);
        EXPECT_EQ(NumberIn(WM(2, 1)), 5);
        EXPECT_EQ(WM(2, 1)->Score1, 3);
        // The view's sportsmen were rebuilt for the bracket.
        EXPECT_TRUE(View.Sportsmen->Contains(WM(2, 1)->Sportsman));
        Win.CloseButton->click();
    });
    Win.ShowForWork();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Win.isVisible());
    EXPECT_EQ(Closed, 1);
    EXPECT_TRUE(Said.Log.isEmpty());
}

// A saved bracket that cannot be restored and is kept (Нет): the fresh bracket is shown for reading only;
// no bout is decided, and neither the work file nor the tournament file is written while it is shown.
TEST_F(ChessWindowTest, KeptBracketIsShownReadOnly) {
    ShowFive();
    Win.HideWindow();
    Closed = 0;
    View.Base->CurrentFile = Dir.Path("cup.trn");
    TWorkFile disk;
    disk.SetFileName(Work.FileName);
    disk.GetChessLines(Category).removeLast();
    ASSERT_TRUE(disk.Save());
    Work.SetFileName(QString());
    Work.SetFileName(Dir.Path("cup.wrk"));
    const QByteArray saved = Dir.Read("cup.wrk");
    Said.Answers = {Answer::No};
    bool checked = false;
    QTimer::singleShot(0, &Win, [&] {
        checked = true;
        EXPECT_TRUE(Win.Panel.ReadOnly);
        EXPECT_EQ(Win.windowTitle(), "\"Шахматка\" (только просмотр)");
        for (const TSpRControl* c : Win.Controls())
            EXPECT_FALSE(c->isEnabled()) << Label(c->Cell);
        const qsizetype asked = Results.Asked.size();
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(1), 3, 0));
        QTest::mouseDClick(Control(WM(2, 1)), Qt::LeftButton);
        Win.DecideBout(WM(2, 1));
        EXPECT_EQ(Results.Asked.size(), asked);
        EXPECT_EQ(WM(2, 1)->Sportsman, nullptr);
        QEvent deactivated(QEvent::ActivationChange);
        QApplication::sendEvent(&Win, &deactivated);
        Win.CloseButton->click();
    });
    Win.ShowForWork();
    ASSERT_TRUE(checked);
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(Dir.Read("cup.wrk"), saved);
    EXPECT_FALSE(Dir.Exists("cup.trn"));
    Results.Answers.clear();

    // Replaced the next time (Да): a fresh bracket for work again.
    Said.Answers = {Answer::Yes};
    QTimer::singleShot(0, &Win, [&] { Win.CloseButton->click(); });
    Win.ShowForWork();
    EXPECT_FALSE(Win.Panel.ReadOnly);
    EXPECT_EQ(Win.windowTitle(), "\"Шахматка\"");
    EXPECT_EQ(DiskChess(), Win.Panel.ChessLines());
}

TEST_F(ChessWindowTest, TooManySportsmenAreNotShown) {
    MakeCategory(65);
    Win.ShowForWork();
    EXPECT_FALSE(Win.isVisible());
    EXPECT_EQ(Closed, 1);
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_TRUE(Said.LastText().startsWith("Участников в весовой категории: 65."));
}

// After a draw the bracket starts again, shown without modality of its own: beside the draw task dialog,
// which still waits for its answer, the person works in either, and the main window waits. Once the dialog
// has closed the bracket stands over the main window, which still waits until the bracket is closed.
TEST_F(ChessWindowTest, AfterADrawTheBracketStartsAgainBesideTheTaskDialog) {
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.show();
    TChessWin win(&View, &Work, &main);
    win.Panel.ResultPrompt = &Results;
    MakeCategory(FivePeople());
    win.ShowAfterDraw(View.Sportsmen);
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
    win.DecideBout(win.Panel.Cells[2][1]);
    // Over the main window, which waits; nothing else is open.
    EXPECT_TRUE(TakesKeys(&win));
    EXPECT_FALSE(TakesKeys(&main));
    EXPECT_EQ(win.StandsBeside(), nullptr);

    // Drawn again in the open draw task dialog.
    QDialog task(&main);
    task.setWindowModality(Qt::ApplicationModal);
    task.show();
    win.ShowAfterDraw(View.Sportsmen);
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(win.windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), &task);
    EXPECT_EQ(win.StandsBeside(), &task);
    EXPECT_TRUE(TakesKeys(&win));
    EXPECT_TRUE(TakesKeys(&task));
    EXPECT_FALSE(TakesKeys(&main));
    EXPECT_EQ(win.Panel.Cells[2][1]->Sportsman, nullptr);
    EXPECT_EQ(win.Panel.Cells[2][2]->Sportsman, No(2));
    EXPECT_EQ(DiskChess().value(3), "nil;");
    // A bout is decided there with the dialog open, from the keyboard.
    TSpRControl* bout = win.ControlOf(win.Panel.Cells[2][1]);
    ASSERT_TRUE(bout && bout->isEnabled());
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(1), 3, 0));
    QTest::keyClick(bout, Qt::Key_Return);
    EXPECT_EQ(win.Panel.Cells[2][1]->Sportsman, No(1));

    // The dialog closes: the bracket stays, over the main window.
    task.hide();
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(win.StandsBeside(), nullptr);
    EXPECT_EQ(win.parentWidget(), &main);
    EXPECT_EQ(QApplication::activeModalWidget(), &win);
    EXPECT_TRUE(TakesKeys(&win));
    EXPECT_FALSE(TakesKeys(&main));
    EXPECT_EQ(win.Panel.Cells[2][1]->Sportsman, No(1));

    // Closed beside the dialog, it belongs to the main window again; the main window takes the keys.
    task.show();
    win.ShowAfterDraw(View.Sportsmen);
    ASSERT_EQ(win.StandsBeside(), &task);
    win.CloseButton->click();
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(win.parentWidget(), &main);
    task.hide();
    EXPECT_TRUE(TakesKeys(&main));
}

// Beside the draw task dialog the bracket may be worked on after the dialog rebuilt the view's sportsmen
// objects (it does at every opening and for "Командный разброс"): the bracket is built again from the work
// file before the bout is asked for, so the result dialog and the places get the sportsmen as they are now.
TEST_F(ChessWindowTest, BesideTheTaskDialogABoutAfterTheSportsmenWereRebuilt) {
    QWidget main;
    main.show();
    TChessWin win(&View, &Work, &main);
    win.Panel.ResultPrompt = &Results;
    MakeCategory(FivePeople());
    QDialog task(&main);
    task.setWindowModality(Qt::ApplicationModal);
    task.show();
    win.ShowAfterDraw(View.Sportsmen);
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(5), 0, 3));
    win.DecideBout(win.Panel.Cells[2][1]);
    const QStringList decided = win.Panel.ChessLines();

    View.Sportsmen->MakeList();
    ASSERT_TRUE(win.Panel.SportsmenRebuilt());
    TSpRControl* semifinal = win.ControlOf(win.Panel.Cells[1][1]); // 5 against 3
    ASSERT_TRUE(semifinal && semifinal->isEnabled());
    Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(3), 5, 1));
    QTest::keyClick(semifinal, Qt::Key_Space);
    ASSERT_FALSE(Results.Asked.isEmpty());
    EXPECT_TRUE(View.Sportsmen->Contains(Results.Asked.last().First));
    EXPECT_TRUE(View.Sportsmen->Contains(Results.Asked.last().Second));
    EXPECT_FALSE(win.Panel.SportsmenRebuilt());
    EXPECT_EQ(win.Panel.Cells[1][1]->Sportsman, No(3));
    EXPECT_EQ(win.Panel.Cells[2][1]->Sportsman, No(5));
    EXPECT_EQ(Place(5), "3");
    EXPECT_EQ(DiskChess(), win.Panel.ChessLines());
    EXPECT_NE(DiskChess(), decided);

    // Taking back after another rebuild: the steps of the old objects are gone, nothing changes.
    View.Sportsmen->MakeList();
    const QStringList before = DiskChess();
    win.UndoLast();
    EXPECT_EQ(win.Panel.ChessLines(), before);
    EXPECT_TRUE(View.Sportsmen->Contains(win.Panel.Cells[1][1]->Sportsman));
    task.hide();
    win.CloseButton->click();
}

// The draw task dialog rebuilds the view's sportsmen objects; when it closes over the shown bracket, the
// bracket is built again from them and keeps every result entered.
TEST_F(ChessWindowTest, ClosingTheTaskDialogKeepsTheResults) {
    ShowFive();
    const QStringList before = Win.Panel.ChessLines();
    View.Sportsmen->MakeList();
    Win.RebuildPanel();
    EXPECT_EQ(Win.Panel.ChessLines(), before);
    EXPECT_EQ(NumberIn(WM(2, 1)), 5);
    EXPECT_TRUE(View.Sportsmen->Contains(WM(2, 1)->Sportsman));
    EXPECT_EQ(DiskChess(), before);
    EXPECT_TRUE(Win.PanelWidget->isVisible());
}

TEST_F(ChessWindowTest, SavedWhenTheWindowLosesActivation) {
    ShowFive();
    View.Base->CurrentFile = Dir.Path("cup.trn");
    const QStringList before = Win.Panel.ChessLines();
    // The draw task dialog opens over the window: the view is sorted and its sportsmen objects rebuilt
    // before the window hears that it is no longer active.
    View.SortByColumn(ColSurname);
    View.SortByColumn(ColSurname);
    View.Sportsmen->MakeList();
    Work.GetChessLines(Category).clear();
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(&Win, &deactivated);
    EXPECT_EQ(DiskChess(), before);
    EXPECT_TRUE(Dir.Exists("cup.trn"));

    // A hidden window, or a bracket built for printing, saves nothing.
    QFile::remove(Dir.Path("cup.trn"));
    Win.HideWindow();
    Win.SaveOnDeactivation();
    EXPECT_FALSE(Dir.Exists("cup.trn"));
}

// Deciding, clearing and undoing in the window, then closing it by any of its ways: the tournament file
// holds the places the bracket shows the moment the window is gone.
TEST_F(ChessWindowTest, ClosingWritesThePlacesToTheTournamentFile) {
    const auto diskPlaces = [&] {
        TKelStrGrid view;
        TKelBaseGrid& disk = *view.Base;
        EXPECT_TRUE(disk.LoadFile(Dir.Path("cup.trn")));
        QStringList places;
        for (int n = 1; n <= 5; ++n)
            for (int r = 1; r < disk.RowCount(); ++r)
                if (disk.Cell(ColWeight, r) == Category && disk.Cell(ColStartNumber, r) == QString::number(n))
                    places.append(disk.Cell(ColPlace, r));
        return places;
    };
    const QStringList decided{"5", "2", "1", "3", "3"};
    const QStringList finalCleared{"5", "б/м", "б/м", "3", "3"};
    // The five bouts of the worked example, then the window is closed.
    MakeCategory(FivePeople());
    View.Base->CurrentFile = Dir.Path("cup.trn");
    Win.ShowAfterDraw(View.Sportsmen);
    for (const auto& [cell, winner, first, second] :
         std::vector<std::tuple<TSpR*, int, int, int>>{{WM(2, 1), 5, 0, 3},
                                                       {WM(1, 1), 3, 1, 5},
                                                       {WM(1, 2), 2, 7, 7},
                                                       {Win.Panel.Repechage[1][1][1], 4, 0, 10},
                                                       {WM(0, 1), 3, 3, 1}}) {
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(winner), first, second));
        Win.DecideBout(cell);
    }
    QFile::remove(Dir.Path("cup.trn"));
    Win.CloseButton->click();
    EXPECT_EQ(diskPlaces(), decided);

    struct Case {
        const char* Way;
        bool Undo;
        std::function<void()> Close;
        QStringList Places;
    } cases[] = {
        {"the close button", false, [&] { Win.CloseButton->click(); }, finalCleared},
        {"Esc", true, [&] { QTest::keyClick(Win.CloseButton, Qt::Key_Escape); }, decided},
        {"the pop-up item", false, [&] { Win.CloseItem->trigger(); }, finalCleared},
        {"the close box", true, [&] { Win.close(); }, decided},
    };
    for (const Case& c : cases) {
        bool shown = false;
        QTimer::singleShot(0, &Win, [&] {
            shown = true;
            // The final is taken back ("Очистить"), and perhaps that is undone.
            Results.Answers.push_back(ScriptedBoutResultPrompt::Clear());
            Win.DecideBout(WM(0, 1));
            if (c.Undo) Win.UndoItem->trigger();
            c.Close();
        });
        Win.ShowForWork();
        ASSERT_TRUE(shown) << c.Way;
        EXPECT_FALSE(Win.isVisible()) << c.Way;
        EXPECT_EQ(diskPlaces(), c.Places) << c.Way;
        // The work file says the same.
        EXPECT_EQ(DiskChess(), Win.Panel.ChessLines()) << c.Way;
        if (c.Undo) continue;
        QTimer::singleShot(0, &Win, [&] {
            Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(3), 3, 1));
            Win.DecideBout(WM(0, 1));
            Win.CloseButton->click();
        });
        Win.ShowForWork();
        EXPECT_EQ(diskPlaces(), decided) << c.Way;
    }
}

TEST_F(ChessWindowTest, PageKeysAndEdgeScrolling) {
    MakeCategory(64);
    Win.ShowAfterDraw(View.Sportsmen);
    Win.setGeometry(0, 0, 700, 500);
    Win.SetZoom(1);
    QApplication::processEvents();
    QScrollBar* h = Win.ChessBox->horizontalScrollBar();
    QScrollBar* v = Win.ChessBox->verticalScrollBar();
    ASSERT_GT(h->maximum(), 100);
    ASSERT_GT(v->maximum(), 100);
    h->setValue(0);
    v->setValue(0);
    const int w = QFontMetrics(Win.font()).horizontalAdvance(QStringLiteral("WWWWW"));
    TSpRControl* cell = Control(WM(5, 1));
    ASSERT_TRUE(cell->isEnabled());
    QTest::keyClick(cell, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), w);
    QTest::keyClick(cell, Qt::Key_PageUp);
    QTest::keyClick(cell, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(Win.CloseButton, Qt::Key_End);
    EXPECT_EQ(h->value(), w);
    QTest::keyClick(cell, Qt::Key_Home);
    EXPECT_EQ(h->value(), 0);

    // In the right sixth of the visible part every move scrolls 10 pixels on, up to the end of the range.
    const int width = Win.ChessBox->viewport()->width();
    const int height = Win.ChessBox->viewport()->height();
    Win.EdgeScroll(QPoint(width / 2, height / 2));
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
    for (int i = 1; i <= 3; ++i) {
        Win.EdgeScroll(QPoint(h->value() + width - 5, v->value() + height / 2));
        EXPECT_EQ(h->value(), 10 * i);
    }
    for (int i = 0; i < 1000; ++i)
        Win.EdgeScroll(QPoint(h->value() + width - 5, v->value() + height - 5));
    EXPECT_EQ(h->value(), h->maximum());
    EXPECT_EQ(v->value(), v->maximum());
    Win.EdgeScroll(QPoint(h->value() + 2, v->value() + 2));
    EXPECT_EQ(h->value(), h->maximum() - 10);
    EXPECT_EQ(v->value(), v->maximum() - 10);
}

TEST_F(ChessWindowTest, ThePanelFollowsTheWindowAndZooms) {
    // Two sportsmen in a window of 800 x 600: the bracket opens at its own size.
    MakeCategory(2);
    Win.ShowAfterDraw(View.Sportsmen);
    Win.setGeometry(0, 0, 800, 600);
    QApplication::processEvents();
    EXPECT_TRUE(Win.FollowsWindow());
    EXPECT_DOUBLE_EQ(Win.Zoom(), 1);
    const auto expectInProportion = [&] {
        const QFont f = Win.PanelFont();
        EXPECT_EQ(f.pixelSize(), int(std::lround(11 * Win.Zoom())));
        EXPECT_EQ(Win.Rects.RowH, PanelRowHeight(f));
        EXPECT_EQ(Win.Rects.CellW, PanelCellWidth(f));
        EXPECT_EQ(Win.Rects.Gap, int(std::lround(10 * Win.Zoom())));
        EXPECT_GE(Win.Rects.GroupACaption.Top, Win.CloseButton->geometry().bottom());
        for (const TSpR* cell : Win.Panel.CellList)
            EXPECT_EQ(Control(cell)->geometry(),
                      QRect(cell->Bounds.Left, cell->Bounds.Top, cell->Bounds.Width, cell->Bounds.Height))
                << Label(cell);
    };
    expectInProportion();
    const double fitted = Win.Zoom();

    // Ctrl+plus and Ctrl+minus step along the zoom ladder and the window no longer refits it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win));
    TSpRControl* focus = Control(WM(0, 1));
    ASSERT_TRUE(focus->isEnabled());
    focus->setFocus();
    ASSERT_TRUE(focus->hasFocus());
    QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FALSE(Win.FollowsWindow());
    EXPECT_DOUBLE_EQ(Win.Zoom(), SteppedPanelZoom(fitted, 1));
    expectInProportion();
    EXPECT_TRUE(focus->hasFocus());
    EXPECT_EQ(Win.ZoomLabel->text(), QStringLiteral("Масштаб: %1 %").arg(std::lround(Win.Zoom() * 100)));
    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Win.Zoom(), SteppedPanelZoom(SteppedPanelZoom(fitted, 1), -2));
    Win.setGeometry(0, 0, 700, 500);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Win.Zoom(), SteppedPanelZoom(SteppedPanelZoom(fitted, 1), -2));

    // Ctrl+wheel over the bracket zooms a step a notch (a wheel turned over a cell goes on to the scroll
    // box's view; sent by the test, it goes there directly); the wheel alone scrolls.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWidget* viewport = Win.ChessBox->viewport();
        QWheelEvent e(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    };
    const double before = Win.Zoom();
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Win.Zoom(), SteppedPanelZoom(before, 1));
    wheel(-240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Win.Zoom(), SteppedPanelZoom(SteppedPanelZoom(before, 1), -2));
    const double unchanged = Win.Zoom();
    wheel(-120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(Win.Zoom(), unchanged);

    // 50 % .. 400 %.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Win.Zoom(), MinPanelZoom);
    EXPECT_FALSE(Win.ZoomOutItem->isEnabled());
    expectInProportion();
    for (int i = 0; i < 20; ++i)
        Win.ZoomInItem->trigger();
    EXPECT_DOUBLE_EQ(Win.Zoom(), MaxPanelZoom);
    EXPECT_FALSE(Win.ZoomInItem->isEnabled());
    expectInProportion();

    // The zoom chosen stays with its category: another category opens fitted to the window, and the first
    // one comes back at the zoom chosen for it.
    const double chosen = Win.Zoom();
    View.CurrentWeightCategory = QStringLiteral("70 кг");
    MakeCategory(2);
    View.CurrentWeightCategory = QStringLiteral("70 кг");
    Win.BuildAfterDraw(View.Sportsmen);
    EXPECT_TRUE(Win.FollowsWindow());
    EXPECT_DOUBLE_EQ(Win.Zoom(), 1);
    MakeCategory(2);
    Win.BuildAfterDraw(View.Sportsmen);
    EXPECT_FALSE(Win.FollowsWindow());
    EXPECT_DOUBLE_EQ(Win.Zoom(), chosen);

    // "По размеру окна" (Ctrl+0) follows the window again, for this category from now on.
    QTest::keyClick(Control(WM(0, 1)), Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(Win.FollowsWindow());
    EXPECT_DOUBLE_EQ(Win.Zoom(), 1);
    Win.BuildAfterDraw(View.Sportsmen);
    EXPECT_TRUE(Win.FollowsWindow());

    // A bracket too large for the window at its own size opens at the largest zoom down to 70 % at which it
    // fits; a larger one at 70 %, and it scrolls.
    MakeCategory(12);
    Win.setGeometry(0, 0, 1280, 900);
    Win.BuildAfterDraw(View.Sportsmen);
    QApplication::processEvents();
    const QSize box = Win.ChessBox->maximumViewportSize();
    EXPECT_LT(Win.Zoom(), 1);
    EXPECT_GE(Win.Zoom(), MinFitPanelZoom);
    EXPECT_LE(Win.PanelWidget->width(), box.width());
    EXPECT_LE(Win.PanelWidget->height(), box.height());
    EXPECT_FALSE(Win.ChessBox->horizontalScrollBar()->isVisible());
    EXPECT_GT(Win.PanelWidget->width(), box.width() * 95 / 100);
    MakeCategory(64);
    Win.BuildAfterDraw(View.Sportsmen);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Win.Zoom(), MinFitPanelZoom);
    EXPECT_EQ(Win.PanelFont().pixelSize(), 8);
}

TEST(PanelZoomTest, FitAndLadder) {
    struct Fit {
        int Width, Height, ViewWidth, ViewHeight;
        double Zoom;
    } fits[] = {{500, 300, 1000, 900, 1.0},  {100, 100, 1000, 1000, 1.0}, {1000, 600, 900, 800, 0.9},
                {1000, 600, 1000, 480, 0.8}, {1800, 1200, 1000, 700, 0.7},  {0, 0, 1000, 1000, 1.0}};
    for (const Fit& f : fits)
        EXPECT_DOUBLE_EQ(FitPanelZoom(f.Width, f.Height, f.ViewWidth, f.ViewHeight), f.Zoom) << f.Width;
    struct Step {
        double From;
        int Steps;
        double To;
    } steps[] = {{1.0, 1, 1.1}, {1.0, -1, 0.9}, {1.3, 1, 1.5},   {1.3, -1, 1.25}, {3.9, 1, 4.0},
                 {4.0, 3, 4.0}, {0.5, -1, 0.5}, {1.0, -10, 0.5}, {0.1, 0, 0.5},   {9.0, 0, 4.0}};
    for (const Step& s : steps)
        EXPECT_DOUBLE_EQ(SteppedPanelZoom(s.From, s.Steps), s.To) << s.From << " " << s.Steps;
}

TEST_F(ChessWindowTest, CellPainting) {
    MakeCategory(5);
    Win.BuildAfterDraw(View.Sportsmen);
    const QPalette palette = Win.palette();
    const auto paint = [&](const TSpR& cell, bool focused) {
        QImage image(cell.Bounds.Width, cell.Bounds.Height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        PaintChessCell(canvas, cell, View.ViewRowCount, image.width(), image.height(), focused, Win.font(),
                       palette);
        return image;
    };
    TSpR named = *WM(3, 1);
    TSpR empty = named;
    empty.CellText.clear();
    EXPECT_NE(paint(named, false), paint(empty, false));
    // A position beyond the category's sportsmen shows only its line.
    named.Position = View.ViewRowCount + 1;
    empty.Position = named.Position;
    EXPECT_EQ(paint(named, false), paint(empty, false));
    // Focused: the active-caption colour behind a yellow line.
    const QImage focused = paint(empty, true);
    EXPECT_EQ(QColor(focused.pixel(1, 1)), palette.color(QPalette::Highlight));
    EXPECT_EQ(QColor(focused.pixel(1, focused.height() / 2)), QColor(Qt::yellow));
}

struct MainBracketTest : ::testing::Test {
    TempAppDir Dir;
    ScopedScriptedPrompts Said{Dir.Io};
    TDesk Desk{Dir.Io};
    TMainForm Form{Desk};
    TChessWin* Chess = CreateChessWin(&Form);
    TSetWinner* Winner = CreateSetWinner(&Form, Chess);
};

TEST_F(MainBracketTest, ShowChessOpensTheWindowAndClosingEndsIt) {
    EXPECT_EQ(Chess->Panel.ResultPrompt, Winner);
    // The result dialog stands over the bracket window, not over the main window behind it.
    EXPECT_EQ(Winner->parentWidget(), Chess);

    Form.WorkFile.SetFileName(Dir.Path("cup.wrk"));
    for (int i = 1; i <= 3; ++i)
        Form.View->Base->AppendRow(BracketTest::Row(i, BracketTest::Generated(i)));
    Form.SetTournamentOpen(true);
    Form.View->Base->SelectWeightCategory(Category);
    ASSERT_TRUE(Form.WeightCategoryChosen);

    bool shown = false;
    QTimer::singleShot(0, Chess, [&] {
        shown = Chess->isVisible();
        EXPECT_TRUE(Form.BracketShown);
        EXPECT_EQ(Chess->Panel.Rounds, 2);
        Chess->CloseItem->trigger();
    });
    Form.ShowChess();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Form.BracketShown);
    EXPECT_FALSE(Chess->isVisible());
    // The first opening of a category finds no saved bracket, and stores the fresh one.
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_TRUE(Said.LastText().startsWith("Невозможно восстановить \"шахматку\"."));
    TWorkFile disk;
    disk.SetFileName(Dir.Path("cup.wrk"));
    EXPECT_EQ(disk.GetChessLines(Category).size(), 13);

    // "Показать задание" opens the draw task dialog of the main window, unless it is open already.
    int tasks = 0;
    QObject::connect(&Form, &TMainForm::DrawTaskRequested, [&tasks] { ++tasks; });
    Chess->ShowPopup(QPoint(100, 100));
    EXPECT_TRUE(Chess->TaskShowItem->isEnabled());
    Chess->PopupMenu->hide();
    Chess->TaskShowItem->trigger();
    EXPECT_EQ(tasks, 1);
    Form.DrawDialogOpen = true;
    Chess->ShowPopup(QPoint(100, 100));
    EXPECT_FALSE(Chess->TaskShowItem->isEnabled());
    Chess->PopupMenu->hide();
    Chess->TaskShowItem->setEnabled(true);
    Chess->TaskShowItem->trigger();
    EXPECT_EQ(tasks, 1);
    Form.DrawDialogOpen = false;
}

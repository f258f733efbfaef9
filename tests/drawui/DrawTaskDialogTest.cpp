// The draw task dialog as the desk uses it from the main window: opening, the layout, editing pairs on
// the circles, starting the automatic and the manual draw, the options and closing.
#include "DrawUiSupport.h"
#include "app/ui/Main.h"
#include "app/ui/Startup.h"
#include "draw/TaskEditor.h"
#include "draw/ui/AmbiguityDialog.h"
#include "draw/ui/DrawTaskDlg.h"
#include "draw/ui/HandDrawForm.h"
#include "draw/ui/PairDialog.h"
#include "draw/ui/SpPanelWidget.h"
#include "draw/ui/TaskOptionsDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <cmath>

namespace {

// Hidden actions are listed too, since only the separator flag is looked at. That is why the edit
// menu can be checked in full while its clearing command is still hidden by the lock.
QStringList MenuTexts(QMenu* m) {
    QStringList t;
    for (QAction* a : m->actions())
        t.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// Saves a picture of a widget into the folder named by VALDOR_SHOTS, when it is set.
void Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("VALDOR_SHOTS");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// Every text of a button fits the button.
void ExpectFits(QWidget* w) {
    // A hidden widget passes without a check, so callers must have it on screen for the comparison
    // to mean anything. Only the width is compared with the size hint, not the height.
    if (!w->isVisible()) return;
    EXPECT_GE(w->width(), w->sizeHint().width()) << w->metaObject()->className();
}

// Each test gets its own desk, main window and draw dialog. The order of the fields matters: the
// desk is built on the program folder of Files and the form on the desk, and destruction runs the
// other way round. SetUp loads twelve sportsmen and replaces the bracket window by a recorder; the
// tests then do their work inside Draw and check the view, the files and BracketCalls afterwards.
struct DrawTaskDialog : ::testing::Test {
    DeskFiles Files;
    TDesk Desk{Files.Dir.Io};
    TMainForm Form{Desk};
    // Not owned here: it is found among the children of Form, which deletes it.
    TDrawTaskDlg* Dlg = nullptr;
    QStringList BracketCalls;

    void SetUp() override {
        // The tournament is opened here, not by the main window's first activation.
        Form.FirstActivation = false;
        Files.Write(TwelveOfThreeTeams());
        // The file has to be written before this. A failed ASSERT leaves SetUp at once, and the
        // test body is then not run, so the tests may use Dlg without checking it.
        ASSERT_TRUE(Form.View->OpenTournamentFile(Files.TournamentFile()));
        Form.WorkFile.SetFileName(Files.WorkFileName());
        Form.SetTournamentOpen(true);
        CreateLongLivedDialogs(&Form);
        Dlg = Form.findChild<TDrawTaskDlg*>();
        ASSERT_TRUE(Dlg);
        ASSERT_TRUE(Dlg->LineInit);
        ASSERT_TRUE(Dlg->HandDraw);
        // The draw follows the desk's settings and generator; the ambiguity question it asks is the
        // start-up's dialog, which the tests answer themselves.
        EXPECT_EQ(&Dlg->Editor.Settings, &Desk.DrawSettings);
        // Addresses are compared, not values: the dialog must work on the desk's own objects. A
        // test can therefore change Desk.DrawSettings while the dialog is open and expect it to
        // take effect.
        EXPECT_EQ(&Dlg->Editor.Random, &Desk.Random);
        EXPECT_EQ(&Dlg->LineInit->Model.Settings, &Desk.DrawSettings);
        EXPECT_EQ(&Dlg->Panel->Settings, &Desk.DrawSettings);
        ASSERT_TRUE(Form.findChild<TInf1*>());
        EXPECT_EQ(Dlg->Editor.Question, static_cast<IAmbiguityQuestion*>(Form.findChild<TInf1*>()));
        // Replaced only after the start-up wiring has been checked. The scripted question lives in
        // Files, which is declared before Form and so outlives the dialog that points to it.
        Dlg->Editor.Question = &Files.Ambiguity;
        // The dialog's requests to the bracket window are recorded instead of served.
        for (auto request : {&TDrawTaskDlg::BracketHideRequested, &TDrawTaskDlg::BracketShowRequested,
                             &TDrawTaskDlg::BracketRebuildRequested})
            QObject::disconnect(Dlg, request, nullptr, nullptr);
        // This signal carries a list, so its pointer type differs from the other three and it
        // cannot join their loop. All the disconnecting must come before the connects below,
        // because a null receiver removes every connection of the signal, the recorders included.
        QObject::disconnect(Dlg, &TDrawTaskDlg::BracketBuildRequested, nullptr, nullptr);
        QObject::connect(Dlg, &TDrawTaskDlg::BracketHideRequested, [this] { BracketCalls.append("Hide"); });
        QObject::connect(Dlg, &TDrawTaskDlg::BracketBuildRequested, [this](TSpList* list) {
            EXPECT_EQ(list, Form.View->Sportsmen);
            BracketCalls.append("Build");
        });
        QObject::connect(Dlg, &TDrawTaskDlg::BracketShowRequested, [this] { BracketCalls.append("Show"); });
        QObject::connect(Dlg, &TDrawTaskDlg::BracketRebuildRequested,
                         [this] { BracketCalls.append("Rebuild"); });
        // Choosing the category puts the number of levels back to automatic.
        Desk.DrawSettings.AutoLevels = false;
        // Manual levels are set first so that the reset is visible: without these two lines the
        // checks below would also pass if choosing the category changed nothing.
        Desk.DrawSettings.LevelCount = 2;
        Form.View->Base->SelectWeightCategory(QStringLiteral("60"));
        EXPECT_TRUE(Desk.DrawSettings.AutoLevels);
        EXPECT_EQ(Desk.DrawSettings.LevelCount, -1);
    }

    // Opens the dialog with "Жеребьёвка" of the main window and acts inside it.
    void Draw(const std::function<void(TDrawTaskDlg*)>& act) {
        // Guards against a dialog that never opens: the checks inside act would then be skipped
        // silently and the test would pass.
        bool acted = false;
        // Armed before the click because DrawItemClick runs the dialog modally and returns only
        // when it is closed.
        WhenModal<TDrawTaskDlg>([&](TDrawTaskDlg* d) {
            acted = true;
            act(d);
            // Some acts close the dialog themselves, by reject for example. For the others this
            // click ends the modal loop. It is also reached when an ASSERT inside act fails, since
            // that leaves only the act.
            if (d->isVisible()) d->BitBtn1->click();
        });
        Form.DrawItemClick();
        EXPECT_TRUE(acted);
    }
    // Reads through a separate TWorkFile, so the result does not depend on what Form.WorkFile
    // holds in memory.
    QStringList StoredTask() const {
        TWorkFile w;
        w.SetFileName(Files.WorkFileName());
        return w.GetTaskLines(QStringLiteral("60"));
    }
};

TEST_F(DrawTaskDialog, OpensLockedWithTheCirclesTheListAndTheCommands) {
    Draw([&](TDrawTaskDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Задание на жеребьёвку"));
        EXPECT_TRUE(Form.DrawDialogOpen);
        EXPECT_EQ(d->size(), QSize(555, 375));
        EXPECT_EQ(d->Panel->Shapes.size(), 12);
        // Three teams of four: each has 4 * 3 / 2 = 6 pairs of teammates, which makes 18.
        EXPECT_EQ(d->Editor.Task.Count(), 18);
        // Stops the act before the list is indexed. Rows 0 to 3 are the four of Москва, so row 4,
        // numbered 5 in its text, is the first of Орёл.
        ASSERT_EQ(d->ListBox1->count(), 12);
        // The view is sorted by team: Москва, Орёл, Тула.
        EXPECT_EQ(d->ListBox1->item(4)->text(), QStringLiteral("5.   Васильев В.  [Орёл  Динамо]"));

        EXPECT_EQ(MenuTexts(d->DrawMenu),
                  (QStringList{"\"Ручная\" жеребьевка ", "Выполнить задание", "-", "Закрыть"}));
        EXPECT_EQ(MenuTexts(d->EditMenu),
                  (QStringList{"Снять защиту", "Очистить задание", "Командный разброс"}));
        EXPECT_EQ(MenuTexts(d->OptionsMenu), QStringList{"Опции..."});
        EXPECT_EQ(d->BeginDrawButt->text(), QStringLiteral("Начать жеребьёвку"));
        EXPECT_EQ(d->BitBtn1->text(), QStringLiteral("Закрыть"));

        // Locked: the clearing commands are hidden and the circles do not react.
        EXPECT_EQ(d->ProtectSB->text(), QStringLiteral("Снять защиту"));
        EXPECT_FALSE(d->ClearTaskSB->isVisible());
        EXPECT_FALSE(d->DefaultTaskSB->isVisible());
        EXPECT_FALSE(d->ClearTaskItem->isVisible());
        EXPECT_FALSE(d->ProgressBar1->isVisible());
        QTest::mouseDClick(d->Panel->Shapes[2], Qt::LeftButton);
        EXPECT_FALSE(d->Panel->Shapes[2]->Selected());
        d->ListBox1->setCurrentRow(3);
        QTest::keyClick(d->ListBox1, Qt::Key_Return);
        EXPECT_EQ(d->Panel->FirstShape(), nullptr);
        // Return in a dialog can press its default button, so the locked list must not let the key
        // close the window.
        EXPECT_TRUE(d->isVisible());

        d->ProtectSB->click();
        EXPECT_EQ(d->ProtectSB->text(), QStringLiteral("Установить защиту"));
        EXPECT_EQ(d->SetProtectItem->text(), QStringLiteral("Установить защиту"));
        EXPECT_TRUE(d->ClearTaskSB->isVisible());
        EXPECT_TRUE(d->DefaultTaskSB->isVisible());
        // No pair has been edited yet, but the work file already holds the whole task.
        EXPECT_EQ(StoredTask().size(), 18);
        // Unlocked, Enter and the space bar in the list choose the sportsman's circle.
        QTest::keyClick(d->ListBox1, Qt::Key_Space);
        // Row 3 is still current from the locked attempt above. The rows of the list and the
        // circles share one index.
        EXPECT_EQ(d->Panel->FirstShape(), d->Panel->Shapes[3]);
        QTest::keyClick(d->ListBox1, Qt::Key_Return);
        // Choosing the circle that is already chosen cancels the choice instead of making a pair
        // with itself.
        EXPECT_EQ(d->Panel->FirstShape(), nullptr);
        EXPECT_FALSE(d->Panel->Shapes[3]->Selected());
    });
    EXPECT_FALSE(Form.DrawDialogOpen);
    // The dialog object lives on after closing, so the lock has to be back on for the next
    // opening.
    EXPECT_TRUE(Dlg->Editor.IsProtected());
    EXPECT_TRUE(BracketCalls.isEmpty());
}

TEST_F(DrawTaskDialog, LayoutFollowsTheSize) {
    Draw([&](TDrawTaskDlg* d) {
        for (QSize size : {QSize(555, 375), QSize(900, 640)}) {
            d->resize(size);
            // Lets the layout that follows the resize finish before the geometry is read.
            QCoreApplication::processEvents();
            const QRect panel = d->Panel->geometry();
            const QWidget* client = d->Panel->parentWidget();
            EXPECT_EQ(panel.topLeft(), QPoint(20, 20));
            EXPECT_EQ(panel.width(), panel.height());
            EXPECT_EQ(panel.height(), client->height() - 60);
            const QRect list = d->ListBox1->geometry();
            // QRect::right() is the last pixel inside, one less than left plus width. The 1 gives
            // the true edge and the 20 is the gap.
            EXPECT_EQ(list.left(), panel.right() + 1 + 20);
            EXPECT_EQ(list.top(), 20);
            // The 80 is the left margin of 20, the gap of 20 before the list and 40 left free to
            // the right of it.
            EXPECT_EQ(list.width(), d->width() - panel.width() - 80);
            const QRect begin = d->BeginDrawButt->geometry();
            const QRect close = d->BitBtn1->geometry();
            EXPECT_EQ(close.bottom(), panel.bottom());
            // Below this button there is room for a second one of the same height and a gap of 10,
            // ending level with the panel.
            EXPECT_EQ(begin.top(), panel.bottom() + 1 - 2 * begin.height() - 10);
            EXPECT_EQ(list.bottom() + 1, begin.top() - 20);
            EXPECT_GE(begin.width(), 150);
            EXPECT_TRUE(d->ListBox1->isVisible());
            // The circles stay inside the panel.
            for (TNewShape* s : d->Panel->Shapes)
                EXPECT_TRUE(d->Panel->rect().contains(s->geometry())) << s->Number;
        }
    });
}

TEST_F(DrawTaskDialog, APairSetOnTheCirclesIsStoredAndChecked) {
    // The bar is hidden again by the time it can be looked at, so its value changes are counted as
    // proof that the check ran.
    int progressShown = 0;
    Draw([&](TDrawTaskDlg* d) {
        d->ProtectSB->click();
        QObject::connect(d->ProgressBar1, &QProgressBar::valueChanged, [&] { ++progressShown; });
        // Агеев (Москва) and Васильев (Орёл) have no pair: a new one, at level 1.
        WhenModal<TLineInit>([&](TLineInit* pair) {
            EXPECT_EQ(pair->windowTitle(), SetPairCaption());
            EXPECT_EQ(pair->Label2->text(), QStringLiteral("Агеев А.  [Москва  Динамо]"));
            EXPECT_EQ(pair->TrackBar1->maximum(), 2);
            EXPECT_TRUE(d->Panel->Shapes[0]->Selected());
            EXPECT_TRUE(d->Panel->Shapes[4]->Selected());
            // Position 1 of the slider comes out as the value 2 at the end of the stored line,
            // checked below.
            pair->TrackBar1->setValue(1);
            Shot(pair, QStringLiteral("pair-new"));
            pair->BitBtn1->click();
        });
        // The first double click only chooses a circle. The second one opens the modal pair
        // dialog, so the handler above has to be armed before it.
        QTest::mouseDClick(d->Panel->Shapes[0], Qt::LeftButton);
        QTest::mouseDClick(d->Panel->Shapes[4], Qt::LeftButton);
        EXPECT_FALSE(d->Panel->Shapes[0]->Selected());
        EXPECT_EQ(d->Editor.Task.Count(), 19);
        EXPECT_EQ(StoredTask().size(), 19);
        // A new pair goes to the end of the task, after the 18 teammate pairs.
        EXPECT_EQ(StoredTask().last(), QStringLiteral("\"Агеев А. \",\"Васильев В. \",2"));
        EXPECT_FALSE(d->ProgressBar1->isVisible());
        // The same circle twice opens nothing.
        QTest::mouseDClick(d->Panel->Shapes[7], Qt::LeftButton);
        QTest::mouseDClick(d->Panel->Shapes[7], Qt::LeftButton);
        EXPECT_FALSE(d->Panel->Shapes[7]->Selected());
        Shot(d, QStringLiteral("drawtask-pair"));
        d->reject();
    });
    EXPECT_GT(progressShown, 0);
    EXPECT_TRUE(Dlg->Editor.IsProtected());
    // The numbers were not touched by the check run.
    EXPECT_EQ(StartNumbers(*Form.View), QStringList(12, QStringLiteral("0")));
}

TEST_F(DrawTaskDialog, StartingTheDrawWritesSavesAndHandsOverToTheBracket) {
    Draw([&](TDrawTaskDlg* d) { d->BeginDrawButt->click(); });
    QStringList numbers = StartNumbers(*Form.View);
    // The draw is random, so the numbers are put in order before the ends are checked. They are
    // compared as integers because as text "10" would come before "2".
    std::sort(numbers.begin(), numbers.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(numbers.last(), QStringLiteral("12"));
    EXPECT_TRUE(Form.View->StartNumbersComplete());
    // A line of the file starts with the start number, which was 0 for the first sportsman, so
    // another beginning shows that the draw was saved to disk.
    EXPECT_FALSE(Files.SavedTournament().startsWith("0;"));
    // The window was hidden, built and shown; closing then rebuilt the bracket now shown.
    EXPECT_EQ(BracketCalls, (QStringList{"Hide", "Build", "Show", "Rebuild"}));
    EXPECT_TRUE(Form.BracketShown);
    EXPECT_FALSE(Form.DrawDialogOpen);

    // Opened again after the draw: the stored task, and the repeat question.
    BracketCalls.clear();
    Files.Prompts.Answers = {Answer::No};
    Draw([&](TDrawTaskDlg* d) {
        EXPECT_EQ(d->Editor.Task.Count(), 18);
        d->ExecTaskItem->trigger();
    });
    EXPECT_EQ(Files.Prompts.LastText(), RepeatDrawText());
    // Answering No stops the draw before anything is hidden or built. The one call comes from
    // closing the dialog while the bracket of the first draw is shown.
    EXPECT_EQ(BracketCalls, QStringList{"Rebuild"});
}

TEST_F(DrawTaskDialog, TheManualDrawTakesTheTypedNumbers) {
    Files.Prompts.Answers = {Answer::Yes};
    // Kept to show that the manual draw, unlike the automatic one, leaves the tournament file as
    // it was and stores no task.
    const QByteArray file = Files.SavedTournament();
    Draw([&](TDrawTaskDlg* d) {
        WhenModal<THandDrawForm>([&](THandDrawForm* f) {
            EXPECT_EQ(f->SG->rowCount(), 12);
            Shot(f, QStringLiteral("handdraw"));
            // Row 0 gets 12 and row 11 gets 1. The reversed order tells typed numbers from plain
            // row numbers.
            for (int r = 0; r < 12; ++r)
                f->SG->item(r, 1)->setText(QString::number(12 - r));
            f->BitBtn2->click();
        });
        d->HandDrawItem->trigger();
    });
    EXPECT_EQ(Files.Prompts.Log[0].Text, HandDrawQuestionText());
    QStringList expected;
    for (int r = 0; r < 12; ++r)
        expected.append(QString::number(12 - r));
    EXPECT_EQ(StartNumbers(*Form.View), expected);
    EXPECT_EQ(Files.SavedTournament(), file);
    EXPECT_TRUE(StoredTask().isEmpty());
    EXPECT_EQ(BracketCalls, (QStringList{"Hide", "Build", "Show", "Rebuild"}));
}

TEST_F(DrawTaskDialog, OptionsOpenFromTheMenuAndTheDialogStaysOpen) {
    Draw([&](TDrawTaskDlg* d) {
        bool shown = false;
        WhenModal<TTaskOptions>([&](TTaskOptions* o) {
            shown = true;
            Shot(o, QStringLiteral("options"));
            for (QWidget* w :
                 std::initializer_list<QWidget*>{o->CheckBox1, o->CheckBox2, o->BitBtn1, o->BitBtn2})
                ExpectFits(w);
            o->BitBtn1->click();
        });
        d->OptionsItem->trigger();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(d->isVisible());
    });
}

TEST_F(DrawTaskDialog, TwelveSportsmenAreReadable) {
    Draw([&](TDrawTaskDlg* d) {
        d->ProtectSB->click();
        // Lines are added to the task directly, without the pair dialog, so the panel has to be
        // asked to repaint. The pair 0 and 6 is opened again at the end of the test.
        d->Editor.Task.AddLine(d->Editor.Sportsmen->Items(0), d->Editor.Sportsmen->Items(6), 16);
        d->Editor.Task.AddLine(d->Editor.Sportsmen->Items(2), d->Editor.Sportsmen->Items(9), 4);
        d->Editor.Task.AddLine(d->Editor.Sportsmen->Items(5), d->Editor.Sportsmen->Items(7), 2);
        d->Panel->update();
        QCoreApplication::processEvents();
        Shot(d, QStringLiteral("drawtask"));
        const auto& shapes = d->Panel->Shapes;
        for (int i = 0; i < shapes.size(); ++i)
            for (int j = i + 1; j < shapes.size(); ++j)
                EXPECT_FALSE(shapes[i]->geometry().intersects(shapes[j]->geometry())) << i << " " << j;
        for (QWidget* w : std::initializer_list<QWidget*>{d->BeginDrawButt, d->BitBtn1, d->ProtectSB,
                                                          d->ClearTaskSB, d->DefaultTaskSB})
            ExpectFits(w);
        // The bottom bar's buttons do not overlap and stay inside the dialog.
        EXPECT_LT(d->ProtectSB->geometry().right(), d->ClearTaskSB->geometry().left());
        EXPECT_LT(d->ClearTaskSB->geometry().right(), d->DefaultTaskSB->geometry().left());
        EXPECT_LE(d->DefaultTaskSB->geometry().right(), d->width());
        // The two numbers of a circle fit inside it.
        const QFontMetrics fm(shapes[11]->font());
        EXPECT_LT(fm.horizontalAdvance(QStringLiteral("12")), 2 * ShapeRadius - 4);

        WhenModal<TLineInit>([&](TLineInit* pair) {
            Shot(pair, QStringLiteral("pair"));
            for (QWidget* w : std::initializer_list<QWidget*>{pair->CheckBox1, pair->BitBtn1, pair->BitBtn2,
                                                              pair->Label2, pair->Label3})
                ExpectFits(w);
            pair->BitBtn2->click();
        });
        d->Panel->ChooseByIndex(0);
        d->Panel->ChooseByIndex(6);
    });
}

TEST_F(DrawTaskDialog, SixtyFourCirclesNeverOverlapAtAnySize) {
    QList<Sportsman> many;
    for (int i = 0; i < 64; ++i)
        many.append(
            {QStringLiteral("Спортсмен%1").arg(i), QStringLiteral("Иван"), QStringLiteral("Т%1").arg(i % 8)});
    // Replaces the fixture's twelve sportsmen. The file must be opened again and the category
    // chosen again, or the view would still show the old list. Names i % 8 give eight teams of
    // eight.
    Files.Write(many);
    ASSERT_TRUE(Form.View->OpenTournamentFile(Files.TournamentFile()));
    Form.View->Base->SelectWeightCategory(QStringLiteral("60"));
    auto expectApart = [](TDrawTaskDlg* d, const char* what) {
        SCOPED_TRACE(what);
        const auto& shapes = d->Panel->Shapes;
        ASSERT_EQ(shapes.size(), 64);
        for (int i = 0; i < shapes.size(); ++i) {
            const QRect a = shapes[i]->geometry();
            // The number stays within its circle.
            EXPECT_LE(QFontMetrics(shapes[i]->font()).horizontalAdvance(QStringLiteral("64")), a.width());
            for (int j = i + 1; j < shapes.size(); ++j) {
                const QRect b = shapes[j]->geometry();
                const double apart =
                    std::hypot(a.center().x() - b.center().x(), a.center().y() - b.center().y());
                // Centres are measured because the bounding squares of two circles may overlap
                // while the circles do not. With widths of 20 the distance must be at least 21: an
                // offset of 15 by 15 gives about 21.2 and passes, though the squares intersect.
                EXPECT_GE(apart, (a.width() + b.width()) / 2.0 + 1) << i << " " << j;
            }
        }
    };
    Draw([&](TDrawTaskDlg* d) {
        EXPECT_EQ(d->size(), QSize(555, 375));
        QCoreApplication::processEvents();
        expectApart(d, "initial size");
        // At the opening size 64 full circles do not fit, so they are drawn smaller. The large
        // size below must bring back both the diameter and the panel's font.
        EXPECT_LT(d->Panel->Shapes[0]->width(), 2 * ShapeRadius);
        Shot(d, QStringLiteral("drawtask64"));
        // A larger dialog gives the circles their full size again.
        d->resize(1100, 1000);
        QCoreApplication::processEvents();
        expectApart(d, "large");
        EXPECT_EQ(d->Panel->Shapes[0]->width(), 2 * ShapeRadius);
        EXPECT_EQ(d->Panel->Shapes[0]->font(), d->Panel->font());
        Shot(d, QStringLiteral("drawtask64large"));
        d->resize(555, 375);
    });
}

TEST_F(DrawTaskDialog, EveryHintedControlWaitsTheHintPause) {
    Draw([&](TDrawTaskDlg* d) {
        // Set after the dialog has opened, so the pause has to be read from the shared settings
        // when it is needed.
        Desk.DrawSettings.HintPause = 300;
        for (QWidget* w : std::initializer_list<QWidget*>{d->ProtectSB, d->BeginDrawButt, d->ListBox1}) {
            SCOPED_TRACE(w->metaObject()->className());
            w->setToolTip(QStringLiteral("Подсказка"));
            const QPoint inside(w->width() / 2, w->height() / 2);
            QEnterEvent enter(inside, inside, w->mapToGlobal(QPointF(inside)));
            QApplication::sendEvent(w, &enter);
            // The platform's own request for the hint is not answered at once.
            QHelpEvent help(QEvent::ToolTip, inside, w->mapToGlobal(inside));
            QApplication::sendEvent(w, &help);
            // The enter event only starts the pause. A hint visible here would mean that the help
            // event had been answered directly.
            EXPECT_FALSE(QToolTip::isVisible());
            EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
            EXPECT_EQ(QToolTip::text(), QStringLiteral("Подсказка"));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
            // The hint must be gone before the next control is tried, or its check for no hint at
            // once would see this one.
            EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        }
    });
}

} // namespace

/*
 * Drives the creation form and the tournament list through their real widgets and checks what they
 * show, return and write to disk. The creation form is tested alone with scripted prompts; the
 * list tests share a fixture with a temporary folder, a work file and the form. A list test writes
 * the registry file first, then queues its clicks with WhenModal, and calls ChooseTournament last.
 * That call blocks while the list is open, so the queued action has to lead to the list being
 * closed.
 */
#include "support/Modal.h"
#include "support/TestSupport.h"
#include "tournaments/Registry.h"
#include "tournaments/WFile.h"
#include "tournaments/ui/SortGridView.h"
#include "tournaments/ui/TnCreate.h"
#include "tournaments/ui/TrnList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The literals here are UTF-8, so Cyrillic text has to be decoded before it is compared with what
// a widget holds.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

TEST(CreationForm, DateFieldsAndReadFields) {
    const TDeskIo io;
    TTrnCreateForm form(io);
    EXPECT_EQ(form.windowTitle(), U("Создать турнир"));
    EXPECT_EQ(form.size(), QSize(419, 236));
    EXPECT_EQ(form.Edit3->text(), "*.trn");
    EXPECT_EQ(form.StartDate(), "  .  .  ");

    // A separator reached early leaves the rest of its group blank, so "1.5.97" becomes "1 .5
    // .97". Characters beyond the mask are dropped, so "12.12.1997" keeps just 19 as the year. The
    // cases share one form: ".  ." follows a filled date and so also shows that the old digits are
    // cleared.
    const struct {
        const char* Set;
        const char* Shown;
    } dates[] = {{"01.05.97", "01.05.97"},
                 {"1.5.97", "1 .5 .97"},
                 {".  .", "  .  .  "},
                 {"", "  .  .  "},
                 {"12.12.1997", "12.12.19"}};
    for (const auto& d : dates) {
        form.MaskEdit1->setText(d.Set);
        EXPECT_EQ(form.StartDate(), d.Shown) << d.Set;
    }
    // The two dates are joined by " - ", and a blank end date keeps its dots, which gives
    // "01.05.97 -   .  .  ". The empty fourth value comes back as one space. The name keeps its
    // outer spaces at this stage.
    form.SetValues(U(" Кубок "), "01.05.97", "", "", "cup.trn");
    EXPECT_EQ(form.ReadFields(), QStringList({U(" Кубок "), "01.05.97 -   .  .  ", " ", "cup.trn"}));
}

TEST(CreationForm, ClosingWithOkNeedsANameAndAFile) {
    TDeskIo io;
    ScopedScriptedPrompts prompts{io};
    // A name of spaces counts as missing, and so does a file field still holding the initial
    // "*.trn".
    const struct {
        const char *Name, *File;
        bool Closes;
    } cases[] = {{"Кубок", "cup", true}, {"", "cup", false},        {"  ", "cup", false},
                 {"Кубок", "  ", false}, {"Кубок", "*.trn", false}, {"  Кубок ", "cup", true}};
    for (const auto& c : cases) {
        // A new form for each case, so that the result and visibility of the previous one cannot
        // pass for this one's.
        TTrnCreateForm form(io);
        form.Edit1->setText(U(c.Name));
        form.Edit3->setText(U(c.File));
        prompts.Log.clear();
        form.show();
        form.OkButton->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.Closes) << c.Name << "|" << c.File;
        EXPECT_EQ(form.isVisible(), !c.Closes);
        if (!c.Closes) {
            // Asserted rather than expected, because Log[0] is read below and needs an entry. The
            // log was cleared before the click, so the one entry belongs to this case.
            ASSERT_EQ(prompts.Log.size(), 1);
            EXPECT_EQ(prompts.LastText(), U("Параметры турнира даны не полностью"));
            EXPECT_EQ(prompts.Log[0].IconKind, Icon::Information);
        } else {
            EXPECT_EQ(form.Edit1->text(), U("Кубок"));
        }
    }
    // Cancel asks nothing.
    TTrnCreateForm form(io);
    // OK would refuse an empty name with a prompt, so an empty log shows that Cancel skips that
    // check.
    form.Edit1->setText("");
    prompts.Log.clear();
    form.show();
    form.CancelButton->click();
    EXPECT_TRUE(prompts.Log.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

TEST(CreationForm, BrowsePutsTheFullPathIntoTheFileField) {
    TDeskIo io;
    ScopedScriptedPrompts prompts{io};
    TTrnCreateForm form(io);
    // One answer is scripted for two clicks. After the second click the field must still hold the
    // path, not a blank or the pattern.
    prompts.FileNames = {"/srv/турниры/кубок.trn"};
    form.BitBtn3->click();
    EXPECT_EQ(form.Edit3->text(), U("/srv/турниры/кубок.trn"));
    form.BitBtn3->click();
    EXPECT_EQ(form.Edit3->text(), U("/srv/турниры/кубок.trn"));
}

// The order of the members matters: Prompts and Form are built from App and Work, so those two
// must be declared first, and they are then destroyed last.
class ListFormTest : public ::testing::Test {
protected:
    TempAppDir App;
    TWorkFile Work;
    ScopedScriptedPrompts Prompts{&App.Io.Files, &Work.FileState()};
    TTournListForm Form{App.Io};

    // The registry gets a plain pointer to Work, which outlives Form by the order of declaration.
    void SetUp() override { Form.Registry.WorkFile = &Work; }
    void Registry(const char* utf8) { App.Write("TrnList.TL", Cp(utf8)); }
};

TEST_F(ListFormTest, LayoutOfTheList) {
    EXPECT_EQ(Form.windowTitle(), U("Список турниров"));
    EXPECT_EQ(Form.size(), QSize(572, 200));
    EXPECT_EQ(Form.GridPanel->size(), QSize(425, 193));
    // Tags 1 to 4 follow the order on screen, which the member names do not: BitBtn5 sits above
    // BitBtn4. These four are 32 apart and 25 high, leaving gaps of 7.
    const struct {
        QPushButton* Button;
        const char* Caption;
        int Tag, Y;
    } buttons[] = {{Form.BitBtn2, "Создать", 1, 8},
                   {Form.BitBtn3, "Открыть", 2, 40},
                   {Form.BitBtn5, "Переименовать", 3, 72},
                   {Form.BitBtn4, "Удалить", 4, 104},
                   {Form.BitBtn1, "Закрыть", 666, 160}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.Button->text(), U(b.Caption));
        EXPECT_EQ(b.Button->property("tag").toInt(), b.Tag);
        EXPECT_EQ(b.Button->geometry().y(), b.Y);
        EXPECT_EQ(b.Button->size(), QSize(121, 25));
    }
    EXPECT_TRUE(Form.BitBtn3->isDefault());
    // isHidden is asked because a child of a form not yet shown is invisible anyway, so isVisible
    // would prove nothing.
    EXPECT_TRUE(Form.Grid->isHidden());
    EXPECT_EQ(Form.Grid->model()->headerData(3, Qt::Horizontal).toString(), U("Файл"));
}

TEST_F(ListFormTest, CreatingThroughTheFormOpensTheNewTournament) {
    WhenModal([this](QWidget* list) {
        // Queued before the click below, since that click does not return until the creation form
        // is closed. The list is passed along because it is the modal window at this moment, while
        // the action is meant for the next one.
        WhenModal(
            [this](QWidget* w) {
                auto* form = qobject_cast<TTrnCreateForm*>(w);
                ASSERT_TRUE(form);
                EXPECT_FALSE(Form.isVisible()); // the list is out of sight under the form
                form->Edit1->setText(U("Кубок"));
                form->Edit2->setText(U("Тула"));
                form->Edit3->setText("cup");
                form->OkButton->click();
            },
            list);
        Form.BitBtn2->click();
    });
    EXPECT_EQ(Form.ChooseTournament(), ChoseCreated);
    // The typed "cup" has gained its extension, and the untouched dates are stored as two blank
    // masks.
    EXPECT_EQ(Form.Registry.TournamentInfo,
              QStringList({U("Кубок"), "  .  .   -   .  .  ", U("Тула"), "cup.trn"}));
    EXPECT_EQ(App.Read("TrnList.TL"), Cp("Кубок;  .  .   -   .  .  ;Тула;cup.trn;\r\n"));
    EXPECT_EQ(App.Read("cup.trn"), QByteArray(";;;;;;;;;;\r\n"));
    EXPECT_EQ(Work.FileName, App.Path("cup.wrk"));
    EXPECT_EQ(Form.CurrentRowValues(), Form.Registry.TournamentInfo);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(ListFormTest, CancellingTheCreationClosesTheListWithNothingChosen) {
    Registry("А;1 - 2;Тула;a.trn;\r\n");
    WhenModal([this](QWidget* list) {
        WhenModal(
            [this](QWidget* w) {
                EXPECT_FALSE(Form.isVisible());
                static_cast<TTrnCreateForm*>(w)->CancelButton->click();
            },
            list);
        Form.BitBtn2->click();
    });
    EXPECT_EQ(Form.ChooseTournament(), ChoseNothing);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_TRUE(Form.Registry.TournamentInfo.isEmpty());
    EXPECT_EQ(App.Read("TrnList.TL"), Cp("А;1 - 2;Тула;a.trn;\r\n"));

    // The next run shows the list again.
    WhenModal([this](QWidget* w) {
        // Shows that hiding the list under the creation form does not carry over into the next
        // run.
        EXPECT_EQ(w, &Form);
        EXPECT_TRUE(Form.isVisible());
        Form.BitBtn1->click();
    });
    EXPECT_EQ(Form.ChooseTournament(), ChoseNothing);
}

TEST_F(ListFormTest, TabAndShiftTabMoveBetweenTheTableAndTheButtons) {
    Registry("А;1 - 2;Тула;a.trn;\r\nБ;3 - 4;Орёл;b.trn;\r\nВ;5 - 6;Тверь;c.trn;\r\n");
    WhenModal([this](QWidget*) {
        // A Qt table normally uses Tab to step through its cells, so a cursor set here would show
        // it if the table kept the key.
        Form.Grid->setCurrentIndex(Form.Grid->model()->index(2, 0));
        ASSERT_EQ(Form.focusWidget(), Form.Grid);
        QWidget* const forward[] = {Form.BitBtn2, Form.BitBtn3, Form.BitBtn5,
                                    Form.BitBtn4, Form.BitBtn1, Form.Grid};
        for (QWidget* next : forward) {
            // The key goes to whichever widget has the focus within the form, so a wrong stop
            // shows at the next comparison.
            QTest::keyClick(Form.focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(Form.focusWidget(), next);
        }
        QTest::keyClick(Form.Grid, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Form.focusWidget(), Form.BitBtn1);
        QTest::keyClick(Form.BitBtn1, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Form.focusWidget(), Form.BitBtn4);
        // The cursor stayed on the last entry all the while.
        EXPECT_EQ(Form.Registry.Grid.CursorRow, 3);
        // CursorRow counts the heading as row 0, so view row 2 is CursorRow 3.
        EXPECT_EQ(Form.Grid->currentIndex().row(), 2);
        Form.BitBtn1->click();
    });
    EXPECT_EQ(Form.ChooseTournament(), ChoseNothing);
}

TEST_F(ListFormTest, EnterOpensWithoutClosingAndCloseReturnsTheChoice) {
    Registry("А;1 - 2;Тула;a.trn;\r\nБ;3 - 4;Орёл;b.trn;\r\n");
    WhenModal([this](QWidget*) {
        Form.Grid->setCurrentIndex(Form.Grid->model()->index(0, 0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(Form.Grid, &enter);
        EXPECT_TRUE(Form.isVisible());
        // The choice is recorded while the list stays open, and closing it afterwards must return
        // this choice rather than ChoseNothing.
        EXPECT_EQ(Form.Registry.Result, ChoseOpened);
        Form.BitBtn1->click();
    });
    EXPECT_EQ(Form.ChooseTournament(), ChoseOpened);
    EXPECT_EQ(Form.Registry.TournamentInfo[0], U("А"));
    EXPECT_EQ(Work.FileName, App.Path("a.wrk"));
}

TEST_F(ListFormTest, DoubleClickClosesAndOpens) {
    Registry("А;1 - 2;Тула;a.trn;\r\nБ;3 - 4;Орёл;b.trn;\r\n");
    WhenModal([this](QWidget*) {
        const QModelIndex second = Form.Grid->model()->index(1, 2);
        Form.Grid->setCurrentIndex(second);
        // No button is clicked after this, so the handler itself has to close the list for
        // ChooseTournament to return.
        emit Form.Grid->doubleClicked(second);
    });
    EXPECT_EQ(Form.ChooseTournament(), ChoseOpened);
    EXPECT_EQ(Form.Registry.TournamentInfo[0], U("Б"));
}

TEST_F(ListFormTest, ClosingWithoutAnActionGivesNothingAndWritesNothing) {
    // Two identical entries: they must stay two rows and leave the file byte for byte as it was.
    Registry("А;1 - 2;Тула;a.trn;\r\nА;1 - 2;Тула;a.trn;\r\n");
    WhenModal([this](QWidget*) { Form.BitBtn1->click(); });
    EXPECT_EQ(Form.ChooseTournament(), ChoseNothing);
    EXPECT_EQ(Form.Registry.Grid.RowCount(), 2);
    EXPECT_EQ(App.Read("TrnList.TL"), Cp("А;1 - 2;Тула;a.trn;\r\nА;1 - 2;Тула;a.trn;\r\n"));
    EXPECT_TRUE(Form.Registry.TournamentInfo.isEmpty());
}

TEST_F(ListFormTest, HeadingReleaseSortsAndTheNextActionWritesTheOrder) {
    Registry("Б;; ;b.trn;\r\nА;; ;a.trn;\r\n");
    App.Write("b.trn", "b");
    Form.Registry.Begin();
    // The grid starts hidden; it and the form are shown first so that the heading has real
    // positions to click at.
    Form.Grid->setVisible(true);
    Form.show();
    QWidget* heading = Form.Grid->horizontalHeader()->viewport();
    const QPoint at(Form.Grid->horizontalHeader()->sectionViewportPosition(0) + 3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, heading->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The release names the left button as its cause but reports no button held, as a real release
    // does.
    QMouseEvent release(QEvent::MouseButtonRelease, at, heading->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Mouse events go to the viewport, which is the widget a Qt scroll area receives them on.
    QCoreApplication::sendEvent(heading, &press);
    QCoreApplication::sendEvent(heading, &release);
    EXPECT_EQ(Form.Registry.Grid.Cell(0, 1), U("А"));
    EXPECT_EQ(Form.Grid->model()->index(0, 0).data().toString(), U("А"));

    // Deleting Б (now the second row) writes the sorted remainder.
    Form.Grid->setCurrentIndex(Form.Grid->model()->index(1, 0));
    EXPECT_EQ(Form.Registry.Grid.CursorRow, 2);
    Form.ControlButtClick(ChoseDeleted);
    // The empty second field of the entry is written back as one space.
    EXPECT_EQ(App.Read("TrnList.TL"), Cp("А; ; ;a.trn;\r\n"));
    EXPECT_FALSE(App.Exists("b.trn"));
    Form.hide();
}

} // namespace

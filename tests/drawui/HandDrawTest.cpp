// The manual draw: which typed numbers are accepted, what is written, and the dialog around it.
#include "draw/HandDraw.h"
#include "DrawUiSupport.h"
#include "base/Random.h"
#include "draw/Drawer.h"
#include "draw/NewDraw2.h"
#include "draw/ui/HandDrawForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The tests feed typed start numbers to the manual draw and read back what reached the table. Make
// writes a category to files, opens it in the grid and builds the sportsmen list, so it has to run
// before a THandDraw or a THandDrawForm is made on that list. Typed cells then go through Accept,
// directly or from the dialog's button, and StartNumbers reads the grid afterwards. FirstMissing
// carries the rule for a complete set and is also tested alone, without the fixture.
struct HandDrawTest : ::testing::Test {
    DeskFiles Files;
    TKelStrGrid View;
    TWorkFile Work;
    // Takes the file states of View and Work, so it must stay declared below them: members are
    // built in this order and destroyed in reverse.
    ScopedScriptedPrompts Prompts{&View.FileState(), &Work.FileState()};
    void Make(const QList<Sportsman>& list) {
        Files.Write(list);
        DeskFiles::ShowCategory(View, Work, Files.TournamentFile(), Files.WorkFileName());
        View.Sportsmen->MakeList();
    }
    QList<Sportsman> Three() {
        return {{"Агеев", "Антон", "А"}, {"Борисов", "Борис", "Б"}, {"Васильев", "Виктор", "В"}};
    }
};

// For n cells the numbers 1 to n are looked up in turn, and the first one without a cell is
// returned; 0 means that the set is complete. {"1", "1", "3"} has 1 but no 2, so the result is 2.
// A number above n is not reported itself: {"1", "2", "4"} fails because 3 is absent.
TEST(HandDrawCheck, TheSmallestNumberNoCellHoldsExactly) {
    struct Case {
        QStringList Cells;
        int Missing;
    };
    // Cells are compared as text, not converted: "01", " 1", "1 " and "+1" do not count as 1. The
    // order of the cells plays no part, and an empty list lacks nothing.
    const QList<Case> cases{
        {{"1"}, 0},       {{"0"}, 1},       {{"1", "1", "3"}, 2}, {{"3", "3", "3"}, 1}, {{"01", "2"}, 1},
        {{" 1", "2"}, 1}, {{"1 ", "2"}, 1}, {{"+1", "2"}, 1},     {{"2", "1"}, 0},      {{"1", "2", "4"}, 3},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(THandDraw::FirstMissing(c.Cells), c.Missing) << c.Cells.join(u'|').toStdString();
    // The other tests compare prompts with the result of this function, so the wording itself is
    // pinned here.
    EXPECT_EQ(MissingStartNumberText(2),
              QStringLiteral("Недопустимые результаты жеребьевки.\r\nОтсутствует стартовый номер 2."));
}

TEST_F(HandDrawTest, AcceptedNumbersAreWrittenAndAMissingOneWritesNothing) {
    Make(Three());
    THandDraw draw(View.Sportsmen);
    draw.Prompts = &Prompts;
    const QList<THandDraw::Line> lines = draw.Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].Name, QStringLiteral("Агеев Антон"));
    EXPECT_EQ(lines[0].Number, QStringLiteral("0"));

    // Three cells need 1, 2 and 3. A duplicate always leaves a gap in that range, so the repeated
    // 1 is reported as a missing 3.
    EXPECT_FALSE(draw.Accept({"1", "1", "2"}));
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.Log[0].Text, MissingStartNumberText(3));
    EXPECT_EQ(Prompts.Log[0].IconKind, Icon::Information);
    EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::Ok);
    // The check comes before any writing, so even the cells that were valid have not reached the
    // table.
    EXPECT_EQ(StartNumbers(View), (QStringList{"0", "0", "0"}));

    EXPECT_TRUE(draw.Accept({"3", "1", "2"}));
    EXPECT_EQ(StartNumbers(View), (QStringList{"3", "1", "2"}));
    // Written into the table only; the tournament file is not saved.
    EXPECT_TRUE(Files.SavedTournament().startsWith("0;"));
    // Lines gives the current table values again, not those read before the draw.
    EXPECT_EQ(draw.Lines()[0].Number, QStringLiteral("3"));
}

TEST_F(HandDrawTest, AfterACheckRunTheNumbersAreStillWritten) {
    Make(Three());
    TCLineList task(View.Sportsmen, &Work);
    TRandom random;
    TTree tree(&task, View.Sportsmen, random);
    // The tree works on the same sportsmen list as the draw below. The run has to succeed, or the
    // test would say nothing about a draw that follows one.
    ASSERT_TRUE(tree.Execute(false));
    THandDraw draw(View.Sportsmen);
    draw.Prompts = &Prompts;
    EXPECT_TRUE(draw.Accept({"2", "3", "1"}));
    EXPECT_EQ(StartNumbers(View), (QStringList{"2", "3", "1"}));
}

TEST_F(HandDrawTest, TheDialogShowsTheRowsAndStaysOpenWhileANumberIsMissing) {
    QList<Sportsman> list = Three();
    list[0].Start = "2";
    // A start value that is not a number is offered as "0" in the dialog, while the "2" of the
    // first row is kept.
    list[1].Start = "x";
    Make(list);
    THandDrawForm form(View.Sportsmen);
    form.Draw.Prompts = &Prompts;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("\"Ручная\" жеребьевка "));
    EXPECT_EQ(form.SG->columnCount(), 2);
    EXPECT_EQ(form.SG->horizontalHeaderItem(0)->text(), QStringLiteral("Фамилия"));
    EXPECT_EQ(form.SG->horizontalHeaderItem(1)->text(), QStringLiteral("Nj"));
    const QFontMetrics fm(form.SG->font());
    EXPECT_EQ(form.SG->columnWidth(0), fm.horizontalAdvance(QStringLiteral("WWWWWWWWWWWWWWWWWWWW")));
    EXPECT_EQ(form.SG->columnWidth(1), fm.horizontalAdvance(QStringLiteral("WWW")));

    // Set inside the handler, so that a handler that never ran cannot pass unnoticed.
    bool checked = false;
    // Registered before Run, because Run does not return until the dialog is closed and the
    // handler has to act while it is open.
    WhenModal<THandDrawForm>([&](THandDrawForm* f) {
        EXPECT_EQ(f->SG->rowCount(), 3);
        EXPECT_EQ(f->SG->item(0, 0)->text(), QStringLiteral("Агеев Антон"));
        EXPECT_EQ(f->NumberCells(), (QStringList{"2", "0", "0"}));
        f->SG->item(1, 1)->setText("1");
        // The cells are now 2, 1, 1, so the first click finds no 3 and the dialog must survive it.
        f->SG->item(2, 1)->setText("1");
        f->BitBtn2->click();
        // Still open: 3 is missing.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Prompts.LastText(), MissingStartNumberText(3));
        f->SG->item(2, 1)->setText("3");
        checked = true;
        f->BitBtn2->click();
    });
    EXPECT_TRUE(form.Run());
    EXPECT_TRUE(checked);
    EXPECT_EQ(StartNumbers(View), (QStringList{"2", "1", "3"}));

    // Shown again, the table is filled anew; a complete draw passes unchanged.
    WhenModal<THandDrawForm>([&](THandDrawForm* f) {
        EXPECT_EQ(f->NumberCells(), (QStringList{"2", "1", "3"}));
        f->BitBtn2->click();
    });
    EXPECT_TRUE(form.Run());
    EXPECT_EQ(StartNumbers(View), (QStringList{"2", "1", "3"}));

    // Cancel tests and writes nothing.
    Prompts.Log.clear();
    WhenModal<THandDrawForm>([&](THandDrawForm* f) {
        // The cells 7, 1, 3 lack a 2, so an accepting click would have brought up the message. The
        // empty log below shows that this button skips the check.
        f->SG->item(0, 1)->setText("7");
        f->BitBtn1->click();
    });
    EXPECT_FALSE(form.Run());
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_EQ(StartNumbers(View), (QStringList{"2", "1", "3"}));
}

// With one row the range is just 1, so both the undrawn value 0 and the number 2 leave 1 missing.
TEST_F(HandDrawTest, OneSportsmanIsAcceptedOnlyWithNumberOne) {
    Make({{"Агеев", "Антон", "А"}});
    THandDraw draw(View.Sportsmen);
    draw.Prompts = &Prompts;
    EXPECT_FALSE(draw.Accept({"0"}));
    EXPECT_FALSE(draw.Accept({"2"}));
    EXPECT_TRUE(draw.Accept({"1"}));
    EXPECT_EQ(StartNumbers(View), QStringList{"1"});
}

} // namespace

#include "sportsmen/Card.h"
#include "sportsmen/ui/SSGridView.h"
#include "support/TestSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A card that answers from a script: each ShowNew/EditRow takes the next row of fields, or Cancel when none.
class ScriptCard : public ICard {
public:
    std::deque<QStringList> Answers;
    QStringList Last;
    int Shown = 0;
    int EditedRow = -1;
    bool Next() {
        ++Shown;
        if (Answers.empty()) return false;
        Last = Answers.front();
        Answers.pop_front();
        return true;
    }
    bool ShowNew() override { return Next(); }
    bool EditRow(int row) override {
        EditedRow = row;
        return Next();
    }
    bool EditQuery() override { return false; }
    void SetQuery(const QStringList&) override {}
    QStringList GetFields() const override { return Last; }
};

QStringList Sportsman(const char* surname) {
    return {"0", QString::fromUtf8(surname), "Иван", "Север", "Старт", "60", "1980", "1", "Тренер", "б/м"};
}

struct GridViewTest : ::testing::Test {
    TempAppDir Dir;
    TKelStrGrid Grid;
    ScopedScriptedPrompts Prompts{&Dir.Io.Files, &Grid.FileState()};
    ScriptCard Card;
    TSSGridView View{&Grid};

    void SetUp() override {
        Grid.Base->Card = &Card;
        for (const char* s : {"Петров", "Иванов", "Сидоров"})
            Grid.Base->AppendRow(Sportsman(s));
        Grid.Base->ShowAll();
        View.resize(800, 400);
        View.show();
        View.setFocus();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&View, Qt::Key(key), mods);
    }
    QString Surname(int modelRow) { return View.model()->index(modelRow, ColSurname).data().toString(); }
};

} // namespace

TEST_F(GridViewTest, ShowsTheTableThroughTheModel) {
    EXPECT_EQ(View.model()->rowCount(), 3);
    EXPECT_EQ(View.model()->headerData(5, Qt::Horizontal).toString(), "Весовая категория");
    EXPECT_EQ(Surname(1), "Иванов");
    EXPECT_EQ(View.verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(View.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(View.showGrid());
    // Columns are sized to their widest text plus 10 pixels.
    const int w = QFontMetrics(Grid.Font).horizontalAdvance("Весовая категория") + 10;
    EXPECT_EQ(View.horizontalHeader()->sectionSize(ColWeight), w);
}

TEST_F(GridViewTest, KeysReachTheCardAndTheQuery) {
    View.setCurrentIndex(View.model()->index(1, 0));
    Card.Answers = {Sportsman("Иванов-Зайцев")};
    Key(Qt::Key_Return);
    EXPECT_EQ(Card.EditedRow, 2);
    EXPECT_EQ(Surname(1), "Иванов-Зайцев");

    // Down on the last row opens the card for a new sportsman; Cancel adds nothing.
    View.setCurrentIndex(View.model()->index(2, 0));
    Key(Qt::Key_Down);
    EXPECT_EQ(Card.Shown, 2);
    EXPECT_EQ(View.model()->rowCount(), 3);
    // Down elsewhere only moves.
    View.setCurrentIndex(View.model()->index(0, 0));
    Key(Qt::Key_Down);
    EXPECT_EQ(Card.Shown, 2);
    EXPECT_EQ(Grid.CursorRow, 2);

    // Ins appends, Ctrl+Ins inserts at the cursor, Ctrl+Del deletes without a question.
    Card.Answers = {Sportsman("Новиков"), Sportsman("Орлов")};
    Key(Qt::Key_Insert);
    EXPECT_EQ(Surname(3), "Новиков");
    View.setCurrentIndex(View.model()->index(0, 0));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Surname(0), "Орлов");
    EXPECT_EQ(View.model()->rowCount(), 5);
    View.setCurrentIndex(View.model()->index(0, 0));
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Surname(0), "Петров");
    EXPECT_TRUE(Prompts.Log.isEmpty());

    // Esc rebuilds the view from the base: what was not saved is gone. The edit above autosaved nothing
    // because AutoSave is off in this view.
    Key(Qt::Key_Escape);
    EXPECT_EQ(View.model()->rowCount(), 3);
    EXPECT_EQ(Surname(1), "Иванов");
}

TEST_F(GridViewTest, HeadingPressAndReleaseSorts) {
    QHeaderView* h = View.horizontalHeader();
    const QPoint p(h->sectionViewportPosition(ColSurname) + h->sectionSize(ColSurname) / 2, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(View.Header->PressedSection(), ColSurname);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(View.Header->PressedSection(), -1);
    EXPECT_EQ(Surname(0), "Иванов");
    EXPECT_EQ(Surname(2), "Сидоров");
}

TEST_F(GridViewTest, EditingIsRefusedWhileNamesAreShownInLatin) {
    Grid.TransliterateNames();
    EXPECT_EQ(Surname(0), "Petrov");
    Card.Answers = {Sportsman("Орлов")};
    Key(Qt::Key_Insert);
    Key(Qt::Key_Return);
    EXPECT_EQ(Card.Shown, 0);
    EXPECT_EQ(Prompts.Log.size(), 2);
    EXPECT_EQ(View.model()->rowCount(), 3);
}

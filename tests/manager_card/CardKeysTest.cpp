/*
 * Presses Ctrl with a digit on the sportsman card and checks that 1 to 6 put a condition on the
 * focused field while a query is entered, and that Ctrl+1 does nothing outside one. The card runs
 * modally and blocks, so a key test first gives WhenModal a function that works the card and
 * closes it, and then starts the run. The outcome is read from the condition labels while the card
 * is open and from the table's QueryConditions once it has closed.
 */
#include "manager_card/CardFixture.h"
#include "sportsmen/CardFields.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Spinform.h"
#include "support/Modal.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CardKeysTest : public CardFixture {
protected:
    // Keys reach the shortcuts of the active window only; a card that is not shown or not active is
    // closed again so the test ends.
    bool Active(QWidget* shown) {
        if (shown == Card && QTest::qWaitForWindowActive(Card)) return true;
        ADD_FAILURE() << "the card is not the active window";
        if (auto* d = qobject_cast<QDialog*>(shown)) d->reject();
        return false;
    }
};

TEST_F(CardKeysTest, EachConditionButtonNamesItsKeyInItsHint) {
    // Indexed by condition code. The key is the code plus one, so ">" with code 0 has Ctrl+1 and
    // "<>" with code 5 has Ctrl+6.
    const char* signs[6] = {">", ">=", "=", "<=", "<", "<>"};
    for (int code = CondGreater; code <= CondNotEqual; ++code) {
        SCOPED_TRACE(code);
        const QString hint = Card->ConditionButtons[code]->toolTip();
        EXPECT_TRUE(hint.contains(QStringLiteral("Ctrl+%1").arg(code + 1))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(signs[code]))))
            << hint.toStdString();
    }
}

TEST_F(CardKeysTest, ControlDigitsApplyTheConditionsToTheFocusedFieldOfAQuery) {
    const struct {
        int Column;
        Qt::Key Key;
        const char* Sign;
        int Code;
    } cases[] = {{ColBirthYear, Qt::Key_1, ">", CondGreater}, {ColSurname, Qt::Key_2, ">=", CondGreaterEqual},
                 {ColTeam, Qt::Key_3, "=", CondEqual},        {ColWeight, Qt::Key_4, "<=", CondLessEqual},
                 {ColRank, Qt::Key_5, "<", CondLess},         {ColCoach, Qt::Key_6, "<>", CondNotEqual}};
    WhenModal([&](QWidget* w) {
        if (!Active(w)) return;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Sign);
            QWidget* field = Card->Field(c.Column);
            field->setFocus();
            QWidget* typing = Card->focusWidget(); // an editable combo box types in its line edit
            QTest::keyClick(typing, c.Key, Qt::ControlModifier);
            EXPECT_EQ(Card->Cond[c.Column]->text(), QString::fromLatin1(c.Sign));
            // The focus stays where it was, so the user can go on typing the value after choosing
            // its condition.
            EXPECT_EQ(Card->focusWidget(), typing);
        }
        Card->Field(ColName)->setFocus();
        QTest::keyClick(Card->focusWidget(), Qt::Key_7, Qt::ControlModifier); // no seventh condition
        EXPECT_TRUE(Card->Cond[ColName]->text().isEmpty());
        Card->OkButton->click();
    });
    ASSERT_TRUE(Card->EditQuery());
    for (const auto& c : cases)
        EXPECT_EQ(View.Base->QueryConditions[c.Column], c.Code) << c.Sign;
    // A column given no condition is left with CondEqual, even though its label on the card was
    // empty.
    EXPECT_EQ(View.Base->QueryConditions[ColName], CondEqual);
}

TEST_F(CardKeysTest, OutsideAQueryTheKeysDoNothing) {
    WhenModal([&](QWidget* w) {
        if (!Active(w)) return;
        Card->Edit3->setFocus();
        Card->Edit3->setText("1980");
        QTest::keyClick(Card->Edit3, Qt::Key_1, Qt::ControlModifier);
        EXPECT_TRUE(Card->Cond[ColBirthYear]->text().isEmpty());
        // The digit must not end up in the text either: "1980" does not become "19801".
        EXPECT_EQ(Card->Edit3->text(), "1980");
        Card->CancelButton->click();
    });
    EXPECT_FALSE(Card->ShowNew());
}

} // namespace

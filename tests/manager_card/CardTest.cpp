/*
 * Drives the sportsman card directly and through the view that opens it, and checks what reaches
 * the table, the query and the files. A query runs from BeginQuery() through typed values and
 * conditions to FinishQuery(), which stores them in View.Base, where ApplyQuery() filters the
 * rows. Answers to message boxes are queued before the click that raises them, and the texts shown
 * are read from the log afterwards. Modal runs block their caller, so WhenModal() has to be armed
 * before the call that opens the card.
 */
#include "manager_card/CardFixture.h"
#include "sportsmen/CardFields.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Spinform.h"
#include "support/Modal.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

class CardTest : public CardFixture {
protected:
    // Appends straight to the base table and refreshes the view once at the end. Rows of the view
    // are counted from 1 afterwards, row 0 being the heading.
    void Rows(std::initializer_list<QStringList> rows) {
        for (const QStringList& r : rows)
            View.Base->AppendRow(r);
        View.Base->ShowAll();
    }
};

TEST_F(CardTest, FieldsTagsAndLabels) {
    EXPECT_EQ(Card->windowTitle(), U("Информация о спортсмене"));
    // The fields in column order, which the numbers in their names do not follow: column 0 is
    // Edit6 and column 6 is Edit3. The tag of each field has to be its column.
    const QWidget* fields[10] = {Card->Edit6, Card->Edit1, Card->Edit2, Card->CB1,   Card->CB2,
                                 Card->CB3,   Card->Edit3, Card->Edit4, Card->Edit5, Card->Edit7};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(Card->Field(c), fields[c]);
        EXPECT_EQ(fields[c]->property("tag").toInt(), c);
        EXPECT_EQ(Card->Cond[c]->objectName(), QStringLiteral("Cond%1").arg(c));
        EXPECT_TRUE(Card->Cond[c]->text().isEmpty());
    }
    EXPECT_EQ(CardFieldLabels()[6], U("Г. Р."));
    // The start number and the place are the two protected fields; they stay disabled until the
    // protection is lifted.
    EXPECT_FALSE(Card->Edit6->isEnabled());
    EXPECT_FALSE(Card->Edit7->isEnabled());
    EXPECT_FALSE(Card->ClearProtectChkBox->isChecked());
    EXPECT_TRUE(Card->ConditionsPanel->isHidden());
    EXPECT_TRUE(Card->ClearQueryButt->isHidden());
    for (int code = 0; code < 6; ++code)
        EXPECT_EQ(Card->ConditionButtons[code]->focusPolicy(), Qt::NoFocus);

    // Setting a text works on the disabled fields too, and GetFields() trims blanks and tabs at
    // both ends: " \t3 " comes back as "3".
    for (int c = 0; c < 10; ++c)
        Card->SetFieldText(c, QStringLiteral(" \t%1 ").arg(c));
    EXPECT_EQ(Card->GetFields(), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(CardTest, ProtectionIsLiftedOnlyAfterYes) {
    // The answer must be queued first, because the question is asked inside click(). After No the
    // box has to uncheck itself, although the click had already checked it.
    Prompts.Answers = {Answer::No};
    Card->ClearProtectChkBox->click();
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.Log[0].Caption, U("Снять защиту"));
    EXPECT_EQ(Prompts.Log[0].IconKind, Icon::Question);
    EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::YesNo);
    EXPECT_EQ(Prompts.Log[0].Text,
              U(" Прямое редактирование защищённых полей предусматривает\r\nполное понимание "
                "Вами Ваших действий. Продолжать?"));
    EXPECT_FALSE(Card->ClearProtectChkBox->isChecked());
    EXPECT_FALSE(Card->Edit6->isEnabled());

    Prompts.Answers = {Answer::Yes};
    Card->ClearProtectChkBox->click();
    EXPECT_TRUE(Card->Edit6->isEnabled());
    EXPECT_TRUE(Card->Edit7->isEnabled());

    // Putting the protection back asks nothing, so the log stays at two questions.
    Card->ClearProtectChkBox->click();
    EXPECT_EQ(Prompts.Log.size(), 2);
    EXPECT_FALSE(Card->Edit7->isEnabled());
}

TEST_F(CardTest, QueryEntryWithConditionsThenEditingARowOfTheQuery) {
    // The year 199 is there on purpose: it tells a comparison of texts from one of numbers.
    Rows({{"", U("Иванов"), "", "", "", "60", "1985", "", "", ""},
          {"", U("Петров"), "", "", "", "60", "1980", "", "", ""},
          {"", U("Орлов"), "", "", "", "60", "199", "", "", ""}});
    // The condition buttons act on the field that has the keyboard focus, and a field of a hidden
    // window cannot have it. For the same reason the buttons themselves must refuse the focus, or
    // a click would take it from the field.
    Card->show();
    Card->BeginQuery();
    EXPECT_EQ(Card->windowTitle(), U("Запрос :"));
    EXPECT_TRUE(Card->ConditionsPanel->isVisible());
    EXPECT_TRUE(Card->ClearQueryButt->isVisible());

    // A condition button with the focus on no field does nothing.
    Card->OkButton->setFocus();
    Card->ConditionButtons[CondGreater]->click();
    for (QLabel* l : Card->Cond)
        EXPECT_TRUE(l->text().isEmpty());
    // The protected start number cannot take the focus, so no condition reaches it.
    Card->Edit6->setFocus();
    Card->ConditionButtons[CondLess]->click();
    EXPECT_TRUE(Card->Cond[ColStartNumber]->text().isEmpty());

    // The condition is chosen before the value is typed; typing afterwards must leave it in place.
    Card->Edit3->setFocus();
    Card->ConditionButtons[CondGreater]->click();
    Card->Edit3->setText("1980");
    EXPECT_EQ(Card->Cond[ColBirthYear]->text(), ">");
    Card->CB1->setFocus();
    Card->ConditionButtons[CondNotEqual]->click();
    EXPECT_EQ(Card->Cond[ColTeam]->text(), "<>");
    // A second choice replaces the first, so the team ends up with CondEqual.
    Card->ConditionButtons[CondEqual]->click();

    ASSERT_TRUE(Card->FinishQuery(true));
    Card->hide();
    EXPECT_EQ(Card->windowTitle(), U("Информация о спортсмене"));
    EXPECT_EQ(View.Base->QueryValues[ColBirthYear], "1980");
    EXPECT_EQ(View.Base->QueryConditions[ColBirthYear], CondGreater);
    EXPECT_EQ(View.Base->QueryConditions[ColTeam], CondEqual);
    // A field whose value is part of the query is locked after it is accepted. The team has a
    // condition but no value, so it stays enabled.
    EXPECT_FALSE(Card->Edit3->isEnabled());
    EXPECT_TRUE(Card->Edit1->isEnabled());
    EXPECT_TRUE(Card->CB1->isEnabled());

    View.Base->ApplyQuery();
    // Years are compared as text. "1985" is greater than "1980", and so is "199", since its third
    // character 9 is greater than 8; as a number 199 would drop out. Petrov's 1980 is equal, not
    // greater, and is left out.
    ASSERT_EQ(View.ViewCount(), 2);
    EXPECT_EQ(View.Cell(ColSurname, 1), U("Иванов"));
    EXPECT_EQ(View.Cell(ColSurname, 2), U("Орлов"));

    // Editing the row of 1985 shows 1985 in the disabled year field and keeps it.
    Card->LoadRow(1);
    EXPECT_TRUE(Card->ConditionsPanel->isHidden());
    EXPECT_EQ(Card->Edit3->text(), "1985");
    EXPECT_FALSE(Card->Edit3->isEnabled());
    EXPECT_EQ(Card->GetFields()[ColBirthYear], "1985");

    // Clearing the query from the main window gives the fields blanks and enables them again.
    View.ResetQuery();
    EXPECT_TRUE(Card->Edit3->isEnabled());
    // A list of ten empty strings, one for each column.
    EXPECT_EQ(Card->GetFields(), QStringList(QList<QString>(10)));
}

TEST_F(CardTest, ClearQueryAndCancelKeepWhatWasTyped) {
    Card->BeginQuery();
    Card->Edit1->setText(U("Иванов"));
    Card->FinishQuery(true);
    EXPECT_FALSE(Card->Edit1->isEnabled());

    // Emptying the fields does not touch the stored query, so the surname stays locked until the
    // change is accepted.
    Card->BeginQuery();
    Card->ClearQueryButtClick();
    EXPECT_TRUE(Card->Edit1->text().isEmpty());
    EXPECT_FALSE(Card->Edit1->isEnabled());
    Card->Edit2->setText(U("Пётр"));
    // Cancelling keeps the stored query as it was, with Иванов and no name, while the text typed
    // into the card stays there.
    EXPECT_FALSE(Card->FinishQuery(false));
    EXPECT_EQ(View.Base->QueryValues[ColSurname], U("Иванов"));
    EXPECT_TRUE(Text::IsBlank(View.Base->QueryValues[ColName]));
    EXPECT_EQ(Card->Edit2->text(), U("Пётр"));

    // "Очистить запрос" and OK clear the query and free the field.
    Card->BeginQuery();
    Card->ClearQueryButtClick();
    Card->FinishQuery(true);
    EXPECT_TRUE(View.Base->IsQueryEmpty());
    EXPECT_TRUE(Card->Edit1->isEnabled());
}

// The opposite of the earlier query, where the protected start number could not take the focus and
// so got no condition.
TEST_F(CardTest, AQueryOnTheStartNumberNeedsTheProtectionLifted) {
    Prompts.Answers = {Answer::Yes};
    Card->ClearProtectChkBox->click();
    Card->show();
    Card->BeginQuery();
    Card->Edit6->setFocus();
    Card->ConditionButtons[CondGreaterEqual]->click();
    Card->Edit6->setText("5");
    Card->FinishQuery(true);
    Card->hide();
    EXPECT_EQ(View.Base->QueryValues[ColStartNumber], "5");
    EXPECT_EQ(View.Base->QueryConditions[ColStartNumber], CondGreaterEqual);
    // The start number remains enabled although it now has a query value, unlike the surname and
    // the year in the tests above.
    EXPECT_TRUE(Card->Edit6->isEnabled());
}

TEST(CardFieldCheck, NamesTheFieldAndTheWholeCharacter) {
    // In UTF-16 this emoji is two units, D83D and DE00. The refusal has to name the whole
    // character as U+1F600, not one of its halves.
    const QString emoji = QString::fromUcs4(U"Тренер 😀");
    const struct {
        QString Text;
        // Says whether a semicolon would end the field where the text is going. The same text with
        // a semicolon is refused with true and accepted with false.
        bool SemicolonEnds;
        const char* Mentions; // null: the text is fine
    } cases[] = {
        {U("Иванов\r\nПетров"), true, "содержит управляющие знаки «перевод строки» (коды 13 и 10)"},
        {U("Иванов\nПетров"), true, "содержит управляющий знак «перевод строки» (код 10)"},
        {U("Иванов\rПетров"), true, "«возврат каретки» (код 13)"},
        {U("Пётр\tИ"), false, "«табуляция» (код 9)"},
        {U("Север") + QChar(0) + U("Юг"), false, "«NUL» (код 0)"},
        {U("Север\x1bЮг"), false, "управляющий знак с кодом 27"},
        // DEL and U+0098 (which code page 1251 would write as its undefined byte): control characters too.
        {U("Ив\x7f"
           "анов"),
         false, "управляющий знак с кодом 127"},
        {U("Ив") + QChar(0x98) + U("анов"), false, "управляющий знак с кодом 152"},
        {emoji, true, "знак «😀» (U+1F600), которого нет в кодировке Windows-1251"},
        {U("Север 中"), true, "«中» (U+4E2D)"},
        // A lone half of a pair is named by its own code.
        {U("x") + QChar(0xD83D), true, "(U+D83D)"},
        {U("Иванов;Петров"), true, "знак \";\""},
        {U("Иванов;Петров"), false, nullptr},
        {U("Ёжиков № 7 «Север» – €"), true, nullptr},
    };
    // An empty answer means that the text is accepted; otherwise it has to begin with the name of
    // the field. A carriage return followed by a line feed is reported as one break with both
    // codes, while either of them alone is named by its own code.
    for (const auto& c : cases) {
        const QString why = FieldRefusal(U("Тренер"), c.Text, c.SemicolonEnds);
        if (!c.Mentions) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            continue;
        }
        EXPECT_TRUE(why.startsWith(U("Поле \"Тренер\" содержит "))) << why.toStdString();
        EXPECT_TRUE(why.contains(U(c.Mentions))) << why.toStdString();
    }
    // A line only shown and printed may hold any character but a control character.
    EXPECT_TRUE(ControlCharRefusal(U("Текст"), emoji + ";").isEmpty());
    // The text is checked as it stands: a line break at its very end is refused too, not trimmed.
    EXPECT_TRUE(ControlCharRefusal(U("Текст"), U("Судья\r\n")).contains(U("\"Текст\"")));
}

TEST_F(CardTest, WhatTheFileCannotHoldAndAnIncompleteRowAreRefusedWithTheCardOpen) {
    // Each case puts one text into a card that is otherwise complete, so a refusal can only be
    // about that column.
    const struct {
        int Column;
        QString Text;
        const char* Mentions; // null: accepted
    } cases[] = {{ColSurname, U("Иванов;Петров"), "\"Фамилия\""},
                 {ColTeam, U("Север 中"), "\"Команда\""},
                 {ColCoach, QString::fromUcs4(U"Тренер 😀"), "\"Тренер\" содержит знак «😀» (U+1F600)"},
                 {ColName, U("Пётр\r\nИванов Пётр"),
                  "\"Имя\" содержит управляющие знаки «перевод строки» (коды 13 и 10)"},
                 {ColSociety, U("Старт\tОлимп"), "\"Общество\" содержит управляющий знак «табуляция»"},
                 {ColSurname, U("  "), "Заполните поле \"Фамилия\""},
                 {ColWeight, U(""), "Заполните поле \"Весовая категория\""},
                 // A pasted spreadsheet cell brings its line end along; trimming drops it.
                 {ColRank, U("КМС\r\n"), nullptr}};
    for (const auto& c : cases) {
        for (int col = 0; col < 10; ++col)
            Card->SetFieldText(col, "");
        // The surname and the weight category are mandatory and get fillers. The text under test
        // is written last, so that in the cases about these two columns it replaces the filler.
        Card->SetFieldText(ColSurname, U("Иванов"));
        Card->SetFieldText(ColWeight, U("60"));
        Card->SetFieldText(c.Column, c.Text);
        Prompts.Log.clear();
        // Resets what an earlier case may have left, so that Accepted below can only come from
        // this click.
        Card->setResult(QDialog::Rejected);
        // Shown without a modal run, the card lets click() return while it is still open, and its
        // state after a refusal can be examined.
        Card->show();
        Card->OkButton->click();
        if (c.Mentions) {
            ASSERT_EQ(Prompts.Log.size(), 1) << c.Text.toStdString();
            EXPECT_TRUE(Prompts.LastText().contains(U(c.Mentions))) << Prompts.LastText().toStdString();
            EXPECT_TRUE(Card->isVisible());
            // A refusal leaves the text exactly as typed, untrimmed, and puts the focus into the
            // field to be corrected.
            EXPECT_EQ(Card->FieldText(c.Column), c.Text);
            EXPECT_EQ(Card->focusWidget(), Card->Field(c.Column)) << c.Text.toStdString();
        } else {
            EXPECT_TRUE(Prompts.Log.isEmpty());
            EXPECT_FALSE(Card->isVisible());
            EXPECT_EQ(Card->result(), QDialog::Accepted);
            EXPECT_EQ(Card->GetFields()[c.Column], U("КМС"));
        }
        Card->hide();
    }

    // A query needs neither a surname nor a weight category.
    for (int col = 0; col < 10; ++col)
        Card->SetFieldText(col, "");
    Card->SetFieldText(ColTeam, U("Север"));
    Prompts.Log.clear();
    Card->show();
    // The team typed before BeginQuery() is carried into the query. OK only closes the card here;
    // the values reach View.Base in FinishQuery().
    Card->BeginQuery();
    Card->OkButton->click();
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_FALSE(Card->isVisible());
    ASSERT_TRUE(Card->FinishQuery(true));
    EXPECT_EQ(View.Base->QueryValues[ColTeam], U("Север"));
}

// OK on the card in its modal run; a card that refuses the OK is cancelled so the test goes on.
void Ok(TAddSp* card) {
    card->OkButton->click();
    // A card left open would keep the modal run going, and the call that opened it would never
    // return.
    if (card->isVisible()) {
        ADD_FAILURE() << "the card refused OK";
        card->reject();
    }
}

TEST_F(CardTest, DictionariesReloadedOnShowingAndTaughtOnlyByAnAcceptedCard) {
    App.Write("Command.lst", Cp("Юг\r\nДинамо\r\n"));
    App.Write("Society.lst", Cp("Старт\r\nОлимп\r\n"));
    App.Write("Weight.lst", Cp("70\r\n60\r\n"));
    // The team is spelt in capitals, unlike in the dictionary, to show that loading the lists
    // brings the field to the dictionary's spelling.
    Rows({{"", U("Иванов"), "", U("ДИНАМО"), "", "60", "", "", "", ""}});
    Card->LoadRow(1);
    Card->FormActivate();
    EXPECT_EQ(Card->CB1->currentText(), U("Динамо"));
    // Teams and weights are sorted when loaded, so Динамо comes before Юг and 60 before 70.
    // Societies keep the order of the file, with Старт ahead of Олимп.
    ASSERT_EQ(Card->CB1->count(), 2);
    EXPECT_EQ(Card->CB1->itemText(0), U("Динамо"));
    EXPECT_EQ(Card->CB2->itemText(0), U("Старт"));
    EXPECT_EQ(Card->CB3->itemText(0), "60");

    // A cancelled card teaches nothing; the lists are still written back as they were read.
    WhenModal([](QWidget* w) {
        auto* card = qobject_cast<TAddSp*>(w);
        ASSERT_TRUE(card);
        card->Edit1->setText(U("Петров"));
        card->CB1->setEditText(U("Буревестник"));
        card->CB2->setEditText(U("Заря"));
        card->CB3->setEditText(U("75"));
        card->CancelButton->click();
    });
    EXPECT_FALSE(View.AddSportsman());
    // The bytes differ from what was written above only because the lists were sorted on reading;
    // none of the typed values is among them.
    EXPECT_EQ(App.Read("Command.lst"), Cp("Динамо\r\nЮг\r\n"));
    EXPECT_EQ(App.Read("Society.lst"), Cp("Старт\r\nОлимп\r\n"));
    EXPECT_EQ(App.Read("Weight.lst"), Cp("60\r\n70\r\n"));
    EXPECT_EQ(View.ViewCount(), 1);

    // A card refused for its contents teaches nothing either; accepted, it teaches the trimmed values.
    Prompts.Log.clear();
    WhenModal([](QWidget* w) {
        auto* card = qobject_cast<TAddSp*>(w);
        ASSERT_TRUE(card);
        card->Edit1->setText(U("Петров"));
        card->CB1->setEditText(U("Буревестник"));
        card->CB2->setEditText(U("Заря\r\nЗенит"));
        card->CB3->setEditText(U(" 75 "));
        // The line break in the society makes this first OK fail, so the card is still open for
        // the correction. The single message counted later is this refusal.
        card->OkButton->click();
        ASSERT_TRUE(card->isVisible());
        card->CB2->setEditText(U("Заря"));
        Ok(card);
    });
    EXPECT_TRUE(View.AddSportsman());
    EXPECT_EQ(Prompts.Log.size(), 1);
    // The new team goes to its sorted place, the new society to the end, and " 75 " is stored
    // without its blanks.
    EXPECT_EQ(App.Read("Command.lst"), Cp("Буревестник\r\nДинамо\r\nЮг\r\n"));
    EXPECT_EQ(App.Read("Society.lst"), Cp("Старт\r\nОлимп\r\nЗаря\r\n"));
    EXPECT_EQ(App.Read("Weight.lst"), Cp("60\r\n70\r\n75\r\n"));
    EXPECT_EQ(View.ViewCount(), 2);
}

TEST_F(CardTest, AMissingDictionaryStopsTheReloading) {
    App.Write("Society.lst", Cp("Старт\r\n"));
    // There is no Command.lst here and the teams are read first. Reading stops there: the
    // societies stay empty though their file exists, and the weights keep the old entry, which
    // serves as a marker.
    Card->Dictionaries.Weights = {"старое"};
    Card->FormActivate();
    EXPECT_TRUE(Card->Dictionaries.Societies.isEmpty());
    EXPECT_EQ(Card->Dictionaries.Weights, QStringList{U("старое")});
}

TEST_F(CardTest, TheViewAddsInsertsAndEditsThroughTheCard) {
    App.Write("t.trn", Cp(";Иванов;Пётр;Север;;60;;;;;\r\n"));
    ASSERT_TRUE(View.OpenTournamentFile(App.Path("t.trn")));
    View.AutoSave = true;

    WhenModal([](QWidget* w) {
        auto* card = qobject_cast<TAddSp*>(w);
        ASSERT_TRUE(card);
        card->Edit1->setText(U("Петров"));
        card->Edit2->setText(U("Иван"));
        card->CB3->setEditText("60");
        Ok(card);
    });
    ASSERT_TRUE(View.AddSportsman());
    // Adding with AutoSave writes the file at once. Empty fields of the row that was read come
    // back as a single blank, while those of the new row stay empty. The new row also gets start
    // number 0 and the place "б/м".
    EXPECT_EQ(App.Read("t.trn"), Cp(" ;Иванов;Пётр;Север; ;60; ; ; ; ;\r\n0;Петров;Иван;;;60;;;;б/м;\r\n"));

    // Inserting does not save.
    View.SetCursorRow(1);
    WhenModal([](QWidget* w) {
        auto* card = static_cast<TAddSp*>(w);
        card->Edit1->setText(U("Орлов"));
        Ok(card);
    });
    ASSERT_TRUE(View.InsertSportsman());
    // The new row takes the place of the cursor row and pushes Иванов down to row 2. Its weight
    // was not typed; the card kept 60 from the sportsman added before.
    EXPECT_EQ(View.Cell(ColSurname, 1), U("Орлов"));
    EXPECT_EQ(View.Cell(ColWeight, 1), "60");
    // Three sportsmen and the heading row.
    EXPECT_EQ(View.RowCount(), 4);
    EXPECT_FALSE(App.Read("t.trn").contains(Cp("Орлов")));

    View.SetCursorRow(2);
    WhenModal([](QWidget* w) {
        auto* card = static_cast<TAddSp*>(w);
        EXPECT_EQ(card->Edit1->text(), U("Иванов"));
        card->Edit5->setText(U("Сидоров"));
        Ok(card);
    });
    // Editing saves, unlike inserting.
    ASSERT_TRUE(View.EditSportsman());
    EXPECT_EQ(View.Cell(ColCoach, 2), U("Сидоров"));
    EXPECT_TRUE(App.Read("t.trn").contains(Cp("Сидоров")));

    // While the names are shown in Latin letters the card is not opened at all.
    View.TransliterateNames();
    Prompts.Log.clear();
    EXPECT_FALSE(View.AddSportsman());
    EXPECT_FALSE(View.EditSportsman());
    // One message for each of the two attempts. No WhenModal() is armed, so a card that did open
    // would block the test.
    EXPECT_EQ(Prompts.Log.size(), 2);
}

TEST_F(CardTest, ALateEntrantGetsNoStartNumberOrPlaceOfTheCardBefore) {
    // After the draw: the card last showed a drawn sportsman with his start number and place.
    App.Write("t.trn", Cp("5;Иванов;Пётр;Север;Старт;60;1990;КМС;Сидоров;1;\r\n"));
    ASSERT_TRUE(View.OpenTournamentFile(App.Path("t.trn")));
    View.AutoSave = true;
    View.SetCursorRow(1);
    // Accepted unchanged, merely to leave this sportsman's data in the card.
    WhenModal([](QWidget* w) { Ok(static_cast<TAddSp*>(w)); });
    ASSERT_TRUE(View.EditSportsman());

    WhenModal([](QWidget* w) {
        auto* card = static_cast<TAddSp*>(w);
        // The team, society, weight category and coach are kept for the next entrant, who often
        // shares them. The names, the year and the rank are emptied, and the start number and the
        // place go back to "0" and "б/м".
        EXPECT_EQ(card->FieldTexts(),
                  QStringList({"0", "", "", U("Север"), U("Старт"), "60", "", "", U("Сидоров"), U("б/м")}));
        card->Edit1->setText(U("Орлов"));
        Ok(card);
    });
    ASSERT_TRUE(View.AddSportsman());
    EXPECT_EQ(App.Read("t.trn"), Cp("5;Иванов;Пётр;Север;Старт;60;1990;КМС;Сидоров;1;\r\n"
                                    "0;Орлов;;Север;Старт;60;;;Сидоров;б/м;\r\n"));
}

// After a query the card of a new sportsman is no query: no condition buttons, no "Очистить запрос", and
// Ctrl+1 ... Ctrl+6 put no condition beside a field.
TEST_F(CardTest, ANewSportsmansCardAfterAQueryHasNoConditions) {
    Rows({{"", U("Иванов"), "", "", "", "60", "1985", "", "", ""}});
    Card->show();
    Card->BeginQuery();
    Card->Edit3->setFocus();
    Card->ConditionButtons[CondGreater]->click();
    Card->Edit3->setText("1980");
    ASSERT_TRUE(Card->FinishQuery(true));
    Card->hide();
    View.ResetQuery();

    bool checked = false;
    // The flag proves that the card was really opened; without it the checks inside could be
    // skipped unnoticed.
    WhenModal<TAddSp>([&](TAddSp* card) {
        checked = true;
        EXPECT_TRUE(card->ConditionsPanel->isHidden());
        EXPECT_TRUE(card->ClearQueryButt->isHidden());
        card->Edit1->setFocus();
        for (int key = Qt::Key_1; key <= Qt::Key_6; ++key)
            QTest::keyClick(card->Edit1, Qt::Key(key), Qt::ControlModifier);
        // Calls the handler directly, past the hidden panel: outside a query the handler itself
        // has to ignore the condition.
        card->ConditionButtonClick(CondGreater);
        for (QLabel* l : card->Cond)
            EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
        card->reject();
    });
    EXPECT_FALSE(Card->ShowNew());
    EXPECT_TRUE(checked);
}

} // namespace

/*
 * Checks the tournament manager at three levels: the distinct lists of weights, teams and
 * participants, the statistics and queries made from them, and the dialog on top. The fixture
 * fills the base table from short strings, shows it in the view and builds the lists from it.
 * Choosing an entry then turns its text back into a query on the base, and the view and the
 * recorded hooks show the outcome. Two comparison rules meet here: lists merge entries that differ
 * only in letter case, while counts for one entry and queries match case exactly.
 */
#include "base/Text.h"
#include "sportsmen/InformLists.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Inform.h"
#include "support/Modal.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A tournament in the base table, rows given as "surname;name;team;club;weight".
class ManagerTest : public ::testing::Test {
protected:
    TKelStrGrid View;
    // Declared after View because members are constructed in order of declaration and the hooks
    // attach to the finished view.
    RecordedTableEvents Hooks{View};
    TInformLists Lists;

    // Each row must hold four semicolons, since five fields are read without a check; an empty
    // last field still needs its semicolon, as in "Козлов;Ян;Восток;Заря;". The first cell and the
    // last four stay blank. Call this before using Lists, which is built from the base only here.
    void Tournament(std::initializer_list<const char*> rows) {
        for (const char* r : rows) {
            const QStringList f = U(r).split(u';');
            View.Base->AppendRow({"", f[0], f[1], f[2], f[3], f[4], "", "", "", ""});
        }
        View.Base->ShowAll();
        Lists.Build(*View.Base);
    }
    // Row 0 is skipped, so the names start with the first data row.
    QStringList ViewSurnames() const {
        QStringList s;
        for (int r = 1; r < View.RowCount(); ++r)
            s.append(View.Cell(ColSurname, r));
        return s;
    }
    // Looks for the exact text, letter case included, and gives -1 when it is not listed.
    int Index(int mode, const char* text) const { return Lists.List(mode).Texts().indexOf(U(text)); }
};

// The lists as they were kept before: each entry put at its place by a binary search under CompareNoCase,
// a duplicate dropped.
QStringList InsertedOneByOne(const QStringList& texts) {
    QStringList sorted;
    for (const QString& t : texts) {
        if (t.isEmpty()) continue;
        // The search stops at the first entry not less than the new one, so an equal entry, if
        // there is one, sits exactly there. With "МОСКВА" in the list, "москва" compares as 0 and
        // is dropped, which keeps the form met first.
        const auto it =
            std::lower_bound(sorted.begin(), sorted.end(), t, [](const QString& e, const QString& x) {
                return Text::CompareNoCase(e, x) < 0;
            });
        if (it != sorted.end() && Text::CompareNoCase(*it, t) == 0) continue;
        sorted.insert(it, t);
    }
    return sorted;
}

TEST(DistinctList, CaseVariantsAndYoAreKeptInTheFirstFormMetAndInOrder) {
    struct Case {
        const char* Name;
        QStringList Added;
        QStringList Expected;
    };
    // In the second case "ёлкин" repeats "Ёлкин" and "ЕЛКИН" repeats "елкин", so six additions
    // leave four entries. Ё and Е rank together until the rest of the word is equal: "Ёж" precedes
    // "Ежов", but "елкин" precedes "Ёлкин".
    const Case cases[] = {
        {"case variants are one entry, the first met",
         {U("МОСКВА"), U("москва"), U("Москва")},
         {U("МОСКВА")}},
        {"Ё and Е are different letters, sorted together",
         {U("Ёлкин"), U("елкин"), U("ёлкин"), U("ЕЛКИН"), U("Ежов"), U("Ёж")},
         {U("Ёж"), U("Ежов"), U("елкин"), U("Ёлкин")}},
        {"blanks and punctuation sort before letters",
         {U("Тула-31  Динамо"), U("Тула  Динамо"), U("Тула 2"), U("ТУЛА  динамо")},
         {U("Тула  Динамо"), U("Тула 2"), U("Тула-31  Динамо")}},
        {"Latin and Cyrillic, digits",
         {"Zenit", U("Зенит"), "zenit", "10", "9", U("ЗЕНИТ")},
         {"10", "9", U("Зенит"), "Zenit"}},
        {"an empty entry is not added", {"", U("Юг"), ""}, {U("Юг")}},
    };
    for (const Case& c : cases) {
        TDistinctList list;
        // The suffixes mark which addition an entry came from: the stored value must be "МОСКВА1",
        // not "москва1", so a dropped duplicate may not overwrite the values of the first.
        for (const QString& t : c.Added)
            list.Add(t, t + u'1', t + u'2');
        EXPECT_EQ(list.Texts(), c.Expected) << c.Name;
        EXPECT_EQ(list.Texts(), InsertedOneByOne(c.Added)) << c.Name;
        ASSERT_EQ(list.Count(), c.Expected.size()) << c.Name;
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Item(i).First, c.Expected[i] + u'1') << c.Name;
    }
}

TEST(DistinctList, ManyEntriesComeOutAsInsertingThemOneByOne) {
    // Teams, clubs and names of mixed case, with Ё, blanks, hyphens and digits, many of them repeated; and
    // entries added after the list was read, which must still find their place.
    const QStringList parts{U("Ёлка"),   U("елка"), U("Орёл"),  U("ОРЕЛ"),   U("Тула"),
                            U("тула-2"), "Zenit",   U("Зенит"), "a b",       U("Я"),
                            U("я "),     "1",       "10",       U("Динамо"), U("ДИНАМО 2")};
    QStringList texts;
    // A fixed seed repeats the same texts on each run, and unsigned overflow simply wraps.
    unsigned x = 12345;
    for (int i = 0; i < 3000; ++i) {
        x = x * 1103515245u + 12345u;
        // The higher bits are used because the low bits of such a generator repeat after short
        // cycles. Fifteen parts give at most 225 pairs, so 3000 texts are bound to contain many
        // duplicates.
        texts.append(parts[(x >> 8) % parts.size()] + QStringLiteral("  ") + parts[(x >> 20) % parts.size()]);
    }
    TDistinctList list;
    for (int i = 0; i < 2000; ++i)
        list.Add(texts[i]);
    // Reading the list here matters: the next batch then goes into a list that has already been
    // put in order.
    EXPECT_EQ(list.Texts(), InsertedOneByOne(texts.mid(0, 2000)));
    // Upper case makes many of these duplicates of entries already held, whose earlier spelling
    // must survive.
    for (int i = 2000; i < texts.size(); ++i)
        list.Add(texts[i].toUpper());
    QStringList all = texts.mid(0, 2000);
    for (int i = 2000; i < texts.size(); ++i)
        all.append(texts[i].toUpper());
    EXPECT_EQ(list.Texts(), InsertedOneByOne(all));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // After Clear the old entries must no longer count as duplicates, so this addition has to
    // succeed.
    EXPECT_TRUE(list.Add(texts[0]));
    EXPECT_EQ(list.Texts(), QStringList{texts[0]});
}

TEST_F(ManagerTest, WeightCategoriesDifferingInCaseAreOneEntryButCountAndSelectExactly) {
    Tournament({"Иванов;Пётр;Север;Старт;60 кг", "Петров;Иван;Юг;;60 КГ", "Сидоров;Олег;Север;Старт; 60 кг ",
                "Козлов;Ян;Восток;Заря;"});
    EXPECT_EQ(Lists.WeightNames.Texts(), QStringList({U("60 кг")}));
    // Surrounding blanks are ignored but case is not: "60 кг" and " 60 кг " match, "60 КГ" does
    // not. That gives two sportsmen, both from "Север  Старт", hence one team, although the list
    // shows a single entry for all three spellings.
    const TInformStats s = TInformLists::WeightStats(*View.Base, U("60 кг"));
    EXPECT_EQ(s.Sportsmen, 2);
    EXPECT_EQ(s.Weights, 1);
    EXPECT_EQ(s.Teams, 1);

    ASSERT_TRUE(Lists.Choose(*View.Base, ModeWeights, 0));
    EXPECT_EQ(ViewSurnames(), QStringList({U("Иванов"), U("Сидоров")}));
    EXPECT_EQ(View.CurrentWeightCategory, U("60 кг"));
    EXPECT_TRUE(Hooks.WeightCategoryChosen);
}

TEST_F(ManagerTest, EmptyValuesAddNoEntryButCountInTheStatistics) {
    Tournament({"Иванов;Пётр;Север;;60", "Иванов;Павел;Север;Старт;", "Петров;;Север;;70",
                "Петров;Олег;Юг;;70", " ; ; ; ; "});
    EXPECT_EQ(Lists.WeightNames.Texts(), QStringList({"60", "70"}));
    // Team and club are joined by two blanks, and a team without a club stands alone. The row of
    // blanks adds nothing to any list.
    EXPECT_EQ(Lists.TeamNames.Texts(), QStringList({U("Север"), U("Север  Старт"), U("Юг")}));
    EXPECT_EQ(Lists.ParticipantNames.Texts(),
              QStringList({U("Иванов Павел"), U("Иванов Пётр"), U("Петров"), U("Петров Олег")}));

    // The team with no club counts only the rows with no club; its empty category counts as one.
    TInformStats s = TInformLists::TeamStats(*View.Base, U("Север"));
    EXPECT_EQ(s.Sportsmen, 2);
    EXPECT_EQ(s.Weights, 2);
    EXPECT_EQ(s.Teams, 1);
    s = TInformLists::TeamStats(*View.Base, U("Север  Старт"));
    EXPECT_EQ(s.Sportsmen, 1);
    EXPECT_EQ(s.Weights, 1);
    // Two rows weigh in at 70, one for "Север" with no club and one for "Юг", so two teams are
    // counted.
    s = TInformLists::WeightStats(*View.Base, "70");
    EXPECT_EQ(s.Teams, 2);

    // ...but choosing it queries the team alone and shows every row of that team.
    ASSERT_TRUE(Lists.Choose(*View.Base, ModeTeams, Index(ModeTeams, "Север")));
    EXPECT_EQ(ViewSurnames(), QStringList({U("Иванов"), U("Иванов"), U("Петров")}));
    EXPECT_FALSE(Hooks.WeightCategoryChosen);

    // A participant formed with an empty name queries the surname alone.
    ASSERT_TRUE(Lists.Choose(*View.Base, ModeParticipants, Index(ModeParticipants, "Петров")));
    EXPECT_EQ(ViewSurnames(), QStringList({U("Петров"), U("Петров")}));
    // An index past the end of the list is refused with false.
    EXPECT_FALSE(Lists.Choose(*View.Base, ModeParticipants, 99));
}

TEST_F(ManagerTest, TotalsCountDistinctNamesAndValuesWithBlanksAndCommasSelectExactly) {
    Tournament({"Иванов;Пётр;Север, 1;Старт-2;60", "ИВАНОВ;пётр;Север;Старт;60",
                "Иванов;Пётр;Север, 1;Старт-2;70", "Орлов;Ян;Север;Старт, 2;70"});
    // "ИВАНОВ пётр" merges with "Иванов Пётр", leaving two sportsmen. The three teams are "Север,
    // 1  Старт-2", "Север  Старт" and "Север  Старт, 2": the commas belong to the values and
    // separate nothing.
    const TInformStats t = Lists.Totals();
    EXPECT_EQ(t.Sportsmen, 2);
    EXPECT_EQ(t.Weights, 2);
    EXPECT_EQ(t.Teams, 3);
    EXPECT_EQ(Lists.ParticipantNames.Item(0).Text, U("Иванов Пётр"));

    ASSERT_TRUE(Lists.Choose(*View.Base, ModeTeams, Index(ModeTeams, "Север, 1  Старт-2")));
    EXPECT_EQ(View.ViewCount(), 2);
    // The query is exact although the list entry stands for both spellings: rows one and three
    // match, the upper-case row does not.
    ASSERT_TRUE(Lists.Choose(*View.Base, ModeParticipants, 0));
    EXPECT_EQ(View.ViewCount(), 2);
}

TEST_F(ManagerTest, DialogModesCountsSelectionAndChoosing) {
    Tournament({"Иванов;Пётр;Север;Старт;60", "Петров;Иван;Юг;;60", "Сидоров;Олег;Север;Старт;70"});
    TInformDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), U("Меннеджер турнира"));
    EXPECT_EQ(dlg.size(), QSize(490, 289));
    dlg.Prepare(*View.Base);
    EXPECT_EQ(dlg.ListMode, ModeWeights);
    EXPECT_EQ(dlg.InformList->count(), 2);
    EXPECT_EQ(dlg.SpCountLab->text(), "3");
    EXPECT_EQ(dlg.WtCountLab->text(), "2");
    EXPECT_EQ(dlg.CmCountLab->text(), "2");
    EXPECT_TRUE(dlg.InformList->selectedItems().isEmpty());

    // Activation selects the first entry; the counts stay the totals.
    dlg.FormActivate();
    EXPECT_EQ(dlg.InformList->currentRow(), 0);
    EXPECT_EQ(dlg.SpCountLab->text(), "3");
    EXPECT_EQ(dlg.StatisticBox->title(), U("Статистика"));

    // Selecting a row by code updates the statistics just as a user's selection would; only one
    // sportsman is in category 70.
    dlg.InformList->setCurrentRow(1);
    EXPECT_EQ(dlg.StatisticBox->title(), "70");
    EXPECT_EQ(dlg.SpCountLab->text(), "1");
    EXPECT_EQ(dlg.WtCountLab->text(), "1");
    EXPECT_EQ(dlg.CmCountLab->text(), "1");

    // Switching modes shows the totals, keeps the caption, selects nothing; the participants mode leaves
    // the statistics alone.
    dlg.SpButt->click();
    EXPECT_EQ(dlg.InformList->count(), 3);
    EXPECT_EQ(dlg.SpCountLab->text(), "3");
    EXPECT_EQ(dlg.StatisticBox->title(), "70");
    dlg.InformList->setCurrentRow(0);
    EXPECT_EQ(dlg.StatisticBox->title(), "70");
    EXPECT_EQ(dlg.SpCountLab->text(), "3");

    dlg.CmButt->click();
    EXPECT_EQ(dlg.InformList->count(), 2);
    // The statistics now cover one team: Иванов at 60 and Сидоров at 70, two sportsmen in two
    // categories.
    dlg.InformList->setCurrentRow(0);
    EXPECT_EQ(dlg.StatisticBox->title(), U("Север  Старт"));
    EXPECT_EQ(dlg.SpCountLab->text(), "2");
    EXPECT_EQ(dlg.WtCountLab->text(), "2");

    // Space in the list chooses the team.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // sendEvent delivers the key before it returns, so the result can be checked at once.
    QCoreApplication::sendEvent(dlg.InformList, &space);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(View.ViewCount(), 2);
    // The entry's joined text must come apart again into a team and a club, each queried in its
    // own column.
    EXPECT_EQ(View.Base->QueryValues[ColTeam], U("Север"));
    EXPECT_EQ(View.Base->QueryValues[ColSociety], U("Старт"));
}

TEST_F(ManagerTest, OkWithoutSelectionClosesAndChangesNothing) {
    Tournament({"Иванов;Пётр;Север;Старт;60", "Петров;Иван;Юг;;70"});
    View.CurrentWeightCategory = "60";
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TInformDlg*>(w);
        ASSERT_TRUE(dlg);
        // Changing the mode drops the selection made at activation; without this click OK would
        // have the first weight category to choose.
        dlg->CmButt->click();
        dlg->OkButton->click();
    });
    OpenManager(View);
    EXPECT_EQ(View.ViewCount(), 2);
    EXPECT_TRUE(View.Base->IsQueryEmpty());
    EXPECT_GE(Hooks.Focused, 1);

    // Enter on the entry selected at activation chooses the weight category.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TInformDlg*>(w);
        ASSERT_TRUE(dlg);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg->InformList, &enter);
    });
    OpenManager(View);
    EXPECT_EQ(View.CurrentWeightCategory, "60");
    // The category was already "60" before the dialog opened, so this hook and the single row left
    // in view are what prove that a choice was made.
    EXPECT_TRUE(Hooks.WeightCategoryChosen);
    EXPECT_EQ(View.ViewCount(), 1);
}

TEST_F(ManagerTest, AnEmptyTournamentGivesEmptyListsAndZeroCounts) {
    Tournament({});
    TInformDlg dlg;
    dlg.Prepare(*View.Base);
    dlg.FormActivate();
    EXPECT_EQ(dlg.InformList->count(), 0);
    EXPECT_EQ(dlg.SpCountLab->text(), "0");
    // With no entry to choose, a double click must not accept the dialog.
    dlg.InformListDblClick();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

} // namespace

TEST_F(ManagerTest, ChoosingAsksBeforeDroppingTheViewsEdits) {
    Tournament({"Иванов;Пётр;Север;Старт;60", "Сидоров;Олег;Север;Старт;70"});
    ScopedScriptedPrompts prompts{View.FileState()};
    // The deletion touches the view only. The base still holds both rows, so category 70 stays in
    // the lists and can be chosen.
    View.DeleteRow(2); // not saved
    // No has to come first: it must leave the edit pending, otherwise the second pass would have
    // nothing to ask about. After No the view still shows Иванов alone; after Yes the deletion is
    // dropped and the query brings Сидоров back.
    for (Answer a : {Answer::No, Answer::Yes}) {
        TInformDlg dlg;
        dlg.Prepare(*View.Base);
        // The fixture's lists and the dialog's come from the same base, so an index in one is the
        // row in the other.
        dlg.InformList->setCurrentRow(Index(ModeWeights, "70"));
        prompts.Log.clear();
        prompts.Answers = {a};
        dlg.InformListDblClick();
        EXPECT_EQ(prompts.Texts(), QStringList{U("Изменения в таблице не сохранены. Отменить их?")});
        EXPECT_EQ(ViewSurnames(), QStringList{a == Answer::Yes ? U("Сидоров") : U("Иванов")});
        EXPECT_EQ(Hooks.WeightCategoryChosen, a == Answer::Yes);
    }
}

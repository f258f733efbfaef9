// The query and the view: the six conditions compared as code page text, the summary in the status line,
// the selections of the tournament manager, and putting the view back into the base table before a save.
#include "sportsmen/Card.h"
#include "sportsmen/CardFields.h"
#include "sportsmen/SSGrids.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

QStringList Cells(const char* line) {
    return U(line).split(u'|');
}

QList<QStringList> RowsOf(const TKelGrid& g) {
    QList<QStringList> rows;
    for (int r = 1; r < g.RowCount(); ++r)
        rows.append(g.RowValues(r));
    return rows;
}

QStringList ColumnOf(const TKelGrid& g, int col) {
    QStringList v;
    for (int r = 1; r < g.RowCount(); ++r)
        v.append(g.Cell(col, r));
    return v;
}

// A card that remembers what the query put into it and answers the query entry from a script.
struct FakeCard : ICard {
    QList<QStringList> SetQueries;
    std::function<bool()> OnEditQuery;
    bool ShowNew() override { return false; }
    bool EditRow(int) override { return false; }
    bool EditQuery() override { return OnEditQuery && OnEditQuery(); }
    void SetQuery(const QStringList& values) override { SetQueries.append(values); }
    QStringList GetFields() const override { return {}; }
};

struct Desk {
    Desk(const QList<QStringList>& rows) {
        for (const QStringList& r : rows)
            View.Base->AppendRow(r);
        View.Base->Card = &Card;
        View.Base->ShowAll();
    }
    ~Desk() { View.Base->Card = nullptr; }
    FakeCard Card;
    TKelStrGrid View;
    RecordedTableEvents Window{View};
    void Query(int col, int condition, const QString& value) {
        TKelBaseGrid& b = *View.Base;
        b.ClearQuery();
        b.QueryValues[col] = value;
        b.QueryConditions[col] = condition;
        b.ApplyQuery();
    }
};

const QList<QStringList> Years{
    Cells("1|Петров|Иван|Динамо|СКА|60 кг|1975|1|Белов|б/м"),
    Cells("2|Сидоров|Олег|ДИНАМО|СКА|60 кг|1980|1|Белов|б/м"),
    Cells("3|Козлов|Пётр|Спартак|СКА|66 кг|1985|1|Белов|б/м"),
    Cells("4|Орлов|Юрий| |СКА|66 кг|199|1|Белов|б/м"),
    Cells("5|Жуков|Илья|Динамо |СКА|60 кг| 1980 |1|Белов|б/м"),
    Cells("6|Титов|Глеб||СКА|73 кг||1|Белов|б/м"),
};

} // namespace

TEST(Query, ConditionsCompareTrimmedCellsAsCodePageText) {
    const struct {
        int column;
        int condition;
        const char* value;
        const char* numbers; // start numbers of the rows that pass
    } cases[] = {
        {ColBirthYear, CondGreater, "1980", "34"}, // 199 > 1980 as text
        {ColBirthYear, CondGreaterEqual, "1980", "2345"},
        {ColBirthYear, CondEqual, "1980", "25"},    // " 1980 " is trimmed
        {ColBirthYear, CondEqual, " 1980\t", "25"}, // and so is the value
        {ColBirthYear, CondLessEqual, "1980", "1256"},
        {ColBirthYear, CondLess, "1980", "16"}, // a blank cell is less than anything
        {ColBirthYear, CondNotEqual, "1980", "1346"},
        {ColTeam, CondEqual, "Динамо", "15"},      // letter case matters: ДИНАМО is not Динамо
        {ColTeam, CondNotEqual, "Динамо", "2346"}, // the blank teams are picked as well
        {ColTeam, CondGreater, "Динамо", "3"},     // С after Д; Д of ДИНАМО before д
        {ColTeam, 6, "Динамо", ""},                // a code outside 0..5 lets no row pass
        {ColTeam, -1, "Динамо", ""},
        {ColTeam, CondNotEqual, " ", "123456"}, // a blank value sets no condition at all
        {ColTeam, 6, "", "123456"},
    };
    for (const auto& c : cases) {
        Desk d(Years);
        d.Query(c.column, c.condition, U(c.value));
        EXPECT_EQ(ColumnOf(d.View, ColStartNumber).join("").remove(u' '), QString(c.numbers))
            << "column " << c.column << " condition " << c.condition << " value " << c.value;
    }
}

TEST(Query, EveryColumnWithAValueMustHold) {
    Desk d(Years);
    TKelBaseGrid& b = *d.View.Base;
    b.ClearQuery();
    b.QueryValues[ColWeight] = U("60 кг");
    b.QueryValues[ColTeam] = U("Динамо");
    b.QueryConditions[ColTeam] = CondGreaterEqual;
    b.ApplyQuery();
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber), (QStringList{"1", "5"}));
    b.QueryValues[ColBirthYear] = "1979";
    b.QueryConditions[ColBirthYear] = CondLess;
    b.ApplyQuery();
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber), QStringList{"1"});
}

TEST(Query, SummaryOfAWeightCategoryQuery) {
    Desk d(Years);
    d.View.Base->SelectWeightCategory(U("60 кг"));
    EXPECT_EQ(d.Window.Hint, U("Запрос :  ,  ,  ,  ,  , 60 кг,  ,  ,  ,  . Выбрано участников : 3"));
    EXPECT_EQ(d.View.Base->QuerySummary(), d.Window.Hint);
    EXPECT_EQ(d.View.CurrentWeightCategory, U("60 кг"));
    EXPECT_EQ(d.Window.Chosen.mid(d.Window.Chosen.size() - 2), (QList<bool>{false, true}));
    EXPECT_EQ(d.View.ViewRowCount, 3);
    EXPECT_TRUE(d.View.IsWeightCategoryQuery());

    // Signs appear for every condition but "=", values exactly as stored.
    TKelBaseGrid& b = *d.View.Base;
    b.QueryValues[ColBirthYear] = QStringLiteral(" 1980");
    b.QueryConditions[ColBirthYear] = CondGreaterEqual;
    b.QueryConditions[ColRank] = CondNotEqual;
    b.QueryConditions[ColCoach] = 9;
    b.ApplyQuery();
    EXPECT_EQ(d.Window.Hint, U("Запрос :  ,  ,  ,  ,  , 60 кг, >= 1980, <> ,  ,  . Выбрано участников : 2"));
    EXPECT_EQ(d.Window.Chosen.last(), false); // a rebuild clears the chosen category
    EXPECT_FALSE(d.View.IsWeightCategoryQuery());
}

TEST(Query, QuerySelectingNothingLeavesOneBlankRow) {
    Desk d(Years);
    d.View.Base->SelectWeightCategory(U("100 кг"));
    EXPECT_EQ(d.View.RowCount(), 2);
    EXPECT_TRUE(d.View.IsRowEmpty(1));
    EXPECT_EQ(d.View.ViewCount(), 0);
    EXPECT_EQ(d.View.ViewRowCount, 1);
    EXPECT_TRUE(d.Window.Hint.endsWith(U("Выбрано участников : 0")));
}

TEST(Query, SelectionsOfTheManagerSetTheirColumnsOnly) {
    Desk d(Years);
    TKelBaseGrid& b = *d.View.Base;
    b.SelectTeam(U("Динамо"), U("СКА"));
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber), (QStringList{"1", "5"}));
    EXPECT_EQ(b.QueryValues[ColTeam], U("Динамо"));
    EXPECT_EQ(b.QueryValues[ColSociety], U("СКА"));
    b.SelectSportsman(U("Козлов"), U("Пётр"));
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber), QStringList{"3"});
    EXPECT_TRUE(b.QueryValues[ColTeam].trimmed().isEmpty());
    // Each selection first cleared the query, which put ten blanks into the card.
    const QStringList blanks(10, QStringLiteral(" "));
    EXPECT_EQ(d.Card.SetQueries, (QList<QStringList>{blanks}));
    d.View.ResetQuery();
    EXPECT_EQ(d.View.ViewCount(), 6);
    EXPECT_EQ(d.Card.SetQueries.size(), 2);
    EXPECT_TRUE(b.IsQueryEmpty());
    for (int c : b.QueryConditions)
        EXPECT_EQ(c, CondEqual);
}

TEST(Query, QueryOfAllBlankValuesShowsEveryRowWhateverTheConditions) {
    Desk d(Years);
    TKelBaseGrid& b = *d.View.Base;
    b.QueryConditions.fill(CondLess);
    b.QueryValues = QStringList(10, QStringLiteral("\t "));
    EXPECT_TRUE(b.IsQueryEmpty());
    b.ApplyQuery();
    EXPECT_EQ(RowsOf(d.View), Years);
    b.QueryValues = QStringList{"x"}; // a wrong count of values is repaired to ten blanks
    EXPECT_TRUE(b.IsQueryEmpty());
    EXPECT_EQ(b.QueryValues.size(), 10);
}

TEST(Query, RunQueryAppliesOnlyWhenTheCardSaysOk) {
    Desk d(Years);
    d.Card.OnEditQuery = [&] {
        d.View.Base->QueryValues[ColWeight] = U("66 кг");
        return false;
    };
    EXPECT_FALSE(d.View.RunQuery());
    EXPECT_EQ(d.View.ViewCount(), 6);
    d.Card.OnEditQuery = [&] {
        d.View.Base->QueryValues[ColWeight] = U("66 кг");
        return true;
    };
    EXPECT_TRUE(d.View.RunQuery());
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber), (QStringList{"3", "4"}));
}

TEST(Query, ChangesInTheViewAreLostByTheNextRebuild) {
    Desk d(Years);
    d.View.SetCell(ColPlace, 1, "1");
    d.View.CursorRow = 2;
    d.View.DeleteCurrentRow();
    ScopedScriptedPrompts answers{d.View.FileState()};
    answers.Answers = {Answer::Yes}; // drop the edits
    EXPECT_TRUE(d.View.ResetQuery());
    EXPECT_EQ(answers.Texts(), QStringList{"Изменения в таблице не сохранены. Отменить их?"});
    EXPECT_EQ(RowsOf(d.View), Years);
}

TEST(Query, EditsInTheViewStayOutOfTheBaseTableUntilMerged) {
    // The view's rows share their texts with the base table's (read from one file); no edit of the view
    // may reach the base table before the merge, and the merge takes each of them.
    struct Case {
        const char* Name;
        std::function<void(TKelStrGrid&)> Edit;
        bool Edited; // the order of the rows is no edit
    };
    const Case cases[] = {
        {"a cell", [](TKelStrGrid& v) { v.SetCell(ColPlace, 1, "1"); }, true},
        {"a whole row",
         [](TKelStrGrid& v) { v.SetRowValues(2, Cells("9|Новиков|Иван|Юг|СКА|60 кг|2001|1|Белов|б/м")); },
         true},
        {"a sort", [](TKelStrGrid& v) { v.SortByColumn(ColSurname); }, false},
        {"a deleted row", [](TKelStrGrid& v) { v.DeleteRow(1); }, true},
        {"an added row",
         [](TKelStrGrid& v) { v.AppendRow(Cells("8|Орлов|Ян|Юг|СКА|60 кг|2002|1|Белов|б/м")); }, true},
    };
    QString text;
    for (const QStringList& r : Years)
        text += r.join(u';') + QStringLiteral(";\r\n");
    // Read as a file is read (no empty or repeated rows: the view of them all shares the base table's list
    // until one of them changes) and appended line by line.
    for (const bool asRead : {true, false}) {
        for (const Case& c : cases) {
            TKelStrGrid view;
            if (asRead)
                view.Base->AppendDistinctLines(text);
            else
                view.Base->AppendLines(text);
            view.Base->ShowAll();
            const QList<QStringList> before = RowsOf(*view.Base);
            c.Edit(view);
            EXPECT_EQ(RowsOf(*view.Base), before) << c.Name << asRead;
            EXPECT_EQ(view.Base->ViewEdited(), c.Edited) << c.Name << asRead;
            const QList<QStringList> edited = RowsOf(view);
            view.Base->MergeView();
            EXPECT_EQ(RowsOf(*view.Base), edited) << c.Name << asRead;
            EXPECT_FALSE(view.Base->ViewEdited()) << c.Name << asRead;
            // An edit of the base table after the merge stays out of the view.
            view.Base->SetCell(ColPlace, 1, "7");
            EXPECT_EQ(RowsOf(view), edited) << c.Name << asRead;
        }
    }
}

TEST(Query, MergeViewReplacesOnlyTheRowsInsideTheQuery) {
    // Outside rows (1980 and earlier, blank years) with odd blanks and a copy among them must stay exactly.
    const QList<QStringList> base{
        Cells("1|Петров|Иван|Динамо|СКА|60 кг|1975|1|Белов|б/м"),
        Cells("2|Сидоров|Олег|Динамо|СКА|60 кг|1990|1|Белов|б/м"),
        Cells("3| Козлов|Пётр|Спартак|СКА|66 кг|1980|1|Белов|б/м"),
        Cells("4|Орлов|Юрий|Спартак|СКА|66 кг|1999|1|Белов|б/м"),
        Cells("3| Козлов|Пётр|Спартак|СКА|66 кг|1980|1|Белов|б/м"),
        Cells("5|Жуков|Илья|Динамо|СКА|60 кг|1985|1|Белов|б/м"),
        Cells("6|Титов|Глеб| |СКА|73 кг| |1|Белов|б/м"),
    };
    TKelStrGrid view;
    for (const QStringList& r : base)
        view.Base->InsertRow(view.Base->RowCount(), r);
    view.Base->DeleteRow(1);
    TKelBaseGrid& b = *view.Base;
    b.QueryValues[ColBirthYear] = "1980";
    b.QueryConditions[ColBirthYear] = CondGreater;
    b.ApplyQuery();
    ASSERT_EQ(ColumnOf(view, ColStartNumber), (QStringList{"2", "4", "5"}));

    view.SetCell(ColPlace, 2, "1");                                        // an edit
    view.AppendRow(view.RowValues(1));                                     // a second copy
    view.InsertRow(view.RowCount(), Cells(" | | | | | | | | | "));         // a row added and never filled
    view.AppendRow(Cells("7|Новиков|Иван|Юг|СКА|60 кг|2001|1|Белов|б/м")); // takes the blank row
    view.InsertRow(view.RowCount(), Cells(" | | | | | | | | | "));
    view.SortByColumn(ColSurname);
    // The query changes after the view was built: the merge uses the one the view was built with.
    b.QueryValues[ColBirthYear] = "2000";
    b.MergeView();

    EXPECT_EQ(RowsOf(b), (QList<QStringList>{
                             base[0],
                             base[2],
                             base[4],
                             base[6], // outside rows, untouched and in place
                             Cells("5|Жуков|Илья|Динамо|СКА|60 кг|1985|1|Белов|б/м"),
                             Cells("7|Новиков|Иван|Юг|СКА|60 кг|2001|1|Белов|б/м"),
                             Cells("4|Орлов|Юрий|Спартак|СКА|66 кг|1999|1|Белов|1"),
                             Cells("2|Сидоров|Олег|Динамо|СКА|60 кг|1990|1|Белов|б/м"),
                         }));
    // The view lost its copy and its empty row too.
    EXPECT_EQ(ColumnOf(view, ColStartNumber), (QStringList{"5", "7", "4", "2"}));
}

TEST(Query, SavingAfterAQueryLeavesOutsideRowsUntouched) {
    TempAppDir dir;
    const QByteArray file = Cp("1;Петров;Иван;Динамо; ;60;1975;;;;\r\n"
                               "2;Сидоров;Олег;Динамо;;60;1990;;;;\r\n"
                               "3;Козлов;Пётр;Спартак;;66;1980;;;;\r\n"
                               "4;Орлов;Юрий;Спартак;;66;1999;;;;\r\n");
    dir.Write("cup.trn", file);
    TKelStrGrid view;
    ScopedScriptedPrompts answers{&dir.Io.Files, &view.FileState()};
    ASSERT_TRUE(view.OpenTournamentFile(dir.Path("cup.trn")));
    view.Base->QueryValues[ColBirthYear] = "1980";
    view.Base->QueryConditions[ColBirthYear] = CondGreater;
    view.Base->ApplyQuery();
    view.AppendRow(view.RowValues(1));
    view.AppendRow(view.RowValues(2));
    ASSERT_TRUE(view.Save());
    EXPECT_EQ(dir.Read("cup.trn"), Cp("1;Петров;Иван;Динамо; ;60;1975; ; ; ;\r\n"
                                      "3;Козлов;Пётр;Спартак; ;66;1980; ; ; ;\r\n"
                                      "2;Сидоров;Олег;Динамо; ;60;1990; ; ; ;\r\n"
                                      "4;Орлов;Юрий;Спартак; ;66;1999; ; ; ;\r\n"));
    EXPECT_EQ(view.ViewCount(), 2); // the copies are gone from the view as well
}

TEST(Query, MergingAnEmptiedViewKeepsTheRowsOutside) {
    Desk d(Years);
    d.View.Base->SelectWeightCategory(U("73 кг"));
    d.View.CursorRow = 1;
    d.View.DeleteCurrentRow(); // the only sportsman of the category
    d.View.Base->MergeView();
    d.View.ResetQuery();
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber).join(""), QStringLiteral("12345"));
}

TEST(CardQuery, TheCardGivesTrimmedValuesAndTheConditionsOfItsButtons) {
    TQueryEntry entry;
    entry.Apply(ColBirthYear, CondGreater);
    entry.Apply(ColWeight, CondNotEqual);
    entry.Apply(ColWeight, CondLessEqual); // the last button pressed on a field counts
    entry.Apply(ColumnCount, CondLess);    // no such field
    entry.Apply(ColSurname, 6);            // no such button
    QStringList texts(ColumnCount);
    texts[ColBirthYear] = U(" 1980 ");
    texts[ColWeight] = U("\t66 кг");
    const TCardQuery q = entry.Result(texts);
    QStringList values(ColumnCount);
    values[ColBirthYear] = U("1980");
    values[ColWeight] = U("66 кг");
    EXPECT_EQ(q.Values, values);
    std::array<int, 10> conditions;
    conditions.fill(CondEqual);
    conditions[ColBirthYear] = CondGreater;
    conditions[ColWeight] = CondLessEqual;
    EXPECT_EQ(q.Conditions, conditions);
    EXPECT_EQ(entry.Signs[ColWeight], ConditionSign(CondLessEqual));

    // A new entry starts again from "=" everywhere.
    entry.Start();
    EXPECT_EQ(entry.Result(texts).Conditions[ColBirthYear], CondEqual);
    EXPECT_EQ(entry.Signs[ColBirthYear], QString());

    // Fewer or more values than columns.
    EXPECT_EQ(QueryValuesOf({U("1"), U("Петров")}),
              (QStringList{U("1"), U("Петров"), " ", " ", " ", " ", " ", " ", " ", " "}));
    EXPECT_EQ(QueryValuesOf(QStringList(12, U("x"))), QStringList(ColumnCount, U("x")));
}

TEST(CardQuery, WhatTheCardEntersSelectsTheRows) {
    // A query on the year with ">" and 1980: the card's query in the base table selects 1985 and 199 (the
    // years compare as text).
    Desk d(Years);
    d.Card.OnEditQuery = [&] {
        TQueryEntry entry;
        entry.Apply(ColBirthYear, CondGreater);
        QStringList texts(ColumnCount);
        texts[ColBirthYear] = U("1980 ");
        const TCardQuery q = entry.Result(texts);
        d.View.Base->QueryValues = q.Values;
        d.View.Base->QueryConditions = q.Conditions;
        return true;
    };
    ASSERT_TRUE(d.View.RunQuery());
    EXPECT_EQ(ColumnOf(d.View, ColStartNumber), (QStringList{"3", "4"}));
    const std::array<bool, 10> enabled = EnabledAfterQuery(d.View.Base->QueryValues);
    EXPECT_FALSE(enabled[ColBirthYear]);
    EXPECT_TRUE(enabled[ColSurname]);
    EXPECT_FALSE(enabled[ColStartNumber]); // the protected fields are not decided by the query
}

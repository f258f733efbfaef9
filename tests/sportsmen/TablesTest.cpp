// The sportsmen tables: row operations and their index errors, removal of empty and repeated rows, and the
// sorts, whose order of equal keys the draw and the protocols depend on.
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

QStringList Row(std::initializer_list<const char*> cells) {
    QStringList r;
    for (const char* c : cells)
        r.append(U(c));
    while (r.size() < ColumnCount)
        r.append(QString());
    return r;
}

QList<QStringList> RowsOf(const TKelGrid& g) {
    QList<QStringList> rows;
    for (int r = 1; r < g.RowCount(); ++r)
        rows.append(g.RowValues(r));
    return rows;
}

void Fill(TKelGrid& g, const QList<QStringList>& rows) {
    g.ClearRows();
    for (const QStringList& r : rows)
        g.InsertRow(g.RowCount(), r);
    if (!rows.isEmpty()) g.DeleteRow(1); // the blank row ClearRows leaves
}

QString RowError(int index) {
    return U("Индекс строки за пределами сетки\rИндекс = ") + QString::number(index);
}

} // namespace

TEST(Tables, NewTableHasTheHeadingsAndOneEmptyRow) {
    TKelGrid g;
    ASSERT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.RowValues(0), ColumnHeadings());
    EXPECT_EQ(ColumnHeadings(),
              (QStringList{U("№j"), U("Фамилия"), U("Имя"), U("Команда"), U("Общество"),
                           U("Весовая категория"), U("Г.Р."), U("Разряд"), U("Тренер"), U("Место")}));
    EXPECT_TRUE(g.IsRowEmpty(1));
    EXPECT_TRUE(g.AreAllRowsEmpty());
    EXPECT_EQ(g.ViewCount(), 0);
}

TEST(Tables, RowIndexOutsideTheTableRaisesTheRowError) {
    TKelGrid g;
    g.AppendRow(Row({"1", "А"}));
    g.AppendRow(Row({"2", "Б"})); // rows 0..2
    const struct {
        std::function<void()> call;
        int index;
    } cases[] = {
        {[&] { g.InsertRow(-1, Row({"x"})); }, -1},
        {[&] { g.InsertRow(4, Row({"x"})); }, 4},
        {[&] { g.DeleteRow(0); }, 0}, // the headings cannot be deleted
        {[&] { g.DeleteRow(3); }, 3},
        {[&] { g.IsRowEmpty(3); }, 3},
        {[&] { g.IsRowEmpty(-2); }, -2},
        {[&] { g.RowsEqual(1, 5); }, 5},
        {[&] { g.Cell(0, 3); }, 3},
        {[&] { g.SetCell(0, -1, "x"); }, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.call), RowError(c.index)) << "index " << c.index;
    EXPECT_EQ(g.RowCount(), 3); // nothing happened
    EXPECT_EQ(ErrorOf([&] { g.InsertRow(3, Row({"3", "В"})); }), QStringLiteral("no error"));
    EXPECT_EQ(g.Cell(1, 3), U("В"));
}

TEST(Tables, InsertAppendAndDeleteRows) {
    TKelGrid g;
    g.AppendRow(Row({"1", "А"})); // fills the empty row
    ASSERT_EQ(g.RowCount(), 2);
    g.AppendRow(Row({"2", "Б"}));
    g.InsertRow(1, Row({"0", "Я"})); // row 1 and those below move down
    EXPECT_EQ(RowsOf(g), (QList<QStringList>{Row({"0", "Я"}), Row({"1", "А"}), Row({"2", "Б"})}));
    g.InsertRow(g.RowCount(), Row({})); // an empty last row...
    g.AppendRow(Row({"3", "В"}));       // ...is taken by the next append
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cell(1, 4), U("В"));
    g.CursorRow = 2;
    g.DeleteCurrentRow();
    EXPECT_EQ(RowsOf(g), (QList<QStringList>{Row({"0", "Я"}), Row({"2", "Б"}), Row({"3", "В"})}));
    g.CursorRow = 3;
    g.DeleteRow(3);
    EXPECT_EQ(g.CursorRow, 2); // the cursor stays on a row
    g.DeleteRow(1);
    g.DeleteRow(1); // the only row left is emptied, not removed
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_TRUE(g.IsRowEmpty(1));
    EXPECT_EQ(g.ViewCount(), 0);
}

TEST(Tables, EmptyAndEqualRowsAreJudgedAfterTrimming) {
    TKelGrid g;
    Fill(g, {Row({" ", "\t", "", " \r"}), Row({"1", " Иванов", "Пётр "}), Row({"1", "Иванов", "Пётр"}),
             Row({"1", "иванов", "Пётр"})});
    EXPECT_TRUE(g.IsRowEmpty(1));
    EXPECT_FALSE(g.IsRowEmpty(2));
    EXPECT_TRUE(g.RowsEqual(2, 3));
    EXPECT_FALSE(g.RowsEqual(3, 4)); // letter case counts
    EXPECT_FALSE(g.AreAllRowsEmpty());
    EXPECT_EQ(g.ViewCount(), 4);
}

TEST(Tables, RemoveEmptyAndDuplicateRowsKeepsTheFirstCopyInPlace) {
    TKelGrid g;
    Fill(g, {Row({}), Row({"1", "Б"}), Row({"2", "А"}), Row({" 1", "Б "}), Row({" "}), Row({"3", "В"}),
             Row({"2", "А"}), Row({"1", "Б"})});
    g.RemoveEmptyAndDuplicateRows();
    // The first copy stays as it was written (with its blanks), the order of the rest is kept.
    EXPECT_EQ(RowsOf(g), (QList<QStringList>{Row({"1", "Б"}), Row({"2", "А"}), Row({"3", "В"})}));

    Fill(g, {Row({}), Row({" "}), Row({"", "\t"})});
    g.RemoveEmptyAndDuplicateRows(); // every row empty: nothing is removed
    EXPECT_EQ(g.RowCount(), 4);
}

namespace {

// Removal of empty and repeated rows exactly as the desk describes it, one deletion at a time, with the
// table's own row operations.
void LiteralRemoveEmptyAndDuplicateRows(TKelGrid& g) {
    if (g.AreAllRowsEmpty()) return;
    int i = 1;
    while (i < g.RowCount()) {
        if (g.IsRowEmpty(i)) {
            g.DeleteRow(i);
            continue;
        }
        int j = i + 1;
        while (j < g.RowCount()) {
            if (g.RowsEqual(i, j))
                g.DeleteRow(j);
            else
                ++j;
        }
        ++i;
    }
}

// Rows drawn from tiny alphabets, so that empty rows, copies and copies differing only in blanks abound.
// With `shared`, equal cells share one text, as the cells of a file read in do.
QList<QStringList> RandomRows(std::mt19937& random, int n, int alphabet, bool shared) {
    static const char* const texts[] = {"", " ", "А", " А", "А ", "а", "Б", "АБ", "1", "10", "9", "2"};
    QStringList pool;
    for (const char* t : texts)
        pool.append(U(t));
    QList<QStringList> rows;
    for (int i = 0; i < n; ++i) {
        QStringList r;
        const bool blank = random() % 8 == 0;
        for (int c = 0; c < ColumnCount; ++c) {
            const int k = blank ? int(random() % 2) : int(random() % alphabet);
            r.append(shared ? pool[k] : U(texts[k]));
        }
        rows.append(r);
    }
    return rows;
}

} // namespace

TEST(Tables, RemoveEmptyAndDuplicateRowsGivesWhatRowByRowDeletionGives) {
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const QList<QStringList> rows = RandomRows(random, 1 + int(random() % 150), 2 + round % 5, round % 2);
        TKelGrid fast, literal;
        Fill(fast, rows);
        Fill(literal, rows);
        // Three columns only take part, so that many rows are copies of each other.
        const QString none, blank = QStringLiteral(" ");
        for (TKelGrid* g : {&fast, &literal})
            for (int r = 1; r < g->RowCount(); ++r)
                for (int c = 3; c < ColumnCount; ++c)
                    g->SetCell(c, r, g->Cell(c, r).isEmpty() ? none : blank);
        fast.RemoveEmptyAndDuplicateRows();
        LiteralRemoveEmptyAndDuplicateRows(literal);
        ASSERT_EQ(RowsOf(fast), RowsOf(literal)) << "round " << round;
    }
}

TEST(Tables, StartNumberSortIsNumericUnlessACellIsNoNumber) {
    TKelGrid g;
    const RecordedTableEvents marks(g);
    Fill(g, {Row({"10", "А"}), Row({"9", "Б"}), Row({"2", "В"})});
    g.SortByColumn(ColStartNumber);
    EXPECT_EQ(RowsOf(g), (QList<QStringList>{Row({"2", "В"}), Row({"9", "Б"}), Row({"10", "А"})}));
    Fill(g, {Row({"10", "А"}), Row({"9", "Б"}), Row({" ", "В"})});
    g.SortByColumn(ColStartNumber);
    EXPECT_EQ(RowsOf(g), (QList<QStringList>{Row({" ", "В"}), Row({"10", "А"}), Row({"9", "Б"})}));
    Fill(g, {Row({"10", "А"}), Row({"-1", "Б"}), Row({" 3", "В"}), Row({"+2", "Г"})});
    g.SortByColumn(ColStartNumber);
    EXPECT_EQ(RowsOf(g),
              (QList<QStringList>{Row({"-1", "Б"}), Row({"+2", "Г"}), Row({" 3", "В"}), Row({"10", "А"})}));
    EXPECT_EQ(marks.Checked, (QList<int>{0, 0, 0}));
}

TEST(Tables, OtherColumnsSortByTextInCodePageOrder) {
    TKelGrid g;
    const RecordedTableEvents marks(g);
    Fill(g, {Row({"1", "", "", "", "", "", "1985"}), Row({"2", "", "", "", "", "", "199"}),
             Row({"3", "", "", "", "", "", "1980"}), Row({"4", "", "", "", "", "", "20"})});
    g.SortByColumn(ColBirthYear);
    QStringList years;
    for (int r = 1; r < g.RowCount(); ++r)
        years.append(g.Cell(ColBirthYear, r));
    EXPECT_EQ(years, (QStringList{"1980", "1985", "199", "20"}));

    // Code page 1251 bytes: Ё (A8) before А (C0), capitals before small letters, Latin before Cyrillic.
    Fill(g, {Row({"", "", "", "", "", "", "", "", "а"}), Row({"", "", "", "", "", "", "", "", "Б"}),
             Row({"", "", "", "", "", "", "", "", "Ё"}), Row({"", "", "", "", "", "", "", "", "Z"}),
             Row({"", "", "", "", "", "", "", "", "А"})});
    g.SortByColumn(ColCoach);
    QStringList coaches;
    for (int r = 1; r < g.RowCount(); ++r)
        coaches.append(g.Cell(ColCoach, r));
    EXPECT_EQ(coaches, (QStringList{"Z", U("Ё"), U("А"), U("Б"), U("а")}));
    EXPECT_EQ(marks.Checked, (QList<int>{ColBirthYear, ColCoach}));
}

TEST(Tables, SurnameAndTeamSortsUseTheJoinedKeys) {
    TKelGrid g;
    const RecordedTableEvents marks(g);
    const QList<QStringList> rows{
        Row({"1", "Петров", "Иван", "Б", "Y"}), Row({"2", "Петров", "Иван", "А", "Z"}),
        Row({"3", "Иванов", "Юрий", "Б", "X"}), Row({"4", "Петров", "Антон", "В", "X"}),
        Row({"5", "Иванов", "Юрий", "А", "Z"})};
    auto order = [&] {
        QString s;
        for (int r = 1; r < g.RowCount(); ++r)
            s += g.Cell(ColStartNumber, r);
        return s;
    };
    Fill(g, rows);
    g.SortByColumn(ColSurname); // surname, name, team, society
    EXPECT_EQ(order(), QStringLiteral("53421"));
    EXPECT_EQ(marks.Checked.last(), ColSurname);
    Fill(g, rows);
    g.SortByColumn(ColTeam); // team, society, surname, name
    EXPECT_EQ(order(), QStringLiteral("52314"));
    EXPECT_EQ(marks.Checked.last(), ColTeam);
    Fill(g, rows);
    g.SortByKey(0);
    EXPECT_EQ(order(), QStringLiteral("53421"));
    // The key is joined without a separator: "Ив"+"анов" equals "Иван"+"ов".
    Fill(g, {Row({"1", "Ив", "анов"}), Row({"2", "Иван", "ов"}), Row({"3", "Ив", "анов"})});
    g.SortByKey(0);
    EXPECT_EQ(order(), QStringLiteral("321"));
    ASSERT_FALSE(marks.Checked.isEmpty());
    EXPECT_EQ(marks.Checked.last(), ColSurname);
}

namespace {

// The row quicksort written down step by step: the pivot key taken once from the middle row, keys read
// afresh from the rows at every comparison, rows swapped through a scratch row.
using RowCompare = std::function<int(const QStringList&, const QStringList&)>;

void LiteralSortRows(QList<QStringList>& rows, int lo, int hi, const RowCompare& cmp) {
    const QStringList pivot = rows[(lo + hi) / 2];
    int i = lo, j = hi;
    do {
        while (cmp(rows[i], pivot) < 0)
            ++i;
        while (cmp(rows[j], pivot) > 0)
            --j;
        if (i <= j) {
            const QStringList scratch = rows[i];
            rows[i] = rows[j];
            rows[j] = scratch;
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) LiteralSortRows(rows, lo, j, cmp);
    if (i < hi) LiteralSortRows(rows, i, hi, cmp);
}

// What "Сортировать" by a column (or by a mode's joined key, column -1 for mode 0, -2 for mode 1) gives.
QList<QStringList> LiteralSort(QList<QStringList> rows, int column) {
    RowCompare cmp;
    auto text = [](const QString& a, const QString& b) { return Text::CompareCp1251(a, b); };
    if (column == ColSurname || column == -1) {
        cmp = [=](const QStringList& a, const QStringList& b) {
            return text(a[1] + a[2] + a[3] + a[4], b[1] + b[2] + b[3] + b[4]);
        };
    } else if (column == ColTeam || column == -2) {
        cmp = [=](const QStringList& a, const QStringList& b) {
            return text(a[3] + a[4] + a[1] + a[2], b[3] + b[4] + b[1] + b[2]);
        };
    } else {
        bool numbers = column == ColStartNumber;
        for (const QStringList& r : rows) {
            bool ok = false;
            ParseStartNumber(r[0], &ok);
            numbers = numbers && ok;
        }
        if (numbers)
            cmp = [](const QStringList& a, const QStringList& b) {
                const int x = ParseStartNumber(a[0]), y = ParseStartNumber(b[0]);
                return x < y ? -1 : x > y ? 1 : 0;
            };
        else
            cmp = [=](const QStringList& a, const QStringList& b) { return text(a[column], b[column]); };
    }
    // Rows are 0-based here; the table's data rows are 1..last.
    if (rows.size() >= 2) LiteralSortRows(rows, 0, int(rows.size()) - 1, cmp);
    return rows;
}

} // namespace

TEST(Tables, EveryRowSortLeavesEqualKeysInTheOrderOfTheQuicksortSteps) {
    std::mt19937 random(1997);
    static const char* const surnames[] = {"Иванов", "Иван", "Ив", "иванов", "Ёлкин", "Smith"};
    static const char* const names[] = {"", " ", "ов", "Пётр", "анов"};
    static const char* const teams[] = {"Динамо", "ДИНАМО", "Дин", "Север"};
    static const char* const numbers[] = {"1", "2", "10", "9", " 3", "-1", "0", "+2"};
    for (int round = 0; round < 30; ++round) {
        const int n = 1 + int(random() % 300);
        QList<QStringList> rows;
        for (int i = 0; i < n; ++i) {
            QStringList r;
            // Column 0 is all numbers in most rounds; in others a text slips in.
            r.append(round % 3 == 0 && random() % 50 == 0 ? U("б/н") : U(numbers[random() % 8]));
            r.append(U(surnames[random() % 6]));
            r.append(U(names[random() % 5]));
            r.append(U(teams[random() % 4]));
            r.append(U(teams[random() % 2]));
            r.append(U(random() % 2 ? "60 кг" : "66 кг"));
            r.append(QString::number(1985 + random() % 3));
            r.append(U(random() % 3 ? "КМС" : "1"));
            r.append(QStringLiteral("id%1").arg(i)); // tells the rows apart
            r.append(U(random() % 4 ? "б/м" : "1"));
            rows.append(r);
        }
        for (int column = -2; column < ColumnCount; ++column) {
            TKelGrid g;
            Fill(g, rows);
            if (column == -1)
                g.SortByKey(0);
            else if (column == -2)
                g.SortByKey(1);
            else
                g.SortByColumn(column);
            ASSERT_EQ(RowsOf(g), LiteralSort(rows, column)) << "round " << round << ", column " << column;
        }
    }
}

TEST(Tables, StartNumbersCompleteNeedsAWeightCategoryQueryAndEveryNumber) {
    TKelStrGrid view;
    const char* const cat = "60 кг";
    for (const char* n : {"1", "2", "4"})
        view.Base->AppendRow(Row({n, "А", "Б", "Север", "", cat}));
    view.Base->AppendRow(Row({"3", "В", "Г", "Юг", "", "66 кг"}));
    view.Base->SelectWeightCategory(U(cat));
    EXPECT_TRUE(view.IsWeightCategoryQuery());
    EXPECT_FALSE(view.StartNumbersComplete()); // 3 is missing
    view.SetCell(ColStartNumber, 3, "3");
    EXPECT_TRUE(view.StartNumbersComplete());
    view.SetCell(ColStartNumber, 3, " 3"); // the cell must equal the number exactly
    EXPECT_FALSE(view.StartNumbersComplete());

    view.Base->SelectTeam(U("Север"), "");
    EXPECT_FALSE(view.IsWeightCategoryQuery());
    EXPECT_FALSE(view.StartNumbersComplete());
    view.ResetQuery();
    EXPECT_FALSE(view.IsWeightCategoryQuery());
}

// The sportsman record: bracket sizes, the texts derived from a row, the sportsman objects over the view and
// the order in which the draw reads them.
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

// Literals are decoded as UTF-8, so the Cyrillic texts match only while the source keeps that
// encoding.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Cells stand in table column order, from start number and surname to coach and place. The place
// starts as "б/м", so a test that writes "1" there sees a real change.
QStringList Row(const char* number, const char* surname, const char* name, const char* team = "Север",
                const char* society = "Старт") {
    return {U(number),  U(surname), U(name), U(team),     U(society),
            U("60 кг"), "1990",     "1",     U("Тренер"), U("б/м")};
}

// A view holding the given rows, with its sportsman list rebuilt.
struct ViewWith {
    // The first append fills the blank row a new table starts with, so rows[i] lands in table row
    // i + 1. MakeList comes last because it makes its items from the rows present at that moment.
    explicit ViewWith(const QList<QStringList>& rows) {
        for (const QStringList& r : rows)
            View.AppendRow(r);
        View.Sportsmen->MakeList();
    }
    // The list counts from 0 and the table from 1: Sp(0) is the sportsman of row 1, the headings
    // being row 0.
    TSp* Sp(int i) const { return View.Sportsmen->Items(i); }
    TKelStrGrid View;
};

} // namespace

TEST(Sportsman, RoundsForGivesTheBracketSize) {
    // The result is the smallest k with 2^k >= n, and 7 for everything above 64. So 5 gives 3,
    // since 4 < 5 <= 8, and 500 gives 7 just as 65 does. The cases sit on both sides of the
    // powers, where an off-by-one would show.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},  {2, 1},  {3, 2},  {4, 2},
                                         {5, 3},  {8, 3},  {9, 4},  {16, 4}, {17, 5},
                                         {32, 5}, {33, 6}, {64, 6}, {65, 7}, {500, 7}};
    for (auto [n, k] : cases)
        EXPECT_EQ(RoundsFor(n), k) << "n = " << n;
    EXPECT_EQ(PowersOfTwo, (std::array<int, 7>{1, 2, 4, 8, 16, 32, 64}));
}

// A short name is surname, blank, initial, dot, blank. The closing blank belongs to the text, and
// lookups by short name depend on it.
TEST(Sportsman, ShortNameCapitalisesOnlyLatinInitials) {
    const struct {
        const char* surname;
        const char* name;
        const char* shortName;
    } cases[] = {
        {"Иванов", "Пётр", "Иванов П. "},
        {"Иванов", "пётр", "Иванов п. "}, // a small Cyrillic initial stays small
        {"Smith", "john", "Smith J. "},   // a small Latin one becomes a capital
        {"Ёлкин", "ёжик", "Ёлкин ё. "},
        {"Иванов", "", "Иванов  . "},  // an empty name counts as a blank
        {"Иванов", " ", "Иванов  . "}, // as the file reader stores it
        {"O'Neil", "1x", "O'Neil 1. "},
    };
    for (const auto& c : cases) {
        ViewWith v({Row("0", c.surname, c.name)});
        EXPECT_EQ(v.Sp(0)->GetShortName(), U(c.shortName)) << c.surname << " " << c.name;
        // The view's own getters take the table row, hence 1 here against index 0 above.
        EXPECT_EQ(v.View.GetShortName(1), U(c.shortName));
    }
}

// A cell that is not wholly a number counts as 0: "12 " fails on its trailing blank, "1a" on the
// letter, and 99999999999 does not fit an int. The caption tests for non-zero, not for positive,
// so -3 is still printed.
TEST(Sportsman, CaptionHasTheStartNumberOnlyWhenItIsNotZero) {
    const struct {
        const char* number;
        int value;
        const char* caption;
    } cases[] = {
        {"7", 7, "7. Иванов П.  [Север  Старт]"},        {"12", 12, "12. Иванов П.  [Север  Старт]"},
        {" 12", 12, "12. Иванов П.  [Север  Старт]"}, // leading blanks are allowed
        {"+5", 5, "5. Иванов П.  [Север  Старт]"},       {"-3", -3, "-3. Иванов П.  [Север  Старт]"},
        {"0", 0, "Иванов П.  [Север  Старт]"},           {"", 0, "Иванов П.  [Север  Старт]"},
        {" ", 0, "Иванов П.  [Север  Старт]"},           {"abc", 0, "Иванов П.  [Север  Старт]"},
        {"12 ", 0, "Иванов П.  [Север  Старт]"},         {"1a", 0, "Иванов П.  [Север  Старт]"},
        {"99999999999", 0, "Иванов П.  [Север  Старт]"},
    };
    for (const auto& c : cases) {
        ViewWith v({Row(c.number, "Иванов", "Пётр")});
        EXPECT_EQ(v.Sp(0)->GetStartNumber(), c.value) << '"' << c.number << '"';
        EXPECT_EQ(v.Sp(0)->GetCaption(), U(c.caption)) << '"' << c.number << '"';
    }
}

TEST(Sportsman, DerivedTextsOfTheWorkedExample) {
    ViewWith v({Row("7", "Иванов", "Пётр")});
    TSp* sp = v.Sp(0);
    EXPECT_EQ(sp->GetFullName(), U("Иванов Пётр"));
    EXPECT_EQ(sp->GetTeamSociety(), U("Север  Старт"));
    EXPECT_EQ(sp->GetTeam(), U("Север"));
    // The plain caption leaves out the number even though it is 7 here, and puts four blanks
    // before the bracket where GetCaption puts two.
    EXPECT_EQ(sp->GetPlainCaption(), U("Иванов П.    [Север  Старт]"));
    EXPECT_EQ(v.View.GetFullName(1), sp->GetFullName());
    EXPECT_EQ(v.View.GetTeamSociety(1), sp->GetTeamSociety());
    EXPECT_EQ(v.View.GetWeightCategory(1), U("60 кг"));
}

TEST(Sportsman, ListOfTheViewHasOneItemPerRowAlsoForAnEmptyView) {
    // A new table already holds one blank row, and the list makes an item for it. A count of 1
    // therefore does not prove that anyone is entered.
    TKelStrGrid empty;
    empty.Sportsmen->MakeList();
    ASSERT_EQ(empty.Sportsmen->Count(), 1);
    EXPECT_EQ(empty.Sportsmen->Items(0)->Row, 1);

    ViewWith v({Row("1", "А", "Б"), Row("2", "В", "Г"), Row("3", "Д", "Е")});
    ASSERT_EQ(v.View.Sportsmen->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.Sp(i)->Row, i + 1);
    v.View.Sportsmen->MakeList(); // rebuilding frees the old items and makes new ones
    // The count stays 3 rather than growing to 6. Any TSp pointer taken before the rebuild is
    // dangling after it, which is why none is kept across the call.
    EXPECT_EQ(v.View.Sportsmen->Count(), 3);
}

TEST(Sportsman, ASecondListOverTheViewLeavesTheViewsSportsmenReadingIt) {
    ViewWith v({Row("1", "Иванов", "Пётр")});
    {
        // A list made for one print job and thrown away afterwards.
        TSpList print(&v.View);
        print.MakeList();
        EXPECT_EQ(print.Items(0)->GetShortName(), U("Иванов П. "));
    }
    // The print list made sportsmen of its own over the same rows, and they went with it. The
    // view's items are separate objects and must keep both reading and writing the view's cells.
    EXPECT_EQ(v.Sp(0)->GetShortName(), U("Иванов П. "));
    v.Sp(0)->SetPlace("1");
    EXPECT_EQ(v.View.Cell(ColPlace, 1), "1");
}

TEST(Sportsman, EachListsSportsmenReadAndWriteTheTableTheListIsMadeOver) {
    ViewWith first({Row("1", "Иванов", "Пётр")});
    TSp* ivanov = first.Sp(0);
    {
        ViewWith second({Row("2", "Петров", "Олег")});
        EXPECT_EQ(ivanov->GetShortName(), U("Иванов П. "));
        EXPECT_EQ(second.Sp(0)->GetShortName(), U("Петров О. "));
        // This write happens while a younger view exists. If the table were shared between lists,
        // the place would land in the second view instead of the first.
        ivanov->SetPlace("1");
        EXPECT_EQ(first.View.Cell(ColPlace, 1), "1");
        EXPECT_EQ(second.View.Cell(ColPlace, 1), U("б/м"));
        // A reference list made over rows of its own.
        TKelGrid rows;
        rows.SetRowValues(1, Row("3", "Сидоров", "Илья"));
        TSportsmenList own(&rows);
        TSp* sidorov = own.AddNew(1);
        EXPECT_EQ(sidorov->GetStartNumber(), 3);
        sidorov->SetStartNumber(4);
        EXPECT_EQ(rows.Cell(ColStartNumber, 1), "4");
        EXPECT_EQ(first.View.Cell(ColStartNumber, 1), "1");
        // A TSportsmenList does not free its items when it goes, so the sportsman made by AddNew
        // has to be freed explicitly. The pointer sidorov is invalid from here on.
        own.FreeAll();
    }
    // The other view is gone: this one's sportsmen still read their own rows.
    EXPECT_EQ(ivanov->GetCaption(), U("1. Иванов П.  [Север  Старт]"));
    // A sportsman without a list has no table and reads empty cells: empty surname, blank, blank
    // initial, dot, blank. Writing a place through it must simply pass without harm.
    TSp loose(1);
    EXPECT_EQ(loose.GetShortName(), U("  . "));
    loose.SetPlace("1");
}

TEST(Sportsman, LookupsReturnTheFirstMatch) {
    ViewWith v({Row("2", "Петров", "Иван"), Row("1", "Сидоров", "Игорь"), Row("3", "Сидоров", "Илья"),
                Row("1", "Козлов", "Олег")});
    TSportsmenList& list = *v.View.Sportsmen;
    // Same surname, same initial: one sportsman for the work file, the smaller row wins.
    EXPECT_EQ(v.Sp(1)->GetShortName(), v.Sp(2)->GetShortName());
    EXPECT_EQ(list.FindByShortName(U("Сидоров И. ")), v.Sp(1));
    EXPECT_EQ(list.FindByShortName(U("Сидоров И.")), nullptr); // exact: the trailing blank counts
    // Number 1 stands in rows 2 and 4, and the earlier one is returned. The search goes by the
    // cell's value, not by row: row 1 itself carries number 2.
    EXPECT_EQ(list.FindByStartNumber(1), v.Sp(1));
    EXPECT_EQ(list.FindByStartNumber(3), v.Sp(2));
    EXPECT_EQ(list.FindByStartNumber(9), nullptr);
}

TEST(Sportsman, IndexOutsideTheListRaisesTheListError) {
    ViewWith v({Row("1", "А", "Б"), Row("2", "В", "Г")});
    TSportsmenList& list = *v.View.Sportsmen;
    EXPECT_EQ(ErrorOf([&] { list.Items(2); }), U("Индекс за пределами списка.\r\nCount=2,  Index=2"));
    EXPECT_EQ(ErrorOf([&] { list.Items(-1); }), U("Индекс за пределами списка.\r\nCount=2,  Index=-1"));
    // The message names the index that is out of range, 5, and not the valid first argument.
    EXPECT_EQ(ErrorOf([&] { list.Exchange(0, 5); }), U("Индекс за пределами списка.\r\nCount=2,  Index=5"));
    EXPECT_EQ(ErrorOf([&] { list.Move(7, 0); }), U("Индекс за пределами списка.\r\nCount=2,  Index=7"));
    TSportsmenList none;
    EXPECT_EQ(ErrorOf([&] { none.Items(0); }), U("Индекс за пределами списка.\r\nCount=0,  Index=0"));
}

TEST(Sportsman, ReferenceListDoesNotOwnItsItems) {
    ViewWith v({Row("1", "А", "Б"), Row("2", "В", "Г"), Row("3", "Д", "Е")});
    {
        TSportsmenList refs;
        refs.AddAll(*v.View.Sportsmen);
        // Moving index 0 to index 2 turns rows 1, 2, 3 into 2, 3, 1, so the old second item is now
        // first.
        refs.Move(0, 2);
        EXPECT_EQ(refs.Items(2), v.Sp(0));
        EXPECT_EQ(refs.IndexOf(v.Sp(1)), 0);
        refs.Remove(v.Sp(1));
        EXPECT_FALSE(refs.Contains(v.Sp(1)));
        EXPECT_EQ(refs.Count(), 2);
    }
    EXPECT_EQ(v.Sp(1)->GetFullName(), U("В Г")); // still alive after the reference list went
}

TEST(Sportsman, ResetForDrawWritesTheCellsUnlessNoWrite) {
    for (bool noWrite : {false, true}) {
        ViewWith v({Row("5", "А", "Б"), Row("6", "В", "Г")});
        for (int i = 0; i < 2; ++i) {
            TSp* sp = v.Sp(i);
            // Every field gets a value different from its reset value, and each sportsman is
            // anchored to the other, so a field that the reset misses is noticed.
            sp->Side = 2;
            sp->Pressure1 = 3;
            sp->Pressure2 = 4;
            sp->Anchor = v.Sp(1 - i);
            sp->PickKey = 7;
            sp->SetPlace(QStringLiteral("1"));
        }
        // The argument says whether to write the cells, the opposite sense of noWrite. The fields
        // in memory are reset either way; only the start number and place cells depend on it.
        v.View.Sportsmen->ResetForDraw(!noWrite);
        for (int i = 0; i < 2; ++i) {
            const TSp* sp = v.Sp(i);
            EXPECT_EQ(sp->Side, 0);
            EXPECT_EQ(sp->Pressure1, 0);
            EXPECT_EQ(sp->Pressure2, 0);
            EXPECT_EQ(sp->Anchor, nullptr);
            // PickKey goes back to 65535, not to 0 like the other numbers.
            EXPECT_EQ(sp->PickKey, 65535);
            EXPECT_EQ(v.View.Cell(ColStartNumber, i + 1),
                      noWrite ? QString::number(5 + i) : QStringLiteral("0"));
            EXPECT_EQ(v.View.Cell(ColPlace, i + 1), noWrite ? QStringLiteral("1") : U("б/м"));
        }
    }
}

namespace {

// The sort by the sum of pair weights, written down step by step as the draw expects it, over a plain
// array with the key computed afresh at every comparison.
void LiteralSumWeightSort(std::vector<TSp*>& a, int lo, int hi, const TPairWeight& w) {
    // The pivot is kept as a number, so swapping the middle item away does not change it. Both
    // scans stop at equal keys and swap them, so ties are not stable: two items of equal sum come
    // out reversed. The range must hold at least one item.
    const qint64 p = a[(lo + hi) / 2]->SumWeight(w);
    int i = lo, j = hi;
    do {
        while (a[i]->SumWeight(w) > p)
            ++i;
        while (a[j]->SumWeight(w) < p)
            --j;
        // The test includes i == j so that both indexes still step when they meet; otherwise the
        // loop would never end.
        if (i <= j) {
            std::swap(a[i], a[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) LiteralSumWeightSort(a, lo, j, w);
    if (i < hi) LiteralSumWeightSort(a, i, hi, w);
}

// The weights of pairs of rows, as a draw task gives them.
struct PairWeights {
    PairWeights() = default;
    // Of captures this, so a copied object would go on reading the original's Weight map.
    PairWeights(const PairWeights&) = delete;
    std::map<std::pair<int, int>, int> Weight;
    const TPairWeight Of = [this](const TSp* a, const TSp* b) {
        // The smaller row goes first in the key, making the weight the same whichever way round
        // the pair is asked for. Pairs not listed weigh 0.
        auto it = Weight.find({std::min(a->Row, b->Row), std::max(a->Row, b->Row)});
        return it == Weight.end() ? 0 : it->second;
    };
};

} // namespace

TEST(Sportsman, SortBySumWeightOfShortListsChangesNothing) {
    PairWeights w;
    TSportsmenList none;
    // An empty list has no middle item to take a pivot from, so this case must end before any
    // partitioning.
    none.SortBySumWeight(w.Of);
    EXPECT_TRUE(none.IsEmpty());
    ViewWith v({Row("1", "А", "Б")});
    v.View.Sportsmen->SortBySumWeight(w.Of);
    EXPECT_EQ(v.View.Sportsmen->Items(0), v.Sp(0));
}

TEST(Sportsman, SortBySumWeightIsDescending) {
    QList<QStringList> rows;
    for (int i = 0; i < 4; ++i)
        rows.append(Row("0", "С", "И"));
    ViewWith v(rows);
    PairWeights w;
    // 1-2 weighs 3, 3-4 weighs 10, 2-4 weighs 1: sums 3, 4, 10, 11.
    w.Weight = {{{1, 2}, 3}, {{3, 4}, 10}, {{2, 4}, 1}};
    // The arguments are row numbers. SumWeight adds up a sportsman's own Partners, so the link is
    // entered on both sides: row 4 gets 10 from row 3 and 1 from row 2, making 11.
    auto link = [&](int a, int b) {
        v.Sp(a - 1)->Partners->Add(v.Sp(b - 1));
        v.Sp(b - 1)->Partners->Add(v.Sp(a - 1));
    };
    link(1, 2);
    link(3, 4);
    link(2, 4);
    TSportsmenList list;
    list.AddAll(*v.View.Sportsmen);
    list.SortBySumWeight(w.Of);
    std::vector<int> rowsInOrder;
    for (int i = 0; i < list.Count(); ++i)
        rowsInOrder.push_back(list.Items(i)->Row);
    EXPECT_EQ(rowsInOrder, (std::vector<int>{4, 3, 2, 1}));
}

TEST(Sportsman, SumWeightHoldsWeightsNearTwoToThe31st) {
    QList<QStringList> rows;
    for (int i = 0; i < 3; ++i)
        rows.append(Row("0", "С", "И"));
    ViewWith v(rows);
    PairWeights w;
    w.Weight = {{{1, 2}, INT_MAX}, {{1, 3}, INT_MAX}, {{2, 3}, 1}};
    for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}}) {
        v.Sp(a - 1)->Partners->Add(v.Sp(b - 1));
        v.Sp(b - 1)->Partners->Add(v.Sp(a - 1));
    }
    // The sums are 4294967294 and 2147483648, both beyond a 32-bit int, hence the 64-bit result.
    EXPECT_EQ(v.Sp(0)->SumWeight(w.Of), 2 * qint64(INT_MAX));
    EXPECT_EQ(v.Sp(1)->SumWeight(w.Of), qint64(INT_MAX) + 1);
    TSportsmenList list;
    // Adding in reverse puts the heaviest sportsman last, so the sort has to move him. Only the
    // first place is checked because the other two sums are equal.
    for (int i = 2; i >= 0; --i)
        list.Add(v.Sp(i));
    list.SortBySumWeight(w.Of);
    EXPECT_EQ(list.Items(0), v.Sp(0));
}

TEST(Sportsman, SortBySumWeightLeavesEqualSumsInTheOrderOfTheQuicksortSteps) {
    // The fixed seed repeats the same rounds on every run, so a reported round can be reproduced.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        const int n = 2 + int(random() % 64);
        QList<QStringList> rows;
        for (int i = 0; i < n; ++i)
            rows.append(Row("0", "С", "И"));
        ViewWith v(rows);
        PairWeights w;
        // Few pairs and small weights: most sums are equal.
        const int pairs = int(random() % (2 * n));
        for (int k = 0; k < pairs; ++k) {
            const int a = 1 + int(random() % n), b = 1 + int(random() % n);
            // A repeated pair would enter the partner twice and count its weight twice, and nobody
            // is paired with himself. Skipped draws leave fewer links than the number drawn.
            if (a == b || w.Weight.count({std::min(a, b), std::max(a, b)})) continue;
            w.Weight[{std::min(a, b), std::max(a, b)}] = 1 + int(random() % 3);
            v.Sp(a - 1)->Partners->Add(v.Sp(b - 1));
            v.Sp(b - 1)->Partners->Add(v.Sp(a - 1));
        }
        // The draw sorts the sportsmen of a knot in whatever order it holds them.
        std::vector<TSp*> expected;
        for (int i = 0; i < n; ++i)
            expected.push_back(v.Sp(i));
        std::shuffle(expected.begin(), expected.end(), random);
        TSportsmenList list;
        for (TSp* sp : expected)
            list.Add(sp);
        // Both sorts must start from the same shuffled order, as the order of ties depends on it.
        // The list was filled before either ran.
        list.SortBySumWeight(w.Of);
        LiteralSumWeightSort(expected, 0, int(expected.size()) - 1, w.Of);
        ASSERT_EQ(list.Count(), int(expected.size()));
        for (int i = 0; i < list.Count(); ++i)
            ASSERT_EQ(list.Items(i), expected[i]) << "round " << round << ", position " << i;
    }
}

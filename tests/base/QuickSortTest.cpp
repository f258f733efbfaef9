// The desk's quicksort: where equal keys end is part of its result, because the draw and the protocols read
// what it leaves in that order.
#include "base/QuickSort.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sorts `keys` and returns the original positions in their new order.
template <typename Before> std::vector<int> Sorted(std::vector<int> keys, Before before) {
    std::vector<int> where(keys.size());
    for (size_t i = 0; i < where.size(); ++i)
        where[i] = int(i);
    DeskQuickSort(keys, before, [&](int i, int j) { std::swap(where[i], where[j]); });
    return where;
}

} // namespace

TEST(DeskQuickSort, EqualKeysEndWhereItsStepsLeaveThem) {
    const struct {
        std::vector<int> Keys;
        bool Descending;
        std::vector<int> Order;
    } cases[] = {
        // Six equal sums in the draw come out as their former positions 3, 4, 5, 0, 1, 2.
        {{7, 7, 7, 7, 7, 7}, true, {3, 4, 5, 0, 1, 2}},
        {{7, 7, 7, 7, 7, 7}, false, {3, 4, 5, 0, 1, 2}},
        {{5, 5, 5, 5, 5}, false, {3, 4, 2, 0, 1}},
        {{1, 2, 1, 2, 1, 2}, false, {2, 4, 0, 5, 1, 3}},
        {{1, 2, 1, 2, 1, 2}, true, {3, 1, 5, 4, 0, 2}},
        {{3, 1, 2}, false, {1, 2, 0}},
        {{3, 1, 2}, true, {0, 2, 1}},
        {{4}, false, {0}},
        {{}, false, {}},
    };
    for (const auto& c : cases) {
        const std::vector<int> order =
            c.Descending ? Sorted(c.Keys, std::greater<int>()) : Sorted(c.Keys, std::less<int>());
        EXPECT_EQ(order, c.Order) << ::testing::PrintToString(c.Keys) << (c.Descending ? " descending" : "");
    }
}

TEST(DeskQuickSort, ALongTableOfEqualAndSortedKeysNeedsNoDeepRecursion) {
    for (const bool equal : {true, false}) {
        std::vector<int> keys(200000);
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = equal ? 1 : int(keys.size() - i);
        std::vector<int> sorted = keys;
        DeskQuickSort(sorted, std::less<int>(), [](int, int) {});
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    }
}

#pragma once
// The desk's quicksort. Equal keys end in no natural order, but the draw, the bracket and the protocols read
// the lists and tables in exactly the order its steps leave them, so every sort whose result they see goes
// through this one routine: the pivot is the key in the middle of the range, (lo + hi) / 2, taken once per
// range; i runs up past keys before it, j down past keys after it, the two are exchanged while i <= j; then
// the two parts lo..j and i..hi are sorted the same way.
#include <utility>
#include <vector>

// Sorts positions 0..keys.size()-1. `before(a, b)`: key a goes before key b (std::less for ascending,
// std::greater for descending). `exchange(i, j)` swaps what travels with positions i and j; the keys are
// swapped here. The parts still to sort are kept in a list rather than by recursion, so a degenerate split of
// a long table cannot exhaust the stack; they never overlap, so the order they are taken in changes nothing.
template <typename Key, typename Before, typename Exchange>
void DeskQuickSort(std::vector<Key>& keys, Before before, Exchange exchange) {
    if (keys.size() < 2) return;
    std::vector<std::pair<int, int>> parts{{0, int(keys.size()) - 1}};
    while (!parts.empty()) {
        const auto [lo, hi] = parts.back();
        parts.pop_back();
        const Key pivot = keys[(lo + hi) / 2];
        int i = lo, j = hi;
        do {
            while (before(keys[i], pivot))
                ++i;
            while (before(pivot, keys[j]))
                --j;
            if (i <= j) {
                exchange(i, j);
                std::swap(keys[i], keys[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (i < hi) parts.emplace_back(i, hi);
        if (lo < j) parts.emplace_back(lo, j);
    }
}

#pragma once
// The tables' own helpers for cell texts: a cell without its outer blanks, a quick hash of a text, a set of
// indexes kept by hash, and facts about texts found by where they are stored. Only the sources of the
// sportsmen tables include it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
#include <vector>

namespace GridText {

// A cell as it takes part in comparisons: without the characters of code 32 or less at both ends, and
// without copying it.
inline QStringView TrimmedView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

// Two rows that hold the same texts in their first `columns` cells, the outer blanks aside: one sportsman
// twice, for the removal of repeated rows.
inline bool SameTrimmedCells(const QStringList& a, const QStringList& b, int columns) {
    for (int c = 0; c < columns; ++c)
        if (TrimmedView(a[c]) != TrimmedView(b[c])) return false;
    return true;
}

// A quick hash of bytes, eight at a time, for the sets of rows and cells of the tables. A tournament has tens
// of thousands of rows of short texts; Qt's keyed string hash would be most of the cost of opening one.
inline quint64 HashBytes(const char* p, size_t n) {
    quint64 h = 0x9E3779B97F4A7C15ull * quint64(n + 1);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    if (i < n) {
        quint64 w = 0;
        for (size_t k = 0; i + k < n; ++k)
            w |= quint64(static_cast<unsigned char>(p[i + k])) << (8 * k);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    }
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return h;
}

// The same hash of a text's characters.
inline quint64 HashText(QStringView s) {
    return HashBytes(reinterpret_cast<const char*>(s.utf16()), size_t(s.size()) * sizeof(char16_t));
}

// The hash of a row for the removal of repeated rows, made from the hashes of its trimmed cells in column
// order: RowHashStep for each cell, then RowHashEnd.
inline quint64 RowHashStep(quint64 h, quint64 cell, int column) {
    return (h ^ cell) * 0x9E3779B97F4A7C15ull + quint64(column);
}
inline quint64 RowHashEnd(quint64 h) {
    return h ^ (h >> 31);
}

// A set of indexes (of rows, of cells) kept by their hashes; the caller tells whether two are equal. A slot
// keeps 32 bits of the hash, which is eight bytes a slot: the set of a large table's rows stays small and
// more of it near the processor.
class HashIndex {
public:
    explicit HashIndex(qsizetype expected) {
        size_t capacity = 16;
        while (capacity < size_t(expected) * 2)
            capacity <<= 1;
        Slots.assign(capacity, Entry{0, -1});
    }
    // Asks the processor to fetch the slot where a look-up of the hash begins, so that the look-ups of a
    // batch of rows wait for the memory together rather than one after another.
    void Prefetch(quint64 hash) const { __builtin_prefetch(&Slots[Folded(hash) & (Slots.size() - 1)]); }
    // The index of an equal entry already held; otherwise `index` is added and -1 returned.
    template <typename Equal> int FindOrAdd(quint64 hash, int index, Equal&& equal) {
        if ((Count + 1) * 2 > Slots.size()) Grow();
        const size_t mask = Slots.size() - 1;
        const quint32 h = Folded(hash);
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Entry& e = Slots[i];
            if (e.Index < 0) {
                e = Entry{h, index};
                ++Count;
                return -1;
            }
            if (e.Hash == h && equal(e.Index)) return e.Index;
        }
    }

private:
    struct Entry {
        quint32 Hash;
        int Index;
    };

public:
    // The 32 bits of a hash a slot keeps; a folded hash given again folds to itself.
    static quint32 Folded(quint64 hash) { return quint32(hash ^ (hash >> 32)); }

private:
    void Grow() {
        std::vector<Entry> old(Slots.size() * 2, Entry{0, -1});
        old.swap(Slots);
        const size_t mask = Slots.size() - 1;
        for (const Entry& e : old) {
            if (e.Index < 0) continue;
            size_t i = e.Hash & mask;
            while (Slots[i].Index >= 0)
                i = (i + 1) & mask;
            Slots[i] = e;
        }
    }
    std::vector<Entry> Slots;
    size_t Count = 0;
};

// Facts about cell texts found by where a text is stored, in a small direct-mapped table: the cells of one
// text read from a file share it, so most cells of a large table are one look-up in a few hundred
// kilobytes instead of a pass over their characters. A slot holds the last text that fell on it.
template <typename Fact> class ByPlace {
public:
    template <typename Compute> const Fact& Get(const QString& t, Compute&& compute) {
        const QChar* p = t.constData();
        const quintptr a = quintptr(p);
        Slot& s = Slots[(a >> 4 ^ a >> 17) & (Size - 1)];
        if (s.Data != p || s.Length != t.size()) s = Slot{p, t.size(), compute(t)};
        return s.Value;
    }

private:
    struct Slot {
        const QChar* Data = nullptr;
        qsizetype Length = -1;
        Fact Value{};
    };
    static constexpr size_t Size = 8192;
    std::vector<Slot> Slots = std::vector<Slot>(Size);
};

// The first step of RemoveEmptyAndDuplicateRows: marks in `keep` the rows 0..end-1 of `rows` (row 0, the
// headings, always) that are not empty after trimming and repeat no row before them, each added to `seen`
// by RowHashStep / RowHashEnd over the HashText of its trimmed cells. Returns the number of such rows
// (without row 0).
qsizetype MarkFirstCopies(const QList<QStringList>& rows, qsizetype end, HashIndex& seen,
                          std::vector<bool>& keep);

} // namespace GridText

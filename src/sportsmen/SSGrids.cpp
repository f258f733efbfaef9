#include "sportsmen/SSGrids.h"

#include "base/Common.h"
#include "base/Text.h"
#include "sportsmen/Card.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <array>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A cell as it takes part in comparisons: without the characters of code 32 or less at both ends, and
// without copying it.
QStringView TrimmedView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

// A quick hash of a text for the sets of rows and cells below. A tournament has tens of thousands of rows
// of short texts; Qt's keyed string hash would be most of the cost of opening one.
quint64 HashText(QStringView s, quint64 seed = 0) {
    quint64 h = seed ^ (0x9E3779B97F4A7C15ull * quint64(s.size() + 1));
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return h;
}

// A set of indexes (of rows, of cells) kept by their hashes; the caller tells whether two are equal.
class HashIndex {
public:
    explicit HashIndex(qsizetype expected) {
        size_t capacity = 16;
        while (capacity < size_t(expected) * 2)
            capacity <<= 1;
        Slots.assign(capacity, Entry{0, -1});
    }
    // The index of an equal entry already held; otherwise `index` is added and -1 returned.
    template <typename Equal> int FindOrAdd(quint64 hash, int index, Equal&& equal) {
        if ((Count + 1) * 2 > Slots.size()) Grow();
        const size_t mask = Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Entry& e = Slots[i];
            if (e.Index < 0) {
                e = Entry{hash, index};
                ++Count;
                return -1;
            }
            if (e.Hash == hash && equal(e.Index)) return e.Index;
        }
    }

private:
    struct Entry {
        quint64 Hash;
        int Index;
    };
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

} // namespace

// TKelGrid: cells, rows and sorting.

TKelGrid::TKelGrid() {
    Rows.append(ColumnHeadings());
    Rows.append(QStringList(QList<QString>(ColumnCount)));
}

const QString& TKelGrid::Cell(int col, int row) const {
    if (row < 0 || row >= Rows.size()) RaiseRowIndexError(row);
    static const QString empty;
    if (col < 0 || col >= ColumnCount) return empty;
    return Rows[row][col];
}

void TKelGrid::SetCell(int col, int row, const QString& value) {
    CheckRow(row, 0, RowCount() - 1);
    if (col < 0 || col >= ColumnCount) return;
    Rows[row][col] = value;
    NotifyCell(row, col);
}

const QStringList& TKelGrid::RowValues(int row) const {
    if (row < 0 || row >= Rows.size()) RaiseRowIndexError(row);
    return Rows[row];
}

static QStringList TenValues(const QStringList& values) {
    QStringList r = values.mid(0, ColumnCount);
    while (r.size() < ColumnCount)
        r.append(QString());
    return r;
}

void TKelGrid::SetRowValues(int row, const QStringList& values) {
    CheckRow(row, 0, RowCount() - 1);
    Rows[row] = TenValues(values);
    NotifyReset();
}

void TKelGrid::SetCursorRow(int row) {
    if (row >= 1 && row < RowCount()) CursorRow = row;
}

void TKelGrid::CheckRow(int index, int low, int high) const {
    if (index < low || index > high) RaiseRowIndexError(index);
}

void TKelGrid::NotifyReset() {
    if (UpdateDepth > 0) {
        ChangedWhileUpdating = true;
        return;
    }
    if (Listener) Listener->GridReset();
}

void TKelGrid::NotifyCell(int row, int col) {
    if (UpdateDepth > 0) {
        ChangedWhileUpdating = true;
        return;
    }
    if (Listener) Listener->GridCellChanged(row, col);
}

void TKelGrid::EndUpdate() {
    if (UpdateDepth > 0 && --UpdateDepth == 0 && ChangedWhileUpdating) {
        ChangedWhileUpdating = false;
        if (Listener) Listener->GridReset();
    }
}

namespace {

// Widths of texts found by where they are stored: the cells of one text read from a file share it, so a
// look-up by place is one comparison instead of hashing the characters of every cell.
class WidthsByPlace {
public:
    explicit WidthsByPlace(qsizetype expected) : Index(expected) {}
    template <typename Measure> int Get(const QString& t, Measure&& measure) {
        const QChar* p = t.constData();
        const qsizetype n = t.size();
        quint64 h = quint64(quintptr(p)) ^ (quint64(n) << 48);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        const int found = Index.FindOrAdd(h, int(Known.size()),
                                          [&](int k) { return Known[k].Data == p && Known[k].Size == n; });
        if (found >= 0) return Known[found].Width;
        Known.push_back({p, n, measure(t)});
        return Known.back().Width;
    }

private:
    struct Place {
        const QChar* Data;
        qsizetype Size;
        int Width;
    };
    HashIndex Index;
    std::vector<Place> Known;
};

} // namespace

void TKelGrid::AutoSizeColumns() {
    if (!AutoSizeEnabled) return;
    const bool haveFonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    QFontMetrics fm(Font);
    // Texts repeat a great deal (teams, categories, places): each distinct text is measured once, and the
    // widths are kept for the next rebuild of the table in the same font. A monstrous cell of a damaged file
    // is measured by its first characters only.
    QHash<QString, int>& byText = MeasuredWidths;
    if (MeasuredFont != Font || MeasuredWithFonts != haveFonts || byText.size() > 50000) {
        byText.clear();
        MeasuredFont = Font;
        MeasuredWithFonts = haveFonts;
    }
    const auto measure = [&](const QString& text) {
        const QString t = text.size() > 512 ? text.first(512) : text;
        auto it = byText.constFind(t);
        if (it != byText.constEnd()) return it.value();
        const int w = haveFonts ? fm.horizontalAdvance(t) : int(t.size()) * 7;
        byText.insert(t, w);
        return w;
    };
    WidthsByPlace byPlace(1024);
    ByPlace<int> recent;
    const auto stored = [&](const QString& t) { return byPlace.Get(t, measure); };
    const QList<QStringList>& rows = std::as_const(Rows);
    for (int c = 0; c < ColumnCount; ++c) {
        int widest = 0;
        const bool asStored = DisplaysCellsAsStored(c);
        for (int r = 0; r < RowCount(); ++r)
            widest = std::max(widest, asStored ? recent.Get(rows[r][c], stored) : measure(DisplayCell(c, r)));
        ColWidths[c] = widest + 10;
    }
    if (Listener) Listener->GridColumnsResized();
}

void TKelGrid::InsertRow(int index, const QStringList& values) {
    CheckRow(index, 0, RowCount());
    Rows.insert(index, TenValues(values));
    NotifyReset();
}

void TKelGrid::AppendRow(const QStringList& values) {
    if (IsRowEmpty(RowCount() - 1)) {
        Rows.last() = TenValues(values);
        NotifyReset();
    } else {
        InsertRow(RowCount(), values);
    }
}

void TKelGrid::DeleteRow(int index) {
    CheckRow(index, 1, RowCount() - 1);
    if (index == 1 && RowCount() == 2) {
        Rows[1] = QStringList(QList<QString>(ColumnCount));
    } else {
        Rows.removeAt(index);
        if (CursorRow >= RowCount()) CursorRow = RowCount() - 1;
    }
    NotifyReset();
}

bool TKelGrid::IsRowEmpty(int index) const {
    CheckRow(index, 0, RowCount() - 1);
    for (const QString& c : Rows[index])
        if (!Text::IsBlank(c)) return false;
    return true;
}

bool TKelGrid::RowsEqual(int a, int b) const {
    const QStringList& x = RowValues(a);
    const QStringList& y = RowValues(b);
    for (int c = 0; c < ColumnCount; ++c)
        if (Text::Trim(x[c]) != Text::Trim(y[c])) return false;
    return true;
}

bool TKelGrid::AreAllRowsEmpty() const {
    for (int r = 1; r < RowCount(); ++r)
        if (!IsRowEmpty(r)) return false;
    return true;
}

void TKelGrid::RemoveEmptyAndDuplicateRows() {
    if (AreAllRowsEmpty()) return;
    // One pass with a set of the rows already kept gives what deleting every later copy of each row gives:
    // the first occurrence stays in place and the order of the rest is unchanged. Rows are only read here
    // (the view shares its rows with the base table; touching them would copy every one).
    const QList<QStringList>& rows = std::as_const(Rows);
    QList<QStringList> kept;
    kept.reserve(rows.size());
    kept.append(rows[0]);
    HashIndex seen(rows.size());
    struct Trimmed {
        quint64 Hash;
        bool Blank;
    };
    ByPlace<Trimmed> trimmed;
    const auto trim = [](const QString& cell) {
        const QStringView t = TrimmedView(cell);
        return Trimmed{HashText(t), t.isEmpty()};
    };
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        bool empty = true;
        quint64 hash = 0;
        for (int c = 0; c < ColumnCount; ++c) {
            const Trimmed& t = trimmed.Get(row[c], trim);
            empty = empty && t.Blank;
            hash = (hash ^ t.Hash) * 0x9E3779B97F4A7C15ull + quint64(c);
        }
        if (empty) continue;
        hash ^= hash >> 31;
        const auto sameRow = [&](int k) {
            const QStringList& other = std::as_const(kept)[k];
            for (int c = 0; c < ColumnCount; ++c)
                if (TrimmedView(other[c]) != TrimmedView(row[c])) return false;
            return true;
        };
        if (seen.FindOrAdd(hash, int(kept.size()), sameRow) >= 0) continue;
        kept.append(row);
    }
    if (kept.size() != Rows.size()) {
        Rows = std::move(kept);
        if (CursorRow >= RowCount()) CursorRow = RowCount() - 1;
        NotifyReset();
    }
}

void TKelGrid::ClearRows() {
    Rows.resize(1);
    Rows.append(QStringList(QList<QString>(ColumnCount)));
    CursorRow = 1;
    NotifyReset();
}

template <typename Key> void TKelGrid::QuickSortRows(std::vector<Key>& keys) {
    // keys[i] belongs to row i + 1 and travels with it.
    const int last = RowCount() - 1;
    if (last < 2) return;
    QStringList* rows = Rows.data();
    // The ranges still to sort; they never overlap, so the order in which they are taken does not change
    // the result, and a list instead of recursion keeps a degenerate split from exhausting the stack.
    std::vector<std::pair<int, int>> ranges{{1, last}};
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        const Key pivot = keys[(lo + hi) / 2 - 1];
        int i = lo, j = hi;
        do {
            while (keys[i - 1] < pivot)
                ++i;
            while (pivot < keys[j - 1])
                --j;
            if (i <= j) {
                rows[i].swap(rows[j]);
                std::swap(keys[i - 1], keys[j - 1]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (i < hi) ranges.emplace_back(i, hi);
        if (lo < j) ranges.emplace_back(lo, j);
    }
    NotifyReset();
}

namespace {

// A text sort key: the code page 1251 bytes of the key, compared byte by byte, a proper prefix smaller.
// The first sixteen bytes are held as two numbers (missing bytes as 0), so most comparisons need nothing
// else; only keys equal so far are compared further.
struct TextKey {
    quint64 Head[2] = {0, 0};
    const unsigned char* Bytes = nullptr;
    qsizetype Size = 0;
    bool operator<(const TextKey& o) const {
        if (Head[0] != o.Head[0]) return Head[0] < o.Head[0];
        if (Head[1] != o.Head[1]) return Head[1] < o.Head[1];
        const qsizetype n = std::min(Size, o.Size);
        const int c = n > 16 ? std::memcmp(Bytes + 16, o.Bytes + 16, size_t(n - 16)) : 0;
        return c < 0 || (c == 0 && Size < o.Size);
    }
};

// The keys of rows 1..last made by joining the given columns without a separator; `store` holds the bytes.
std::vector<TextKey> JoinedKeys(const QList<QStringList>& rows, std::initializer_list<int> columns,
                                std::unique_ptr<unsigned char[]>& store) {
    const qsizetype n = rows.size() - 1;
    qsizetype total = 0;
    for (qsizetype r = 1; r <= n; ++r)
        for (int c : columns)
            total += rows[r][c].size();
    // A character takes at most one byte, also when it has to be replaced by a substitute.
    store.reset(new unsigned char[size_t(total) + 1]);
    unsigned char* out = store.get();
    std::vector<TextKey> keys(n);
    for (qsizetype r = 1; r <= n; ++r) {
        TextKey& key = keys[r - 1];
        key.Bytes = out;
        for (int c : columns) {
            const QString& cell = rows[r][c];
            if (Text::EncodeCp1251(cell, reinterpret_cast<char*>(out))) {
                out += cell.size();
            } else {
                // A character the code page lacks gets the substitute it would get in a file.
                const QByteArray b = Text::ToCp1251(cell);
                out = std::copy(b.begin(), b.end(), out);
            }
        }
        key.Size = out - key.Bytes;
        for (qsizetype b = 0; b < 16; ++b)
            key.Head[b / 8] = key.Head[b / 8] << 8 | (b < key.Size ? key.Bytes[b] : 0);
    }
    return keys;
}

} // namespace

void TKelGrid::SortByColumn(int column) {
    emit Events.SortItemChecked(column);
    if (column == ColSurname) return SortByKey(0);
    if (column == ColTeam) return SortByKey(1);
    if (column < 0 || column >= ColumnCount) return;
    const QList<QStringList>& rows = std::as_const(Rows);
    const int n = RowCount() - 1;
    if (column == ColStartNumber) {
        std::vector<int> numbers(n);
        bool allNumbers = true;
        for (int r = 1; r <= n && allNumbers; ++r)
            numbers[r - 1] = ParseStartNumber(rows[r][column], &allNumbers);
        if (allNumbers) return QuickSortRows(numbers);
    }
    std::unique_ptr<unsigned char[]> store;
    std::vector<TextKey> keys = JoinedKeys(rows, {column}, store);
    QuickSortRows(keys);
}

void TKelGrid::SortByKey(int mode) {
    emit Events.SortItemChecked(mode == 0 ? ColSurname : ColTeam);
    std::unique_ptr<unsigned char[]> store;
    std::vector<TextKey> keys =
        mode == 0 ? JoinedKeys(std::as_const(Rows), {ColSurname, ColName, ColTeam, ColSociety}, store)
                  : JoinedKeys(std::as_const(Rows), {ColTeam, ColSociety, ColSurname, ColName}, store);
    QuickSortRows(keys);
}

QString TKelGrid::GetFullName(int row) const {
    return MakeFullName(Cell(ColSurname, row), Cell(ColName, row));
}
QString TKelGrid::GetTeamSociety(int row) const {
    return MakeTeamSociety(Cell(ColTeam, row), Cell(ColSociety, row));
}
QString TKelGrid::GetTeam(int row) const {
    return Cell(ColTeam, row);
}
QString TKelGrid::GetWeightCategory(int row) const {
    return Cell(ColWeight, row);
}
QString TKelGrid::GetShortName(int row) const {
    return MakeShortName(Cell(ColSurname, row), Cell(ColName, row));
}

int TKelGrid::ViewCount() const {
    if (RowCount() == 2 && IsRowEmpty(1)) return 0;
    return RowCount() - 1;
}

// The tournament file's line form: ten cells, each followed by ";", no quoting.

QString TKelGrid::RowToLine(int row) const {
    const QStringList& v = RowValues(row);
    qsizetype size = v.size();
    for (const QString& c : v)
        size += c.size();
    QString line(size, Qt::Uninitialized);
    QChar* out = line.data();
    for (const QString& c : v) {
        out = std::copy(c.cbegin(), c.cend(), out);
        *out++ = u';';
    }
    return line;
}

namespace {

// The ten fields of a line, in order: each runs to the next ";" or the end of the line; past the tenth
// separator nothing counts.
template <typename Field> void SplitFields(QStringView line, Field&& field) {
    qsizetype pos = 0;
    for (int i = 0; i < ColumnCount; ++i) {
        qsizetype end = pos < line.size() ? line.indexOf(u';', pos) : -1;
        const bool separated = end >= 0;
        if (!separated) end = std::max(pos, line.size());
        field(line.sliced(pos, end - pos));
        pos = separated ? end + 1 : end;
    }
}

// The texts of the cells read from one file. Teams, clubs, categories, ranks, coaches, places, years and
// most names repeat from row to row; each text is kept once and shared by every cell that holds it, which
// keeps a large tournament small in memory.
class CellTexts {
public:
    explicit CellTexts(qsizetype expected) : Index(expected) {}
    QString Get(QStringView text) {
        if (text.isEmpty()) return Blank; // an empty field reads as one blank
        const auto same = [&](int k) {
            const QString& t = Texts[k];
            if (t.size() != text.size()) return false;
            const QChar* a = t.constData();
            const QChar* b = text.data();
            for (qsizetype i = 0; i < text.size(); ++i)
                if (a[i] != b[i]) return false;
            return true;
        };
        const int found = Index.FindOrAdd(HashText(text), int(Texts.size()), same);
        if (found >= 0) return Texts[found];
        Texts.push_back(text.toString());
        return Texts.back();
    }

private:
    const QString Blank = QStringLiteral(" ");
    HashIndex Index;
    std::vector<QString> Texts;
};

} // namespace

QStringList TKelGrid::SplitLine(const QString& line) {
    QStringList fields;
    fields.reserve(ColumnCount);
    SplitFields(line,
                [&](QStringView f) { fields.append(f.isEmpty() ? QStringLiteral(" ") : f.toString()); });
    return fields;
}

void TKelGrid::AppendLine(const QString& line) {
    AppendRow(SplitLine(line));
}

namespace {

// The position of the next ";", CR or LF at or after `i`, or `n` when there is none. Eight characters are
// looked at in one step where the processor allows it.
qsizetype NextBreak(const char16_t* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i semicolon = _mm_set1_epi16(';'), cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, semicolon), _mm_cmpeq_epi16(v, cr)),
                                         _mm_cmpeq_epi16(v, lf));
        const unsigned mask = unsigned(_mm_movemask_epi8(hit));
        if (mask) return i + __builtin_ctz(mask) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u';' || p[i] == u'\r' || p[i] == u'\n') return i;
    return n;
}

} // namespace

void TKelGrid::AppendLines(QStringView text) {
    // Each line (ended by CR LF, CR or LF; a last line counts when it is not empty) is taken as AppendLine
    // takes it: the pieces between the ";" in order, the first ten of them, missing ones empty, an empty one
    // a single blank. Lines and fields are found in one pass over the text.
    CellTexts texts(1024);
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QStringList cells;
        cells.reserve(ColumnCount);
        for (;;) {
            const qsizetype end = NextBreak(p, i, n);
            if (cells.size() < ColumnCount) cells.append(texts.Get(QStringView(p + i, end - i)));
            i = end;
            if (i == n || p[i] != u';') break; // the line ends
            ++i;
        }
        while (cells.size() < ColumnCount)
            cells.append(texts.Get({}));
        AppendRow(cells);
        if (i < n && p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
        ++i;
    }
}

QStringList TKelGrid::FileLines() const {
    QStringList lines;
    lines.reserve(RowCount());
    for (int r = 1; r < RowCount(); ++r)
        lines.append(RowToLine(r));
    return lines;
}

bool TKelGrid::SaveToTextFile(const QString& name) {
    return Text::WriteLinesCp1251(name, FileLines());
}

QByteArray TKelGrid::FileBytes() const {
    return Text::LinesCp1251(FileLines());
}

bool TKelGrid::SameAsFile(const QString& name) const {
    const QFileInfo info(name);
    if (!info.isFile()) return false;
    const QByteArray bytes = FileBytes();
    if (info.size() == bytes.size()) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return true;
    }
    // The bytes differ; the tables may not: an empty field reads back as a blank, blank lines and second
    // copies are dropped, short lines are filled up. Both are read as a file is read and compared.
    QString text;
    if (Text::ReadCp1251(name, text) != Text::ReadStatus::Ok) return false;
    TKelGrid onDisk, saved;
    onDisk.AppendLines(text);
    text = QString();
    onDisk.RemoveEmptyAndDuplicateRows();
    saved.AppendLines(Text::FromCp1251(bytes));
    saved.RemoveEmptyAndDuplicateRows();
    return onDisk.Rows == saved.Rows;
}

// Transliteration: the 64 Cyrillic letters А..я (code page bytes 192..255) to Latin.

QString TKelGrid::Transliterate(const QString& text) {
    static const char* const latin[64] = {
        "A", "B", "V", "G", "D", "E", "J",  "Z",  "I",  "J",   "K",      "L", "M",      "N", "O",  "P",
        "R", "S", "T", "U", "F", "H", "Ts", "Ch", "Sh", "Shj", "\u2019", "Y", "\u2019", "E", "Ju", "Ja",
        "a", "b", "v", "g", "d", "e", "j",  "z",  "i",  "j",   "k",      "l", "m",      "n", "o",  "p",
        "r", "s", "t", "u", "f", "h", "ts", "ch", "sh", "shj", "\u2019", "y", "\u2019", "e", "ju", "ja"};
    static const std::array<QString, 64> table = [] {
        std::array<QString, 64> t;
        for (int i = 0; i < 64; ++i)
            t[i] = QString::fromUtf8(latin[i]);
        return t;
    }();
    QString r;
    r.reserve(text.size() + text.size() / 4);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0410 && u <= 0x044F)
            r += table[u - 0x0410];
        else
            r += c;
    }
    return r;
}

void TKelGrid::TransliterateNames() {
    BeginUpdate();
    for (int r = 1; r < RowCount(); ++r) {
        SetCell(ColSurname, r, Transliterate(Cell(ColSurname, r)));
        SetCell(ColName, r, Transliterate(Cell(ColName, r)));
    }
    EndUpdate();
}

// The query.

const char* const TournamentFileFilter = "Списки спортсменов  ( *.trn )|*.trn|Таблицы Paradox ( *.db )|*.db|"
                                         "Текстовые файлы ( *.txt )|*.txt|Все файлы ( *.* )|*.*";

QString ConditionSign(int code) {
    static const char* const signs[6] = {">", ">=", "=", "<=", "<", "<>"};
    return code >= 0 && code < 6 ? QString::fromLatin1(signs[code]) : QString();
}

static bool Holds(int code, int comparison) {
    switch (code) {
    case CondGreater:
        return comparison > 0;
    case CondGreaterEqual:
        return comparison >= 0;
    case CondEqual:
        return comparison == 0;
    case CondLessEqual:
        return comparison <= 0;
    case CondLess:
        return comparison < 0;
    case CondNotEqual:
        return comparison != 0;
    default:
        return false;
    }
}

bool ConditionHolds(int code, const QString& cell, const QString& value) {
    return Holds(code, Text::CompareCp1251(TrimmedView(cell), TrimmedView(value)));
}

static QStringList TenBlanks() {
    return QStringList(QList<QString>(ColumnCount, QStringLiteral(" ")));
}

namespace {
// The columns of a query that take part (those whose value is not blank), each with its trimmed value,
// worked out once for all the rows tested.
class QueryTerms {
public:
    QueryTerms(const QStringList& values, const std::array<int, ColumnCount>& conditions) {
        for (int c = 0; c < ColumnCount && c < values.size(); ++c)
            if (!Text::IsBlank(values[c])) Terms.push_back({c, conditions[c], Text::Trim(values[c])});
    }
    bool Passes(const QStringList& row) const {
        for (const Term& t : Terms)
            if (!Holds(t.Condition, Text::CompareCp1251(TrimmedView(row[t.Column]), t.Value))) return false;
        return true;
    }

private:
    struct Term {
        int Column;
        int Condition;
        QString Value;
    };
    std::vector<Term> Terms;
};
} // namespace

static bool AllBlank(const QStringList& values) {
    for (const QString& v : values)
        if (!Text::IsBlank(v)) return false;
    return true;
}

TKelBaseGrid::TKelBaseGrid(TKelStrGrid* view)
    : View(view), QueryValues(TenBlanks()), AppliedValues(TenBlanks()) {
    QueryConditions.fill(CondEqual);
    AppliedConditions.fill(CondEqual);
}

void TKelBaseGrid::RepairQuery() {
    if (QueryValues.size() != ColumnCount) QueryValues = TenBlanks();
}

bool TKelBaseGrid::IsQueryEmpty() {
    RepairQuery();
    return AllBlank(QueryValues);
}

void TKelBaseGrid::ClearQuery() {
    QueryConditions.fill(CondEqual);
    if (!IsQueryEmpty()) {
        if (Card) Card->SetQuery(TenBlanks());
        QueryValues = TenBlanks();
    }
}

bool TKelBaseGrid::RowPasses(const QStringList& row) const {
    if (QueryValues.size() != ColumnCount || AllBlank(QueryValues)) return true;
    return QueryTerms(QueryValues, QueryConditions).Passes(row);
}

void TKelBaseGrid::ApplyQuery() {
    TKelStrGrid& v = *View;
    const bool empty = IsQueryEmpty();
    v.BeginUpdate();
    v.ShowTransliterated = false;
    v.ClearRows();
    const bool autoSize = v.AutoSizeEnabled;
    v.AutoSizeEnabled = false;
    const QueryTerms query(QueryValues, QueryConditions);
    const QList<QStringList>& rows = std::as_const(Rows);
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (empty || query.Passes(rows[r])) v.AppendRow(rows[r]);
    v.AutoSizeEnabled = autoSize;
    v.AutoSizeColumns();
    v.EndUpdate();
    AppliedValues = QueryValues;
    AppliedConditions = QueryConditions;
    emit v.Events.HintChanged(QuerySummary());
    v.ViewRowCount = v.RowCount() - 1;
    emit v.Events.WeightCategoryChosen(false);
    emit v.Events.FocusRequested();
}

QString TKelBaseGrid::QuerySummary() const {
    QString s = QStringLiteral("Запрос : ");
    for (int c = 0; c < ColumnCount; ++c) {
        if (c > 0) s += QStringLiteral(", ");
        const int code = QueryConditions[c];
        if (code != CondEqual) s += ConditionSign(code);
        s += c < QueryValues.size() ? QueryValues[c] : QString();
    }
    s += QStringLiteral(". Выбрано участников : %1").arg(View->ViewCount());
    return s;
}

QList<QStringList> TKelBaseGrid::RowsOutsideView() const {
    QList<QStringList> out;
    if (AllBlank(AppliedValues)) return out;
    const QueryTerms applied(AppliedValues, AppliedConditions);
    for (qsizetype r = 1; r < Rows.size(); ++r)
        if (!applied.Passes(Rows[r])) out.append(Rows[r]);
    return out;
}

void TKelBaseGrid::MergeView() {
    TKelStrGrid& v = *View;
    // Rows inside the query the view was built with are replaced by the view's rows.
    const bool all = AllBlank(AppliedValues);
    QList<QStringList> kept;
    kept.reserve(Rows.size() + v.RowCount());
    kept.append(Rows[0]);
    const QueryTerms applied(AppliedValues, AppliedConditions);
    const QList<QStringList>& rows = std::as_const(Rows);
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (!all && !applied.Passes(rows[r])) kept.append(rows[r]);
    if (kept.size() == 1) kept.append(QStringList(QList<QString>(ColumnCount)));
    Rows = std::move(kept);
    v.RemoveEmptyAndDuplicateRows();
    for (int r = 1; r < v.RowCount(); ++r)
        AppendRow(v.RowValues(r));
    NotifyReset();
}

void TKelBaseGrid::SelectWeightCategory(const QString& category) {
    ClearQuery();
    QueryValues[ColWeight] = category;
    ApplyQuery();
    View->CurrentWeightCategory = category;
    emit View->Events.WeightCategoryChosen(true);
}

void TKelBaseGrid::SelectTeam(const QString& team, const QString& society) {
    ClearQuery();
    QueryValues[ColTeam] = team;
    QueryValues[ColSociety] = society;
    ApplyQuery();
}

void TKelBaseGrid::SelectSportsman(const QString& surname, const QString& name) {
    ClearQuery();
    QueryValues[ColSurname] = surname;
    QueryValues[ColName] = name;
    ApplyQuery();
}

bool TKelBaseGrid::RunQuery() {
    const bool ok = Card && Card->EditQuery();
    if (ok) ApplyQuery();
    emit View->Events.FocusRequested();
    return ok;
}

void TKelBaseGrid::ShowAll() {
    ClearQuery();
    ApplyQuery();
    emit View->Events.TournamentCaptionRequested();
}

void TKelBaseGrid::ClearAll() {
    View->ClearRows();
    View->ShowTransliterated = false;
    ClearQuery();
    SetCurrentFile(QString());
    ClearRows();
}

// The tournament file.

bool TKelBaseGrid::ReadFile(const QString& name) {
    QString text;
    const Text::ReadStatus st = Text::ReadCp1251OrUtf8(name, text);
    BeginUpdate();
    if (st == Text::ReadStatus::Ok) AppendLines(text);
    text = QString();
    RemoveEmptyAndDuplicateRows();
    EndUpdate();
    if (st == Text::ReadStatus::Refused) return false; // the reader has said why
    if (st != Text::ReadStatus::Ok) {
        ShowInfoBox(QStringLiteral("Ошибка чтения файла.\r\nВозможно, файл \"%1\" поврежден или занит другим "
                                   "приложением.")
                        .arg(name));
        return false;
    }
    return true;
}

bool TKelBaseGrid::LoadFile(const QString& name) {
    ClearAll();
    const bool ok = ReadFile(name);
    emit View->Events.FocusRequested();
    SetCurrentFile(name);
    return ok;
}

bool TKelBaseGrid::SaveToFile(const QString& name) {
    MergeView();
    const bool ok = SaveToTextFile(name);
    emit View->Events.FocusRequested();
    return ok;
}

bool TKelBaseGrid::AddToFile(const QString& name) {
    // The desk stays on its own tournament: the other file gets the sportsmen of the tournament's file as
    // it stands on disk after its own (a row it already holds wins), and the tournament is shown as read
    // from its file. When either file cannot be read nothing is written and the tables stay as they are.
    TKelBaseGrid target(View), source(View);
    if (!target.ReadFile(name) || !source.ReadFile(CurrentFile)) return false;
    target.BeginUpdate();
    for (qsizetype r = 1; r < source.Rows.size(); ++r)
        target.AppendRow(source.Rows[r]);
    target.RemoveEmptyAndDuplicateRows();
    target.EndUpdate();
    if (!target.SaveToTextFile(name)) return false;
    const QString file = CurrentFile;
    ClearAll();
    Rows = std::move(source.Rows);
    NotifyReset();
    SetCurrentFile(file);
    ShowAll();
    return true;
}

bool TKelBaseGrid::ViewEdited() const {
    // A rebuild of the view loses a row of the view that the base table does not hold (added or changed
    // there) and brings back a row of the base that the view was built with and no longer shows (deleted
    // or changed). The order of the rows is no edit. Cells are compared as they read back from a file,
    // where an empty cell is a blank.
    const QList<QStringList>& rows = std::as_const(Rows);
    const QList<QStringList>& view = std::as_const(View->Rows);
    const bool all = AllBlank(AppliedValues);
    const QueryTerms applied(AppliedValues, AppliedConditions);
    const auto inQuery = [&](qsizetype r) { return !IsRowEmpty(int(r)) && (all || applied.Passes(rows[r])); };
    const auto stored = [](const QString& c) { return c.isEmpty() ? QStringView(u" ") : QStringView(c); };
    const auto same = [&](const QStringList& a, const QStringList& b) {
        if (a.constData() == b.constData()) return true; // the view's untouched rows share the base's
        for (int c = 0; c < ColumnCount; ++c)
            if (stored(a[c]) != stored(b[c])) return false;
        return true;
    };

    // Mostly the view shows the rows of its query in the base's order, as it was built.
    {
        qsizetype v = 1, r = 1;
        for (;; ++v, ++r) {
            while (v < view.size() && View->IsRowEmpty(int(v)))
                ++v;
            while (r < rows.size() && !inQuery(r))
                ++r;
            if (v == view.size() || r == rows.size() || !same(view[v], rows[r])) break;
        }
        if (v == view.size() && r == rows.size()) return false;
    }

    // Otherwise as sets of rows.
    ByPlace<quint64> cellHashes;
    const auto hash = [&](const QStringList& row) {
        quint64 h = 0;
        for (int c = 0; c < ColumnCount; ++c) {
            const quint64 ch = cellHashes.Get(row[c], [&](const QString& t) { return HashText(stored(t)); });
            h = (h ^ ch) * 0x9E3779B97F4A7C15ull + quint64(c);
        }
        return h ^ (h >> 31);
    };
    HashIndex inBase(rows.size()), inView(view.size());
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (!IsRowEmpty(int(r)))
            inBase.FindOrAdd(hash(rows[r]), int(r), [&](int k) { return same(rows[k], rows[r]); });
    for (qsizetype v = 1; v < view.size(); ++v) {
        if (View->IsRowEmpty(int(v))) continue;
        const quint64 h = hash(view[v]);
        // Looking a row up adds it when it is missing; then the answer is known anyway.
        if (inBase.FindOrAdd(h, int(rows.size() + v),
                             [&](int k) { return k < rows.size() && same(rows[k], view[v]); }) < 0)
            return true;
        inView.FindOrAdd(h, int(v), [&](int k) { return same(view[k], view[v]); });
    }
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (inQuery(r) && inView.FindOrAdd(hash(rows[r]), int(r) + int(view.size()), [&](int k) {
                return k < view.size() && same(view[k], rows[r]);
            }) < 0)
            return true;
    return false;
}

bool TKelBaseGrid::HasUnsavedChanges() const {
    if (CurrentFile.isEmpty()) return false;
    return ViewEdited() || !SameAsFile(CurrentFile);
}

void TKelBaseGrid::SetCurrentFile(const QString& name) {
    if (name == CurrentFile) return;
    CurrentFile = name;
    emit View->Events.CaptionChanged(QStringLiteral("Список спортсменов : [ %1 ]").arg(name));
}

// The view.

TKelStrGrid::TKelStrGrid() {
    OpenDialog.Filter = QString::fromUtf8(TournamentFileFilter);
    OpenDialog.DefaultExt = QStringLiteral("trn");
    OpenDialog.ConfirmCreate = true;
    SaveDialog.Filter = OpenDialog.Filter;
    SaveDialog.DefaultExt = OpenDialog.DefaultExt;
    Sportsmen = new TSpList(this);
    Base = new TKelBaseGrid(this);
}

TKelStrGrid::~TKelStrGrid() {
    delete Base;
    delete Sportsmen;
}

bool TKelStrGrid::DisplaysCellsAsStored(int col) const {
    return !ShowTransliterated || (col != ColSurname && col != ColName);
}

QString TKelStrGrid::DisplayCell(int col, int row) const {
    if (ShowTransliterated && row > 0 && (col == ColSurname || col == ColName))
        return Transliterate(Cell(col, row));
    return Cell(col, row);
}

void TKelStrGrid::TransliterateNames() {
    ShowTransliterated = true;
    NotifyReset();
    AutoSizeColumns();
}

bool TKelStrGrid::EditingAllowed() const {
    if (!ShowTransliterated) return true;
    ShowPlainMessage(QStringLiteral("Фамилии и имена показаны латиницей.\r\nЧтобы изменить список, нажмите "
                                    "\"Отменить запрос\"."));
    return false;
}

bool TKelStrGrid::AddSportsman() {
    if (!EditingAllowed()) return false;
    const bool ok = Base->Card && Base->Card->ShowNew();
    if (ok) {
        AppendRow(Base->Card->GetFields());
        CursorRow = RowCount() - 1;
        AutoSizeColumns();
        if (AutoSave) Save();
    }
    emit Events.FocusRequested();
    return ok;
}

bool TKelStrGrid::InsertSportsman() {
    if (!EditingAllowed()) return false;
    const bool ok = Base->Card && Base->Card->ShowNew();
    if (ok) {
        InsertRowAtCursor(Base->Card->GetFields());
        AutoSizeColumns();
    }
    emit Events.FocusRequested();
    return ok;
}

bool TKelStrGrid::EditSportsman() {
    if (!EditingAllowed()) return false;
    const int row = CursorRow;
    const bool ok = Base->Card && Base->Card->EditRow(row);
    if (ok) {
        const QStringList before = RowValues(row);
        SetRowValues(row, Base->Card->GetFields());
        const bool renamed = SportsmanEdited && SportsmanEdited(row, before);
        if (AutoSave || renamed) Save();
    }
    emit Events.FocusRequested();
    AutoSizeColumns();
    return ok;
}

bool TKelStrGrid::DeleteSportsman() {
    DeleteCurrentRow();
    return true;
}

bool TKelStrGrid::ConfirmDropEdits() {
    if (!Base->ViewEdited()) return true;
    return Prompts().Box(QString::fromUtf8(ApplicationTitle),
                         QStringLiteral("Изменения в таблице не сохранены. Отменить их?"), Icon::Question,
                         Buttons::YesNo, Answer::No) == Answer::Yes;
}

bool TKelStrGrid::ResetQuery() {
    if (!ConfirmDropEdits()) return false;
    Base->ShowAll();
    return true;
}

bool TKelStrGrid::RunQuery() {
    if (!ConfirmDropEdits()) return false;
    return Base->RunQuery();
}

bool TKelStrGrid::IsWeightCategoryQuery() {
    if (Base->IsQueryEmpty()) return false;
    const QStringList& q = Base->QueryValues;
    for (int c = 0; c < ColumnCount; ++c)
        if (Text::IsBlank(q[c]) != (c != ColWeight)) return false;
    return true;
}

bool TKelStrGrid::StartNumbersComplete() {
    if (!IsWeightCategoryQuery()) return false;
    QSet<QString> numbers;
    for (int r = 1; r < RowCount(); ++r)
        numbers.insert(Cell(ColStartNumber, r));
    for (int n = 1; n < RowCount(); ++n)
        if (!numbers.contains(QString::number(n))) return false;
    return true;
}

void TKelStrGrid::CloseTable() {
    Base->ClearAll();
    SetVisible(false);
}

void TKelStrGrid::SetVisible(bool visible) {
    Visible = visible;
    emit Events.VisibleChanged(visible);
}

bool TKelStrGrid::OpenTournamentFile(const QString& name) {
    CloseTable();
    if (!QFileInfo(name).isFile()) {
        ShowPlainMessage(QStringLiteral("Файл \"") + name + QStringLiteral("\" не найден."));
        return false;
    }
    if (!Base->LoadFile(name)) return false;
    SetVisible(true);
    Base->ShowAll();
    return true;
}

bool TKelStrGrid::Save() {
    const bool ok = Base->CurrentFile.isEmpty() ? SaveAs() : Base->SaveToFile(Base->CurrentFile);
    emit Events.FocusRequested();
    return ok;
}

bool TKelStrGrid::SaveAs() {
    const QString name = Prompts().SaveFileName(SaveDialog);
    if (name.isEmpty()) return false;
    return Base->SaveToFile(name);
}

bool TKelStrGrid::AddToFile() {
    if (Base->CurrentFile.isEmpty()) return false; // no tournament to add
    const QString name = Prompts().OpenFileName(OpenDialog);
    if (name.isEmpty()) return false;
    return Base->AddToFile(name);
}

bool TKelStrGrid::AddFromFile() {
    const QString name = Prompts().OpenFileName(OpenDialog);
    if (name.isEmpty()) return false;
    const bool ok = Base->ReadFile(name);
    Base->ShowAll();
    if (AutoSave) Save();
    return ok;
}

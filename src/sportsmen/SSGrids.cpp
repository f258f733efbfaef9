#include "sportsmen/SSGrids.h"

#include "base/Common.h"
#include "base/QuickSort.h"
#include "base/Text.h"
#include "sportsmen/GridText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace GridText;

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
    RowsChanged();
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
    RowsChanged();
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

std::function<int(const QString&)> TKelGrid::TextMeasure() {
    const bool haveFonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Texts repeat a great deal (teams, categories, places): each distinct text is measured once, and the
    // widths are kept for the next rebuild of the table in the same font. A monstrous cell of a damaged file
    // is measured by its first characters only.
    if (MeasuredFont != Font || MeasuredWithFonts != haveFonts || MeasuredWidths.size() > 50000) {
        MeasuredWidths.clear();
        MeasuredFont = Font;
        MeasuredWithFonts = haveFonts;
    }
    return [this, haveFonts, fm = QFontMetrics(Font)](const QString& text) {
        const QString t = text.size() > 512 ? text.first(512) : text;
        auto it = MeasuredWidths.constFind(t);
        if (it != MeasuredWidths.constEnd()) return it.value();
        const int w = haveFonts ? fm.horizontalAdvance(t) : int(t.size()) * 7;
        MeasuredWidths.insert(t, w);
        return w;
    };
}

bool TKelGrid::TakeReadWidths(const std::optional<ReadRows>& read) {
    if (!read || !read->Widest || !read->For(Rows) || read->Font != Font) return false;
    for (int c = 0; c < ColumnCount; ++c)
        if (!DisplaysCellsAsStored(c)) return false;
    for (int c = 0; c < ColumnCount; ++c)
        ColWidths[c] = (*read->Widest)[c] + 10;
    if (Listener) Listener->GridColumnsResized();
    return true;
}

void TKelGrid::AutoSizeColumns() {
    if (!AutoSizeEnabled) return;
    const std::function<int(const QString&)> measure = TextMeasure();
    WidthsByPlace byPlace(1024);
    ByPlace<int> recent;
    const auto stored = [&](const QString& t) { return byPlace.Get(t, measure); };
    const QList<QStringList>& rows = std::as_const(Rows);
    // Row by row: the cells of a row lie together, the rows of a column do not.
    std::array<bool, ColumnCount> asStored{};
    std::array<int, ColumnCount> widest{};
    for (int c = 0; c < ColumnCount; ++c)
        asStored[c] = DisplaysCellsAsStored(c);
    for (int r = 0; r < RowCount(); ++r) {
        const QStringList& row = rows[r];
        for (int c = 0; c < ColumnCount; ++c)
            widest[c] =
                std::max(widest[c], asStored[c] ? recent.Get(row[c], stored) : measure(DisplayCell(c, r)));
    }
    for (int c = 0; c < ColumnCount; ++c)
        ColWidths[c] = widest[c] + 10;
    if (Listener) Listener->GridColumnsResized();
}

void TKelGrid::InsertRow(int index, const QStringList& values) {
    CheckRow(index, 0, RowCount());
    Rows.insert(index, TenValues(values));
    RowsChanged();
    NotifyReset();
}

void TKelGrid::AppendRow(const QStringList& values) {
    if (IsRowEmpty(RowCount() - 1)) {
        Rows.last() = TenValues(values);
        RowsChanged();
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
    RowsChanged();
    NotifyReset();
}

bool TKelGrid::IsRowEmpty(int index) const {
    CheckRow(index, 0, RowCount() - 1);
    for (const QString& c : Rows[index])
        if (!Text::IsBlank(c)) return false;
    return true;
}

bool TKelGrid::RowsEqual(int a, int b) const {
    return SameTrimmedCells(RowValues(a), RowValues(b), ColumnCount);
}

bool TKelGrid::AreAllRowsEmpty() const {
    for (int r = 1; r < RowCount(); ++r)
        if (!IsRowEmpty(r)) return false;
    return true;
}

qsizetype GridText::MarkFirstCopies(const QList<QStringList>& rows, qsizetype end, HashIndex& seen,
                                    std::vector<bool>& keep) {
    keep.assign(size_t(end), false);
    keep[0] = true;
    qsizetype kept = 0;
    struct Trimmed {
        quint64 Hash;
        bool Blank;
    };
    ByPlace<Trimmed> trimmed;
    const auto trim = [](const QString& cell) {
        const QStringView t = TrimmedView(cell);
        return Trimmed{HashText(t), t.isEmpty()};
    };
    // The rows go in batches: the hashes of a batch first, then their look-ups in order, the set's memory
    // fetched for all of them at once.
    constexpr qsizetype Batch = 32;
    std::array<quint64, Batch> hashes;
    std::array<bool, Batch> empties;
    for (qsizetype from = 1; from < end; from += Batch) {
        const qsizetype to = std::min(end, from + Batch);
        for (qsizetype r = from; r < to; ++r) {
            const QStringList& row = rows[r];
            bool empty = true;
            quint64 hash = 0;
            for (int c = 0; c < ColumnCount; ++c) {
                const Trimmed& t = trimmed.Get(row[c], trim);
                empty = empty && t.Blank;
                hash = RowHashStep(hash, t.Hash, c);
            }
            hash = RowHashEnd(hash);
            hashes[r - from] = hash;
            empties[r - from] = empty;
            if (!empty) seen.Prefetch(hash);
        }
        for (qsizetype r = from; r < to; ++r) {
            if (empties[r - from]) continue;
            const QStringList& row = rows[r];
            const auto sameRow = [&](int k) { return SameTrimmedCells(rows[k], row, ColumnCount); };
            if (seen.FindOrAdd(hashes[r - from], int(r), sameRow) >= 0) continue;
            keep[size_t(r)] = true;
            ++kept;
        }
    }
    return kept;
}

void TKelGrid::KeepRows(const std::vector<bool>& keep) {
    QStringList* d = Rows.data();
    qsizetype w = 0;
    for (qsizetype r = 0; r < Rows.size(); ++r)
        if (keep[size_t(r)]) d[w++].swap(d[r]);
    Rows.resize(w);
    if (CursorRow >= RowCount()) CursorRow = RowCount() - 1;
}

void TKelGrid::RemoveEmptyAndDuplicateRows() {
    if (RowsDistinct) return;
    RowsDistinct = true;
    if (AreAllRowsEmpty()) return;
    // One pass with a set of the rows already kept gives what deleting every later copy of each row gives:
    // the first occurrence stays in place and the order of the rest is unchanged. The cells are only read
    // here (the view shares its rows with the base table; touching them would copy every one); the rows
    // kept are then moved together in the table's own list.
    const QList<QStringList>& rows = std::as_const(Rows);
    HashIndex seen(rows.size());
    std::vector<bool> keep;
    const qsizetype kept = 1 + MarkFirstCopies(rows, rows.size(), seen, keep);
    if (kept != Rows.size()) {
        KeepRows(keep);
        RowsRead.reset();
        NotifyReset();
    }
}

void TKelGrid::ClearRows() {
    RowsRead.reset();
    Rows.resize(1);
    Rows.append(QStringList(QList<QString>(ColumnCount)));
    CursorRow = 1;
    RowsDistinct = true; // one empty row
    NotifyReset();
}

template <typename Key> void TKelGrid::QuickSortRows(std::vector<Key>& keys) {
    // keys[i] belongs to row i + 1 and travels with it.
    if (RowCount() - 1 < 2) return;
    RowsRead.reset(); // the hashes go by the rows' places
    QStringList* rows = Rows.data();
    DeskQuickSort(keys, std::less<Key>(), [rows](int i, int j) { rows[i + 1].swap(rows[j + 1]); });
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

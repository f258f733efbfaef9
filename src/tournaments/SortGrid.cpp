/*
 * Holds the tournament table in memory and converts it to and from lines of semicolon-separated
 * fields. Row 0 is the headings, and below it there is always at least one row, blank when the
 * table has no entries. The methods that store whole rows bring them to four cells, which lets the
 * others index columns directly. Loading passes each line through SplitLine and AppendRow and then
 * drops blank and repeated rows; changes are announced through Changed.
 */
#include "tournaments/SortGrid.h"

#include "base/Common.h"
#include "base/QuickSort.h"
#include "base/Text.h"
#include "base/TextFile.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <vector>

const QStringList& RegistryHeadings() {
    static const QStringList h{QStringLiteral("Название соревнований"), QStringLiteral("Время проведения"),
                               QStringLiteral("Место проведения"), QStringLiteral("Файл")};
    return h;
}

static QStringList EmptyRow() {
    return QStringList(QList<QString>(RegistryColumnCount));
}

// Cuts surplus values and pads missing ones with empty strings.
static QStringList FourValues(const QStringList& values) {
    QStringList r = values.mid(0, RegistryColumnCount);
    while (r.size() < RegistryColumnCount)
        r.append(QString());
    return r;
}

TKelSortGrid::TKelSortGrid() {
    Rows.append(RegistryHeadings());
    Rows.append(EmptyRow());
}

void TKelSortGrid::CheckRow(int index, int low, int high) const {
    if (index < low || index > high) RaiseRowIndexError(index);
}

void TKelSortGrid::Notify() {
    emit Changed();
}

// A bad row raises an error, a bad column just reads as empty. The reference points into the
// table, so copy the text before changing rows.
const QString& TKelSortGrid::Cell(int col, int row) const {
    CheckRow(row, 0, RowCount() - 1);
    static const QString empty;
    if (col < 0 || col >= RegistryColumnCount) return empty;
    return Rows[row][col];
}

void TKelSortGrid::SetCell(int col, int row, const QString& value) {
    CheckRow(row, 0, RowCount() - 1);
    if (col < 0 || col >= RegistryColumnCount) return;
    Rows[row][col] = value;
    Notify();
}

QStringList TKelSortGrid::RowValues(int row) const {
    CheckRow(row, 0, RowCount() - 1);
    return Rows[row];
}

void TKelSortGrid::SetRowValues(int row, const QStringList& values) {
    CheckRow(row, 0, RowCount() - 1);
    Rows[row] = FourValues(values);
    Notify();
}

void TKelSortGrid::SetCursorRow(int row) {
    // Row 0 and rows past the end are ignored, so the cursor stays off the headings.
    if (row >= 1 && row < RowCount()) CursorRow = row;
}

void TKelSortGrid::AutoSizeColumns() {
    const bool haveFonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QFontMetrics fm(Font);
    for (int c = 0; c < RegistryColumnCount; ++c) {
        int widest = 0;
        for (const QStringList& r : Rows) {
            // Without a GUI application the text is not measured but taken as 7 per character:
            // "Файл" gives 4 * 7 + 10 = 38. The headings count towards the width too.
            const int w = haveFonts ? fm.horizontalAdvance(r[c]) : int(r[c].size()) * 7;
            widest = std::max(widest, w);
        }
        ColWidths[c] = widest + 10;
    }
    Notify();
}

void TKelSortGrid::InsertRow(int index, const QStringList& fields) {
    // An index equal to RowCount() is allowed and adds the row at the end.
    CheckRow(index, 0, RowCount());
    Rows.insert(index, FourValues(fields));
    AutoSizeColumns();
}

void TKelSortGrid::AppendRow(const QStringList& fields) {
    // A blank last row is filled instead of being followed by another; this is how the placeholder
    // of an empty table disappears.
    if (IsRowEmpty(RowCount() - 1)) {
        Rows.last() = FourValues(fields);
        Notify();
    } else {
        InsertRow(RowCount(), fields);
    }
    CursorRow = RowCount() - 1;
    Notify();
}

void TKelSortGrid::DeleteRow(int index) {
    CheckRow(index, 1, RowCount() - 1);
    // The only row below the headings is blanked, not removed, so that one always remains.
    if (index == 1 && RowCount() == 2) {
        Rows[1] = EmptyRow();
    } else {
        Rows.removeAt(index);
        if (CursorRow >= RowCount()) CursorRow = RowCount() - 1;
    }
    AutoSizeColumns();
}

bool TKelSortGrid::IsRowEmpty(int index) const {
    CheckRow(index, 0, RowCount() - 1);
    // Cells holding only spaces count as empty, which matters because SplitLine turns empty fields
    // into a space.
    for (const QString& c : Rows[index])
        if (!Text::IsBlank(c)) return false;
    return true;
}

bool TKelSortGrid::RowsEqual(int a, int b) const {
    CheckRow(a, 0, RowCount() - 1);
    CheckRow(b, 0, RowCount() - 1);
    for (int c = 0; c < RegistryColumnCount; ++c)
        if (Text::Trim(Rows[a][c]) != Text::Trim(Rows[b][c])) return false;
    return true;
}

bool TKelSortGrid::AreAllRowsEmpty() const {
    for (int r = 1; r < RowCount(); ++r)
        if (!IsRowEmpty(r)) return false;
    return true;
}

void TKelSortGrid::RemoveEmptyAndDuplicateRows() {
    // Needed for the loop to end: DeleteRow only blanks a sole row, so on a blank table row 1
    // would be "deleted" forever.
    if (AreAllRowsEmpty()) return;
    int i = 1;
    while (i < RowCount()) {
        if (IsRowEmpty(i)) {
            // The next row has moved up to `i`, so `i` stays. The inner loop does the same with
            // `j`, and the first of several equal rows survives.
            DeleteRow(i);
            continue;
        }
        int j = i + 1;
        while (j < RowCount()) {
            if (RowsEqual(i, j))
                DeleteRow(j);
            else
                ++j;
        }
        ++i;
    }
    if (CursorRow >= RowCount()) CursorRow = RowCount() - 1;
}

void TKelSortGrid::ClearRows() {
    Rows.resize(1);
    Rows.append(EmptyRow());
    CursorRow = 1;
    Notify();
}

void TKelSortGrid::SortByColumn(int column) {
    if (column < 0 || column >= RegistryColumnCount) return;
    const int last = RowCount() - 1;
    if (last < 2) return;
    // keys[r - 1] belongs to row r and travels with it.
    std::vector<QByteArray> keys(last);
    // Encoded once per row, so the comparisons work on ready bytes.
    for (int r = 1; r <= last; ++r)
        keys[r - 1] = Text::ToCp1251(Rows[r][column]);
    // Bytes are compared unsigned: where char is signed, Cyrillic letters would be negative and
    // sort before Latin ones.
    auto less = [](const QByteArray& a, const QByteArray& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    };
    // Keys count from 0 and rows from 1, so exchanging keys 0 and 2 swaps rows 1 and 3. CursorRow
    // keeps its number and may stand on another entry afterwards.
    DeskQuickSort(keys, less, [this](int i, int j) { Rows.swapItemsAt(i + 1, j + 1); });
    Notify();
}

QString TKelSortGrid::RowToLine(int row) const {
    QString line;
    for (const QString& c : RowValues(row)) {
        line += c;
        line += u';';
    }
    return line;
}

// Always gives four fields and drops what follows the fourth separator. "Кубок;1997" gives
// "Кубок", then "1997" up to the end of the line, then two single spaces.
QStringList TKelSortGrid::SplitLine(const QString& line) {
    QStringList fields;
    qsizetype pos = 0;
    for (int i = 0; i < RegistryColumnCount; ++i) {
        qsizetype end = pos < line.size() ? line.indexOf(u';', pos) : -1;
        const bool separated = end >= 0;
        if (!separated) end = std::max(pos, line.size());
        QString f = line.mid(pos, end - pos);
        if (f.isEmpty()) f = QStringLiteral(" ");
        fields.append(f);
        pos = separated ? end + 1 : end;
    }
    return fields;
}

void TKelSortGrid::AppendLine(const QString& line) {
    AppendRow(SplitLine(line));
}

void TKelSortGrid::LoadFromFile(Text::TFileState& files, const QString& name) {
    QString text;
    if (Text::ReadCp1251(files, name, text) == Text::ReadStatus::Ok) {
        // One notice for the whole file, below.
        const QSignalBlocker quiet(this);
        for (const QString& l : Text::SplitLines(text))
            AppendLine(l);
        RemoveEmptyAndDuplicateRows();
    }
    // Outside the block, where the signals are released again; sent even if the file could not be
    // read and the rows are unchanged.
    Notify();
}

bool TKelSortGrid::SaveToFile(Text::TFileState& files, const QString& name) const {
    QStringList lines;
    // The headings are not written. An empty table gives the line ";;;;", which loads as a blank
    // row again.
    for (int r = 1; r < RowCount(); ++r)
        lines.append(RowToLine(r));
    return Text::WriteLinesCp1251(files, name, lines);
}

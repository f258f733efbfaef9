#pragma once
// The table of the tournament list: four text columns (name, dates, place, file) with the headings in row 0
// and the entries in rows 1 and below; it always has at least one entry row, an empty list being one row of
// empty cells.
#include "base/TextFile.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QStringList>
#include <array>

inline constexpr int RegistryColumnCount = 4;

enum RegistryColumn { RegName = 0, RegDates = 1, RegPlace = 2, RegFile = 3 };

// "Название соревнований", "Время проведения", "Место проведения", "Файл".
const QStringList& RegistryHeadings();

class TKelSortGrid : public QObject {
    Q_OBJECT
public:
    TKelSortGrid();

    int RowCount() const { return int(Rows.size()); }
    int ColCount() const { return RegistryColumnCount; }
    const QString& Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& value);
    // The four cells of a row.
    QStringList RowValues(int row) const;
    void SetRowValues(int row, const QStringList& values);

    // The cursor row (1..last); the preview header takes cells 0..2 of it.
    int CursorRow = 1;
    void SetCursorRow(int row);
    QStringList CurrentRowValues() const { return RowValues(CursorRow); }

    void AutoSizeColumns();
    void InsertRow(int index, const QStringList& fields);
    void AppendRow(const QStringList& fields);
    void DeleteRow(int index);
    void DeleteCurrentRow() { DeleteRow(CursorRow); }
    bool IsRowEmpty(int index) const;
    bool RowsEqual(int a, int b) const;
    bool AreAllRowsEmpty() const;
    void RemoveEmptyAndDuplicateRows();
    void ClearRows();
    // Sorts the entries by the text of a column, byte by byte in code page 1251 order.
    void SortByColumn(int column);

    QString RowToLine(int row) const;
    void AppendLine(const QString& line);
    // Splits a registry line into four fields: a field ends at the next ";" or the end of the line, an empty
    // field reads as one blank, anything after the fourth ";" is passed over.
    static QStringList SplitLine(const QString& line);

    // Adds the file's entries to the rows present and removes empty rows and later copies. A missing or
    // unreadable file adds nothing and is not reported.
    void LoadFromFile(Text::TFileState& files, const QString& name);
    // Writes every entry row; a failed write keeps the previous file, is reported, and gives false.
    bool SaveToFile(Text::TFileState& files, const QString& name) const;

    QFont Font;
    std::array<int, RegistryColumnCount> ColWidths{};

signals:
    // The rows or the column widths changed, so a widget can show them.
    void Changed();

private:
    void CheckRow(int index, int low, int high) const;
    void Notify();
    QList<QStringList> Rows;
};

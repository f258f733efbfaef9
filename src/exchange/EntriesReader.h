#pragma once
// Entry lists as secretaries and federations send them: an Excel workbook (.xlsx, as Excel and LibreOffice
// write it) or a CSV text (UTF-8 with or without a byte order mark, or code page 1251; ";", "," or Tab
// between the fields). A reader gives the cells of one sheet as texts, row by row, with the row numbers the
// spreadsheet shows; what the columns mean is decided by the column mapping (EntriesColumns.h).
//
// The readers are made for damaged input too: they never crash, never loop without end, and refuse a file
// too large for an entry list instead of holding it in memory.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One row of a sheet with content.
struct TSheetRow {
    // The row's number as the spreadsheet shows it (1-based; title and heading rows count).
    int Number = 0;
    // The texts of the cells from the first column on; cells after the last one given are empty.
    QStringList Cells;
    QString Cell(int column) const {
        return column >= 0 && column < Cells.size() ? Cells[column] : QString();
    }
};

// The cells of one sheet: the rows that hold something, in ascending order of their numbers.
struct TEntriesSheet {
    QList<TSheetRow> Rows;
    // The workbook counts its dates from 1904 (old Mac Excel) instead of 1900.
    bool Date1904 = false;
};

// What a reader stands by: cells beyond this column are not kept; the sheet of a workbook and a CSV text are
// read in pieces, never whole, and a sheet part that unpacks to more than MaxSheetBytes is refused; the
// other parts of a workbook (the workbook, its relationships, the styles and the shared strings, whose
// texts are kept while the sheet is read) are refused beyond MaxEntriesBytes unpacked; a sheet or a text
// of more than MaxEntriesCells cells is refused.
inline constexpr int MaxEntriesColumns = 256;
inline constexpr qint64 MaxEntriesBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxSheetBytes = qint64(4) * 1024 * 1024 * 1024;
inline constexpr qint64 MaxEntriesCells = 16'000'000;

// Where a reader hands the rows of a sheet over as it reads them, so that a long list is never whole in
// memory.
struct TSheetRowSink {
    // Once, before the first row: whether the workbook counts its dates from 1904 (may be left empty).
    std::function<void(bool date1904)> Start;
    // Every row with content, in ascending order of their numbers. After a failure the reader reports,
    // the rows handed over so far are no list to keep.
    std::function<void(TSheetRow&& row)> Row;
};

// Reads an entry list by its extension: .xlsx a workbook (the sheet named `sheet`, or the first one when
// `sheet` is empty), anything else CSV text. False with the reason in `error` (naming the file) when the
// file cannot be read as such.
bool ReadEntriesFile(const QString& path, const QString& sheet, TEntriesSheet& out, QString& error);
// The same, the rows handed to `sink` as they are read.
bool ReadEntriesRows(const QString& path, const QString& sheet, const TSheetRowSink& sink, QString& error);

// The workbook `path`: the sheet named `sheet` (exactly, else ignoring case), or the first sheet of the
// workbook when `sheet` is empty. Shared and inline strings give their text, numbers their shortest decimal
// form (1, not 1.0; a fraction with a decimal comma), a number formatted as a date the date "dd.MM.yyyy",
// booleans "ИСТИНА"/"ЛОЖЬ". False with the reason in `error`.
bool ReadXlsxEntries(const QString& path, const QString& sheet, TEntriesSheet& out, QString& error);
bool ReadXlsxRows(const QString& path, const QString& sheet, const TSheetRowSink& sink, QString& error);

// The text of CSV bytes: UTF-8 after a UTF-8 byte order mark or when the bytes are valid UTF-8, UTF-16 after
// its byte order mark, code page 1251 otherwise.
QString DecodeEntriesText(const QByteArray& bytes);

// The CSV separator of a text: the first record (within the first hundred) that `isHeading` takes for the
// heading row when split by the separator occurring most in it outside quotes (";" before "," before Tab
// when as many), that separator; without such a record the one occurring most in the first record with
// any; ";" when none occurs at all.
QChar DetectCsvSeparator(QStringView text, const std::function<bool(const QStringList&)>& isHeading);

// Splits CSV text into rows: fields between separators, a field in double quotes holding separators, line
// breaks and doubled quotes (""); records end at CR LF, LF or CR outside quotes. A record's number counts
// every record before it, empty ones too. False with the reason in `error` when the text holds more cells
// than a reader keeps.
bool ParseCsvEntries(QStringView text, QChar separator, TEntriesSheet& out, QString& error);

// A CSV file read `piece` bytes at a time: its encoding decided as DecodeEntriesText decides it (the bytes
// are read twice for that, never held whole), the separator by DetectCsvSeparator over its first records,
// its rows as ParseCsvEntries splits them, handed to `sink`. False with the reason in `error` (not naming
// the file).
bool ReadCsvRows(QIODevice& file, const std::function<bool(const QStringList&)>& isHeading,
                 const TSheetRowSink& sink, QString& error, qint64 piece = 1 << 20);

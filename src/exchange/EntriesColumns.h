#pragma once
// Which column of an entry list holds what: the headings are found by their texts, in any order, ignoring
// case, full stops and blanks, with the synonyms secretaries use ("Г.Р." or "Год рождения", "Клуб" for
// "Общество", ...). A single "ФИО" column gives the surname and the name. The heading row is the first row
// that names the surname (or "ФИО") and at least one more column; rows above it are titles.
#include "exchange/EntriesReader.h"

#include <QString>
#include <QStringList>
#include <array>

// The heading of a full name column ("ФИО"): the surname is its first word, the name its second.
inline constexpr int FullNameField = 100;

// The desk column a heading stands for (ColSurname ... ColCoach), FullNameField for "ФИО", -1 for none.
int EntryHeadingField(const QString& heading);

struct TEntriesColumns {
    // For each desk column, the sheet column that holds it, or -1.
    std::array<int, 10> Column;
    // The sheet column of "ФИО", or -1; used for the surname and the name where those have no column.
    int FullName = -1;
    TEntriesColumns() { Column.fill(-1); }
    // The surname can be found: a surname or a full name column.
    bool NamesSportsmen() const;
    // How many desk columns the headings give.
    int Count() const;
};

// The columns a row of headings gives (the first of two columns with the same meaning wins).
TEntriesColumns EntriesColumnsOf(const QStringList& headings);
// A row is the heading row: it names the surname (or "ФИО") and one more column.
bool IsEntriesHeadingRow(const QStringList& cells);

// The index in `sheet.Rows` of the heading row, searched among its first hundred rows; -1 without one.
int FindEntriesHeadingRow(const TEntriesSheet& sheet);

// The year of birth as the card takes it from what a year cell holds: a year stays, a date ("12.05.1990",
// "1990-05-12", "12/05/1990") or a date's serial number as a spreadsheet counts days (from 1900, or from
// 1904 when `date1904`) gives its year; anything else stays as it is.
QString EntryYear(const QString& cell, bool date1904);

// The ten cells of a desk row from a sheet row: start number 0 and place "б/м", the other cells trimmed
// from their columns (surname and name from "ФИО" where they have none).
QStringList EntryFields(const TSheetRow& row, const TEntriesColumns& columns, bool date1904);

#pragma once
// The checks of an entry list read through ReadEntriesFile, shared by the .xlsx and CSV targets.
#include "FuzzSupport.h"

#include "exchange/EntriesReader.h"

// Reads the file; returns whether it was read, with the sheet in `out`.
inline bool CheckEntriesFile(const QString& path, TEntriesSheet* out = nullptr) {
    TEntriesSheet sheet;
    QString error;
    const bool ok = ReadEntriesFile(path, QString(), sheet, error);
    if (!ok) {
        FUZZ_CHECK(!error.isEmpty());
        return false;
    }
    qint64 cells = 0;
    int last = 0;
    for (const TSheetRow& row : sheet.Rows) {
        FUZZ_CHECK(row.Number > last, QString::number(row.Number));
        last = row.Number;
        FUZZ_CHECK(row.Cells.size() <= MaxEntriesColumns);
        cells += row.Cells.size();
    }
    FUZZ_CHECK(cells <= MaxEntriesCells);
    if (out) *out = std::move(sheet);
    return true;
}

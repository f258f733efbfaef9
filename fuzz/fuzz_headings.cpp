// The headings of an entry list and the desk rows made by them: any CSV text gives a heading row or none;
// every row gives ten fields, start number 0 and place "б/м"; the year from any cell is decided.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "exchange/EntriesColumns.h"
#include "sportsmen/Lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 18)) return 0;
    TEntriesSheet sheet;
    if (!CheckEntriesFile(FuzzWrite(QStringLiteral("h.csv"), FuzzBytes(data, size)), &sheet)) return 0;
    for (const TSheetRow& row : sheet.Rows) {
        EntryHeadingField(row.Cell(0));
        for (const QString& cell : row.Cells) {
            EntryYear(cell, false);
            EntryYear(cell, true);
        }
    }
    const int heading = FindEntriesHeadingRow(sheet);
    FUZZ_CHECK(heading >= -1 && heading < sheet.Rows.size());
    if (heading < 0) return 0;
    FUZZ_CHECK(IsEntriesHeadingRow(sheet.Rows[heading].Cells));
    const TEntriesColumns columns = EntriesColumnsOf(sheet.Rows[heading].Cells);
    FUZZ_CHECK(columns.NamesSportsmen());
    for (qsizetype r = heading + 1; r < sheet.Rows.size(); ++r) {
        const QStringList fields = EntryFields(sheet.Rows[r], columns, sheet.Date1904);
        FUZZ_CHECK(fields.size() == ColumnCount);
        FUZZ_CHECK(fields[ColStartNumber] == u"0" && fields[ColPlace] == QString::fromUtf8("б/м"));
    }
    return 0;
}

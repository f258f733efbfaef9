// The registry of tournaments: any bytes load (a refused file leaves the table empty); what loads holds no
// control character, and saved it is code page 1251 text that loads again as the same rows.
#include "FuzzSupport.h"

#include "base/TextFile.h"
#include "tournaments/SortGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 20)) return 0;
    const QString path = FuzzWrite(QStringLiteral("TrnList.TL"), FuzzBytes(data, size));
    Text::TFileState files;
    TKelSortGrid grid;
    grid.LoadFromFile(files, path);
    if (Text::IsRefused(files, path)) return 0;
    const QList<QStringList> rows = SavedRowsOf(grid);
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            FUZZ_CHECK(!HoldsControl(cell), cell);
    FUZZ_CHECK(grid.SaveToFile(files, path));
    const QString saved = FuzzSavedCp1251(path);
    Text::TFileState again;
    TKelSortGrid read;
    read.LoadFromFile(again, path);
    FUZZ_CHECK(SavedRowsOf(read) == rows, saved);
    return 0;
}

// The registry of tournaments: any bytes load (a refused file leaves the table empty); what loads holds no
// control character, and saved it is code page 1251 text that loads again as the same rows.
#include "FuzzSupport.h"

#include "base/TextFile.h"
#include "tournaments/SortGrid.h"

namespace {
QList<QStringList> RowsOf(const TKelSortGrid& g) {
    QList<QStringList> rows;
    // An empty cell is written as an empty field, which reads back as a blank.
    for (int r = 1; r < g.RowCount(); ++r) {
        QStringList row = g.RowValues(r);
        for (QString& cell : row)
            if (cell.isEmpty()) cell = QStringLiteral(" ");
        rows.append(row);
    }
    return rows;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 20)) return 0;
    const QString path = FuzzWrite(QStringLiteral("TrnList.TL"), FuzzBytes(data, size));
    Text::TFileState files;
    TKelSortGrid grid;
    grid.LoadFromFile(files, path);
    if (Text::IsRefused(files, path)) return 0;
    const QList<QStringList> rows = RowsOf(grid);
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            FUZZ_CHECK(!HoldsControl(cell), cell);
    FUZZ_CHECK(grid.SaveToFile(files, path));
    const QByteArray saved = FuzzRead(path);
    FUZZ_CHECK(Text::DetectFileKind(saved) == Text::FileKind::Cp1251, QString::fromLatin1(saved.toHex()));
    Text::TFileState again;
    TKelSortGrid read;
    read.LoadFromFile(again, path);
    FUZZ_CHECK(RowsOf(read) == rows, QString::fromLatin1(saved.toHex()));
    return 0;
}

/*
 * Picks the reader by the file's extension and passes its rows on to a sink. ReadEntriesFile is
 * the same path with a sink that gathers the rows into one sheet.
 */
#include "exchange/EntriesReader.h"

#include "exchange/EntriesColumns.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

bool ReadEntriesRows(const QString& path, const QString& sheet, const TSheetRowSink& sink, QString& error) {
    error.clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = QStringLiteral("Файл \"%1\" не найден.").arg(path);
        return false;
    }
    // The workbook reader's error already names the file, so it is returned as it stands.
    if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return ReadXlsxRows(path, sheet, sink, error);

    QFile f(path);
    QString why;
    if (!f.open(QIODevice::ReadOnly))
        why = f.errorString();
    else
        ReadCsvRows(f, IsEntriesHeadingRow, sink, why);
    // The reason alone decides success here; the result of ReadCsvRows is not looked at.
    if (why.isEmpty()) return true;
    error = QStringLiteral("Файл \"%1\" не читается: %2.").arg(info.fileName(), why);
    return false;
}

bool ReadEntriesFile(const QString& path, const QString& sheet, TEntriesSheet& out, QString& error) {
    out = TEntriesSheet();
    TSheetRowSink sink;
    sink.Start = [&](bool date1904) { out.Date1904 = date1904; };
    sink.Row = [&](TSheetRow&& row) { out.Rows.append(std::move(row)); };
    if (ReadEntriesRows(path, sheet, sink, error)) return true;
    // Rows may have arrived before the failure, so the partial sheet is dropped.
    out = TEntriesSheet();
    return false;
}

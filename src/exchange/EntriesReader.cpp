#include "exchange/EntriesReader.h"

#include "exchange/EntriesColumns.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

bool ReadEntriesFile(const QString& path, const QString& sheet, TEntriesSheet& out, QString& error) {
    out = TEntriesSheet();
    error.clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = QStringLiteral("Файл \"%1\" не найден.").arg(path);
        return false;
    }
    if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return ReadXlsxEntries(path, sheet, out, error);

    const auto fail = [&](const QString& why) {
        error = QStringLiteral("Файл \"%1\" не читается: %2.").arg(info.fileName(), why);
        return false;
    };
    if (info.size() > MaxEntriesBytes)
        return fail(QStringLiteral("он больше %1 МБ").arg(MaxEntriesBytes >> 20));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
    // At most one byte more than its size: read(n) makes room for n bytes first, so the bound itself would
    // take 64 MB for every list.
    const QByteArray bytes = f.read(std::min<qint64>(info.size(), MaxEntriesBytes) + 1);
    if (f.error() != QFileDevice::NoError) return fail(f.errorString());
    if (bytes.size() > MaxEntriesBytes)
        return fail(QStringLiteral("он больше %1 МБ").arg(MaxEntriesBytes >> 20));
    if (bytes.startsWith("PK\x03\x04"))
        return fail(QStringLiteral("это книга Excel или другой архив; дайте файлу расширение .xlsx"));
    const QString text = DecodeEntriesText(bytes);
    const QChar separator = DetectCsvSeparator(text, IsEntriesHeadingRow);
    QString why;
    if (!ParseCsvEntries(text, separator, out, why)) return fail(why);
    return true;
}

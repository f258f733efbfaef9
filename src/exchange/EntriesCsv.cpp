// Entry lists in CSV text: the encoding, the separator and the fields.
#include "exchange/EntriesReader.h"

#include "base/Text.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <array>

QString DecodeEntriesText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringConverter::Utf8);
        return utf8.decode(QByteArrayView(bytes).sliced(3));
    }
    if (const auto bom = QStringConverter::encodingForData(bytes);
        bom && (*bom == QStringConverter::Utf16LE || *bom == QStringConverter::Utf16BE)) {
        QStringDecoder utf16(*bom);
        QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return Text::FromCp1251(bytes);
}

namespace {

constexpr std::array<char16_t, 3> Separators{u';', u',', u'\t'};

// The records at the start of a text, up to `count` of them, as they stand: a line break inside double
// quotes belongs to the record.
QList<QStringView> FirstRecords(QStringView text, int count) {
    QList<QStringView> records;
    qsizetype start = 0, i = 0;
    bool quoted = false;
    const qsizetype n = text.size();
    while (i < n && records.size() < count) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\r' || c == u'\n')) {
            records.append(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (records.size() < count && start < n) records.append(text.sliced(start));
    return records;
}

// How often each separator occurs in a record outside double quotes.
std::array<int, 3> CountSeparators(QStringView record) {
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const QChar c : record) {
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        for (size_t k = 0; k < Separators.size(); ++k)
            if (c == Separators[k]) ++counts[k];
    }
    return counts;
}

// The separator occurring most (the first of the list when as many); -1 when none occurs.
int MostFrequent(const std::array<int, 3>& counts) {
    int best = -1;
    for (int k = 0; k < int(counts.size()); ++k)
        if (counts[k] > 0 && (best < 0 || counts[k] > counts[best])) best = k;
    return best;
}

// The CSV state machine over a text: calls `field` for every field and `endRecord` after the last field of
// every record. Stops early when `field` returns false.
template <typename Field, typename End>
bool ScanCsv(QStringView text, QChar sep, Field&& field, End&& endRecord) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    QString value;
    while (i < n) {
        // One record.
        for (;;) {
            value.clear();
            if (i < n && text[i] == u'"') {
                // A quoted field: up to the quote not doubled; what follows it up to the separator is kept as
                // written.
                ++i;
                for (;;) {
                    const qsizetype q = text.indexOf(u'"', i);
                    if (q < 0) {
                        value += text.sliced(i);
                        i = n;
                        break;
                    }
                    value += text.sliced(i, q - i);
                    i = q + 1;
                    if (i < n && text[i] == u'"') {
                        value += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            const qsizetype start = i;
            while (i < n && text[i] != sep && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            value += text.sliced(start, i - start);
            if (!field(value)) return false;
            if (i < n && text[i] == sep) {
                ++i;
                continue;
            }
            break;
        }
        endRecord();
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        ++i;
    }
    return true;
}

QStringList SplitRecord(QStringView record, QChar sep) {
    QStringList cells;
    ScanCsv(
        record, sep,
        [&](const QString& f) {
            if (cells.size() < MaxEntriesColumns) cells.append(f);
            return true;
        },
        [] {});
    return cells;
}

} // namespace

QChar DetectCsvSeparator(QStringView text, const std::function<bool(const QStringList&)>& isHeading) {
    const QList<QStringView> records = FirstRecords(text, 100);
    int fallback = -1;
    for (const QStringView record : records) {
        const int k = MostFrequent(CountSeparators(record));
        if (k < 0) continue;
        if (fallback < 0) fallback = k;
        if (isHeading && isHeading(SplitRecord(record, Separators[k]))) return Separators[k];
    }
    return Separators[fallback < 0 ? 0 : fallback];
}

bool ParseCsvEntries(QStringView text, QChar separator, TEntriesSheet& out, QString& error) {
    out = TEntriesSheet();
    int number = 1;
    qint64 cells = 0;
    TSheetRow row;
    // Empty fields after the last one with content are not kept.
    int kept = 0;
    const bool ok = ScanCsv(
        text, separator,
        [&](const QString& f) {
            if (row.Cells.size() >= MaxEntriesColumns) return true;
            row.Cells.append(f);
            if (!Text::IsBlank(f)) kept = int(row.Cells.size());
            return ++cells <= MaxEntriesCells;
        },
        [&] {
            row.Cells.resize(kept);
            if (kept > 0) {
                row.Number = number;
                out.Rows.append(std::move(row));
            }
            row = TSheetRow();
            kept = 0;
            ++number;
        });
    if (!ok) {
        out = TEntriesSheet();
        error = QStringLiteral("в файле больше %1 ячеек").arg(MaxEntriesCells);
    }
    return ok;
}

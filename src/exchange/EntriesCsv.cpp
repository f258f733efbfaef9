// Entry lists in CSV text: the encoding, the separator and the fields.
#include "exchange/EntriesReader.h"

#include "base/Text.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <QFileDevice>
#include <algorithm>
#include <array>
#include <optional>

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

namespace {

// The rows of CSV text handed on as ScanCsv finds them; the text may come in pieces that end where a
// record ends.
class TCsvRows {
public:
    TCsvRows(QChar separator, const std::function<void(TSheetRow&&)>& row) : Separator(separator), Emit(row) {}
    // The records of `text`; false when the cells are more than a reader keeps.
    bool Feed(QStringView text) {
        return ScanCsv(
            text, Separator,
            [&](const QString& f) {
                if (Row.Cells.size() >= MaxEntriesColumns) return true;
                Row.Cells.append(f);
                if (!Text::IsBlank(f)) Kept = int(Row.Cells.size());
                return ++Cells <= MaxEntriesCells;
            },
            [&] {
                // Empty fields after the last one with content are not kept.
                Row.Cells.resize(Kept);
                if (Kept > 0) {
                    Row.Number = Number;
                    Emit(std::move(Row));
                }
                Row = TSheetRow();
                Kept = 0;
                ++Number;
            });
    }

private:
    QChar Separator;
    const std::function<void(TSheetRow&&)>& Emit;
    int Number = 1;
    qint64 Cells = 0;
    TSheetRow Row;
    int Kept = 0;
};

QString TooManyCells() {
    return QStringLiteral("в файле больше %1 ячеек").arg(MaxEntriesCells);
}

// Where the records of CSV text end, found piece by piece as ScanCsv would split the whole text: a quote
// opens a quoted field only at the start of a field, and a doubled quote inside one is a quote.
class TCsvRecordEnds {
public:
    explicit TCsvRecordEnds(QChar separator) : Separator(separator) {}
    // Scans `text` on from where the last call stopped; the position after the last line break that ends
    // a record, 0 when none. A CR at the very end waits for the next piece unless `atEnd`.
    qsizetype Scan(QStringView text, bool atEnd) {
        const qsizetype n = text.size();
        for (; Pos < n; ++Pos) {
            const QChar c = text[Pos];
            switch (State) {
            case TState::Quoted:
                if (c == u'"') State = TState::QuoteSeen;
                continue;
            case TState::QuoteSeen:
                if (c == u'"') {
                    State = TState::Quoted;
                    continue;
                }
                break;
            case TState::FieldStart:
                if (c == u'"') {
                    State = TState::Quoted;
                    continue;
                }
                break;
            case TState::Plain:
                break;
            }
            if (c == Separator) {
                State = TState::FieldStart;
            } else if (c == u'\n') {
                State = TState::FieldStart;
                End = Pos + 1;
            } else if (c == u'\r') {
                if (Pos + 1 == n && !atEnd) break;
                State = TState::FieldStart;
                if (Pos + 1 < n && text[Pos + 1] == u'\n') ++Pos;
                End = Pos + 1;
            } else {
                State = TState::Plain;
            }
        }
        return End;
    }
    // The text before `count` was handed on and removed.
    void Drop(qsizetype count) {
        Pos -= count;
        End -= count;
    }

private:
    enum class TState { FieldStart, Plain, Quoted, QuoteSeen };
    QChar Separator;
    TState State = TState::FieldStart;
    qsizetype Pos = 0;
    qsizetype End = 0;
};

// Whether the first `count` records of a text, as FirstRecords splits them, end before its end.
bool HoldsRecords(QStringView text, int count) {
    bool quoted = false;
    int records = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\r' || c == u'\n')) {
            // A CR at the end may be the first half of a CR LF.
            if (c == u'\r' && i + 1 == n) return false;
            if (++records >= count) return true;
            if (c == u'\r' && text[i + 1] == u'\n') ++i;
        }
    }
    return false;
}

// The bytes of a CSV file piece by piece, decoded as DecodeEntriesText decodes the whole.
class TCsvDecoder {
public:
    explicit TCsvDecoder(qint64 piece) : Piece(std::max<qint64>(piece, 1)) {}
    // Reads the file once to choose the encoding; false with the reason when it cannot be read or is a zip.
    bool Choose(QIODevice& file, QString& error) {
        QByteArray head = file.read(4);
        if (head.startsWith("\xEF\xBB\xBF")) {
            Kind = TKind::Utf8;
            Skip = 3;
        } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
            Kind = head.startsWith("\xFF\xFE") ? TKind::Utf16LE : TKind::Utf16BE;
            Skip = 2;
        } else if (head.startsWith("PK\x03\x04")) {
            error = QStringLiteral("это книга Excel или другой архив; дайте файлу расширение .xlsx");
            return false;
        } else {
            // UTF-8 when all of it is valid UTF-8, code page 1251 otherwise.
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            QByteArray carried = head;
            for (;;) {
                const QByteArray chunk = file.read(Piece);
                if (ReadFailed(file, error)) return false;
                const bool last = chunk.isEmpty();
                carried += chunk;
                const qsizetype cut = last ? carried.size() : Utf8Cut(carried);
                const QString text = utf8.decode(QByteArrayView(carried).first(cut)); // decodes when taken
                Q_UNUSED(text);
                carried.remove(0, cut);
                if (utf8.hasError() || last) break;
            }
            Kind = utf8.hasError() ? TKind::Cp1251 : TKind::Utf8;
        }
        if (ReadFailed(file, error)) return false;
        if (!file.seek(Skip)) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    // The next piece of text; empty at the end (or after a failure `error` names).
    QString Next(QIODevice& file, QString& error) {
        for (;;) {
            const QByteArray chunk = file.read(Piece);
            if (ReadFailed(file, error)) return QString();
            const bool last = chunk.isEmpty();
            if (Kind == TKind::Cp1251) return Text::FromCp1251(chunk);
            Carried += chunk;
            qsizetype cut = Carried.size();
            if (!last && Kind == TKind::Utf8 && Skip == 0) cut = Utf8Cut(Carried);
            QString text = Decoder().decode(QByteArrayView(Carried).first(cut));
            Carried.remove(0, cut);
            if (!text.isEmpty() || last) return text;
        }
    }

private:
    enum class TKind { Utf8, Utf16LE, Utf16BE, Cp1251 };

    // Where bytes can be cut without cutting a UTF-8 sequence: before the lead byte of the last sequence
    // when that sequence may not be whole.
    static qsizetype Utf8Cut(const QByteArray& bytes) {
        qsizetype i = bytes.size();
        for (int back = 0; back < 4 && i > 0; ++back) {
            const unsigned char b = static_cast<unsigned char>(bytes[i - 1]);
            if ((b & 0xC0) != 0x80) return (b & 0x80) ? i - 1 : bytes.size();
            --i;
        }
        return bytes.size();
    }
    static bool ReadFailed(QIODevice& file, QString& error) {
        const auto* f = qobject_cast<QFileDevice*>(&file);
        if (!f || f->error() == QFileDevice::NoError) return false;
        error = f->errorString();
        return true;
    }
    QStringDecoder& Decoder() {
        if (!Stateful) {
            // With a byte order mark the whole text goes through one decoder that keeps its state; without
            // one the pieces are cut between characters.
            const auto encoding = Kind == TKind::Utf16LE   ? QStringConverter::Utf16LE
                                  : Kind == TKind::Utf16BE ? QStringConverter::Utf16BE
                                                           : QStringConverter::Utf8;
            Stateful.emplace(encoding, Skip ? QStringConverter::Flag::Default : QStringConverter::Flag::Stateless);
        }
        return *Stateful;
    }

    qint64 Piece;
    TKind Kind = TKind::Cp1251;
    qint64 Skip = 0;
    QByteArray Carried;
    std::optional<QStringDecoder> Stateful;
};

} // namespace

bool ParseCsvEntries(QStringView text, QChar separator, TEntriesSheet& out, QString& error) {
    out = TEntriesSheet();
    const std::function<void(TSheetRow&&)> row = [&](TSheetRow&& r) { out.Rows.append(std::move(r)); };
    TCsvRows rows(separator, row);
    if (!rows.Feed(text)) {
        out = TEntriesSheet();
        error = TooManyCells();
        return false;
    }
    return true;
}

bool ReadCsvRows(QIODevice& file, const std::function<bool(const QStringList&)>& isHeading,
                 const TSheetRowSink& sink, QString& error, qint64 piece) {
    TCsvDecoder decoder(piece);
    if (!decoder.Choose(file, error)) return false;
    if (sink.Start) sink.Start(false);
    // The first records, for the separator; then the text piece by piece, each handed on up to where its
    // last whole record ends.
    QString text;
    bool atEnd = false;
    while (!atEnd && !HoldsRecords(text, 100) && text.size() < 8 * 1024 * 1024) {
        const QString piece = decoder.Next(file, error);
        if (!error.isEmpty()) return false;
        atEnd = piece.isEmpty();
        text += piece;
    }
    const QChar separator = DetectCsvSeparator(text, isHeading);
    TCsvRows rows(separator, sink.Row);
    TCsvRecordEnds ends(separator);
    for (;;) {
        const qsizetype end = atEnd ? text.size() : ends.Scan(text, false);
        if (end > 0) {
            if (!rows.Feed(QStringView(text).first(end))) {
                error = TooManyCells();
                return false;
            }
            text.remove(0, end);
            ends.Drop(end);
        }
        if (atEnd) return true;
        const QString piece = decoder.Next(file, error);
        if (!error.isEmpty()) return false;
        atEnd = piece.isEmpty();
        text += piece;
    }
}

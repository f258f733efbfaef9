// Entry lists in Excel workbooks (.xlsx): the zip read with minizip (the zip library libxlsxwriter writes the
// results with: one zip library in the process, whose functions no other copy shadows), its XML parts with
// QXmlStreamReader.
// The parts a sheet needs: the workbook (the sheets' names and relationship ids) and its relationships (the
// sheets' parts), the shared strings, the styles (which cells are dates) and the sheet itself.
#include "exchange/EntriesReader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <unzip.h>

#include <algorithm>
#include <cmath>

namespace {

// A zip file open for reading; closed with the object.
class TZip {
public:
    explicit TZip(const QString& path) : Handle(unzOpen64(QFile::encodeName(path).constData())) {}
    ~TZip() {
        if (Handle) unzClose(Handle);
    }
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;
    unzFile Handle;
};

// The part of the zip that is open, read in pieces as its reader asks for them, never whole. Refuses to go
// beyond `limit` unpacked bytes; whether it was damaged or too large is told after a failed read.
class TZipPartDevice : public QIODevice {
public:
    TZipPartDevice(TZip& zip, qint64 limit) : Zip(zip), Limit(limit) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }
    bool Damaged = false;
    bool TooLarge = false;

protected:
    qint64 readData(char* data, qint64 max) override {
        if (Damaged || TooLarge) return -1;
        const int got = unzReadCurrentFile(Zip.Handle, data, unsigned(std::min<qint64>(max, 1 << 20)));
        if (got < 0) {
            Damaged = true;
            return -1;
        }
        Read += got;
        if (Read > Limit) {
            TooLarge = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TZip& Zip;
    qint64 Limit;
    qint64 Read = 0;
};

// Opens a part of the zip to be read in pieces. False when the part is missing (`error` stays empty) or
// cannot be opened (`error` says why).
bool OpenPart(TZip& zip, QString& name, QString& error) {
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    constexpr int CaseInsensitive = 2;
    if (unzLocateFile(zip.Handle, name.toUtf8().constData(), CaseInsensitive) != UNZ_OK) return false;
    if (unzOpenCurrentFile(zip.Handle) != UNZ_OK) {
        error = QStringLiteral("часть книги %1 не читается").arg(name);
        return false;
    }
    return true;
}

// Closes the part read through `device`, after reading what is left of it when `drain`, so that its check
// sum is compared: false with the reason when the device failed, or when the check sum is not that of the
// bytes of a part read to its end.
bool ClosePart(TZip& zip, const QString& name, TZipPartDevice& device, qint64 limit, bool drain,
               QString& error) {
    char rest[65536];
    while (drain && device.read(rest, sizeof rest) > 0) {
    }
    const bool sumOk = unzCloseCurrentFile(zip.Handle) == UNZ_OK;
    if (device.TooLarge)
        error = QStringLiteral("часть книги %1 больше %2 МБ").arg(name).arg(limit >> 20);
    else if (device.Damaged || !sumOk)
        error = QStringLiteral("часть книги %1 повреждена").arg(name);
    return error.isEmpty();
}

// Reads one part of the zip whole into `bytes`, at most MaxEntriesBytes of it. False when the part is
// missing (`error` stays empty) or cannot be read (`error` says why).
bool ReadPart(TZip& zip, QString name, QByteArray& bytes, QString& error) {
    bytes.clear();
    if (!OpenPart(zip, name, error)) return false;
    TZipPartDevice device(zip, MaxEntriesBytes);
    bytes = device.readAll();
    if (ClosePart(zip, name, device, MaxEntriesBytes, false, error)) return true;
    bytes.clear();
    return false;
}

// A relationship's target as a path inside the zip: relative to the folder of the part that names it, or
// from the root when it starts with "/".
QString ResolveTarget(const QString& fromPart, const QString& target) {
    QString path;
    if (target.startsWith(u'/')) {
        path = target.mid(1);
    } else {
        const qsizetype slash = fromPart.lastIndexOf(u'/');
        path = (slash >= 0 ? fromPart.left(slash + 1) : QString()) + target;
    }
    QStringList out;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".")) continue;
        if (piece == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out.append(piece);
    }
    return out.join(u'/');
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct TRelationship {
    QString Type;   // the last piece of the type: "worksheet", "sharedStrings", "styles", "officeDocument"
    QString Target; // resolved
};

QHash<QString, TRelationship> ReadRelationships(const QByteArray& bytes, const QString& fromPart) {
    QHash<QString, TRelationship> rels;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const auto a = xml.attributes();
        const QString type = a.value(QLatin1String("Type")).toString();
        rels.insert(a.value(QLatin1String("Id")).toString(),
                    {type.mid(type.lastIndexOf(u'/') + 1),
                     ResolveTarget(fromPart, a.value(QLatin1String("Target")).toString())});
    }
    return rels;
}

// The text of a string item (<si> of the shared strings, <is> of an inline string): its <t>, or the <t> of
// its runs <r>; the phonetic runs <rPh> are not part of the text. The reader stands on the item's start.
QString ReadStringItem(QXmlStreamReader& xml) {
    QString text;
    int depth = 1, phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
                ++depth;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh")) --phonetic;
            --depth;
        }
    }
    return text;
}

bool ReadSharedStrings(QXmlStreamReader& xml, QStringList& strings) {
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(ReadStringItem(xml));
    }
    return !xml.hasError();
}

// True for a number format that shows a date: the built-in date formats, or a format code with a day or a
// year in it (quoted texts, escaped characters and [colour] or [$-419] sections aside).
bool IsDateFormat(int id, const QString& code) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return true;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (bracket) {
            bracket = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u';') {
            break; // the format of positive numbers decides
        } else {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'y' || l == u'д' || l == u'г') return true;
        }
    }
    return false;
}

// For each cell style (the s attribute of a cell), whether it shows a date.
QList<bool> ReadDateStyles(const QByteArray& bytes) {
    QHash<int, QString> codes;
    QList<bool> dates;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                             a.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                dates.append(IsDateFormat(id, codes.value(id)));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return dates;
}

// The date of a serial number of days (the time of day, a fraction, aside).
QDate SerialDate(double serial, bool date1904) {
    const qint64 days = qint64(std::floor(serial));
    if (date1904) return QDate(1904, 1, 1).addDays(days);
    // The 1900 system counts a 29 February 1900 that never was: serials before it are one day later.
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

// A number as the spreadsheet shows it in the general format: whole numbers without a fraction, others in
// their shortest form with a decimal comma.
QString NumberText(const QString& raw, double value) {
    if (std::fabs(value) < 1e15 && value == std::floor(value)) return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e') || s.contains(u'E')) return raw;
    return s.replace(u'.', u',');
}

// A cell's text by its type (t), its style and its value <v> or inline string.
QString CellText(const QString& type, bool dateStyle, const QString& value, bool date1904) {
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    if (type == QLatin1String("d")) {
        const QDate d = QDate::fromString(value.left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : value;
    }
    if (!type.isEmpty() && type != QLatin1String("n")) return value; // str, e, inlineStr, s
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return value;
    if (dateStyle && number >= 0 && number < 2958466) {
        const QDate d = SerialDate(number, date1904);
        if (d.isValid()) return d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return NumberText(value.trimmed(), number);
}

// "BC12" -> column 54 (0-based); -1 for a reference without letters or beyond the last column.
int ColumnOf(QStringView reference) {
    int col = 0, letters = 0;
    for (const QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        col = col * 26 + (u - u'A' + 1);
        if (++letters > 3) return -1;
    }
    return letters == 0 ? -1 : col - 1;
}

struct TSheetParts {
    QStringList Shared;
    QList<bool> DateStyles;
    bool Date1904 = false;
};

bool ReadSheet(QXmlStreamReader& xml, const TSheetParts& parts, const TSheetRowSink& sink, QString& error) {
    qint64 cells = 0;
    int lastRow = 0;
    TSheetRow row;
    int column = -1;
    bool inRow = false;
    const auto endRow = [&] {
        while (!row.Cells.isEmpty() && row.Cells.last().isEmpty())
            row.Cells.removeLast();
        if (!row.Cells.isEmpty()) sink.Row(std::move(row));
        row = TSheetRow();
        inRow = false;
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
            endRow();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            if (inRow) endRow();
            // Rows come in ascending order; a number missing, repeated or going back counts on from the last.
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            lastRow = r > lastRow ? r : lastRow + 1;
            if (lastRow > 1048576) break;
            row.Number = lastRow;
            inRow = true;
            column = -1;
        } else if (name == QLatin1String("c") && inRow) {
            const auto a = xml.attributes();
            const int c = ColumnOf(a.value(QLatin1String("r")));
            column = c > column ? c : column + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            const bool dateStyle = style >= 0 && style < parts.DateStyles.size() && parts.DateStyles[style];
            QString value;
            bool haveValue = false, inlineText = false;
            int depth = 1;
            while (depth > 0 && !xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::StartElement) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                        haveValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        value = ReadStringItem(xml);
                        haveValue = inlineText = true;
                    } else {
                        xml.skipCurrentElement();
                    }
                } else if (t == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
            if (!haveValue || column >= MaxEntriesColumns) continue;
            QString text;
            if (inlineText) {
                text = value;
            } else if (type == QLatin1String("s")) {
                bool ok = false;
                const qsizetype index = value.trimmed().toLongLong(&ok);
                text = ok && index >= 0 && index < parts.Shared.size() ? parts.Shared[index] : QString();
            } else {
                text = CellText(type, dateStyle, value, parts.Date1904);
            }
            if (text.isEmpty()) continue;
            cells += column + 1 - row.Cells.size();
            if (cells > MaxEntriesCells) {
                error = QStringLiteral("в листе больше %1 ячеек").arg(MaxEntriesCells);
                return false;
            }
            if (row.Cells.size() <= column) row.Cells.resize(column + 1);
            row.Cells[column] = text;
        }
    }
    if (inRow) endRow();
    if (xml.hasError()) {
        error = QStringLiteral("лист повреждён (%1)").arg(xml.errorString());
        return false;
    }
    return true;
}

struct TWorkbook {
    QString Part;
    QStringList Names;
    QStringList SheetParts;
    QString SharedStrings, Styles;
    bool Date1904 = false;
};

bool ReadWorkbook(TZip& zip, TWorkbook& book, QString& error) {
    QByteArray bytes;
    // The package's relationships name the workbook; most write it as xl/workbook.xml.
    book.Part = QStringLiteral("xl/workbook.xml");
    if (ReadPart(zip, QStringLiteral("_rels/.rels"), bytes, error)) {
        for (const TRelationship& r : ReadRelationships(bytes, QString()))
            if (r.Type == QLatin1String("officeDocument")) book.Part = r.Target;
    }
    if (!error.isEmpty()) return false;
    if (!ReadPart(zip, book.Part, bytes, error)) {
        if (error.isEmpty()) error = QStringLiteral("это не книга Excel (.xlsx): в ней нет листов");
        return false;
    }
    QStringList ids;
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("sheet")) {
                book.Names.append(a.value(QLatin1String("name")).toString());
                // The id is in the relationships namespace; its prefix is the writer's choice.
                QString id;
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == QLatin1String("id")) id = at.value().toString();
                ids.append(id);
            } else if (xml.name() == QLatin1String("workbookPr")) {
                const auto v = a.value(QLatin1String("date1904"));
                book.Date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            }
        }
        if (xml.hasError()) {
            error = QStringLiteral("книга повреждена (%1)").arg(xml.errorString());
            return false;
        }
    }
    QHash<QString, TRelationship> rels;
    if (ReadPart(zip, RelsOf(book.Part), bytes, error)) rels = ReadRelationships(bytes, book.Part);
    if (!error.isEmpty()) return false;
    for (const TRelationship& r : rels) {
        if (r.Type == QLatin1String("sharedStrings")) book.SharedStrings = r.Target;
        if (r.Type == QLatin1String("styles")) book.Styles = r.Target;
    }
    for (int i = 0; i < ids.size(); ++i) {
        const auto it = rels.constFind(ids[i]);
        book.SheetParts.append(
            it != rels.constEnd() ? it->Target : QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
    }
    if (book.Names.isEmpty()) {
        error = QStringLiteral("в книге нет листов");
        return false;
    }
    return true;
}

bool OpenZip(TZip& zip, QString& error) {
    if (!zip.Handle) {
        error = QStringLiteral("это не книга Excel (.xlsx) или она повреждена");
        return false;
    }
    return true;
}

} // namespace

bool ReadXlsxRows(const QString& path, const QString& sheet, const TSheetRowSink& sink, QString& error) {
    error.clear();
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("Файл \"%1\" не читается: %2.").arg(QFileInfo(path).fileName(), why);
        return false;
    };
    TZip zip(path);
    QString why;
    TWorkbook book;
    if (!OpenZip(zip, why) || !ReadWorkbook(zip, book, why)) return fail(why);

    int index = 0;
    if (!sheet.isEmpty()) {
        index = int(book.Names.indexOf(sheet));
        for (int i = 0; index < 0 && i < book.Names.size(); ++i)
            if (book.Names[i].compare(sheet, Qt::CaseInsensitive) == 0) index = i;
        if (index < 0)
            return fail(QStringLiteral("в книге нет листа \"%1\" (листы: %2)")
                            .arg(sheet, book.Names.join(QStringLiteral(", "))));
    }

    TSheetParts parts;
    parts.Date1904 = book.Date1904;
    if (!book.SharedStrings.isEmpty() && OpenPart(zip, book.SharedStrings, why)) {
        TZipPartDevice device(zip, MaxEntriesBytes);
        QXmlStreamReader xml(&device);
        const bool read = ReadSharedStrings(xml, parts.Shared);
        if (!ClosePart(zip, book.SharedStrings, device, MaxEntriesBytes, read, why)) return fail(why);
        if (!read) return fail(QStringLiteral("общие строки книги повреждены"));
    }
    if (!why.isEmpty()) return fail(why);
    QByteArray bytes;
    if (!book.Styles.isEmpty() && ReadPart(zip, book.Styles, bytes, why))
        parts.DateStyles = ReadDateStyles(bytes);
    if (!why.isEmpty()) return fail(why);
    bytes = QByteArray();

    QString part = book.SheetParts[index];
    if (!OpenPart(zip, part, why)) {
        if (why.isEmpty()) why = QStringLiteral("в книге нет листа \"%1\"").arg(book.Names[index]);
        return fail(why);
    }
    if (sink.Start) sink.Start(book.Date1904);
    TZipPartDevice device(zip, MaxSheetBytes);
    QXmlStreamReader xml(&device);
    const bool read = ReadSheet(xml, parts, sink, why);
    // A part that failed to unpack says so rather than the XML reader, which only saw it end early.
    QString closing;
    if (!ClosePart(zip, part, device, MaxSheetBytes, read && xml.atEnd(), closing)) return fail(closing);
    if (!read) return fail(why);
    return true;
}

bool ReadXlsxEntries(const QString& path, const QString& sheet, TEntriesSheet& out, QString& error) {
    out = TEntriesSheet();
    TSheetRowSink sink;
    sink.Start = [&](bool date1904) { out.Date1904 = date1904; };
    sink.Row = [&](TSheetRow&& row) { out.Rows.append(std::move(row)); };
    if (ReadXlsxRows(path, sheet, sink, error)) return true;
    out = TEntriesSheet();
    return false;
}

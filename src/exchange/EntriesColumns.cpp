/*
 * Turns the rows of an entry sheet into desk rows in two steps. First the heading texts are
 * reduced to keys and looked up in a table, which gives a map from desk columns to sheet columns;
 * the search for the heading row builds the same map for each row it tries. Then EntryFields reads
 * a row through that map, splits a full name where needed and brings the birth cell to a year.
 */
#include "exchange/EntriesColumns.h"

#include "base/Text.h"
#include "sportsmen/Lists.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

// A heading reduced to what tells it: small letters and digits, "ё" as "е"; full stops, blanks, brackets
// and the like dropped ("Г. Р." and "г.р." are both "гр").
QString HeadingKey(const QString& heading) {
    QString key;
    for (const QChar c : heading.toLower()) {
        if (c == u'ё')
            key += u'е';
        else if (c.isLetterOrNumber())
            key += c;
    }
    return key;
}

// Key must be written in the form HeadingKey returns, in small letters without blanks or signs and
// with "е" for "ё", or it can never match: "Вес, кг" is looked up as "вескг".
struct Synonym {
    const char* Key;
    int Field;
};

// The headings' keys: the desk's own headings and the card's labels, and the usual other names (a weight
// with its unit, "Вес, кг").
constexpr Synonym Synonyms[] = {
    {"фамилия", ColSurname},
    {"имя", ColName},
    {"команда", ColTeam},
    {"регион", ColTeam},
    {"общество", ColSociety},
    {"клуб", ColSociety},
    {"весоваякатегория", ColWeight},
    {"вес", ColWeight},
    {"категория", ColWeight},
    {"весоваякатегориякг", ColWeight},
    {"вескг", ColWeight},
    {"категориякг", ColWeight},
    {"гр", ColBirthYear},
    {"годрождения", ColBirthYear},
    {"годрожд", ColBirthYear},
    {"датарождения", ColBirthYear},
    {"разряд", ColRank},
    {"звание", ColRank},
    {"тренер", ColCoach},
    {"фио", FullNameField},
    {"фамилияимя", FullNameField},
    {"фамилияиимя", FullNameField},
    {"фамилияимяотчество", FullNameField},
};

// The date of a serial number of days as a spreadsheet counts them.
QDate SerialDate(qint64 days, bool date1904) {
    if (date1904) return QDate(1904, 1, 1).addDays(days);
    // Spreadsheets count a 29 February 1900 that never was, as day 60, so later numbers start one
    // day earlier: 59 gives 28 February and 61 gives 1 March 1900.
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

} // namespace

int EntryHeadingField(const QString& heading) {
    const QString key = HeadingKey(heading);
    if (key.isEmpty()) return -1;
    // The whole key has to match, not a part of it: "Вес участника" gives -1.
    for (const Synonym& s : Synonyms)
        if (key == QString::fromUtf8(s.Key)) return s.Field;
    return -1;
}

bool TEntriesColumns::NamesSportsmen() const {
    return Column[ColSurname] >= 0 || FullName >= 0;
}

int TEntriesColumns::Count() const {
    int n = FullName >= 0 ? 1 : 0;
    for (const int c : Column)
        if (c >= 0) ++n;
    return n;
}

TEntriesColumns EntriesColumnsOf(const QStringList& headings) {
    TEntriesColumns columns;
    for (int i = 0; i < headings.size(); ++i) {
        const int field = EntryHeadingField(headings[i]);
        // Tested before Column is indexed, because FullNameField is 100 and the array has ten
        // places.
        if (field == FullNameField) {
            if (columns.FullName < 0) columns.FullName = i;
        } else if (field >= 0 && columns.Column[field] < 0) {
            // Filled only while empty: with "Команда" in column 2 and "Регион" in column 5 the
            // team stays at 2.
            columns.Column[field] = i;
        }
    }
    return columns;
}

bool IsEntriesHeadingRow(const QStringList& cells) {
    const TEntriesColumns columns = EntriesColumnsOf(cells);
    // One known heading is not enough, so a title row with the single word "Фамилия" is passed
    // over. Two surname columns also count as one.
    return columns.NamesSportsmen() && columns.Count() >= 2;
}

int FindEntriesHeadingRow(const TEntriesSheet& sheet) {
    for (int i = 0; i < sheet.Rows.size() && i < 100; ++i)
        if (IsEntriesHeadingRow(sheet.Rows[i].Cells)) return i;
    return -1;
}

QString EntryYear(const QString& cell, bool date1904) {
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    // The tail allows a time after the date, "12.05.1990 0:00", but must not begin with a digit,
    // so a year of five digits does not match.
    static const QRegularExpression dayFirst(QStringLiteral("^\\d{1,2}[./-]\\d{1,2}[./-](\\d{4})(\\D.*)?$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-\\d{1,2}-\\d{1,2}(\\D.*)?$"));
    static const QRegularExpression serial(QStringLiteral("^\\d+([.,]\\d+)?$"));
    const QString t = Text::Trim(cell);
    // Comes before the serial number, so four digits are always a year: 1990 stays 1990 and is not
    // read as a day in 1905.
    if (year.match(t).hasMatch()) return t;
    if (const auto m = dayFirst.match(t); m.hasMatch()) return m.captured(1);
    if (const auto m = yearFirst.match(t); m.hasMatch()) return m.captured(1);
    if (serial.match(t).hasMatch()) {
        // A number too large for a year is a date counted in days: 367 is early 1901, 2958465 the last day of
        // 9999.
        bool ok = false;
        const double days = QString(t).replace(u',', u'.').toDouble(&ok);
        if (ok && days >= 367 && days < 2958466) {
            // The fraction is the time of day and is dropped: 33005,75 becomes day 33005, which
            // gives 1990, or 1994 when counted from 1904.
            const QDate d = SerialDate(qint64(std::floor(days)), date1904);
            if (d.isValid()) return QString::number(d.year());
        }
    }
    return t;
}

QStringList EntryFields(const TSheetRow& row, const TEntriesColumns& columns, bool date1904) {
    QStringList fields(ColumnCount);
    // A desk column without a heading holds -1 and is still asked for, so Cell has to accept that
    // index.
    for (int c = ColSurname; c <= ColCoach; ++c)
        fields[c] = Text::Trim(row.Cell(columns.Column[c]));
    // The full name fills only what has no column of its own; a separate surname column is kept
    // even when its cell is empty.
    if (columns.FullName >= 0 && (columns.Column[ColSurname] < 0 || columns.Column[ColName] < 0)) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList words = Text::Trim(row.Cell(columns.FullName)).split(blanks, Qt::SkipEmptyParts);
        if (columns.Column[ColSurname] < 0) fields[ColSurname] = words.value(0);
        // Words after the second are dropped, and value() gives an empty string when there is only
        // one word.
        if (columns.Column[ColName] < 0) fields[ColName] = words.value(1);
    }
    // Runs after the loop, as it works on the trimmed cell stored there.
    fields[ColBirthYear] = EntryYear(fields[ColBirthYear], date1904);
    fields[ColStartNumber] = QStringLiteral("0");
    fields[ColPlace] = QStringLiteral("б/м");
    return fields;
}

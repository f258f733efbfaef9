/*
 * Turns a list of fields into one comma-separated line and back. The writer quotes each field the
 * reader would otherwise split or misread, so a list written here reads back with the same fields,
 * empty ones included.
 */
#include "base/CommaText.h"

namespace Text {

static bool NeedsQuotes(const QString& f) {
    for (QChar c : f)
        if (c.unicode() <= 32 || c == u'"' || c == u',') return true;
    return false;
}

QString ToCommaText(const QStringList& fields) {
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += u',';
        const QString& f = fields[i];
        // A single empty field is quoted, or the line would be empty, which holds no field at all.
        if (NeedsQuotes(f) || (f.isEmpty() && fields.size() == 1)) {
            out += u'"';
            for (QChar c : f) {
                if (c == u'"') out += u'"';
                out += c;
            }
            out += u'"';
        } else {
            out += f;
        }
    }
    return out;
}

QStringList FromCommaText(const QString& line) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && line[i].unicode() <= 32 && line[i] != u',')
            ++i;
    };
    skipBlanks();
    // A line of blanks alone gives no fields, just as an empty list is written as an empty line.
    if (i >= n) return fields;
    while (true) {
        QString f;
        if (i < n && line[i] == u'"') {
            ++i;
            // Blanks and commas are plain text up to the closing quote; without one, the field
            // runs to the end of the line.
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        f += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f += line[i++];
            }
        } else {
            while (i < n && line[i].unicode() > 32 && line[i] != u',')
                f += line[i++];
        }
        fields.append(f);
        skipBlanks();
        // A comma always announces one more field, even at the end of the line: `a,` gives "a" and
        // an empty field.
        if (i < n && line[i] == u',') {
            ++i;
            skipBlanks();
            continue;
        }
        if (i >= n) break;
        // A blank separated the fields without a comma: the next field starts here.
    }
    return fields;
}

} // namespace Text

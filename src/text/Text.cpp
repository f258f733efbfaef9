/*
 * Converts text to and from code page 1251 and gives the desk its trimming, comparing and line
 * splitting. Decoding and encoding go through Qt's converters, while questions about a single
 * character go to a table built once from the same decoder. CompareCp1251 orders text by byte
 * value through that table; CompareNoCase orders it by the rules of a locale instead.
 */
#include "text/Text.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <mutex>

namespace Text {
namespace {

// Unicode of each code page 1251 byte 128..255, from Qt's own converter, so the comparisons agree with what
// is read and written.
struct Table {
    std::array<char16_t, 128> High{};
    QHash<char16_t, unsigned char> Reverse;
    Table() {
        QByteArray bytes(128, '\0');
        for (int i = 0; i < 128; ++i) bytes[i] = char(128 + i);
        QStringDecoder dec("windows-1251");
        const QString s = dec.decode(bytes);
        for (int i = 0; i < 128 && i < s.size(); ++i) {
            High[i] = s[i].unicode();
            Reverse.insert(s[i].unicode(), static_cast<unsigned char>(128 + i));
        }
    }
};

// Built on the first call and only read afterwards; the initialisation of a function's static is
// thread-safe.
const Table& Tab() {
    static const Table t;
    return t;
}

} // namespace

QString FromCp1251(QByteArrayView bytes) {
    QStringDecoder dec("windows-1251");
    return dec.decode(bytes);
}

// `out` is filled even when the result is false. The error state must be read after the encoding,
// which happens on the assignment.
bool ToCp1251(const QString& text, QByteArray& out) {
    QStringEncoder enc("windows-1251");
    out = enc.encode(text);
    return !enc.hasError();
}

QByteArray ToCp1251(const QString& text) {
    QByteArray out;
    ToCp1251(text, out);
    return out;
}

// Codes below 128 are the same in Unicode and in the code page, so they skip the table; -1 means
// that the code page lacks the character.
int Cp1251Code(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return u;
    auto it = Tab().Reverse.constFind(u);
    return it == Tab().Reverse.constEnd() ? -1 : int(it.value());
}

bool FitsCp1251(const QString& text) { return FirstUnencodable(text).isNull(); }

QChar FirstUnencodable(const QString& text) {
    for (QChar c : text)
        if (Cp1251Code(c) < 0) return c.isNull() ? QChar(0xFFFF) : c;
    return QChar();
}

// Cuts every code up to 32, so tabs and control characters go as well as spaces, but a no-break
// space (160) stays.
QString Trim(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32) ++b;
    while (e > b && text[e - 1].unicode() <= 32) --e;
    if (b == 0 && e == text.size()) return text;
    return text.mid(b, e - b);
}

bool IsBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 32) return false;
    return true;
}

// Byte order differs from Unicode order: ё is 184 and а is 224, so ё comes first here, though its
// Unicode value is the higher.
int CompareCp1251(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // Characters outside the code page sort after it, by their Unicode value.
        int cx = Cp1251Code(a[i]), cy = Cp1251Code(b[i]);
        if (cx < 0) cx = 256 + x;
        if (cy < 0) cy = 256 + y;
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace {
QCollator& NoCaseCollator() {
    thread_local QCollator c = [] {
        // The desk works in Russian: a machine left in the "C" locale still sorts Ё beside Е.
        QLocale loc = QLocale::system();
        if (loc.language() == QLocale::C) loc = QLocale(QLocale::Russian, QLocale::Russia);
        QCollator col(loc);
        col.setCaseSensitivity(Qt::CaseInsensitive);
        return col;
    }();
    return c;
}
} // namespace

int CompareNoCase(const QString& a, const QString& b) {
    // Equal in letter case folding first: the collator of a "C" locale would otherwise tell case apart.
    if (a.compare(b, Qt::CaseInsensitive) == 0) return 0;
    const int r = NoCaseCollator().compare(a, b);
    if (r != 0) return r;
    // The collator may call texts equal that differ by more than case; this keeps 0 for exactly
    // the pairs SameNoCase accepts.
    return a.compare(b, Qt::CaseInsensitive);
}

bool SameNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is one line end; without the skip the LF would add an empty line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    // A line end at the very end opens no further line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
    if (start < n) lines.append(text.mid(start));
    return lines;
}

} // namespace Text

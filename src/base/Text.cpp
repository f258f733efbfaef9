#include "base/Text.h"

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <mutex>

namespace Text {
namespace {

// Unicode of each code page 1251 byte 128..255, from Qt's own converter, so the comparisons agree with what
// is read and written. `Code` holds the byte of every character the code page carries (0: none, apart from
// NUL itself), so that encoding a cell or a sort key is one look-up per character.
struct Table {
    std::array<char16_t, 128> High{};
    std::array<unsigned char, 65536> Code{};
    // Every byte decodes to one character of its own, so that a text can be decoded byte by byte.
    bool OneToOne = false;
    Table() {
        QByteArray bytes(128, '\0');
        for (int i = 0; i < 128; ++i)
            bytes[i] = char(128 + i);
        QStringDecoder dec("windows-1251");
        const QString s = dec.decode(bytes);
        for (int i = 1; i < 128; ++i)
            Code[i] = static_cast<unsigned char>(i);
        OneToOne = s.size() == 128;
        for (int i = 0; i < 128 && i < s.size(); ++i) {
            High[i] = s[i].unicode();
            if (s[i].unicode() >= 128 && !Code[s[i].unicode()])
                Code[s[i].unicode()] = static_cast<unsigned char>(128 + i);
        }
    }
};

const Table& Tab() {
    static const Table t;
    return t;
}

} // namespace

QString FromCp1251(QByteArrayView bytes) {
    QStringDecoder dec("windows-1251");
    return dec.decode(bytes);
}

QString FromCp1251Short(QByteArrayView bytes) {
    const Table& t = Tab();
    if (!t.OneToOne) return FromCp1251(bytes);
    QString s(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 128 ? char16_t(b) : t.High[b - 128];
    }
    return s;
}

bool ToCp1251(const QString& text, QByteArray& out) {
    out.resize(text.size());
    if (EncodeCp1251(text, out.data())) return true;
    // A character the code page cannot carry becomes "?" (a surrogate pair one "?"): a substitute that is
    // text. Qt's converter would put in the control character 0x1A, which the readers drop, so that a file
    // read back would lose it, and enough of them would make the file look binary.
    qsizetype k = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text[i];
        const int code = Cp1251Code(c);
        if (code >= 0) {
            out[k++] = char(code);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
        out[k++] = '?';
    }
    out.truncate(k);
    return false;
}

bool EncodeCp1251(QStringView text, char* out) {
    const Table& t = Tab();
    const char16_t* p = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t u = p[i];
        const unsigned char b = t.Code[u];
        if (b == 0 && u != 0) return false;
        out[i] = char(b);
    }
    return true;
}

QByteArray ToCp1251(const QString& text) {
    QByteArray out;
    ToCp1251(text, out);
    return out;
}

int Cp1251Code(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return u;
    const unsigned char b = Tab().Code[u];
    return b ? int(b) : -1;
}

bool FitsCp1251(const QString& text) {
    return FirstUnencodable(text).isNull();
}

QChar FirstUnencodable(const QString& text) {
    for (QChar c : text)
        if (Cp1251Code(c) < 0) return c.isNull() ? QChar(0xFFFF) : c;
    return QChar();
}

char32_t FirstUnencodableCodePoint(QStringView text) {
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text[i];
        if (Cp1251Code(c) >= 0) continue;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[i + 1]);
        return c.unicode();
    }
    return 0;
}

QString DescribeCodePoint(char32_t c) {
    return QStringLiteral("«%1» (U+%2)")
        .arg(QString::fromUcs4(&c, 1), QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
}

QString Trim(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    if (b == 0 && e == text.size()) return text;
    return text.mid(b, e - b);
}

bool IsBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 32) return false;
    return true;
}

int CompareCp1251(QStringView a, QStringView b) {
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
    return a.compare(b, Qt::CaseInsensitive);
}

bool SameNoCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

quint64 NoCaseHash(QStringView text) {
    // SameNoCase compares the case folding of each UTF-16 unit; of a surrogate pair it folds the low half
    // in the context of the high one, so the halves of a pair are left out of the hash.
    quint64 h = 0xCBF29CE484222325ull ^ quint64(text.size());
    for (QChar c : text) {
        const char16_t u = c.isSurrogate() ? 0xD800 : QChar::toCaseFolded(c.unicode());
        h = (h ^ u) * 0x100000001B3ull;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

std::vector<int> NoCaseOrder(const QStringList& texts) {
    // The collator's keys compare as the collator compares the texts; where it finds two texts equal,
    // CompareNoCase goes by the case folding.
    QCollator& collator = NoCaseCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    std::vector<int> order(size_t(texts.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int r = keys[size_t(a)].compare(keys[size_t(b)]);
        if (r != 0) return r < 0;
        return texts[a].compare(texts[b], Qt::CaseInsensitive) < 0;
    });
    return order;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

} // namespace Text

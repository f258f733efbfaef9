// The tournament file: the line form of a row, reading and writing the file, and adding another file's
// sportsmen.
#include "sportsmen/SSGrids.h"

#include "base/Common.h"
#include "base/Text.h"
#include "sportsmen/GridText.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace GridText;

// The tournament file's line form: ten cells, each followed by ";", no quoting.

QString TKelGrid::RowToLine(int row) const {
    const QStringList& v = RowValues(row);
    qsizetype size = v.size();
    for (const QString& c : v)
        size += c.size();
    QString line(size, Qt::Uninitialized);
    QChar* out = line.data();
    for (const QString& c : v) {
        out = std::copy(c.cbegin(), c.cend(), out);
        *out++ = u';';
    }
    return line;
}

namespace {

// The ten fields of a line, in order: each runs to the next ";" or the end of the line; past the tenth
// separator nothing counts.
template <typename Field> void SplitFields(QStringView line, Field&& field) {
    qsizetype pos = 0;
    for (int i = 0; i < ColumnCount; ++i) {
        qsizetype end = pos < line.size() ? line.indexOf(u';', pos) : -1;
        const bool separated = end >= 0;
        if (!separated) end = std::max(pos, line.size());
        field(line.sliced(pos, end - pos));
        pos = separated ? end + 1 : end;
    }
}

// The texts of the cells read from one file, given as characters of the decoded text or as bytes of code
// page 1251. Teams, clubs, categories, ranks, coaches, places, years and most names repeat from row to row;
// each text is kept once and shared by every cell that holds it, which keeps a large tournament small in
// memory; from bytes, only these texts are decoded.
// A cell text read from a file, with what the removal of empty and repeated rows asks of it.
struct CellText {
    QString Text;
    quint64 TrimmedHash = 0; // HashText of the text trimmed
    bool Blank = false;      // empty when trimmed
    int Width = 0;           // as the table measures it, when the reading measures
};

using Measure = std::function<int(const QString&)>;

CellText MakeCellText(const QString& t, const Measure& measure) {
    const QStringView trimmed = TrimmedView(t);
    return CellText{t, HashText(trimmed), trimmed.isEmpty(), measure ? measure(t) : 0};
}

template <typename Char> class CellTexts {
public:
    explicit CellTexts(qsizetype expected, const Measure& measure = {})
        : TextWidth(measure), Blank(MakeCellText(QStringLiteral(" "), measure)) {
        size_t capacity = 16;
        while (capacity < size_t(expected) * 2)
            capacity <<= 1;
        Slots.assign(capacity, Slot{});
    }
    // The text of a field; valid until the next call.
    const CellText& Get(const Char* text, qsizetype size) {
        if (size == 0) return Blank; // an empty field reads as one blank
        const char* bytes = reinterpret_cast<const char*>(text);
        const quint32 n = quint32(size_t(size) * sizeof(Char));
        const quint32 hash = quint32(HashBytes(bytes, n) >> 32);
        // A slot tells where the bytes of its text are kept, so that a look-up reads the slot and those bytes
        // and nothing else; the slots are small, so that most of them stay near the processor.
        const size_t mask = Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = Slots[i];
            if (s.Index < 0) break;
            if (s.Hash == hash && s.Size == n && SameBytes(Stored.data() + s.At, bytes, n))
                return Texts[size_t(s.Index)];
        }
        QString t;
        if constexpr (sizeof(Char) == 1)
            t = Text::FromCp1251Short(QByteArrayView(bytes, size));
        else
            t = QStringView(text, size).toString();
        if (Stored.size() + n > std::numeric_limits<quint32>::max()) {
            Texts.push_back(MakeCellText(t, TextWidth)); // beyond what the table keeps: not looked up again
            return Texts.back();
        }
        if ((Texts.size() + 1) * 2 > Slots.size()) Grow(Slots);
        Place(Slots, Slot{hash, int(Texts.size()), quint32(Stored.size()), n});
        Stored.insert(Stored.end(), bytes, bytes + n);
        Texts.push_back(MakeCellText(t, TextWidth));
        return Texts.back();
    }

#if defined(__SSE2__) && defined(__GNUC__)
    // The text of a field of fewer than sixteen bytes, given as those bytes in a register with the bytes
    // past the field cleared: found by two words compared at once, without a pass over its bytes.
    const CellText& GetShort(__m128i field, const char* text, quint32 size) {
        if (size == 0) return Blank;
        const quint64 lo = quint64(_mm_cvtsi128_si64(field));
        const quint64 hi = quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(field, field)));
        quint64 h = (lo ^ (hi * 0x9E3779B97F4A7C15ull) ^ size) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        const size_t mask = Short.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const ShortSlot& s = Short[i];
            if (s.Index < 0) break;
            if (s.Lo == lo && s.Hi == hi && s.Size == size) return Texts[size_t(s.Index)];
        }
        const CellText& t = Get(text, qsizetype(size));
        if ((ShortCount + 1) * 2 > Short.size()) Grow(Short);
        Place(Short, ShortSlot{lo, hi, int(&t - Texts.data()), size, quint32(h)});
        ++ShortCount;
        return t;
    }
#endif

private:
    struct ShortSlot {
        quint64 Lo = 0, Hi = 0;
        int Index = -1; // -1: free
        quint32 Size = 0;
        quint32 Hash = 0;
    };
    std::vector<ShortSlot> Short = std::vector<ShortSlot>(1024);
    size_t ShortCount = 0;

    struct Slot {
        quint32 Hash = 0;
        int Index = -1; // -1: free
        quint32 At = 0; // where the text's bytes start in Stored
        quint32 Size = 0;
    };
    static bool SameBytes(const char* a, const char* b, size_t n) {
        // Eight bytes at a time: the cells are short, and a library call would cost more.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        for (; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    // Both tables are open addressing by the slot's Hash, a free slot's Index below 0.
    template <typename S> static void Place(std::vector<S>& table, const S& slot) {
        const size_t mask = table.size() - 1;
        size_t i = slot.Hash & mask;
        while (table[i].Index >= 0)
            i = (i + 1) & mask;
        table[i] = slot;
    }
    template <typename S> static void Grow(std::vector<S>& table) {
        std::vector<S> old(table.size() * 2, S{});
        old.swap(table);
        for (const S& s : old)
            if (s.Index >= 0) Place(table, s);
    }
    Measure TextWidth;
    const CellText Blank;
    std::vector<Slot> Slots;
    std::vector<char> Stored; // the bytes of the distinct texts, one after another
    std::vector<CellText> Texts;
};

} // namespace

QStringList TKelGrid::SplitLine(const QString& line) {
    QStringList fields;
    fields.reserve(ColumnCount);
    SplitFields(line,
                [&](QStringView f) { fields.append(f.isEmpty() ? QStringLiteral(" ") : f.toString()); });
    return fields;
}

void TKelGrid::AppendLine(const QString& line) {
    AppendRow(SplitLine(line));
}

namespace {

// The position of the next ";", CR or LF at or after `i`, or `n` when there is none. Eight characters are
// looked at in one step where the processor allows it.
qsizetype NextBreak(const char16_t* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i semicolon = _mm_set1_epi16(';'), cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, semicolon), _mm_cmpeq_epi16(v, cr)),
                                         _mm_cmpeq_epi16(v, lf));
        const unsigned mask = unsigned(_mm_movemask_epi8(hit));
        if (mask) return i + __builtin_ctz(mask) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u';' || p[i] == u'\r' || p[i] == u'\n') return i;
    return n;
}

#if defined(__SSE2__) && defined(__GNUC__)
// A bit for each of sixteen bytes that is ";", CR or LF.
inline unsigned BreakMask(__m128i v) {
    const __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return unsigned(_mm_movemask_epi8(hit));
}
#endif

qsizetype NextBreak(const char* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__) && defined(__GNUC__)
    for (; i + 16 <= n; i += 16) {
        const unsigned mask = BreakMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (mask) return i + __builtin_ctz(mask);
    }
#endif
    for (; i < n; ++i)
        if (p[i] == ';' || p[i] == '\r' || p[i] == '\n') return i;
    return n;
}

// The number of line feeds in a text, sixteen bytes looked at in one step where the processor allows it.
qsizetype CountLineFeeds(const char* p, qsizetype n) {
    qsizetype count = 0, i = 0;
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= n) {
        // Up to 255 steps counted in the sixteen bytes of one register, then added up.
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, lf));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < n; ++i)
        count += p[i] == '\n';
    return count;
}

qsizetype CountLineFeeds(const char16_t* p, qsizetype n) {
    return QStringView(p, n).count(u'\n');
}

// The text of the field that starts at `i`, and `i` moved to the ";", CR or LF that ends it (or `n`).
template <typename Char>
const CellText& NextField(CellTexts<Char>& texts, const Char* p, qsizetype& i, qsizetype n) {
#if defined(__SSE2__) && defined(__GNUC__)
    if constexpr (sizeof(Char) == 1) {
        // Most fields are short: their bytes and their end are found in one load of sixteen bytes.
        if (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned mask = BreakMask(v);
            if (mask) {
                // Sixteen set bytes and sixteen clear ones: read from 16 - size on, the first `size` bytes
                // set.
                alignas(16) static constexpr unsigned char Keep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                       0xFF, 0xFF, 0xFF, 0xFF};
                const unsigned size = unsigned(__builtin_ctz(mask));
                const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keep + 16 - size));
                const CellText& t = texts.GetShort(_mm_and_si128(v, keep), p + i, size);
                i += size;
                return t;
            }
        }
    }
#endif
    const qsizetype end = NextBreak(p, i, n);
    const CellText& t = texts.Get(p + i, end - i);
    i = end;
    return t;
}

// Each line (ended by CR LF, CR or LF; a last line counts when it is not empty) is taken as AppendLine
// takes it: the pieces between the ";" in order, the first ten of them, missing ones empty, an empty one a
// single blank. Lines and fields are found in one pass over the text.
template <typename Char> void AppendLinesOf(TKelGrid& grid, const Char* p, qsizetype n) {
    CellTexts<Char> texts(1024);
    qsizetype i = 0;
    while (i < n) {
        QStringList cells;
        cells.reserve(ColumnCount);
        for (;;) {
            const qsizetype end = NextBreak(p, i, n);
            if (cells.size() < ColumnCount) cells.append(texts.Get(p + i, end - i).Text);
            i = end;
            if (i == n || p[i] != Char(';')) break; // the line ends
            ++i;
        }
        while (cells.size() < ColumnCount)
            cells.append(texts.Get(p, 0).Text);
        grid.AppendRow(cells);
        if (i < n && p[i] == Char('\r') && i + 1 < n && p[i + 1] == Char('\n')) ++i;
        ++i;
    }
}

} // namespace

// Room for the rows of a text made at once: a list grown step by step leaves the memory of its earlier
// steps behind in the heap.
void TKelGrid::ReserveForLines(qsizetype lineEnds) {
    Rows.reserve(Rows.size() + lineEnds + 1);
}

void TKelGrid::AppendCp1251Lines(QByteArrayView bytes) {
    bytes = Text::WithoutKindGuard(bytes);
    ReserveForLines(CountLineFeeds(bytes.data(), bytes.size()));
    AppendLinesOf(*this, bytes.data(), bytes.size());
}

void TKelGrid::AppendLines(QStringView text) {
    ReserveForLines(text.count(u'\n'));
    AppendLinesOf(*this, text.utf16(), text.size());
}

template <typename Char>
bool TKelGrid::AppendDistinctLinesOf(const std::function<bool(const Feed<Char>&)>& pieces,
                                     TKelGrid* widthsFor) {
    // The lines are split as AppendLinesOf splits them, and the rows that are not empty stored with the
    // hashes of their trimmed cells. Then the rows held before and the rows read are marked as
    // RemoveEmptyAndDuplicateRows marks them, and those not marked go: what stays is what appending every
    // line and then removing the empty and repeated rows keeps, in the same order, each row in its first
    // copy.
    const qsizetype held = Rows.size();
    const bool heldDistinct = RowsDistinct;
    std::vector<quint64> hashes; // of the rows read and stored, from row `held` on
    QStringList lastEmpty;
    bool anyLine = false;
    // The rows held as a reading left them: none empty or repeated, their hashes known.
    std::optional<ReadRows> before = std::exchange(RowsRead, std::nullopt);
    if (before && !before->For(Rows)) before.reset();
    // The widest text of each column among the headings and the rows stored, each distinct text measured
    // once as it is first met.
    const Measure measure = widthsFor ? widthsFor->TextMeasure() : Measure();
    const bool widthsKnown = measure && before && before->Widest && before->Font == widthsFor->Font;
    std::array<int, ColumnCount> widest{};
    if (widthsKnown)
        widest = *before->Widest;
    else
        for (int c = 0; measure && c < ColumnCount; ++c)
            widest[c] = measure(Rows[0][c]);
    {
        CellTexts<Char> texts(1024, measure);
        bool first = true;
        const Feed<Char> feed = [&](const Char* p, qsizetype n, qsizetype whole) {
            if (first) {
                // Room for the rows at once, for a text in pieces by the lines of the first piece.
                first = false;
                qsizetype lines = CountLineFeeds(p, n);
                if (n > 0 && whole > n)
                    lines = qsizetype(double(lines) * double(whole) / double(n) * 1.05) + 16;
                ReserveForLines(lines);
                hashes.reserve(size_t(lines) + 1);
            }
            qsizetype i = 0;
            while (i < n) {
                QStringList cells;
                cells.reserve(ColumnCount);
                quint64 hash = 0;
                bool empty = true;
                std::array<int, ColumnCount> widths;
                const auto add = [&](const CellText& t) {
                    hash = RowHashStep(hash, t.TrimmedHash, int(cells.size()));
                    empty = empty && t.Blank;
                    widths[size_t(cells.size())] = t.Width;
                    cells.append(t.Text);
                };
                for (;;) {
                    if (cells.size() < ColumnCount) {
                        add(NextField(texts, p, i, n));
                    } else {
                        i = NextBreak(p, i, n);
                    }
                    if (i == n || p[i] != Char(';')) break; // the line ends
                    ++i;
                }
                while (cells.size() < ColumnCount)
                    add(texts.Get(p, 0));
                anyLine = true;
                if (empty) {
                    lastEmpty = std::move(cells);
                } else {
                    Rows.append(std::move(cells));
                    hashes.push_back(RowHashEnd(hash));
                    for (int c = 0; measure && c < ColumnCount; ++c)
                        widest[c] = std::max(widest[c], widths[c]);
                }
                if (i < n && p[i] == Char('\r') && i + 1 < n && p[i + 1] == Char('\n')) ++i;
                ++i;
            }
        };
        if (!pieces(feed)) {
            Rows.resize(held);
            RowsDistinct = heldDistinct;
            return false;
        }
    }
    RowsDistinct = true;
    const QList<QStringList>& rows = std::as_const(Rows);
    HashIndex seen(rows.size());
    std::vector<bool> keep;
    // The rows go in batches: their look-ups in order, the set's memory fetched for a batch at once.
    constexpr qsizetype Batch = 32;
    // Rows held as a reading left them, distinct and not empty, all stay and go into the set by their hashes
    // with the rows read; other rows held are marked first.
    qsizetype kept = 0;
    if (before) {
        keep.assign(size_t(held), false);
        keep[0] = true;
    } else {
        kept = MarkFirstCopies(rows, held, seen, keep);
    }
    keep.resize(size_t(rows.size()), false);
    const qsizetype keptHeld = before ? held - 1 : kept;
    // The widths stand for the rows that stay when no row held before stays, or all of them with their
    // widths known, and every row that goes holds the texts of the row it repeats.
    bool exact = measure && (keptHeld == 0 || (widthsKnown && keptHeld == held - 1));
    const auto hashOf = [&](qsizetype r) {
        return r < held ? quint64(before->Hashes[size_t(r - 1)]) : hashes[size_t(r - held)];
    };
    for (qsizetype from = before ? 1 : held; from < rows.size(); from += Batch) {
        const qsizetype to = std::min(rows.size(), from + Batch);
        for (qsizetype r = from; r < to; ++r)
            seen.Prefetch(hashOf(r));
        for (qsizetype r = from; r < to; ++r) {
            const QStringList& row = rows[r];
            const auto sameRow = [&](int k) { return SameTrimmedCells(rows[k], row, ColumnCount); };
            const int first = seen.FindOrAdd(hashOf(r), int(r), sameRow);
            if (first >= 0) {
                exact = exact && rows[first] == row;
                continue;
            }
            keep[size_t(r)] = true;
            ++kept;
        }
    }
    exact = exact && kept > 0;
    if (kept == 0) {
        // Every row is empty, and nothing is removed: each line read took the place of the empty last row.
        if (!anyLine) return true;
        if (Rows.size() > 1)
            Rows.last() = lastEmpty;
        else
            Rows.append(lastEmpty);
    } else if (kept + 1 != Rows.size()) {
        KeepRows(keep);
    } else if (!anyLine) {
        return true;
    }
    if (kept > 0 && (keptHeld == 0 || before)) {
        // What is known of the rows left: the hashes of those held and of those read that stay, in order.
        ReadRows read;
        if (before) read.Hashes = std::move(before->Hashes);
        read.Hashes.reserve(size_t(kept));
        for (qsizetype r = held; r < qsizetype(keep.size()); ++r)
            if (keep[size_t(r)]) read.Hashes.push_back(HashIndex::Folded(hashes[size_t(r - held)]));
        read.List = Rows.constData();
        read.Size = Rows.size();
        if (exact) {
            read.Widest = widest;
            read.Font = widthsFor->Font;
        }
        RowsRead = std::move(read);
    }
    NotifyReset();
    return true;
}

void TKelGrid::AppendDistinctCp1251Lines(QByteArrayView bytes) {
    bytes = Text::WithoutKindGuard(bytes);
    AppendDistinctLinesOf<char>([&](const Feed<char>& feed) {
        feed(bytes.data(), bytes.size(), bytes.size());
        return true;
    });
}

void TKelGrid::AppendDistinctLines(QStringView text) {
    AppendDistinctLinesOf<char16_t>([&](const Feed<char16_t>& feed) {
        feed(text.utf16(), text.size(), text.size());
        return true;
    });
}

QStringList TKelGrid::FileLines() const {
    QStringList lines;
    lines.reserve(RowCount());
    for (int r = 1; r < RowCount(); ++r)
        lines.append(RowToLine(r));
    return lines;
}

void TKelGrid::AppendFileBytes(int from, int to, QByteArray& out) const {
    // Each row's cells are encoded straight into the bytes, each followed by ";", the line by CR LF; a row
    // with a character the code page lacks is written as its line with the substitutes. The cells of one
    // text read from a file share it: each text is encoded once and its bytes copied for the others.
    const QList<QStringList>& rows = std::as_const(Rows);
    // A character takes at most one byte, also as a substitute: a row takes at most its characters, its
    // separators and its line end, and room for that is made before each row, the bytes read once. Both the
    // bytes and the encoded texts have Pad bytes to spare at their ends, so that a short text is copied as
    // Pad bytes at once.
    constexpr qsizetype Pad = 16;
    const qsizetype begin = out.size();
    out.resize(begin + qsizetype(to - from) * 64 + Pad); // a first guess, grown as the rows need
    char* base = out.data();
    char* p = base + begin;
    struct Encoded {
        qsizetype At = 0;
        qsizetype Size = -1; // -1: the text has a character the code page lacks
    };
    QByteArray texts(Pad, '\0');
    ByPlace<Encoded> encoded;
    const auto encode = [&](const QString& c) {
        Encoded e{texts.size() - Pad, c.size()};
        texts.resize(e.At + c.size() + Pad);
        if (!Text::EncodeCp1251(c, texts.data() + e.At)) {
            texts.resize(e.At + Pad);
            e.Size = -1;
        }
        return e;
    };
    for (int r = from; r < to; ++r) {
        qsizetype most = 2 + Pad;
        for (const QString& c : rows[r])
            most += c.size() + 1;
        if (base + out.size() - p < most) {
            const qsizetype at = p - base;
            out.resize(std::max(at + most, out.size() * 2));
            base = out.data();
            p = base + at;
        }
        char* const line = p;
        bool fits = true;
        for (const QString& c : rows[r]) {
            const Encoded& e = encoded.Get(c, encode);
            if (e.Size < 0) {
                fits = false;
                break;
            }
            if (e.Size <= Pad)
                std::memcpy(p, texts.constData() + e.At, size_t(Pad));
            else
                std::memcpy(p, texts.constData() + e.At, size_t(e.Size));
            p += e.Size;
            *p++ = ';';
        }
        if (!fits) {
            const QByteArray substituted = Text::ToCp1251(RowToLine(r));
            p = std::copy(substituted.cbegin(), substituted.cend(), line);
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    out.truncate(p - base);
}

bool TKelGrid::SaveToTextFile(const QString& name) {
    // Written in pieces of some thousands of rows.
    int next = 1;
    return Text::WriteTextChunks(FileState(), name, [&](QByteArray& chunk) {
        if (next >= RowCount()) return false;
        const int end = std::min(RowCount(), next + 16384);
        AppendFileBytes(next, end, chunk);
        next = end;
        return true;
    });
}

QByteArray TKelGrid::FileBytes() const {
    QByteArray bytes;
    AppendFileBytes(1, RowCount(), bytes);
    Text::GuardKind(bytes);
    return bytes;
}

bool TKelGrid::SameAsFile(const QString& name) const {
    const QFileInfo info(name);
    if (!info.isFile()) return false;
    QByteArray bytes = FileBytes();
    if (info.size() == bytes.size()) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return true;
    }
    // The bytes differ; the tables may not: an empty field reads back as a blank, blank lines and second
    // copies are dropped, short lines are filled up. Both are read as a file is read and compared, each
    // from its bytes, which go as soon as they are read.
    bytes = QByteArray();
    TKelGrid saved;
    // A row whose cells are not empty and hold only characters that are written and read back as they
    // are (not NUL, ";", CR or LF) reads back as itself and is shared; any other row is read back from its
    // bytes.
    ByPlace<bool> asItself;
    const auto readsBackAsItself = [](const QString& cell) {
        if (cell.isEmpty()) return false;
        for (QChar c : cell)
            if (c == u';' || c == u'\r' || c == u'\n' || Text::Cp1251Code(c) <= 0) return false;
        return true;
    };
    const QList<QStringList>& rows = std::as_const(Rows);
    saved.ReserveForLines(rows.size());
    QByteArray line;
    for (int r = 1; r < RowCount(); ++r) {
        bool same = true;
        for (const QString& c : rows[r])
            same = same && asItself.Get(c, readsBackAsItself);
        if (same) {
            saved.AppendRow(rows[r]);
        } else {
            line.clear();
            AppendFileBytes(r, r + 1, line);
            saved.AppendCp1251Lines(line);
        }
    }
    saved.RemoveEmptyAndDuplicateRows();
    if (Text::ReadCp1251Bytes(FileState(), name, bytes) != Text::ReadStatus::Ok) return false;
    TKelGrid onDisk;
    onDisk.AppendDistinctCp1251Lines(bytes);
    bytes = QByteArray();
    return onDisk.Rows == saved.Rows;
}

// The tournament file.

Text::TFileState& TKelBaseGrid::FileState() const {
    return View ? View->FileState() : TKelGrid::FileState();
}

bool TKelBaseGrid::ReadFile(const QString& name) {
    // A code page 1251 file is split into rows piece by piece as it is read, so that a large file is never
    // whole in memory; a UTF-8 file comes as a decoded text.
    QString text;
    bool whole = false;
    Text::ReadStatus st = Text::ReadStatus::Ok;
    BeginUpdate();
    // The widths of the view's columns are found as the rows are read, for the view that shows them all.
    const bool split = AppendDistinctLinesOf<char>(
        [&](const Feed<char>& feed) {
            st = Text::ReadCp1251OrUtf8InPieces(
                FileState(), name,
                [&](QByteArrayView piece, qint64 fileSize) {
                    feed(piece.data(), piece.size(), qsizetype(fileSize));
                },
                text, whole);
            return st == Text::ReadStatus::Ok && !whole;
        },
        View);
    if (!split) {
        if (st == Text::ReadStatus::Ok)
            AppendDistinctLines(text);
        else
            RemoveEmptyAndDuplicateRows();
    }
    text = QString();
    EndUpdate();
    if (st == Text::ReadStatus::Refused) return false; // the reader has said why
    if (st != Text::ReadStatus::Ok) {
        ShowInfoBox(FileState().Ask(),
                    QStringLiteral("Ошибка чтения файла.\r\nВозможно, файл \"%1\" поврежден или занит другим "
                                   "приложением.")
                        .arg(name));
        return false;
    }
    return true;
}

bool TKelBaseGrid::LoadFile(const QString& name) {
    ClearAll();
    const bool ok = ReadFile(name);
    emit View->Events.FocusRequested();
    SetCurrentFile(name);
    return ok;
}

bool TKelBaseGrid::SaveToFile(const QString& name) {
    MergeView();
    const bool ok = SaveToTextFile(name);
    emit View->Events.FocusRequested();
    return ok;
}

bool TKelBaseGrid::AddToFile(const QString& name) {
    // The desk stays on its own tournament: the other file gets the sportsmen of the tournament's file as
    // it stands on disk after its own (a row it already holds wins), and the tournament is shown as read
    // from its file. When either file cannot be read nothing is written and the tables stay as they are.
    TKelBaseGrid target(View), source(View);
    if (!target.ReadFile(name) || !source.ReadFile(CurrentFile)) return false;
    target.BeginUpdate();
    for (qsizetype r = 1; r < source.Rows.size(); ++r)
        target.AppendRow(source.Rows[r]);
    target.RemoveEmptyAndDuplicateRows();
    target.EndUpdate();
    if (!target.SaveToTextFile(name)) return false;
    const QString file = CurrentFile;
    ClearAll();
    Rows = std::move(source.Rows);
    RowsDistinct = source.RowsDistinct;
    RowsRead = std::move(source.RowsRead);
    NotifyReset();
    SetCurrentFile(file);
    ShowAll();
    return true;
}

bool TKelBaseGrid::HasUnsavedChanges() const {
    if (CurrentFile.isEmpty()) return false;
    return ViewEdited() || !SameAsFile(CurrentFile);
}

void TKelBaseGrid::SetCurrentFile(const QString& name) {
    if (name == CurrentFile) return;
    CurrentFile = name;
    emit View->Events.CaptionChanged(QStringLiteral("Список спортсменов : [ %1 ]").arg(name));
}

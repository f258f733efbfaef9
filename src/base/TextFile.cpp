#include "base/TextFile.h"

#include "base/Common.h"
#include "base/Prompts.h"
#include "base/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text {
namespace {

// Refused is keyed by absolute path, so a relative and an absolute name of one file meet in the
// same entry. Symbolic links are not resolved: a file reached through a link has an entry of its
// own.
QString Key(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Whether bytes are valid UTF-8, and whether they hold a character of more than one byte.
struct Utf8Facts {
    // Plain ASCII and empty input are valid without a multi-byte character, which is why callers
    // look at both flags.
    bool Valid = true;
    bool MultiByte = false;
};

// Takes the length from the lead byte and checks the bytes that follow, stopping at the first
// mismatch. Russian text in code page 1251 usually fails early: "Пр" is CF F0, where CF announces
// a two-byte character but F0 is no continuation byte.
Utf8Facts ScanUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    Utf8Facts facts;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
        // C0 and C1 are left out because they could only begin an overlong form of an ASCII
        // character.
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // After E0 a second byte below A0 would be an overlong form of a character under
            // U+0800; the F0 limit below does the same for those under U+10000, and the F4 limit
            // ends the range at U+10FFFF.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else
            return Utf8Facts{false, facts.MultiByte};
        // A character cut off by the end of the input counts as invalid, so a caller that scans in
        // parts must not split one.
        if (i + len > n) return Utf8Facts{false, facts.MultiByte};
        if (p[i + 1] < lo || p[i + 1] > hi) return Utf8Facts{false, facts.MultiByte};
        for (int k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return Utf8Facts{false, facts.MultiByte};
        facts.MultiByte = true;
        i += len;
    }
    return facts;
}

// A byte of a code page 1251 file that never stands in a field: a control character but the line ends CR and
// LF, DEL, and 0x98, which decodes to the control character U+0098.
constexpr unsigned char Undefined = 0x98;
inline bool IsDroppedByte(unsigned char c) {
    return (c < 32 && c != '\r' && c != '\n') || c == 0x7F || c == Undefined;
}

// The first such byte of p[from..n), or n. Sixteen bytes are looked at in one step where the processor
// allows it.
qsizetype FirstDroppedByte(const char* p, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i low = _mm_set1_epi8(31), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                  del = _mm_set1_epi8(0x7F), undefined = _mm_set1_epi8(char(0x98));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i control = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                                 _mm_cmpeq_epi8(_mm_min_epu8(v, low), v));
        const __m128i hit =
            _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, undefined)));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hit))) return i + __builtin_ctz(mask);
    }
#endif
    for (; i < n; ++i)
        if (IsDroppedByte(static_cast<unsigned char>(p[i]))) return i;
    return n;
}

// Drops those bytes of p[0..n) in place (with `keepUndefined` all but 0x98, which may be part of a UTF-8
// letter); returns the bytes left, and adds to `told` the bytes dropped other than NUL (a NUL is dropped
// without a word).
qsizetype DropControlBytes(char* p, qsizetype n, qsizetype& told, bool keepUndefined = false) {
    qsizetype out = FirstDroppedByte(p, 0, n);
    for (qsizetype i = out; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (!IsDroppedByte(c) || (keepUndefined && c == Undefined))
            p[out++] = char(c);
        else if (c != 0)
            ++told;
    }
    return out;
}

// The first line when it is KindGuardLine: skipped.
void SkipKindGuard(QByteArray& bytes) {
    if (bytes.startsWith(KindGuardLine)) bytes.remove(0, qsizetype(sizeof(KindGuardLine) - 1));
}

// The bytes of a code page 1251 file as its readers give them: the guard line skipped, the bytes that never
// stand in a field dropped; returns how many of those were not NUL.
qsizetype CleanCp1251(QByteArray& bytes) {
    SkipKindGuard(bytes);
    qsizetype told = 0;
    if (FirstDroppedByte(bytes.constData(), 0, bytes.size()) == bytes.size()) return 0;
    bytes.truncate(DropControlBytes(bytes.data(), bytes.size(), told));
    return told;
}

// The same for a text read as UTF-8: the control characters of Unicode but CR and LF (U+0000..U+001F,
// U+007F..U+009F) dropped.
qsizetype CleanUtf8Text(QString& text) {
    qsizetype told = 0;
    text.removeIf([&](QChar ch) {
        const char16_t u = ch.unicode();
        const bool drop = (u < 32 && u != u'\r' && u != u'\n') || (u >= 0x7F && u <= 0x9F);
        if (drop && u != 0) ++told;
        return drop;
    });
    return told;
}

// Tells the desk, once for a file, that control characters were dropped from it.
void TellDroppedControls(TFileState& files, const QString& path, qsizetype count) {
    if (count == 0) return;
    const QString key = Key(path);
    if (files.ControlsTold.contains(key)) return;
    files.ControlsTold.insert(key);
    ShowInfoBox(files.Ask(),
                QStringLiteral("В файле \"%1\" есть управляющие знаки (%2), которых не может быть в полях. "
                               "Программа их пропустила; при записи файла их в нём не будет.")
                    .arg(path)
                    .arg(count));
}

ReadStatus ReadBytes(const QString& path, QByteArray& bytes) {
    bytes.clear();
    // A folder is reported as Missing too, since it is not a regular file.
    if (!QFileInfo(path).isFile()) return ReadStatus::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ReadStatus::Failed;
    bytes = f.readAll();
    // readAll returns what it got without signalling an error, so the device is asked; on Failed
    // `bytes` may hold a part of the file.
    if (f.error() != QFileDevice::NoError) return ReadStatus::Failed;
    return ReadStatus::Ok;
}

const QString& KeepsNote() {
    static const QString note = QStringLiteral("\r\nФайлы программы записаны в кодировке Windows-1251. "
                                               "Этот файл программа не изменит.");
    return note;
}

// Tells the desk that the file is not read and keeps it from being written over.
ReadStatus Refuse(TFileState& files, const QString& path, FileKind kind, bool tellOnce) {
    const QString key = Key(path);
    // Looked up before the insertion, which would make the answer always true. With `tellOnce` a
    // second refusal of the same path is silent but still returns Refused.
    const bool told = files.Refused.contains(key);
    files.Refused.insert(key);
    if (tellOnce && told) return ReadStatus::Refused;
    switch (kind) {
    case FileKind::Utf16:
        ShowInfoBox(
            files.Ask(),
            QStringLiteral("Файл \"%1\" записан в кодировке UTF-16 и не может быть прочитан.").arg(path) +
                KeepsNote());
        break;
    case FileKind::Utf8:
        ShowInfoBox(
            files.Ask(),
            QStringLiteral("Файл \"%1\" записан в кодировке UTF-8 и не может быть прочитан.").arg(path) +
                KeepsNote());
        break;
    default:
        ShowInfoBox(
            files.Ask(),
            QStringLiteral("Файл \"%1\" не является текстовым файлом и не может быть прочитан.").arg(path) +
                KeepsNote());
        break;
    }
    return ReadStatus::Refused;
}

QString NameOfCharacter(char32_t c) {
    // toUpper binds to the code alone, so the character keeps its own case; the code is padded to
    // four digits: U+03A9, not U+3A9.
    return QString::fromUcs4(&c, 1) + QStringLiteral(" (U+%1)").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
}

// "строка 3: 😀 (U+1F600), ..." for every row that holds characters code page 1251 cannot carry; empty when
// there is none.
QStringList RowsWithUnencodable(const QString& text) {
    // Keeps the message box to a readable size. With 13 affected rows, 10 are listed and the
    // closing entry counts the other 3.
    const int maxRows = 10, maxPerRow = 5;
    QStringList rows;
    int row = 1, moreRows = 0;
    QList<char32_t> found;
    // Closes the current row: reports what was found in it, then resets the list and moves the
    // number on, also for rows with nothing to report.
    auto endRow = [&] {
        if (!found.isEmpty()) {
            if (rows.size() < maxRows) {
                QStringList names;
                for (char32_t c : found)
                    names.append(NameOfCharacter(c));
                rows.append(QStringLiteral("строка %1: %2").arg(row).arg(names.join(QStringLiteral(", "))));
            } else
                ++moreRows;
        }
        found.clear();
        ++row;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // CR LF is one line end; counted as two, it would shift the number of each later row.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            endRow();
            continue;
        }
        if (Cp1251Code(c) >= 0) continue;
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            // Steps over the low half, which would otherwise be reported as a character of its
            // own.
            ++i;
        }
        // A repeated character is named once per row, and different ones beyond the fifth are left
        // out without a note.
        if (found.size() < maxPerRow && !found.contains(code)) found.append(code);
    }
    // The last row may have no line end, so it is closed here.
    endRow();
    if (moreRows > 0) rows.append(QStringLiteral("и ещё строк: %1").arg(moreRows));
    return rows;
}

// Write failures.

using Failure = TFileState::Failure;

void ShowFailures(TFileState& files, const QList<Failure>& failures) {
    QStringList parts;
    for (const Failure& f : failures) {
        QString part = QStringLiteral("Не удалось записать файл \"%1\": %2.").arg(f.Path, f.Reason);
        if (f.Existed) part += QStringLiteral("\r\nПрежнее содержимое файла сохранено.");
        parts.append(part);
    }
    // The message may take the activation from a window that writes when it loses it: what fails then is
    // not shown over this message.
    files.ShowingFailure = true;
    // Clears the flag even when the message throws; left set, it would make ReportFailure drop all
    // later failures.
    struct Reset {
        TFileState& Files;
        ~Reset() { Files.ShowingFailure = false; }
    } reset{files};
    files.Ask().Message(parts.join(QStringLiteral("\r\n\r\n")));
}

void ReportFailure(TFileState& files, const Failure& failure) {
    // A failure that arrives while the message is on screen is dropped, not queued.
    if (files.ShowingFailure) return;
    if (files.ScopeDepth > 0) {
        // Within a scope the first failure of a path wins, so a file written repeatedly is named
        // once, with its first reason.
        for (const Failure& f : files.Pending)
            if (f.Path == failure.Path) return;
        files.Pending.append(failure);
        return;
    }
    ShowFailures(files, {failure});
}

// The reason of a failure that left no errno value behind.
QString ReasonOf(const QFileDevice& f, const QFileInfo& info) {
    // Asked before the device's error, because a write-protected file is a more exact reason than
    // a general error code.
    if (info.exists() && !info.isWritable()) return QStringLiteral("файл защищён от записи");
    switch (f.error()) {
    case QFileDevice::ResourceError:
        return WriteErrorReason(ENOSPC);
    case QFileDevice::PermissionsError:
        return WriteErrorReason(EACCES);
    default:
        return QStringLiteral("ошибка записи на диск");
    }
}

QString Reason(int error, const QFileDevice& f, const QFileInfo& info) {
    // `error` is 0 when the failing call left errno untouched; the device's own error then has to
    // do.
    return error ? WriteErrorReason(error) : ReasonOf(f, info);
}

} // namespace

namespace {
// What the first kilobytes of a file tell of its kind: UTF-16, binary, or UTF-8 by its byte order mark;
// Cp1251 when they tell none of these.
FileKind KindByBeginning(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) return FileKind::Utf16;
    const qsizetype k = std::min<qsizetype>(n, 1024);
    if (k >= 2) {
        bool evenNul = true, oddNul = true, evenText = false, oddText = false;
        for (qsizetype i = 0; i < k; ++i) {
            const bool nul = p[i] == 0;
            if (i % 2 == 0) {
                evenNul = evenNul && nul;
                evenText = evenText || !nul;
            } else {
                oddNul = oddNul && nul;
                oddText = oddText || !nul;
            }
        }
        if ((evenNul && oddText) || (oddNul && evenText)) return FileKind::Utf16;
    }
    const qsizetype m = std::min<qsizetype>(n, 4096);
    qsizetype controls = 0;
    for (qsizetype i = 0; i < m; ++i)
        if ((p[i] < 32 && p[i] != '\r' && p[i] != '\n' && p[i] != '\t') || p[i] == 127) ++controls;
    if (controls * 100 > m) return FileKind::Binary;
    // NUL bytes are dropped before anything is read: a mark behind them is the file's mark.
    qsizetype at = 0;
    while (at < n && p[at] == 0)
        ++at;
    if (n - at >= 3 && p[at] == 0xEF && p[at + 1] == 0xBB && p[at + 2] == 0xBF) return FileKind::Utf8;
    return FileKind::Cp1251;
}
} // namespace

FileKind DetectFileKind(QByteArrayView bytes) {
    const FileKind kind = KindByBeginning(bytes);
    if (kind != FileKind::Cp1251) return kind;
    // The whole content is scanned, since the first multi-byte character may come late. Pure ASCII
    // stays Cp1251: its bytes mean the same in both encodings.
    const Utf8Facts utf8 = ScanUtf8(bytes);
    return utf8.Valid && utf8.MultiByte ? FileKind::Utf8 : FileKind::Cp1251;
}

void GuardKind(QByteArray& bytes) {
    // A binary file stays binary behind the guard; the desk's fields hold no control character to make one.
    const FileKind kind = DetectFileKind(bytes);
    if (kind == FileKind::Utf8 || kind == FileKind::Utf16) bytes.prepend(KindGuardLine);
}

QByteArrayView WithoutKindGuard(QByteArrayView bytes) {
    return bytes.startsWith(KindGuardLine) ? bytes.sliced(qsizetype(sizeof(KindGuardLine) - 1)) : bytes;
}

ReadStatus ReadCp1251(TFileState& files, const QString& path, QString& text, bool tellOnce) {
    // Cleared first, so the text is empty with any status but Ok.
    text.clear();
    QByteArray bytes;
    const ReadStatus st = ReadCp1251Bytes(files, path, bytes, tellOnce);
    if (st == ReadStatus::Ok) text = FromCp1251(bytes);
    return st;
}

ReadStatus ReadCp1251Bytes(TFileState& files, const QString& path, QByteArray& bytes, bool tellOnce) {
    const ReadStatus st = ReadBytes(path, bytes);
    if (st != ReadStatus::Ok) return st;
    const FileKind kind = DetectFileKind(bytes);
    if (kind != FileKind::Cp1251) {
        bytes.clear();
        return Refuse(files, path, kind, tellOnce);
    }
    files.Refused.remove(Key(path));
    TellDroppedControls(files, path, CleanCp1251(bytes));
    return ReadStatus::Ok;
}

ReadStatus ReadCp1251OrUtf8(TFileState& files, const QString& path, QString& text) {
    QByteArray bytes;
    const ReadStatus st = ReadCp1251OrUtf8(files, path, bytes, text);
    // The other overload fills one of two results: `bytes` for code page 1251, `text` for UTF-8.
    // An empty file leaves both empty, which is already right.
    if (st == ReadStatus::Ok && !bytes.isEmpty()) text = FromCp1251(bytes);
    return st;
}

ReadStatus ReadCp1251OrUtf8(TFileState& files, const QString& path, QByteArray& cp1251, QString& text) {
    text.clear();
    cp1251.clear();
    QByteArray bytes;
    const ReadStatus st = ReadBytes(path, bytes);
    if (st != ReadStatus::Ok) return st;
    const FileKind kind = DetectFileKind(bytes);
    if (kind == FileKind::Utf16 || kind == FileKind::Binary) return Refuse(files, path, kind, false);
    if (kind == FileKind::Cp1251) {
        files.Refused.remove(Key(path));
        TellDroppedControls(files, path, CleanCp1251(bytes));
        cp1251 = std::move(bytes);
        return ReadStatus::Ok;
    }
    files.Refused.insert(Key(path));
    if (files.Ask().Box(
            QString::fromUtf8(ApplicationTitle),
            QStringLiteral("Файл \"%1\" записан в кодировке UTF-8.\r\nПрочитать его в этой кодировке?")
                .arg(path),
            Icon::Question, Buttons::YesNo, Answer::Yes) != Answer::Yes)
        return ReadStatus::Refused;
    bytes.removeIf([](char c) { return c == '\0'; });
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QString decoded = QString::fromUtf8(bytes);
    const qsizetype dropped = CleanUtf8Text(decoded);
    const QStringList rows = RowsWithUnencodable(decoded);
    if (!rows.isEmpty()) {
        ShowInfoBox(files.Ask(),
                    QStringLiteral("Файл \"%1\" не открыт: в нём есть знаки, которых нет в кодировке "
                                   "Windows-1251.\r\n")
                            .arg(path) +
                        rows.join(QStringLiteral("\r\n")));
        return ReadStatus::Refused;
    }
    files.Refused.remove(Key(path));
    TellDroppedControls(files, path, dropped);
    text = std::move(decoded);
    return ReadStatus::Ok;
}

ReadStatus ReadCp1251OrUtf8InPieces(TFileState& files, const QString& path, const PieceFunction& piece,
                                    QString& text, bool& whole, qsizetype pieceSize) {
    text.clear();
    whole = false;
    if (!QFileInfo(path).isFile()) return ReadStatus::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ReadStatus::Failed;
    const qint64 size = f.size();
    // The buffer holds what is left of the last line of a piece and the bytes read after it, the bytes that
    // never stand in a field dropped. The first read takes at least the bytes that tell the kind of the
    // file.
    pieceSize = std::max<qsizetype>(pieceSize, 1);
    QByteArray buffer;
    qsizetype filled = 0;
    bool begun = false, end = false;
    Utf8Facts facts;
    qsizetype dropped = 0;
    while (!end) {
        const qsizetype want = begun ? pieceSize : std::max<qsizetype>(pieceSize, 4096);
        if (buffer.size() < filled + want) buffer.resize(filled + want);
        char* const b = buffer.data();
        qint64 got = f.read(b + filled, want);
        if (got < 0) return ReadStatus::Failed;
        end = got == 0;
        if (!begun) {
            begun = true;
            const FileKind kind = KindByBeginning(QByteArrayView(b, qsizetype(got)));
            if (kind == FileKind::Utf16 || kind == FileKind::Binary) return Refuse(files, path, kind, false);
            if (kind == FileKind::Utf8) break;
            // The guard line goes before its 0x98 could count as a dropped byte; it makes the file code page
            // 1251, as the scan below finds.
            constexpr qint64 guard = qint64(sizeof(KindGuardLine) - 1);
            if (got >= guard && std::memcmp(b, KindGuardLine, size_t(guard)) == 0) {
                std::memmove(b, b + guard, size_t(got - guard));
                got -= guard;
                facts.Valid = false;
            }
        }
        const qsizetype before = filled;
        filled += DropControlBytes(b + filled, qsizetype(got), dropped, true);
        // A piece ends after the last line end, a CR only where the byte after it is known: only the bytes
        // just read are looked at, and the one before them, a CR whose next byte was not known then. At the
        // end of the file all that is left is the last piece.
        qsizetype cut = end ? filled : 0;
        for (qsizetype k = filled - 1; !end && k >= std::max<qsizetype>(before - 1, 0); --k) {
            if (b[k] == '\n' || (b[k] == '\r' && k + 1 < filled)) {
                cut = k + 1;
                break;
            }
        }
        if (cut == 0 && !end) continue;
        if (facts.Valid) {
            // A piece ends at a line end, so no character of more than one byte is split between pieces.
            const Utf8Facts more = ScanUtf8(QByteArrayView(b, cut));
            facts.Valid = more.Valid;
            facts.MultiByte = facts.MultiByte || more.MultiByte;
        }
        // 0x98 goes only now, after the look at UTF-8, of which it may be part.
        qsizetype given = cut;
        if (std::memchr(b, char(Undefined), size_t(cut))) {
            given = std::remove(b, b + cut, char(Undefined)) - b;
            dropped += cut - given;
        }
        piece(QByteArrayView(b, given), size);
        std::memmove(b, b + cut, size_t(filled - cut));
        filled -= cut;
    }
    if (end && !(facts.Valid && facts.MultiByte)) {
        files.Refused.remove(Key(path));
        TellDroppedControls(files, path, dropped);
        return ReadStatus::Ok;
    }
    // UTF-8, known by the byte order mark or at the end: read whole and decided as ReadCp1251OrUtf8 decides
    // (a NUL inside a character makes the file code page 1251 after all).
    buffer = QByteArray();
    f.close();
    QByteArray cp1251;
    const ReadStatus st = ReadCp1251OrUtf8(files, path, cp1251, text);
    if (st == ReadStatus::Ok && !cp1251.isEmpty()) text = FromCp1251(cp1251);
    whole = st == ReadStatus::Ok;
    return st;
}

bool IsRefused(const TFileState& files, const QString& path) {
    // The test for an empty set spares working out the absolute path in the usual case of no
    // refused file.
    return !files.Refused.isEmpty() && files.Refused.contains(Key(path));
}

QString WriteErrorReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EFBIG:
        return QStringLiteral("файл слишком велик для диска");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет права на запись в папку или в файл");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EISDIR:
        return QStringLiteral("это имя папки, а не файла");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("папка файла не найдена");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EINVAL:
        return QStringLiteral("недопустимое имя файла");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другим приложением");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода диска");
    default:
        return QStringLiteral("ошибка записи на диск (код %1)").arg(error);
    }
}

int SyncToDisk(int fd) {
    // Gives 0 or the errno value, the same convention WriteChunks expects of a function set in
    // files.Sync.
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

WriteFailureScope::WriteFailureScope(TFileState& files) : Files(files) {
    // Scopes may nest: an inner one ending brings the depth from 2 to 1 and shows nothing, and the
    // outermost brings it to 0 and shows all failures in one message.
    ++Files.ScopeDepth;
}

WriteFailureScope::~WriteFailureScope() {
    if (--Files.ScopeDepth > 0 || Files.Pending.isEmpty()) return;
    // Taken out of the shared state before the message is shown, so the list is empty again even
    // if showing it fails.
    const QList<Failure> failures = std::move(Files.Pending);
    Files.Pending.clear();
    try {
        ShowFailures(Files, failures);
    } catch (...) {
        // A message that fails to show must not end the program from a destructor.
    }
}

bool WriteBytes(TFileState& files, const QString& path, const QByteArray& bytes) {
    // The bytes are given as a single chunk, and the second call ends the data. Empty content is
    // still written, as an empty file.
    bool given = false;
    return WriteChunks(files, path, [&](QByteArray& chunk) {
        if (given) return false;
        given = true;
        chunk = bytes;
        return true;
    });
}

bool WriteChunks(TFileState& files, const QString& path, const std::function<bool(QByteArray& chunk)>& next) {
    const QFileInfo info(path);
    // Whether the file existed is noted before the write. QSaveFile writes to a temporary file and
    // replaces the target at commit, so after a failure the message can say that the old content
    // is kept.
    Failure failure{path, QString(), info.isFile()};
    if (IsRefused(files, path)) {
        failure.Reason = QStringLiteral("файл не был прочитан, так как он не в кодировке Windows-1251");
    } else if (info.isDir()) {
        failure.Reason = WriteErrorReason(EISDIR);
        failure.Existed = false;
    } else {
        QSaveFile f(path);
        // Reset before each step, as a successful call need not clear errno and an old value would
        // be reported as the reason.
        errno = 0;
        bool ok = f.open(QIODevice::WriteOnly);
        int error = ok ? 0 : errno;
        QByteArray chunk;
        while (ok) {
            chunk.resize(0); // its memory kept for the next piece
            // False means the end of the data, not an error; what was written so far is then
            // committed.
            if (!next(chunk)) break;
            errno = 0;
            ok = f.write(chunk) == chunk.size();
            if (!ok) error = errno;
        }
        // The last buffered bytes are written here and not by commit(): commit() overlooks a failed final
        // write (a full disk), and it does not sync, so a failed sync would pass for a written file.
        if (ok) {
            errno = 0;
            ok = f.flush();
            if (!ok) error = errno;
        }
        if (ok) {
            // Runs after flush, because a sync reaches only what the system has already received,
            // and before commit, so the old file is not replaced by one whose data is not on disk.
            error = (files.Sync ? files.Sync : SyncToDisk)(f.handle());
            ok = error == 0;
        }
        if (ok) {
            errno = 0;
            ok = f.commit();
            if (!ok) error = errno;
        } else {
            // Discards the temporary file; the target stays as it was.
            f.cancelWriting();
        }
        if (ok) return true;
        failure.Reason = Reason(error, f, info);
    }
    ReportFailure(files, failure);
    return false;
}

QByteArray LinesCp1251(const QStringList& lines) {
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    bytes.reserve(size);
    for (const QString& l : lines) {
        const qsizetype at = bytes.size();
        bytes.resize(at + l.size());
        if (!EncodeCp1251(l, bytes.data() + at)) {
            bytes.truncate(at);
            bytes += ToCp1251(l);
        }
        bytes += "\r\n";
    }
    GuardKind(bytes);
    return bytes;
}

bool WriteTextChunks(TFileState& files, const QString& path,
                     const std::function<bool(QByteArray& chunk)>& next) {
    // The first chunk given is held back, with the chunks after it, until its first 4 KB and the bytes held
    // tell that the whole file is code page 1251 (what begins it is no mark, and its bytes are not valid
    // UTF-8), or the bytes end; then the guard goes in front where it must, and the rest is passed on.
    bool decided = false, ended = false;
    return WriteChunks(files, path, [&](QByteArray& chunk) {
        if (ended) return false;
        if (decided) return next(chunk);
        QByteArray held, more;
        while (!ended) {
            more.resize(0);
            ended = !next(more);
            held += more;
            if (held.size() >= 4096 && (KindByBeginning(held) != FileKind::Cp1251 || !ScanUtf8(held).Valid))
                break;
        }
        decided = true;
        GuardKind(held);
        chunk = std::move(held);
        return !chunk.isEmpty();
    });
}

bool WriteLinesCp1251(TFileState& files, const QString& path, const QStringList& lines) {
    return WriteBytes(files, path, LinesCp1251(lines));
}

} // namespace Text

#pragma once
// Reading and writing the desk's text files: code page 1251, lines ending CR LF. A write goes to a temporary
// file that is synced to the disk before it replaces the previous file, so a failed write keeps that file
// whole and the desk is told which file failed and why. A read refuses what is not code page 1251 text.
#include "base/Prompts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace Text {

// Syncs an open file's data to the disk: 0, or the errno value of the failure.
int SyncToDisk(int fd);
using SyncFunction = int (*)(int fd);

// What the readers and writers of one desk share: the files refused by a reader, the command's write
// failures still to be told, and the sync every write uses. The desk owns one (TDeskIo::Files); a table or
// work file given none keeps one of its own.
struct TFileState {
    // Files refused by a reader, by their absolute path: no write replaces them until they are read.
    QSet<QString> Refused;
    // Files whose control characters a reader dropped and has told the desk of, by their absolute path.
    QSet<QString> ControlsTold;
    struct Failure {
        QString Path;
        QString Reason;
        bool Existed = false;
    };
    // The failures collected while a WriteFailureScope lives, and how many scopes live.
    QList<Failure> Pending;
    int ScopeDepth = 0;
    // True while a failure message is on screen: what fails then is not shown over it.
    bool ShowingFailure = false;
    // The sync every write uses; tests put in one that fails, benchmarks may put in one that does nothing.
    SyncFunction Sync = SyncToDisk;
    // The prompts a reader or writer asks and tells through; none given: every question takes the safe
    // answer.
    IPrompts* Prompts = nullptr;
    IPrompts& Ask() const { return Prompts ? *Prompts : Unanswered; }
    mutable UnansweredPrompts Unanswered;
};

// What a file's bytes hold.
enum class FileKind { Cp1251, Utf8, Utf16, Binary };
// UTF-16: a UTF-16 byte order mark, or a NUL in every second byte of the first kilobyte. Binary: more than
// 1 % NUL or other control bytes (not CR, LF, Tab) in the first 4 KB. UTF-8: the UTF-8 byte order mark
// (behind any NUL bytes, which the readers drop), or valid UTF-8 holding at least one multi-byte character.
// Anything else is taken for code page 1251.
FileKind DetectFileKind(QByteArrayView bytes);

// The first line of a desk's text file whose bytes would otherwise be taken for another kind of file (a
// first text beginning "юя", "яю" or "п»ї", which are byte order marks, or a file that is valid UTF-8 as a
// whole): the byte 0x98, the one byte of code page 1251 without a character, which no text is written as.
// The readers below skip it.
inline constexpr char KindGuardLine[] = "\x98\r\n";
// Puts KindGuardLine in front of bytes that DetectFileKind would take for UTF-8 or UTF-16.
void GuardKind(QByteArray& bytes);
// The bytes after a first KindGuardLine, or all of them.
QByteArrayView WithoutKindGuard(QByteArrayView bytes);

enum class ReadStatus { Ok, Missing, Failed, Refused };

// Every reader below drops from a code page 1251 file the bytes that never stand in a field or an entry:
// NUL, the other control characters apart from CR and LF (Tab and DEL among them) and 0x98 (U+0098, a
// control character too). Any but NUL are told to the desk once per file, naming it; the save writes the
// file without them. A first KindGuardLine is skipped. From a file read as UTF-8 the same characters go,
// with U+0080..U+009F.

// Reads the whole file and decodes it from code page 1251. `Missing` when it does not
// exist, `Failed` when it cannot be read, `Refused` when it is UTF-16, binary or UTF-8: the desk is told,
// naming the file (with `tellOnce` only when the file was not refused already), and until the file is read
// again no write replaces it.
ReadStatus ReadCp1251(TFileState& files, const QString& path, QString& text, bool tellOnce = false);
// The same, leaving the text undecoded: its bytes with those bytes dropped.
ReadStatus ReadCp1251Bytes(TFileState& files, const QString& path, QByteArray& cp1251, bool tellOnce = false);

// Reads a tournament file. A UTF-8 file asks whether to read it as UTF-8; "Нет" refuses it. Read so, it is
// refused when it holds characters that code page 1251 cannot carry, which are named with their rows.
// Otherwise as ReadCp1251.
ReadStatus ReadCp1251OrUtf8(TFileState& files, const QString& path, QString& text);
// The same, leaving a code page 1251 file undecoded: its bytes (NUL dropped) in `cp1251` and `text` empty,
// or a file read as UTF-8 in `text` and `cp1251` empty.
ReadStatus ReadCp1251OrUtf8(TFileState& files, const QString& path, QByteArray& cp1251, QString& text);

// Reads a tournament file as ReadCp1251OrUtf8 does, except that a code page 1251 file is never whole in
// memory: its bytes (NUL dropped) are given to `piece` in pieces, each ending after a line end (the last
// where the file ends), with the file's size; `pieceSize` is the bytes read at a time. A file read as UTF-8
// (or found to be UTF-8 only at its end) comes whole in `text` instead, decoded, and `whole` is set: the
// pieces given before, like those given before a failure, are to be dropped.
using PieceFunction = std::function<void(QByteArrayView piece, qint64 fileSize)>;
ReadStatus ReadCp1251OrUtf8InPieces(TFileState& files, const QString& path, const PieceFunction& piece,
                                    QString& text, bool& whole, qsizetype pieceSize = qsizetype(1) << 18);

// True for a file a reader refused and that has not been read since.
bool IsRefused(const TFileState& files, const QString& path);

// Writes every line followed by CR LF (KindGuardLine first where GuardKind puts it). On failure the previous
// file stays as it was, the desk is told which file could not be written and why (at once, or at the end of
// the command's WriteFailureScope), and false is returned.
bool WriteLinesCp1251(TFileState& files, const QString& path, const QStringList& lines);
// The bytes WriteLinesCp1251 writes for the lines (a character the code page lacks as its substitute).
QByteArray LinesCp1251(const QStringList& lines);
// Writes the bytes the same way: a temporary file, flushed and synced, then put in place of the old one.
bool WriteBytes(TFileState& files, const QString& path, const QByteArray& bytes);
// The same, with the bytes made piece by piece while they are written: `next` fills the piece it is given
// (cleared) and returns false when there is nothing more, so a large file is never whole in memory.
bool WriteChunks(TFileState& files, const QString& path, const std::function<bool(QByteArray& chunk)>& next);
// WriteChunks for a desk's text file in code page 1251 whose chunks end at line ends: KindGuardLine goes
// first where GuardKind would put it before the whole bytes. The chunks are held back only while the bytes
// so far would read as UTF-8.
bool WriteTextChunks(TFileState& files, const QString& path,
                     const std::function<bool(QByteArray& chunk)>& next);

// A command that writes several files: while one lives, write failures are collected and the outermost
// scope shows them in one message when it ends (a file that fails twice is named once). Outside any scope a
// failure is shown at once. A failure while such a message is on screen is not shown again.
class WriteFailureScope {
public:
    explicit WriteFailureScope(TFileState& files);
    ~WriteFailureScope();
    WriteFailureScope(const WriteFailureScope&) = delete;
    WriteFailureScope& operator=(const WriteFailureScope&) = delete;

private:
    TFileState& Files;
};

// The reason of a failed write for an errno value, in Russian ("на диске нет места", ...).
QString WriteErrorReason(int error);

} // namespace Text

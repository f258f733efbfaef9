#include "base/TextFile.h"
#include "base/Text.h"
#include "support/TestSupport.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Text;

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// While it lives every sync of a file written with the state fails with the given errno value.
struct FailingSync {
    // The working function is saved in the initializer list, before the body replaces it. Guards
    // on one state must end in reverse order, or the wrong function is put back.
    FailingSync(TFileState& files, int error) : Files(files), Previous(files.Sync) {
        Error = error;
        // The lambda captures nothing and can reach Error only because it is static. All living
        // guards therefore share one value: a second guard with another errno also changes what
        // the first one returns.
        Files.Sync = [](int) { return Error; };
    }
    ~FailingSync() { Files.Sync = Previous; }
    static inline int Error = 0;
    TFileState& Files;
    SyncFunction Previous;
};

// A folder nobody may write in while it lives: without the write permission, or for the superuser, who
// writes anyway, immutable. `Done` is false where neither can be had.
struct ReadOnlyFolder {
    // Takes the write permission away first and tries the immutable flag only if a probe can still
    // be created. Callers must look at Done before relying on the folder being closed.
    explicit ReadOnlyFolder(const QString& path) : Path(path) {
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::ExeOwner);
        if (!Writable()) {
            Done = true;
            return;
        }
        Immutable = SetImmutable(true);
        // The flag being accepted is not taken as enough; a second probe has to fail as well.
        Done = Immutable && !Writable();
    }
    ~ReadOnlyFolder() {
        // The flag goes first, because Linux refuses to change the permissions of an immutable
        // folder.
        if (Immutable) SetImmutable(false);
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Finds out by creating a file, since permission bits say nothing about what the superuser may
    // do. The probe is removed again if it could be made.
    bool Writable() const {
        QFile probe(Path + "/probe");
        const bool ok = probe.open(QIODevice::WriteOnly);
        if (ok) probe.remove();
        return ok;
    }
    bool SetImmutable(bool on) const {
        const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        // The present flags are read first and only the immutable bit is changed, so other
        // attributes of the folder survive. A file system without these flags fails here, and the
        // result is false.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString Path;
    bool Immutable = false;
    bool Done = false;
};

// Copies the code units as they lie in memory, two bytes each, so the result is little-endian on a
// little-endian machine: "1;" gives 31 00 3B 00. The byte count is therefore twice the QString's
// size.
QByteArray Utf16Le(const char* utf8, bool bom) {
    const QString s = QString::fromUtf8(utf8);
    QByteArray b = bom ? QByteArray("\xFF\xFE") : QByteArray();
    b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return b;
}

} // namespace

TEST(FileKind, IsToldByTheFirstBytes) {
    QByteArray fewNuls = Cp("1;Петров;Иван;Юг;\r\n").repeated(20);
    fewNuls[5] = '\0';
    QByteArray manyControls = Cp("1;Петров;Иван;Юг;\r\n").repeated(5);
    manyControls[3] = '\x01';
    manyControls[30] = '\x1b';
    QByteArray controlsAfter4K = QByteArray(4096, 'a') + QByteArray(100, '\x02');
    const struct {
        const char* Trace;
        QByteArray Bytes;
        FileKind Kind;
    } cases[] = {
        {"empty", QByteArray(), FileKind::Cp1251},
        {"code page 1251", Cp("1;Петров;Иван;«Юг»;№ 5;\r\n"), FileKind::Cp1251},
        {"ASCII only", "1;Ivanov;\r\n\t\r\n", FileKind::Cp1251},
        {"UTF-16 LE with its mark", Utf16Le("1;Петров;", true), FileKind::Utf16},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0a", 4), FileKind::Utf16},
        {"UTF-16 without a mark, Latin", Utf16Le("1;Ivanov;Ivan;\r\n", false), FileKind::Utf16},
        {"UTF-16 without a mark, Cyrillic", Utf16Le("1;Петров;Иван;\r\n", false), FileKind::Binary},
        {"one NUL in 380 bytes", fewNuls, FileKind::Cp1251},
        {"two controls in 95 bytes", manyControls, FileKind::Binary},
        {"controls after the first 4 KB", controlsAfter4K, FileKind::Cp1251},
        {"only NULs", QByteArray(50, '\0'), FileKind::Binary},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "1;Ivanov;\r\n",
         FileKind::Utf8},
        {"UTF-8 Cyrillic", "1;\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2;\r\n", FileKind::Utf8},
        {"cut UTF-8 at the end", "1;\xD0\x9F\xD0", FileKind::Cp1251},
        {"1251 pair that looks like UTF-8 is not enough", Cp("Р«x Петров"), FileKind::Cp1251},
        // NUL bytes are dropped before the text is read: the mark behind them is the file's.
        {"NUL bytes before the UTF-8 mark",
         QByteArray("\0\xEF\xBB\xBF", 4) + Cp("1;Петров;\r\n").repeated(100), FileKind::Utf8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectFileKind(c.Bytes), c.Kind) << c.Trace;
}

TEST(TextFileRead, FilesThatAreNotCp1251TextAreRefusedNamingTheFileAndKeptAsTheyAre) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Says;
    } cases[] = {
        {"u16.lst", Utf16Le("Динамо\r\n", true), "в кодировке UTF-16"},
        {"u16b.lst", Utf16Le("Dinamo\r\nStart\r\n", false), "в кодировке UTF-16"},
        {"bin.lst",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                    16),
         "не является текстовым файлом"},
        {"u8.lst", QByteArray("\xD0\x94\xD0\xB8\xD0\xBD\xD0\xB0\xD0\xBC\xD0\xBE\r\n"), "в кодировке UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        answers.Log.clear();
        dir.Write(c.Name, c.Bytes);
        // Filled beforehand to show that a refusal empties the caller's text and does not leave
        // the old one.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(ReadCp1251(dir.Io.Files, dir.Path(c.Name), text), ReadStatus::Refused);
        EXPECT_TRUE(text.isEmpty());
        ASSERT_EQ(answers.Log.size(), 1);
        EXPECT_TRUE(answers.LastText().contains("\"" + dir.Path(c.Name) + "\""));
        EXPECT_TRUE(answers.LastText().contains(U(c.Says))) << answers.LastText().toStdString();
        EXPECT_TRUE(IsRefused(dir.Io.Files, dir.Path(c.Name)));

        // Until it is read, no write replaces it.
        EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path(c.Name), {QStringLiteral("new")}));
        EXPECT_EQ(dir.Read(c.Name), c.Bytes);
        // The refused write adds a message of its own to the one from the read.
        ASSERT_EQ(answers.Log.size(), 2);
        EXPECT_TRUE(answers.LastText().contains(U("Прежнее содержимое файла сохранено.")));
    }

    // Put right by hand and read again, the file is the desk's once more.
    dir.Write("u8.lst", Cp("Динамо\r\n"));
    QString text;
    // This successful read lifts the refusal kept for the path; without it the write below would
    // still be turned down.
    EXPECT_EQ(ReadCp1251(dir.Io.Files, dir.Path("u8.lst"), text), ReadStatus::Ok);
    EXPECT_EQ(text, U("Динамо\r\n"));
    EXPECT_TRUE(WriteLinesCp1251(dir.Io.Files, dir.Path("u8.lst"), {U("Спартак")}));
    EXPECT_EQ(dir.Read("u8.lst"), Cp("Спартак\r\n"));

    // Told once when asked to.
    answers.Log.clear();
    // The last argument silences the message only: the status is Refused all the same.
    EXPECT_EQ(ReadCp1251(dir.Io.Files, dir.Path("bin.lst"), text, true), ReadStatus::Refused);
    EXPECT_TRUE(answers.Log.isEmpty());
}

TEST(TextFileRead, AFewNulBytesAreDroppedAndMissingIsNotRefused) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    // The twenty extra rows bring the file to 189 bytes, so the single NUL is about half a percent
    // of it and does not make it binary.
    const QByteArray bytes = Cp("Дин") + QByteArray(1, '\0') + Cp("амо\r\n") + Cp("Спартак\r\n").repeated(20);
    dir.Write("a.lst", bytes);
    QString text;
    ASSERT_EQ(ReadCp1251(dir.Io.Files, dir.Path("a.lst"), text), ReadStatus::Ok);
    EXPECT_TRUE(text.startsWith(U("Динамо\r\nСпартак\r\n")));
    EXPECT_EQ(ReadCp1251(dir.Io.Files, dir.Path("none.lst"), text), ReadStatus::Missing);
    // A missing file must not count as refused, or it could not be created by a later write.
    EXPECT_FALSE(IsRefused(dir.Io.Files, dir.Path("none.lst")));
    EXPECT_TRUE(answers.Log.isEmpty());
}

TEST(TextFileRead, Utf8TournamentIsReadOnlyWhenTheDeskSaysSoAndEveryCharacterFits) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    const QByteArray fits = QString::fromUtf8("\xEF\xBB\xBF"
                                              "1;Петров;Иван;«Юг»;\r\n")
                                .toUtf8();
    dir.Write("fits.trn", fits);

    // Answers the question asked by the next read. Declining is a refusal like any other, with the
    // text left empty.
    answers.Answers = {Answer::No};
    QString text;
    EXPECT_EQ(ReadCp1251OrUtf8(dir.Io.Files, dir.Path("fits.trn"), text), ReadStatus::Refused);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(answers.Log.size(), 1);
    EXPECT_EQ(answers.Log[0].Text, U("Файл \"") + dir.Path("fits.trn") +
                                       U("\" записан в кодировке UTF-8.\r\nПрочитать его в этой кодировке?"));
    EXPECT_EQ(answers.Log[0].IconKind, Icon::Question);
    EXPECT_EQ(answers.Log[0].ButtonSet, Buttons::YesNo);

    answers.Answers = {Answer::Yes};
    EXPECT_EQ(ReadCp1251OrUtf8(dir.Io.Files, dir.Path("fits.trn"), text), ReadStatus::Ok);
    EXPECT_EQ(text, U("1;Петров;Иван;«Юг»;\r\n"));
    // Accepting the encoding also clears the refusal that the declined read left on this path.
    EXPECT_FALSE(IsRefused(dir.Io.Files, dir.Path("fits.trn")));
    EXPECT_EQ(dir.Read("fits.trn"), fits); // reading writes nothing

    // Characters the code page cannot carry are named, whole, with their rows; nothing is read.
    const QByteArray bytes = U("1;Петров;\r\n2;Ли 李;Ян 李;😀;\n3;Сидоров;\r4;Zoë Łukasz;\r\n").toUtf8();
    dir.Write("wide.trn", bytes);
    answers.Log.clear();
    answers.Answers = {Answer::Yes};
    EXPECT_EQ(ReadCp1251OrUtf8(dir.Io.Files, dir.Path("wide.trn"), text), ReadStatus::Refused);
    EXPECT_TRUE(text.isEmpty());
    // The first entry is the question, answered with Yes; the second tells why the file is refused
    // even so.
    ASSERT_EQ(answers.Log.size(), 2);
    // CR LF, LF and a lone CR each end a row, which makes the row of "Zoë" the fourth. 李 stands
    // twice in row 2 but is named once, and 😀, a surrogate pair in UTF-16, is named as the one
    // character U+1F600.
    EXPECT_EQ(answers.Log[1].Text,
              U("Файл \"") + dir.Path("wide.trn") +
                  U("\" не открыт: в нём есть знаки, которых нет в кодировке Windows-1251.\r\n"
                    "строка 2: 李 (U+674E), 😀 (U+1F600)\r\n"
                    "строка 4: ë (U+00EB), Ł (U+0141)"));
    EXPECT_EQ(dir.Read("wide.trn"), bytes);
    EXPECT_TRUE(IsRefused(dir.Io.Files, dir.Path("wide.trn")));

    // A code page 1251 file is not asked about.
    dir.Write("cp.trn", Cp("1;Петров;\r\n"));
    answers.Log.clear();
    EXPECT_EQ(ReadCp1251OrUtf8(dir.Io.Files, dir.Path("cp.trn"), text), ReadStatus::Ok);
    EXPECT_EQ(text, U("1;Петров;\r\n"));
    EXPECT_TRUE(answers.Log.isEmpty());
}

// What a reading in pieces gave: the pieces, the file sizes told with them, and what it returned.
struct Pieces {
    QList<QByteArray> Given;
    QList<qint64> Sizes;
    QString Text;
    // When set, the complete text is in Text, and the tests compare that and leave Given aside.
    bool Whole = false;
    ReadStatus Status = ReadStatus::Failed;
    // The bytes of all pieces in the order they came; a file that gave no piece yields an empty
    // array.
    QByteArray Joined() const { return Given.isEmpty() ? QByteArray() : Given.join(); }
};

Pieces ReadInPieces(TFileState& files, const QString& path, qsizetype pieceSize) {
    Pieces p;
    p.Status = ReadCp1251OrUtf8InPieces(
        files, path,
        [&](QByteArrayView piece, qint64 size) {
            // Copied, because the view owns no bytes and need not stay valid after the callback
            // returns.
            p.Given.append(piece.toByteArray());
            p.Sizes.append(size);
        },
        p.Text, p.Whole, pieceSize);
    return p;
}

TEST(TextFileRead, InPiecesTheBytesOfAWholeReadComeCutAfterLineEnds) {
    // Line ends of every kind where the pieces end, a CR LF split by a read, NUL bytes, a line longer than
    // a piece, a last line without its end; read a byte at a time and in pieces of several sizes.
    TempAppDir dir;
    // Longer than each piece size below except 1 << 18, so a piece has to grow beyond the size
    // asked for until the line ends.
    QByteArray longLine(9000, 'x');
    // In the third file 500 rows of 11 bytes put the NULs at 5500 bytes and later. Its tail holds
    // CR NUL LF, which becomes a CR LF once the NUL is dropped and then must not be split either.
    // The length 15 is given because the literal contains NULs.
    const QList<QByteArray> files{
        Cp("1;Петров;\r\n2;Ким;\n3;Юг;\r4;Ёж;\r\n"),
        Cp("\r\n\r\r\n\n;;;;\r") + longLine + Cp("\r\nПоследняя строка без конца"),
        // NUL bytes past the first kilobytes, where they do not make the file binary
        Cp("1;Петров;\r\n").repeated(500) + QByteArray("a\0b;\r\n\0\0;c\r\0\nd\0", 15),
        QByteArray(),
    };
    for (int k = 0; k < files.size(); ++k) {
        const QString name = QStringLiteral("f%1.trn").arg(k);
        dir.Write(name, files[k]);
        QByteArray whole;
        // The whole read is the reference: the joined pieces must equal its bytes for every size.
        ASSERT_EQ(ReadCp1251Bytes(dir.Io.Files, dir.Path(name), whole), ReadStatus::Ok);
        for (const qsizetype size : {1, 2, 3, 7, 64, 4096, 1 << 18}) {
            SCOPED_TRACE(name.toStdString() + " in pieces of " + std::to_string(size));
            const Pieces p = ReadInPieces(dir.Io.Files, dir.Path(name), size);
            EXPECT_EQ(p.Status, ReadStatus::Ok);
            EXPECT_FALSE(p.Whole);
            EXPECT_EQ(p.Joined(), whole);
            for (int i = 0; i < p.Given.size(); ++i) {
                // The size told with a piece is that of the file on disk, NUL bytes included, and
                // is the same for each piece.
                EXPECT_EQ(p.Sizes[i], files[k].size());
                // The last piece may end without a line end and has no successor, so the checks
                // below, which look at piece i + 1, stop before it.
                if (i + 1 == p.Given.size()) break;
                // Each piece but the last ends after a line end, and a CR LF is never split.
                ASSERT_FALSE(p.Given[i].isEmpty());
                EXPECT_TRUE(p.Given[i].endsWith('\n') || p.Given[i].endsWith('\r')) << i;
                // A lone CR is a line end too, so a piece may end with it, but not when the next
                // byte is the LF that belongs to it.
                if (p.Given[i].endsWith('\r')) {
                    EXPECT_FALSE(p.Given[i + 1].startsWith('\n')) << i;
                }
            }
        }
    }
}

TEST(TextFileRead, InPiecesTheKindOfTheFileIsFoundAsByAWholeRead) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    // UTF-8 known only at the end, after many pieces: the desk is asked, and the text comes whole.
    const QByteArray late = QByteArray(20000, 'a') + "\r\n1;" + U("Пётр").toUtf8() + ";\r\n";
    dir.Write("late.trn", late);
    answers.Answers = {Answer::Yes};
    Pieces p = ReadInPieces(dir.Io.Files, dir.Path("late.trn"), 64);
    EXPECT_EQ(p.Status, ReadStatus::Ok);
    EXPECT_TRUE(p.Whole);
    EXPECT_EQ(p.Text, QString::fromUtf8(late));
    // The question comes once for the file, however many pieces were read.
    EXPECT_EQ(answers.Log.size(), 1);
    answers.Answers = {Answer::No};
    p = ReadInPieces(dir.Io.Files, dir.Path("late.trn"), 64);
    EXPECT_EQ(p.Status, ReadStatus::Refused);
    // A declined file hands over no whole text, so the flag stays false.
    EXPECT_FALSE(p.Whole);
    EXPECT_TRUE(IsRefused(dir.Io.Files, dir.Path("late.trn")));

    // A byte that is not UTF-8 late in a file of UTF-8 letters: code page 1251, nothing asked.
    const QByteArray mixed = U("Пётр;\r\n").toUtf8().repeated(500) + Cp("Ёж;\r\n");
    // The UTF-8 rows take 5500 bytes; then "Ё" of the last row is the byte A8, which cannot begin
    // a UTF-8 character. That one byte decides for code page 1251, and all the earlier rows are
    // given as the bytes they are.
    dir.Write("mixed.trn", mixed);
    answers.Log.clear();
    p = ReadInPieces(dir.Io.Files, dir.Path("mixed.trn"), 7);
    EXPECT_EQ(p.Status, ReadStatus::Ok);
    EXPECT_FALSE(p.Whole);
    EXPECT_EQ(p.Joined(), mixed);
    EXPECT_TRUE(answers.Log.isEmpty());

    // A NUL inside a letter of a file that is UTF-8 once NUL bytes are dropped: code page 1251, as a whole
    // read decides, nothing asked.
    const QByteArray nul = U("Пётр;\r\n").toUtf8().repeated(300) + QByteArray("\xD0\0\x9F;\r\n", 6);
    // The last row is D0 00 9F: without its NUL it would be D0 9F, a valid "П", but as it stands
    // in the file it is broken UTF-8.
    dir.Write("nul.trn", nul);
    QString expected;
    ASSERT_EQ(ReadCp1251(dir.Io.Files, dir.Path("nul.trn"), expected), ReadStatus::Ok);
    p = ReadInPieces(dir.Io.Files, dir.Path("nul.trn"), 7);
    EXPECT_EQ(p.Status, ReadStatus::Ok);
    // Here the text comes whole although nothing was asked, so a caller has to look at Whole even
    // for code page 1251.
    EXPECT_TRUE(p.Whole);
    EXPECT_EQ(p.Text, expected);
    EXPECT_TRUE(answers.Log.isEmpty());

    // UTF-16 and binary files are refused by what begins them, however small the pieces.
    dir.Write("wide.trn", QByteArray("\xFF\xFE"
                                     "1\0;\0\r\0\n\0",
                                     10));
    dir.Write("binary.trn", QByteArray(3000, '\x01') + Cp("1;Петров;\r\n"));
    for (const char* name : {"wide.trn", "binary.trn"}) {
        p = ReadInPieces(dir.Io.Files, dir.Path(QLatin1String(name)), 1);
        EXPECT_EQ(p.Status, ReadStatus::Refused) << name;
        // No piece may have been given before the refusal, so the receiver never has to take back
        // rows of such a file.
        EXPECT_TRUE(p.Given.isEmpty()) << name;
    }
    EXPECT_EQ(ReadInPieces(dir.Io.Files, dir.Path("none.trn"), 64).Status, ReadStatus::Missing);
}

TEST(TextFileWrite, WhatTheDeskWritesReadsBackAsItWasWrittenAndIsNeverTakenForAnotherKind) {
    // Texts whose code page 1251 bytes begin like a byte order mark ("юя" FE FF, "яю" FF FE, "п»ї" EF BB BF)
    // or are valid UTF-8 as a whole ("Рњ" is D0 9C, "М" in UTF-8) get the guard line in front; any other
    // file is written byte for byte as before.
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    const struct {
        const char* Trace;
        QStringList Lines;
        bool Guarded;
    } cases[] = {
        {"UTF-16 big-endian mark", {U("юяКоманда"), U("Динамо")}, true},
        {"UTF-16 little-endian mark", {U("яю"), U("Динамо")}, true},
        {"UTF-8 mark", {U("п»їИванов;Пётр;"), U("Динамо")}, true},
        {"valid UTF-8 as a whole", {U("Рњ;Ivanov;"), U("РњРЅ"), U("WEIGHT BEGIN")}, true},
        {"ordinary", {U("Динамо"), U("юя"), U("1;Рњ;")}, false},
        {"ASCII only", {U("Dinamo"), U("")}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Trace);
        const QString path = dir.Path("f.lst");
        ASSERT_TRUE(WriteLinesCp1251(dir.Io.Files, path, c.Lines));
        const QByteArray bytes = dir.Read("f.lst");
        QByteArray plain;
        for (const QString& l : c.Lines)
            plain += ToCp1251(l) + "\r\n";
        EXPECT_EQ(bytes, c.Guarded ? KindGuardLine + plain : plain);
        EXPECT_EQ(DetectFileKind(bytes), FileKind::Cp1251);
        QString text;
        ASSERT_EQ(ReadCp1251(dir.Io.Files, path, text), ReadStatus::Ok);
        EXPECT_EQ(SplitLines(text), c.Lines);
        const Pieces p = ReadInPieces(dir.Io.Files, path, 3);
        EXPECT_EQ(p.Status, ReadStatus::Ok);
        EXPECT_EQ(p.Joined(), plain);
    }
    EXPECT_TRUE(answers.Log.isEmpty());

    // Written in chunks, a file that is UTF-8 only as a whole is known at its end, and one that is not
    // as soon as that shows; what begins it is known from its first chunk.
    const auto writeChunks = [&](const QList<QByteArray>& chunks) {
        qsizetype next = 0;
        EXPECT_TRUE(WriteTextChunks(dir.Io.Files, dir.Path("c.trn"), [&](QByteArray& chunk) {
            if (next == chunks.size()) return false;
            chunk = chunks[next++];
            return true;
        }));
        return dir.Read("c.trn");
    };
    const QByteArray utf8 = Cp("Рњ;\r\n").repeated(2000), ordinary = Cp("Ив;\r\n").repeated(2000);
    EXPECT_EQ(writeChunks({utf8, utf8, utf8}), KindGuardLine + utf8 + utf8 + utf8);
    EXPECT_EQ(writeChunks({utf8, utf8, ordinary}), utf8 + utf8 + ordinary);
    EXPECT_EQ(writeChunks({Cp("яю;\r\n") + ordinary, ordinary}),
              KindGuardLine + Cp("яю;\r\n") + ordinary + ordinary);
    EXPECT_EQ(writeChunks({ordinary, utf8}), ordinary + utf8);
    EXPECT_EQ(writeChunks({}), QByteArray());
}

TEST(TextFileRead, ControlCharactersAreDroppedWithANoteOncePerFile) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    const QByteArray bytes = Cp("Дин\x7f"
                                "амо\r\nСпар\tтак\x01\r\n") +
                             "\x98" + Cp("Юг\r\n") + QByteArray(1, '\0') + Cp("Север\r\n").repeated(600);
    dir.Write("a.lst", bytes);
    QString text;
    ASSERT_EQ(ReadCp1251(dir.Io.Files, dir.Path("a.lst"), text), ReadStatus::Ok);
    EXPECT_TRUE(text.startsWith(U("Динамо\r\nСпартак\r\nЮг\r\nСевер\r\n")));
    ASSERT_EQ(answers.Log.size(), 1);
    EXPECT_EQ(answers.Log[0].Text, U("В файле \"") + dir.Path("a.lst") +
                                       U("\" есть управляющие знаки (4), которых не может быть в полях. "
                                         "Программа их пропустила; при записи файла их в нём не будет."));
    ASSERT_EQ(ReadCp1251(dir.Io.Files, dir.Path("a.lst"), text), ReadStatus::Ok);
    const Pieces p = ReadInPieces(dir.Io.Files, dir.Path("a.lst"), 5);
    EXPECT_EQ(FromCp1251(p.Joined()), text);
    EXPECT_EQ(answers.Log.size(), 1);
    // A UTF-8 tournament loses its control characters, U+0080..U+009F with them, as it is decoded.
    dir.Write("u.trn", U("1;Пётр\x7f;Ив").toUtf8() + "\xC2\x98" + U("ан;\r\n").toUtf8() +
                           U("2;Ким;\r\n").toUtf8().repeated(100));
    answers.Answers = {Answer::Yes};
    ASSERT_EQ(ReadCp1251OrUtf8(dir.Io.Files, dir.Path("u.trn"), text), ReadStatus::Ok);
    EXPECT_TRUE(text.startsWith(U("1;Пётр;Иван;\r\n2;Ким;\r\n")));
    EXPECT_EQ(answers.Log.size(), 3);
}

TEST(TextFileWrite, AFailedSyncKeepsTheOldFileAndTellsWhy) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    dir.Write("cup.trn", Cp("1;Петров;\r\n"));
    {
        // The inner block limits the failing sync to these two writes, one over an existing file
        // and one to a new name.
        FailingSync sync(dir.Io.Files, EIO);
        EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("cup.trn"), {U("2;Сидоров;")}));
        EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("new.trn"), {U("2;Сидоров;")}));
    }
    EXPECT_EQ(dir.Read("cup.trn"), Cp("1;Петров;\r\n"));
    EXPECT_FALSE(dir.Exists("new.trn"));
    // Hidden files are listed too, so a temporary file left behind by a failed write would show
    // up.
    EXPECT_EQ(QDir(dir.Path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"cup.trn"});
    ASSERT_EQ(answers.Log.size(), 2);
    EXPECT_EQ(answers.Log[0].Text,
              U("Не удалось записать файл \"") + dir.Path("cup.trn") +
                  U("\": ошибка ввода-вывода диска.\r\nПрежнее содержимое файла сохранено."));
    // The sentence about the kept contents is absent, as new.trn did not exist before.
    EXPECT_EQ(answers.Log[1].Text,
              U("Не удалось записать файл \"") + dir.Path("new.trn") + U("\": ошибка ввода-вывода диска."));

    // With the sync working again the same write goes through.
    EXPECT_TRUE(WriteLinesCp1251(dir.Io.Files, dir.Path("cup.trn"), {U("2;Сидоров;")}));
    EXPECT_EQ(dir.Read("cup.trn"), Cp("2;Сидоров;\r\n"));
}

TEST(TextFileWrite, TheReasonSaysWhatWentWrong) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    QDir(dir.Path("")).mkpath("folder.trn");
    dir.Write("plain", "x");
    dir.Write("old.trn", "old\r\n");
    // SyncError 0 leaves the sync working, so those cases fail for the path or the size alone.
    // Existed tells whether the message must end with the sentence about the kept contents; it is
    // false for folder.trn, which exists but is a folder.
    const struct {
        const char* Trace;
        QString Path;
        int SyncError;
        bool Full;
        const char* Reason;
        bool Existed;
    } cases[] = {
        {"a folder of that name", dir.Path("folder.trn"), 0, false, "это имя папки, а не файла", false},
        {"no such folder", dir.Path("none/cup.trn"), 0, false, "папка файла не найдена", false},
        {"a file for a folder", dir.Path("plain/cup.trn"), 0, false, "папка файла не найдена", false},
        {"the disk full", dir.Path("old.trn"), 0, true, "файл слишком велик для диска", true},
        {"no space at the sync", dir.Path("old.trn"), ENOSPC, false, "на диске нет места", true},
        {"a read-only disk", dir.Path("old.trn"), EROFS, false, "диск доступен только для чтения", true},
        {"no right", dir.Path("old.trn"), EACCES, false, "нет права на запись в папку или в файл", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Trace);
        answers.Log.clear();
        bool ok = true;
        {
            // Optionals, so that only the fault a case names is set up. Both are undone at the end
            // of the block, before the results are checked.
            std::optional<FailingSync> sync;
            if (c.SyncError) sync.emplace(dir.Io.Files, c.SyncError);
            std::optional<FileSizeLimit> full;
            if (c.Full) full.emplace(100);
            // The line takes 302 bytes with its CR LF, well over the limit of 100 set for the full
            // disk.
            ok = WriteLinesCp1251(dir.Io.Files, c.Path, {QString(300, u'x')});
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(answers.Log.size(), 1);
        QString expected = U("Не удалось записать файл \"") + c.Path + "\": " + U(c.Reason) + ".";
        if (c.Existed) expected += U("\r\nПрежнее содержимое файла сохранено.");
        EXPECT_EQ(answers.LastText(), expected);
    }
    // Checked after all cases: none of the four failed writes to old.trn may have changed it.
    EXPECT_EQ(dir.Read("old.trn"), QByteArray("old\r\n"));
}

TEST(TextFileWrite, AReadOnlyFolderIsToldAsNoRightToWrite) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    QDir(dir.Path("")).mkdir("ro");
    dir.Write("ro/cup.trn", "old\r\n");
    bool written = true;
    {
        // Lives only for the write, so that the folder is writable again when the test's files are
        // cleared away.
        const ReadOnlyFolder ro(dir.Path("ro"));
        // Skipping returns from the test at once; the destructor of `ro` still runs and gives the
        // permissions back.
        if (!ro.Done) GTEST_SKIP() << "no folder can be made read-only here";
        written = WriteLinesCp1251(dir.Io.Files, dir.Path("ro/cup.trn"), {"new"});
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.Read("ro/cup.trn"), QByteArray("old\r\n"));
    EXPECT_EQ(answers.LastText(), U("Не удалось записать файл \"") + dir.Path("ro/cup.trn") +
                                      U("\": нет права на запись в папку или в файл.\r\nПрежнее содержимое "
                                        "файла сохранено."));
}

TEST(TextFileWrite, ACommandTellsItsFailuresInOneMessage) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    dir.Write("cup.trn", "old\r\n");
    // Declared outside the block of the command, because the write after the command has to fail
    // as well.
    FailingSync sync(dir.Io.Files, EROFS);
    {
        const WriteFailureScope command(dir.Io.Files);
        EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("cup.wrk"), {"a"}));
        {
            const WriteFailureScope inner(dir.Io.Files); // a part of the command
            EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("cup.trn"), {"b"}));
        }
        EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("cup.wrk"), {"c"})); // the same file again
        // Still silent although the inner scope has ended: its failure passed to the outer one,
        // and the message waits for the outermost to end.
        EXPECT_TRUE(answers.Log.isEmpty());
    }
    ASSERT_EQ(answers.Log.size(), 1);
    // Failures stand in the order they happened, and cup.wrk appears once though it failed twice.
    // Only cup.trn existed before, so only its part speaks of kept contents.
    EXPECT_EQ(answers.LastText(),
              U("Не удалось записать файл \"") + dir.Path("cup.wrk") +
                  U("\": диск доступен только для чтения.\r\n\r\nНе удалось записать файл \"") +
                  dir.Path("cup.trn") +
                  U("\": диск доступен только для чтения.\r\nПрежнее содержимое файла сохранено."));

    // Outside a command each failure is told at once; a scope without failures says nothing.
    { const WriteFailureScope nothing(dir.Io.Files); }
    EXPECT_EQ(answers.Log.size(), 1);
    EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("cup.wrk"), {"a"}));
    EXPECT_EQ(answers.Log.size(), 2);
}

TEST(TextFileWrite, AWriteFailingWhileTheMessageIsShownIsNotToldOverIt) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    FailingSync sync(dir.Io.Files, EIO);
    // The message takes the activation away from a window that writes when it loses it.
    int nested = 0;
    // Runs while the first message is shown and fails on the same file again. If that failure were
    // told too, its message would call this handler anew, and so on without end.
    answers.OnShow = [&](const ScriptedPrompts::Shown&) {
        ++nested;
        EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("Command.lst"), {"a"}));
    };
    EXPECT_FALSE(WriteLinesCp1251(dir.Io.Files, dir.Path("Command.lst"), {"a"}));
    // One call means that one message was shown; the nested failure still returned false to its
    // caller.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(answers.Log.size(), 1);
}

// Two states share nothing: what one refused the other writes, and a command's scope collects only the
// failures of its own state's writers.
TEST(TextFileState, EachStateKeepsItsOwnRefusalsAndFailures) {
    TempAppDir dir;
    TFileState other;
    // Both states are given the same scripted prompts, so messages from either land in one log.
    ScopedScriptedPrompts answers{&dir.Io.Files, &other};
    dir.Write("u16.lst", Utf16Le("Динамо\r\n", true));
    QString text;
    EXPECT_EQ(ReadCp1251(dir.Io.Files, dir.Path("u16.lst"), text), ReadStatus::Refused);
    EXPECT_TRUE(IsRefused(dir.Io.Files, dir.Path("u16.lst")));
    EXPECT_FALSE(IsRefused(other, dir.Path("u16.lst")));
    // This state never read the file, so it knows of no refusal and replaces the contents.
    EXPECT_TRUE(WriteLinesCp1251(other, dir.Path("u16.lst"), {"new"}));

    answers.Log.clear();
    FailingSync sync(other, EIO);
    {
        const WriteFailureScope command(dir.Io.Files);
        // Succeeds, because the failing sync was set on `other` alone.
        EXPECT_TRUE(WriteLinesCp1251(dir.Io.Files, dir.Path("a.lst"), {"a"}));
        EXPECT_FALSE(WriteLinesCp1251(other, dir.Path("b.lst"), {"b"}));
        EXPECT_EQ(answers.Log.size(), 1); // told at once: no scope of its state lives
    }
    // Closing the command adds nothing: the failure of `other` was not collected by it.
    EXPECT_EQ(answers.Log.size(), 1);
}

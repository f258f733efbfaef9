// The work file: the brackets, prize lists and draw tasks of every weight category, written as a whole
// and read back leniently.
#include "base/CommaText.h"
#include "support/TestSupport.h"
#include "tournaments/WFile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Names come out in the order of Categories, so a comparison checks order and number as well as
// spelling. It reads the store directly because the Get calls create a category that is not there
// and would hide a failed load.
QStringList Names(const TWorkFile& w) {
    QStringList n;
    for (const auto& c : w.Categories)
        n.append(c->Name);
    return n;
}

// A store of two categories as the bracket, the prize list and the draw task leave it.
void FillCup(TWorkFile& w) {
    // The getter returns a reference into the store, so assigning to it replaces the whole section
    // without a separate call to put it back.
    QStringList& chess = w.GetChessLines(U("60 кг"));
    chess = {U("Иванов П. ;3   /   1;"), U("nil;"), U("Петров И. ;0   /   0;")};
    w.GetPrizeLines(U("60 кг")) = {U("1. Иванов П.    [Север  Старт]"), "2.", "3.", "3.", "5.", "5."};
    // A draw task is one line of comma text. The two names contain blanks and are quoted, which
    // keeps the blank at their end; 16 has none and stays bare.
    w.GetTaskLines(U("60 кг")) = {Text::ToCommaText({U("Иванов П. "), U("Петров И. "), "16"})};
    // Only the bracket of 66 кг is filled, so its prize list and draw task stay empty and test
    // that empty sections are still written with their markers.
    w.GetChessLines(U("66 кг")) = {U("nil;")};
}

// WEIGHT lines and the category's name start at the margin, section markers are indented by two
// blanks and their contents by four. The tests pass this text through Cp before comparing it with
// the bytes on disk, so a change of a single blank or line end fails them.
const char* const CupFile = "WEIGHT BEGIN\r\n"
                            "60 кг\r\n"
                            "  CHESS BEGIN\r\n"
                            "    Иванов П. ;3   /   1;\r\n"
                            "    nil;\r\n"
                            "    Петров И. ;0   /   0;\r\n"
                            "  CHESS END\r\n"
                            "  PRIZE BEGIN\r\n"
                            "    1. Иванов П.    [Север  Старт]\r\n"
                            "    2.\r\n"
                            "    3.\r\n"
                            "    3.\r\n"
                            "    5.\r\n"
                            "    5.\r\n"
                            "  PRIZE END\r\n"
                            "  TASK BEGIN\r\n"
                            "    \"Иванов П. \",\"Петров И. \",16\r\n"
                            "  TASK END\r\n"
                            "WEIGHT END\r\n"
                            "WEIGHT BEGIN\r\n"
                            "66 кг\r\n"
                            "  CHESS BEGIN\r\n"
                            "    nil;\r\n"
                            "  CHESS END\r\n"
                            "  PRIZE BEGIN\r\n"
                            "  PRIZE END\r\n"
                            "  TASK BEGIN\r\n"
                            "  TASK END\r\n"
                            "WEIGHT END\r\n";

} // namespace

TEST(WorkFile, NameComesFromTheTournamentFile) {
    EXPECT_EQ(TWorkFile::NameFor("Cup.trn"), QStringLiteral("Cup.wrk"));
    EXPECT_EQ(TWorkFile::NameFor("Cup"), QStringLiteral("Cup.wrk"));
    // Two tournaments never share a work file, and a full stop in a folder's name stays.
    EXPECT_EQ(TWorkFile::NameFor(U("Кубок.2023.trn")), U("Кубок.2023.wrk"));
    EXPECT_EQ(TWorkFile::NameFor("/home/ivan.petrov/Valdor/cup.trn"),
              QStringLiteral("/home/ivan.petrov/Valdor/cup.wrk"));
    // The name has no extension, and its last full stop belongs to the folder. Cutting at that
    // stop would give C:\Desk.wrk, so the search for an extension must end at the last separator,
    // backslash included.
    EXPECT_EQ(TWorkFile::NameFor("C:\\Desk.97\\cup"), QStringLiteral("C:\\Desk.97\\cup.wrk"));
    EXPECT_EQ(TWorkFile::NameFor("./cup.trn"), QStringLiteral("./cup.wrk"));
}

TEST(WorkFile, SavesEveryBlockInTheFixedLayoutAndReadsItBack) {
    TempAppDir dir;
    TWorkFile w;
    // The name is set before the store is filled: setting another name loads that file, or empties
    // the store when there is none, and would discard the lines of FillCup.
    w.SetFileName(dir.Path("cup.wrk"));
    FillCup(w);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(dir.Read("cup.wrk"), Cp(CupFile));

    TWorkFile again;
    // Messages from both stores are collected from here on. The empty log at the end shows that
    // loading, and saving again, had nothing to report.
    ScopedScriptedPrompts answers{&dir.Io.Files, &w.FileState(), &again.FileState()};
    again.SetFileName(dir.Path("cup.wrk"));
    EXPECT_EQ(Names(again), (QStringList{U("60 кг"), U("66 кг")}));
    // The CHESS line keeps the blank that ends the short name.
    EXPECT_EQ(again.GetChessLines(U("60 кг")), w.GetChessLines(U("60 кг")));
    EXPECT_EQ(again.GetPrizeLines(U("60 кг")), w.GetPrizeLines(U("60 кг")));
    // The line is compared after splitting, so the check covers the three fields with their final
    // blanks. value(0) gives an empty string when the section is empty, which makes a failed load
    // a failed comparison instead of an index error.
    EXPECT_EQ(Text::FromCommaText(again.GetTaskLines(U("60 кг")).value(0)),
              (QStringList{U("Иванов П. "), U("Петров И. "), "16"}));
    // The empty sections of 66 кг are written back as they were.
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(dir.Read("cup.wrk"), Cp(CupFile));
    EXPECT_TRUE(answers.Log.isEmpty());
}

TEST(WorkFile, EmptyStoreSavesAsAnEmptyFile) {
    TempAppDir dir;
    TWorkFile w;
    dir.Write("cup.wrk", Cp(CupFile));
    w.SetFileName(dir.Path("cup.wrk"));
    // The file on disk still holds two categories while the store now has none. Saving must cut it
    // down to zero bytes, neither leaving the old text nor removing the file.
    w.Categories.clear();
    ASSERT_TRUE(w.Save());
    EXPECT_TRUE(QFileInfo::exists(dir.Path("cup.wrk")));
    EXPECT_EQ(dir.Read("cup.wrk"), QByteArray());
}

TEST(WorkFile, BlockWithThreeEmptySectionsVanishesAfterLoadAndSave) {
    TempAppDir dir;
    dir.Write("cup.wrk",
              Cp("WEIGHT BEGIN\r\n60 кг\r\n  CHESS BEGIN\r\n  CHESS END\r\n  PRIZE BEGIN\r\n"
                 "  PRIZE END\r\n  TASK BEGIN\r\n  TASK END\r\nWEIGHT END\r\n"
                 "WEIGHT BEGIN\r\n66 кг\r\n  CHESS BEGIN\r\n    nil;\r\n  CHESS END\r\n  PRIZE BEGIN\r\n"
                 "  PRIZE END\r\n  TASK BEGIN\r\n  TASK END\r\nWEIGHT END\r\n"));
    TWorkFile w;
    w.SetFileName(dir.Path("cup.wrk"));
    // The names are checked before any Get call, since asking for 60 кг would bring it back. The
    // block of 66 кг survives loading because one of its sections has a line.
    EXPECT_EQ(Names(w), QStringList{U("66 кг")});
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(dir.Read("cup.wrk"),
              Cp("WEIGHT BEGIN\r\n66 кг\r\n  CHESS BEGIN\r\n    nil;\r\n  CHESS END\r\n"
                 "  PRIZE BEGIN\r\n  PRIZE END\r\n  TASK BEGIN\r\n  TASK END\r\nWEIGHT END\r\n"));
    // Asking for a category makes it exist: the next save writes its empty block.
    w.GetTaskLines(U("60 кг"));
    ASSERT_TRUE(w.Save());
    // The new category goes to the end of the list, so 60 кг now follows 66 кг although it came
    // first in the file that was read.
    EXPECT_TRUE(
        dir.Read("cup.wrk").endsWith(Cp("WEIGHT BEGIN\r\n60 кг\r\n  CHESS BEGIN\r\n  CHESS END\r\n"
                                        "  PRIZE BEGIN\r\n  PRIZE END\r\n  TASK BEGIN\r\n  TASK END\r\n"
                                        "WEIGHT END\r\n")));
}

TEST(WorkFile, ReaderIsLenient) {
    const struct {
        const char* title;
        const char* file;
        const char* category;
        // A blank line inside a section is kept, so "nil;|" stands for two lines, the second
        // empty. An empty result matches both no lines and a single empty line.
        const char* chess; // lines joined with "|"
        const char* prize;
        const char* task;
    } cases[] = {
        {"markers and lines are trimmed",
         "x\r\n\t 60 кг \r\n CHESS BEGIN \r\n\t  nil;  \r\n\r\nCHESS END\t\r\n"
         "PRIZE BEGIN\r\n 1. \r\nPRIZE END\r\nWEIGHT END\r\n",
         "60 кг", "nil;|", "1.", ""},
        {"sections in any order, lines between them skipped",
         "WEIGHT BEGIN\r\n60 кг\r\nнечто\r\n  TASK BEGIN\r\n"
         "    a b 1\r\n  TASK END\r\nещё\r\n  CHESS BEGIN\r\n"
         "    nil;\r\n  CHESS END\r\nWEIGHT END\r\n",
         "60 кг", "nil;", "", "a b 1"},
        {"no END lines: everything to the end of the file",
         "WEIGHT BEGIN\r\n60 кг\r\n  PRIZE BEGIN\r\n    1.\r\n"
         "    2.\r\nWEIGHT END\r\nWEIGHT BEGIN\r\n",
         "60 кг", "", "1.|2.|WEIGHT END|WEIGHT BEGIN", ""},
        {"markers are case-sensitive",
         "WEIGHT BEGIN\r\n60 кг\r\n  chess begin\r\n    nil;\r\n  CHESS BEGIN\r\n"
         "    x;\r\n  chess end\r\n  CHESS END\r\nWEIGHT END\r\n",
         "60 кг", "x;|chess end", "", ""},
    };
    // The first case opens with "x", which passes because the line before a name is not compared
    // with the marker. In the third, PRIZE has no END line, so the later WEIGHT lines become prize
    // lines and no second category appears. In the last, "chess begin" opens nothing, so its
    // "nil;" is skipped, while "chess end" inside the open section is an ordinary line.
    for (const auto& c : cases) {
        TempAppDir dir;
        dir.Write("cup.wrk", Cp(c.file));
        TWorkFile w;
        w.SetFileName(dir.Path("cup.wrk"));
        // This must precede the Get calls, which would create the expected category if the reader
        // had missed it. A failure here ends the test, so the remaining cases do not run.
        ASSERT_EQ(Names(w), QStringList{U(c.category)}) << c.title;
        EXPECT_EQ(w.GetChessLines(U(c.category)).join(u'|'), U(c.chess)) << c.title;
        EXPECT_EQ(w.GetPrizeLines(U(c.category)).join(u'|'), U(c.prize)) << c.title;
        EXPECT_EQ(w.GetTaskLines(U(c.category)).join(u'|'), U(c.task)) << c.title;
    }
}

TEST(WorkFile, BlankLineBetweenBlocksShiftsTheReading) {
    TempAppDir dir;
    dir.Write("cup.wrk",
              Cp("WEIGHT BEGIN\r\n60 кг\r\n  CHESS BEGIN\r\n    nil;\r\n  CHESS END\r\nWEIGHT END\r\n"
                 "\r\n"
                 "WEIGHT BEGIN\r\n66 кг\r\n  CHESS BEGIN\r\n    x;\r\n  CHESS END\r\nWEIGHT END\r\n"));
    TWorkFile w;
    w.SetFileName(dir.Path("cup.wrk"));
    // The blank line is taken for "WEIGHT BEGIN", and "WEIGHT BEGIN" for the category's name.
    EXPECT_EQ(Names(w), (QStringList{U("60 кг"), U("WEIGHT BEGIN")}));
    // With the reading one line late, "66 кг" falls where lines between sections are skipped.
    // CHESS BEGIN is still recognised, so "x;" lands under the wrong name.
    EXPECT_EQ(w.GetChessLines(U("WEIGHT BEGIN")), QStringList{"x;"});
}

TEST(WorkFile, CategoryNamesAreTrimmedAndFoundWhateverTheirCase) {
    TWorkFile w;
    w.GetChessLines(U("  60 кг\t")).append("nil;");
    EXPECT_EQ(Names(w), QStringList{U("60 кг")});
    EXPECT_EQ(w.GetChessLines(U("60 КГ")), QStringList{"nil;"});
    // Comparing addresses shows that both spellings lead to the same stored list, not to two lists
    // with equal contents.
    EXPECT_EQ(&w.GetPrizeLines(U("60 кг")), &w.GetCategory(U(" 60 Кг ")).Prize);
    w.AddCategory(U("60 КГ"));
    w.AddCategory(U(" 60 кг "));
    w.AddCategory(U("Абсолютная"));
    // Three further calls add one category. The two spellings of 60 кг find the existing entry and
    // leave its first name unchanged.
    EXPECT_EQ(Names(w), (QStringList{U("60 кг"), U("Абсолютная")}));
}

TEST(WorkFile, ManyCategoriesReadBackInTheirOrderAndBlocksOfOneCategoryMeetWhateverTheCase) {
    // Two thousand categories, and blocks further on naming earlier ones in other letter case (Ё apart from
    // Е): their lines join the category first read, under its first name.
    QStringList lines;
    const auto block = [&](const QString& name, const QString& chess, const QString& task) {
        lines << "WEIGHT BEGIN" << name << "  CHESS BEGIN"
              << "    " + chess << "  CHESS END"
              << "  PRIZE BEGIN"
              << "  PRIZE END"
              << "  TASK BEGIN"
              << "    " + task << "  TASK END"
              << "WEIGHT END";
    };
    for (int i = 0; i < 2000; ++i)
        block(U("%1 кг юноши").arg(i), QStringLiteral("nil;%1").arg(i), QStringLiteral("t%1").arg(i));
    block(U("Ёлка"), "nil;", "t");
    // This block and the next two name categories already read, so they add lines but no entries.
    // Of 2005 blocks, 2002 categories remain: 2000 numbered ones, then Ёлка and Елка.
    block(U("1999 КГ ЮНОШИ"), U("Иванов П. ;3   /   1;"), "again");
    block(U(" 7 кг Юноши "), "nil;7", "t7b");
    block(U("ёлка"), "nil;2", "t2");
    block(U("Елка"), "nil;3", "t3");
    TWorkFile w;
    w.FromLines(lines);
    ASSERT_EQ(w.Categories.size(), 2002);
    for (int i = 0; i < 2000; i += 97)
        EXPECT_EQ(w.Categories[i]->Name, U("%1 кг юноши").arg(i));
    EXPECT_EQ(w.Categories[2000]->Name, U("Ёлка"));
    EXPECT_EQ(w.Categories[2001]->Name, U("Елка"));
    EXPECT_EQ(w.GetChessLines(U("1999 кг юноши")), (QStringList{"nil;1999", U("Иванов П. ;3   /   1;")}));
    EXPECT_EQ(w.GetTaskLines(U("7 КГ ЮНОШИ")), (QStringList{"t7", "t7b"}));
    EXPECT_EQ(w.GetTaskLines(U("ЁЛКА")), (QStringList{"t", "t2"}));
    EXPECT_EQ(w.GetTaskLines(U("елка")), QStringList{"t3"});
    // The lookups above used other letter case; an unchanged count shows that each found its
    // category instead of creating one.
    EXPECT_EQ(w.Categories.size(), 2002);
    // What is read is written back as read.
    TWorkFile again;
    // The result is compared with the store's own lines, not with the input, because merging has
    // turned 2005 blocks into 2002.
    again.FromLines(w.ToLines());
    EXPECT_EQ(again.ToLines(), w.ToLines());
}

TEST(WorkFile, SwitchingFilesReloadsOnlyForAnotherName) {
    TempAppDir dir;
    dir.Write("a.wrk", Cp(CupFile));
    TWorkFile w;
    w.SetFileName(dir.Path("a.wrk"));
    w.GetChessLines(U("60 кг")).append("changed;");
    w.SetFileName(dir.Path("a.wrk")); // the same tournament again: nothing reloaded
    EXPECT_EQ(w.GetChessLines(U("60 кг")).last(), QStringLiteral("changed;"));
    w.SetFileName(dir.Path("b.wrk")); // no such file: an empty store, nothing of a.wrk
    EXPECT_TRUE(w.Categories.isEmpty());
    EXPECT_FALSE(dir.Exists("b.wrk"));
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(dir.Read("b.wrk"), QByteArray());
    w.SetFileName(dir.Path("a.wrk"));
    // CupFile has three bracket lines here; a fourth would mean that "changed;" had survived. It
    // was never saved, so leaving a.wrk must neither write it out nor keep it in memory.
    EXPECT_EQ(w.GetChessLines(U("60 кг")).size(), 3); // read afresh
}

TEST(WorkFile, DamagedFilesLoadWithoutHarm) {
    TempAppDir dir;
    {
        SCOPED_TRACE("a few NUL bytes and the undefined byte 0x98 (U+0098, a control character), dropped");
        // The length is given because the text contains NUL bytes: 14 + 5 + 15 + 10 = 44. Without
        // it the array would end at the first NUL, after 16 bytes. Any change to the literal needs
        // a new count.
        QByteArray bytes("WEIGHT BEGIN\r\n6\x98\0\r\n  CHESS BEGIN\r\n    \x98;\0;\r\n", 44);
        for (int i = 0; i < 20; ++i)
            bytes += "    nil;\r\n";
        bytes += "  CHESS END\r\nWEIGHT END\r\n";
        dir.Write("cup.wrk", bytes);
        TWorkFile w;
        w.SetFileName(dir.Path("cup.wrk"));
        ASSERT_EQ(w.Categories.size(), 1);
        EXPECT_EQ(w.Categories[0]->Name, QStringLiteral("6"));
        ASSERT_TRUE(w.Save());
        // Dropping the two stray bytes from the first bracket line leaves ";;", and the name
        // shrinks to "6". Only the start is compared, as twenty more lines and the other sections
        // follow.
        EXPECT_TRUE(dir.Read("cup.wrk").startsWith("WEIGHT BEGIN\r\n6\r\n  CHESS BEGIN\r\n    ;;\r\n"));
    }
    {
        SCOPED_TRACE("a single line of 10 MB");
        dir.Write("cup.wrk", QByteArray(10 * 1024 * 1024, 'W'));
        TWorkFile w;
        w.SetFileName(dir.Path("cup.wrk"));
        // No second line follows that could serve as a category's name, so nothing is stored.
        EXPECT_TRUE(w.Categories.isEmpty());
    }
    {
        SCOPED_TRACE("200,000 lines");
        QByteArray bytes = "WEIGHT BEGIN\r\n60\r\n  CHESS BEGIN\r\n";
        for (int i = 0; i < 200000; ++i)
            bytes += "    nil;\r\n";
        dir.Write("cup.wrk", bytes);
        // A fresh store is needed for each part, because the path is the same and a store does not
        // reload for the name it already has.
        TWorkFile w;
        w.SetFileName(dir.Path("cup.wrk"));
        EXPECT_EQ(w.GetChessLines("60").size(), 200000);
    }
}

TEST(WorkFile, FailedWriteKeepsThePreviousFileAndTellsTheDesk) {
    TempAppDir dir;
    dir.Write("cup.wrk", Cp(CupFile));
    TWorkFile w;
    ScopedScriptedPrompts answers{&dir.Io.Files, &w.FileState()};
    w.SetFileName(dir.Path("cup.wrk"));
    // A hundred lines of at least 28 bytes each, with indent and line end, make over 2800 bytes,
    // well past the limit of 1024 set below.
    for (int i = 0; i < 100; ++i)
        w.GetChessLines(U("73 кг")).append(U("Сидоров О. ;2   /   1;"));
    // The result is kept outside the inner block so that the limit object is gone before the
    // checks read files or print.
    bool saved = true;
    {
        FileSizeLimit full(1024); // the disk is full after 1 KB
        saved = w.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.Read("cup.wrk"), Cp(CupFile));
    ASSERT_EQ(answers.Log.size(), 1);
    EXPECT_TRUE(answers.LastText().contains(dir.Path("cup.wrk"))) << answers.LastText().toStdString();

    // A folder in place of the file.
    QDir(dir.Path("")).mkpath("cup2.wrk");
    dir.Write("cup2.wrk/keep", "keep");
    // The name is assigned directly, because SetFileName would load from the new path and replace
    // the contents that this save has to write.
    w.FileName = dir.Path("cup2.wrk");
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(dir.Read("cup2.wrk/keep"), QByteArray("keep"));
    EXPECT_EQ(answers.Log.size(), 2);

    // A read-only folder, unless this user may write there anyway.
    QDir(dir.Path("")).mkpath("ro");
    dir.Write("ro/cup.wrk", Cp(CupFile));
    QFile::setPermissions(dir.Path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not bind every user or system, so an actual attempt to create a file
    // decides whether the refusal can be tested here.
    QFile probe(dir.Path("ro/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable) probe.remove();
    if (!writable) {
        w.FileName = dir.Path("ro/cup.wrk");
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(dir.Read("ro/cup.wrk"), Cp(CupFile));
        EXPECT_EQ(answers.Log.size(), 3);
    }
    // Write access is given back because files in a folder cannot be deleted without it. The
    // checks since it was taken away are EXPECT, not ASSERT, so a failure still reaches this line.
    QFile::setPermissions(dir.Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The tournament file: lenient reading, byte-exact writing, "Сохранить как...", "Добавить к файлу...",
// "Добавить из файла...", the messages of missing and unreadable files, failed writes, and damaged files.
#include "sportsmen/SSGrids.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

QByteArray DataFile(const char* name) {
    QFile f(QStringLiteral(VALDOR_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QList<QStringList> RowsOf(const TKelGrid& g) {
    QList<QStringList> rows;
    for (int r = 1; r < g.RowCount(); ++r)
        rows.append(g.RowValues(r));
    return rows;
}

QStringList Cells(const char* line) {
    return U(line).split(u'|');
}

// A desk with a tournament folder, scripted answers and what the view tells its window.
struct Desk {
    TempAppDir Dir;
    TKelStrGrid View;
    ScopedScriptedPrompts Answers{&Dir.Io.Files, &View.FileState()};
    RecordedTableEvents Window{View};
    bool Open(const char* name, const QByteArray& bytes) {
        Dir.Write(name, bytes);
        return View.OpenTournamentFile(Dir.Path(name));
    }
};

// A table that reads a file through the reading in pieces of the given size.
struct PiecesGrid : TKelGrid {
    bool AppendFile(Text::TFileState& files, const QString& path, qsizetype pieceSize) {
        QString text;
        bool whole = false;
        return AppendDistinctLinesOf<char>([&](const Feed<char>& feed) {
            const auto piece = [&](QByteArrayView p, qint64 fileSize) {
                feed(p.data(), p.size(), qsizetype(fileSize));
            };
            return Text::ReadCp1251OrUtf8InPieces(files, path, piece, text, whole, pieceSize) ==
                       Text::ReadStatus::Ok &&
                   !whole;
        });
    }
};

} // namespace

TEST(TournamentFile, LinesAreSplitIntoTenCellsLeniently) {
    const struct {
        const char* bytes;
        const char* cells;
    } cases[] = {
        {"7;Иванов;Пётр;Север;Старт;60;1980;1;Сидоров;б/м;\r\n",
         "7|Иванов|Пётр|Север|Старт|60|1980|1|Сидоров|б/м"},
        {"7;Иванов;Пётр;Север;Старт;60;1980;1;Сидоров;б/м\r\n",
         "7|Иванов|Пётр|Север|Старт|60|1980|1|Сидоров|б/м"},
        {"1;Петров;Иван\r\n", "1|Петров|Иван| | | | | | | "},
        {"1;Петров;Иван;\r\n", "1|Петров|Иван| | | | | | | "},
        {";Петров;;Юг;;;;;;;\r\n", " |Петров| |Юг| | | | | | "},     // an empty field reads as one blank
        {"1; Петров ;Иван;\r\n", "1| Петров |Иван| | | | | | | "},   // cells are kept as written
        {"1;2;3;4;5;6;7;8;9;10;11;12;\r\n", "1|2|3|4|5|6|7|8|9|10"}, // past the tenth field is ignored
        {"1;Петров\n", "1|Петров| | | | | | | | "},                  // a bare LF ends a line too
        {"1;Петров", "1|Петров| | | | | | | | "},                    // and so does the end of the file
    };
    for (const auto& c : cases) {
        Desk d;
        ASSERT_TRUE(d.Open("t.trn", Cp(c.bytes))) << c.bytes;
        EXPECT_EQ(RowsOf(*d.View.Base), (QList<QStringList>{Cells(c.cells)})) << c.bytes;
        EXPECT_TRUE(d.Answers.Log.isEmpty());
    }
}

TEST(TournamentFile, ReadingAWholeTextGivesWhatReadingItLineByLineGives) {
    // Random texts of separators, line ends of every kind, blanks and short fields.
    std::mt19937 random(2718);
    const char16_t pieces[] = {u';', u';', u';', u'\r', u'\n', u' ', u'\t', u'a', u'b', u'Я', u'1', u'\0'};
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int length = int(random() % 400);
        for (int k = 0; k < length; ++k) {
            const char16_t c = pieces[random() % std::size(pieces)];
            text += QChar(c);
            if (c == u'\r' && random() % 2) text += u'\n';
        }
        TKelGrid whole, byLine;
        whole.AppendLines(text);
        for (const QString& line : Text::SplitLines(text))
            byLine.AppendLine(line);
        ASSERT_EQ(RowsOf(whole), RowsOf(byLine)) << "round " << round;
    }
}

TEST(TournamentFile, ReadingInOnePassKeepsWhatAppendingEveryLineAndThenRemovingRepeatsKeeps) {
    // Random files of blank lines, lines of separators, rows repeated as they are, with other blanks
    // around their cells or in other letter case, trailing separators or none, CR LF, LF, CR and CR CR LF,
    // overlong and damaged lines; read in one pass from the bytes and from the decoded text, onto an empty
    // table and onto one that already holds rows (with repeats and empty rows of its own), against
    // appending line by line and then removing the empty and repeated rows.
    std::mt19937 random(1451);
    const char* const fields[] = {"",       " ", "\t", "Иванов", "ИВАНОВ", " Иванов", "Иванов ",
                                  "Петров", "1", "01", "б/м",    "60",     "\x01",    "Ёж"};
    const char* const ends[] = {"\r\n", "\r\n", "\n", "\r", "\r\r\n"};
    const auto randomLine = [&] {
        QString line;
        const int count = int(random() % 13);
        for (int k = 0; k < count; ++k) {
            if (k > 0) line += u';';
            line += U(fields[random() % std::size(fields)]);
        }
        if (random() % 3) line += u';';
        if (random() % 17 == 0) line += QString(300, QChar(0x98)) + QString(40, u';'); // damaged
        return line;
    };
    const auto randomText = [&](int lines) {
        QStringList made;
        QString text;
        for (int k = 0; k < lines; ++k) {
            QString line;
            const unsigned pick = random() % 6;
            if (made.isEmpty() || pick >= 3)
                line = randomLine();
            else if (pick == 0)
                line = made[int(random() % made.size())]; // the same row again
            else if (pick == 1)
                line = made[int(random() % made.size())].toUpper(); // in other letter case
            else
                line = QString(int(random() % 11), u';'); // separators only
            made.append(line);
            text += line + U(ends[random() % std::size(ends)]);
        }
        if (random() % 4 == 0) text += randomLine(); // a last line without its line end
        return text;
    };
    TempAppDir dir;
    std::mt19937 pieceSizes(77);
    for (int round = 0; round < 300; ++round) {
        const QString held = round % 2 ? randomText(int(random() % 12)) : QString();
        const QString text = randomText(int(random() % 40));
        TKelGrid plain, fromText, fromBytes;
        for (TKelGrid* g : {&plain, &fromText, &fromBytes})
            for (const QString& line : Text::SplitLines(held))
                g->AppendLine(line);
        for (const QString& line : Text::SplitLines(text))
            plain.AppendLine(line);
        plain.RemoveEmptyAndDuplicateRows();
        fromText.AppendDistinctLines(text);
        fromBytes.AppendDistinctCp1251Lines(Text::ToCp1251(text));
        ASSERT_EQ(RowsOf(fromText), RowsOf(plain)) << "round " << round;
        ASSERT_EQ(RowsOf(fromBytes), RowsOf(plain)) << "round " << round;
        // Read from files in pieces that end at random line ends, as the desk reads a large file: the rows
        // held first, then the text, the second reading going by what the first learnt of the rows it left.
        // A file refused as it would be when read whole leaves the table as it was. A file's reader drops
        // the control characters (Tab, 0x01, 0x98) that the lines in memory keep.
        const auto withoutControls = [](QString t) {
            t.removeIf([](QChar c) {
                return (c < u' ' && c != u'\r' && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
            });
            return t;
        };
        TKelGrid plainFile;
        for (const QString& line : Text::SplitLines(withoutControls(held)))
            plainFile.AppendLine(line);
        for (const QString& line : Text::SplitLines(withoutControls(text)))
            plainFile.AppendLine(line);
        plainFile.RemoveEmptyAndDuplicateRows();
        PiecesGrid fromPieces;
        const QByteArray heldBytes = Text::ToCp1251(held), bytes = Text::ToCp1251(text);
        dir.Write("held.trn", heldBytes);
        dir.Write("pieces.trn", bytes);
        const bool heldFits = Text::DetectFileKind(heldBytes) == Text::FileKind::Cp1251;
        const bool fits = Text::DetectFileKind(bytes) == Text::FileKind::Cp1251;
        ASSERT_EQ(fromPieces.AppendFile(dir.Io.Files, dir.Path("held.trn"), 1 + pieceSizes() % 48), heldFits);
        const QList<QStringList> before = RowsOf(fromPieces);
        ASSERT_EQ(fromPieces.AppendFile(dir.Io.Files, dir.Path("pieces.trn"), 1 + pieceSizes() % 48), fits);
        if (!fits) {
            ASSERT_EQ(RowsOf(fromPieces), before) << "round " << round;
        } else if (heldFits) {
            ASSERT_EQ(RowsOf(fromPieces), RowsOf(plainFile)) << "round " << round;
        }
        // Removing again changes nothing, and neither does a save and a reading back.
        fromBytes.RemoveEmptyAndDuplicateRows();
        ASSERT_EQ(RowsOf(fromBytes), RowsOf(plain)) << "round " << round;
        TKelGrid again;
        again.AppendDistinctCp1251Lines(fromBytes.FileBytes());
        ASSERT_EQ(again.FileBytes(), plain.FileBytes()) << "round " << round;
    }
}

TEST(TournamentFile, ColumnsAreAsWideAsTheirWidestTextAfterEveryReading) {
    // The widths found while a file is read are those of measuring every cell of the view afterwards: a
    // second copy that goes (with blanks around its texts), empty rows, the headings, a file whose rows are
    // all empty, and a file added to the tournament shown.
    const char* const files[] = {
        "1;Петров;Иван;Юг;\r\n2;Ким;Олег;Северо-Западный федеральный округ;\r\n",
        "1;Петров;Иван;\r\n1;  Петров        ;Иван;\r\n",
        "1;Петров;\r\n2;Петров;\r\n1;Петров;\r\n",
        "1;Ли;\r\n                        ;                              ;\r\n",
        ";;\r\n                        ;                              ;\r\n",
        "",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Desk d;
        const auto expectMeasured = [&](const char* step) {
            const auto shown = d.View.ColWidths;
            d.View.AutoSizeColumns();
            EXPECT_EQ(shown, d.View.ColWidths) << step;
        };
        ASSERT_TRUE(d.Open("t.trn", Cp(file)));
        expectMeasured("opened");
        d.Dir.Write("more.trn", Cp("7;Александров-Петровский;Константин;\r\n1;Петров;\r\n"));
        d.Answers.FileNames = {d.Dir.Path("more.trn")};
        ASSERT_TRUE(d.View.AddFromFile());
        expectMeasured("added from a file");
        d.View.Base->ShowAll();
        expectMeasured("shown again");
        d.View.SetCell(ColTeam, 1, U("Федерация самбо и дзюдо Ханты-Мансийского автономного округа"));
        ASSERT_TRUE(d.View.Save());
        d.View.Base->ShowAll();
        expectMeasured("changed and saved");
        d.Answers.FileNames = {d.Dir.Path("more.trn")};
        ASSERT_TRUE(d.View.AddToFile());
        expectMeasured("added to a file");
    }
}

TEST(TournamentFile, RowsMadeEqualOrEmptyInTheViewAreSavedOnce) {
    // An opened tournament has no repeated rows; each kind of change of the view can make one, and the
    // save still writes every row once and no empty row.
    const QByteArray file = Cp("1;Петров;Иван;Юг;\r\n2;Сидоров;Пётр;Юг;\r\n3;Ким;Олег;Север;\r\n");
    const std::function<void(TKelStrGrid&)> changes[] = {
        [](TKelStrGrid& v) { // a cell changed
            v.SetCell(ColStartNumber, 2, U("1"));
            v.SetCell(ColSurname, 2, U("Петров"));
            v.SetCell(ColName, 2, U("Иван"));
        },
        [](TKelStrGrid& v) { v.SetRowValues(3, v.RowValues(1)); },
        [](TKelStrGrid& v) { v.InsertRow(1, v.RowValues(2)); },
        [](TKelStrGrid& v) { v.AppendRow(v.RowValues(1)); },
        [](TKelStrGrid& v) { v.InsertRow(2, QStringList(ColumnCount, QString())); },
        [](TKelStrGrid& v) { // a row deleted and typed in again
            const QStringList row = v.RowValues(3);
            v.DeleteRow(3);
            v.AppendRow(row);
            v.AppendRow(row);
        },
    };
    for (size_t k = 0; k < std::size(changes); ++k) {
        Desk d;
        ASSERT_TRUE(d.Open("t.trn", file));
        changes[k](d.View);
        ASSERT_TRUE(d.View.Save()) << k;
        TKelGrid saved;
        saved.AppendLines(Text::FromCp1251(d.Dir.Read("t.trn")));
        TKelGrid expected;
        expected.AppendLines(Text::FromCp1251(d.Dir.Read("t.trn")));
        expected.RemoveEmptyAndDuplicateRows();
        EXPECT_EQ(RowsOf(saved), RowsOf(expected)) << k;
    }
}

TEST(TournamentFile, OpeningDropsBlankLinesAndSecondCopiesAndSavesTheRestExactly) {
    Desk d;
    ASSERT_TRUE(d.Open("cup.trn", DataFile("cup.trn")));
    EXPECT_TRUE(d.Window.Visible);
    EXPECT_TRUE(d.View.Visible);
    EXPECT_EQ(d.View.ViewCount(), 5); // a blank line, a line of separators and a second copy are gone
    EXPECT_EQ(d.View.Cell(ColSurname, 2), U("Петров")); // the first copy stays, as written
    EXPECT_EQ(d.View.Base->CurrentFile, d.Dir.Path("cup.trn"));
    EXPECT_EQ(d.Window.Caption, U("Список спортсменов : [ %1 ]").arg(d.Dir.Path("cup.trn")));
    EXPECT_EQ(d.Window.TournamentCaptions, 1);
    ASSERT_TRUE(d.View.Save());
    EXPECT_EQ(d.Dir.Read("cup.trn"), DataFile("cup_saved.trn"));
    // Reading the saved file and saving again changes nothing.
    ASSERT_TRUE(d.View.OpenTournamentFile(d.Dir.Path("cup.trn")));
    ASSERT_TRUE(d.View.Save());
    EXPECT_EQ(d.Dir.Read("cup.trn"), DataFile("cup_saved.trn"));
    EXPECT_TRUE(d.Answers.Log.isEmpty());
}

TEST(TournamentFile, EmptyTournamentIsSavedAsExactlyOneLine) {
    for (const char* bytes : {"", "\r\n\r\n", ";;;;;;;;;;\r\n ; ;\r\n"}) {
        Desk d;
        ASSERT_TRUE(d.Open("empty.trn", QByteArray(bytes))) << bytes;
        EXPECT_EQ(d.View.ViewCount(), 0);
        ASSERT_TRUE(d.View.Save());
        const QByteArray saved = d.Dir.Read("empty.trn");
        ASSERT_TRUE(saved.endsWith("\r\n")) << saved.constData();
        const QList<QByteArray> fields = saved.chopped(2).split(';');
        ASSERT_EQ(fields.size(), 11) << saved.constData(); // ten fields, each followed by ";"
        EXPECT_TRUE(fields.last().isEmpty());
        for (const QByteArray& f : fields)
            EXPECT_TRUE(f.isEmpty() || f == " ") << saved.constData();
        EXPECT_EQ(saved.count("\r\n"), 1);
    }
}

TEST(TournamentFile, EveryByteOfTheCodePageIsSavedBackAsItWasReadAndControlBytesAreDroppedWithANote) {
    Desk d;
    QByteArray cell, text;
    for (int b = 1; b < 256; ++b) {
        if (b == ';' || b == '\r' || b == '\n') continue;
        cell += char(b);
        if (b >= 32 && b != 127 && b != 0x98) text += char(b);
    }
    const auto lineOf = [](const QByteArray& c) {
        return ";" + c + ";" + c.right(64) + "; ; ; ; ; ; ; ;\r\n";
    };
    // After 4 KB of ordinary rows: control bytes at the start would mark the file as binary.
    QByteArray rows;
    for (int r = 0; rows.size() < 4096; ++r)
        rows += Cp("%1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов Ю.С.;б/м;\r\n")
                    .replace("%1", QByteArray::number(r + 2));
    ASSERT_TRUE(d.Open("t.trn", rows + "1" + lineOf(cell)));
    const int last = d.View.RowCount() - 1;
    EXPECT_EQ(d.View.Cell(ColSurname, last), Text::FromCp1251(text));
    ASSERT_EQ(d.Answers.Log.size(), 1);
    EXPECT_EQ(d.Answers.LastText(),
              U("В файле \"") + d.Dir.Path("t.trn") +
                  U("\" есть управляющие знаки (31), которых не может быть в полях. Программа их пропустила; "
                    "при записи файла их в нём не будет."));
    d.View.SetCell(ColStartNumber, last, "0");
    ASSERT_TRUE(d.View.Save());
    EXPECT_EQ(d.Dir.Read("t.trn"), rows + "0" + lineOf(text));
    // Told once a file.
    ASSERT_TRUE(d.Open("t.trn", rows + "1" + lineOf(cell)));
    EXPECT_EQ(d.Answers.Log.size(), 1);
}

TEST(TournamentFile, WhatTheDeskSavesOpensAgainAsItWasSaved) {
    // A cell edited so that the file would begin like a byte order mark ("юя", "п»ї" in the first start
    // number), or so that every text of the tournament makes its bytes valid UTF-8 (also past the chunks in
    // which a save writes a large tournament); a tournament read with a few control bytes in its cells,
    // eleventh fields and repeated rows, whose save would raise the share of control bytes over what a
    // binary file has if they were kept.
    QByteArray controls = Cp("1;Ив\x01анов;Пётр;Юг;;;;;;;лишнее;лишнее;лишнее;лишнее;лишнее\r\n");
    for (int r = 0; controls.size() < 4000; ++r)
        controls += Cp("2;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов Ю.С.;б/м;лишнее;лишнее;лишнее;\r\n");
    controls += Cp("3;Сид\x02оров;Олег;\x7f;\r\n");
    QByteArray large;
    for (int r = 0; r < 17000; ++r)
        large += Cp("Рњ") + QByteArray::number(r) + ";\r\n";
    large += Cp("Ив;\r\n");
    const struct {
        const char* Trace;
        QByteArray Bytes;
        int Row, Column; // the cell edited, a row below 1 counted from the end
        const char* Text;
        int Notes;
    } cases[] = {
        {"UTF-16 mark", Cp("1;Яков;Пётр;\r\n2;Ким;\r\n"), 1, ColStartNumber, "юя1", 0},
        {"UTF-8 mark", Cp("1;Иванов;Пётр;\r\n"), 1, ColStartNumber, "п»ї1", 0},
        {"UTF-8 as a whole", Cp("1;Рњ;Ivan;Юг;\r\n"), 1, ColTeam, "Рњ", 0},
        {"UTF-8 as a whole, beyond the first chunk", large, 0, ColStartNumber, "Рњ", 0},
        {"a few control bytes", controls, 1, ColPlace, "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Trace);
        Desk d;
        ASSERT_TRUE(d.Open("t.trn", c.Bytes));
        EXPECT_EQ(d.Answers.Log.size(), c.Notes);
        d.View.SetCell(c.Column, c.Row > 0 ? c.Row : d.View.RowCount() - 1 + c.Row, U(c.Text));
        QList<QStringList> rows;
        for (int r = 1; r < d.View.RowCount(); ++r)
            rows.append(d.View.RowValues(r));
        ASSERT_TRUE(d.View.Save());
        const QByteArray saved = d.Dir.Read("t.trn");
        EXPECT_TRUE(saved.startsWith(Text::KindGuardLine) == (c.Notes == 0));
        EXPECT_EQ(Text::DetectFileKind(saved), Text::FileKind::Cp1251);
        TKelStrGrid again;
        ScopedScriptedPrompts quiet{&again.FileState()};
        ASSERT_TRUE(again.OpenTournamentFile(d.Dir.Path("t.trn")));
        EXPECT_TRUE(quiet.Log.isEmpty());
        ASSERT_EQ(again.RowCount(), rows.size() + 1);
        for (int r = 1; r < again.RowCount(); ++r)
            ASSERT_EQ(again.RowValues(r), rows[r - 1]) << r;
        EXPECT_FALSE(again.Base->HasUnsavedChanges());
    }
}

TEST(TournamentFile, SemicolonInsideACellShiftsTheFieldsWhenReadBack) {
    Desk d;
    ASSERT_TRUE(d.Open("t.trn", Cp("1;Петров;Иван;Юг;Динамо;60;1990;1;Белов;б/м;\r\n")));
    d.View.SetCell(ColSurname, 1, U("Петров;Водкин"));
    ASSERT_TRUE(d.View.Save());
    EXPECT_EQ(d.Dir.Read("t.trn"), Cp("1;Петров;Водкин;Иван;Юг;Динамо;60;1990;1;Белов;б/м;\r\n"));
    ASSERT_TRUE(d.View.OpenTournamentFile(d.Dir.Path("t.trn")));
    EXPECT_EQ(d.View.RowValues(1), Cells("1|Петров|Водкин|Иван|Юг|Динамо|60|1990|1|Белов"));
}

TEST(TournamentFile, SaveAsWritesACopyAndSaveKeepsWritingTheLoadedFile) {
    Desk d;
    const QByteArray original = Cp("1;Петров;Иван;Юг;;;;;;;\r\n2;Сидоров;Олег;Юг;;;;;;;\r\n");
    ASSERT_TRUE(d.Open("cup.trn", original));
    d.View.SetCell(ColPlace, 1, "1");
    d.Answers.FileNames = {d.Dir.Path("copy.trn")};
    ASSERT_TRUE(d.View.SaveAs());
    EXPECT_EQ(d.Dir.Read("copy.trn"),
              Cp("1;Петров;Иван;Юг; ; ; ; ; ;1;\r\n2;Сидоров;Олег;Юг; ; ; ; ; ; ;\r\n"));
    EXPECT_EQ(d.Dir.Read("cup.trn"), original);
    EXPECT_EQ(d.View.Base->CurrentFile, d.Dir.Path("cup.trn"));

    d.View.SetCell(ColPlace, 2, "2");
    ASSERT_TRUE(d.View.Save());
    EXPECT_EQ(d.Dir.Read("cup.trn"),
              Cp("1;Петров;Иван;Юг; ; ; ; ; ;1;\r\n2;Сидоров;Олег;Юг; ; ; ; ; ;2;\r\n"));
    EXPECT_EQ(d.Dir.Read("copy.trn"),
              Cp("1;Петров;Иван;Юг; ; ; ; ; ;1;\r\n2;Сидоров;Олег;Юг; ; ; ; ; ; ;\r\n"));

    d.Answers.FileNames.clear(); // the dialog closed without a name
    EXPECT_FALSE(d.View.SaveAs());
}

TEST(TournamentFile, SaveWithoutAFileAsksForAName) {
    Desk d;
    d.View.AppendRow(Cells("1|Петров|Иван|Юг|Динамо|60|1990|1|Белов|б/м"));
    EXPECT_FALSE(d.View.Save()); // nothing chosen
    d.Answers.FileNames = {d.Dir.Path("new.trn")};
    ASSERT_TRUE(d.View.Save());
    EXPECT_EQ(d.Dir.Read("new.trn"), Cp("1;Петров;Иван;Юг;Динамо;60;1990;1;Белов;б/м;\r\n"));
    EXPECT_TRUE(d.View.Base->CurrentFile.isEmpty());
}

TEST(TournamentFile, AddToFileWritesTheOtherFileAndTheDeskStaysOnItsTournament) {
    Desk d;
    const QByteArray source = Cp("1;А;а;;;;;;;;\r\n2;Б;б;;;;;;;;\r\n3;В;в;;;;;;;;\r\n");
    ASSERT_TRUE(d.Open("source.trn", source));
    const QString caption = d.Window.Caption;
    const int captions = d.Window.TournamentCaptions;
    d.Dir.Write("target.trn", Cp("9;Я;я;;;;;;;;\r\n2;Б;б;;;;;;;;\r\n"));
    d.View.SetCell(ColSurname, 1, U("Изменён")); // not saved: the file as it is on disk is added
    d.Answers.FileNames = {d.Dir.Path("target.trn")};
    ASSERT_TRUE(d.View.AddToFile());
    const QByteArray merged = Cp("9;Я;я; ; ; ; ; ; ; ;\r\n2;Б;б; ; ; ; ; ; ; ;\r\n1;А;а; ; ; ; ; ; ; ;\r\n"
                                 "3;В;в; ; ; ; ; ; ; ;\r\n");
    EXPECT_EQ(d.Dir.Read("target.trn"), merged);
    EXPECT_EQ(d.Dir.Read("source.trn"), source);
    // The tournament is shown as its file holds it, under its own name, and stays the current file.
    EXPECT_EQ(d.View.Base->CurrentFile, d.Dir.Path("source.trn"));
    EXPECT_EQ(d.Window.Caption, caption);
    EXPECT_EQ(d.Window.TournamentCaptions, captions + 1);
    QStringList surnames;
    for (int r = 1; r < d.View.RowCount(); ++r)
        surnames.append(d.View.Cell(ColSurname, r));
    EXPECT_EQ(surnames, (QStringList{U("А"), U("Б"), U("В")}));
    // Later saves go to the tournament's file.
    d.View.SetCell(ColPlace, 1, "1");
    ASSERT_TRUE(d.View.Save());
    EXPECT_TRUE(d.Dir.Read("source.trn").startsWith(Cp("1;А;а; ; ; ; ; ; ;1;\r\n")));
    EXPECT_EQ(d.Dir.Read("target.trn"), merged);
    EXPECT_TRUE(d.Answers.Log.isEmpty());
}

TEST(TournamentFile, AddToFileRefusesWhatItCannotReadAndWritesNothing) {
    const QString readError = U("Ошибка чтения файла.\r\nВозможно, файл \"%1\" поврежден или занит "
                                "другим приложением.");
    struct Case {
        const char* what;
        const char* target; // the file chosen
        const char* unread; // the file named in the message
    } cases[] = {{"target is a folder", "folder.trn", "folder.trn"},
                 {"target is missing", "missing.trn", "missing.trn"},
                 {"the tournament's own file vanished", "target.trn", "source.trn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        const QByteArray source = Cp("1;А;а;;;;;;;;\r\n");
        const QByteArray target = Cp("9;Я;я;;;;;;;;\r\n");
        ASSERT_TRUE(d.Open("source.trn", source));
        QDir(d.Dir.Path("")).mkdir("folder.trn");
        d.Dir.Write("target.trn", target);
        if (QLatin1String(c.unread) == QLatin1String("source.trn")) QFile::remove(d.Dir.Path("source.trn"));
        d.View.SetCell(ColPlace, 1, "1"); // an edit not saved yet stays in the table
        const QString caption = d.Window.Caption;
        d.Answers.FileNames = {d.Dir.Path(c.target)};
        EXPECT_FALSE(d.View.AddToFile());
        EXPECT_EQ(d.Answers.Texts(), QStringList{readError.arg(d.Dir.Path(c.unread))});
        EXPECT_EQ(d.View.ViewCount(), 1);
        EXPECT_EQ(d.View.Cell(ColPlace, 1), "1");
        EXPECT_EQ(d.View.Base->CurrentFile, d.Dir.Path("source.trn"));
        EXPECT_EQ(d.Window.Caption, caption);
        EXPECT_EQ(d.Dir.Read("target.trn"), target);
        EXPECT_FALSE(d.Dir.Exists("missing.trn"));
        EXPECT_TRUE(QFileInfo(d.Dir.Path("folder.trn")).isDir());
    }
}

TEST(TournamentFile, UnsavedMeansASaveWouldChangeWhatTheFileReadsAs) {
    // Fields left empty read back as blanks, short lines are filled up, blank lines and second copies are
    // dropped: none of that is a change. Nor is choosing a category or sorting the view.
    const QByteArray file = Cp("1;Иванов;Пётр;Север;;60 кг;1980;;;б/м;\r\n2;Петров;Иван;Юг\r\n\r\n"
                               "3;Сидоров;Олег;Север;Старт;70 кг;1979;КМС;Петров;б/м;\r\n"
                               "2;Петров;Иван;Юг\r\n");
    struct Case {
        const char* what;
        std::function<void(Desk&)> act;
        bool unsaved;
    } cases[] = {
        {"nothing done", [](Desk&) {}, false},
        {"a category chosen", [](Desk& d) { d.View.Base->SelectWeightCategory(U("60 кг")); }, false},
        {"the view sorted", [](Desk& d) { d.View.SortByColumn(ColSurname); }, false},
        {"saved", [](Desk& d) { ASSERT_TRUE(d.View.Save()); }, false},
        {"saved with a category chosen",
         [](Desk& d) {
             d.View.Base->SelectWeightCategory(U("70 кг"));
             ASSERT_TRUE(d.View.Save());
         },
         false},
        {"a character the code page lacks, saved",
         [](Desk& d) {
             d.View.SetCell(ColCoach, 1, U("Ли 李"));
             ASSERT_TRUE(d.View.Save());
         },
         false},
        {"a separator, a line break and a character the code page lacks in cells, saved, and the file "
         "rewritten alike by another program",
         [](Desk& d) {
             d.View.SetCell(ColCoach, 1, U("Ли;李"));
             d.View.SetCell(ColRank, 2, "x\r\ny");
             d.View.SetCell(ColPlace, 2, "");
             ASSERT_TRUE(d.View.Save());
             d.Dir.Write("cup.trn", d.Dir.Read("cup.trn").replace(";;", "; ;") + "\r\n\r\n");
         },
         false},
        {"a cell edited", [](Desk& d) { d.View.SetCell(ColPlace, 2, "1"); }, true},
        {"a cell edited in a category",
         [](Desk& d) {
             d.View.Base->SelectWeightCategory(U("70 кг"));
             d.View.SetCell(ColPlace, 1, "1");
         },
         true},
        {"a row deleted", [](Desk& d) { d.View.DeleteRow(2); }, true},
        {"a row added", [](Desk& d) { d.View.AppendRow(Cells("4|Ким|Ли")); }, true},
        {"an empty row added", [](Desk& d) { d.View.AppendRow({}); }, false},
        {"another file appended, not saved",
         [](Desk& d) {
             d.View.AutoSave = false;
             d.Dir.Write("other.trn", Cp("4;Ким;Ли;;;;;;;;\r\n"));
             d.Answers.FileNames = {d.Dir.Path("other.trn")};
             ASSERT_TRUE(d.View.AddFromFile());
         },
         true},
        {"the file changed on disk", [](Desk& d) { d.Dir.Write("cup.trn", Cp("1;Иванов;Пётр;;;;;;;;\r\n")); },
         true},
        {"the file gone", [](Desk& d) { QFile::remove(d.Dir.Path("cup.trn")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        ASSERT_TRUE(d.Open("cup.trn", file));
        c.act(d);
        EXPECT_EQ(d.View.Base->HasUnsavedChanges(), c.unsaved);
    }
    // Nothing is unsaved without a file; a fresh tournament's file of ten separators is saved.
    Desk d;
    EXPECT_FALSE(d.View.Base->HasUnsavedChanges());
    ASSERT_TRUE(d.Open("new.trn", Cp(";;;;;;;;;;\r\n")));
    EXPECT_FALSE(d.View.Base->HasUnsavedChanges());
}

TEST(TournamentFile, WhatASaveWouldWriteIsWhatItWrites) {
    Desk d;
    ASSERT_TRUE(d.Open("cup.trn", Cp("1;Иванов;Пётр;;;;;;;;\r\n2;Петров;Иван;;;;;;;;\r\n")));
    d.View.Base->SelectWeightCategory(" ");
    d.View.Base->ShowAll();
    d.View.SetCell(ColCoach, 1, U("Ли 李 😀"));
    d.View.SortByColumn(ColSurname);
    d.View.Base->MergeView();
    const QByteArray expected = d.View.Base->FileBytes();
    ASSERT_TRUE(d.View.Base->SaveToTextFile(d.Dir.Path("cup.trn")));
    EXPECT_EQ(d.Dir.Read("cup.trn"), expected);
    EXPECT_TRUE(d.View.Base->SameAsFile(d.Dir.Path("cup.trn")));
}

TEST(TournamentFile, EditsOfTheViewAreDroppedByARebuildOnlyWhenTheDeskAgrees) {
    const QString question = U("Изменения в таблице не сохранены. Отменить их?");
    for (Answer a : {Answer::No, Answer::Yes}) {
        Desk d;
        ASSERT_TRUE(d.Open("cup.trn", Cp("1;Иванов;Пётр;;;;;;;;\r\n2;Петров;Иван;;;;;;;;\r\n")));
        // Nothing edited: no question.
        EXPECT_TRUE(d.View.ResetQuery());
        EXPECT_TRUE(d.Answers.Log.isEmpty());

        d.View.DeleteRow(1);
        d.Answers.Answers = {a};
        EXPECT_EQ(d.View.ResetQuery(), a == Answer::Yes);
        ASSERT_EQ(d.Answers.Log.size(), 1);
        EXPECT_EQ(d.Answers.Log[0].Text, question);
        EXPECT_EQ(d.Answers.Log[0].ButtonSet, Buttons::YesNo);
        EXPECT_EQ(d.Answers.Log[0].DefaultButton, Answer::No);
        EXPECT_EQ(d.View.ViewCount(), a == Answer::Yes ? 2 : 1);

        // A new query asks the same before its card opens.
        d.Answers.Log.clear();
        d.View.AppendRow(Cells("3|Ким|Ли"));
        const int shown = d.View.ViewCount();
        d.Answers.Answers = {Answer::No};
        EXPECT_FALSE(d.View.RunQuery());
        EXPECT_EQ(d.Answers.Texts(), QStringList{question});
        EXPECT_EQ(d.View.ViewCount(), shown);
    }
}

TEST(TournamentFile, AddFromFileAppendsTheNewSportsmenAndSavesWithAutoSave) {
    for (bool autoSave : {true, false}) {
        Desk d;
        const QByteArray own = Cp("1;А;а;;;;;;;;\r\n2;Б;б;;;;;;;;\r\n");
        ASSERT_TRUE(d.Open("own.trn", own));
        d.View.AutoSave = autoSave;
        d.Dir.Write("other.trn", Cp("2;Б;б;;;;;;;;\r\n\r\n5;Д;д;;;;;;;;\r\n1;А;а;;;;;;;;\r\n"));
        d.Answers.FileNames = {d.Dir.Path("other.trn")};
        ASSERT_TRUE(d.View.AddFromFile());
        QStringList surnames;
        for (int r = 1; r < d.View.RowCount(); ++r)
            surnames.append(d.View.Cell(ColSurname, r));
        EXPECT_EQ(surnames, (QStringList{U("А"), U("Б"), U("Д")}));
        EXPECT_EQ(d.Dir.Read("own.trn"),
                  autoSave ? Cp("1;А;а; ; ; ; ; ; ; ;\r\n2;Б;б; ; ; ; ; ; ; ;\r\n5;Д;д; ; ; ; ; ; ; ;\r\n")
                           : own);
        EXPECT_EQ(d.View.Base->CurrentFile, d.Dir.Path("own.trn"));
        EXPECT_FALSE(d.View.AddFromFile()); // no file chosen
        EXPECT_EQ(d.View.ViewCount(), 3);
    }
}

TEST(TournamentFile, MissingFileIsReportedAndNothingIsOpen) {
    Desk d;
    ASSERT_TRUE(d.Open("cup.trn", Cp("1;А;а;;;;;;;;\r\n")));
    EXPECT_FALSE(d.View.OpenTournamentFile(d.Dir.Path("lost.trn")));
    EXPECT_EQ(d.Answers.Texts(), QStringList{U("Файл \"%1\" не найден.").arg(d.Dir.Path("lost.trn"))});
    EXPECT_EQ(d.Answers.Log[0].IconKind, Icon::None);
    EXPECT_FALSE(d.View.Visible);
    EXPECT_FALSE(d.Window.Visible);
    EXPECT_EQ(d.View.ViewCount(), 0);
    EXPECT_EQ(d.View.Base->ViewCount(), 0);
    EXPECT_TRUE(d.View.Base->CurrentFile.isEmpty());
}

TEST(TournamentFile, UnreadableFileIsReportedWithItsName) {
    Desk d;
    QDir(d.Dir.Path("")).mkdir("cup.trn");
    EXPECT_FALSE(d.View.Base->ReadFile(d.Dir.Path("cup.trn")));
    ASSERT_EQ(d.Answers.Log.size(), 1);
    EXPECT_EQ(d.Answers.Log[0].IconKind, Icon::Information);
    EXPECT_EQ(d.Answers.Log[0].Text,
              U("Ошибка чтения файла.\r\nВозможно, файл \"%1\" поврежден или занит другим "
                "приложением.")
                  .arg(d.Dir.Path("cup.trn")));
}

TEST(TournamentFile, FailedWriteKeepsThePreviousFileAndTellsTheDesk) {
    Desk d;
    QByteArray previous;
    for (int i = 0; i < 100; ++i)
        previous += Cp("1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов Ю.С.;б/м;\r\n");
    previous += Cp("2;Сидоров;Олег;Юг;Динамо;60 кг;1990;КМС;Белов Ю.С.;б/м;\r\n");
    ASSERT_TRUE(d.Open("cup.trn", previous));
    ASSERT_EQ(d.View.ViewCount(), 2);
    previous = d.Dir.Read("cup.trn");
    for (int r = 0; r < 200; ++r)
        d.View.AppendRow({QString::number(r + 3), U("Новиков")});
    bool saved = true;
    {
        FileSizeLimit full(1024); // the disk is full after 1 KB
        saved = d.View.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(d.Dir.Read("cup.trn"), previous);
    ASSERT_EQ(d.Answers.Log.size(), 1);
    EXPECT_TRUE(d.Answers.LastText().contains(d.Dir.Path("cup.trn"))) << d.Answers.LastText().toStdString();
    EXPECT_EQ(QDir(d.Dir.Path("")).entryList(QDir::Files), QStringList{"cup.trn"}); // no temporary file left

    // A folder where the file should be: nothing is written, the folder and its content stay.
    QDir(d.Dir.Path("")).mkpath("folder.trn");
    d.Dir.Write("folder.trn/keep.txt", "keep");
    d.Answers.FileNames = {d.Dir.Path("folder.trn")};
    EXPECT_FALSE(d.View.SaveAs());
    EXPECT_EQ(d.Dir.Read("folder.trn/keep.txt"), QByteArray("keep"));
    EXPECT_EQ(d.Answers.Log.size(), 2);
}

TEST(TournamentFile, FailedWriteInAReadOnlyFolderKeepsThePreviousFile) {
    Desk d;
    QDir(d.Dir.Path("")).mkdir("ro");
    const QByteArray previous = Cp("1;Петров;Иван;Юг; ; ; ; ; ; ;\r\n");
    d.Dir.Write("ro/cup.trn", previous);
    ASSERT_TRUE(d.View.OpenTournamentFile(d.Dir.Path("ro/cup.trn")));
    QFile::setPermissions(d.Dir.Path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    {
        QFile probe(d.Dir.Path("ro/probe"));
        if (probe.open(QIODevice::WriteOnly)) { // the superuser writes anyway
            probe.remove();
            QFile::setPermissions(d.Dir.Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "read-only folders are writable for this user";
        }
    }
    d.View.SetCell(ColPlace, 1, "1");
    EXPECT_FALSE(d.View.Save());
    QFile::setPermissions(d.Dir.Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(d.Dir.Read("ro/cup.trn"), previous);
    EXPECT_EQ(d.Answers.Log.size(), 1);
}

TEST(TournamentFile, DamagedFilesOpenWithoutHarm) {
    {
        SCOPED_TRACE("a few NUL bytes are dropped");
        Desk d;
        QByteArray bytes("1;\xcf\xe5\0\xf2;\0;\r\n\0\r\n", 14);
        for (int r = 2; r < 20; ++r)
            bytes += Cp("%1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов Ю.С.;б/м;\r\n")
                         .replace("%1", QByteArray::number(r));
        ASSERT_TRUE(d.Open("t.trn", bytes));
        EXPECT_EQ(d.View.ViewCount(), 19); // the line of a NUL counts as blank
        EXPECT_EQ(d.View.Cell(ColSurname, 1), U("Пет"));
        ASSERT_TRUE(d.View.Save());
        EXPECT_TRUE(d.Dir.Read("t.trn").startsWith(Cp("1;Пет; ; ; ; ; ; ; ; ;\r\n")));
        EXPECT_TRUE(d.Answers.Log.isEmpty());
    }
    {
        SCOPED_TRACE("the byte the code page leaves undefined, U+0098, a control character");
        Desk d;
        ASSERT_TRUE(d.Open("t.trn", "\x98;\xcf\x98\xf2;b;c;d;e;f;g;h;i;\r\n"));
        EXPECT_EQ(d.View.ViewCount(), 1);
        ASSERT_TRUE(d.View.Save());
        EXPECT_EQ(d.Dir.Read("t.trn"), " ;\xcf\xf2;b;c;d;e;f;g;h;i;\r\n");
        EXPECT_EQ(d.Answers.Log.size(), 1);
    }
    {
        SCOPED_TRACE("a single line of 10 MB");
        Desk d;
        QByteArray bytes(10 * 1024 * 1024, 'x');
        bytes[5] = ';';
        ASSERT_TRUE(d.Open("t.trn", bytes));
        EXPECT_EQ(d.View.ViewCount(), 1);
        EXPECT_EQ(d.View.Cell(ColStartNumber, 1), QStringLiteral("xxxxx"));
        EXPECT_EQ(d.View.Cell(ColSurname, 1).size(), bytes.size() - 6);
        EXPECT_EQ(d.View.Cell(ColName, 1), QStringLiteral(" "));
        EXPECT_LT(d.View.ColWidths[ColSurname], 100000); // measured by its start only
    }
    {
        SCOPED_TRACE("10 MB of separators and line ends");
        Desk d;
        QByteArray bytes;
        for (int i = 0; i < 3500000; ++i)
            bytes += i % 7 ? ";;;" : "\r\r\n\n";
        ASSERT_TRUE(d.Open("t.trn", bytes));
        EXPECT_EQ(d.View.ViewCount(), 0);
        EXPECT_EQ(d.View.Base->RowCount(), 2);
    }
    {
        SCOPED_TRACE("200,000 lines");
        Desk d;
        QByteArray bytes;
        for (int i = 0; i < 200000; ++i)
            bytes += Cp("%1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов Ю.С.;б/м;\r\n")
                         .replace("%1", QByteArray::number(i % 150000));
        ASSERT_TRUE(d.Open("t.trn", bytes));
        EXPECT_EQ(d.View.ViewCount(), 150000);
        EXPECT_EQ(d.View.Cell(ColStartNumber, 150000), QStringLiteral("149999"));
    }
}

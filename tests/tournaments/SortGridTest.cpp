/*
 * Checks the registry table and the rules for what may be typed into it, without the registry's
 * dialogs. Lines of text become rows of four fields, rows are merged, sorted, inserted and
 * deleted, and a row turns back into a line. The second half covers the step before that: fields
 * from the creation form are checked for completeness and for characters the file cannot hold,
 * then composed into the same four fields. Row 0 is the heading throughout.
 */
#include "tournaments/SortGrid.h"
#include "support/TestSupport.h"
#include "tournaments/TrnFields.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The result has four fields whatever the line holds: missing or empty ones become a single blank
// and anything past the fourth is dropped. The closing semicolon is optional on reading but is
// written by RowToLine.
TEST(RegistryLine, SplitsIntoFourFields) {
    const struct {
        const char* Line;
        QStringList Fields;
    } cases[] = {
        {"Кубок;1 - 2;Тула;cup.trn;", {U("Кубок"), U("1 - 2"), U("Тула"), U("cup.trn")}},
        {"Кубок;;;cup.trn;", {U("Кубок"), U(" "), U(" "), U("cup.trn")}},
        {"Кубок;1 - 2", {U("Кубок"), U("1 - 2"), U(" "), U(" ")}},
        {"a;b;c;d;лишнее;ещё", {"a", "b", "c", "d"}},
        {"a;b;c;d", {"a", "b", "c", "d"}},
        {"", {" ", " ", " ", " "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKelSortGrid::SplitLine(U(c.Line)), c.Fields) << c.Line;
    TKelSortGrid g;
    g.AppendRow({U("Кубок"), U("1 - 2"), U("Тула"), U("cup.trn")});
    EXPECT_EQ(g.RowToLine(1), U("Кубок;1 - 2;Тула;cup.trn;"));
}

TEST(RegistryFile, ReadsIntoTheRowsPresentAndDropsEmptyRowsAndCopies) {
    TempAppDir app;
    // The lines end in CR, LF, CRLF and, for the last, nothing at all. The second "Б" has blanks
    // where the first has nothing; both read as blanks, so it is a copy and is dropped along with
    // the empty row. Three rows and the heading make 4.
    app.Write("TrnList.TL", Cp("Б;;;b.trn;\rА;;;a.trn;\n;;;;\r\nБ; ; ;b.trn;\r\nВ;;;v.trn;"));
    TKelSortGrid g;
    g.LoadFromFile(app.Io.Files, app.Path("TrnList.TL"));
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cell(0, 1), U("Б"));
    EXPECT_EQ(g.Cell(0, 2), U("А"));
    EXPECT_EQ(g.Cell(0, 3), U("В"));

    // A second reading adds only what is not shown yet, at the end; the order shown stays.
    g.SortByColumn(RegName);
    app.Write("TrnList.TL", Cp("Б;;;b.trn;\r\nГ;;;g.trn;\r\n"));
    g.LoadFromFile(app.Io.Files, app.Path("TrnList.TL"));
    QStringList names;
    for (int r = 1; r < g.RowCount(); ++r)
        names.append(g.Cell(0, r));
    EXPECT_EQ(names, QStringList({U("А"), U("Б"), U("В"), U("Г")}));

    // A missing file is no error: the table keeps its one empty row.
    TKelSortGrid missing;
    missing.LoadFromFile(app.Io.Files, app.Path("nothing.TL"));
    EXPECT_EQ(missing.RowCount(), 2);
    EXPECT_TRUE(missing.IsRowEmpty(1));
}

TEST(RegistryTable, SortsByteByByteInCodePageOrder) {
    TKelSortGrid g;
    // "Ёлка" appears twice because sorting must keep equal rows, unlike reading from a file.
    for (const char* n : {"бокс", "Борьба", "Ёлка", "Абв", "zeta", "Zeta", "Ёлка"})
        g.AppendRow({U(n), "", "", ""});
    g.SortByColumn(RegName);
    QStringList names;
    for (int r = 1; r < g.RowCount(); ++r)
        names.append(g.Cell(0, r));
    // Latin before Cyrillic, upper case before lower case, Ё (0xA8) before А (0xC0).
    EXPECT_EQ(names, QStringList({"Zeta", "zeta", U("Ёлка"), U("Ёлка"), U("Абв"), U("Борьба"), U("бокс")}));
}

TEST(RegistryTable, RowOperationsKeepOneRowAndCheckIndexes) {
    TKelSortGrid g;
    g.AppendRow({"a", "", "", ""});
    EXPECT_EQ(g.RowCount(), 2);
    // The first row added filled the empty row 1, so this one becomes row 2 and takes the cursor.
    g.AppendRow({"b", "", "", ""});
    EXPECT_EQ(g.CursorRow, 2);
    g.InsertRow(1, {"c", "", "", ""});
    EXPECT_EQ(g.Cell(0, 1), "c");
    EXPECT_THROW(g.InsertRow(5, {}), EKelError);
    EXPECT_THROW(g.DeleteRow(0), EKelError);
    try {
        // With the rows c, a, b the valid indexes are 1 to 3, so 4 is the first one past the end.
        g.DeleteRow(4);
        FAIL();
    } catch (const EKelError& e) {
        EXPECT_EQ(e.Message(), U("Индекс строки за пределами сетки\rИндекс = 4"));
    }
    // Removing the last row, b, leaves two, and the cursor has to stand on one that exists.
    g.DeleteRow(3);
    EXPECT_EQ(g.CursorRow, 2);
    g.DeleteRow(1);
    // This removes the only row left, which is emptied in place, so RowCount stays 2.
    g.DeleteRow(1);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_TRUE(g.IsRowEmpty(1));
    g.AutoSizeColumns();
    EXPECT_GT(g.ColWidths[0], 10);
}

TEST(CreationFields, CompletenessAndWhatTheRegistryCannotHold) {
    // Both dates are blank in every case, and the first case passes: neither dates nor a place are
    // required, only a name and a real file name.
    const QString blank = QString::fromLatin1(BlankDate);
    const QString incomplete = QString::fromUtf8(IncompleteMessage);
    const struct {
        const char *Name, *Place, *File;
        bool Refused;
        // A part of the expected message. An empty string is contained in any text, so for the
        // accepted case only Refused decides.
        const char* Mentions;
    } cases[] = {
        {"Кубок", "", "cup", false, ""},
        {"", "", "cup", true, "Параметры турнира даны не полностью"},
        {"   ", "", "cup", true, "Параметры турнира даны не полностью"},
        {"Кубок", "", "  ", true, "Параметры турнира даны не полностью"},
        {"Кубок", "", "*.trn", true, "Параметры турнира даны не полностью"},
        {"Кубок", "", "cu?.trn", true, "Параметры турнира даны не полностью"},
        {"Кубок;97", "", "cup", true, "\"Название соревнований\""},
        {"Кубок", "Тула;Орёл", "cup", true, "\"Место проведения\""},
        {"Кубок", "東京", "cup", true, "\"Место проведения\""},
        {"Кубок", "", "c;up", true, "\"Файл\""},
        {"Кубок", "Тула\nОрёл", "cup", true,
         "\"Место проведения\" содержит управляющий знак «перевод строки» (код 10)"},
        {"Кубок\tгорода", "", "cup", true, "\"Название соревнований\" содержит управляющий знак «табуляция»"},
        {"Кубок", "", "cup\x01", true, "\"Файл\" содержит управляющий знак с кодом 1"},
        {"Кубок 🏆", "", "cup", true, "\"Название соревнований\" содержит знак «🏆» (U+1F3C6)"},
    };
    for (const auto& c : cases) {
        const QString why = CheckCreationFields(U(c.Name), blank, blank, U(c.Place), U(c.File));
        EXPECT_EQ(!why.isEmpty(), c.Refused) << c.Name << c.File;
        EXPECT_TRUE(why.contains(U(c.Mentions))) << why.toStdString();
        // A quoted field name marks a refusal for a character, such as the separator ";" or one
        // outside the code page; it must not be reported as missing data.
        if (QString(c.Mentions).startsWith(u'"')) {
            EXPECT_NE(why, incomplete);
        }
    }
}

TEST(CreationFields, FieldsAndDates) {
    // The name keeps its outer blanks, while a place or file with nothing but blanks shrinks to
    // one.
    EXPECT_EQ(ComposeRegistryFields(U(" Кубок "), "01.05.97", "  .  .  ", "", "   "),
              QStringList({U(" Кубок "), "01.05.97 -   .  .  ", " ", " "}));
    QString a, b;
    SplitDates(" 1.05.97 -  3.05.97 ", a, b);
    EXPECT_EQ(a, "1.05.97");
    EXPECT_EQ(b, "3.05.97");
    SplitDates("  .  .   -   .  .  ", a, b);
    EXPECT_EQ(a, ".  .");
    EXPECT_EQ(b, ".  .");
    // Only the part between the first and second hyphen is the end date, so the 3 is lost.
    SplitDates("1 - 2 - 3", a, b);
    EXPECT_EQ(b, "2");
    // b still holds "2" from the call before, so the empty result shows that it is cleared when
    // there is no hyphen.
    SplitDates("без дат", a, b);
    EXPECT_EQ(a, U("без дат"));
    EXPECT_EQ(b, "");
}

} // namespace

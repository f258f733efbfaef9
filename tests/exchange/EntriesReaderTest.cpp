// Reading entry lists: workbooks written by another program (Excel's shape with shared strings, and inline
// strings), CSV in each encoding and with each separator, and damaged files that must be refused, not
// crash or hang.
#include "ExchangeSupport.h"
#include "base/Text.h"
#include "exchange/EntriesColumns.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringConverter>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// The rows of a sheet as "number: cell|cell|..." lines.
QStringList RowLines(const TEntriesSheet& sheet) {
    QStringList lines;
    for (const TSheetRow& r : sheet.Rows)
        lines.append(QStringLiteral("%1: %2").arg(r.Number).arg(r.Cells.join(u'|')));
    return lines;
}

TEntriesSheet Read(const QString& path, const QString& sheet = QString()) {
    TEntriesSheet s;
    QString error;
    EXPECT_TRUE(ReadEntriesFile(path, sheet, s, error)) << error.toStdString();
    return s;
}

} // namespace

TEST(XlsxEntries, ExcelsShapeSharedStringsNumbersAndADate) {
    const TEntriesSheet s = Read(ExchangeFixture("entries.xlsx"));
    EXPECT_FALSE(s.Date1904);
    EXPECT_EQ(RowLines(s), (QStringList{"1: Заявка на первенство города по самбо",
                                        "3: №|Вес|ФАМИЛИЯ|Имя|Год рождения|Звание|Клуб|Регион|Тренер",
                                        // numbers as the spreadsheet shows them, the date cell as a date
                                        "4: 1|60|Иванов|Пётр|12.05.1990|1|Старт|Север|Сидоров А.И.",
                                        "5: 2|60 кг|Петров|Иван|1991|КМС|Динамо|Юг|Сидоров А.И.",
                                        "7: 3|70|Сидоров|Олег|1989|2|Старт|Север|Петров",
                                        "8: 4||Кузнецов|Илья|1992|3|Старт|Север|Петров",
                                        "9: 5|75,5|Смирнов|Антон|1990|МС|Динамо|Юг",
                                        "10: 6|60|иванов|ПЁТР|1990|1|Старт|Север|Сидоров А.И.",
                                        "11: 7|80|Ли 李|Вэй|1993||Восток|Восток"}));
}

TEST(XlsxEntries, InlineStringsRichTextAndBareNumbers) {
    const TEntriesSheet s = Read(ExchangeFixture("entries-inline.xlsx"));
    EXPECT_EQ(RowLines(s), (QStringList{"1: Фамилия|Имя|Команда|Общество|Категория|Г.Р.|Разряд|Тренер",
                                        "2: Белов|Денис|Запад|Локомотив|66 кг|32874|1|Орлов",
                                        "3: Чернов|Юрий|Запад|Локомотив|66 кг|1988|КМС|Орлов"}));
}

TEST(XlsxEntries, TheFirstSheetUnlessOneIsNamed) {
    const QString book = ExchangeFixture("entries.xlsx");
    for (const char* name : {"Юниоры", "юниоры"})
        EXPECT_EQ(RowLines(Read(book, QString::fromUtf8(name))),
                  (QStringList{"1: Фамилия|Имя|Весовая категория|Г.Р.", "2: Волков|Максим|50 кг|2008"}))
            << name;
    TEntriesSheet s;
    QString error;
    EXPECT_FALSE(ReadEntriesFile(book, QStringLiteral("Взрослые"), s, error));
    EXPECT_EQ(error,
              "Файл \"entries.xlsx\" не читается: в книге нет листа \"Взрослые\" (листы: Заявка, Юниоры).");
}

TEST(XlsxEntries, CellTypesStylesAndReferences) {
    // Dates by a built-in and a custom format (quoted text and a locale section aside), a time that is not a
    // date, the 1904 system, booleans, a formula's text, an error, cells and rows without references, a
    // shared string index outside the list.
    const QByteArray styles =
        "<numFmts><numFmt numFmtId=\"164\" formatCode=\"[$-419]d mmm yyyy&quot;г.&quot;\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"&quot;day&quot; 0\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"20\"/></cellXfs>";
    const QByteArray shared = "<si><t xml:space=\"preserve\"> Иванов </t></si><si><t>Пётр</t></si>";
    const QByteArray rows = "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c>"
                            "<c r=\"D2\" s=\"1\"><v>32874.75</v></c><c r=\"E2\" s=\"2\"><v>1</v></c>"
                            "<c r=\"F2\" s=\"3\"><v>7</v></c><c r=\"G2\" s=\"4\"><v>0.5</v></c></row>"
                            "<row><c t=\"b\"><v>1</v></c><c t=\"str\"><f>A1</f><v>текст</v></c>"
                            "<c t=\"e\"><v>#N/A</v></c><c t=\"s\"><v>99</v></c><c><v>1e20</v></c>"
                            "<c><v>-0.25</v></c><c t=\"d\"><v>1990-05-12T00:00:00</v></c></row>";
    TempAppDir dir;
    ASSERT_TRUE(WriteZip(dir.Path("types.xlsx"), MinimalWorkbook(rows, shared, styles)));
    EXPECT_EQ(RowLines(Read(dir.Path("types.xlsx"))),
              (QStringList{"2:  Иванов ||Пётр|01.01.1990|01.01.1900|7|0,5",
                           "3: ИСТИНА|текст|#N/A||1e20|-0,25|12.05.1990"}));

    const QByteArray book1904 =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<workbookPr date1904=\"1\"/><sheets><sheet name=\"Лист1\" r:id=\"rId1\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
        "</sheets></workbook>";
    auto parts = MinimalWorkbook("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row>", {}, styles);
    for (auto& p : parts)
        if (p.first == "xl/workbook.xml") p.second = book1904;
    ASSERT_TRUE(WriteZip(dir.Path("mac.xlsx"), parts));
    const TEntriesSheet mac = Read(dir.Path("mac.xlsx"));
    EXPECT_TRUE(mac.Date1904);
    EXPECT_EQ(RowLines(mac), QStringList{"1: 01.01.1904"});
}

namespace {

// A CSV list: a title row, the headings, a row whose quoted fields hold the separator, doubled quotes and a
// line break, an empty record, a plain row.
QString CsvText(QChar sep) {
    const QString s(sep);
    return QStringLiteral("Заявка на турнир\r\n") + "Фамилия" + s + "Имя" + s + "Команда" + s +
           "Весовая категория\r\n" + "\"Ёлкин\"" + s + "\"Иван" + s + " \"\"Ваня\"\"\"" + s +
           "\"Север\r\nСтарт\"" + s + "60 кг\r\n" + s + s + s + "\r\n" + "Щукина" + s + "Юлия" + s + "Юг" +
           s + "55 кг\r\n";
}

// The encodings a CSV list comes in.
struct CsvEncoding {
    const char* Name;
    std::function<QByteArray(const QString&)> Encode;
};
const CsvEncoding CsvEncodings[] = {
    {"UTF-8", [](const QString& t) { return t.toUtf8(); }},
    {"UTF-8 with BOM", [](const QString& t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); }},
    {"cp1251", [](const QString& t) { return Text::ToCp1251(t); }},
    {"UTF-16 with BOM",
     [](const QString& t) {
         QStringEncoder e(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
         return QByteArray(e.encode(t));
     }},
};

} // namespace

TEST(CsvEntries, EveryEncodingAndSeparatorWithQuotedFields) {
    TempAppDir dir;
    for (const CsvEncoding& e : CsvEncodings) {
        for (const QChar sep : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
            const QString what =
                QStringLiteral("%1, separator %2").arg(QString::fromUtf8(e.Name)).arg(sep.unicode());
            dir.Write("list.csv", e.Encode(CsvText(sep)));
            TEntriesSheet s;
            QString error;
            ASSERT_TRUE(ReadEntriesFile(dir.Path("list.csv"), QString(), s, error)) << what.toStdString();
            // The record with a line break inside quotes is one row; the empty record still counts.
            EXPECT_EQ(RowLines(s),
                      (QStringList{"1: Заявка на турнир", "2: Фамилия|Имя|Команда|Весовая категория",
                                   "3: Ёлкин|Иван" + QString(sep) + " \"Ваня\"|Север\r\nСтарт|60 кг",
                                   "5: Щукина|Юлия|Юг|55 кг"}))
                << what.toStdString();
        }
    }
}

TEST(CsvEntries, AFileReadInPiecesReadsAsItsWholeText) {
    // Wherever a piece of the file ends (inside a quoted field with a line break, between a doubled quote,
    // between CR and LF, inside a character of two bytes), the rows are those of the whole text.
    const QString text = QStringLiteral("Заявка\r\nФамилия;Имя;Команда\r\n") +
                         QStringLiteral("Ёлкин;\"Иван \"\"Ваня\"\"\r\nмл.\";Север\rЩукина;Юлия;;\n\r\n").repeated(3) +
                         QStringLiteral("Орлов;\"Олег");
    for (const CsvEncoding& e : CsvEncodings) {
        QByteArray bytes = e.Encode(text);
        TEntriesSheet whole;
        QString error;
        ASSERT_TRUE(ParseCsvEntries(text, u';', whole, error));
        ASSERT_EQ(whole.Rows.size(), 9);
        for (const qint64 piece : {1, 2, 3, 5, 7, 64}) {
            QBuffer file(&bytes);
            file.open(QIODevice::ReadOnly);
            TEntriesSheet read;
            TSheetRowSink sink;
            sink.Row = [&](TSheetRow&& row) { read.Rows.append(std::move(row)); };
            ASSERT_TRUE(ReadCsvRows(file, IsEntriesHeadingRow, sink, error, piece)) << error.toStdString();
            EXPECT_EQ(RowLines(read), RowLines(whole)) << e.Name << ", pieces of " << piece;
        }
    }

    // The encoding is chosen by all the bytes: plain ASCII for more than the first megabyte read, then
    // code page 1251.
    TempAppDir dir;
    QByteArray late = "Familia;Imia\r\n";
    while (late.size() < (3 << 19))
        late += "Petrov;Ivan\r\n";
    late += Text::ToCp1251(QStringLiteral("Ёлкин;Пётр\r\n"));
    dir.Write("late.csv", late);
    EXPECT_EQ(RowLines(Read(dir.Path("late.csv"))).last(),
              QStringLiteral("%1: Ёлкин|Пётр").arg(late.count('\n')));
}

TEST(CsvEntries, TheSeparatorOccurringMostOutsideQuotesInTheHeadingRow) {
    struct Case {
        const char* Text;
        char16_t Separator;
    } cases[] = {
        {"Фамилия;Имя;Вес\r\n", u';'},
        {"Фамилия,Имя,Вес\r\n", u','},
        {"Фамилия\tИмя\tВес\r\n", u'\t'},
        // more commas than semicolons, and a heading row either way
        {"Фамилия,Имя;Вес,Клуб\r\n", u','},
        // the commas inside quotes do not count
        {"\"Фамилия, имя, отчество\";Вес;Клуб\r\n", u';'},
        // a title row full of commas above the headings is not the heading row
        {"Заявка, команда Север, 2024, г. Тула\r\nФамилия;Имя;Вес\r\n", u';'},
        // as many of each: ";" first, then ","
        {"Фамилия;Имя,Вес\tКлуб\r\n", u';'},
        {"Фамилия,Имя\tВес\r\n", u','},
        // no heading row: the first record with a separator decides; none at all: ";"
        {"а,б\r\nв;г;д\r\n", u','},
        {"просто текст\r\n", u';'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectCsvSeparator(QString::fromUtf8(c.Text), IsEntriesHeadingRow), QChar(c.Separator))
            << c.Text;
}

TEST(CsvEntries, EncodingIsUtf8OnlyWhenTheBytesAreValidUtf8) {
    // "Пётр" in code page 1251 is no valid UTF-8; in UTF-8 it is, and plain ASCII is either.
    EXPECT_EQ(DecodeEntriesText(Text::ToCp1251(QStringLiteral("Пётр;Ёж"))), "Пётр;Ёж");
    EXPECT_EQ(DecodeEntriesText(QStringLiteral("Пётр;Ёж").toUtf8()), "Пётр;Ёж");
    EXPECT_EQ(DecodeEntriesText("Petr;1"), "Petr;1");
    EXPECT_EQ(DecodeEntriesText("\xEF\xBB\xBF\xD0\x9F"), "П");
}

// Damaged and hostile files: each is read or refused with a reason, and nothing crashes, hangs or grows
// without bound.
TEST(EntriesReaders, DamagedFilesAreRefusedWithAReason) {
    TempAppDir dir;
    const QByteArray good = ReadBytes(ExchangeFixture("entries.xlsx"));
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Reason; // in the error; empty: the file may be read
    };
    QList<Case> cases = {
        {"empty.xlsx", QByteArray(), "это не книга Excel"},
        {"text.xlsx", "Фамилия;Имя", "это не книга Excel"},
        {"half.xlsx", good.left(good.size() / 2), ""},
    };
    for (const Case& c : cases) {
        dir.Write(c.Name, c.Bytes);
        TEntriesSheet s;
        QString error;
        const bool ok = ReadEntriesFile(dir.Path(c.Name), QString(), s, error);
        if (*c.Reason) {
            EXPECT_FALSE(ok) << c.Name;
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.Reason))) << c.Name << " " << error.toStdString();
        }
        if (!ok) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Файл \"%1\"").arg(c.Name))) << error.toStdString();
        }
    }

    struct Zip {
        const char* Name;
        QList<QPair<QString, QByteArray>> Parts;
        const char* Reason;
    };
    const QList<Zip> zips = {
        {"nobook.xlsx", {{"word/document.xml", "<w/>"}}, "в ней нет листов"},
        {"nosheets.xlsx", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}}, "в книге нет листов"},
        {"badxml.xlsx", MinimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), "лист повреждён"},
        {"nosheetpart.xlsx",
         {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"А\"/></sheets></workbook>"}},
         "в книге нет листа \"А\""},
    };
    for (const Zip& z : zips) {
        ASSERT_TRUE(WriteZip(dir.Path(z.Name), z.Parts));
        TEntriesSheet s;
        QString error;
        EXPECT_FALSE(ReadEntriesFile(dir.Path(z.Name), QString(), s, error)) << z.Name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(z.Reason))) << z.Name << " " << error.toStdString();
        EXPECT_TRUE(s.Rows.isEmpty());
    }
}

TEST(EntriesReaders, HugeReferencesAndBombsStayBounded) {
    TempAppDir dir;
    // Rows and columns far out: the cells beyond the kept columns go, numbers beyond the last row end the
    // sheet, numbers going back count on.
    const QByteArray rows = "<row r=\"5\"><c r=\"XFD5\"><v>1</v></c><c r=\"B5\"><v>2</v></c></row>"
                            "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"
                            "<row r=\"1048576\"><c r=\"A1048576\"><v>4</v></c></row>"
                            "<row r=\"2000000000\"><c r=\"A1\"><v>5</v></c></row>";
    ASSERT_TRUE(WriteZip(dir.Path("far.xlsx"), MinimalWorkbook(rows)));
    TEntriesSheet s;
    QString error;
    ASSERT_TRUE(ReadEntriesFile(dir.Path("far.xlsx"), QString(), s, error)) << error.toStdString();
    EXPECT_EQ(RowLines(s), (QStringList{"6: 3", "1048576: 4"}));

    // A part held whole (the styles) or kept (the shared strings) that unpacks beyond what an entry list
    // can be is refused before it is whole in memory; the sheet itself is read in pieces (see
    // ImportMemory in the command's tests).
    const QByteArray huge(MaxEntriesBytes + 1, ' ');
    ASSERT_TRUE(WriteZip(dir.Path("bomb.xlsx"), MinimalWorkbook("", "", "<numFmts>" + huge + "</numFmts>")));
    EXPECT_FALSE(ReadEntriesFile(dir.Path("bomb.xlsx"), QString(), s, error));
    EXPECT_TRUE(error.contains("styles.xml больше 64 МБ")) << error.toStdString();
    ASSERT_TRUE(WriteZip(dir.Path("strings.xlsx"), MinimalWorkbook("", "<si><t>" + huge + "</t></si>")));
    EXPECT_FALSE(ReadEntriesFile(dir.Path("strings.xlsx"), QString(), s, error));
    EXPECT_TRUE(error.contains("sharedStrings.xml больше 64 МБ")) << error.toStdString();

    // More cells than a reader keeps: refused, in a workbook and in CSV, also when the rows are handed on
    // as they are read (here to a sink that keeps none of them).
    QByteArray many;
    many.reserve(int(MaxEntriesCells / 200 + 1) * 48);
    for (qint64 r = 1; r <= MaxEntriesCells / 200 + 1; ++r)
        many += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"GR" + QByteArray::number(r) +
                "\"><v>1</v></c></row>";
    ASSERT_TRUE(WriteZip(dir.Path("cells.xlsx"), MinimalWorkbook(many)));
    QByteArray fields;
    for (qint64 r = 0; r <= MaxEntriesCells / 10; ++r)
        fields += ";;;;;;;;;\n";
    dir.Write("cells.csv", fields);
    qint64 handed = 0;
    TSheetRowSink dropping;
    dropping.Row = [&](TSheetRow&&) { ++handed; };
    for (const char* name : {"cells.xlsx", "cells.csv"}) {
        EXPECT_FALSE(ReadEntriesRows(dir.Path(name), QString(), dropping, error)) << name;
        EXPECT_TRUE(error.contains("ячеек")) << name << " " << error.toStdString();
    }
    EXPECT_GT(handed, 0);

    // An unclosed quote takes the rest of the file into one field.
    dir.Write("quote.csv", "Фамилия;Имя;Вес\r\n\"Иванов;Пётр;60\r\nПетров;Иван;70\r\n");
    ASSERT_TRUE(ReadEntriesFile(dir.Path("quote.csv"), QString(), s, error));
    EXPECT_EQ(RowLines(s), (QStringList{"1: Фамилия|Имя|Вес", "2: Иванов;Пётр;60\r\nПетров;Иван;70\r\n"}));
}

TEST(EntriesReaders, MutatedWorkbooksNeverCrash) {
    // Bytes of a real workbook changed at random places: each copy is read or refused.
    TempAppDir dir;
    const QByteArray good = ReadBytes(ExchangeFixture("entries.xlsx"));
    QRandomGenerator random(20240611);
    int read = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = good;
        const int changes = 1 + int(random.bounded(8));
        for (int k = 0; k < changes; ++k)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        if (i % 10 == 0) bytes.truncate(int(random.bounded(bytes.size())));
        dir.Write("mutated.xlsx", bytes);
        TEntriesSheet s;
        QString error;
        if (ReadEntriesFile(dir.Path("mutated.xlsx"), QString(), s, error))
            ++read;
        else
            ++refused;
        if (!error.isEmpty()) {
            EXPECT_TRUE(error.startsWith("Файл \"mutated.xlsx\" не читается: ")) << error.toStdString();
        }
    }
    // Most changes land in compressed data and are caught by the zip's checksums; some copies still read.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

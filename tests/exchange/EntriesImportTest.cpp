// From a list's cells to the tournament's rows: the column mapping, the year of birth, the card's checks
// with row numbers, the sportsmen already in the tournament, the dictionaries and the desk's import into
// its open table.
#include "exchange/EntriesImport.h"
#include "ExchangeSupport.h"
#include "exchange/EntriesColumns.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Follows a list of entries from its cells to the tournament. A sheet, built in memory here or
// read from a workbook or CSV file, goes to PlanEntries, which finds the heading row, maps the
// columns and sorts the rows below into entries and refusals. Entries are compared with the
// tournament's rows and marked as new or already present. The plan is then imported into an open
// table, and separate rows are used to fill the dictionaries. Most checks compare the plan as
// short text lines, so one comparison covers row number, outcome and fields.
TEntriesSheet Sheet(const QList<QStringList>& rows) {
    TEntriesSheet s;
    // Rows are numbered from 1 as in a spreadsheet. An empty row is left out but keeps its number,
    // so the row after it does not move up.
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].isEmpty()) s.Rows.append({i + 1, rows[i]});
    return s;
}

QList<QStringList> FileRows(const char* utf8Lines) {
    QList<QStringList> rows;
    // Skipping empty parts keeps the line end after the last row from becoming a row of its own.
    for (const QString& line : QString::fromUtf8(utf8Lines).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows.append(TKelGrid::SplitLine(line));
    return rows;
}

// For lists that should be accepted. A refusal marks the test failed, with the error text, and the
// plan is still returned because a function with a result cannot use the stopping assertions.
TEntriesPlan Plan(const TEntriesSheet& sheet, const QList<QStringList>& tournament = {}) {
    TEntriesPlan plan;
    QString error;
    EXPECT_TRUE(PlanEntries(sheet, tournament, plan, error)) << error.toStdString();
    return plan;
}

// The same, starting from a file: reading and planning are checked separately, so a failure shows
// which of the two went wrong.
TEntriesPlan PlanFile(const QString& path, const QList<QStringList>& tournament = {}) {
    TEntriesSheet sheet;
    QString error;
    EXPECT_TRUE(ReadEntriesFile(path, QString(), sheet, error)) << error.toStdString();
    return Plan(sheet, tournament);
}

// "+4: ..." is a new entry from row 4, "=5: ..." one that is already present. The fields follow in
// the tournament file's order, from start number to place.
QStringList EntryLines(const TEntriesPlan& plan) {
    QStringList lines;
    for (const TEntry& e : plan.Entries)
        lines.append(
            QStringLiteral("%1%2: %3").arg(e.Present ? "=" : "+").arg(e.Row).arg(e.Fields.join(u';')));
    return lines;
}

} // namespace

// Case, extra spaces, dots and a unit such as "кг" do not matter, but the heading must match as a
// whole: "Вес" is known and "Вес спортсмена" is not. -1 means the column is ignored.
TEST(EntriesColumns, HeadingsWithTheirSynonymsInAnyCase) {
    struct Case {
        const char* Heading;
        int Field;
    } cases[] = {
        {"Фамилия", ColSurname},
        {"ФАМИЛИЯ", ColSurname},
        {"  фамилия ", ColSurname},
        {"Имя", ColName},
        {"Команда", ColTeam},
        {"Регион", ColTeam},
        {"Общество", ColSociety},
        {"клуб", ColSociety},
        {"Весовая категория", ColWeight},
        {"ВЕСОВАЯ  КАТЕГОРИЯ", ColWeight},
        {"Вес", ColWeight},
        {"Категория", ColWeight},
        {"Вес, кг", ColWeight},
        {"Весовая категория (кг)", ColWeight},
        {"Г.Р.", ColBirthYear},
        {"г. р.", ColBirthYear},
        {"Год рождения", ColBirthYear},
        {"Год рожд.", ColBirthYear},
        {"Дата рождения", ColBirthYear},
        {"Разряд", ColRank},
        {"Звание", ColRank},
        {"Тренер", ColCoach},
        {"ФИО", FullNameField},
        {"Ф.И.О.", FullNameField},
        {"Фамилия, имя", FullNameField},
        {"Фамилия и имя", FullNameField},
        {"№", -1},
        {"№j", -1},
        {"Место", -1},
        {"Вес спортсмена", -1},
        {"Примечание", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryHeadingField(QString::fromUtf8(c.Heading)), c.Field) << c.Heading;
}

// A heading row needs a surname or full name column and one more known column with another
// meaning. "Фамилия" twice is therefore not enough, nor is a row of known headings without the
// surname.
TEST(EntriesColumns, TheHeadingRowNamesTheSportsmanAndOneMoreColumn) {
    struct Case {
        QStringList Cells;
        bool Heading;
    } cases[] = {
        {{"Фамилия", "Имя"}, true},
        {{"№", "ФИО", "Вес"}, true},
        {{"Фамилия"}, false},
        {{"Имя", "Вес", "Клуб"}, false},
        {{"Заявка на первенство города"}, false},
        {{"Фамилия", "Фамилия"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEntriesHeadingRow(c.Cells), c.Heading) << c.Cells.join(u'|').toStdString();

    // In any order; of two columns with one meaning the first counts.
    const TEntriesColumns columns =
        EntriesColumnsOf({"№", "Вес", "Клуб", "Фамилия", "Общество", "Г.Р.", "Имя"});
    EXPECT_EQ(columns.Column[ColSurname], 3);
    EXPECT_EQ(columns.Column[ColName], 6);
    // "Клуб" in column 2 and "Общество" in column 4 both mean the society, and the earlier one is
    // kept.
    EXPECT_EQ(columns.Column[ColSociety], 2);
    EXPECT_EQ(columns.Column[ColWeight], 1);
    EXPECT_EQ(columns.Column[ColBirthYear], 5);
    // Columns count from 0, so a heading that is not found needs -1 and not 0.
    EXPECT_EQ(columns.Column[ColTeam], -1);
    EXPECT_EQ(columns.FullName, -1);

    // The title rows above are passed over; a list without headings is refused.
    const TEntriesSheet titled = Sheet({{"Первенство"}, {}, {"Фамилия", "Вес"}, {"Иванов", "60"}});
    // An index into the kept rows: the empty second row is not stored, so the heading is at index
    // 1. The plan reports 3, the number the person sees in the spreadsheet.
    EXPECT_EQ(FindEntriesHeadingRow(titled), 1);
    EXPECT_EQ(Plan(titled).HeadingRow, 3);
    TEntriesPlan plan;
    QString error;
    EXPECT_FALSE(PlanEntries(Sheet({{"Иванов", "60"}}), {}, plan, error));
    EXPECT_TRUE(error.startsWith("В списке не найдена строка заголовков")) << error.toStdString();
}

// A plain year has to be recognised before day serials, as 1990 read as a serial would be a day in
// 1905. Text that is no year, date or plausible serial comes back unchanged.
TEST(EntriesColumns, TheYearOfBirthFromYearsDatesAndSerials) {
    struct Case {
        const char* Cell;
        bool Date1904;
        const char* Year;
    } cases[] = {
        {"1990", false, "1990"},
        {" 1990 ", false, "1990"},
        {"12.05.1990", false, "1990"},
        {"1.5.1990", false, "1990"},
        {"12/05/1990", false, "1990"},
        {"1990-05-12", false, "1990"},
        {"12.05.1990 0:00:00", false, "1990"},
        {"32874", false, "1990"},    // 1 January 1990 counted from 1900
        {"32874,75", false, "1990"}, // the time of day aside
        {"32874", true, "1994"},     // counted from 1904
        {"366", false, "366"},       // too early for a date of birth: left as it is
        {"90", false, "90"},
        {"1990 г.", false, "1990 г."},
        {"КМС", false, "КМС"},
        {"", false, ""},
    };
    // The same serial gives different years because the 1904 count starts 1462 days later: 32874
    // is 1 January 1990 in one and 2 January 1994 in the other.
    for (const Case& c : cases)
        EXPECT_EQ(EntryYear(QString::fromUtf8(c.Cell), c.Date1904), QString::fromUtf8(c.Year)) << c.Cell;
}

// The first word is the surname, the second the name, and a patronymic is dropped. Spaces and tabs
// both separate words, and a single word leaves the name empty.
TEST(EntriesColumns, AFullNameColumnGivesTheSurnameAndTheName) {
    const TEntriesPlan plan = Plan(Sheet(
        {{"ФИО", "Вес"}, {"Иванов Пётр Сергеевич", "60"}, {"  Петров  ", "60"}, {"Сидоров\tОлег", "70"}}));
    EXPECT_EQ(EntryLines(plan), (QStringList{"+2: 0;Иванов;Пётр;;;60;;;;б/м", "+3: 0;Петров;;;;60;;;;б/м",
                                             "+4: 0;Сидоров;Олег;;;70;;;;б/м"}));
    // Beside a surname column, the full name gives only the name a name column does not.
    const TEntriesPlan both = Plan(Sheet({{"Фамилия", "ФИО", "Вес"}, {"Сидоров", "Сидоренко Олег", "70"}}));
    // Сидоров from the surname column wins over Сидоренко in the full name, and only Олег is taken
    // from there.
    EXPECT_EQ(EntryLines(both), QStringList{"+2: 0;Сидоров;Олег;;;70;;;;б/м"});
}

TEST(EntriesImport, TheWorkbookAgainstATournament) {
    const QList<QStringList> tournament =
        FileRows("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;Сидоров А.И.;б/м;\r\n"
                 "2;Петров;Иван;Юг;Динамо;60 кг;1991;1;Сидоров А.И.;б/м;\r\n");
    const TEntriesPlan plan = PlanFile(ExchangeFixture("entries.xlsx"), tournament);
    EXPECT_EQ(plan.HeadingRow, 3);
    // Row 4 is new although Иванов is in the tournament, because weight "60" is not "60 кг". Row 5
    // is present although the rank differs. Row 10 repeats row 4 of the same list in other letter
    // case and so counts as present.
    EXPECT_EQ(EntryLines(plan), (QStringList{
                                    "+4: 0;Иванов;Пётр;Север;Старт;60;1990;1;Сидоров А.И.;б/м",
                                    "=5: 0;Петров;Иван;Юг;Динамо;60 кг;1991;КМС;Сидоров А.И.;б/м",
                                    "+7: 0;Сидоров;Олег;Север;Старт;70;1989;2;Петров;б/м",
                                    "+9: 0;Смирнов;Антон;Юг;Динамо;75,5;1990;МС;;б/м",
                                    "=10: 0;иванов;ПЁТР;Север;Старт;60;1990;1;Сидоров А.И.;б/м",
                                }));
    EXPECT_EQ(
        plan.RefusalLines(),
        (QStringList{"строка 8: Заполните поле \"Весовая категория\": без весовой категории спортсмен не "
                     "попадёт ни в одну категорию.",
                     "строка 11: Поле \"Фамилия\" содержит знак «李» (U+674E), которого нет в кодировке "
                     "Windows-1251. Такой знак нельзя записать в файл; замените его."}));
    // Added are rows 4, 7 and 9, skipped 5 and 10, refused 8 and 11.
    EXPECT_EQ(plan.Summary(), "добавлено 3, пропущено 2, отклонено 2");
    // Only the new entries become rows for the tournament; those already present are left out.
    EXPECT_EQ(plan.NewRows().size(), 3);

    const TEntriesPlan inline_ = PlanFile(ExchangeFixture("entries-inline.xlsx"));
    EXPECT_EQ(EntryLines(inline_),
              (QStringList{"+2: 0;Белов;Денис;Запад;Локомотив;66 кг;1990;1;Орлов;б/м",
                           "+3: 0;Чернов;Юрий;Запад;Локомотив;66 кг;1988;КМС;Орлов;б/м"}));

    const TEntriesPlan csv = PlanFile(ExchangeFixture("entries-excel.csv"));
    // The comma inside "Север, Старт" belongs to the cell and must not split it.
    EXPECT_EQ(EntryLines(csv), (QStringList{"+3: 0;Иванов;Пётр;Север;;60 кг;1990;1;;б/м",
                                            "+4: 0;Ёлкин;Антон;Север, Старт;;70 кг;1991;КМС;;б/м"}));
    EXPECT_EQ(csv.Refusals.size(), 1);
    EXPECT_EQ(csv.Refusals[0].Row, 6);
}

TEST(EntriesImport, RefusalsNameTheRowAsTheSpreadsheetNumbersIt) {
    TempAppDir dir;
    // Row 10 holds a quoted line break and still counts as one row, so Орлов is row 11 and not 12.
    // Rows 8 and 9, one blank and one with just its number, are passed over without a refusal.
    dir.Write("list.csv", QString::fromUtf8("Заявка;;;\r\n"
                                            "Команда Север\r\n"
                                            "№;Фамилия;Имя;Вес\r\n"
                                            "1;Иванов;Пётр;60 кг\r\n"
                                            "2;\"Пет;ров\";Иван;60 кг\r\n"
                                            "3;\"Сидо\tров\";Олег;70\r\n"
                                            "4;;Илья;70\r\n"
                                            ";;;\r\n"
                                            "5;;;\r\n"
                                            "6;Смирнов;\"Антон\r\nИванович\";75\r\n"
                                            "7;Орлов;Олег;80\r\n"
                                            "8;Ёж😀;Ян;80\r\n"
                                            "9;Ив\x7f"
                                            "анов;Ян;80\r\n")
                              .toUtf8());
    const TEntriesPlan plan = PlanFile(dir.Path("list.csv"));
    EXPECT_EQ(EntryLines(plan),
              (QStringList{"+4: 0;Иванов;Пётр;;;60 кг;;;;б/м", "+11: 0;Орлов;Олег;;;80;;;;б/м"}));
    struct Refused {
        int Row;
        const char* Says;
    } expected[] = {
        {5, "содержит знак \";\""}, {6, "«табуляция»"},    {7, "Заполните поле \"Фамилия\""},
        {10, "«перевод строки»"},   {12, "«😀» (U+1F600)"}, {13, "управляющий знак с кодом 127"},
    };
    // Stops the test when the count differs, as the loop below indexes the refusals by the
    // expected list.
    ASSERT_EQ(plan.Refusals.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(plan.Refusals[i].Row, expected[i].Row);
        EXPECT_TRUE(plan.Refusals[i].Reason.contains(QString::fromUtf8(expected[i].Says)))
            << plan.Refusals[i].Reason.toStdString();
        // A reason is shown as one line, even when the refused cell itself contains a line break,
        // as in row 10.
        EXPECT_FALSE(plan.Refusals[i].Reason.contains(u'\n'));
    }
}

// Surname, name, weight and year of birth decide whether it is the same person, whatever the
// letter case. Team and society do not: the first Иванов is skipped despite another team, the
// second is added because his year is 1991.
TEST(EntriesImport, ASportsmanAlreadyThereIsSkippedAndHisRowKept) {
    TempAppDir dir;
    ScopedScriptedPrompts prompts(dir.Io);
    // Иванов is drawn and has a place; the list names him in other letters' case with another team.
    dir.Write("cup.trn", Cp("3;Иванов;Пётр;Север;Старт;60 кг;1990;1;Сидоров;1;\r\n"
                            "0;Петров;Олег;Юг;Динамо;70 кг;1988;2;Орлов;б/м;\r\n"));
    TKelStrGrid view;
    // Set before opening, so that the table reads and writes through the temporary folder's file
    // state and its messages reach the scripted prompts.
    view.Files = &dir.Io.Files;
    ASSERT_TRUE(view.OpenTournamentFile(dir.Path("cup.trn")));
    // The view shows one category and holds an edit not yet saved: both go into the file with the import.
    view.Base->SelectWeightCategory(QStringLiteral("70 кг"));
    // In the view of "70 кг" row 1 is Петров, since row 0 holds the headings. His rank changes
    // from 2 to КМС in memory only.
    view.SetCell(ColRank, 1, QStringLiteral("КМС"));

    const TEntriesPlan plan = Plan(Sheet({{"Фамилия", "Имя", "Команда", "Клуб", "Вес", "Г.Р."},
                                          {"ИВАНОВ", "пётр", "Запад", "Локомотив", "60 КГ", "1990"},
                                          {"Иванов", "Пётр", "Запад", "Локомотив", "60 кг", "1991"},
                                          {"Белов", "Юрий", "Юг", "Динамо", "70 кг", "1992"}}),
                                   TournamentRows(view));
    EXPECT_EQ(plan.Summary(), "добавлено 2, пропущено 1, отклонено 0");
    EXPECT_TRUE(ImportEntriesIntoView(view, plan, dir.Io));
    // Иванов keeps his number 3, his place and his old team. Петров is saved with the edited rank,
    // and the two new rows follow at the end with number 0 and no place.
    EXPECT_EQ(dir.Read("cup.trn"), Cp("3;Иванов;Пётр;Север;Старт;60 кг;1990;1;Сидоров;1;\r\n"
                                      "0;Петров;Олег;Юг;Динамо;70 кг;1988;КМС;Орлов;б/м;\r\n"
                                      "0;Иванов;Пётр;Запад;Локомотив;60 кг;1991;;;б/м;\r\n"
                                      "0;Белов;Юрий;Юг;Динамо;70 кг;1992;;;б/м;\r\n"));
    // The whole tournament is shown, as saved.
    EXPECT_EQ(view.ViewCount(), 4);
    EXPECT_FALSE(view.Base->HasUnsavedChanges());
    EXPECT_TRUE(prompts.Log.isEmpty()) << prompts.LastText().toStdString();

    // Nothing new: nothing is written.
    dir.Write("cup.trn", dir.Read("cup.trn") + "\r\n");
    // The file now has an extra line end that the table did not write, so a needless save would
    // show up as a difference.
    const QByteArray before = dir.Read("cup.trn");
    const TEntriesPlan again = Plan(
        Sheet({{"Фамилия", "Вес", "Г.Р.", "Имя"}, {"белов", "70 кг", "1992", "юрий"}}), TournamentRows(view));
    EXPECT_EQ(again.Summary(), "добавлено 0, пропущено 1, отклонено 0");
    // Having nothing to add still counts as success.
    EXPECT_TRUE(ImportEntriesIntoView(view, again, dir.Io));
    EXPECT_EQ(dir.Read("cup.trn"), before);
}

// Values are compared without regard to case, and the spelling already in a dictionary stays.
// Blank values are not added, and a value that occurs twice in the rows goes in once.
TEST(EntriesImport, TeamsClubsAndWeightCategoriesGoIntoTheDictionaries) {
    TempAppDir dir;
    ScopedScriptedPrompts prompts(dir.Io);
    dir.Write("Command.lst", Cp("север\r\nАльфа\r\n"));
    dir.Write("Society.lst", Cp("Старт\r\n"));
    dir.Write("Weight.lst", Cp("90 кг\r\n70 КГ\r\n"));
    const QList<QStringList> rows = FileRows("0;Иванов;Пётр;Север;старт;60 кг;1990; ; ;б/м;\r\n"
                                             "0;Петров;Иван;Юг;Динамо;60 кг;1991; ; ;б/м;\r\n"
                                             "0;Сидоров;Олег;юг; ;70 кг;1989; ; ;б/м;\r\n");
    EXPECT_TRUE(AddEntriesToDictionaries(dir.Io, rows));
    // "Север" is already there as "север", and "Юг" and "юг" give one new line in the first
    // spelling. The teams come out in alphabetical order regardless of case.
    EXPECT_EQ(dir.Read("Command.lst"), Cp("Альфа\r\nсевер\r\nЮг\r\n"));
    // Unlike the teams, the societies are not sorted: the new one goes after those already there.
    EXPECT_EQ(dir.Read("Society.lst"), Cp("Старт\r\nДинамо\r\n"));
    // The weights come out in ascending order, and the existing "70 КГ" stands for "70 кг".
    EXPECT_EQ(dir.Read("Weight.lst"), Cp("60 кг\r\n70 КГ\r\n90 кг\r\n"));

    // A missing dictionary is made; one that cannot be read (not code page 1251 text) is left as it is.
    TempAppDir other;
    ScopedScriptedPrompts otherPrompts(other.Io);
    // The length is given because the bytes contain zeros, and without it the array would end at
    // the first one.
    const QByteArray utf16("\xFF\xFE\x1F\x04\x00\x00", 6);
    other.Write("Society.lst", utf16);
    // An unreadable dictionary does not fail the call: it is passed over, and the teams and
    // weights are still written.
    EXPECT_TRUE(AddEntriesToDictionaries(other.Io, rows));
    EXPECT_EQ(other.Read("Command.lst"), Cp("Север\r\nЮг\r\n"));
    EXPECT_EQ(other.Read("Society.lst"), utf16);
    EXPECT_EQ(other.Read("Weight.lst"), Cp("60 кг\r\n70 кг\r\n"));
}

// The results of a tournament: places in prize-list order, the bouts fought (walkovers left out) with their
// rounds as the result dialog names them, the medal table, and the files they are written to.
#include "exchange/Results.h"
#include "bracket/BracketFixture.h"
#include "exchange/ResultsWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// The names keep the bracket's order, first contestant then second, while the score is the
// winner's points first. So "Антонов|Абрамов|Абрамов|3:1" means that Абрамов, the second
// contestant, had the 3.
QString Describe(const TBoutResult& b) {
    return QStringLiteral("%1|%2|%3|%4|%5:%6")
        .arg(b.Round, b.First.FullName(), b.Second.FullName(), b.Winner().FullName())
        .arg(b.WinnerScore)
        .arg(b.LoserScore);
}

// Keeps the order of the bouts, so comparing the lists checks the order as well as the contents.
QStringList Bouts(const TCategoryResults& c) {
    QStringList out;
    for (const TBoutResult& b : c.Bouts)
        out.append(Describe(b));
    return out;
}

// Takes the place as its text, not its number, so a place such as "в/к" shows up in the comparison
// too.
QStringList Places(const TCategoryResults& c) {
    QStringList out;
    for (const TPlaceResult& p : c.Places)
        out.append(p.Place + u' ' + p.Sportsman.FullName());
    return out;
}

// The pointer goes into `r`, so the results must be held in a variable that outlives its use; a
// temporary from Collect() would leave it dangling. Null when no category has exactly this name.
const TCategoryResults* Find(const TTournamentResults& r, const QString& name) {
    for (const TCategoryResults& c : r.Categories)
        if (c.Name == name) return &c;
    return nullptr;
}

const QString GroupA = QStringLiteral("Утешительные встречи, группа \"А\"");

// The five of the desk's worked example; sportsman 4 and 5 renamed so that the prize list ("3." of group "А"
// before "3." of group "В") and the alphabet disagree.
QList<Person> FiveForResults() {
    QList<Person> people = BracketTest::FivePeople();
    people[3].Surname = QStringLiteral("Юрьев");
    people[4].Surname = QStringLiteral("Абрамов");
    return people;
}

class ResultsFiveTest : public BracketTest {
public:
    // `steps` is the number of bouts decided in all, not a number to add: the cases below expect
    // 0, 2 and 5 bouts after 0, 2 and 5 steps.
    void Play(int steps) { PlayFive(FiveForResults(), steps); }
    // A snapshot of the table's rows and the work file as they stand at the call; collect again
    // after playing on or after changing `Work`.
    TTournamentResults Collect() const { return CollectResults(TournamentRows(View), Work); }
};

} // namespace

TEST_F(ResultsFiveTest, PlacesAndBoutsFollowTheBracketStepByStep) {
    struct Case {
        int Steps;
        QStringList Places;
        QStringList Bouts;
    };
    // The repechage bout stands between the semifinals and the final. The 7:7 bout has equal
    // points and still a winner, so the winner cannot be worked out from the score.
    const QStringList all = {
        "1/4 финала|Антонов Андрей|Абрамов Денис|Абрамов Денис|3:1",
        "1/2 финала|Абрамов Денис|Васильев Виктор|Васильев Виктор|5:0",
        "1/2 финала|Борисов Борис|Юрьев Глеб|Борисов Борис|7:7",
        GroupA + "|Антонов Андрей|Юрьев Глеб|Юрьев Глеб|10:0",
        "финал|Васильев Виктор|Борисов Борис|Васильев Виктор|3:1",
    };
    // After five steps Юрьев has won his repechage bout 10:0 and takes a third place; Антонов, who
    // lost it, is fifth. Юрьев comes before Абрамов here, which an order by surname would turn
    // round.
    const Case cases[] = {
        // Only walkovers so far: nobody is placed, no bout fought.
        {0, {}, {}},
        // Side A's semifinal loser takes group "В"'s third place by walkover.
        {2, {"3 Абрамов Денис"}, all.mid(0, 2)},
        {5,
         {"1 Васильев Виктор", "2 Борисов Борис", "3 Юрьев Глеб", "3 Абрамов Денис", "5 Антонов Андрей"},
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Steps);
        Play(c.Steps);
        const TTournamentResults r = Collect();
        // Two categories at each step: one that was never drawn is still listed, with its
        // sportsmen and without places or bouts.
        ASSERT_EQ(r.Categories.size(), 2);
        const TCategoryResults* five = Find(r, Category);
        ASSERT_TRUE(five);
        // Counts the entrants, not those placed: it is 5 at step 0 too, when the list of places is
        // empty.
        EXPECT_EQ(five->Sportsmen, 5);
        EXPECT_EQ(Places(*five), c.Places);
        EXPECT_EQ(Bouts(*five), c.Bouts);
        EXPECT_TRUE(five->Problem.isEmpty());
        // The other category was never drawn.
        const TCategoryResults* other = Find(r, QStringLiteral("70 кг"));
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->Places.isEmpty());
        EXPECT_TRUE(other->Bouts.isEmpty());
    }
    // Relies on the last case above having played all five steps; a shorter case added after it
    // would change the places and medals expected from here on.
    const TTournamentResults r = Collect();
    // Find is not checked for null here because the loop has already asserted that the category is
    // there. The reference stays good as long as `r` does.
    const TPlaceResult& first = Find(r, Category)->Places[0];
    EXPECT_EQ(first.PlaceNumber, 1);
    EXPECT_EQ(first.Sportsman,
              (TResultSportsman{3, "Васильев", "Виктор", "Зенит", "ДСО", "2001", "КМС", "Петров"}));
    // Динамо's one bronze is Юрьев's; Антонов of the same team is fifth and adds nothing. Динамо
    // and Локомотив are level at 0, 0, 1 and go by name.
    EXPECT_EQ(r.Medals,
              (QList<TMedalRow>{
                  {"Зенит", 1, 0, 0}, {"Спартак", 0, 1, 0}, {"Динамо", 0, 0, 1}, {"Локомотив", 0, 0, 1}}));
}

TEST_F(ResultsFiveTest, ABracketThatCannotBeRestoredKeepsItsPlacesAndLosesItsBouts) {
    Play(5);
    // A reference into `Work`, so cutting the list changes the work file held in memory, while the
    // one on disk stays as it was played.
    QStringList& chess = Work.GetChessLines(Category);
    chess = chess.mid(0, 10); // fewer lines than cells
    const TTournamentResults r = Collect();
    const TCategoryResults* five = Find(r, Category);
    ASSERT_TRUE(five);
    // The bouts are lost because they come from the restored bracket; the places survive because
    // they are also in the tournament's rows.
    EXPECT_TRUE(five->Bouts.isEmpty());
    // Only the beginning of the message is compared; the text after it may change without breaking
    // the test.
    EXPECT_TRUE(five->Problem.startsWith("Сохранённую \"шахматку\" категории 60 кг восстановить не удалось"))
        << five->Problem.toStdString();
    // Exactly one problem: the category that was never drawn has no bracket to restore and must
    // not be reported as a failure.
    EXPECT_EQ(r.Problems(), QStringList{five->Problem});
    // Without the prize list the two third places go by surname.
    EXPECT_EQ(Places(*five), (QStringList{"1 Васильев Виктор", "2 Борисов Борис", "3 Абрамов Денис",
                                          "3 Юрьев Глеб", "5 Антонов Андрей"}));
    // Nothing was asked or written: the work file on disk still holds the whole bracket.
    EXPECT_EQ(DiskChess().size(), TChessPanel::CellCountFor(3));
}

TEST(Results, PlacesOfTheColumnWithoutABracketGoByPlaceThenName) {
    // Builds a row in the tournament's column order, from the start number to the place. Only
    // surname, place and category vary, so the order of the results can come from nothing else.
    auto row = [](const char* surname, const char* place, const char* category = "48 кг") {
        return QStringList{"0",     QString::fromUtf8(surname),  "Иван", "Юг",
                           "Старт", QString::fromUtf8(category), "2005", "1",
                           "Ким",   QString::fromUtf8(place)};
    };
    // The spaces are deliberate: " 3 " must count as place 3 and " 52 кг" must join "52 кг". Белов
    // stands before Аксёнов so that keeping the order of the rows would not pass for sorting by
    // name.
    const QList<QStringList> rows = {
        row("Жуков", "2"),     row("Белов", "3"),  row("Ершов", "б/м"),
        row("Аксёнов", " 3 "), row("Титов", "1"),  row("Орлов", ""),
        row("Панов", "в/к"),   row("Сомов", "10"), row("Чужой", "1", "52 кг"),
        row("Сычёв", "2", " 52 кг"),
    };
    // The empty work file holds no bracket, which leaves the place column as the one source. The
    // name is asked for with spaces around it and must still match the rows and come back trimmed.
    const TCategoryResults c = CategoryResults(QStringLiteral(" 48 кг "), rows, TWorkFile());
    EXPECT_EQ(c.Name, "48 кг");
    // Ten rows less the two of 52 кг. Ершов with "б/м" and Орлов with an empty place are counted
    // here, though they are missing from the places below.
    EXPECT_EQ(c.Sportsmen, 8);
    // Places compare as numbers: 10 comes after 3, where a comparison of text would put it right
    // after 1. "в/к" is no number and goes last.
    EXPECT_EQ(Places(c), (QStringList{"1 Титов Иван", "2 Жуков Иван", "3 Аксёнов Иван", "3 Белов Иван",
                                      "10 Сомов Иван", "в/к Панов Иван"}));
    // A place that is no number has PlaceNumber 0, yet its row stands last; sorting by PlaceNumber
    // alone would bring it to the front.
    EXPECT_EQ(c.Places.last().PlaceNumber, 0);
    EXPECT_TRUE(c.Bouts.isEmpty());

    // The whole tournament gathers the rows of each category once, in their order, whatever stands between.
    const TTournamentResults all = CollectResults(rows, TWorkFile());
    // Both spellings of 52 кг make one category; a third entry here would mean that the names were
    // compared untrimmed.
    ASSERT_EQ(all.Categories.size(), 2);
    EXPECT_EQ(Places(all.Categories[0]), Places(c));
    EXPECT_EQ(all.Categories[0].Sportsmen, 8);
    EXPECT_EQ(all.Categories[1].Name, "52 кг");
    EXPECT_EQ(Places(all.Categories[1]), (QStringList{"1 Чужой Иван", "2 Сычёв Иван"}));
}

TEST(Results, CategoriesGoByWeight) {
    QList<QStringList> rows;
    for (const char* c : {"100 кг", "абсолютная", "+100 кг", "48 кг", "", "52 кг", "48 кг", "Абсолютная"}) {
        // Each cell starts as a single space, so the weight set next is the one cell with content.
        QStringList r(ColumnCount, QStringLiteral(" "));
        r[ColWeight] = QString::fromUtf8(c);
        rows.append(r);
    }
    // The weights go by number, 48 before 100, with "+100 кг" after "100 кг" and names without a
    // number last. The blank category is dropped and the repeated "48 кг" appears once, but the
    // two spellings of "абсолютная" stay apart because case counts.
    EXPECT_EQ(ResultCategories(rows),
              (QStringList{"48 кг", "52 кг", "100 кг", "+100 кг", "Абсолютная", "абсолютная"}));
}

TEST(Results, MedalTableGoesByGoldSilverBronzeThenTeam) {
    // Teams and the places their sportsmen took; 5 and a place that is no number are no medals.
    const std::vector<std::pair<const char*, std::vector<int>>> teams = {
        {"Юг", {3, 3, 3}}, {"Север", {1, 3}}, {"восток", {2, 2}}, {"Запад", {1, 3}},
        {"Центр", {5, 0}}, {"Альфа", {2, 2}}, {"Омега", {1, 2}},  {"", {3}},
    };
    TCategoryResults c;
    for (const auto& [team, places] : teams)
        for (int p : places) {
            TPlaceResult r;
            // 0 stands for a place that is no number, the same pairing with "в/к" that the
            // collected results have.
            r.PlaceNumber = p;
            r.Place = p ? QString::number(p) : QStringLiteral("в/к");
            r.Sportsman.Team = QString::fromUtf8(team);
            c.Places.append(r);
        }
    // The same category is passed twice, so each count doubles: Омега's first and second places
    // become 2, 2, 0. Запад and Север are level and go by name. Центр, with a fifth place and
    // "в/к", has no row, while the sportsman without a team gets one under an empty name.
    EXPECT_EQ(MedalTable(QList<TCategoryResults>{c, c}), (QList<TMedalRow>{{"Омега", 2, 2, 0},
                                                    {"Запад", 2, 0, 2},
                                                    {"Север", 2, 0, 2},
                                                    {"Альфа", 0, 4, 0},
                                                    {"восток", 0, 4, 0},
                                                    {"Юг", 0, 0, 6},
                                                    {"", 0, 0, 2}}));
}

// Files

TEST(ResultsFiles, CsvIsUtf8WithABomSemicolonsAndQuotesWhereNeeded) {
    TResultsTable t;
    t.Headings = {"Круг", "Б;В", "Счёт"};
    // One cell for each reason to quote: a quotation mark, a line break, and in the headings a
    // semicolon. The comma is there to show that it is no reason, since it does not separate cells
    // here.
    t.Rows = {{GroupA, 5, "a\r\nb"}, {"", "x\"y", "обычный текст, с запятой"}};
    EXPECT_EQ(CsvBytes(t),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Круг;\"Б;В\";Счёт\r\n"
                                                          "\"Утешительные встречи, группа "
                                                          "\"\"А\"\"\";5;\"a\r\nb\"\r\n"
                                                          ";\"x\"\"y\";обычный текст, с запятой\r\n")
                                               .toUtf8());
    // The suffix goes in before the last extension, so the dot inside "Кубок.2026" stays part of
    // the name.
    EXPECT_EQ(CsvResultFiles("/t/Кубок.2026.csv"),
              (QStringList{"/t/Кубок.2026.csv", "/t/Кубок.2026-схватки.csv", "/t/Кубок.2026-медали.csv"}));
    struct Format {
        const char* Path;
        TResultsFormat Kind;
    };
    // The last extension decides, in either case: "d.csv.txt" is no CSV. A bare ".csv" has no name
    // before the dot and is refused as well.
    for (const Format& f : {Format{"a.xlsx", TResultsFormat::Xlsx}, Format{"A.XLSX", TResultsFormat::Xlsx},
                            Format{"b.csv", TResultsFormat::Csv}, Format{"c.xls", TResultsFormat::None},
                            Format{"d.csv.txt", TResultsFormat::None}, Format{".csv", TResultsFormat::None},
                            Format{"e", TResultsFormat::None}})
        EXPECT_EQ(ResultsFormatOf(QString::fromUtf8(f.Path)), f.Kind) << f.Path;
}

TEST_F(ResultsFiveTest, CsvFilesAreWrittenBesideEachOther) {
    Play(5);
    QStringList written;
    ASSERT_TRUE(WriteResults(Dir.Io.Files, Collect(), Dir.Path("итоги.csv"), &written));
    // The paths come back in the order of the tables: places, bouts, medals.
    EXPECT_EQ(written, (QStringList{Dir.Path("итоги.csv"), Dir.Path("итоги-схватки.csv"),
                                    Dir.Path("итоги-медали.csv")}));
    // Each of the three files must start with its own mark; the files are compared whole, so a
    // missing one fails the test.
    const QByteArray bom("\xEF\xBB\xBF");
    EXPECT_EQ(Dir.Read("итоги.csv"),
              bom +
                  QStringLiteral("Весовая категория;Место;Фамилия;Имя;Команда;Общество;Г.Р.;Разряд;Тренер\r\n"
                                 "60 кг;1;Васильев;Виктор;Зенит;ДСО;2001;КМС;Петров\r\n"
                                 "60 кг;2;Борисов;Борис;Спартак;ДСО;2001;КМС;Петров\r\n"
                                 "60 кг;3;Юрьев;Глеб;Динамо;МВД;2001;КМС;Петров\r\n"
                                 "60 кг;3;Абрамов;Денис;Локомотив;ДСО;2001;КМС;Петров\r\n"
                                 "60 кг;5;Антонов;Андрей;Динамо;МВД;2001;КМС;Петров\r\n")
                      .toUtf8());
    // The contestants keep the bracket's order, the points do not: in the first row Абрамов is
    // contestant 2 and the 3 is his. The quotation marks inside the group's name are doubled and
    // the cell is quoted.
    EXPECT_EQ(Dir.Read("итоги-схватки.csv"),
              bom + QStringLiteral(
                        "Весовая категория;Круг;Участник 1;Команда 1;Участник 2;Команда 2;Победитель;"
                        "Очки победителя;Очки проигравшего\r\n"
                        "60 кг;1/4 финала;Антонов Андрей;Динамо;Абрамов Денис;Локомотив;Абрамов "
                        "Денис;3;1\r\n"
                        "60 кг;1/2 финала;Абрамов Денис;Локомотив;Васильев Виктор;Зенит;Васильев "
                        "Виктор;5;0\r\n"
                        "60 кг;1/2 финала;Борисов Борис;Спартак;Юрьев Глеб;Динамо;Борисов Борис;7;7\r\n"
                        "60 кг;\"Утешительные встречи, группа \"\"А\"\"\";Антонов Андрей;Динамо;Юрьев "
                        "Глеб;Динамо;Юрьев Глеб;10;0\r\n"
                        "60 кг;финал;Васильев Виктор;Зенит;Борисов Борис;Спартак;Васильев Виктор;3;1\r\n")
                        .toUtf8());
    EXPECT_EQ(Dir.Read("итоги-медали.csv"),
              bom + QStringLiteral("Команда;Золото;Серебро;Бронза\r\n"
                                   "Зенит;1;0;0\r\nСпартак;0;1;0\r\nДинамо;0;0;1\r\nЛокомотив;0;0;1\r\n")
                        .toUtf8());
}

// The workbook as another program reads it: the sheets, every cell's value and whether it is a number.
TEST_F(ResultsFiveTest, XlsxReadsBackInOpenpyxlWithNumbersAsNumbers) {
    Play(5);
    const TTournamentResults results = Collect();
    QStringList written;
    ASSERT_TRUE(WriteResults(Dir.Io.Files, results, Dir.Path("итоги.xlsx"), &written));
    EXPECT_EQ(written, QStringList{Dir.Path("итоги.xlsx")});

    // Each cell comes out as a pair of value and Python type name, which is how a number stored as
    // text can be told from a number. Boldness is read from the first row, the headings.
    const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book:
    rows = [[[c.value, type(c.value).__name__] for c in row] for row in sheet.iter_rows()]
    out.append({"name": sheet.title, "rows": rows, "bold": [c.font.b for c in sheet[1]]})
print(json.dumps(out))
)";
    QProcess python;
    // After -c and the script, the next argument is sys.argv[1], the workbook. Without the
    // system's Python in its usual place, the one on the PATH is taken.
    python.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                 {"-c", QString::fromUtf8(script), Dir.Path("итоги.xlsx")});
    // False as well when Python could not be started. It has to be checked before the exit code,
    // which means something only once the process has finished.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray sheets = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

    // In the order of the workbook's sheets. The loop compares the file with these tables, so it
    // cannot notice a mistake in the tables themselves; the fixed rows after the loop check those.
    const TResultsTable tables[] = {PlacesTable(results), BoutsTable(results), MedalsTable(results)};
    ASSERT_EQ(sheets.size(), 3);
    for (int s = 0; s < 3; ++s) {
        const TResultsTable& t = tables[s];
        const QJsonObject sheet = sheets[s].toObject();
        EXPECT_EQ(sheet["name"].toString(), t.Title);
        const QJsonArray rows = sheet["rows"].toArray();
        // One row more than the table has, for the headings. Asserted, because the loops below
        // index the rows by the table's own size.
        ASSERT_EQ(rows.size(), t.Rows.size() + 1) << t.Title.toStdString();
        for (qsizetype c = 0; c < t.Headings.size(); ++c) {
            EXPECT_EQ(rows[0][c][0].toString(), t.Headings[c]);
            EXPECT_TRUE(sheet["bold"][c].toBool());
        }
        for (qsizetype r = 0; r < t.Rows.size(); ++r)
            for (qsizetype c = 0; c < t.Rows[r].size(); ++c) {
                const QVariant& want = t.Rows[r][c];
                const QJsonArray got = rows[r + 1][c].toArray();
                SCOPED_TRACE(QStringLiteral("%1 %2:%3").arg(t.Title).arg(r + 1).arg(c).toStdString());
                // The type of the table's value decides what the sheet must hold. The year is text
                // in the results ("2001") but an integer in the places table, so it must read back
                // as int.
                if (want.typeId() == QMetaType::Int) {
                    EXPECT_EQ(got[1].toString(), "int");
                    EXPECT_EQ(got[0].toInt(), want.toInt());
                } else {
                    EXPECT_EQ(got[1].toString(), "str");
                    EXPECT_EQ(got[0].toString(), want.toString());
                }
            }
    }
    // The numbers are those of the results: place, year, scores, medal counts.
    EXPECT_EQ(tables[0].Rows[0],
              (QVariantList{"60 кг", 1, "Васильев", "Виктор", "Зенит", "ДСО", 2001, "КМС", "Петров"}));
    // mid(1, 1) cuts the round out of the fourth bout as a list of one cell.
    EXPECT_EQ(tables[1].Rows[3].mid(1, 1), QVariantList{GroupA});
    EXPECT_EQ(tables[2].Rows[0], (QVariantList{"Зенит", 1, 0, 0}));
}

TEST_F(ResultsFiveTest, AFailedWriteKeepsThePreviousFileWhole) {
    Play(5);
    const TTournamentResults results = Collect();
    for (const char* name : {"итоги.xlsx", "итоги.csv"}) {
        SCOPED_TRACE(name);
        // Written before the limit is set, so there is a whole file for the failed write to spare.
        Dir.Write(name, "previous");
        // Cleared on each round, so that the message checked below belongs to this file and not to
        // the one before.
        Said.Log.clear();
        QStringList written;
        {
            // Lasts to the end of the inner block; the checks after it and the next round's
            // Dir.Write run without the limit.
            const FileSizeLimit limit(200);
            EXPECT_FALSE(WriteResults(Dir.Io.Files, results, Dir.Path(name), &written));
        }
        EXPECT_TRUE(written.isEmpty());
        EXPECT_EQ(Dir.Read(name), "previous");
        ASSERT_FALSE(Said.Log.isEmpty());
        EXPECT_TRUE(Said.LastText().contains(QString::fromUtf8(name))) << Said.LastText().toStdString();
    }
    // A failed CSV export must not leave the bouts file behind either, which would be a new file
    // with no places beside it.
    EXPECT_FALSE(Dir.Exists("итоги-схватки.csv"));
    // An extension with no format behind it is refused before anything is created.
    EXPECT_FALSE(WriteResults(Dir.Io.Files, results, Dir.Path("итоги.txt")));
    EXPECT_FALSE(Dir.Exists("итоги.txt"));
}

// The desk's "Экспорт результатов...": the file dialog through the prompts, then the files.
TEST_F(ResultsFiveTest, ExportAsksWhereToAndSaysWhatItWrote) {
    Play(5);
    const QString tournament = Dir.Path("cup.trn");
    // Nothing chosen: nothing written.
    EXPECT_FALSE(ExportResults(Dir.Io.Files, TournamentRows(View), Work, tournament));
    // Both patterns, since the format would have been settled by the dialog that was left empty.
    EXPECT_TRUE(QDir(Dir.Dir.path()).entryList({"*.xlsx", "*.csv"}).isEmpty());

    // A name without its extension takes the chosen filter's (the first, .xlsx).
    Said.FileNames = {Dir.Path("итоги")};
    Said.Log.clear();
    QStringList written;
    EXPECT_TRUE(ExportResults(Dir.Io.Files, TournamentRows(View), Work, tournament, &written));
    EXPECT_EQ(written, QStringList{Dir.Path("итоги.xlsx")});
    EXPECT_EQ(Said.LastText(), "Результаты записаны:\r\n" + QDir::toNativeSeparators(Dir.Path("итоги.xlsx")));

    // Replacing a file of that name asks first; the safe answer keeps it.
    Said.FileNames = {Dir.Path("итоги")};
    // итоги.xlsx exists from the export above, so the same name now brings up the question.
    Said.Answers = {Answer::No};
    EXPECT_FALSE(ExportResults(Dir.Io.Files, TournamentRows(View), Work, tournament));

    Said.FileNames = {Dir.Path("итоги.csv")};
    EXPECT_TRUE(ExportResults(Dir.Io.Files, TournamentRows(View), Work, tournament, &written));
    // `written` still held the workbook's path from the earlier export; three and not four shows
    // that the list is started anew.
    EXPECT_EQ(written.size(), 3);
    EXPECT_TRUE(Dir.Read("итоги-медали.csv").contains(QStringLiteral("Зенит;1;0;0").toUtf8()));
}

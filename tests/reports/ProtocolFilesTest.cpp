// Every protocol of a tournament as PDF files: the names of the files, which protocols a category gets, the
// order of the rows, the header entry from the registry, and the writing itself.
#include "reports/ProtocolFiles.h"
#include "reports/RprtKind.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// The ten cells follow the grid's column order, the same order that SportsmanRow uses. The fixed
// cells are those by which no test here tells rows apart.
QStringList Row(const char* number, const char* surname, const char* name, const char* team,
                const char* weight, const char* place) {
    return {QString::fromUtf8(number), QString::fromUtf8(surname), QString::fromUtf8(name),
            QString::fromUtf8(team),   QStringLiteral("Динамо"),   QString::fromUtf8(weight),
            QStringLiteral("1990"),    QStringLiteral("1"),        QStringLiteral("Орлов"),
            QString::fromUtf8(place)};
}

// A desk's view holding the rows, as the protocols take the open tournament from it.
void Fill(TKelStrGrid& view, const QList<QStringList>& rows) {
    // The rows go into Base, the table behind the view, so they count as saved. A row appended to
    // the view itself would not. ShowAll comes after the loop so that the view holds every row
    // added.
    view.Base->ClearAll();
    for (const QStringList& r : rows)
        view.Base->AppendRow(r);
    view.Base->ShowAll();
}

QStringList Surnames(const QList<QStringList>& rows) {
    // Each row is reduced to surname and name, because the tests use two sportsmen called Иванов
    // and only the name tells their order.
    QStringList s;
    for (const QStringList& r : rows)
        s.append(r[ColSurname] + u' ' + r[ColName]);
    return s;
}

QString Fixture(const char* name) {
    // VALDOR_TEST_DATA must be defined by the build as a string literal, since it is joined to
    // "/cli/" at compile time.
    return QStringLiteral(VALDOR_TEST_DATA "/cli/") + QString::fromUtf8(name);
}
} // namespace

// Each forbidden or control character becomes exactly one underscore and runs are not merged: a
// tab gives one, and "\r\n" gives two. Dots and spaces stay, even at the end, and an empty name
// stays empty.
TEST(ProtocolFiles, FileNamesAreMadeSafe) {
    const struct {
        const char* Name;
        const char* Safe;
    } cases[] = {
        {"60 кг", "60 кг"},
        {"60/65 кг", "60_65 кг"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"до 70 кг.", "до 70 кг."},
        {"св.\t90\r\nкг", "св._90__кг"},
        {"\x7f№ 1", "_№ 1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Safe)) << c.Name;
    // The character is built from its code because a lone byte 0x85 is not valid UTF-8, so the
    // table above could not hold it that way.
    EXPECT_EQ(SafeFileName(QString(QChar(0x85))), QStringLiteral("_")); // a C1 control character
    EXPECT_EQ(ProtocolFileStem(QStringLiteral(" 60/65 кг "), KindFinal),
              QStringLiteral("60_65 кг - Итоговый протокол"));
}

// TFileNames remembers what it has handed out. The comparison ignores case, so "КГ" is the third
// of its name, yet the result keeps the case it was given. In the last step the stem ending in
// "(2)" meets the file name made in the second step and gets a further "(2)".
TEST(ProtocolFiles, ARepeatedNameGetsItsNumber) {
    TFileNames names;
    const struct {
        const char* Stem;
        const char* Taken;
    } steps[] = {
        {"60_65 кг - Итоговый протокол", "60_65 кг - Итоговый протокол.pdf"},
        {"60_65 кг - Итоговый протокол", "60_65 кг - Итоговый протокол (2).pdf"},
        {"60_65 КГ - Итоговый протокол", "60_65 КГ - Итоговый протокол (3).pdf"},
        {"70 кг - Итоговый протокол", "70 кг - Итоговый протокол.pdf"},
        {"60_65 кг - Итоговый протокол (2)", "60_65 кг - Итоговый протокол (2) (2).pdf"},
    };
    // The steps depend on their order, since each number follows from the names taken before it on
    // the same object.
    for (const auto& s : steps)
        EXPECT_EQ(names.Take(QString::fromUtf8(s.Stem), QStringLiteral(".pdf")), QString::fromUtf8(s.Taken));
}

// The rows are entered in neither expected order, so a table left unsorted would fail both checks.
// In the final protocol the place " 2 " counts as 2 despite its spaces, and the two third places
// are ordered by surname.
TEST(ProtocolFiles, WeighingBySurnameFinalByPlaceThenSurname) {
    TKelGrid table;
    for (const QStringList& r :
         {Row("3", "Петров", "Олег", "Юг", "60 кг", "3"), Row("1", "Иванов", "Илья", "Юг", "60 кг", "б/м"),
          Row("2", "Сидоров", "Антон", "Север", "60 кг", "1"),
          Row("4", "Иванов", "Игорь", "Север", "60 кг", "3"),
          Row("5", "Абрамов", "Юрий", "Север", "60 кг", ""),
          Row("6", "Волков", "Денис", "Север", "60 кг", "10"),
          Row("7", "Морозов", "Глеб", "Юг", "60 кг", " 2 ")})
        table.AppendRow(r);
    // The two rows with the surname Иванов are ordered by name, Игорь before Илья, although they
    // were entered the other way round.
    EXPECT_EQ(Surnames(ProtocolRows(table, KindWeighing)),
              (QStringList{"Абрамов Юрий", "Волков Денис", "Иванов Игорь", "Иванов Илья", "Морозов Глеб",
                           "Петров Олег", "Сидоров Антон"}));
    // Numbers by value, "10" after "3"; "б/м" and no place after every number, by surname among them.
    EXPECT_EQ(Surnames(ProtocolRows(table, KindFinal)),
              (QStringList{"Сидоров Антон", "Морозов Глеб", "Иванов Игорь", "Петров Олег", "Волков Денис",
                           "Абрамов Юрий", "Иванов Илья"}));
}

TEST(ProtocolFiles, TheHeaderEntryComesFromTheRegistryRowOfTheFile) {
    TempAppDir app;
    // A registry row holds the name, the dates, the town and the file, each ended by a semicolon.
    // The first file is relative and is looked for in the application's folder, while the second
    // is absolute.
    app.Write(QStringLiteral("TrnList.TL"), Cp("Кубок города;21.12.26 - 22.12.26;Тула;cup.trn;\r\n"
                                               "Первенство;01.02.27;Орёл;/elsewhere/open.trn;\r\n"));
    // The file is empty because the entry comes from the registry alone. The file in /elsewhere is
    // not created here at all, and its row is still expected to match by path.
    app.Write(QStringLiteral("cup.trn"), QByteArray());
    const struct {
        QString File;
        QStringList Entry;
    } cases[] = {
        {app.Path(QStringLiteral("cup.trn")),
         {QStringLiteral("Кубок города"), QStringLiteral("21.12.26 - 22.12.26"), QStringLiteral("Тула")}},
        {app.Path(QStringLiteral("./cup.trn")),
         {QStringLiteral("Кубок города"), QStringLiteral("21.12.26 - 22.12.26"), QStringLiteral("Тула")}},
        {QStringLiteral("/elsewhere/open.trn"),
         {QStringLiteral("Первенство"), QStringLiteral("01.02.27"), QStringLiteral("Орёл")}},
        // Another folder's file of the same name is another tournament.
        {QStringLiteral("/elsewhere/cup.trn"), {QStringLiteral("cup"), QString(), QString()}},
        {app.Path(QStringLiteral("Кубок.2027.trn")), {QStringLiteral("Кубок.2027"), QString(), QString()}},
    };
    // Only the name, dates and town are compared, whatever the entry holds after them. A file
    // without a row gets its own name less the last suffix, so "Кубок.2027.trn" gives
    // "Кубок.2027", with empty dates and town.
    for (const auto& c : cases)
        EXPECT_EQ(TournamentEntryFor(app.Io, c.File).mid(0, 3), c.Entry) << c.File.toStdString();
    // A missing registry is treated like a missing row: the name falls back to that of the file.
    QFile::remove(app.Path(QStringLiteral("TrnList.TL")));
    EXPECT_EQ(TournamentEntryFor(app.Io, app.Path(QStringLiteral("cup.trn"))).value(0),
              QStringLiteral("cup"));
}

// Which protocols each category gets, in the manager's order of the categories, and the names repeats are
// told apart by.
TEST(ProtocolFiles, EveryCategoryGetsItsProtocolsTheBracketOnesWhenSaved) {
    Text::TFileState files;
    TTournamentProtocols protocols(files);
    TKelStrGrid desk;
    // "60/65 кг" and "60:65 кг" are two categories whose safe file names are the same, "60_65 кг",
    // which forces the numbering. The last sportsman has no category and so appears in no line of
    // the plan.
    Fill(desk,
         {Row("1", "Иванов", "Игорь", "Север", "60/65 кг", "1"),
          Row("2", "Петров", "Олег", "Юг", "60/65 кг", "2"),
          Row("0", "Сидоров", "Антон", "Север", "60:65 кг", ""),
          Row("0", "Козлов", "Павел", "Юг", "60:65 кг", ""),
          Row("1", "Волков", "Денис", "Север", "90 кг", "1"), Row("0", "Зайцев", "Егор", "Юг", "", "")});
    TWorkFile work;
    // The getter returns a reference and creates the category when it is not there, so assigning
    // to it is enough to save lines.
    work.GetChessLines(QStringLiteral("60/65 кг")) = {QStringLiteral("nil;")};
    work.GetPrizeLines(QStringLiteral("90 кг")) = {QStringLiteral("1. Волков Д.")}; // one sportsman: no sheet
    // Task lines alone do not count as a saved bracket: this category gets only the weighing and
    // final protocols.
    work.GetTaskLines(QStringLiteral("60:65 кг")) = {QStringLiteral("\"Сидоров А. \",\"Козлов П. \",0")};
    protocols.Take(desk, work, {QStringLiteral("Кубок")});

    QStringList plan;
    for (const TProtocolFile& f : protocols.Plan())
        plan.append(f.Category + QStringLiteral(" | ") + ReportKindName(f.Kind) + QStringLiteral(" | ") +
                    f.FileName);
    // Numbers are given per whole stem, not per category. The second "60_65 кг" has "(2)" on its
    // weighing and final protocols, but none on the two bracket sheets, which the first category
    // did not get.
    EXPECT_EQ(plan, (QStringList{
                        "60:65 кг | Протокол взвешивания | 60_65 кг - Протокол взвешивания.pdf",
                        "60:65 кг | Итоговый протокол | 60_65 кг - Итоговый протокол.pdf",
                        "60/65 кг | Протокол взвешивания | 60_65 кг - Протокол взвешивания (2).pdf",
                        "60/65 кг | Стартовый протокол | 60_65 кг - Стартовый протокол.pdf",
                        "60/65 кг | Протокол соревнований | 60_65 кг - Протокол соревнований.pdf",
                        "60/65 кг | Итоговый протокол | 60_65 кг - Итоговый протокол (2).pdf",
                        "90 кг | Протокол взвешивания | 90 кг - Протокол взвешивания.pdf",
                        "90 кг | Итоговый протокол | 90 кг - Итоговый протокол.pdf",
                    }));
    // The desk's tables and work file are left as they were.
    EXPECT_EQ(desk.ViewCount(), 6);
    EXPECT_EQ(work.Categories.size(), 3);
}

// The desk's open tournament: unsaved rows of the view are printed, the work file is a copy.
TEST(ProtocolFiles, TheDeskTournamentIsTakenWithTheViewsRows) {
    TKelStrGrid desk;
    Fill(desk, {Row("0", "Иванов", "Игорь", "Север", "60 кг", ""),
                Row("0", "Волков", "Денис", "Север", "70 кг", "")});
    // The view is narrowed to one category before the new row is added, so Take has to bring
    // together the hidden 70 кг row of Base and the unsaved row of the view.
    desk.Base->SelectWeightCategory(QStringLiteral("60 кг"));
    desk.AppendRow(Row("0", "Петров", "Олег", "Юг", "60 кг", "")); // not saved yet
    TWorkFile work;
    work.FileName = QStringLiteral("/x/cup.wrk");
    work.GetPrizeLines(QStringLiteral("60 кг")) = {QStringLiteral("1.")};
    Text::TFileState files;
    TTournamentProtocols protocols(files);
    protocols.Take(desk, work, {});
    EXPECT_EQ(protocols.Categories(), (QStringList{"60 кг", "70 кг"}));
    // RowCount includes the heading row, hence the subtraction: two saved rows and one unsaved
    // make three.
    EXPECT_EQ(protocols.View.Base->RowCount() - 1, 3);
    EXPECT_EQ(protocols.WorkFile.FileName, work.FileName);
    // Prize lines are enough for a saved bracket, even when the category has no chess lines.
    EXPECT_TRUE(HasSavedBracket(protocols.WorkFile, QStringLiteral("60 кг")));
    // The copy is changed to show that it shares nothing with the desk: a shared work file would
    // have "nil;" in its lines too.
    protocols.WorkFile.GetChessLines(QStringLiteral("60 кг")).append(QStringLiteral("nil;"));
    EXPECT_TRUE(work.GetChessLines(QStringLiteral("60 кг")).isEmpty());
}

TEST(ProtocolFiles, WritesEachProtocolWholeAndStopsAtTheFirstFailure) {
    TempAppDir app;
    // The prompts are scripted before the first call, so that messages end up in Log and can be
    // compared.
    ScopedScriptedPrompts prompts(app.Io);
    TTournamentProtocols protocols(app.Io.Files);
    ASSERT_TRUE(protocols.Read(Fixture("cup.trn"), {QStringLiteral("Кубок")}));
    QStringList written;
    // The path is two levels deep, so Write has to make the parent folder as well.
    const QString out = app.Path(QStringLiteral("a/b"));
    ASSERT_TRUE(protocols.Write(out, [&](const QString& p) { written.append(p); }));
    EXPECT_TRUE(prompts.Log.isEmpty()) << prompts.LastText().toStdString();
    ASSERT_EQ(written.size(), 6);
    for (const QString& p : written) {
        EXPECT_TRUE(QFileInfo(p).isAbsolute());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << p.toStdString();
        // A PDF ends with this mark, so a file cut short would be caught here. The bytes are
        // trimmed because a line break may follow it.
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << p.toStdString();
    }
    // Nothing else in the folder: no temporary file is left behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 6);

    // A file of that name in the way of the second protocol: the first stays, the failure names the file.
    const QString blocked =
        QDir(app.Path(QStringLiteral("c"))).filePath(QStringLiteral("60 кг - Стартовый протокол.pdf"));
    QDir().mkpath(blocked); // a folder where the file should be
    written.clear();
    EXPECT_FALSE(
        protocols.Write(app.Path(QStringLiteral("c")), [&](const QString& p) { written.append(p); }));
    // The callback is called only for a protocol that was written. One call means that the second
    // failed and that no later one was tried.
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QFileInfo(written[0]).isFile());
    EXPECT_TRUE(prompts.LastText().contains(blocked)) << prompts.LastText().toStdString();

    // A folder that cannot be made.
    app.Write(QStringLiteral("file"), "x");
    // The log is emptied so that LastText can only come from the next call. That call must fail
    // because "file" is a plain file and cannot hold a folder.
    prompts.Log.clear();
    EXPECT_FALSE(protocols.Write(app.Path(QStringLiteral("file/out")), {}));
    EXPECT_EQ(prompts.LastText(),
              QStringLiteral("Не удалось создать папку \"%1\".").arg(app.Path("file/out")));
}

// A saved bracket that cannot be restored is told with its category; its sheet shows the fresh bracket.
TEST(ProtocolFiles, ADamagedBracketIsToldByCategory) {
    TempAppDir app;
    ScopedScriptedPrompts prompts(app.Io);
    for (const char* name : {"cup.trn", "TrnList.TL"}) {
        QFile::copy(Fixture(name), app.Path(QString::fromUtf8(name)));
    }
    // The CHESS lines of the category cut short.
    app.Write(QStringLiteral("cup.wrk"),
              Cp("WEIGHT BEGIN\r\n60 кг\r\n  CHESS BEGIN\r\n    Сидоров А. ;3   /   1;\r\n"
                 "  CHESS END\r\nWEIGHT END\r\n"));
    TTournamentProtocols protocols(app.Io.Files);
    ASSERT_TRUE(protocols.Read(app.Path(QStringLiteral("cup.trn")), {}));
    // The bytes are kept to compare after Write, which must neither repair the damaged work file
    // nor leave a backup beside it.
    const QByteArray wrk = app.Read(QStringLiteral("cup.wrk"));
    int count = 0;
    EXPECT_TRUE(protocols.Write(app.Path(QStringLiteral("out")), [&](const QString&) { ++count; }));
    // The damage costs no protocol: Write still succeeds with all six files, and the category is
    // told in a single message.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(prompts.Texts(),
              QStringList{QStringLiteral("60 кг: Невозможно восстановить \"шахматку\".\r\nФайл %1"
                                         "\r\n отсутствует или поврежден.")
                              .arg(app.Path(QStringLiteral("cup.wrk")))});
    EXPECT_EQ(app.Read(QStringLiteral("cup.wrk")), wrk);
    EXPECT_FALSE(app.Exists(QStringLiteral("cup.wrk.bak")));
    // The three files are the two copied fixtures and the work file. The "out" folder is not
    // counted, as QDir::Files lists files only.
    EXPECT_EQ(QDir(app.Dir.path()).entryList(QDir::Files).size(), 3);
}

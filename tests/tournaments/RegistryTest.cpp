/*
 * Runs the tournament registry against real files in a temporary folder and compares grid rows,
 * bytes on disk and the texts shown. A test typically writes a list, lets Begin load it, performs
 * an action with a scripted form and scripted answers, and then looks at the outcome. Actions
 * change the grid and leave a Result; Finish turns a created or opened choice into the new
 * TournamentInfo and work file. Save writes the list itself, TrnList.TL, in code page 1251.
 */
#include "tournaments/Registry.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"
#include "tournaments/TrnFields.h"
#include "tournaments/WFile.h"

#include <gtest/gtest.h>

namespace {

// The creation form as a script: what the desk types is put into the fields when the form is shown; what
// the registry put there before showing is kept for checking.
struct TypedForm : ITrnCreateForm {
    // The blank dates apply only to members left out of the braces: a `{}` in a date's place gives
    // an empty string instead.
    struct Values {
        QString Name, Start = QString::fromLatin1(BlankDate), End = QString::fromLatin1(BlankDate), Place,
                      File;
    };
    explicit TypedForm(Values typed, bool ok = true) : Typed(std::move(typed)), Ok(ok) {}
    Values Typed, Current, Presented;
    // What ShowModal returns; false plays a form closed with Cancel.
    bool Ok;
    int Shown = 0;

    bool ShowModal() override {
        ++Shown;
        // The snapshot has to come before the typed values replace the fields, or Presented would
        // show the script instead of what the registry filled in.
        Presented = Current;
        // Done for a cancelled form too, so it holds typed values that the registry must then
        // ignore.
        Current = Typed;
        return Ok;
    }
    void SetValues(const QString& name, const QString& start, const QString& end, const QString& place,
                   const QString& file) override {
        Current = {name, start, end, place, file};
    }
    QString FileText() const override { return Current.File; }
    void SetFileText(const QString& file) override { Current.File = file; }
    QStringList ReadFields() const override {
        // Uses ComposeRegistryFields instead of building the cells here, so the tests cover its
        // joining of dates: 01.05.97 and 03.05.97 become the one cell "01.05.97 - 03.05.97".
        return ComposeRegistryFields(Current.Name, Current.Start, Current.End, Current.Place, Current.File);
    }
};

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The member order matters: Reg and Prompts are built from App.Io, and Prompts also from Work, so
// those come first. Destruction runs backwards, and Prompts puts the former prompts back while
// both file states still exist.
class RegistryTest : public ::testing::Test {
protected:
    TempAppDir App;
    TTournamentRegistry Reg{App.Io};
    TWorkFile Work;
    // One script serves the registry's files and the work file, so an empty Log means that neither
    // of them showed anything.
    ScopedScriptedPrompts Prompts{&App.Io.Files, &Work.FileState()};

    void SetUp() override { Reg.WorkFile = &Work; }

    // A registry file with the given lines and the tournament files they name.
    void Registry(const QStringList& lines) {
        // Only the list is written here; a test that needs a tournament file on disk writes it as
        // well.
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += Text::ToCp1251(l) + "\r\n";
        App.Write("TrnList.TL", bytes);
        Reg.Begin();
    }
    // Entries count from 1, as row 0 is not one of them: a list of two lines gives a RowCount of
    // 3.
    QStringList Row(int r) const { return Reg.Grid.RowValues(r); }
};

TEST_F(RegistryTest, CreatingCupRegistersCupTrnWithAnEmptyTournamentFile) {
    Reg.Begin();
    TypedForm form({U("Кубок города"), U("01.05.97"), U("03.05.97"), U("Москва"), U("cup")});
    ASSERT_TRUE(Reg.CreateTournament(form));
    EXPECT_EQ(form.Presented.File, U("*.trn"));
    EXPECT_EQ(form.Presented.Name, QString());
    // One empty row: ten cells, each closed by a semicolon. The file is there before Save has
    // written the list.
    EXPECT_EQ(App.Read("cup.trn"), QByteArray(";;;;;;;;;;\r\n"));
    ASSERT_TRUE(Reg.Save());
    EXPECT_EQ(App.Read("TrnList.TL"), Cp("Кубок города;01.05.97 - 03.05.97;Москва;cup.trn;\r\n"));
    EXPECT_EQ(Reg.Finish(), ChoseCreated);
    EXPECT_EQ(Reg.TournamentInfo, Row(1));
    EXPECT_EQ(Work.FileName, App.Path("cup.wrk"));
    EXPECT_TRUE(Prompts.Log.isEmpty());
}

TEST_F(RegistryTest, DatesNotEnteredReadAsBlanksAndDots) {
    Reg.Begin();
    TypedForm form({U("Турнир"), {}, {}, {}, U("t.txt")});
    // The empty braces above replaced the default dates with empty strings, so the blank dates are
    // put back. Joined by " - " they make up the second cell; the empty place reads as a single
    // blank, and t.txt turns into t.trn.
    form.Typed.Start = form.Typed.End = QString::fromLatin1(BlankDate);
    ASSERT_TRUE(Reg.CreateTournament(form));
    EXPECT_EQ(Row(1), QStringList({U("Турнир"), U("  .  .   -   .  .  "), U(" "), U("t.trn")}));
}

// Two questions come in turn: the registered entry is to be replaced, then the file already
// exists. The first is agreed to in both rounds, so the second alone decides. In either case the
// file keeps its old bytes.
TEST_F(RegistryTest, CreatingOverARegisteredExistingFile) {
    struct Case {
        Answer Second;
        bool Created;
    } cases[] = {{Answer::Ok, true}, {Answer::Cancel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Second));
        App.Write("cup.trn", Cp(";Иванов;Пётр;Север;Старт;60 кг;1980;КМС;Сидоров; ;\r\n"));
        // The registered name differs in letter case only: it is the same entry.
        Registry({U("Старый;1.1.97 - 2.1.97;Тула;CUP.trn;"), U("Другой; - ;Орёл;other.trn;")});
        // Reg and Prompts live through both rounds, so what the first one left behind is cleared.
        Reg.TournamentInfo.clear();
        Prompts.Answers = {Answer::Ok, c.Second};
        Prompts.Log.clear();
        TypedForm form({U("Новый"), U("05.05.97"), U("06.05.97"), U("Москва"), U("cup")});
        EXPECT_EQ(Reg.CreateTournament(form), c.Created);
        ASSERT_EQ(Prompts.Texts(),
                  QStringList({U("Турнир, содержащияся в файле \"cup.trn\", будет переименован"),
                               U(" Файле \"cup.trn\" уже существует.")}));
        EXPECT_EQ(Prompts.Log[0].IconKind, Icon::None);
        EXPECT_EQ(Prompts.Log[0].Caption, QString());
        EXPECT_EQ(App.Read("cup.trn"), Cp(";Иванов;Пётр;Север;Старт;60 кг;1980;КМС;Сидоров; ;\r\n"));
        if (c.Created) {
            // The old entry is taken out and the new one added at the end: "Другой" moves up from
            // row 2 to row 1, the new entry takes row 2 with the cursor on it, and the count stays
            // 3.
            ASSERT_EQ(Reg.Grid.RowCount(), 3);
            EXPECT_EQ(Row(1)[0], U("Другой"));
            EXPECT_EQ(Row(2), QStringList({U("Новый"), U("05.05.97 - 06.05.97"), U("Москва"), U("cup.trn")}));
            EXPECT_EQ(Reg.Grid.CursorRow, 2);
        } else {
            ASSERT_EQ(Reg.Grid.RowCount(), 3);
            EXPECT_EQ(Row(1)[0], U("Старый"));
            EXPECT_EQ(Row(2)[0], U("Другой"));
        }
        Reg.Grid.ClearRows();
    }
}

// Cancelling the first question ends the creation, so one box is logged and no file is made. A
// cancelled form likewise leaves no file, although its fields hold a complete entry, and Finish
// then reports that nothing was chosen.
TEST_F(RegistryTest, CancelAtTheReplaceQuestionOrInTheFormChangesNothing) {
    Registry({U("Старый; - ; ;cup.trn;")});
    Prompts.Answers = {Answer::Cancel};
    TypedForm form({U("Новый"), {}, {}, {}, U("cup.trn")});
    EXPECT_FALSE(Reg.CreateTournament(form));
    EXPECT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Row(1)[0], U("Старый"));
    EXPECT_FALSE(App.Exists("cup.trn"));

    TypedForm cancelled({U("Новый"), {}, {}, {}, U("fresh")}, false);
    EXPECT_FALSE(Reg.CreateTournament(cancelled));
    EXPECT_FALSE(App.Exists("fresh.trn"));
    EXPECT_EQ(Reg.Finish(), ChoseNothing);
    EXPECT_TRUE(Reg.TournamentInfo.isEmpty());
}

TEST_F(RegistryTest, ExtensionIsReplacedInTheLastPartOfThePathOnly) {
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {{"cup", "cup.trn"},
                 {"cup.txt", "cup.trn"},
                 {"a.b.db", "a.b.trn"},
                 {"/home/desk/турниры.97/кубок", "/home/desk/турниры.97/кубок.trn"},
                 {"C:\\Турниры.97\\кубок", "C:\\Турниры.97\\кубок.trn"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithTrnExtension(U(c.In)), U(c.Out)) << c.In;
}

TEST_F(RegistryTest, AFileOutsideTheProgramFolderIsUsedWhereItIs) {
    QTemporaryDir elsewhere;
    const QString full = QDir(elsewhere.path()).filePath(U("турниры.97/кубок.trn"));
    QDir().mkpath(QFileInfo(full).path());
    // A full path is taken as it stands, a bare name is looked for in the program folder, and the
    // work file lies beside its tournament file in both cases.
    EXPECT_EQ(TournamentFilePath(App.Io, full), full);
    EXPECT_EQ(TournamentFilePath(App.Io, "cup.trn"), App.Path("cup.trn"));
    EXPECT_EQ(WorkFilePathFor(App.Io, full), QDir(elsewhere.path()).filePath(U("турниры.97/кубок.wrk")));
    // Each tournament file has a work file of its own, also when its name holds a full stop.
    EXPECT_EQ(WorkFilePathFor(App.Io, "cup.v2.trn"), App.Path("cup.v2.wrk"));

    Reg.Begin();
    TypedForm form({U("Выездной"), {}, {}, {}, full});
    ASSERT_TRUE(Reg.CreateTournament(form));
    EXPECT_TRUE(QFileInfo::exists(full));
    EXPECT_FALSE(App.Exists(U("кубок.trn")));
    EXPECT_EQ(Reg.Finish(), ChoseCreated);
    EXPECT_EQ(Work.FileName, QDir(elsewhere.path()).filePath(U("турниры.97/кубок.wrk")));
}

// The one lookup of a tournament file's entry that `valdor pdf` and `valdor serve` make: the row whose file
// is the same file on disk, however either names it; the cells as the registry holds them.
TEST_F(RegistryTest, TheEntryOfATournamentFileIsTheRowOfThatFile) {
    QTemporaryDir elsewhere;
    const QString open = QDir(elsewhere.path()).filePath("open.trn");
    QDir().mkpath(App.Path("sub"));
    for (const char* f : {"cup.trn", "sub/lent.trn", "free.trn"})
        App.Write(f, QByteArray());
    // Opening for writing is what creates the file; the temporary QFile closes it again at the end
    // of the statement.
    QFile(open).open(QIODevice::WriteOnly);
    // No row names link.trn, so it can be found only by comparing the files behind the names.
    QFile::link(App.Path("cup.trn"), App.Path("link.trn"));
    // The blanks around " sub/lent.trn " must not hinder the match, yet they come back in the
    // cell. "Пустой" names no file and must not be taken for the entry of a missing one.
    Registry({U("Кубок города ;01.05.97;Москва;cup.trn;"), U("Пустой;;;;"), U("Личное;;; sub/lent.trn ;"),
              U("Первенство;02.05.97;Тула;") + open + ";"});
    const QStringList cup{U("Кубок города "), "01.05.97", U("Москва"), "cup.trn"};
    const struct {
        QString File;
        QStringList Entry;
    } cases[] = {
        {App.Path("cup.trn"), cup},
        {App.Path("./sub/../cup.trn"), cup},
        {App.Path("link.trn"), cup},                                           // the same file through a link
        {App.Path("sub/lent.trn"), {U("Личное"), " ", " ", " sub/lent.trn "}}, // empty cells read as blanks
        {QDir(elsewhere.path()).filePath("./open.trn"), {U("Первенство"), "02.05.97", U("Тула"), open}},
        {App.Path("free.trn"), {}},                       // not registered
        {App.Path("gone.trn"), {}},                       // no such file, no such row
        {QDir(elsewhere.path()).filePath("cup.trn"), {}}, // another folder's file of the same name
    };
    Text::TFileState files;
    for (const auto& c : cases)
        EXPECT_EQ(RegistryEntryFor(App.Io, files, c.File), c.Entry) << c.File.toStdString();
    // Reg still has the rows in its grid, so the empty result shows that the lookup reads the list
    // from disk.
    QFile::remove(App.Path("TrnList.TL"));
    EXPECT_EQ(RegistryEntryFor(App.Io, files, App.Path("cup.trn")), QStringList());
}

TEST_F(RegistryTest, OpeningChoosesTheCurrentRowAndTheWorkFileFollowsAtTheEnd) {
    // Gives b.wrk a task, so that the test can tell a work file that was really loaded from one
    // that only had its name set.
    App.Write("b.wrk", "WEIGHT BEGIN\r\n60\r\n  TASK BEGIN\r\n    1,2\r\n  TASK END\r\nWEIGHT END\r\n");
    Registry({U("А;1 - 2;X;a.trn;"), U("Б;3 - 4;Y;b.trn;")});
    Reg.Grid.SetCursorRow(2);
    // Records the choice only; the entry and the work file are checked after Finish, which makes
    // the switch.
    Reg.OpenTournament();
    EXPECT_EQ(Reg.Result, ChoseOpened);
    EXPECT_EQ(Reg.Finish(), ChoseOpened);
    EXPECT_EQ(Reg.TournamentInfo, QStringList({U("Б"), U("3 - 4"), U("Y"), U("b.trn")}));
    EXPECT_EQ(Work.FileName, App.Path("b.wrk"));
    EXPECT_EQ(Work.GetTaskLines("60"), QStringList{"1,2"});
}

TEST_F(RegistryTest, ALaterActionWinsAndNothingIsSwitchedForIt) {
    // Enter on one tournament, then a rename: the dialog ends with "renamed", so the tournament loaded
    // before keeps its entry and its work file.
    App.Write("a.trn", ";;;;;;;;;;\r\n");
    App.Write("b.trn", ";;;;;;;;;;\r\n");
    Registry({U("А; - ; ;a.trn;"), U("Б; - ; ;b.trn;")});
    Reg.TournamentInfo = Row(1);
    Work.SetFileName(App.Path("a.wrk"));
    Reg.Grid.SetCursorRow(2);
    Reg.OpenTournament();
    // Changes the name but keeps b.trn. An entry may keep its own file, although renaming onto
    // another existing file is refused.
    TypedForm form({U("Б2"), {}, {}, {}, U("b.trn")});
    ASSERT_TRUE(Reg.RenameTournament(form));
    EXPECT_EQ(Reg.Finish(), ChoseRenamed);
    EXPECT_EQ(Reg.TournamentInfo, Row(1));
    EXPECT_EQ(Work.FileName, App.Path("a.wrk"));
}

// The three actions must stop early: renaming before the form is shown, so Shown stays 0, and
// deleting before its question, so the log stays empty.
TEST_F(RegistryTest, AnEmptyListHasNothingToOpenRenameOrDelete) {
    Reg.Begin();
    Reg.OpenTournament();
    TypedForm form({U("X"), {}, {}, {}, U("x.trn")});
    EXPECT_FALSE(Reg.RenameTournament(form));
    EXPECT_EQ(form.Shown, 0);
    EXPECT_FALSE(Reg.DeleteTournament());
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_EQ(Reg.Finish(), ChoseNothing);
}

TEST_F(RegistryTest, RenamingShowsTheEntryAndRenamesTheFileWithItsWorkFile) {
    App.Write("X.trn", Cp(";Иванов;;;;60;;;;;\r\n"));
    App.Write("X.wrk", "WEIGHT BEGIN\r\n60\r\nWEIGHT END\r\n");
    // The date cell is split at the dash and the parts are trimmed: " 1.05.97 -  3.05.97 " is
    // presented as "1.05.97" and "3.05.97".
    Registry({U("Кубок; 1.05.97 -  3.05.97 ;Тула;X.trn;")});
    TypedForm form({U("Кубок области"), U(" 1.05.97"), U(" 3.05.97"), U("Тула"), U("Y.trn")});
    ASSERT_TRUE(Reg.RenameTournament(form));
    EXPECT_EQ(form.Presented.Name, U("Кубок"));
    EXPECT_EQ(form.Presented.Start, U("1.05.97"));
    EXPECT_EQ(form.Presented.End, U("3.05.97"));
    EXPECT_EQ(form.Presented.Place, U("Тула"));
    EXPECT_EQ(form.Presented.File, U("X.trn"));
    EXPECT_FALSE(App.Exists("X.trn"));
    EXPECT_EQ(App.Read("Y.trn"), Cp(";Иванов;;;;60;;;;;\r\n"));
    EXPECT_FALSE(App.Exists("X.wrk"));
    EXPECT_TRUE(App.Exists("Y.wrk"));
    EXPECT_EQ(Row(1)[0], U("Кубок области"));
    EXPECT_EQ(Row(1)[3], U("Y.trn"));
    EXPECT_EQ(Reg.Result, ChoseRenamed);
}

// The tournament file is renamed all the same, but Y.wrk is not overwritten and X.wrk stays where
// it was, so neither loses its contents.
TEST_F(RegistryTest, RenamingKeepsAWorkFileTheNewNameAlreadyHas) {
    App.Write("X.trn", ";;;;;;;;;;\r\n");
    App.Write("X.wrk", "x");
    App.Write("Y.wrk", "y");
    Registry({U("Кубок; - ; ;X.trn;")});
    TypedForm form({U("Кубок"), {}, {}, {}, U("Y.trn")});
    ASSERT_TRUE(Reg.RenameTournament(form));
    EXPECT_EQ(App.Read("X.wrk"), QByteArray("x"));
    EXPECT_EQ(App.Read("Y.wrk"), QByteArray("y"));
}

// The typed name is dropped along with the file name: the entry changes only if the file on disk
// could be renamed.
TEST_F(RegistryTest, RenamingOntoAnExistingFileIsRefusedWithTheEntryUnchanged) {
    App.Write("X.trn", "x");
    App.Write("Y.trn", "y");
    Registry({U("Кубок; - ; ;X.trn;")});
    TypedForm form({U("Другое имя"), {}, {}, {}, U("Y.trn")});
    EXPECT_FALSE(Reg.RenameTournament(form));
    EXPECT_EQ(Prompts.LastText(),
              U("Ошибка переименования файла \"X.trn\".\r\nВозможно, файл \"Y.trn\" уже существует."));
    EXPECT_EQ(Row(1)[0], U("Кубок"));
    EXPECT_EQ(App.Read("X.trn"), QByteArray("x"));
    EXPECT_EQ(Reg.Result, ChoseNothing);
}

// The old name is held in three places: the open entry, the work file and the view that shows the
// table. Each has to follow the rename, or a later save would bring X.trn or X.wrk back.
TEST_F(RegistryTest, RenamingTheOpenTournamentSendsLaterSavesToTheNewName) {
    App.Write("X.trn", Cp(";Иванов;Пётр;Север;;60 кг;;;;;\r\n"));
    App.Write("X.wrk", Cp("WEIGHT BEGIN\r\n60 кг\r\n  TASK BEGIN\r\n    1\r\n  TASK END\r\nWEIGHT END\r\n"));
    Registry({U("Кубок; - ; ;X.trn;")});
    TKelStrGrid view;
    Reg.View = &view;
    // Makes the entry count as the open one, which is recognised by its cells being equal to the
    // row's.
    Reg.TournamentInfo = Row(1);
    Work.SetFileName(WorkFilePathFor(App.Io, "X.trn"));
    ASSERT_TRUE(view.OpenTournamentFile(TournamentFilePath(App.Io, "X.trn")));

    TypedForm form({U("Кубок"), {}, {}, {}, U("Y.trn")});
    ASSERT_TRUE(Reg.RenameTournament(form));
    EXPECT_EQ(Reg.TournamentInfo, Row(1));
    EXPECT_EQ(Work.FileName, App.Path("Y.wrk"));
    EXPECT_EQ(Work.GetTaskLines(U("60 кг")), QStringList{"1"});

    view.SetCell(ColName, 1, U("Павел"));
    ASSERT_TRUE(view.Save());
    EXPECT_FALSE(App.Exists("X.trn"));
    // The edit lands in the renamed file. Cells that were empty are written as a single blank,
    // hence the " ;" at the start.
    EXPECT_EQ(App.Read("Y.trn"), Cp(" ;Иванов;Павел;Север; ;60 кг; ; ; ; ;\r\n"));
    ASSERT_TRUE(Work.Save());
    EXPECT_FALSE(App.Exists("X.wrk"));
}

TEST_F(RegistryTest, DeletingAsksAndRemovesFileAndEntry) {
    App.Write("a.trn", "a");
    App.Write("a.wrk", "w");
    App.Write("b.trn", "b");
    Registry({U("А;1 - 2;Тула;a.trn;"), U("Б; - ; ;b.trn;")});
    // The open tournament is the second row, so the first deletion concerns another one and must
    // not raise the signal.
    Reg.TournamentInfo = Row(2);
    int fileNew = 0;
    QObject::connect(&Reg, &TTournamentRegistry::OpenTournamentDeleted, [&] { ++fileNew; });
    Reg.Grid.SetCursorRow(1);

    Prompts.Answers = {Answer::Cancel};
    EXPECT_FALSE(Reg.DeleteTournament());
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.Log[0].Caption, U("Турнир удаляется с диска"));
    EXPECT_EQ(Prompts.Log[0].IconKind, Icon::Information);
    EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::OkCancel);
    EXPECT_EQ(Prompts.Log[0].Text,
              U("Название : А\r\nВремя проведения : 1 - 2\r\nМесто провеления : Тула\r\nФайл : a.trn"));
    EXPECT_TRUE(App.Exists("a.trn"));

    // The script is used up by the Cancel above, so this question and the next one are answered
    // OK.
    ASSERT_TRUE(Reg.DeleteTournament());
    EXPECT_FALSE(App.Exists("a.trn"));
    // Deleting removes the tournament file and the entry, but the work file stays on disk.
    EXPECT_TRUE(App.Exists("a.wrk"));
    EXPECT_EQ(Reg.Grid.RowCount(), 2);
    EXPECT_EQ(Row(1)[0], U("Б"));
    EXPECT_EQ(fileNew, 0);
    // "Б" has moved up from row 2 to row 1, and the open entry still matches it because the cells
    // are compared, not the row number.
    EXPECT_EQ(Reg.TournamentInfo, Row(1));
    EXPECT_EQ(Reg.Result, ChoseDeleted);

    // The open one: the main window empties its tables.
    ASSERT_TRUE(Reg.DeleteTournament());
    EXPECT_EQ(fileNew, 1);
    EXPECT_TRUE(Reg.TournamentInfo.isEmpty());
    // The grid keeps one blank row after its last entry is gone, and Save writes that row as four
    // empty cells.
    EXPECT_TRUE(Reg.Grid.IsRowEmpty(1));
    ASSERT_TRUE(Reg.Save());
    EXPECT_EQ(App.Read("TrnList.TL"), QByteArray(";;;;\r\n"));
}

TEST_F(RegistryTest, DeletingAMissingFileKeepsTheEntry) {
    Registry({U("А; - ; ;gone.trn;")});
    // Set beforehand to show that a failed deletion puts the result back to ChoseNothing instead
    // of leaving the earlier choice.
    Reg.Result = ChoseOpened;
    EXPECT_FALSE(Reg.DeleteTournament());
    EXPECT_EQ(Prompts.LastText(),
              U("Ошибка удаления файла.\r\nВозможно, файл \"gone.trn\" защищен от записи или "
                "занит другим приложением."));
    EXPECT_EQ(Row(1)[3], U("gone.trn"));
    EXPECT_EQ(Reg.Result, ChoseNothing);
}

// An empty entry, one with three cells and one differing only in the case of "A.trn" all fail.
// This is stricter than creating, where CUP.trn and cup.trn count as the same entry.
TEST_F(RegistryTest, OpenRowNeedsAllFourCellsExactly) {
    Registry({U("А;1 - 2;Тула;a.trn;")});
    Reg.TournamentInfo.clear();
    EXPECT_FALSE(Reg.IsOpenTournamentRow(1));
    Reg.TournamentInfo = {U("А"), U("1 - 2"), U("Тула")};
    EXPECT_FALSE(Reg.IsOpenTournamentRow(1));
    Reg.TournamentInfo = {U("А"), U("1 - 2"), U("Тула"), U("A.trn")};
    EXPECT_FALSE(Reg.IsOpenTournamentRow(1));
    Reg.TournamentInfo = {U("А"), U("1 - 2"), U("Тула"), U("a.trn")};
    EXPECT_TRUE(Reg.IsOpenTournamentRow(1));
}

TEST_F(RegistryTest, ARegistryThatCannotBeWrittenIsReported) {
    // A folder with the list's name makes writing fail whatever rights the test runs with.
    // Creating still succeeds, since it makes the tournament file and the row; the failure appears
    // only at Save.
    QDir(App.Dir.path()).mkdir("TrnList.TL");
    Reg.Begin();
    TypedForm form({U("Кубок"), {}, {}, {}, U("cup")});
    ASSERT_TRUE(Reg.CreateTournament(form));
    EXPECT_FALSE(Reg.Save());
    ASSERT_FALSE(Prompts.Log.isEmpty());
    EXPECT_TRUE(Prompts.LastText().contains("TrnList.TL"));
}

} // namespace

TEST_F(RegistryTest, EveryButtonWritesTheRegistryAndOnlyCreateAndOpenEndTheList) {
    // The list is sorted by name in memory only; a button puts the new order into the file, whatever the
    // action itself came to (a form or a question cancelled). "Закрыть" is no button action.
    const QByteArray unsorted = Cp("Б; - ; ;b.trn;\r\nА; - ; ;a.trn;\r\n");
    const QByteArray sorted = Cp("А; - ; ;a.trn;\r\nБ; - ; ;b.trn;\r\n");
    const struct {
        // The first four tags are the actions; 666 and ChoseNothing stand for tags that are none,
        // and must neither write the list nor ask for a form.
        int Tag;
        bool Ends;
        int FormsMade;
        QByteArray File;
    } cases[] = {{ChoseCreated, true, 1, sorted},  {ChoseOpened, true, 0, sorted},
                 {ChoseRenamed, false, 1, sorted}, {ChoseDeleted, false, 0, sorted},
                 {666, false, 0, unsorted},        {ChoseNothing, false, 0, unsorted}};
    for (const auto& c : cases) {
        // Each round starts from the unsorted bytes again, so a sorted file can only come from
        // that round's own action.
        App.Write("TrnList.TL", unsorted);
        Reg.Begin();
        Reg.Grid.SortByColumn(0);
        // Meant for the deletion's question. Assigning the queue anew each round keeps an answer
        // that was not used from piling up for the next.
        Prompts.Answers = {Answer::Cancel};
        int made = 0;
        // Counts the forms made, as one is wanted only for creating and renaming. Each is a
        // cancelled form, so the list is written, and creating ends it, though no entry changed.
        auto makeForm = [&made]() -> std::unique_ptr<ITrnCreateForm> {
            ++made;
            return std::make_unique<TypedForm>(TypedForm::Values{}, false);
        };
        EXPECT_EQ(Reg.ButtonAction(c.Tag, makeForm), c.Ends) << c.Tag;
        EXPECT_EQ(made, c.FormsMade) << c.Tag;
        EXPECT_EQ(App.Read("TrnList.TL"), c.File) << c.Tag;
    }
}

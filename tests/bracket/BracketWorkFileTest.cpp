// Saving the bracket into the work file and restoring it, also from damaged blocks.
#include "BracketFixture.h"
#include "bracket/WorkBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Snapshot {
    QStringList Chess;
    QStringList Prize;
    QStringList Places;
};

} // namespace

class BracketRestoreTest : public BracketTest {
public:
    Snapshot Take() const {
        Snapshot s{Panel.ChessLines(), Panel.PrizeList, {}};
        for (int n = 1; n <= View.Sportsmen->Count(); ++n)
            s.Places.append(Place(n));
        return s;
    }
    // The bracket as Build without restoring leaves it.
    Snapshot Fresh() {
        TChessPanel fresh;
        fresh.View = &View;
        fresh.Build(View.Sportsmen, false);
        return {fresh.ChessLines(), fresh.PrizeList, {}};
    }
    // Opens the bracket again from the file on disk, as the bracket window does.
    void Reopen() {
        Work.SetFileName(QString());
        Work.SetFileName(Dir.Path("cup.wrk"));
        View.Sportsmen->MakeList();
        ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    }
    void Damage(const std::function<void(QStringList&)>& change) {
        TWorkFile disk;
        disk.SetFileName(Work.FileName);
        change(disk.GetChessLines(Category));
        ASSERT_TRUE(disk.Save());
    }
    // The copies of the work file beside it.
    QStringList Backups() const {
        return QDir(Dir.Dir.path()).entryList({QStringLiteral("cup.wrk.*.bak")}, QDir::Files, QDir::Name);
    }
    QString Question() const {
        return QStringLiteral("Сохранённую \"шахматку\" категории 60 кг восстановить не удалось. Заменить её "
                              "новой?");
    }
    // The restore failed with `detail`, the question was asked with Нет by default, and answered.
    void ExpectAsked(const QString& detail, int from = 0) const {
        ASSERT_GE(Said.Log.size(), from + 2);
        EXPECT_EQ(Said.Log[from].Text, detail);
        const ScriptedPrompts::Shown& q = Said.Log[from + 1];
        EXPECT_EQ(q.Text, Question());
        EXPECT_EQ(q.IconKind, Icon::Question);
        EXPECT_EQ(q.ButtonSet, Buttons::YesNo);
        EXPECT_EQ(q.DefaultButton, Answer::No);
    }
    QString Mismatch(const char* name) const {
        return QStringLiteral(
                   "В сохранённой \"шахматке\" категории 60 кг записан участник \"%1\", которого нет "
                   "на этом месте по списку участников (возможно, его фамилия, имя или стартовый "
                   "номер изменены).")
            .arg(QString::fromUtf8(name));
    }
};

TEST_F(BracketRestoreTest, ReopeningGivesTheSavedBracket) {
    for (int steps = 0; steps <= 5; ++steps) {
        SCOPED_TRACE(steps);
        PlayFive(steps);
        const Snapshot saved = Take();
        const std::vector<std::string> enabled = EnabledBouts();
        Reopen();
        EXPECT_TRUE(Said.Log.isEmpty());
        EXPECT_EQ(Panel.ChessLines(), saved.Chess);
        EXPECT_EQ(Panel.PrizeList, Trimmed(saved.Prize));
        EXPECT_EQ(Take().Places, saved.Places);
        EXPECT_EQ(EnabledBouts(), enabled);
        EXPECT_EQ(DiskChess(), saved.Chess);
    }
}

TEST_F(BracketRestoreTest, RestoredPlacesFollowTheListFromThenOn) {
    PlayFive(5);
    // Places wiped by hand between two sessions come back from the prize list.
    for (int n = 1; n <= 5; ++n)
        No(n)->SetPlace(QStringLiteral("б/м"));
    Reopen();
    const char* places[] = {"5", "2", "1", "3", "3"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Place(n), QString::fromUtf8(places[n - 1])) << n;
    // The final cancelled in the new session takes back the places of both finalists.
    Clear(M(0, 1));
    EXPECT_EQ(Place(3), "б/м");
    EXPECT_EQ(Place(2), "б/м");
    EXPECT_EQ(Place(4), "3");
}

// A damaged line: asked, and on Да the work file is copied first, then the fresh bracket is saved.
TEST_F(BracketRestoreTest, DamagedBlockIsReplacedOnlyOnYesAfterACopy) {
    struct Case {
        const char* What;
        std::function<void(QStringList&)> Change;
    };
    // Line 3 is M2.1, held by 5 with 3 / 1.
    const QString five = QStringLiteral("Дмитриев Д. ");
    const Case cases[] = {
        {"one line short", [](QStringList& l) { l.removeLast(); }},
        {"no CHESS lines beside the PRIZE lines", [](QStringList& l) { l.clear(); }},
        {"no slash", [&](QStringList& l) { l[3] = five + QStringLiteral(";3   1;"); }},
        {"no closing semicolon", [&](QStringList& l) { l[3] = five + QStringLiteral(";3   /   1"); }},
        {"score not a number", [&](QStringList& l) { l[3] = five + QStringLiteral(";x   /   1;"); }},
        {"empty score", [&](QStringList& l) { l[3] = five + QStringLiteral(";   /   1;"); }},
        {"score too large", [&](QStringList& l) { l[3] = five + QStringLiteral(";3   /   99999999999;"); }},
        {"unknown name without scores", [](QStringList& l) { l[20] = QStringLiteral("Кто-то;"); }},
        {"a line without semicolon", [](QStringList& l) { l[1] = QStringLiteral("Васильев В. 5   /   0"); }},
        {"an empty line", [](QStringList& l) { l[1] = QString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (const QString& b : Backups())
            QFile::remove(Dir.Path(b));
        PlayFive(3);
        Damage(c.Change);
        const QByteArray damaged = Dir.Read("cup.wrk");
        Said.Log.clear();
        Said.Answers = {Answer::Yes};
        Reopen();
        ExpectAsked(RestoreFailure());
        // The copy holds the file as it was, and the message after Да names it.
        const QStringList backups = Backups();
        ASSERT_EQ(backups.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^cup\\.wrk\\.\\d{8}-\\d{6}\\.bak$"))
                        .match(backups[0])
                        .hasMatch())
            << backups[0].toStdString();
        EXPECT_EQ(Dir.Read(backups[0]), damaged);
        ASSERT_EQ(Said.Log.size(), 3);
        EXPECT_EQ(Said.LastText(),
                  QStringLiteral("Прежний рабочий файл сохранён в копии\r\n") + Dir.Path(backups[0]));
        // First round from the start numbers, walkovers advanced, prize list reset, and saved so.
        const Snapshot fresh = Fresh();
        EXPECT_FALSE(Panel.ReadOnly);
        EXPECT_EQ(Panel.ChessLines(), fresh.Chess);
        EXPECT_EQ(Panel.PrizeList, fresh.Prize);
        EXPECT_EQ(DiskChess(), fresh.Chess);
        EXPECT_EQ(NumberIn(M(2, 2)), 2);
        EXPECT_EQ(EnabledBouts(), std::vector<std::string>({"M1.2", "M2.1"}));
        // The place this session's bracket no longer gives is not touched: 5 keeps the "3" of the old one.
        EXPECT_EQ(Place(5), "3");
    }
}

// Нет, and Esc (the default answer): the fresh bracket is only shown; nothing is written and nothing of the
// table changes, also when a bout is decided on it.
TEST_F(BracketRestoreTest, DamagedBlockKeptOnNo) {
    PlayFive(3);
    Damage([](QStringList& l) { l[20] = QStringLiteral("Кто-то;"); });
    const QByteArray damaged = Dir.Read("cup.wrk");
    QStringList places;
    for (int n = 1; n <= 5; ++n)
        places.append(Place(n));
    Said.Log.clear();
    Said.Answers = {Answer::No};
    Reopen();
    ExpectAsked(RestoreFailure());
    EXPECT_EQ(Said.Log.size(), 2);
    EXPECT_TRUE(Panel.ReadOnly);
    EXPECT_FALSE(Panel.Interactive);
    EXPECT_EQ(Panel.ChessLines(), Fresh().Chess);
    EXPECT_FALSE(Panel.SaveToWorkFile());
    Win(M(2, 1), 1, 2, 0);
    EXPECT_EQ(Dir.Read("cup.wrk"), damaged);
    EXPECT_TRUE(Backups().isEmpty());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Place(n), places[n - 1]) << n;
    // The next opening asks again.
    Said.Log.clear();
    Said.Answers = {Answer::No};
    Reopen();
    ExpectAsked(RestoreFailure());
}

TEST_F(BracketRestoreTest, CopyThatCannotBeMadeKeepsTheSavedBracket) {
    PlayFive(2);
    Damage([](QStringList& l) { l.removeLast(); });
    const QByteArray damaged = Dir.Read("cup.wrk");
    // The work file went away on disk: there is nothing to copy, so nothing may be replaced.
    QFile::remove(Dir.Path("cup.wrk"));
    Work.SetFileName(QString());
    Work.SetFileName(Dir.Path("cup.wrk"));
    Work.FromLines(Text::SplitLines(Text::FromCp1251(damaged)));
    View.Sportsmen->MakeList();
    Said.Log.clear();
    Said.Answers = {Answer::Yes};
    ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    ExpectAsked(RestoreFailure());
    ASSERT_EQ(Said.Log.size(), 3);
    EXPECT_TRUE(Said.LastText().startsWith(QStringLiteral("Не удалось сделать копию рабочего файла\r\n")));
    EXPECT_TRUE(Panel.ReadOnly);
    EXPECT_FALSE(Dir.Exists("cup.wrk"));
}

TEST_F(BracketRestoreTest, BackupNeverOverwritesACopyOfTheSameSecond) {
    Dir.Write("cup.wrk", "old");
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    const QString first = BackUpWorkFile(Dir.Path("cup.wrk"), when);
    EXPECT_EQ(first, Dir.Path("cup.wrk.20260307-090504.bak"));
    Dir.Write("cup.wrk", "newer");
    const QString second = BackUpWorkFile(Dir.Path("cup.wrk"), when);
    EXPECT_EQ(second, Dir.Path("cup.wrk.20260307-090504-2.bak"));
    EXPECT_EQ(Dir.Read("cup.wrk.20260307-090504.bak"), "old");
    EXPECT_EQ(Dir.Read("cup.wrk.20260307-090504-2.bak"), "newer");
    EXPECT_EQ(BackUpWorkFile(Dir.Path("missing.wrk"), when), QString());
}

namespace {
// The folders of the files the copy's sync was given, and whether the copy was there under its name then.
QString CopyName;
QStringList SyncedIn;
QList<bool> CopyThereAtSync;
int RecordSync(int fd) {
    SyncedIn.append(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd))).path());
    CopyThereAtSync.append(QFile::exists(CopyName));
    return Text::SyncToDisk(fd);
}
int FailSync(int) {
    return EIO;
}
} // namespace

// The copy is on the disk before the bracket is replaced: written aside, synced, then put under its name; a
// copy whose sync fails is no copy, and the saved bracket stays.
TEST_F(BracketRestoreTest, BackupIsSyncedBeforeItCounts) {
    // Through the panel: the replacing is refused when the copy's sync fails.
    PlayFive(2);
    Damage([](QStringList& l) { l.removeLast(); });
    const QByteArray damaged = Dir.Read("cup.wrk");
    const Text::SyncFunction sync = Work.FileState().Sync;
    Work.FileState().Sync = FailSync;
    Said.Log.clear();
    Said.Answers = {Answer::Yes};
    Reopen();
    Work.FileState().Sync = sync;
    ExpectAsked(RestoreFailure());
    EXPECT_TRUE(Said.LastText().startsWith(QStringLiteral("Не удалось сделать копию рабочего файла\r\n")));
    EXPECT_TRUE(Panel.ReadOnly);
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_EQ(Dir.Read("cup.wrk"), damaged);

    Dir.Write("plain.wrk", "old");
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    CopyName = Dir.Path("plain.wrk.20260307-090504.bak");
    EXPECT_EQ(BackUpWorkFile(Dir.Path("plain.wrk"), when, RecordSync), CopyName);
    EXPECT_EQ(Dir.Read("plain.wrk.20260307-090504.bak"), "old");
    EXPECT_EQ(SyncedIn, QStringList{QFileInfo(CopyName).path()});
    EXPECT_EQ(CopyThereAtSync, QList<bool>{false});
}

TEST_F(BracketRestoreTest, ToleratedDamage) {
    struct Case {
        const char* What;
        std::function<void(QStringList&)> Change;
        std::function<void(BracketRestoreTest&)> Check;
    };
    const Case cases[] = {
        {"nil keeps the first round's sportsman", [](QStringList& l) { l[7] = QStringLiteral("nil;"); },
         [](BracketRestoreTest& t) { EXPECT_EQ(t.NumberIn(t.M(3, 1)), 1); }},
        {"lines beyond the cells are ignored",
         [](QStringList& l) {
             for (int i = 0; i < 100000; ++i)
                 l.append(QStringLiteral("мусор;x / ;"));
         },
         [](BracketRestoreTest& t) { EXPECT_EQ(t.NumberIn(t.M(1, 1)), 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PlayFive(2);
        Damage(c.Change);
        Said.Log.clear();
        Reopen();
        EXPECT_TRUE(Said.Log.isEmpty());
        c.Check(*this);
        // The rest is as saved: group B's third place stays with 5.
        EXPECT_EQ(NumberIn(R(2, 1, 1)), 5);
        EXPECT_EQ(Panel.ChessLines().size(), 25);
    }
}

TEST_F(BracketRestoreTest, ShortPrizeBlockKeepsBareLabels) {
    PlayFive(5);
    TWorkFile disk;
    disk.SetFileName(Work.FileName);
    disk.GetPrizeLines(Category) = QStringList{QStringLiteral("1. ") + Plain(3)};
    ASSERT_TRUE(disk.Save());
    Reopen();
    EXPECT_TRUE(Said.Log.isEmpty());
    EXPECT_EQ(Panel.PrizeList, Prize({{"1.", 3}, {"2.", 0}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}}));
    // Only the winner stands on a line now. 4 was placed third again while his cell was read back, and
    // loses that place, since no line names him.
    EXPECT_EQ(Place(3), "1");
    EXPECT_EQ(Place(4), "б/м");
}

TEST_F(BracketRestoreTest, FirstOpeningWithoutABlock) {
    MakeCategory(5);
    ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(), RestoreFailure());
    EXPECT_EQ(DiskChess(), Fresh().Chess);
    EXPECT_EQ(DiskPrize(), QStringList({"1.", "2.", "3.", "3.", "5.", "5."}));
}

TEST_F(BracketRestoreTest, SportsmanAddedSinceTheSave) {
    MakeCategory(4);
    BuildPlaced();
    Win(M(1, 1), 1, 3, 0);
    ASSERT_EQ(DiskChess().size(), 13);
    View.Base->AppendRow(Row(5, Generated(4)));
    View.Base->SelectWeightCategory(Category);
    Said.Answers = {Answer::Yes};
    Reopen();
    ExpectAsked(RestoreFailure());
    EXPECT_EQ(Backups().size(), 1);
    EXPECT_EQ(Panel.Rounds, 3);
    EXPECT_EQ(DiskChess(), Fresh().Chess);
    EXPECT_EQ(DiskChess().size(), 25);
}

// A sportsman whose saved name fits none of the sportsmen who can stand in a cell (renamed behind the
// desk's back, or a name of nobody) fails the restore, naming the category and him; nothing is written
// before the answer.
TEST_F(BracketRestoreTest, SavedNameThatFitsNoSourceOfItsCellFails) {
    struct Case {
        const char* What;
        std::function<void(BracketRestoreTest&)> Change;
        const char* Name;
    };
    const Case cases[] = {
        // 3 won semifinal A; his surname is corrected in the table without the card.
        {"renamed in the table",
         [](BracketRestoreTest& t) { t.View.SetCell(ColSurname, t.No(3)->Row, QStringLiteral("Васильков")); },
         "Васильев В."},
        {"a name of nobody above the first round",
         [](BracketRestoreTest& t) {
             t.Damage([](QStringList& l) { l[3] = QStringLiteral("Никитин Н. ;4   /   2;"); });
         },
         "Никитин Н."},
        {"another sportsman under a start number",
         [](BracketRestoreTest& t) {
             t.Damage([&](QStringList& l) { l[7] = t.Short(2) + QStringLiteral(";0   /   0;"); });
         },
         "Борисов Б."},
        {"a sportsman the progression does not put into the repechage slot",
         [](BracketRestoreTest& t) {
             // B2.2 (line 22) holds 5, the loser of semifinal A.
             t.Damage([&](QStringList& l) { l[22] = t.Short(1) + QStringLiteral(";0   /   0;"); });
         },
         "Антонов А."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PlayFive(2);
        c.Change(*this);
        const QByteArray saved = Dir.Read("cup.wrk");
        Said.Log.clear();
        Said.Answers = {Answer::No};
        Reopen();
        ExpectAsked(Mismatch(c.Name));
        EXPECT_TRUE(Panel.ReadOnly);
        EXPECT_EQ(Dir.Read("cup.wrk"), saved);
        // Nobody advanced by walkover over the one who went missing.
        EXPECT_EQ(M(1, 1)->Sportsman, nullptr);
        EXPECT_EQ(Place(5), "3");
    }
}

// A work file saved when a category of three or four had no third places: the semifinal losers wait in the
// repechage and the PRIZE lines 2-5 are bare. Opened now, each takes his third place as the bracket stands,
// the category is saved so, and nothing is said or asked.
TEST_F(BracketRestoreTest, OlderSmallBracketGainsItsBronzeWhenOpened) {
    struct Case {
        const char* Name;
        int N;
        std::vector<std::string> OldChess;
        std::vector<std::pair<const char*, int>> OldPrize;
        std::vector<std::string> Chess;
        std::vector<std::pair<const char*, int>> Prize;
        std::vector<const char*> Places; // by start number
    };
    const std::vector<std::pair<const char*, int>> bare = {{"1.", 0}, {"2.", 0}, {"3.", 0},
                                                           {"3.", 0}, {"5.", 0}, {"5.", 0}};
    const Case cases[] = {
        {"four, finished",
         4,
         {"1:3/0", "1:3/0", "4:3/0", "1", "2", "3", "4", "-", "-", "2", "-", "-", "3"},
         {{"1.", 1}, {"2.", 4}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}},
         {"1:3/0", "1:3/0", "4:3/0", "1", "2", "3", "4", "2", "-", "2", "3", "-", "3"},
         {{"1.", 1}, {"2.", 4}, {"3.", 2}, {"3.", 3}, {"5.", -1}, {"5.", -1}},
         {"1", "3", "3", "2"}},
        {"four, one semifinal",
         4,
         {"-", "1:3/0", "-", "1", "2", "3", "4", "-", "-", "-", "-", "-", "3"},
         bare,
         {"-", "1:3/0", "-", "1", "2", "3", "4", "-", "-", "-", "3", "-", "3"},
         {{"1.", 0}, {"2.", 0}, {"3.", 0}, {"3.", 3}, {"5.", 0}, {"5.", -1}},
         {"б/м", "б/м", "3", "б/м"}},
        {"three, finished",
         3,
         {"1:3/0", "1:3/0", "2", "1", "2", "3", "-", "-", "-", "-", "-", "-", "3"},
         {{"1.", 1}, {"2.", 2}, {"3.", 0}, {"3.", 0}, {"5.", 0}, {"5.", 0}},
         {"1:3/0", "1:3/0", "2", "1", "2", "3", "-", "-", "-", "-", "3", "-", "3"},
         {{"1.", 1}, {"2.", 2}, {"3.", -1}, {"3.", 3}, {"5.", -1}, {"5.", -1}},
         {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeCategory(c.N);
        TWorkFile disk;
        disk.SetFileName(Work.FileName);
        disk.GetChessLines(Category) = Chess(c.OldChess);
        disk.GetPrizeLines(Category) = Prize(c.OldPrize);
        ASSERT_TRUE(disk.Save());
        Said.Log.clear();
        Reopen();
        EXPECT_TRUE(Said.Log.isEmpty()) << Said.LastText().toStdString();
        EXPECT_EQ(Panel.LastRestore.Kind, TRestoreReport::TKind::Restored);
        EXPECT_FALSE(Panel.ReadOnly);
        EXPECT_EQ(Panel.ChessLines(), Chess(c.Chess));
        EXPECT_EQ(Panel.PrizeList, Prize(c.Prize));
        for (int n = 1; n <= c.N; ++n)
            EXPECT_EQ(Place(n), QString::fromUtf8(c.Places[size_t(n - 1)])) << n;
        EXPECT_EQ(DiskChess(), Chess(c.Chess));
        EXPECT_EQ(DiskPrize(), Trimmed(Prize(c.Prize)));
        EXPECT_TRUE(Backups().isEmpty());
        // Opened once more, it stands as it was saved.
        Reopen();
        EXPECT_TRUE(Said.Log.isEmpty());
        EXPECT_EQ(Panel.ChessLines(), Chess(c.Chess));
        EXPECT_EQ(Trimmed(Panel.PrizeList), Trimmed(Prize(c.Prize)));
    }
}

// A sportsman corrected by the card after his category's bracket was saved: he is renamed in the saved
// bracket, the prize lines and the task, cell by cell, so the next opening finds him where he was.
#include "bracket/BracketRename.h"
#include "BracketFixture.h"
#include "sportsmen/Card.h"

namespace {

// A card that gives back the row it was opened for with some cells changed.
class CorrectingCard : public ICard {
public:
    TKelStrGrid* View = nullptr;
    std::function<void(QStringList&)> Change;
    QStringList Fields;
    bool ShowNew() override { return false; }
    bool EditRow(int row) override {
        Fields = View->RowValues(row);
        Change(Fields);
        return true;
    }
    bool EditQuery() override { return false; }
    void SetQuery(const QStringList&) override {}
    QStringList GetFields() const override { return Fields; }
};

} // namespace

class BracketRenameTest : public BracketTest {
public:
    CorrectingCard Card;
    QStringList ChessBefore, PrizeBefore;

    void SetUp() override {
        BracketTest::SetUp();
        Card.View = &View;
        View.Base->Card = &Card;
        QObject::connect(&View.Events, &TTableEvents::SportsmanEdited,
                         [this](int row, const QStringList& before) {
                             if (RenameAfterEdit(Work, View, row, before).Changed) View.RequestSave();
                         });
    }
    // The worked example with 1 and 3 both "Иванов И. " of one team and club; 3 is the champion, 1 fifth.
    void Play() {
        QList<Person> people = FivePeople();
        people[0] = {"Иванов", "Игорь", "Динамо", "МВД"};
        people[2] = {"Иванов", "Илья", "Динамо", "МВД"};
        MakeCategory(people);
        View.Base->SetCurrentFile(Dir.Path("cup.trn"));
        BuildPlaced();
        Win(M(2, 1), 5, 3, 1);
        Win(M(1, 1), 3, 5, 0);
        Win(M(1, 2), 2, 7, 7);
        Win(R(1, 1, 1), 4, 10, 0);
        Win(M(0, 1), 3, 3, 1);
        Work.GetTaskLines(Category) = QStringList{"\"Иванов И. №1\",\"Борисов Б. \",4",
                                                  "\"Иванов И. №3\",\"Дмитриев Д. \",6",
                                                  "\"Дмитриев Д. \",\"Борисов Б. \",8"};
        ASSERT_TRUE(Work.Save());
        ChessBefore = DiskChess();
        PrizeBefore = DiskPrize();
    }
    // The card edits the sportsman with the start number.
    bool Edit(int startNumber, const std::function<void(QStringList&)>& change) {
        Card.Change = change;
        View.SetCursorRow(No(startNumber)->Row);
        return View.EditSportsman();
    }
    QStringList DiskTask() const {
        TWorkFile disk;
        disk.SetFileName(Work.FileName);
        return disk.GetTaskLines(Category);
    }
};

TEST_F(BracketRenameTest, CorrectedSportsmanIsRenamedInHisSavedBracket) {
    struct Case {
        const char* What;
        int Number;
        std::function<void(QStringList&)> Change;
        std::vector<std::pair<int, QString>> Lines; // CHESS lines renamed, and the names they get
        std::vector<std::pair<int, QString>> PrizeLines;
        QStringList Task;
    };
    const QString ivanov1 = QStringLiteral("Иванов И. ");
    const Case cases[] = {
        // The champion "Иванов И. №3" is no longer a namesake of the fifth, "Иванов И. №1": his cells, prize
        // line and pair take his new name, and the fifth's keep him, now plain "Иванов И. ", never the
        // champion.
        {"surname of a namesake",
         3,
         [](QStringList& r) { r[ColSurname] = QStringLiteral("Ивановский"); },
         {{0, "Ивановский И. "}, {1, "Ивановский И. "}, {5, "Ивановский И. "}, {9, "Ивановский И. "},
          {7, ivanov1}, {16, ivanov1}, {18, ivanov1}},
         {{0, "1. Ивановский И.    [Динамо  МВД]"}, {4, "5. Иванов И.    [Динамо  МВД]"}},
         {"\"Иванов И. \",\"Борисов Б. \",4", "\"Ивановский И. \",\"Дмитриев Д. \",6",
          "\"Дмитриев Д. \",\"Борисов Б. \",8"}},
        {"name of a sportsman of the task",
         5,
         [](QStringList& r) { r[ColName] = QStringLiteral("Олег"); },
         {{3, "Дмитриев О. "}, {11, "Дмитриев О. "}, {20, "Дмитриев О. "}, {22, "Дмитриев О. "}},
         {{3, "3. Дмитриев О.    [Локомотив  ДСО]"}},
         {"\"Иванов И. №1\",\"Борисов Б. \",4", "\"Иванов И. №3\",\"Дмитриев О. \",6",
          "\"Дмитриев О. \",\"Борисов Б. \",8"}},
        {"team only: his prize line",
         4,
         [](QStringList& r) { r[ColTeam] = QStringLiteral("Зенит"); },
         {},
         {{2, "3. Григорьев Г.    [Зенит  МВД]"}},
         {"\"Иванов И. №1\",\"Борисов Б. \",4", "\"Иванов И. №3\",\"Дмитриев Д. \",6",
          "\"Дмитриев Д. \",\"Борисов Б. \",8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Play();
        QFile::remove(Dir.Path("cup.trn"));
        Said.Log.clear();
        ASSERT_TRUE(Edit(c.Number, c.Change));
        EXPECT_TRUE(Said.Log.isEmpty()) << Said.Texts().join(u'|').toStdString();
        QStringList chess = ChessBefore;
        for (const auto& [i, name] : c.Lines)
            chess[i] = name + chess[i].mid(chess[i].indexOf(u';'));
        EXPECT_EQ(DiskChess(), chess);
        QStringList prize = PrizeBefore;
        for (const auto& [i, line] : c.PrizeLines)
            prize[i] = line;
        EXPECT_EQ(DiskPrize(), prize);
        EXPECT_EQ(DiskTask(), c.Task);
        // The tournament file follows the work file.
        EXPECT_TRUE(Dir.Exists("cup.trn"));
        // The next opening finds everybody where he was.
        std::vector<int> before;
        for (const TSpR* cell : Panel.CellList)
            before.push_back(NumberIn(cell));
        Work.SetFileName(QString());
        Work.SetFileName(Dir.Path("cup.wrk"));
        View.Sportsmen->MakeList();
        ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
        EXPECT_TRUE(Said.Log.isEmpty()) << Said.Texts().join(u'|').toStdString();
        std::vector<int> after;
        for (const TSpR* cell : Panel.CellList)
            after.push_back(NumberIn(cell));
        EXPECT_EQ(after, before);
        EXPECT_EQ(Place(3), "1");
        EXPECT_EQ(Place(1), "5");
    }
}

TEST_F(BracketRenameTest, EditsThatRenameNothing) {
    Play();
    const QByteArray saved = Dir.Read("cup.wrk");
    // The coach, a name that keeps its initial, and a move to another category leave the work file alone;
    // so does a category without a saved bracket.
    ASSERT_TRUE(Edit(2, [](QStringList& r) { r[ColCoach] = QStringLiteral("Смирнов"); }));
    ASSERT_TRUE(Edit(2, [](QStringList& r) { r[ColName] = QStringLiteral("Богдан"); }));
    ASSERT_TRUE(Edit(2, [](QStringList& r) { r[ColWeight] = QStringLiteral("70 кг"); }));
    EXPECT_EQ(Dir.Read("cup.wrk"), saved);
    EXPECT_TRUE(Said.Log.isEmpty());
    EXPECT_FALSE(Dir.Exists("cup.trn")); // autosave is off and nothing had to follow
}

TEST_F(BracketRenameTest, UnwritableWorkFileKeepsTheOldNamesAndIsReported) {
    Play();
    const QByteArray saved = Dir.Read("cup.wrk");
    const QStringList store = Work.GetChessLines(Category);
    {
        FileSizeLimit full(saved.size());
        ASSERT_TRUE(Edit(3, [](QStringList& r) { r[ColSurname] = QStringLiteral("Ивановский"); }));
    }
    EXPECT_EQ(Dir.Read("cup.wrk"), saved);
    EXPECT_EQ(Work.GetChessLines(Category), store);
    EXPECT_FALSE(Said.Log.isEmpty());
    // The tournament file is not written either: both keep the old name.
    EXPECT_FALSE(Dir.Exists("cup.trn"));
}

TEST_F(BracketRenameTest, UnrestorableBracketIsNamedAndLeftAlone) {
    Play();
    TWorkFile disk;
    disk.SetFileName(Work.FileName);
    disk.GetChessLines(Category)[3] = QStringLiteral("Никитин Н. ;4   /   2;");
    ASSERT_TRUE(disk.Save());
    Work.SetFileName(QString());
    Work.SetFileName(Dir.Path("cup.wrk"));
    const QStringList chess = DiskChess();
    ASSERT_TRUE(Edit(5, [](QStringList& r) { r[ColSurname] = QStringLiteral("Дмитренко"); }));
    EXPECT_EQ(DiskChess(), chess);
    ASSERT_EQ(Said.Log.size(), 0); // the logic only reports it; the desk shows the problem
    const TBracketRename r = RenameAfterEdit(Work, View, No(5)->Row, [&] {
        QStringList before = View.RowValues(No(5)->Row);
        before[ColSurname] = QStringLiteral("Дмитриев");
        return before;
    }());
    EXPECT_FALSE(r.Changed);
    EXPECT_TRUE(r.Problem.startsWith(QStringLiteral(
        "Сохранённую \"шахматку\" категории 60 кг восстановить не удалось: участник Дмитриев Д. ")));
}

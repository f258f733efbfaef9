// Two sportsmen of one category with the same ShortName ("Иванов И. "): the work file keeps them by that
// name and their start numbers ("Иванов И. №3"); a work file that kept them by the name alone is told apart
// by the bracket's structure where it can.
#include "BracketFixture.h"

#include <QRegularExpression>

namespace {

// Each cell's occupant by start number, the places and the prize holders by start number.
struct State {
    std::vector<int> Cells;
    QStringList Places;
    std::vector<int> Holders;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os) {
    for (int n : s.Cells)
        *os << n << ' ';
    *os << "| " << s.Places.join(u' ').toStdString() << " |";
    for (int n : s.Holders)
        *os << ' ' << n;
}

} // namespace

class BracketNamesakesTest : public BracketTest {
public:
    State Take() const {
        State s;
        for (const TSpR* c : Panel.CellList)
            s.Cells.push_back(NumberIn(c));
        for (int n = 1; n <= View.Sportsmen->Count(); ++n)
            s.Places.append(Place(n));
        for (TSp* h : Panel.PrizeHolders)
            s.Holders.push_back(h ? h->GetStartNumber() : 0);
        return s;
    }
    void Reopen() {
        Work.SetFileName(QString());
        Work.SetFileName(Dir.Path("cup.wrk"));
        View.Sportsmen->MakeList();
        ASSERT_TRUE(Panel.Build(View.Sportsmen, true));
    }
    // The worked example's five with start numbers `a` and `b` renamed Иванов Игорь and Иванов Илья.
    static QList<Person> WithNamesakes(int a, int b, bool sameClub) {
        QList<Person> people = FivePeople();
        people[a - 1] = {"Иванов", "Игорь", "Динамо", "МВД"};
        people[b - 1] = {"Иванов", "Илья", sameClub ? "Динамо" : "Спартак", sameClub ? "МВД" : "ДСО"};
        return people;
    }
    void Play(const QList<Person>& people, int steps) { PlayFive(people, steps); }
    // The bracket as a work file holds it that named namesakes without their start numbers.
    void SaveWithoutNumbers() {
        const QRegularExpression numbered(QStringLiteral("^(\\d\\. )?(Иванов И\\.) №\\d+"));
        for (QStringList* lines : {&Work.GetChessLines(Category), &Work.GetPrizeLines(Category)})
            for (QString& l : *lines)
                l.replace(numbered, QStringLiteral("\\1\\2 "));
        ASSERT_TRUE(Work.Save());
    }
};

TEST_F(BracketNamesakesTest, ReopenedBracketKeepsEachNamesakeInHisCells) {
    struct Case {
        const char* What;
        int A, B;
        bool SameClub;
    };
    // Pairs who never meet: the bouts are 1-5, 5-3, 2-4, 1-4 in group A and the final 3-2.
    const Case cases[] = {
        {"champion and fifth, other teams", 1, 3, false},
        {"champion and fifth, one team and club", 1, 3, true},
        {"runner-up and third of group B", 2, 5, true},
        {"champion and third of group A", 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (int steps = 1; steps <= 5; ++steps) {
            SCOPED_TRACE(steps);
            Play(WithNamesakes(c.A, c.B, c.SameClub), steps);
            ASSERT_EQ(Short(c.A), Short(c.B));
            const State before = Take();
            const QStringList chess = Panel.ChessLines();
            const QStringList prize = Panel.PrizeList;
            Said.Log.clear();
            Reopen();
            EXPECT_TRUE(Said.Log.isEmpty()) << Said.Texts().join(u'|').toStdString();
            EXPECT_EQ(Take(), before);
            EXPECT_EQ(Panel.ChessLines(), chess);
            EXPECT_EQ(Panel.PrizeList, Trimmed(prize));
            EXPECT_EQ(DiskChess(), chess);
        }
    }
}

TEST_F(BracketNamesakesTest, NamesakesWhoMetEachOtherAreToldApartByTheirStartNumbers) {
    // 1 and 5 meet in the first round; 5 wins, then loses to 3.
    Play(WithNamesakes(1, 5, false), 2);
    // The window, the result dialog and the sheets name them with their numbers; the others as ever.
    EXPECT_EQ(M(3, 1)->CellText, " Иванов И. №1 [Динамо  МВД]");
    EXPECT_EQ(M(3, 5)->CellText, " Иванов И. №5 [Спартак  ДСО]");
    EXPECT_EQ(M(2, 1)->CellText, " Иванов И. №5");
    EXPECT_EQ(M(3, 3)->CellText, " 3. Васильев В.  [Зенит  ДСО]");
    ASSERT_FALSE(Results.Asked.isEmpty());
    EXPECT_EQ(Results.Asked.first().FirstText, "Иванов И. №1 [Динамо  МВД]");
    EXPECT_EQ(Results.Asked.first().SecondText, "Иванов И. №5 [Спартак  ДСО]");
    EXPECT_EQ(Results.Asked.last().SecondText, "3. Васильев В.  [Зенит  ДСО]");
    EXPECT_EQ(Panel.ChessLines()[Panel.CellList.indexOf(M(2, 1))], "Иванов И. №5;3   /   1;");
    const State before = Take();
    const QStringList chess = Panel.ChessLines();
    Said.Log.clear();
    Reopen();
    EXPECT_TRUE(Said.Log.isEmpty()) << Said.Texts().join(u'|').toStdString();
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Panel.ChessLines(), chess);
    // A prize line names a namesake with his number too.
    Play(WithNamesakes(1, 4, true), 4);
    EXPECT_EQ(Panel.PrizeList[2], "3. Иванов И. №4   [Динамо  МВД]");
    EXPECT_EQ(Panel.PrizeList[4], "5. Иванов И. №1   [Динамо  МВД]");
    const State placed = Take();
    Reopen();
    EXPECT_EQ(Take(), placed);
}

TEST_F(BracketNamesakesTest, AnOldWorkFileOfNamesakesWhoMetCannotBeRestored) {
    // Saved by the name alone, the winner of 1 and 5 could be either of them.
    Play(WithNamesakes(1, 5, false), 2);
    SaveWithoutNumbers();
    const QByteArray saved = Dir.Read("cup.wrk");
    Said.Answers = {Answer::No};
    Said.Log.clear();
    Reopen();
    ASSERT_EQ(Said.Log.size(), 2);
    EXPECT_EQ(Said.Log[0].Text,
              "В сохранённой \"шахматке\" категории 60 кг встречаются два участника с одним кратким именем "
              "\"Иванов И.\": Иванов Игорь [Динамо  МВД] и Иванов Илья [Спартак  ДСО]. Победителя их схватки "
              "по рабочему файлу определить нельзя.");
    EXPECT_EQ(Said.Log[1].Text,
              "Сохранённую \"шахматку\" категории 60 кг восстановить не удалось. Заменить её "
              "новой?");
    EXPECT_TRUE(Panel.ReadOnly);
    EXPECT_EQ(Dir.Read("cup.wrk"), saved);
}

TEST_F(BracketNamesakesTest, WithoutCompleteStartNumbersTheFirstRoundComesFromTheNames) {
    Play(WithNamesakes(1, 3, false), 5);
    SaveWithoutNumbers();
    // Start number 4 corrected by hand to 7: the numbers are no longer 1..5.
    View.SetCell(ColStartNumber, No(4)->Row, QStringLiteral("7"));
    ASSERT_FALSE(View.StartNumbersComplete());
    Said.Log.clear();
    Reopen();
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.LastText(),
              "Стартовые номера категории 60 кг неполны, а краткое имя \"Иванов И.\" у нескольких "
              "участников: Иванов Игорь [Динамо  МВД] и Иванов Илья [Спартак  ДСО]. Их места в "
              "первом круге \"шахматки\" восстановлены по порядку списка и могут быть "
              "перепутаны.");
    // Both stand in the bracket, each once in the first round, and the champion is still the champion.
    EXPECT_EQ(M(3, 1)->Sportsman, No(1));
    EXPECT_EQ(M(3, 3)->Sportsman, No(3));
    EXPECT_EQ(M(0, 1)->Sportsman, No(3));
    EXPECT_EQ(Place(3), "1");
    EXPECT_EQ(Place(1), "5");
    TSp* seven = View.Sportsmen->FindByStartNumber(7);
    const std::array<TSp*, 6> holders{No(3), No(2), seven, No(5), No(1), nullptr};
    EXPECT_EQ(Panel.PrizeHolders, holders);
}

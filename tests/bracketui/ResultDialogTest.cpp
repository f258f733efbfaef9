// The result dialog of a bout: the checks of an entry and their messages, the state every showing starts
// from, the three outcomes, and a bout decided through the dialog.
#include "bracket/BoutEntry.h"
#include "bracket/BracketFixture.h"
#include "bracket/ui/SetWinn.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Tests the same rules at three depths. The free functions are checked first with plain numbers
// and texts; then a dialog is driven without being shown, by calling its click handlers directly;
// last it runs modally from the bracket panel. In the dialog tests the order is Prepare, then
// Enter, then a click, because Prepare resets the scores, the winner and LastAnswer. Questions
// take queued replies from Said.Answers and leave their texts in Said.Log.
TEST(BoutEntryTest, ChecksAndMessages) {
    struct Case {
        int First, Second, Winner;
        TBoutEntryError Error;
    } cases[] = {
        {0, 0, 0, TBoutEntryError::NoScore},    {0, 0, 1, TBoutEntryError::NoScore},
        {3, 5, 0, TBoutEntryError::WrongScore}, {5, 3, 1, TBoutEntryError::WrongScore},
        {7, 7, 0, TBoutEntryError::None},       {7, 7, 1, TBoutEntryError::None},
        {0, 10, 1, TBoutEntryError::None},      {5, 3, 0, TBoutEntryError::None},
        {5, 3, -1, TBoutEntryError::NoWinner},  {-1, -2, 0, TBoutEntryError::NoScore},
        {0, 0, -1, TBoutEntryError::NoWinner},
    };
    // The rows also fix the order of the checks: 0:0 with winner -1 gives NoWinner, so a missing
    // winner is reported before a missing score. A draw such as 7:7 passes for either contestant,
    // while 3:5 for the first (index 0) is refused because 3 is less than 5.
    for (const Case& c : cases)
        EXPECT_EQ(CheckBoutEntry(c.First, c.Second, c.Winner), c.Error)
            << c.First << ":" << c.Second << " " << c.Winner;
    EXPECT_EQ(BoutEntryMessage(TBoutEntryError::WrongScore),
              "Некорректный счет : проигравший заработал больше очков");
    EXPECT_EQ(BoutEntryMessage(TBoutEntryError::NoWinner), "Вы не указали победителя ...");
    EXPECT_EQ(BoutEntryMessage(TBoutEntryError::NoScore), "Вы не указали счет ...");
    EXPECT_EQ(BoutEntryMessage(TBoutEntryError::None), QString());

    // The text must be a number as a whole once the blanks around it are dropped: " 7 " gives 7,
    // but "3a" gives 0 rather than 3. Unreadable text therefore counts the same as a typed zero.
    const std::pair<const char*, int> scores[] = {{"4", 4}, {"x", 0},   {" 7 ", 7},
                                                  {"", 0},  {"10", 10}, {"3a", 0}};
    for (const auto& [text, value] : scores)
        EXPECT_EQ(ReadBoutScore(QString::fromUtf8(text)), value) << text;
    // The order counts in this comparison. The list offers choices and does not limit the entry: 4
    // is not in it, yet ReadBoutScore accepts it above.
    EXPECT_EQ(BoutScoreChoices(), (QStringList{"0", "1", "3", "5", "7", "9", "10"}));
}

class ResultDialogTest : public BracketTest {
public:
    TSetWinner Dialog;
    ResultDialogTest() { Dialog.Io = &Dir.Io; }

    // Needs MakeCategory first, since No looks the contestants up by number. Their texts stay
    // empty, and the dialog then falls back to GetCaption.
    TBoutQuestion Bout(int first, int second) const {
        return {QStringLiteral("Назначение победителя  ( 1/4 финала )"), No(first), No(second), nullptr, 0, {}, {}};
    }
    // setEditText types into the box instead of picking from its list, which lets a test enter
    // "x".
    void Enter(const char* first, const char* second, int winner) {
        Dialog.ComboBox1->setEditText(QString::fromUtf8(first));
        Dialog.ComboBox2->setEditText(QString::fromUtf8(second));
        Dialog.SetItemIndex(winner);
    }
};

TEST_F(ResultDialogTest, EveryShowingStartsFresh) {
    MakeCategory(FivePeople());
    Dialog.Prepare(Bout(1, 5));
    EXPECT_EQ(Dialog.windowTitle(), "Назначение победителя  ( 1/4 финала )");
    EXPECT_EQ(Dialog.Item0->text(), No(1)->GetCaption());
    EXPECT_EQ(Dialog.Item1->text(), No(5)->GetCaption());
    EXPECT_EQ(Dialog.Label1->text(), No(1)->GetCaption());
    EXPECT_EQ(Dialog.Label2->text(), No(5)->GetCaption());
    EXPECT_EQ(Dialog.size(), QSize(427, 259));
    EXPECT_TRUE(Dialog.BitBtn2->isDefault());

    // Left with the second contestant and scores, then cleared: the next showing forgets it all.
    Enter("3", "9", 1);
    // The reply has to be queued before the click, because ClearClick asks its question before it
    // returns.
    Said.Answers.push_back(Answer::Yes);
    Dialog.ClearClick();
    EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::Clear);
    Dialog.Prepare(Bout(2, 4));
    // An untouched entry is thus 0:0 for the first contestant, which OK refuses for the score and
    // not for the winner.
    EXPECT_EQ(Dialog.ItemIndex(), 0);
    EXPECT_EQ(Dialog.ComboBox1->currentText(), "0");
    EXPECT_EQ(Dialog.ComboBox2->currentText(), "0");
    EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::None);
    EXPECT_EQ(Dialog.Label1->text(), No(2)->GetCaption());

    // Namesakes as the bracket names them.
    TBoutQuestion namesakes = Bout(1, 5);
    namesakes.FirstText = QStringLiteral("Иванов И. №1 [Динамо  МВД]");
    namesakes.SecondText = QStringLiteral("Иванов И. №5 [Динамо  МВД]");
    Dialog.Prepare(namesakes);
    EXPECT_EQ(Dialog.Item0->text(), namesakes.FirstText);
    EXPECT_EQ(Dialog.Label2->text(), namesakes.SecondText);
}

TEST_F(ResultDialogTest, OkChecksTheEntry) {
    MakeCategory(FivePeople());
    struct Case {
        const char *First, *Second;
        int Winner;
        const char* Message; // none: accepted
    } cases[] = {{"0", "0", 0, "Вы не указали счет ..."},
                 {"3", "5", 0, "Некорректный счет : проигравший заработал больше очков"},
                 {"5", "3", 1, "Некорректный счет : проигравший заработал больше очков"},
                 {"x", "0", 0, "Вы не указали счет ..."},
                 {"3", "1", -1, "Вы не указали победителя ..."},
                 {"7", "7", 1, nullptr},
                 {"0", "10", 1, nullptr},
                 {"4", "x", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.First) + ":" + c.Second);
        // Preparing again in each pass puts LastAnswer back to None, so that one row's result
        // cannot pass for the next one's.
        Dialog.Prepare(Bout(1, 5));
        Enter(c.First, c.Second, c.Winner);
        Said.Log.clear();
        Dialog.OkClick();
        if (c.Message) {
            ASSERT_EQ(Said.Log.size(), 1);
            EXPECT_EQ(Said.Log[0].Text, QString::fromUtf8(c.Message));
            EXPECT_EQ(Said.Log[0].Caption, QString());
            EXPECT_EQ(Said.Log[0].IconKind, Icon::Information);
            EXPECT_EQ(Said.Log[0].ButtonSet, Buttons::Ok);
            EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::None);
            // 0 is also QDialog::Rejected: a refused entry must not accept the dialog.
            EXPECT_EQ(Dialog.result(), 0);
        } else {
            EXPECT_TRUE(Said.Log.isEmpty());
            EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::Result);
            EXPECT_EQ(Dialog.LastAnswer.Winner, c.Winner == 0 ? No(1) : No(5));
            // For 4:x the expected scores are 4 and 0: the unreadable one counts as zero, and 4 to
            // 0 for the first contestant is a valid result.
            EXPECT_EQ(Dialog.LastAnswer.FirstScore, ReadBoutScore(QString::fromUtf8(c.First)));
            EXPECT_EQ(Dialog.LastAnswer.SecondScore, ReadBoutScore(QString::fromUtf8(c.Second)));
        }
    }
}

TEST_F(ResultDialogTest, ClearAsksAndCancelDecidesNothing) {
    MakeCategory(FivePeople());
    Dialog.Prepare(Bout(1, 5));
    Said.Answers.push_back(Answer::No);
    Dialog.ClearClick();
    ASSERT_EQ(Said.Log.size(), 1);
    EXPECT_EQ(Said.Log[0].Text, "Отменить результат схватки?");
    EXPECT_EQ(Said.Log[0].ButtonSet, Buttons::YesNo);
    EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::None);

    // A bout with fought bouts above says how many results go with it.
    TBoutQuestion quarterfinal = Bout(1, 5);
    quarterfinal.LaterResults = 5;
    Dialog.Prepare(quarterfinal);
    Said.Answers.push_back(Answer::Yes);
    Dialog.ClearClick();
    EXPECT_EQ(Said.LastText(),
              "Отменить результат схватки?\r\nВместе с ним будут отменены результаты ещё 5 схваток.");
    EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::Clear);

    Dialog.Prepare(Bout(1, 5));
    // OK would accept 5:0, so the None below comes from cancelling and not from a refused entry.
    Enter("5", "0", 0);
    Dialog.CancelClick();
    EXPECT_EQ(Dialog.LastAnswer.Outcome, TBoutOutcome::None);
}

// The dialog shown modally by the bracket: Esc decides nothing, OK with 0 : 10 for the second contestant
// stores 10 and 0 in the bout's cell.
TEST_F(ResultDialogTest, DecidingABoutThroughTheDialog) {
    MakeCategory(FivePeople());
    Panel.ResultPrompt = &Dialog;
    BuildPlaced();
    TSpR* bout = M(2, 1); // 1 against 5

    // DecideBout blocks while the dialog is open, so the key press is queued beforehand and
    // delivered by the dialog's own event loop.
    QTimer::singleShot(0, &Dialog, [this] { QTest::keyClick(&Dialog, Qt::Key_Escape); });
    EXPECT_EQ(Panel.DecideBout(bout), TBoutOutcome::None);
    EXPECT_EQ(bout->Sportsman, nullptr);

    QTimer::singleShot(0, &Dialog, [this] {
        EXPECT_TRUE(Dialog.isVisible());
        EXPECT_EQ(Dialog.windowTitle(), "Назначение победителя  ( 1/4 финала )");
        // Entered only once the dialog is up, because an entry made before DecideBout would be
        // wiped when the dialog is prepared.
        Enter("0", "10", 1);
        Dialog.BitBtn2->click();
    });
    EXPECT_EQ(Panel.DecideBout(bout), TBoutOutcome::Result);
    EXPECT_EQ(NumberIn(bout), 5);
    EXPECT_EQ(bout->Score1, 10);
    EXPECT_EQ(bout->Score2, 0);
    EXPECT_EQ(DiskChess()[3], Short(5) + QStringLiteral(";10   /   0;"));
    EXPECT_FALSE(Dialog.isVisible());
}

// The bracket window among the desk's real dialogs: a draw started in the draw task dialog shows the
// bracket over it, and the task opened from the bracket window ("Показать задание") leaves every result
// in place when it closes.
#include "app/ui/Main.h"
#include "app/ui/Startup.h"
#include "bracket/ui/ChessWnd.h"
#include "draw/ui/DrawTaskDlg.h"
#include "drawui/DrawUiSupport.h"
#include "reports/ui/PreviewForm.h"
#include "sportsmen/ui/Spinform.h"
#include "support/ScriptedBoutPrompt.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

struct BracketDesk : ::testing::Test {
    DeskFiles Files;
    TDesk Desk{Files.Dir.Io};
    TMainForm Form{Desk};
    TChessWin* Chess = nullptr;
    ScriptedBoutResultPrompt Results;

    void Open(const QList<Sportsman>& list) {
        Form.FirstActivation = false;
        Files.Write(list);
        ASSERT_TRUE(Form.View->OpenTournamentFile(Files.TournamentFile()));
        Form.WorkFile.SetFileName(Files.WorkFileName());
        Form.SetTournamentOpen(true);
        CreateLongLivedDialogs(&Form);
        Form.findChild<TDrawTaskDlg*>()->Editor.Question = &Files.Ambiguity;
        Chess = Form.findChild<TChessWin*>();
        ASSERT_TRUE(Chess);
        Form.View->Base->SelectWeightCategory(QStringLiteral("60"));
        ASSERT_TRUE(Form.WeightCategoryChosen);
    }

    int Number(int level, int position) const {
        const TSpR* c = Chess->Panel.Cells[level][position];
        return c && c->Sportsman ? c->Sportsman->GetStartNumber() : 0;
    }
};

} // namespace

TEST_F(BracketDesk, ThePreviewPrintsTheBracketKindsFromTheWindowsSheetOverTheDesksReports) {
    Open(TwelveOfThreeTeams());
    auto* preview = Form.findChild<TPreviewForm*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Preview.BracketSheet, &Chess->Sheet);
    EXPECT_EQ(&preview->Preview.Reports, &Desk.Reports);
    EXPECT_EQ(Desk.Reports.ReportPrinter, preview->Printer());
    EXPECT_FALSE(Chess->Sheet.Panel.Editable);
}

TEST_F(BracketDesk, ADrawShowsTheBracketOverTheTaskDialog) {
    Open(TwelveOfThreeTeams());
    bool acted = false;
    WhenModal<TDrawTaskDlg>([&](TDrawTaskDlg* d) {
        acted = true;
        d->BeginDrawButt->click();
        // Shown at once with every start number placed; the dialog closes after the draw, and the bracket
        // stands over the main window, which waits.
        EXPECT_TRUE(Chess->isVisible());
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(Chess->StandsBeside(), nullptr);
        EXPECT_TRUE(TakesKeys(Chess));
        EXPECT_FALSE(TakesKeys(&Form));
        EXPECT_TRUE(Form.BracketShown);
        EXPECT_EQ(Chess->Panel.Rounds, 4);
        for (int j = 1; j <= 12; ++j)
            EXPECT_EQ(Number(4, j), j) << j;
        EXPECT_EQ(Number(3, 5), 5); // 5 meets nobody (13 is missing)
        EXPECT_TRUE(Chess->Panel.Interactive);
    });
    Form.DrawItemClick();
    EXPECT_TRUE(acted);
    // The task dialog closes after the draw; the bracket stays, rebuilt from the work file, until it is
    // closed itself.
    EXPECT_FALSE(Form.DrawDialogOpen);
    EXPECT_TRUE(Chess->isVisible());
    EXPECT_EQ(Number(4, 12), 12);
    Chess->CloseButton->click();
    EXPECT_FALSE(Chess->isVisible());
    EXPECT_FALSE(Form.BracketShown);
    TWorkFile disk;
    disk.SetFileName(Files.WorkFileName());
    EXPECT_EQ(disk.GetChessLines(QStringLiteral("60")), Chess->Panel.ChessLines());
}

// The bracket shown after a draw has no modality of its own: the task opened from it ("Показать задание")
// stands beside it, the person works in both, and the main window waits until the bracket is closed.
TEST_F(BracketDesk, AfterADrawTheTaskAndTheBracketAreWorkedSideBySide) {
    Open(TwelveOfThreeTeams());
    WhenModal<TDrawTaskDlg>([&](TDrawTaskDlg* d) { d->BeginDrawButt->click(); });
    Form.DrawItemClick();
    ASSERT_TRUE(Chess->isVisible());
    Chess->Panel.ResultPrompt = &Results;
    Form.show();
    ASSERT_FALSE(TakesKeys(&Form));

    bool acted = false;
    QStringList decided;
    WhenModal<TDrawTaskDlg>([&](TDrawTaskDlg* d) {
        acted = true;
        EXPECT_EQ(Chess->StandsBeside(), d);
        EXPECT_TRUE(TakesKeys(d));
        EXPECT_TRUE(TakesKeys(Chess));
        EXPECT_FALSE(TakesKeys(&Form));
        // A bout in the bracket while the dialog is open, on the sportsmen objects the dialog rebuilt.
        TSpR* bout = Chess->Panel.Cells[3][1]; // 1 against 9
        TSpRControl* control = Chess->ControlOf(bout);
        // A failed check closes the dialog, so that the test goes on.
        struct Closer {
            TDrawTaskDlg* D;
            ~Closer() {
                if (D->isVisible()) D->BitBtn1->click();
            }
        } closer{d};
        ASSERT_TRUE(control && control->isEnabled());
        Results.Answers.push_back(
            ScriptedBoutResultPrompt::Win(Form.View->Sportsmen->FindByStartNumber(9), 1, 5));
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(Number(3, 1), 9);
        EXPECT_TRUE(Form.View->Sportsmen->Contains(Chess->Panel.Cells[3][1]->Sportsman));
        // "Командный разброс" rebuilds them once more; the next bout is asked with the new ones.
        d->ProtectSBClick();
        d->DefaultTaskSBClick();
        bout = Chess->Panel.Cells[3][2]; // 2 against 10
        control = Chess->ControlOf(bout);
        ASSERT_TRUE(control && control->isEnabled());
        Results.Answers.push_back(
            ScriptedBoutResultPrompt::Win(Form.View->Sportsmen->FindByStartNumber(2), 3, 0));
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(Number(3, 2), 2);
        decided = Chess->Panel.ChessLines();
    });
    Chess->TaskShowItem->trigger();
    EXPECT_TRUE(acted);
    EXPECT_FALSE(Form.DrawDialogOpen);
    // Back over the main window, every result in place.
    EXPECT_TRUE(Chess->isVisible());
    EXPECT_EQ(Chess->StandsBeside(), nullptr);
    EXPECT_TRUE(TakesKeys(Chess));
    EXPECT_FALSE(TakesKeys(&Form));
    EXPECT_EQ(Chess->Panel.ChessLines(), decided);
    TWorkFile disk;
    disk.SetFileName(Files.WorkFileName());
    EXPECT_EQ(disk.GetChessLines(QStringLiteral("60")), decided);
    Chess->CloseButton->click();
    EXPECT_FALSE(Form.BracketShown);
    EXPECT_TRUE(TakesKeys(&Form));
}

TEST_F(BracketDesk, TheTaskSeenFromTheBracketKeepsTheResults) {
    Open(Numbered(TwelveOfThreeTeams()));
    bool acted = false;
    QStringList decided;
    WhenModal<TChessWin>([&](TChessWin* chess) {
        chess->Panel.ResultPrompt = &Results;
        TSpR* bout = chess->Panel.Cells[3][1]; // 1 against 9
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(bout->Child2->Sportsman, 1, 5));
        chess->DecideBout(bout);
        decided = chess->Panel.ChessLines();
        ASSERT_EQ(Number(3, 1), 9);

        chess->ShowPopup(chess->mapToGlobal(QPoint(100, 100)));
        EXPECT_TRUE(chess->TaskShowItem->isEnabled());
        chess->PopupMenu->hide();
        WhenModal<TDrawTaskDlg>([&](TDrawTaskDlg* d) {
            acted = true;
            EXPECT_TRUE(Form.DrawDialogOpen);
            d->BitBtn1->click();
        });
        chess->TaskShowItem->trigger();
        // The dialog rebuilt the view's sportsmen objects; the bracket stands as it was, on the new ones.
        EXPECT_EQ(chess->Panel.ChessLines(), decided);
        EXPECT_TRUE(Form.View->Sportsmen->Contains(chess->Panel.Cells[3][1]->Sportsman));
        chess->CloseButton->click();
    });
    Form.ShowChess();
    EXPECT_TRUE(acted);
    EXPECT_FALSE(Form.BracketShown);
    TWorkFile disk;
    disk.SetFileName(Files.WorkFileName());
    EXPECT_EQ(disk.GetChessLines(QStringLiteral("60")), decided);
}

// The desk's card corrects a decided sportsman's surname: his saved bracket follows, and the tournament file
// after it, so the next opening of "Шахматка" finds him where he was.
TEST_F(BracketDesk, ACorrectedSurnameFollowsIntoTheSavedBracket) {
    Open(Numbered(TwelveOfThreeTeams()));
    WhenModal<TChessWin>([&](TChessWin* chess) {
        chess->Panel.ResultPrompt = &Results;
        TSpR* bout = chess->Panel.Cells[3][1]; // 1 against 9
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(bout->Child1->Sportsman, 5, 1));
        chess->DecideBout(bout);
        chess->CloseButton->click();
    });
    Form.ShowChess();
    TSp* first = Form.View->Sportsmen->FindByStartNumber(1);
    ASSERT_TRUE(first);
    Form.View->SetCursorRow(first->Row);
    WhenModal<TAddSp>([](TAddSp* card) {
        card->Edit1->setText(QStringLiteral("Агеевский"));
        card->OkButton->click();
    });
    ASSERT_TRUE(Form.View->EditSportsman());
    TWorkFile disk;
    disk.SetFileName(Files.WorkFileName());
    const QStringList chess = disk.GetChessLines(QStringLiteral("60"));
    // Cells[3][1] (line 7) and Cells[4][1] (line 15) are his.
    ASSERT_GE(chess.size(), 16);
    EXPECT_EQ(chess[7], QStringLiteral("Агеевский А. ;5   /   1;"));
    EXPECT_EQ(chess[15], QStringLiteral("Агеевский А. ;0   /   0;"));
    QString trn;
    ASSERT_EQ(Text::ReadCp1251(Files.Dir.Io.Files, Files.TournamentFile(), trn), Text::ReadStatus::Ok);
    EXPECT_TRUE(trn.contains(QStringLiteral("Агеевский")));

    bool shown = false;
    WhenModal<TChessWin>([&](TChessWin* chess) {
        shown = true;
        EXPECT_FALSE(chess->Panel.ReadOnly);
        EXPECT_EQ(Number(3, 1), 1);
        chess->CloseButton->click();
    });
    Files.Prompts.Log.clear();
    Form.ShowChess();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Files.Prompts.Log.isEmpty());
}

#include "app/ui/BracketWiring.h"

#include "app/ui/Main.h"
#include "base/Common.h"
#include "bracket/BracketRename.h"
#include "bracket/ui/ChessWnd.h"
#include "bracket/ui/SetWinn.h"

TChessWin* CreateChessWin(TMainForm* main) {
    auto* chess = new TChessWin(main->View, &main->WorkFile, main);
    QObject::connect(chess, &TChessWin::Closed, main, [main] { main->ShowBracket(false); });
    // "Показать задание" opens the draw task dialog as it stands, without sorting the view first.
    QObject::connect(chess, &TChessWin::TaskRequested, main, &TMainForm::DrawTaskRequested);
    chess->DrawDialogOpen = &main->DrawDialogOpen;
    QObject::connect(main, &TMainForm::BracketWindowRequested, chess, &TChessWin::ShowForWork);
    // A sportsman corrected by the card is renamed in his category's saved bracket, prize lines and task
    // (the work file is written there); the tournament file follows.
    QObject::connect(&main->View->Events, &TTableEvents::SportsmanEdited, main,
                     [main](int row, const QStringList& before) {
                         const TBracketRename r = RenameAfterEdit(main->WorkFile, *main->View, row, before);
                         if (!r.Problem.isEmpty())
                             ShowPlainMessage(main->WorkFile.FileState().Ask(), r.Problem);
                         if (r.Changed) main->View->RequestSave();
                     });
    return chess;
}

TSetWinner* CreateSetWinner(TMainForm* main, TChessWin* chess) {
    // The dialog belongs to the bracket window, which stays in front while it is open.
    auto* winner = new TSetWinner(chess ? static_cast<QWidget*>(chess) : main);
    winner->Io = &main->Desk.Io;
    if (chess) chess->Panel.ResultPrompt = winner;
    return winner;
}

#include "bracket/ui/BracketWiring.h"

#include "app/ui/Main.h"
#include "base/Common.h"
#include "bracket/BracketRename.h"
#include "bracket/ui/ChessWnd.h"
#include "bracket/ui/SetWinn.h"

TChessWin* CreateChessWin(TMainForm* main) {
    auto* chess = new TChessWin(main->View, &main->WorkFile, main);
    chess->OnClosed = [main] { main->ShowBracket(false); };
    // "Показать задание" opens the draw task dialog as it stands, without sorting the view first.
    chess->ShowTask = [main] {
        if (main->ShowDrawTask) main->ShowDrawTask();
    };
    chess->TaskAvailable = [main] { return !main->DrawDialogOpen; };
    main->OpenBracketWindow = [chess] { chess->ShowForWork(); };
    // What the draw task dialog does with the window after a draw and when it closes over it.
    main->HideBracketWindow = [chess] { chess->HideWindow(); };
    main->BuildBracketAfterDraw = [chess](TSpList* list) { chess->BuildAfterDraw(list); };
    main->ShowBracketModeless = [chess] { chess->ShowModeless(); };
    main->RebuildBracketPanel = [chess] { chess->RebuildPanel(); };
    // A sportsman corrected by the card is renamed in his category's saved bracket, prize lines and task
    // (the work file is written there); the tournament file follows.
    main->View->SportsmanEdited = [main](int row, const QStringList& before) {
        const TBracketRename r = RenameAfterEdit(main->WorkFile, *main->View, row, before);
        if (!r.Problem.isEmpty()) ShowPlainMessage(r.Problem);
        return r.Changed;
    };
    return chess;
}

TSetWinner* CreateSetWinner(TMainForm* main, TChessWin* chess) {
    auto* winner = new TSetWinner(main);
    if (chess) chess->Panel.ResultPrompt = winner;
    return winner;
}

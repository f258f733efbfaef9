#pragma once
// The bracket's long-lived windows in the main window: the bracket window (shown by "Шахматка", after a
// draw, and the source of the printed bracket sheets) and the result dialog.
class TMainForm;
class TChessWin;
class TSetWinner;

// Each is made once, owned by the main window, in the start-up order of the long-lived dialogs.
TChessWin* CreateChessWin(TMainForm* main);
// Also becomes the question the bracket window asks for every bout.
TSetWinner* CreateSetWinner(TMainForm* main, TChessWin* chess);

#pragma once
// The main window of the desk: the sportsmen table, every command in the menus, the tool bar and the pop-up,
// and the two states that enable them (a tournament is open, a weight category is chosen).
#include "app/Desk.h"
#include "app/MainHooks.h"
#include "bracket/WFile.h"
#include "sportsmen/SSGrids.h"

#include <QApplication>
#include <QMainWindow>
#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TSSGridView;

class TMainForm : public QMainWindow, public IMainWindowHooks {
public:
    explicit TMainForm(TDesk& desk, QWidget* parent = nullptr);
    ~TMainForm() override;

    // State.
    bool PreviewShown = false;
    bool BracketShown = false;
    bool TournamentOpen = false;
    bool WeightCategoryChosen = false;
    bool DrawDialogOpen = false;
    TKelStrGrid* View = nullptr;
    TSSGridView* GridView = nullptr;
    TDesk& Desk;
    TWorkFile& WorkFile; // the desk's

    void UpdateCommands();
    void SetTournamentOpen(bool open);
    // No tournament and no category: both states false, the current category forgotten, every command of
    // a tournament disabled.
    void ClearTournamentStates();
    void ShowBracket(bool show);

    // What the tables tell the window.
    void SetWeightCategoryChosen(bool chosen) override;
    void ShowTournamentCaption(bool show) override;
    void SetCaption(const QString& caption) override;
    void CheckSortItem(int index, bool checked) override;
    void SetTableHint(const QString& hint) override;
    void FocusView() override;
    void SetViewVisible(bool visible) override;

    // Before a command drops what "Сохранить" would write: "Сохранить изменения в файле <file>?". True
    // when nothing is unsaved, on "Нет", and on "Да" when the save succeeded.
    bool ConfirmUnsaved();

    // Commands (event handlers).
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void AddBaseTo();
    void AddFromFileItemClick();
    void FileExit();
    void AddRecord();
    void InsertRecord();
    void DeleteRecord();
    void InformItemClick();
    void SelectItemClick();
    void ResetSBClick();
    void TranslateItemClick();
    void Sort(int tag);
    void DrawItemClick();
    void ShowChess();
    void DictItemClick();
    void PreviewItemClick();
    void PrintSBClick();
    void FontItemClick();
    void AutoSaveItemClick();
    void FileNew();

    // The parts other subsystems plug in: the tournament list's part of the open sequence (from choosing
    // the tournament to loading it), the manager, the dictionary, the draw task dialog, the bracket
    // window, the preview and the direct print. Unset parts do nothing.
    std::function<int()> ChooseTournament;         // 0..4, as the tournament list reports
    std::function<QString()> ChosenTournamentFile; // the file of the chosen or created tournament
    std::function<QString()> TournamentName;       // the name of the open tournament
    std::function<void()> OpenManager;
    std::function<void()> ShowDictionary;
    std::function<void()> ShowDrawTask;
    std::function<void()> OpenBracketWindow;
    std::function<void()> ShowPreviewHook;
    std::function<void()> PrintDirect;
    std::function<void()> OnWeightCategoryFirstChosen;
    // The tournament list's current row (name, dates, place, file) for the report headers; none when unset.
    std::function<QStringList()> CurrentTournamentRow;
    // The bracket window as the draw task dialog uses it after a draw: hide it; put it into interactive
    // mode, build its panel from the drawn list without the stored state and place the sportsmen by their
    // start numbers; show it without modality. And, when the task dialog closes while the bracket is shown,
    // build its panel again from its own list without the stored state.
    std::function<void()> HideBracketWindow;
    std::function<void(TSpList*)> BuildBracketAfterDraw;
    std::function<void()> ShowBracketModeless;
    std::function<void()> RebuildBracketPanel;
    // Ends the run once "Выход" or the close box is allowed to (the application's quit; tests count it).
    std::function<void()> EndApplication = [] { qApp->quit(); };

    // Controls, by their names.
    QMenu* FileMenu;
    QMenu* EditItem;
    QMenu* TournamentItem;
    QMenu* SortItem;
    QMenu* PrintItem;
    QMenu* OptionsItem;
    QMenu* PopupMenu1;
    QAction *FileOpenItem, *FileSaveItem, *FileSaveAsItem, *AddToFileItem, *AddFromFileItem, *FileExitItem;
    QAction *AddRecordtem, *InsertRecordItem, *DeleteRecordItem;
    QAction *MenegerCallItem, *QueryItem, *N14, *TranslateItem, *DrawItem, *ShowChessItem, *DictItem;
    QAction *PreviewItem, *BeginPrintItem, *FontItem, *AutoSaveItem;
    QAction *PopupMenegerCallItem, *PopupDrawItem, *PopupShowChessItem, *PopupPreviewItem, *N11, *N13;
    QList<QAction*> SortItems;
    QWidget* SpeedBar;
    QToolButton *LoadSB, *SaveSB, *ResetSB, *ShowChessSB, *BeginDrawSB, *PreviewSB, *PrintSB, *FileExitSB;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The run is ending: the close that follows needs no second question.
    bool Ending = false;
    void EndRun();
    void FormCreate();
    void FormActivate();
    void CreateMenus();
    void CreateSpeedBar();
};

// The main window of the run (none in tests that build no window).
TMainForm* MainForm();

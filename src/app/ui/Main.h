#pragma once
// The main window of the desk: the sportsmen table, every command in the menus, the tool bar and the pop-up,
// and the two states that enable them (a tournament is open, a weight category is chosen).
#include "app/Desk.h"
#include "base/FileLock.h"
#include "draw/DrawMainWindow.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QMainWindow>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class ITournamentList;
class TSSGridView;

class TMainForm : public QMainWindow, public IDrawMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TDesk& desk, QWidget* parent = nullptr);
    ~TMainForm() override;

    // State.
    bool PreviewShown = false;
    bool BracketShown = false;
    bool TournamentOpen = false;
    // The lock of the open tournament's file: no other desk writes it meanwhile.
    TFileLock TournamentLock;
    bool WeightCategoryChosen = false;
    bool DrawDialogOpen = false;
    // The window has not yet been activated; its first activation opens the tournament list.
    bool FirstActivation = true;
    // The print command has not yet been used in this run; the first print goes through the preview.
    bool FirstPrint = true;
    TDesk& Desk;
    TKelStrGrid* const View; // the desk's
    TSSGridView* GridView = nullptr;
    TWorkFile& WorkFile; // the desk's
    // The tournament list the open sequence runs and the caption names; none: nothing is chosen. Given by
    // the composition root.
    ITournamentList* Tournaments = nullptr;

    void UpdateCommands();
    void SetTournamentOpen(bool open);
    // No tournament and no category: both states false, the current category forgotten, every command of
    // a tournament disabled.
    void ClearTournamentStates();
    void ShowBracket(bool show) override;
    // What the draw task editor tells and asks of the window.
    QString MainCaption() const override { return windowTitle(); }
    void SetDrawDialogOpen(bool open) override { DrawDialogOpen = open; }
    bool IsBracketShown() const override { return BracketShown; }

    // What the tables tell the window (connected to the view's events).
    void SetWeightCategoryChosen(bool chosen);
    void ShowTournamentCaption();
    void SetCaption(const QString& caption);
    void CheckSortItem(int index);
    void SetTableHint(const QString& hint);
    void FocusView();
    void SetViewVisible(bool visible);

    // The open tournament's file and name from the tournament list; empty without one.
    QString ChosenTournamentFile() const;
    QString TournamentName() const;

    // Before a command drops what "Сохранить" would write: "Сохранить изменения в файле <file>?". True
    // when nothing is unsaved, on "Нет", and on "Да" when the save succeeded.
    bool ConfirmUnsaved();

    // Commands (event handlers).
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void AddBaseTo();
    void AddFromFileItemClick();
    // "Импорт заявок...": entries from a spreadsheet or CSV into the open tournament (MainImport.cpp).
    void ImportEntriesItemClick();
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
    // "Печать всех страниц": the whole report as one job; the first print of a run opens the preview.
    void PrintAllItemClick();
    // "Все протоколы в PDF...": every protocol of the open tournament as PDF files in a folder chosen.
    void AllProtocolsItemClick();
    void FontItemClick();
    void AutoSaveItemClick();
    void FileNew();
    void ExportResultsItemClick();

signals:
    // What the window asks of the parts the composition root connects: the manager, the dictionary, the
    // draw task dialog, the bracket window, the preview and the direct print. Unconnected, nothing happens.
    void ManagerRequested();
    void DictionaryRequested();
    void DrawTaskRequested();
    void BracketWindowRequested();
    void PreviewRequested();
    void DirectPrintRequested();
    void DirectPrintAllRequested();
    // A weight category is chosen where none was.
    void WeightCategoryFirstChosen();
    // The state "a weight category is chosen" changed.
    void WeightCategoryChosenChanged(bool chosen);
    // "Выход" or the close box is allowed to end the run (the application quits; tests count it).
    void EndRequested();

public:
    // Controls, by their names.
    QMenu* FileMenu;
    QMenu* EditItem;
    QMenu* TournamentItem;
    QMenu* SortItem;
    QMenu* PrintItem;
    QMenu* OptionsItem;
    QMenu* PopupMenu1;
    QAction *FileOpenItem, *FileSaveItem, *FileSaveAsItem, *AddToFileItem, *AddFromFileItem, *FileExitItem;
    QAction* ExportResultsItem = nullptr;
    QAction *AddRecordtem, *InsertRecordItem, *DeleteRecordItem;
    QAction *MenegerCallItem, *QueryItem, *N14, *TranslateItem, *DrawItem, *ShowChessItem, *DictItem;
    QAction *PreviewItem, *BeginPrintItem, *PrintAllItem, *FontItem, *AutoSaveItem;
    QAction* AllProtocolsItem;
    QAction *PopupMenegerCallItem, *PopupDrawItem, *PopupShowChessItem, *PopupPreviewItem, *N11, *N13;
    QList<QAction*> SortItems;
    QAction* ImportEntriesItem = nullptr;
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

// "Турнир "<file>" открыт в другой программе Valdor (процесс <pid>): ..."
QString TournamentLockedText(const QString& file, qint64 pid);

#pragma once
// The draw task dialog "Задание на жеребьёвку": the task panel with the category's circles and pair lines,
// the list of the sportsmen, the protection switch, clearing and rebuilding the task, the options, and the
// start of the automatic or manual draw. Created once at start-up and shown modally.
#include "draw/SpPanel.h"
#include "draw/TaskEditor.h"

#include <QDialog>
#include <QIcon>
#include <QList>

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QToolButton;
class THandDrawForm;
class TLineInit;
class TSpPanel;

class TDrawTaskDlg : public QDialog, public IPairEditor {
    Q_OBJECT
public:
    // A dialog of the window `mainWindow`, whose state `main` is, over the sportsmen `view` and the work
    // file `workFile`. The draw follows `settings`, draws by `random` and asks `question` when a knot cannot
    // be balanced.
    TDrawTaskDlg(QWidget* mainWindow, IDrawMainWindow* main, TKelStrGrid* view, TWorkFile* workFile,
                 TDrawSettings& settings, TRandom& random, IAmbiguityQuestion* question);
    ~TDrawTaskDlg() override;

    // Opens the dialog for the chosen weight category (from the main window's "Жеребьёвка" and the bracket
    // window's "Показать задание").
    void ShowTask();
    bool RunDraw(bool real) { return Editor.RunDraw(real); }

    // The pair dialog and the manual draw, made at start-up after this dialog.
    void SetLineInit(TLineInit* lineInit);
    void SetHandDrawForm(THandDrawForm* handDraw);
    TLineInit* LineInit = nullptr;
    THandDrawForm* HandDraw = nullptr;

    QWidget* MainWindow;
    IDrawMainWindow* Main;
    TDrawTaskEditor Editor;

    // Commands.
    void BeginDrawButtClick();
    void HandDrawItemClick();
    void BitBtn1Click();
    void ProtectSBClick();
    void ClearTaskSBClick();
    void DefaultTaskSBClick();
    void OptionsItemClick();
    void ListBox1Choose(int index);

    // Controls, by their names.
    TSpPanel* Panel;
    QListWidget* ListBox1;
    QPushButton* BeginDrawButt;
    QPushButton* BitBtn1;
    QWidget* Panel1;
    QToolButton* ProtectSB;
    QToolButton* ClearTaskSB;
    QToolButton* DefaultTaskSB;
    QProgressBar* ProgressBar1;
    QList<QIcon> ImageList1;
    QMenuBar* MainMenu;
    QMenu* DrawMenu;
    QMenu* EditMenu;
    QMenu* OptionsMenu;
    QAction* HandDrawItem;
    QAction* ExecTaskItem;
    QAction* CloseItem;
    QAction* SetProtectItem;
    QAction* ClearTaskItem;
    QAction* DefaultTaskItem;
    QAction* OptionsItem;

    // What the editor tells the dialog's controls.
    void FillSportsmenList(const QStringList& lines);
    void LoadPanel(TSpList* list, TCLineList* task);
    void RepaintPanel();
    void ShowProtection(int state);
    void SetProgressVisible(bool visible);
    void SetProgressMax(int max);
    void SetProgressPosition(int position);

    // IPairEditor: the pair dialog for two circles of the panel; nothing changes without one.
    bool EditPair(int first, int second) override;

signals:
    // What the dialog asks of the bracket window after a draw: hide it; put it into interactive mode, build
    // its panel from the drawn list without the stored state and place the sportsmen by their start numbers;
    // show it without modality. And, when the dialog closes while the bracket is shown, build its panel
    // again from its own list without the stored state.
    void BracketHideRequested();
    void BracketBuildRequested(TSpList* list);
    void BracketShowRequested();
    void BracketRebuildRequested();

public slots:
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void LayOut();
    void LayOutBar();
    QWidget* Client;
};

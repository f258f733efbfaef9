#pragma once
// The draw task dialog "Задание на жеребьёвку" as decisions: which task it shows when it opens, the
// protection of the task against changes, clearing and rebuilding the task, starting the automatic or the
// manual draw and what follows it (saving, the bracket), and what closing does. The dialog learns what to
// show from the editor's signals; the main window is reached through IDrawMainWindow.
#include "draw/DrawMainWindow.h"
#include "draw/NewDraw2.h"

#include <QObject>
#include <QString>
#include <QStringList>

class IAmbiguityQuestion;
class IHandDrawDialog;
class TKelStrGrid;
class TRandom;
class TSpList;
class TWorkFile;
struct TDrawSettings;

QString DrawTaskCaption();
QString BeginDrawCaption();
QString CloseCaption();
QString ClearTaskCaption();
QString DefaultTaskCaption();
QString ExecTaskCaption();
QString OptionsCaption();
// "Снять защиту" while locked, "Установить защиту" while editable.
QString ProtectCaption(int state);
// The question before a draw is repeated.
QString RepeatDrawText();
// The question before the manual draw.
QString HandDrawQuestionText();

class TDrawTaskEditor : public QObject {
    Q_OBJECT
public:
    // The view's sportsmen are the dialog's; the task is stored in `workFile`. The draw follows `settings`
    // and draws by `random`; `main` is the main window (none: no bracket is shown, the questions have no
    // caption).
    TDrawTaskEditor(TKelStrGrid* view, TWorkFile* workFile, IDrawMainWindow* main, TDrawSettings& settings,
                    TRandom& random);

    TKelStrGrid* View;
    TSpList* Sportsmen;
    TCmList Teams;
    TCLineList Task;
    IDrawMainWindow* Main;
    TDrawSettings& Settings;
    TRandom& Random;
    // The question the draw asks when the halves of a knot cannot be balanced; none: it goes on.
    IAmbiguityQuestion* Question = nullptr;
    // The manual draw dialog; none: the manual draw ends as if cancelled.
    IHandDrawDialog* HandDraw = nullptr;

    // 0 = locked (at start and after every closing), 1 = editable.
    int Protect = 0;
    bool IsProtected() const { return Protect == 0; }
    // Set by the menu item of the manual draw, taken by the next start of the draw.
    bool HandDrawPending = false;
    bool ClosingByButton = false;

    // Before the dialog is shown: the sportsmen anew, the stored task when a draw exists (else the default
    // team task), the list and the panel, the main window told, the hint pause set.
    void Open();
    // After the dialog has closed, however it closed.
    void Closed();
    // Each time the dialog becomes the active window.
    void Activate();

    void ToggleProtection();
    void ApplyProtection();
    void ClearTask();
    void DefaultTask();
    // The line of the list chosen (double-click, Enter, space): nothing while locked. True when the
    // panel is to choose that sportsman's circle.
    bool ListChosen(int index) const;

    // "Начать жеребьёвку"; the manual draw when HandDrawPending is set. The dialog closes afterwards.
    void StartDraw();
    // One run of the draw over the dialog's list and task: real, or a check that writes nothing. False on
    // any failure, without a message of its own.
    bool RunDraw(bool real);

    // "Закрыть": the closing steps, then the dialog closes.
    void CloseByButton();
    // The dialog's close query (also after "Закрыть"); the closing steps run once per closing.
    void CloseQuery();

    QStringList SportsmenLines() const;

signals:
    // The dialog's own controls: the list of the sportsmen; the panel anew for the sportsmen and the task;
    // the panel's pairs shown anew (the draw is about to add some); the captions, pictures and visibility
    // of the protection state (the circles react only while editable); the progress bar of a draw run.
    void SportsmenListFilled(const QStringList& lines);
    void PanelLoadRequested();
    void PanelRepaintRequested();
    void ProtectionShown(int state);
    void ProgressVisibleChanged(bool visible);
    void ProgressMaxChanged(int max);
    void ProgressPositionChanged(int position);
    // The bracket window: hide it; build its panel from the drawn list without the stored state, in
    // interactive mode, and place the sportsmen by their start numbers; show it without modality; rebuild
    // its panel from its own list without the stored state.
    void BracketHideRequested();
    void BracketBuildRequested(TSpList* list);
    void BracketShowRequested();
    void BracketRebuildRequested();

private:
    QString MainCaption() const;
    bool BracketShown() const;
    void CloseSteps();
    // Sportsmen of the category who share a ShortName are named.
    void WarnOfNamesakes() const;
    int SavedHintPause = 0;
};

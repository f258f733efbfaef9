#pragma once
// The draw task dialog "Задание на жеребьёвку" as decisions: which task it shows when it opens, the
// protection of the task against changes, clearing and rebuilding the task, starting the automatic or the
// manual draw and what follows it (saving, the bracket), and what closing does. The dialog's controls, the
// main window and the bracket window are reached through IDrawTaskHost.
#include "draw/NewDraw2.h"

#include <QString>
#include <QStringList>

class IAmbiguityQuestion;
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

// The main window's state as the draw task dialog needs it: the flag "the dialog is open" and the shown
// bracket.
class IDrawMainWindow {
public:
    virtual ~IDrawMainWindow() = default;
    virtual void SetDrawDialogOpen(bool open) = 0;
    virtual bool IsBracketShown() const = 0;
    virtual void ShowBracket(bool show) = 0;
};

class IDrawTaskHost {
public:
    virtual ~IDrawTaskHost() = default;

    // The main window.
    virtual QString MainCaption() const = 0;
    virtual void SetDrawDialogOpen(bool open) = 0;
    virtual bool BracketShown() const = 0;
    virtual void ShowBracket(bool show) = 0;

    // The bracket window: hide it; build its panel from the drawn list without the stored state, in
    // interactive mode, and place the sportsmen by their start numbers; show it without modality; rebuild
    // its panel from its own list without the stored state.
    virtual void HideBracketWindow() = 0;
    virtual void BuildBracketFromDraw(TSpList* list) = 0;
    virtual void ShowBracketWindow() = 0;
    virtual void RebuildBracketPanel() = 0;

    // The dialog's own controls.
    virtual void FillSportsmenList(const QStringList& lines) = 0;
    virtual void LoadPanel(TSpList* list, TCLineList* task) = 0;
    // The panel shows the task's pairs anew (the draw is about to add some).
    virtual void RepaintPanel() = 0;
    // Captions, pictures and visibility of the protection state; the circles react only while editable.
    virtual void ShowProtection(int state) = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // The manual draw dialog; true when it closed with OK (the numbers are then written).
    virtual bool RunHandDraw() = 0;
};

class TDrawTaskEditor {
public:
    // The view's sportsmen are the dialog's; the task is stored in `workFile`. The draw follows `settings`
    // and draws by `random`.
    TDrawTaskEditor(TKelStrGrid* view, TWorkFile* workFile, IDrawTaskHost* host, TDrawSettings& settings,
                    TRandom& random);
    TDrawTaskEditor(const TDrawTaskEditor&) = delete;
    TDrawTaskEditor& operator=(const TDrawTaskEditor&) = delete;

    TKelStrGrid* View;
    TSpList* Sportsmen;
    TCmList Teams;
    TCLineList Task;
    IDrawTaskHost* Host;
    TDrawSettings& Settings;
    TRandom& Random;
    // The question the draw asks when the halves of a knot cannot be balanced; none: it goes on.
    IAmbiguityQuestion* Question = nullptr;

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

private:
    void CloseSteps();
    // Sportsmen of the category who share a ShortName are named.
    void WarnOfNamesakes() const;
    int SavedHintPause = 0;
};

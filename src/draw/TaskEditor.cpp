/*
 * Carries the draw task dialog from opening to closing and tells the widgets what to show through
 * signals. Open comes first, since it fills the sportsmen list and the task that the later steps
 * share; Closed takes back what it changed in the settings and the main window. StartDraw stores
 * and locks the task, asks its questions, then runs either the manual dialog or RunDraw, which
 * drives a TTree over the same list and task.
 */
#include "draw/TaskEditor.h"

#include "base/Common.h"
#include "base/Prompts.h"
#include "draw/Drawer.h"
#include "draw/HandDraw.h"
#include "draw/SpPanel.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Namesakes.h"
#include "sportsmen/SSGrids.h"

QString DrawTaskCaption() {
    return QStringLiteral("Задание на жеребьёвку");
}
QString BeginDrawCaption() {
    return QStringLiteral("Начать жеребьёвку");
}
QString CloseCaption() {
    return QStringLiteral("Закрыть");
}
QString ClearTaskCaption() {
    return QStringLiteral("Очистить задание");
}
QString DefaultTaskCaption() {
    return QStringLiteral("Командный разброс");
}
QString ExecTaskCaption() {
    return QStringLiteral("Выполнить задание");
}
QString OptionsCaption() {
    return QStringLiteral("Опции...");
}
QString ProtectCaption(int state) {
    return state == 0 ? QStringLiteral("Снять защиту") : QStringLiteral("Установить защиту");
}
QString RepeatDrawText() {
    return QStringLiteral("Жеребьевка уже проведена\r\nПовторить?");
}
QString HandDrawQuestionText() {
    return QStringLiteral("\"Ручная\" жеребьевка предусматривает отмену\r\nпредыдущего задания. Продолжать?");
}

// Task is built from the member Sportsmen, not from the parameter, so Sportsmen has to stay
// declared before Task in the class.
TDrawTaskEditor::TDrawTaskEditor(TKelStrGrid* view, TWorkFile* workFile, IDrawMainWindow* main,
                                 TDrawSettings& settings, TRandom& random)
    : View(view), Sportsmen(view ? view->Sportsmen : nullptr), Teams(settings), Task(Sportsmen, workFile),
      Main(main), Settings(settings), Random(random) {
    // A pointer into the view, so loads and saves follow its current category; the view must
    // outlive the use of Task.
    if (view) Task.WeightCategory = &view->CurrentWeightCategory;
}

QString TDrawTaskEditor::MainCaption() const {
    return Main ? Main->MainCaption() : QString();
}

bool TDrawTaskEditor::BracketShown() const {
    return Main && Main->IsBracketShown();
}

// MakeList has to come first because LoadTask looks the stored names up in the list. When LoadTask
// fails midway, the pairs it already read are cleared by BuildTeamTask.
void TDrawTaskEditor::Open() {
    Sportsmen->MakeList();
    WarnOfNamesakes();
    // A stored task counts only together with a complete draw; a failed restore has shown its message.
    const bool restored = View->StartNumbersComplete() && Task.LoadTask();
    if (!restored) Teams.BuildTeamTask(*Sportsmen, Task);
    emit SportsmenListFilled(SportsmenLines());
    emit PanelLoadRequested();
    if (Main) Main->SetDrawDialogOpen(true);
    // Closed puts this value back, so each Open needs its Closed before the next one.
    SavedHintPause = Settings.HintPause;
    Settings.HintPause = Settings.HintDelay;
}

void TDrawTaskEditor::Closed() {
    Settings.HintPause = SavedHintPause;
    if (Main) Main->SetDrawDialogOpen(false);
}

void TDrawTaskEditor::Activate() {
    ApplyProtection();
}

void TDrawTaskEditor::ToggleProtection() {
    Protect = Protect == 0 ? 1 : 0;
    ApplyProtection();
}

void TDrawTaskEditor::ApplyProtection() {
    emit ProtectionShown(Protect);
    if (Protect == 1) Task.SaveTask();
}

// The emptied task is stored at once, whereas DefaultTask changes only the task in memory and
// leaves the stored lines until the next SaveTask.
void TDrawTaskEditor::ClearTask() {
    Sportsmen->MakeList();
    Task.ClearLines();
    Task.SaveTask();
    emit PanelLoadRequested();
}

void TDrawTaskEditor::DefaultTask() {
    Sportsmen->MakeList();
    Teams.BuildTeamTask(*Sportsmen, Task);
    emit PanelLoadRequested();
}

bool TDrawTaskEditor::ListChosen(int index) const {
    return !IsProtected() && index >= 0 && index < Sportsmen->Count();
}

void TDrawTaskEditor::StartDraw() {
    // Taken at once: a start that ends at the first question must not leave a manual draw waiting for
    // the next "Начать жеребьёвку".
    const bool hand = HandDrawPending;
    HandDrawPending = false;

    // Stored before the lock below, since going from editable to locked saves nothing. Both happen
    // even when the desk then declines to repeat the draw.
    Task.SaveTask();
    if (Protect == 1) ToggleProtection();
    if (View->StartNumbersComplete() &&
        Task.Ask().Box(MainCaption(), RepeatDrawText(), Icon::Question, Buttons::YesNoCancel) != Answer::Yes)
        return;

    // The draw goes on; the desk only says whom the work file cannot tell apart.
    WarnOfNamesakes();
    if (hand) {
        if (Task.Ask().Box(MainCaption(), HandDrawQuestionText(), Icon::Question, Buttons::YesNo) !=
            Answer::Yes)
            return;
        // The old task is gone from memory and from its stored lines before the manual dialog
        // runs, so cancelling that dialog does not bring it back.
        ClearTask();
        if (!HandDraw || !HandDraw->RunHandDraw()) return;
    } else if (RunDraw(true)) {
        View->Save();
        // Namesakes are named in the task with their start numbers, which the draw has just given.
        if (!FindNamesakes(*Sportsmen).isEmpty()) Task.SaveTask();
    }

    // Reached after an accepted manual draw and after RunDraw whatever it returned; a declined
    // question or a cancelled manual dialog has already left the method.
    emit BracketHideRequested();
    emit BracketBuildRequested(Sportsmen);
    // With the dialog open this only records that the bracket is shown.
    if (Main && !BracketShown()) Main->ShowBracket(true);
    emit BracketShowRequested();
}

bool TDrawTaskEditor::RunDraw(bool real) {
    bool ok = false;
    emit ProgressVisibleChanged(true);
    // An exception from the tree becomes a plain false, so the line that hides the progress bar is
    // reached on every path.
    try {
        // The tree lives for this one run, and its signal connections end with it. They are made
        // before Execute so that the first progress signals are not lost.
        TTree tree(&Task, Sportsmen, Random, Question);
        connect(&tree, &TTree::ProgressMax, this, &TDrawTaskEditor::ProgressMaxChanged);
        connect(&tree, &TTree::ProgressPosition, this, &TDrawTaskEditor::ProgressPositionChanged);
        connect(&tree, &TTree::Continuing, this, &TDrawTaskEditor::PanelRepaintRequested);
        ok = tree.Execute(real);
    } catch (...) {
        ok = false;
    }
    emit ProgressVisibleChanged(false);
    return ok;
}

// Runs while the main window may still show a bracket; that bracket is rebuilt only if it is
// shown.
void TDrawTaskEditor::CloseSteps() {
    if (Protect == 1) ToggleProtection();
    if (BracketShown()) emit BracketRebuildRequested();
}

void TDrawTaskEditor::CloseByButton() {
    CloseSteps();
    // Tells the close query that follows that the steps are done. A dialog closed another way
    // arrives there with the flag unset, and CloseQuery runs them itself.
    ClosingByButton = true;
}

void TDrawTaskEditor::CloseQuery() {
    if (!ClosingByButton) CloseSteps();
    // Reset on every query, so the next closing starts afresh.
    ClosingByButton = false;
}

void TDrawTaskEditor::WarnOfNamesakes() const {
    const QString warning = NamesakesWarning(View->CurrentWeightCategory, FindNamesakes(*Sportsmen));
    if (!warning.isEmpty()) ShowPlainMessage(Task.Ask(), warning);
}

QStringList TDrawTaskEditor::SportsmenLines() const {
    QStringList lines;
    for (int i = 0; i < Sportsmen->Count(); ++i)
        lines.append(SportsmanListLine(*Sportsmen->Items(i)));
    return lines;
}

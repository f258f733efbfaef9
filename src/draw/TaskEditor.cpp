#include "draw/TaskEditor.h"

#include "base/Common.h"
#include "base/Prompts.h"
#include "draw/Drawer.h"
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

TDrawTaskEditor::TDrawTaskEditor(TKelStrGrid* view, TWorkFile* workFile, IDrawTaskHost* host,
                                 TDrawSettings& settings, TRandom& random)
    : View(view), Sportsmen(view ? view->Sportsmen : nullptr), Teams(settings), Task(Sportsmen, workFile),
      Host(host), Settings(settings), Random(random) {
    if (view) Task.WeightCategory = &view->CurrentWeightCategory;
}

void TDrawTaskEditor::Open() {
    Sportsmen->MakeList();
    WarnOfNamesakes();
    // A stored task counts only together with a complete draw; a failed restore has shown its message.
    const bool restored = View->StartNumbersComplete() && Task.LoadTask();
    if (!restored) Teams.BuildTeamTask(*Sportsmen, Task);
    Host->FillSportsmenList(SportsmenLines());
    Host->LoadPanel(Sportsmen, &Task);
    Host->SetDrawDialogOpen(true);
    SavedHintPause = Settings.HintPause;
    Settings.HintPause = Settings.HintDelay;
}

void TDrawTaskEditor::Closed() {
    Settings.HintPause = SavedHintPause;
    Host->SetDrawDialogOpen(false);
}

void TDrawTaskEditor::Activate() {
    ApplyProtection();
}

void TDrawTaskEditor::ToggleProtection() {
    Protect = Protect == 0 ? 1 : 0;
    ApplyProtection();
}

void TDrawTaskEditor::ApplyProtection() {
    Host->ShowProtection(Protect);
    if (Protect == 1) Task.SaveTask();
}

void TDrawTaskEditor::ClearTask() {
    Sportsmen->MakeList();
    Task.ClearLines();
    Task.SaveTask();
    Host->LoadPanel(Sportsmen, &Task);
}

void TDrawTaskEditor::DefaultTask() {
    Sportsmen->MakeList();
    Teams.BuildTeamTask(*Sportsmen, Task);
    Host->LoadPanel(Sportsmen, &Task);
}

bool TDrawTaskEditor::ListChosen(int index) const {
    return !IsProtected() && index >= 0 && index < Sportsmen->Count();
}

void TDrawTaskEditor::StartDraw() {
    // Taken at once: a start that ends at the first question must not leave a manual draw waiting for
    // the next "Начать жеребьёвку".
    const bool hand = HandDrawPending;
    HandDrawPending = false;

    Task.SaveTask();
    if (Protect == 1) ToggleProtection();
    if (View->StartNumbersComplete() && Task.Ask().Box(Host->MainCaption(), RepeatDrawText(), Icon::Question,
                                                       Buttons::YesNoCancel) != Answer::Yes)
        return;

    // The draw goes on; the desk only says whom the work file cannot tell apart.
    WarnOfNamesakes();
    if (hand) {
        if (Task.Ask().Box(Host->MainCaption(), HandDrawQuestionText(), Icon::Question, Buttons::YesNo) !=
            Answer::Yes)
            return;
        ClearTask();
        if (!Host->RunHandDraw()) return;
    } else if (RunDraw(true)) {
        View->Save();
    }

    Host->HideBracketWindow();
    Host->BuildBracketFromDraw(Sportsmen);
    // With the dialog open this only records that the bracket is shown.
    if (!Host->BracketShown()) Host->ShowBracket(true);
    Host->ShowBracketWindow();
}

bool TDrawTaskEditor::RunDraw(bool real) {
    bool ok = false;
    Host->SetProgressVisible(true);
    try {
        TTree tree(&Task, Sportsmen, Random, Question);
        QObject::connect(&tree, &TTree::ProgressMax, [this](int max) { Host->SetProgressMax(max); });
        QObject::connect(&tree, &TTree::ProgressPosition,
                         [this](int position) { Host->SetProgressPosition(position); });
        QObject::connect(&tree, &TTree::Continuing, [this] { Host->RepaintPanel(); });
        ok = tree.Execute(real);
    } catch (...) {
        ok = false;
    }
    Host->SetProgressVisible(false);
    return ok;
}

void TDrawTaskEditor::CloseSteps() {
    if (Protect == 1) ToggleProtection();
    if (Host->BracketShown()) Host->RebuildBracketPanel();
}

void TDrawTaskEditor::CloseByButton() {
    CloseSteps();
    ClosingByButton = true;
}

void TDrawTaskEditor::CloseQuery() {
    if (!ClosingByButton) CloseSteps();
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

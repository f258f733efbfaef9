/*
 * Turns the pair dialog's state into one change of the task's lines. Prepare looks for a line
 * between the two sportsmen and starts in cancel mode if it finds one. The check box and the
 * slider then alter the model's fields alone, and the task stays as it was until Apply. Prepare
 * must have returned true first, since it sets the pair and the slider range used later.
 */
#include "draw/PairEditor.h"

#include "draw/NewDraw2.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"

QString SetPairCaption() {
    return QStringLiteral("Установка \"разброса\" пары участников при жеребьевке");
}
QString ChangePairCaption() {
    return QStringLiteral("Изменение приоритета \"разброса\" пары участников при жеребьевке");
}
QString CancelPairCaption() {
    return QStringLiteral("Отмена \"разброса\" пары участников при жеребьевке");
}
QString PriorityLabelCaption() {
    return QStringLiteral("Приоритет \"разброса\" пары");
}
QString ChangePriorityCheckCaption() {
    return QStringLiteral("Изменить приоритет \"разброса\"");
}

int TLineInitModel::SliderMaximum(const TDrawSettings& settings, int sportsmenCount) {
    const int max = settings.AutoLevels ? RoundsFor(sportsmenCount) - 2 : settings.LevelCount - 1;
    // Weights exist for the levels 0..4 only.
    return max > LevelColourCount - 1 ? LevelColourCount - 1 : max;
}

bool TLineInitModel::Prepare(TCLineList* task, TSp* first, TSp* second, int sportsmenCount) {
    if (first == second) return false;
    Task = task;
    First = first;
    Second = second;
    // The range comes before SetCancelMode, which would otherwise clamp the existing level against
    // the previous pair's range.
    SliderMax = SliderMaximum(Settings, sportsmenCount);
    SliderAvailable = SliderMax > 0;
    Position = 0;
    ExistingLine = task ? task->FindLine(first, second) : nullptr;
    CheckBoxChecked = false;
    SetCancelMode(ExistingLine != nullptr);
    return true;
}

void TLineInitModel::SetCancelMode(bool on) {
    CancelMode = on;
    // Leaving cancel mode keeps Position, so a change starts from the existing level; entering it
    // again drops the slider's moves.
    if (on && ExistingLine) SetPosition(LevelOfWeight(ExistingLine->Weight));
}

void TLineInitModel::CheckBoxClicked(bool checked) {
    CheckBoxChecked = checked;
    SetCancelMode(!checked);
}

void TLineInitModel::SetPosition(int position) {
    // SliderMax can be negative: LevelCount 0 without automatic levels gives -1, and the position
    // then stays 0.
    const int max = SliderMax > 0 ? SliderMax : 0;
    Position = position < 0 ? 0 : (position > max ? max : position);
}

QString TLineInitModel::Caption() const {
    if (CancelMode) return CancelPairCaption();
    return CheckBoxChecked ? ChangePairCaption() : SetPairCaption();
}

QString TLineInitModel::FirstCaption() const {
    return First ? First->GetCaption() : QString();
}
QString TLineInitModel::SecondCaption() const {
    return Second ? Second->GetCaption() : QString();
}

void TLineInitModel::Apply() {
    if (!Task || !First || !Second) return;
    // Deleting first makes a changed level replace the old line instead of adding a second one.
    Task->DeleteLine(First, Second);
    ExistingLine = nullptr;
    if (!CancelMode) Task->AddLine(First, Second, PowersOfTwo[Position]);
}

#include "draw/TaskOpt.h"

#include "base/Common.h"
#include "draw/NewDraw2.h"
#include "draw/SpPanel.h"
#include "sportsmen/Lists.h"

const std::array<QColor, LevelColourCount>& DefaultLevelColours() {
    static const std::array<QColor, LevelColourCount> colours{
        QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0x00),
        QColor(0x00, 0xFF, 0x00), QColor(0xFF, 0xFF, 0x00)};
    return colours;
}

std::array<QColor, LevelColourCount> LevelColours = DefaultLevelColours();
int HintDelay = DefaultHintDelay;
bool CheckTask = true;
bool AutoLevels = true;
int LevelCount = -1;
bool SpreadByClub = false;

void ResetLevelsToAuto() {
    AutoLevels = true;
    LevelCount = -1;
}

void ResetTaskOptions() {
    LevelColours = DefaultLevelColours();
    HintDelay = DefaultHintDelay;
    CheckTask = true;
    ResetLevelsToAuto();
    SpreadByClub = false;
}

QString TaskOptionsCaption() {
    return QStringLiteral("Настройка параметров");
}

QString FewerLevelsText() {
    return QStringLiteral("Максимальный уровень разброса в текущем задании\r\nпревышает установленное "
                          "значение. Если Вы выберете \"OK\",задание будет очищено. Продолжать?");
}

QString SpreadByClubText() {
    return QStringLiteral("Для установки нового значения \r\nнеобходимо очистить текущее задание.");
}

// TTaskOptionsModel

int TTaskOptionsModel::CurrentLevelItem() {
    if (AutoLevels || LevelCount < 1 || LevelCount > AutoLevelItem) return AutoLevelItem;
    return LevelCount - 1;
}

TTaskOptionsModel::TTaskOptionsModel(TCLineList* task, TCmList* teams, TSportsmenList* sportsmen)
    : Task(task), Teams(teams), Sportsmen(sportsmen) {
    Fill();
}

void TTaskOptionsModel::Fill() {
    Filling = true;
    Colours = LevelColours;
    Check = CheckTask;
    LevelItem = CurrentLevelItem();
    Delay = HintDelay;
    ByClub = SpreadByClub;
    Filling = false;
}

void TTaskOptionsModel::LevelChanged(int level) {
    if (level < 0 || level >= LevelColourCount) return;
    Level = level;
    DialogColourSet = true;
    DialogColour = Colours[level];
}

void TTaskOptionsModel::ColourChosen(const QColor& colour) {
    Colours[Level] = colour;
}

int TTaskOptionsModel::LevelItemChosen(int item) {
    LevelItem = item;
    if (Filling || item == AutoLevelItem || !Task) return LevelItem;
    const int k = item + 1;
    if (k >= Task->MaxLevel()) return LevelItem;
    if (ShowInfoBox(FewerLevelsText(), Buttons::OkCancel) == Answer::Ok) {
        Task->ClearLines();
        // The panel loses its lines at once, however the dialog is closed afterwards.
        if (RepaintPanel) RepaintPanel();
    } else
        LevelItem = CurrentLevelItem();
    return LevelItem;
}

bool TTaskOptionsModel::SpreadByClubClicked(bool checked) {
    if (Filling) {
        ByClub = checked;
        return ByClub;
    }
    if (!TeamTaskEmpty && ShowInfoBox(SpreadByClubText(), Buttons::OkCancel) != Answer::Ok) {
        ByClub = SpreadByClub;
        return ByClub;
    }
    ByClub = checked;
    SpreadByClub = checked;
    if (Task) {
        Task->ClearLines();
        if (Teams && Sportsmen) Teams->BuildTeamTask(*Sportsmen, *Task);
    }
    if (ReloadPanel) ReloadPanel();
    return ByClub;
}

void TTaskOptionsModel::Apply() {
    LevelColours = Colours;
    HintDelay = Delay;
    CheckTask = Check;
    AutoLevels = LevelItem == AutoLevelItem;
    LevelCount = AutoLevels ? -1 : LevelItem + 1;
    // The task dialog is open: its hint pause follows at once.
    HintPause = HintDelay;
    if (RepaintPanel) RepaintPanel();
}

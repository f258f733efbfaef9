/*
 * Holds the defaults of the draw settings and the working copy behind the options dialog. Fill
 * copies the settings into the model, the handlers change that copy, and Apply writes it back. Two
 * actions do not wait for Apply: lowering the levels below what the task uses clears its lines,
 * and switching the club spread stores the setting and rebuilds the task. Handlers that may be
 * refused return the value the control has to show.
 */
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

void TDrawSettings::ResetLevelsToAuto() {
    AutoLevels = true;
    LevelCount = -1;
}

void TDrawSettings::ResetTaskOptions() {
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

int TTaskOptionsModel::CurrentLevelItem() const {
    // Item n stands for n + 1 levels, so LevelCount 3 selects item 2. A count outside
    // 1..AutoLevelItem falls back to the automatic item.
    if (Settings.AutoLevels || Settings.LevelCount < 1 || Settings.LevelCount > AutoLevelItem)
        return AutoLevelItem;
    return Settings.LevelCount - 1;
}

TTaskOptionsModel::TTaskOptionsModel(TDrawSettings& settings, TCLineList* task, TCmList* teams,
                                     TSportsmenList* sportsmen)
    : Settings(settings), Task(task), Teams(teams), Sportsmen(sportsmen) {
    Fill();
}

void TTaskOptionsModel::Fill() {
    // While Filling is set, the level and club handlers just record the value, without questions
    // or changes to the task.
    Filling = true;
    Colours = Settings.LevelColours;
    Check = Settings.CheckTask;
    LevelItem = CurrentLevelItem();
    Delay = Settings.HintDelay;
    ByClub = Settings.SpreadByClub;
    Filling = false;
}

void TTaskOptionsModel::LevelChanged(int level) {
    if (level < 0 || level >= LevelColourCount) return;
    Level = level;
    DialogColourSet = true;
    // The colour comes from the working copy, so an earlier choice not yet applied is offered
    // again.
    DialogColour = Colours[level];
}

void TTaskOptionsModel::ColourChosen(const QColor& colour) {
    Colours[Level] = colour;
}

int TTaskOptionsModel::LevelItemChosen(int item) {
    LevelItem = item;
    if (Filling || item == AutoLevelItem || !Task) return LevelItem;
    const int k = item + 1;
    // Item 2 means k = 3: a task whose MaxLevel is 3 passes silently, one with 4 brings the
    // question. The automatic item never asks.
    if (k >= Task->MaxLevel()) return LevelItem;
    if (ShowInfoBox((Task ? Task->Ask() : Unanswered), FewerLevelsText(), Buttons::OkCancel) == Answer::Ok) {
        Task->ClearLines();
        // The panel loses its lines at once, however the dialog is closed afterwards.
        emit PanelRepaintRequested();
    } else
        LevelItem = CurrentLevelItem();
    return LevelItem;
}

bool TTaskOptionsModel::SpreadByClubClicked(bool checked) {
    if (Filling) {
        ByClub = checked;
        return ByClub;
    }
    const bool teamTaskEmpty = Teams && Teams->TeamTaskEmpty;
    // Without a Teams object the task counts as not empty, so the question is asked.
    if (!teamTaskEmpty &&
        ShowInfoBox((Task ? Task->Ask() : Unanswered), SpreadByClubText(), Buttons::OkCancel) != Answer::Ok) {
        ByClub = Settings.SpreadByClub;
        return ByClub;
    }
    ByClub = checked;
    // Stored before the rebuild so that the new value is in place when BuildTeamTask runs; leaving
    // the dialog without Apply does not undo it.
    Settings.SpreadByClub = checked;
    if (Task) {
        Task->ClearLines();
        if (Teams && Sportsmen) Teams->BuildTeamTask(*Sportsmen, *Task);
    }
    emit PanelReloadRequested();
    return ByClub;
}

void TTaskOptionsModel::Apply() {
    Settings.LevelColours = Colours;
    Settings.HintDelay = Delay;
    Settings.CheckTask = Check;
    // The reverse of CurrentLevelItem: item 2 becomes LevelCount 3, the automatic item -1. ByClub
    // is not written here because its click has already stored it.
    Settings.AutoLevels = LevelItem == AutoLevelItem;
    Settings.LevelCount = Settings.AutoLevels ? -1 : LevelItem + 1;
    // The task dialog is open: its hint pause follows at once.
    Settings.HintPause = Settings.HintDelay;
    emit PanelRepaintRequested();
}

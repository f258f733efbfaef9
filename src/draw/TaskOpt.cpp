#include "draw/TaskOpt.h"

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

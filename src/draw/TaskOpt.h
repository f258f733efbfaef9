#pragma once
// The draw settings of the running program. They start from the built-in defaults at every start and are
// kept only in memory; the options dialog of the task editor changes them.
#include <QColor>
#include <array>

inline constexpr int LevelColourCount = 5;

// Pen colour of the pair lines of each priority level 0..4.
extern std::array<QColor, LevelColourCount> LevelColours;
// The hint pause, in ms, while the draw task dialog is open.
extern int HintDelay;
// Run a check draw after every change of a pair.
extern bool CheckTask;
// The number of priority levels follows the size of the weight category.
extern bool AutoLevels;
// The fixed number of levels 1..5, or -1 while the levels are automatic.
extern int LevelCount;
// The default team task pairs sportsmen of the same team and club instead of the same team.
extern bool SpreadByClub;

// Black, blue, red, lime, yellow.
const std::array<QColor, LevelColourCount>& DefaultLevelColours();
inline constexpr int DefaultHintDelay = 250;

// Back to automatic levels; done whenever a weight category is chosen anew.
void ResetLevelsToAuto();
// Every setting back to its default.
void ResetTaskOptions();

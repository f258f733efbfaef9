#pragma once
// The draw settings of the running program. They start from the built-in defaults at every start and are
// kept only in memory; the options dialog of the task editor changes them.
#include <QColor>
#include <QString>
#include <array>
#include <functional>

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

// The options dialog "Настройка параметров" as decisions. It works on a copy of the colours and applies
// everything on OK; two changes act at once whatever button closes it: clearing the task when fewer levels
// are chosen than the task uses, and the club setting (which rebuilds the default team task).
class TCLineList;
class TCmList;
class TSportsmenList;

QString TaskOptionsCaption();
// The question when fewer levels are chosen than the task uses.
QString FewerLevelsText();
// The question before the club setting clears the task.
QString SpreadByClubText();

class TTaskOptionsModel {
public:
    // The item "Авто" of the number of levels; items 0..4 are the numbers 1..5.
    static constexpr int AutoLevelItem = 5;
    // The item of the levels as they are set now.
    static int CurrentLevelItem();

    TTaskOptionsModel(TCLineList* task, TCmList* teams, TSportsmenList* sportsmen);

    // Fills the copy from the settings; no question is asked and the task is not touched meanwhile.
    void Fill();
    bool Filling = false;

    // The colour of a level: a click on a swatch chooses the level, a change of the level makes the
    // colour dialog start from that level's colour, a chosen colour goes to the level shown.
    std::array<QColor, LevelColourCount> Colours;
    int Level = 0;
    bool DialogColourSet = false;
    QColor DialogColour;
    void LevelChanged(int level);
    void ColourChosen(const QColor& colour);

    // The person chose an item of the number of levels; gives the item chosen afterwards (the current
    // setting again when the question was answered with Cancel).
    int LevelItemChosen(int item);
    int LevelItem = AutoLevelItem;

    // The person switched the club setting; gives the state of the check box afterwards.
    bool SpreadByClubClicked(bool checked);
    bool ByClub = false;

    bool Check = true;
    int Delay = DefaultHintDelay;

    // OK.
    void Apply();

    // The task panel: shown anew after the default team task was rebuilt, repainted after the task was
    // cleared and on OK.
    std::function<void()> ReloadPanel;
    std::function<void()> RepaintPanel;

    TCLineList* Task;
    TCmList* Teams;
    TSportsmenList* Sportsmen;
};

#pragma once
// The draw settings of the running program. They start from the built-in defaults at every start and are
// kept only in memory; the options dialog of the task editor changes them.
#include "base/Prompts.h"
#include <QColor>
#include <QObject>
#include <QString>
#include <array>

inline constexpr int LevelColourCount = 5;

// Black, blue, red, lime, yellow.
const std::array<QColor, LevelColourCount>& DefaultLevelColours();
inline constexpr int DefaultHintDelay = 250;
// The application's hint pause, in ms, while no task dialog is open.
inline constexpr int DefaultHintPause = 500;

// The settings of the draw, held by the desk and handed to the task dialog, its panel, its pair dialog, its
// options dialog and the default team task.
struct TDrawSettings {
    // Pen colour of the pair lines of each priority level 0..4.
    std::array<QColor, LevelColourCount> LevelColours = DefaultLevelColours();
    // The hint pause, in ms, while the draw task dialog is open.
    int HintDelay = DefaultHintDelay;
    // Run a check draw after every change of a pair.
    bool CheckTask = true;
    // The number of priority levels follows the size of the weight category.
    bool AutoLevels = true;
    // The fixed number of levels 1..5, or -1 while the levels are automatic.
    int LevelCount = -1;
    // The default team task pairs sportsmen of the same team and club instead of the same team.
    bool SpreadByClub = false;

    // The application's hint pause before the hint of a circle or of any control of the task dialog appears.
    // Not a setting: the task dialog sets it to HintDelay while it is open and puts the previous value back
    // when it closes.
    int HintPause = DefaultHintPause;

    // Back to automatic levels; done whenever a weight category is chosen anew.
    void ResetLevelsToAuto();
    // Every setting back to its default (the hint pause stays).
    void ResetTaskOptions();
};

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

class TTaskOptionsModel : public QObject {
    Q_OBJECT
public:
    // The item "Авто" of the number of levels; items 0..4 are the numbers 1..5.
    static constexpr int AutoLevelItem = 5;
    // The item of the levels as they are set now.
    int CurrentLevelItem() const;

    TTaskOptionsModel(TDrawSettings& settings, TCLineList* task, TCmList* teams, TSportsmenList* sportsmen);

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

    TDrawSettings& Settings;
    TCLineList* Task;
    UnansweredPrompts Unanswered; // asked without a task
    TCmList* Teams;
    TSportsmenList* Sportsmen;

signals:
    // The task panel: shown anew after the default team task was rebuilt, repainted after the task was
    // cleared and on OK.
    void PanelReloadRequested();
    void PanelRepaintRequested();
};

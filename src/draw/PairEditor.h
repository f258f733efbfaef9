#pragma once
// The pair dialog's decisions: for two chosen sportsmen it sets a new separation pair at a chosen level,
// cancels their existing pair, or changes that pair's level.
#include <QString>

class TCLineList;
struct TCLine;
class TSp;
struct TDrawSettings;

// The captions of the three modes.
QString SetPairCaption();    // a new pair
QString ChangePairCaption(); // the level of an existing pair
QString CancelPairCaption(); // an existing pair cancelled
QString PriorityLabelCaption();
QString ChangePriorityCheckCaption();

class TLineInitModel {
public:
    // The levels offered follow the number of levels of `settings`.
    explicit TLineInitModel(const TDrawSettings& settings) : Settings(settings) {}

    // The highest level the slider offers for a category of `sportsmenCount`: RoundsFor of it minus 2
    // with automatic levels, else LevelCount - 1; never above the last level.
    static int SliderMaximum(const TDrawSettings& settings, int sportsmenCount);

    // Readies the dialog for the two sportsmen. False when both are the same: then no dialog is shown.
    bool Prepare(TCLineList* task, TSp* first, TSp* second, int sportsmenCount);

    // Cancel mode shows the existing pair's level; the caption follows the mode and the check box.
    void SetCancelMode(bool on);
    // The check box "Изменить приоритет": checked changes the level, unchecked cancels the pair.
    void CheckBoxClicked(bool checked);
    // The slider's position, kept within 0 .. the slider's maximum.
    void SetPosition(int position);

    QString Caption() const;
    QString FirstCaption() const;
    QString SecondCaption() const;
    bool SliderVisible() const { return SliderAvailable; }
    bool SliderEnabled() const { return SliderAvailable && !CancelMode; }
    bool PriorityLabelEnabled() const { return !CancelMode; }
    bool CheckBoxVisible() const { return SliderAvailable && ExistingLine; }

    // OK: the existing pair goes; unless cancelling, the new one comes with the weight of the chosen level.
    void Apply();

    const TDrawSettings& Settings;
    TCLineList* Task = nullptr;
    TSp* First = nullptr;
    TSp* Second = nullptr;
    int SliderMax = 0;
    bool SliderAvailable = false;
    TCLine* ExistingLine = nullptr;
    bool CheckBoxChecked = false;
    bool CancelMode = false;
    int Position = 0;
};

#pragma once
// The draw task of a weight category: separation pairs of sportsmen who should meet as late as possible, each
// with a priority weight; the partner lists of the sportsmen that mirror it; the default team task; and the
// task's lines in the TASK section of the work file.
#include "base/Prompts.h"
#include "sportsmen/Namesakes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSp;
class TSportsmenList;
class TWorkFile;

// One separation pair. The sportsmen are not owned.
struct TCLine {
    TSp* Sp1 = nullptr;
    TSp* Sp2 = nullptr;
    int Weight = 0;
};

// Weights of the pairs: 0 for the default team task, 2 to the power of the level for a pair set by hand, and
// the level-1 weight of the pairs the draw adds when it resolves an ambiguity.
inline constexpr int TeamPairWeight = 0;
inline constexpr int ResolvedPairWeight = 2;
// The level shown for a weight: RoundsFor of it (0 for weights 0 and 1).
int LevelOfWeight(int weight);

// The task: an ordered list of pairs that it owns. Every pair is mirrored in the Partners of its two
// sportsmen; the partner lists change only through AddLine, DeleteLine and ClearLines.
class TCLineList {
public:
    // `sportsmen` is the category's current sportsmen list (the one MakeList refills): ClearLines empties
    // their partner lists and LoadTask looks the stored names up in it. `workFile` holds the TASK lines.
    explicit TCLineList(TSportsmenList* sportsmen = nullptr, TWorkFile* workFile = nullptr);
    virtual ~TCLineList();
    TCLineList(const TCLineList&) = delete;
    TCLineList& operator=(const TCLineList&) = delete;

    TSportsmenList* Sportsmen;
    TWorkFile* WorkFile;
    // The prompts the task tells through: the work file's; without one, the safe answers.
    IPrompts& Ask() const;
    mutable UnansweredPrompts Unanswered;
    // The weight category whose TASK lines LoadTask and SaveTask read and write (the view's
    // CurrentWeightCategory); none: the category without a name.
    const QString* WeightCategory = nullptr;

    int Count() const { return int(Lines.size()); }
    bool IsEmpty() const { return Lines.isEmpty(); }
    TCLine* Items(int i) const;

    // The last pair in list order joining a and b, in either order; null when there is none.
    TCLine* FindLine(const TSp* a, const TSp* b) const;
    // Appends the pair and the two partner entries; an existing pair of the two is not looked for.
    virtual void AddLine(TSp* a, TSp* b, int weight);
    // Removes the pair FindLine gives (and the first partner entry on each side); nothing when there is none.
    void DeleteLine(TSp* a, TSp* b);
    // Frees every pair and empties the partner lists of the current sportsmen.
    void ClearLines();
    // The highest level among the pairs; 0 for an empty task.
    int MaxLevel() const;

    // Replaces the task by the one stored for the current weight category. A damaged line stops the restore
    // with a message and gives false; the pairs read before it stay.
    bool LoadTask();
    // Stores the task for the current weight category and writes the whole work file. False when the file
    // could not be written.
    bool SaveTask();

    // The weight of the pair FindLine gives for a and b; 0 when there is none.
    int PairWeight(const TSp* a, const TSp* b) const;

private:
    QList<TCLine*> Lines;
};

// The TASK line of a pair: the two ShortNames (quoted, since they end with a blank) and the weight.
// A namesake of the category is named with his start number ("Иванов И. №3"), as the names of `names` say.
QString LineText(const TCLine& line, const TCategoryNames& names = TCategoryNames());
// Reads a TASK line against the category's sportsmen. False when the line is damaged: fewer than three
// fields, a name that names no sportsman (his ShortName, or "Иванов И. №3"), or a weight that is not an
// integer.
bool ParseLine(const QString& text, const TSportsmenList& sportsmen, TCLine& line);

// The text of a failed restore, naming the work file.
QString TaskRestoreFailedText(const QString& workFileName);

struct TDrawSettings;

// The teams of the default task: team keys (the team, or the team and club when SpreadByClub of the settings
// is on), each with the sportsmen of that key in the order they were met. The lists are owned.
class TCmList {
public:
    explicit TCmList(const TDrawSettings& settings) : Settings(settings) {}
    ~TCmList();
    TCmList(const TCmList&) = delete;
    TCmList& operator=(const TCmList&) = delete;

    int Count() const { return int(Keys.size()); }
    const QString& Key(int i) const;
    TSportsmenList* Team(int i) const;
    // The entry of a key: whole texts, no trimming, letter case ignored. -1 when there is none.
    int IndexOf(const QString& key) const;

    void ClearTeams();
    // Replaces the task by the default team task "Командный разброс": every two sportsmen of one key form a
    // pair of weight 0 whose first sportsman is the one further down the list.
    void BuildTeamTask(TSportsmenList& list, TCLineList& task);

    // The team key of a sportsman under the current SpreadByClub.
    QString TeamKey(const TSp& sp) const;

    // True when the last default team task built had no pair.
    bool TeamTaskEmpty = false;

private:
    const TDrawSettings& Settings;
    QStringList Keys;
    QList<TSportsmenList*> Teams;
};

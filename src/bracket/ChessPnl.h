#pragma once
// The bracket of one weight category ("Шахматка"): the single-elimination tree for up to 64 sportsmen entered
// by start number, the two repechage groups "А" and "В" that give the two third places, and the prize list of
// six lines. Every decision moves the winner up, fills the repechage ladders, writes the places into the
// sportsmen table and stores the whole bracket in the work file.
//
// This is the bracket's data and rules only. The bracket window lays the cells out and paints them; it learns
// of changes through IChessView and asks a person for bout results through IBoutResultPrompt.
#include "base/Prompts.h"
#include "bracket/BoutPrompt.h"
#include "bracket/BracketHistory.h"
#include "sportsmen/Lists.h"
#include "sportsmen/Namesakes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TKelStrGrid;
class TWorkFile;

struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// One cell of the bracket: a place in the main tree or in a repechage group, and who occupies it.
class TSpR {
public:
    QString CellText; // what the cell shows: empty, or a blank and the sportsman's name
    int Position = 0; // main bracket: 1..2^Level; repechage: the group, 1 = "А", 2 = "В"
    int Level = 0; // main bracket: 0 (the winner) .. Rounds (the first round); repechage: the round 1..Rounds
    TSp* Sportsman = nullptr;
    // The occupant's ShortName as he entered the cell. The work file is written from it, so the bracket can
    // still be saved after the sportsman objects were rebuilt from the table (MakeList) under it.
    QString OccupantName;
    TSpR* Parent = nullptr;   // where the winner of this cell's pair goes
    TSpR* Opponent = nullptr; // the other cell of the pair
    TSpR* Child1 = nullptr;   // the pair whose winner fills this cell
    TSpR* Child2 = nullptr;
    bool SecondHalf = false; // the second cell of its pair
    bool Joint = false;      // the window draws a connector between the children
    bool IsRepechage = false;
    bool Decided = false; // the content is determined, possibly as empty
    int Score1 = 0;       // the larger score of the bout that filled the cell
    int Score2 = 0;       // the smaller one
    TCellRect PrintRect;  // on the printed sheet

    int Slot = 0;         // repechage: the slot 1..4 within the round; main bracket: the position
    TCellRect Bounds;     // on the bracket window's panel
    bool Enabled = false; // both contestants are known, so the bout can be decided
};

using TSpRectList = QList<TSpR*>;

class TChessPanel;

// Switches the panel's AutoUpdate off for its lifetime and puts the previous value back, also when an error
// leaves.
class TAutoUpdateOff {
public:
    explicit TAutoUpdateOff(TChessPanel& panel);
    ~TAutoUpdateOff();
    TAutoUpdateOff(const TAutoUpdateOff&) = delete;
    TAutoUpdateOff& operator=(const TAutoUpdateOff&) = delete;

private:
    TChessPanel& Panel;
    bool Previous;
};

// How the last restore from the work file ended, and what it has to tell.
struct TRestoreReport {
    enum class TKind {
        Restored, // the saved bracket stands
        NoBlock,  // the category has no saved bracket yet
        Damaged,  // a CHESS line cannot be read, or lines are missing
        Mismatch, // a saved name fits none of the sportsmen who can stand in its cell
    };
    TKind Kind = TKind::Restored;
    QString Detail;       // why it failed, naming the category and the sportsman
    QStringList Warnings; // said after a restore that succeeded
    QString BackupFile;   // the copy of the work file kept before the saved bracket was replaced
};

// What the bracket window does with the model: lay the cells out after they were created, repaint a cell
// whose text changed, and repaint the rest (enabled bouts, prize lines) after a change.
class IChessView {
public:
    virtual ~IChessView() = default;
    virtual void LayOut(TChessPanel& panel) = 0;
    virtual void CellChanged(TSpR& cell) = 0;
    virtual void BracketChanged(TChessPanel& panel) = 0;
};

class TChessPanel {
public:
    TChessPanel();
    ~TChessPanel();
    TChessPanel(const TChessPanel&) = delete;
    TChessPanel& operator=(const TChessPanel&) = delete;

    static constexpr int MaxSportsmen = 64;

    TSpRectList CellList;  // every cell: main levels 0..Rounds, then group 1 and group 2 by round and slot
    QStringList PrizeList; // places 1, 2, 3, 3, 5, 5
    int Rounds = 0;
    TSportsmenList* BracketSportsmen = nullptr; // not owned
    // Cells[level][position], Repechage[group][round][slot]; none outside the current size.
    std::array<std::array<TSpR*, 65>, 7> Cells{};
    std::array<std::array<std::array<TSpR*, 5>, 7>, 3> Repechage{};
    // Who stands on each prize line; none on a bare label.
    std::array<TSp*, 6> PrizeHolders{};

    // Set by whoever owns the panel.
    TWorkFile* WorkFile = nullptr;
    TKelStrGrid* View = nullptr; // for StartNumbersComplete
    // The weight category whose CHESS and PRIZE lines the panel reads and writes, when it is not the view's
    // CurrentWeightCategory (a bracket read out of sight); without either, the category without a name.
    const QString* WeightCategory = nullptr;
    IBoutResultPrompt* ResultPrompt = nullptr; // the result dialog
    IChessView* ChessView = nullptr;
    // The prompts the panel asks and tells through: the work file's; without one, the safe answers.
    IPrompts& Ask() const;
    mutable UnansweredPrompts Unanswered;

    // While AutoUpdate is on, every Assign and ClearResult ends with Refresh; batch operations switch it
    // off and on again. Editable is on while the bracket is shown for work (then Refresh saves it to the
    // work file) and off for a bracket built for printing or read out of sight.
    bool AutoUpdate = true;
    bool Editable = false;

    // Editable as it was at the last Build: the window gives the cells their result handlers only then.
    bool Interactive = false;
    // The saved bracket of the category could not be restored and was kept: the fresh bracket is shown
    // for reading only, and neither the work file nor the places of the table are written until the next
    // Build.
    bool ReadOnly = false;
    // The restore says nothing and asks nothing (a bracket restored out of sight).
    bool QuietRestore = false;
    TRestoreReport LastRestore;

    // (Re)creates the bracket for the list, restoring it from the work file when asked. A list of more than
    // 64 sportsmen is refused with a message and leaves no cells; false then.
    bool Build(TSportsmenList* list, bool restore);
    void PlaceByStartNumbers();
    void Assign(TSpR* cell, TSp* sportsman);
    void ClearResult(TSpR* cell);
    void Refresh();
    void AutoAdvance(TSpR* cell);
    void EnableBouts();
    void UpdateStandings(TSpR* cell);
    TSp* OpponentAt(const TSp* sportsman, int level) const;
    bool SaveToWorkFile();
    // False when the work file holds no usable block for the category; the bracket is then fresh again.
    // A saved block that cannot be restored is replaced (at the next save) only when the person agrees and
    // a copy of the work file was made; otherwise the fresh bracket is ReadOnly. LastRestore says how it
    // ended.
    bool RestoreFromWorkFile();
    void ResetPrizeList();
    // Asks for the result of the bout whose winner goes to `cell` and applies the answer. A new winner
    // empties what the old one had reached; when that takes back fought bouts, the person is asked first.
    TBoutOutcome DecideBout(TSpR* cell);

    // The decisions and cancellations of DecideBout since the last Build, to be taken back the last first.
    TBracketHistory History;
    bool CanUndo() const { return History.CanUndo(*this); }
    bool Undo() { return History.Undo(*this); }

    // How the bracket names its sportsmen (namesakes with their start numbers), as of the last Build.
    TCategoryNames Names;

    // The caption of the result dialog for the bout of the cell.
    QString BoutCaption(const TSpR* cell) const;
    // The CHESS lines of the bracket as it stands, in cell order.
    QStringList ChessLines() const;
    bool IsBuilt() const { return !CellList.isEmpty(); }
    // The list the bracket was built for has freed its sportsmen since (MakeList): the cells refer to
    // sportsmen that are gone, and only a new Build may touch them.
    bool SportsmenRebuilt() const {
        return BracketSportsmen && BracketSportsmen->FreedTimes() != BuiltOnFrees;
    }
    static int CellCountFor(int rounds);

private:
    class TBatch;
    friend class TBatch;
    friend class TBracketHistory;

    QString Category() const;
    void DestroyCells();
    void CreateCells();
    void DecideUnfedSlots();
    void FillFirstRound();
    void ResetCells();
    void SetOccupant(TSpR* cell, TSp* sportsman);
    void SetPrizeLine(int index, TSp* sportsman);
    void WritePlace(TSp* sportsman, int line);
    void SyncPlaces();
    void RequestSave();
    void NotifyChanged();
    void ShowRestoreFailure() const;
    bool FirstRoundFromNumbers() const;
    bool RestoreFailed(TRestoreReport::TKind kind, const QString& detail);
    void AfterFailedRestore();
    TSp* PrizeHolderFromCells(int line) const;

    std::vector<std::unique_ptr<TSpR>> OwnedCells;
    // The places this bracket wrote into the table and what it wrote.
    QHash<TSp*, QString> WrittenPlaces;
    int BatchDepth = 0;
    bool SavePending = false;
    int Generation = 0;
    quint64 BuiltOnFrees = 0;
    // The snapshot a failed restore puts back: the places of the table and what this bracket wrote.
    QHash<TSp*, QString> PlacesBeforeRestore;
    QHash<TSp*, QString> WrittenBeforeRestore;
};

#pragma once
// What a decision takes back, and the way back from it.
//
// A bout's result feeds everything above it: the main bracket up to the winner, the repechage ladders the
// semifinalists and finalists fill, the prize lines and places. Changing or cancelling it empties all of
// that; LaterCells names those cells and CountLaterResults the bouts among them that were fought.
//
// TBracketHistory keeps the state of the bracket before every decision and cancellation made in the
// bracket window, so the secretary can take them back one by one, the last first. The history belongs to
// one building of the bracket: a new Build starts it afresh (the sportsmen objects may be new by then).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TChessPanel;
class TSp;
class TSpR;

// The cells that changing or cancelling the result of `cell` empties, the cell itself excepted: the main
// cells above it, the repechage entries fed by it and by them, and the repechage cells above those.
QList<TSpR*> LaterCells(const TChessPanel& panel, const TSpR* cell);
// A cell that holds the winner of a bout both contestants came to.
bool IsFoughtBout(const TSpR* cell);
// The fought bouts among LaterCells.
int CountLaterResults(const TChessPanel& panel, const TSpR* cell);

class TBracketHistory {
public:
    // Keeps the state of the bracket as it stands now.
    void Record(const TChessPanel& panel);
    // Forgets the last record when the bracket still stands as it recorded (a decision that changed nothing).
    void DropIfUnchanged(const TChessPanel& panel);
    bool CanUndo(const TChessPanel& panel) const;
    // Puts the bracket back as the last record has it (cells, prize lines, the places written into the
    // table) and saves it to the work file. False when there is nothing to take back.
    bool Undo(TChessPanel& panel);
    void Clear() { States.clear(); }
    // No showing of a bracket comes near this many steps; the oldest go first.
    static constexpr int MaxSteps = 1000;
    int Size() const { return int(States.size()); }

private:
    struct TCellState {
        TSp* Sportsman = nullptr;
        QString OccupantName;
        bool Decided = false;
        int Score1 = 0;
        int Score2 = 0;
        bool operator==(const TCellState&) const = default;
    };
    struct TState {
        int Generation = 0;
        std::vector<TCellState> Cells;
        QStringList PrizeList;
        std::array<TSp*, 6> PrizeHolders{};
        QHash<TSp*, QString> WrittenPlaces;
        QHash<TSp*, QString> Places; // the place column of every sportsman of the bracket
        bool SameBracket(const TState& other) const;
    };

    static TState Take(const TChessPanel& panel);
    // Records of an earlier building of the bracket go.
    void DropStale(const TChessPanel& panel);

    std::vector<TState> States;
};

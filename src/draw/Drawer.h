#pragma once
// The automatic draw. A tree of knots shaped like the bracket is filled from the top: at every knot the
// sportsmen linked by pairs are taken in connected groups and two-coloured greedily, heavier pairs pulling
// harder; whole groups are then flipped until the halves differ by at most one sportsman, half 1 taking the
// extra one; half 1 goes to the first child and half 2 to the second. The leaf a sportsman reaches is his
// start number, so two sportsmen split at a knot cannot meet before the bout of that knot's cell.
#include "base/Prompts.h"
#include "sportsmen/Lists.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>

class IAmbiguityQuestion;
class TCLineList;
class TRandom;

// The draw and the bracket serve at most this many sportsmen of a category.
inline constexpr int MaxDrawSportsmen = 64;
// The text shown when a category is too large to be drawn.
QString TooManySportsmenText(int count);

// A group: sportsmen of one knot connected through pairs, in the order they were taken in.
class TStruct : public TSportsmenList {
public:
    TStruct() = default;
    ~TStruct() override;

    int Count1 = 0;
    int Count2 = 0;
    // Sportsmen linked to placed members and not placed yet; exists only while the group grows.
    TSportsmenList* Frontier = nullptr;
    // The member placed last.
    TSp* Current = nullptr;

    int Imbalance() const { return Count1 - Count2; }
    // Every member to the other half.
    void Flip();
};

// A knot of the tree: the sportsmen that reach it and the groups formed when it is divided (owned).
class TKnot {
public:
    TKnot(int pos, int level);
    ~TKnot();
    TKnot(const TKnot&) = delete;
    TKnot& operator=(const TKnot&) = delete;

    QList<TStruct*> Groups;
    void ClearGroups();

    bool Ambiguous = false;
    int Pos;   // 1 .. 2^Level
    int Level; // 0 .. depth of the tree
    TKnot* Parent = nullptr;
    TKnot* Twin = nullptr;
    TKnot* Child1 = nullptr;
    TKnot* Child2 = nullptr;
    bool SecondHalf = false;
    TSportsmenList Members;
};

// The tree of one draw run over the task and the sportsmen list of the task dialog. The halves fall by
// `random`; an ambiguity is put to `question` (none: the draw goes on as if the question had been closed).
class TTree : public QObject {
    Q_OBJECT
public:
    TTree(TCLineList* task, TSportsmenList* sportsmen, TRandom& random,
          IAmbiguityQuestion* question = nullptr);
    ~TTree() override;
    TTree(const TTree&) = delete;
    TTree& operator=(const TTree&) = delete;

    // Real: writes the start numbers into the table. Otherwise a check run that writes nothing. True when
    // every knot above the leaves was divided.
    bool Execute(bool real);
    // True exactly while a check run executes: the draw writes nothing into the table.
    bool NoWrite = false;
    // Divides one knot and hands its halves to its children; false when the person chose to correct the task.
    bool Divide(TKnot* knot);

    // The number of halvings (RoundsFor of the number of sportsmen); the leaves are at this level.
    int Depth = 0;
    int SportsmenCount = 0;
    // [level][pos], pos 1-based; only [i][1 .. 2^i] for i <= Depth exist.
    std::array<std::array<TKnot*, MaxDrawSportsmen + 1>, 7> Knots{};
    TKnot* Knot(int level, int pos) const;
    TKnot* Top() const { return Knots[0][1]; }

signals:
    // The progress bar of the task dialog: its maximum (knots to divide), then the position before each
    // knot.
    void ProgressMax(int max);
    void ProgressPosition(int position);
    // After "Прдолжить": the task panel shows the pairs the draw is about to add.
    void Continuing();

private:
    void ResetKnot(TKnot* knot);
    void GrowGroup(TKnot* knot, TSp* first);
    void UpdatePartners(TStruct* group, TSp* c);
    TSp* PickNext(TStruct* group);
    static void OrderGroups(TKnot* knot);
    static bool Balance(TKnot* knot, int& s1, int& s2);
    // Adds pairs of level 1 among the partners of the hub of the most unbalanced group, where it can.
    void Resolve(TKnot* knot, int s1, int s2);
    void Distribute(TKnot* knot);
    int PairWeight(const TSp* a, const TSp* b) const;

    TCLineList* Task;
    TSportsmenList* Sportsmen;
    TRandom& Generator;
    UnansweredPrompts Unanswered; // asked without a task
    IAmbiguityQuestion* Question;
};

#pragma once
// The tournament manager's summary of the sportsmen: the distinct participants, weight categories and teams
// of the base table, the counts shown beside them, and the choice that narrows the view.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TKelGrid;
class TKelBaseGrid;
namespace GridText {
class HashIndex;
}

// One entry of a manager list, with the two values the first row that formed it had (surname and name, or
// team and club); a weight category entry uses its text alone.
struct TInformEntry {
    QString Text;
    QString First;
    QString Second;
};

// A list of distinct entries in ascending order, both ignoring letter case in the user's locale. A duplicate
// is dropped and the entry keeps the form first met; an empty entry is not added.
// The entries are kept in the order met, found again by a hash of their case folding, and put in order once
// when they are next read: a tournament's tens of thousands of teams cost one sort, not an insertion each.
class TDistinctList {
public:
    TDistinctList();
    ~TDistinctList();
    TDistinctList(const TDistinctList&) = delete;
    TDistinctList& operator=(const TDistinctList&) = delete;

    bool Add(const QString& text, const QString& first = QString(), const QString& second = QString());
    void Clear();
    int Count() const { return int(Met.size()); }
    const TInformEntry& Item(int i) const;
    QStringList Texts() const;

private:
    void Sort() const;
    std::vector<TInformEntry> Met;
    std::unique_ptr<GridText::HashIndex> Index;
    // Met's indexes in ascending order, valid while Sorted.
    mutable std::vector<int> Order;
    mutable bool Sorted = true;
};

// The list modes of the manager.
enum ListMode { ModeParticipants = 0, ModeWeights = 1, ModeTeams = 2 };

// The three counts of the statistics box and its caption.
struct TInformStats {
    int Sportsmen = 0;
    int Weights = 0;
    int Teams = 0;
};

class TInformLists {
public:
    TDistinctList ParticipantNames;
    TDistinctList WeightNames;
    TDistinctList TeamNames;

    // Clears the lists and builds them from rows 1..last of the base table.
    void Build(const TKelGrid& base);
    const TDistinctList& List(int mode) const;

    // The tournament totals: distinct participants, weight categories and teams.
    TInformStats Totals() const;
    // Rows whose trimmed weight category is exactly `weight` and their distinct team strings.
    static TInformStats WeightStats(const TKelGrid& base, const QString& weight);
    // Rows whose team string (team, two blanks, club, trimmed) is exactly `team` and their distinct
    // categories.
    static TInformStats TeamStats(const TKelGrid& base, const QString& team);
    // The statistics after entry `index` of a mode is selected; false for the participants mode (nothing
    // changes then) and for an index outside the list.
    bool SelectionStats(const TKelGrid& base, int mode, int index, TInformStats& stats,
                        QString& caption) const;

    // Narrows the view to entry `index` of the mode through the base table's selection operations; false
    // when the index is outside the list.
    bool Choose(TKelBaseGrid& base, int mode, int index) const;

    // "team  club" trimmed, the team string of a row.
    static QString TeamString(const TKelGrid& base, int row);
};

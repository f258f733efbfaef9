/*
 * Collects the distinct participants, weight categories and teams from the rows of the base table,
 * and turns a chosen entry into counts or into a query on that table. Build comes first; it fills
 * three lists that put themselves in order when they are next read. The indexes SelectionStats and
 * Choose take are places in that sorted order, so they hold only until the next Build. The
 * statistics of one entry are counted from the table's rows again, not from the lists.
 */
#include "sportsmen/InformLists.h"

#include "base/Text.h"
#include "sportsmen/GridText.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

#include <algorithm>

TDistinctList::TDistinctList() : Index(std::make_unique<GridText::HashIndex>(64)) {}

TDistinctList::~TDistinctList() = default;

void TDistinctList::Clear() {
    Met.clear();
    Order.clear();
    // The index holds positions in Met, so it is replaced along with it; a leftover position would
    // make the comparison in Add read past the end.
    Index = std::make_unique<GridText::HashIndex>(64);
    Sorted = true;
}

bool TDistinctList::Add(const QString& text, const QString& first, const QString& second) {
    if (text.isEmpty()) return false;
    // Equal ignoring case is what CompareNoCase calls equal.
    const int found = Index->FindOrAdd(Text::NoCaseHash(text), int(Met.size()),
                                       [&](int k) { return Text::SameNoCase(Met[size_t(k)].Text, text); });
    if (found >= 0) return false;
    // FindOrAdd has already filed the new text under the present Met.size(), so the entry must be
    // appended here, at exactly that position.
    Met.push_back(TInformEntry{text, first, second});
    Sorted = false;
    return true;
}

// Order receives positions, not texts: for entries met as b, A, c it becomes 1, 0, 2. Met itself
// stays as it is, because the hash index refers to its positions.
void TDistinctList::Sort() const {
    if (Sorted) return;
    QStringList texts;
    texts.reserve(qsizetype(Met.size()));
    for (const TInformEntry& e : Met)
        texts.append(e.Text);
    Order = Text::NoCaseOrder(texts);
    Sorted = true;
}

// The caller keeps i within 0..Count()-1. The reference points into Met, so the next Add or Clear
// may leave it dangling.
const TInformEntry& TDistinctList::Item(int i) const {
    Sort();
    return Met[size_t(Order[size_t(i)])];
}

QStringList TDistinctList::Texts() const {
    Sort();
    QStringList t;
    t.reserve(qsizetype(Met.size()));
    for (int k : Order)
        t.append(Met[size_t(k)].Text);
    return t;
}

QString TInformLists::TeamString(const TKelGrid& base, int row) {
    return Text::Trim(MakeTeamSociety(base.Cell(ColTeam, row), base.Cell(ColSociety, row)));
}

void TInformLists::Build(const TKelGrid& base) {
    ParticipantNames.Clear();
    WeightNames.Clear();
    TeamNames.Clear();
    for (int r = 1; r < base.RowCount(); ++r) {
        const QString surname = base.Cell(ColSurname, r), name = base.Cell(ColName, r);
        ParticipantNames.Add(Text::Trim(MakeFullName(surname, name)), Text::Trim(surname), Text::Trim(name));
        WeightNames.Add(Text::Trim(base.Cell(ColWeight, r)));
        TeamNames.Add(TeamString(base, r), Text::Trim(base.Cell(ColTeam, r)),
                      Text::Trim(base.Cell(ColSociety, r)));
    }
}

const TDistinctList& TInformLists::List(int mode) const {
    switch (mode) {
    case ModeParticipants:
        return ParticipantNames;
    case ModeTeams:
        return TeamNames;
    default:
        return WeightNames;
    }
}

// Sportsmen counts distinct full names here, while WeightStats and TeamStats count rows.
TInformStats TInformLists::Totals() const {
    return {ParticipantNames.Count(), WeightNames.Count(), TeamNames.Count()};
}

// Counts the distinct values ignoring case; unlike the lists, an empty value counts as one.
namespace {
class DistinctCounter {
public:
    void Add(const QString& v) {
        if (v.isEmpty()) {
            HaveEmpty = true;
            return;
        }
        Values.Add(v);
    }
    int Count() const { return Values.Count() + (HaveEmpty ? 1 : 0); }

private:
    TDistinctList Values;
    bool HaveEmpty = false;
};
} // namespace

TInformStats TInformLists::WeightStats(const TKelGrid& base, const QString& weight) {
    TInformStats s;
    DistinctCounter teams;
    for (int r = 1; r < base.RowCount(); ++r) {
        if (Text::Trim(base.Cell(ColWeight, r)) != weight) continue;
        ++s.Sportsmen;
        // A row with neither team nor club counts as one more team: three rows with teams A, a and
        // none give Sportsmen 3 and Teams 2.
        teams.Add(TeamString(base, r));
    }
    s.Weights = 1;
    s.Teams = teams.Count();
    return s;
}

TInformStats TInformLists::TeamStats(const TKelGrid& base, const QString& team) {
    TInformStats s;
    DistinctCounter weights;
    for (int r = 1; r < base.RowCount(); ++r) {
        if (TeamString(base, r) != team) continue;
        ++s.Sportsmen;
        weights.Add(Text::Trim(base.Cell(ColWeight, r)));
    }
    s.Weights = weights.Count();
    s.Teams = 1;
    return s;
}

bool TInformLists::SelectionStats(const TKelGrid& base, int mode, int index, TInformStats& stats,
                                  QString& caption) const {
    if (mode == ModeParticipants) return false;
    const TDistinctList& list = List(mode);
    if (index < 0 || index >= list.Count()) return false;
    caption = list.Item(index).Text;
    stats = mode == ModeWeights ? WeightStats(base, caption) : TeamStats(base, caption);
    return true;
}

bool TInformLists::Choose(TKelBaseGrid& base, int mode, int index) const {
    const TDistinctList& list = List(mode);
    if (index < 0 || index >= list.Count()) return false;
    const TInformEntry& e = list.Item(index);
    switch (mode) {
    case ModeParticipants:
        // Participants and teams are selected by their two separate values, since the query has a
        // column for each; a blank value sets no condition.
        base.SelectSportsman(e.First, e.Second);
        break;
    case ModeWeights:
        base.SelectWeightCategory(e.Text);
        break;
    default:
        base.SelectTeam(e.First, e.Second);
        break;
    }
    return true;
}

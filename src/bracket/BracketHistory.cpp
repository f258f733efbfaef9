/*
 * Finds the cells that a bracket cell's result feeds, and keeps a stack of bracket snapshots from
 * which decisions are taken back, newest first. Collect follows parent links and the repechage
 * entries together; LaterCells and CountLaterResults rest on it. Record must run before the change
 * it is to undo, and DropIfUnchanged after it. Undo writes the newest snapshot into the panel, the
 * sportsmen's places and the work file. Snapshots hold bare sportsman pointers, so those of
 * another Generation are dropped, not restored.
 */
#include "bracket/BracketHistory.h"

#include "bracket/ChessPnl.h"

namespace {

// The repechage entries a main cell fills when its occupant is decided: a finalist puts the one he beat in
// the semifinal into the other group's last bout, a semifinalist the ones he beat before into his group's
// ladder.
QList<TSpR*> EntriesFedBy(const TChessPanel& panel, const TSpR* cell) {
    QList<TSpR*> out;
    if (cell->IsRepechage) return out;
    const int rounds = panel.Rounds;
    if (cell->Level == 1 && rounds >= 2) {
        out.append(cell->Position == 1 ? panel.Repechage[2][2][2] : panel.Repechage[1][2][2]);
    } else if (cell->Level == 2 && rounds >= 3) {
        // Odd positions feed group 1, even ones group 2; SecondHalf picks the slots within the
        // group.
        const int g = cell->Position % 2 == 1 ? 1 : 2;
        const bool lower = cell->SecondHalf;
        if (rounds == 3) {
            out.append(panel.Repechage[g][3][lower ? 2 : 1]);
        } else {
            // With 5 rounds and the first half, e runs over 3 and 4 and gives [g][4][2] and
            // [g][5][2]; the line after the loop adds [g][5][1].
            for (int e = 3; e <= rounds - 1; ++e)
                out.append(panel.Repechage[g][e + 1][lower ? 4 : 2]);
            out.append(panel.Repechage[g][rounds][lower ? 3 : 1]);
        }
    }
    // Slots of the panel's table may be null; dropping them here lets Collect follow every entry
    // unchecked.
    out.removeAll(nullptr);
    return out;
}

void Collect(const TChessPanel& panel, const TSpR* cell, QList<TSpR*>& out) {
    for (TSpR* entry : EntriesFedBy(panel, cell)) {
        // A cell can be reached both through a parent and through a repechage entry. Skipping
        // listed ones keeps the result free of duplicates and ends the recursion.
        if (out.contains(entry)) continue;
        out.append(entry);
        Collect(panel, entry, out);
    }
    if (TSpR* parent = cell->Parent; parent && !out.contains(parent)) {
        out.append(parent);
        Collect(panel, parent, out);
    }
}

} // namespace

QList<TSpR*> LaterCells(const TChessPanel& panel, const TSpR* cell) {
    QList<TSpR*> out;
    if (cell) Collect(panel, cell, out);
    out.removeAll(const_cast<TSpR*>(cell));
    return out;
}

bool IsFoughtBout(const TSpR* cell) {
    // A cell decided with one child empty does not count. Child2 is read without a test, so a cell
    // with a Child1 must have both.
    return cell && cell->Decided && cell->Sportsman && cell->Child1 && cell->Child1->Sportsman &&
           cell->Child2->Sportsman;
}

int CountLaterResults(const TChessPanel& panel, const TSpR* cell) {
    int n = 0;
    for (const TSpR* c : LaterCells(panel, cell))
        if (IsFoughtBout(c)) ++n;
    return n;
}

// History

bool TBracketHistory::TState::SameBracket(const TState& other) const {
    // Generation is left out; DropIfUnchanged has already dropped records of another one.
    return Cells == other.Cells && PrizeList == other.PrizeList && PrizeHolders == other.PrizeHolders &&
           WrittenPlaces == other.WrittenPlaces && Places == other.Places;
}

TBracketHistory::TState TBracketHistory::Take(const TChessPanel& panel) {
    TState s;
    s.Generation = panel.Generation;
    s.Cells.reserve(panel.CellList.size());
    for (const TSpR* c : panel.CellList)
        s.Cells.push_back({c->Sportsman, c->OccupantName, c->Decided, c->Score1, c->Score2});
    s.PrizeList = panel.PrizeList;
    s.PrizeHolders = panel.PrizeHolders;
    s.WrittenPlaces = panel.WrittenPlaces;
    // Every sportsman's place is kept, not just those in WrittenPlaces, because a later decision
    // may write a place for someone who has none from the bracket yet.
    if (panel.BracketSportsmen)
        for (int i = 0; i < panel.BracketSportsmen->Count(); ++i) {
            TSp* sp = panel.BracketSportsmen->Items(i);
            s.Places.insert(sp, sp->GetPlace());
        }
    return s;
}

void TBracketHistory::DropStale(const TChessPanel& panel) {
    // Records are kept in order and a building only raises the generation: one stale record means all are.
    if (!States.empty() && States.back().Generation != panel.Generation) States.clear();
}

void TBracketHistory::Record(const TChessPanel& panel) {
    DropStale(panel);
    if (!panel.IsBuilt()) return;
    if (int(States.size()) >= MaxSteps) States.erase(States.begin());
    States.push_back(Take(panel));
}

void TBracketHistory::DropIfUnchanged(const TChessPanel& panel) {
    DropStale(panel);
    if (!States.empty() && States.back().SameBracket(Take(panel))) States.pop_back();
}

bool TBracketHistory::CanUndo(const TChessPanel& panel) const {
    // The generation is compared here too, since a const method cannot drop stale records itself.
    return panel.Interactive && panel.IsBuilt() && !States.empty() &&
           States.back().Generation == panel.Generation;
}

bool TBracketHistory::Undo(TChessPanel& panel) {
    DropStale(panel);
    if (!CanUndo(panel)) return false;
    const TState s = States.back();
    States.pop_back();
    // Cells are matched by index alone, so the counts must agree; this is checked before anything
    // in the panel changes.
    if (s.Cells.size() != size_t(panel.CellList.size())) return false;

    for (qsizetype i = 0; i < panel.CellList.size(); ++i) {
        TSpR* c = panel.CellList[i];
        const TCellState& was = s.Cells[size_t(i)];
        // The occupant goes in first, so the recorded name, decision and scores stand whatever
        // SetOccupant does to those fields.
        panel.SetOccupant(c, was.Sportsman);
        c->OccupantName = was.OccupantName;
        c->Decided = was.Decided;
        c->Score1 = was.Score1;
        c->Score2 = was.Score2;
    }
    panel.PrizeList = s.PrizeList;
    panel.PrizeHolders = s.PrizeHolders;

    // The places back as they stood, for everyone the bracket wrote a place for then or since.
    QList<TSp*> touched = s.WrittenPlaces.keys();
    // This needs the panel's current WrittenPlaces, so the snapshot's map may replace it only
    // after the places are put back.
    for (TSp* sp : panel.WrittenPlaces.keys())
        if (!touched.contains(sp)) touched.append(sp);
    for (TSp* sp : touched) {
        const auto was = s.Places.constFind(sp);
        if (was != s.Places.constEnd() && sp->GetPlace() != *was) sp->SetPlace(*was);
    }
    panel.WrittenPlaces = s.WrittenPlaces;

    // Cells, prizes and places must all be back by now, or the work file would get a half-restored
    // bracket.
    panel.EnableBouts();
    panel.SaveToWorkFile();
    return true;
}

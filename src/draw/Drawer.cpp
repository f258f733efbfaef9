#include "draw/Drawer.h"

#include "base/Common.h"
#include "base/Random.h"
#include "draw/Ambiguity.h"
#include "draw/NewDraw2.h"

#include <algorithm>
#include <limits>

namespace {
// The pull of a pair of weight w on the half of the partner placed there.
qint64 Pull(int w) {
    return qint64(w) * w + 1;
}

// Pulls add up; several pairs of weights near 2^31 stop at the largest pull there is.
qint64 AddPull(qint64 pressure, qint64 pull) {
    qint64 sum = 0;
    return __builtin_add_overflow(pressure, pull, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

int OtherHalf(int side) {
    return side == 1 ? 2 : 1;
}

// Restores the check flag however the run ends.
struct NoWriteScope {
    NoWriteScope(bool& noWrite, bool real) : NoWrite(noWrite) { NoWrite = !real; }
    ~NoWriteScope() { NoWrite = false; }
    bool& NoWrite;
};
} // namespace

QString TooManySportsmenText(int count) {
    return QStringLiteral(
               "Жеребьевка невозможна.\r\nСпортсменов в весовой категории: %1, допускается не более %2.")
        .arg(count)
        .arg(MaxDrawSportsmen);
}

// TStruct

TStruct::~TStruct() {
    delete Frontier;
}

void TStruct::Flip() {
    for (TSp* sp : List)
        sp->Side = OtherHalf(sp->Side);
    std::swap(Count1, Count2);
}

// TKnot

TKnot::TKnot(int pos, int level) : Pos(pos), Level(level) {}

TKnot::~TKnot() {
    ClearGroups();
}

void TKnot::ClearGroups() {
    qDeleteAll(Groups);
    Groups.clear();
}

// TTree

TTree::TTree(TCLineList* task, TSportsmenList* sportsmen, TRandom& random, IAmbiguityQuestion* question)
    : Task(task), Sportsmen(sportsmen), Generator(random), Question(question) {
    SportsmenCount = sportsmen ? sportsmen->Count() : 0;
    // A category above the bracket's size gets no knots; Execute refuses it.
    if (SportsmenCount > MaxDrawSportsmen) return;
    Depth = RoundsFor(SportsmenCount);
    for (int i = 0; i <= Depth; ++i) {
        const int count = PowersOfTwo[i];
        for (int j = 1; j <= count; ++j) {
            auto* k = new TKnot(j, i);
            Knots[i][j] = k;
            if (i == 0) continue;
            const int h = PowersOfTwo[i - 1];
            k->SecondHalf = j > h;
            if (j <= h) {
                k->Parent = Knots[i - 1][j];
                k->Parent->Child1 = k;
            } else {
                k->Parent = Knots[i - 1][j - h];
                k->Parent->Child2 = k;
                k->Twin = Knots[i][j - h];
                k->Twin->Twin = k;
            }
        }
    }
}

TTree::~TTree() {
    for (auto& level : Knots)
        for (TKnot*& k : level) {
            delete k;
            k = nullptr;
        }
}

TKnot* TTree::Knot(int level, int pos) const {
    if (level < 0 || level > 6 || pos < 1 || pos > MaxDrawSportsmen) return nullptr;
    return Knots[level][pos];
}

int TTree::PairWeight(const TSp* a, const TSp* b) const {
    return Task ? Task->PairWeight(a, b) : 0;
}

bool TTree::Execute(bool real) {
    // Refused before anything is touched: the bracket has room for 64 sportsmen.
    if (SportsmenCount > MaxDrawSportsmen) {
        ShowPlainMessage((Task ? Task->Ask() : Unanswered), TooManySportsmenText(SportsmenCount));
        return false;
    }
    NoWriteScope scope(NoWrite, real);
    try {
        TKnot* top = Top();
        top->Members.Clear();
        if (Sportsmen) top->Members.AddAll(*Sportsmen);
        top->Members.SortBySumWeight([this](const TSp* a, const TSp* b) { return PairWeight(a, b); });

        emit ProgressMax(PowersOfTwo[Depth] - 1);
        emit ProgressPosition(0);
        int position = 0;
        for (int i = 0; i < Depth; ++i) {
            for (int j = 1; j <= PowersOfTwo[i]; ++j) {
                emit ProgressPosition(++position);
                if (!Divide(Knots[i][j])) return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

void TTree::ResetKnot(TKnot* knot) {
    knot->Members.ResetForDraw(!NoWrite);
    knot->ClearGroups();
}

bool TTree::Divide(TKnot* knot) {
    for (;;) {
        ResetKnot(knot);
        for (int i = 0; i < knot->Members.Count(); ++i) {
            TSp* m = knot->Members.Items(i);
            if (m->Side == 0) GrowGroup(knot, m);
        }
        OrderGroups(knot);
        int s1 = 0, s2 = 0;
        if (Balance(knot, s1, s2)) break;
        if (AskAmbiguity(Question, [this] { emit Continuing(); })) return false;
        // Continuing: the pairs the draw can add, then the knot divided afresh. Even when no pair could be
        // added the next division may balance, since its halves fall at random; the question comes again
        // for as long as it does not, and "Коррекция задания" ends it.
        Resolve(knot, s1, s2);
    }
    Distribute(knot);
    return true;
}

void TTree::GrowGroup(TKnot* knot, TSp* first) {
    auto* g = new TStruct;
    knot->Groups.append(g);
    first->Side = Generator.Random(2) + 1;
    (first->Side == 1 ? g->Count1 : g->Count2) = 1;
    g->Frontier = new TSportsmenList;
    g->Frontier->Add(first);
    g->Current = first;
    for (;;) {
        TSp* c = g->Current;
        // Take in the member placed last and widen the frontier by its free partners.
        g->Add(c);
        g->Frontier->Remove(c);
        for (int i = 0; i < c->Partners->Count(); ++i) {
            TSp* p = c->Partners->Items(i);
            if (p->Side == 0 && !g->Frontier->Contains(p)) g->Frontier->Add(p);
        }
        if (g->Frontier->IsEmpty()) break;
        UpdatePartners(g, c);
        TSp* next = PickNext(g);
        next->Side = next->Anchor ? OtherHalf(next->Anchor->Side) : Generator.Random(2) + 1;
        (next->Side == 1 ? g->Count1 : g->Count2) += 1;
        g->Current = next;
    }
    delete g->Frontier;
    g->Frontier = nullptr;
}

void TTree::UpdatePartners(TStruct* g, TSp* c) {
    for (int i = 0; i < c->Partners->Count(); ++i) {
        TSp* p = c->Partners->Items(i);
        if (p->Side != 0) continue;
        const int w = PairWeight(c, p);
        qint64& pressure = c->Side == 1 ? p->Pressure1 : p->Pressure2;
        pressure = AddPull(pressure, Pull(w));
        // The half p must avoid: where its placed partners pull harder; with equal pulls the half with
        // fewer members of the group, so that p joins the larger one; with equal counts, at random.
        int avoid;
        if (p->Pressure1 > p->Pressure2)
            avoid = 1;
        else if (p->Pressure1 < p->Pressure2)
            avoid = 2;
        else if (g->Count1 > g->Count2)
            avoid = 2;
        else if (g->Count1 < g->Count2)
            avoid = 1;
        else
            avoid = Generator.Random(2) + 1;
        p->PickKey = 65535 - qint64(w) * w;
        // The anchor: a partner of p on that half, any of them. Partners outside the knot keep the half of
        // their own knot and count too.
        int candidates = 0;
        for (int k = 0; k < p->Partners->Count(); ++k)
            if (p->Partners->Items(k)->Side == avoid) ++candidates;
        p->Anchor = nullptr;
        if (candidates == 0) continue;
        int chosen = Generator.Random(candidates);
        for (int k = 0; k < p->Partners->Count(); ++k) {
            TSp* r = p->Partners->Items(k);
            if (r->Side != avoid) continue;
            if (chosen-- == 0) {
                p->Anchor = r;
                break;
            }
        }
    }
}

TSp* TTree::PickNext(TStruct* g) {
    const TSportsmenList& f = *g->Frontier;
    qint64 best = std::numeric_limits<qint64>::max();
    int count = 0;
    for (int i = 0; i < f.Count(); ++i) {
        const qint64 key = f.Items(i)->PickKey;
        if (key < best) {
            best = key;
            count = 1;
        } else if (key == best) {
            ++count;
        }
    }
    int chosen = Generator.Random(count);
    for (int i = 0; i < f.Count(); ++i) {
        TSp* sp = f.Items(i);
        if (sp->PickKey == best && chosen-- == 0) return sp;
    }
    return f.Items(0);
}

void TTree::OrderGroups(TKnot* knot) {
    // Smallest imbalance first; groups of equal imbalance in the reverse of their order of creation.
    QList<TStruct*>& g = knot->Groups;
    std::reverse(g.begin(), g.end());
    std::stable_sort(g.begin(), g.end(), [](const TStruct* a, const TStruct* b) {
        return std::abs(a->Imbalance()) < std::abs(b->Imbalance());
    });
}

bool TTree::Balance(TKnot* knot, int& s1, int& s2) {
    const QList<TStruct*>& groups = knot->Groups;
    s1 = 0;
    s2 = 0;
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        TStruct* g = groups[i];
        if (g->Imbalance() * (s1 - s2) > 0) g->Flip();
        s1 += g->Count1;
        s2 += g->Count2;
    }
    // Half 1 takes the extra sportsman of an odd knot.
    if (knot->Members.Count() % 2 == 1 && s1 < s2) {
        s1 = 0;
        s2 = 0;
        for (qsizetype i = groups.size() - 1; i >= 0; --i) {
            groups[i]->Flip();
            s1 += groups[i]->Count1;
            s2 += groups[i]->Count2;
        }
    }
    knot->Ambiguous = s1 - s2 < 0 || s1 - s2 > 1;
    return !knot->Ambiguous;
}

void TTree::Resolve(TKnot* knot, int s1, int s2) {
    if (knot->Groups.isEmpty() || !Task) return;
    int gap = std::abs(s1 - s2);
    // The hub: the first member of the most unbalanced group with the most partners.
    const TStruct* group = knot->Groups.last();
    TSp* hub = nullptr;
    for (int i = 0; i < group->Count(); ++i) {
        TSp* m = group->Items(i);
        if (m->Partners->Count() > 0 && (!hub || m->Partners->Count() > hub->Partners->Count())) hub = m;
    }
    if (!hub || hub->Partners->Count() < 2) return;
    // Copied: the pairs added below lengthen the partner lists.
    QList<TSp*> partners;
    for (int i = 0; i < hub->Partners->Count(); ++i)
        partners.append(hub->Partners->Items(i));
    const int f = int(partners.size());
    for (int k = 0; k + 2 <= f; k += 2) {
        for (int m = k + 1; m < f; ++m) {
            // A partner listed twice (a pair stored twice) is never paired with himself.
            if (partners[m] == partners[k] || Task->FindLine(partners[k], partners[m])) continue;
            Task->AddLine(partners[k], partners[m], ResolvedPairWeight);
            gap -= 2;
            break;
        }
        if (gap <= 1) break;
    }
}

void TTree::Distribute(TKnot* knot) {
    TKnot* c1 = knot->Child1;
    TKnot* c2 = knot->Child2;
    c1->Members.Clear();
    c2->Members.Clear();
    const bool leaves = knot->Level == Depth - 1;
    for (int i = 0; i < knot->Members.Count(); ++i) {
        TSp* m = knot->Members.Items(i);
        TKnot* child = m->Side == 1 ? c1 : c2;
        child->Members.Add(m);
        if (leaves && !NoWrite) m->SetStartNumber(child->Pos);
    }
}

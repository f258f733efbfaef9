#include "bracket/ChessPnl.h"

#include "base/Common.h"
#include "base/Text.h"
#include "bracket/BoutEntry.h"
#include "bracket/WorkBackup.h"
#include "sportsmen/Namesakes.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QSet>
#include <exception>

TAutoUpdateOff::TAutoUpdateOff(TChessPanel& panel) : Panel(panel), Previous(panel.AutoUpdate) {
    Panel.AutoUpdate = false;
}

TAutoUpdateOff::~TAutoUpdateOff() {
    Panel.AutoUpdate = Previous;
}

namespace {

const char* const PrizeLabels[6] = {"1.", "2.", "3.", "3.", "5.", "5."};
const char* const PrizePlaces[6] = {"1", "2", "3", "3", "5", "5"};

QString Unplaced() {
    return QStringLiteral("б/м");
}

QString ScoreText(int score1, int score2) {
    return QString::asprintf("%d   /   %d", score1, score2);
}

// Slots of a repechage round: one in round 1, two in rounds 2 and 3, four from round 4 on.
int SlotsInRound(int round) {
    return round == 1 ? 1 : round <= 3 ? 2 : 4;
}

// A score of a CHESS line: the trimmed text as a decimal integer.
bool ReadScore(const QString& text, int& score) {
    bool ok = false;
    score = Text::Trim(text).toInt(&ok, 10);
    return ok;
}

} // namespace

// Public operations nest (Assign runs UpdateStandings, which assigns the ladder entries, each ending with
// Refresh). The work file is written once, when the outermost operation ends, with the state it leaves.
class TChessPanel::TBatch {
public:
    explicit TBatch(TChessPanel& panel) : Panel(panel), Unwinding(std::uncaught_exceptions()) {
        ++Panel.BatchDepth;
    }
    ~TBatch() noexcept(false) {
        if (--Panel.BatchDepth > 0) return;
        const bool pending = Panel.SavePending;
        Panel.SavePending = false;
        if (pending && std::uncaught_exceptions() == Unwinding) Panel.SaveToWorkFile();
    }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

private:
    TChessPanel& Panel;
    int Unwinding;
};

TChessPanel::TChessPanel() {
    ResetPrizeList();
}

TChessPanel::~TChessPanel() = default;

int TChessPanel::CellCountFor(int rounds) {
    int main = (1 << (rounds + 1)) - 1;
    int repechage = 0;
    for (int r = 1; r <= rounds; ++r)
        repechage += SlotsInRound(r);
    return main + 2 * repechage;
}

// Structure

void TChessPanel::DestroyCells() {
    CellList.clear();
    Cells = {};
    Repechage = {};
    OwnedCells.clear();
}

void TChessPanel::CreateCells() {
    auto make = [this]() {
        OwnedCells.push_back(std::make_unique<TSpR>());
        TSpR* c = OwnedCells.back().get();
        CellList.append(c);
        return c;
    };
    for (int level = 0; level <= Rounds; ++level) {
        for (int j = 1; j <= (1 << level); ++j) {
            TSpR* c = make();
            c->Level = level;
            c->Position = j;
            c->Slot = j;
            c->Joint = level != Rounds;
            Cells[level][j] = c;
        }
    }
    // In a level the cells j and j + h meet; the winner goes to position j of the level above.
    for (int level = 1; level <= Rounds; ++level) {
        const int h = 1 << (level - 1);
        for (int j = 1; j <= h; ++j) {
            TSpR* a = Cells[level][j];
            TSpR* b = Cells[level][j + h];
            TSpR* parent = Cells[level - 1][j];
            a->Parent = b->Parent = parent;
            a->Opponent = b;
            b->Opponent = a;
            b->SecondHalf = true;
            parent->Child1 = a;
            parent->Child2 = b;
        }
    }
    for (int g = 1; g <= 2; ++g) {
        for (int r = 1; r <= Rounds; ++r) {
            for (int k = 1; k <= SlotsInRound(r); ++k) {
                TSpR* c = make();
                c->IsRepechage = true;
                c->Position = g;
                c->Level = r;
                c->Slot = k;
                Repechage[g][r][k] = c;
            }
        }
        for (int r = 1; r <= Rounds; ++r) {
            for (int k = 2; k <= SlotsInRound(r); k += 2) {
                TSpR* a = Repechage[g][r][k - 1];
                TSpR* b = Repechage[g][r][k];
                a->Opponent = b;
                b->Opponent = a;
                b->SecondHalf = true;
                if (r < 2) continue;
                // Up to round 4 the pairs 1-2 and 3-4 feed slots 1 and 2 of the round below; from round 5 on
                // they feed slots 1 and 3, beside the ladder entrants of slots 2 and 4.
                TSpR* parent = Repechage[g][r - 1][r <= 4 ? k / 2 : k - 1];
                a->Parent = b->Parent = parent;
                parent->Child1 = a;
                parent->Child2 = b;
            }
        }
        for (int r = 1; r <= Rounds; ++r)
            for (int k = 1; k <= SlotsInRound(r); ++k)
                Repechage[g][r][k]->Joint = Repechage[g][r][k]->Child1 != nullptr;
    }
}

void TChessPanel::ResetCells() {
    for (TSpR* c : CellList) {
        SetOccupant(c, nullptr);
        c->Score1 = 0;
        c->Score2 = 0;
        c->Enabled = false;
    }
}

// With two rounds (three or four sportsmen) no ladder climbs to slot 1 of a group's round 2, so it is
// decided empty from the start: the semifinal loser who enters slot 2 takes the group's third place by
// walkover, and a group that gets no semifinal loser ends decided and empty.
void TChessPanel::DecideUnfedSlots() {
    if (Rounds != 2) return;
    TAutoUpdateOff off(*this);
    for (int g = 1; g <= 2; ++g)
        Assign(Repechage[g][2][1], nullptr);
}

// The view holds every number 1..N; a bracket without a view asks its own list.
bool TChessPanel::FirstRoundFromNumbers() const {
    if (View) return View->StartNumbersComplete();
    const int n = BracketSportsmen ? BracketSportsmen->Count() : 0;
    if (n == 0) return false;
    QList<bool> seen(n + 1, false);
    for (int i = 0; i < n; ++i) {
        const int number = BracketSportsmen->Items(i)->GetStartNumber();
        if (number >= 1 && number <= n) seen[number] = true;
    }
    return !seen.mid(1).contains(false);
}

// The first round from the start numbers, when the view holds every number 1..N.
void TChessPanel::FillFirstRound() {
    if (!FirstRoundFromNumbers()) return;
    TAutoUpdateOff off(*this);
    const int n = BracketSportsmen ? BracketSportsmen->Count() : 0;
    for (int j = 1 << Rounds; j >= 1; --j)
        Assign(Cells[Rounds][j], j <= n ? BracketSportsmen->FindByStartNumber(j) : nullptr);
}

bool TChessPanel::Build(TSportsmenList* list, bool restore) {
    TBatch batch(*this);
    ++Generation;
    DestroyCells();
    WrittenPlaces.clear();
    BracketSportsmen = list;
    BuiltOnFrees = list ? list->FreedTimes() : 0;
    Names = list ? TCategoryNames(*list) : TCategoryNames();
    Interactive = Editable;
    ReadOnly = false;
    LastRestore = {};
    const int n = list ? list->Count() : 0;
    if (n > MaxSportsmen) {
        // Refused before any cell exists: nothing is shown and the saved bracket of the category stays.
        Rounds = 0;
        BracketSportsmen = nullptr;
        ResetPrizeList();
        if (ChessView) ChessView->LayOut(*this);
        ShowPlainMessage(Ask(), QStringLiteral("Участников в весовой категории: %1.\r\n"
                                               "\"Шахматка\" рассчитана не более чем на %2 участника.")
                                    .arg(n)
                                    .arg(MaxSportsmen));
        return false;
    }
    Rounds = RoundsFor(n);
    CreateCells();
    if (ChessView) ChessView->LayOut(*this);
    DecideUnfedSlots();
    FillFirstRound();
    if (restore) {
        TAutoUpdateOff off(*this);
        RestoreFromWorkFile();
    } else {
        ResetPrizeList();
    }
    Refresh();
    return true;
}

void TChessPanel::PlaceByStartNumbers() {
    if (!IsBuilt()) return;
    TBatch batch(*this);
    {
        TAutoUpdateOff off(*this);
        const int n = BracketSportsmen ? BracketSportsmen->Count() : 0;
        for (int i = 1; i <= n; ++i)
            Assign(Cells[Rounds][i], BracketSportsmen->FindByStartNumber(i));
        // Positions without a sportsman are decided as empty, so their partners go on by walkover even when
        // the view did not let Build fill the first round.
        for (int i = n + 1; i <= (1 << Rounds); ++i)
            Assign(Cells[Rounds][i], nullptr);
        ResetPrizeList();
    }
    Refresh();
}

// Progression

void TChessPanel::SetOccupant(TSpR* cell, TSp* sportsman) {
    cell->Sportsman = sportsman;
    cell->OccupantName = sportsman ? Names.Name(*sportsman) : QString();
    cell->Decided = false;
    QString text;
    if (sportsman)
        text = u' ' + (cell->IsRepechage || cell->Child1 ? cell->OccupantName : Names.Caption(*sportsman));
    if (text != cell->CellText) {
        cell->CellText = text;
        if (ChessView) ChessView->CellChanged(*cell);
    }
}

void TChessPanel::Assign(TSpR* cell, TSp* sportsman) {
    if (!cell) return;
    TBatch batch(*this);
    SetOccupant(cell, sportsman);
    cell->Decided = true;
    if (cell->Level < 3) UpdateStandings(cell);
    if (AutoUpdate) Refresh();
}

void TChessPanel::ClearResult(TSpR* cell) {
    if (!cell) return;
    TBatch batch(*this);
    if (cell->Parent) ClearResult(cell->Parent);
    SetOccupant(cell, nullptr);
    if (cell->Level < 3) UpdateStandings(cell);
    if (AutoUpdate) Refresh();
}

void TChessPanel::Refresh() {
    if (!AutoUpdate || !IsBuilt()) return;
    TBatch batch(*this);
    {
        TAutoUpdateOff off(*this);
        for (qsizetype i = 0; i < CellList.size(); ++i)
            AutoAdvance(CellList[i]);
    }
    EnableBouts();
    if (Editable) RequestSave();
}

void TChessPanel::AutoAdvance(TSpR* cell) {
    if (!cell->Child1) return;
    const TSpR* a = cell->Child1;
    const TSpR* b = cell->Child2;
    if (a->Decided && b->Decided && (!a->Sportsman || !b->Sportsman)) {
        // A walkover is no bout: it has no score, also where the cell held that of a bout taken back.
        cell->Score1 = 0;
        cell->Score2 = 0;
        Assign(cell, a->Sportsman ? a->Sportsman : b->Sportsman);
    }
}

void TChessPanel::EnableBouts() {
    for (TSpR* c : CellList)
        c->Enabled = c->Child1 && c->Child1->Sportsman && c->Child2->Sportsman;
    NotifyChanged();
}

TSp* TChessPanel::OpponentAt(const TSp* sportsman, int level) const {
    if (!sportsman || level < 1 || level > Rounds) return nullptr;
    TSp* result = nullptr;
    for (int j = 1; j <= (1 << level); ++j) {
        const TSpR* c = Cells[level][j];
        if (c && c->Sportsman == sportsman) result = c->Opponent->Sportsman;
    }
    return result;
}

void TChessPanel::UpdateStandings(TSpR* cell) {
    if (cell->IsRepechage) {
        if (cell->Level != 1) return;
        // The group's third place, and the fifth: the other contestant of the group's last bout. Without a
        // third place there is no fifth either (a cancelled last bout leaves both lines open).
        const int g = cell->Position;
        TSp* third = cell->Sportsman;
        TSp* fifth = nullptr;
        const TSpR* a = Repechage[g][2][1];
        const TSpR* b = Repechage[g][2][2];
        if (third && a && b && a->Sportsman && b->Sportsman)
            fifth = a->Sportsman == third ? b->Sportsman : a->Sportsman;
        const int thirdLine = g == 1 ? 2 : 3;
        const int fifthLine = g == 1 ? 4 : 5;
        SetPrizeLine(thirdLine, third);
        SetPrizeLine(fifthLine, fifth);
        if (third) WritePlace(third, thirdLine);
        if (fifth) WritePlace(fifth, fifthLine);
        SyncPlaces();
        return;
    }
    TSp* s = cell->Sportsman;
    switch (cell->Level) {
    case 0: {
        TSp* runnerUp = OpponentAt(s, 1);
        SetPrizeLine(0, s);
        SetPrizeLine(1, runnerUp);
        if (s) WritePlace(s, 0);
        if (runnerUp) WritePlace(runnerUp, 1);
        SyncPlaces();
        break;
    }
    case 1: {
        // The loser of a side's semifinal enters the other group's last repechage bout.
        if (Rounds < 2) return;
        TSpR* target = cell->Position == 1 ? Repechage[2][2][2] : Repechage[1][2][2];
        if (s)
            Assign(target, OpponentAt(s, 2));
        else
            ClearResult(target);
        break;
    }
    case 2: {
        // The sportsmen a semifinalist beat on his way enter his group's ladder, the first-round victim and
        // the second-round victim at the bottom, each later victim one round higher.
        if (Rounds < 3) return;
        const int g = cell->Position % 2 == 1 ? 1 : 2;
        const bool lower = cell->SecondHalf;
        QList<std::pair<TSpR*, int>> entries;
        if (Rounds == 3) {
            entries.append({Repechage[g][3][lower ? 2 : 1], 3});
        } else {
            for (int e = 3; e <= Rounds - 1; ++e)
                entries.append({Repechage[g][e + 1][lower ? 4 : 2], e});
            entries.append({Repechage[g][Rounds][lower ? 3 : 1], Rounds});
        }
        for (const auto& [target, level] : entries) {
            if (s)
                Assign(target, OpponentAt(s, level));
            else
                ClearResult(target);
        }
        break;
    }
    default:
        break;
    }
}

// Prize list and places

void TChessPanel::ResetPrizeList() {
    PrizeList.clear();
    for (const char* label : PrizeLabels)
        PrizeList.append(QString::fromLatin1(label));
    PrizeHolders = {};
    SyncPlaces();
    NotifyChanged();
}

void TChessPanel::SetPrizeLine(int index, TSp* sportsman) {
    PrizeList[index] = QString::fromLatin1(PrizeLabels[index]) + u' ' +
                       (sportsman ? Names.PlainCaption(*sportsman) : QString());
    PrizeHolders[index] = sportsman;
}

void TChessPanel::WritePlace(TSp* sportsman, int line) {
    if (ReadOnly) return;
    const QString place = QString::fromLatin1(PrizePlaces[line]);
    if (sportsman->GetPlace() != place) sportsman->SetPlace(place);
    WrittenPlaces[sportsman] = place;
}

// Keeps the places this bracket wrote in step with the prize list: a sportsman who no longer stands on any
// prize line gets "б/м" back (unless his place was changed by hand since), and one whose written place is
// not that of a line he stands on gets the place of his best line.
void TChessPanel::SyncPlaces() {
    if (ReadOnly) return;
    for (auto it = WrittenPlaces.begin(); it != WrittenPlaces.end();) {
        TSp* sp = it.key();
        QString best;
        bool writtenHeld = false;
        for (int i = 0; i < 6; ++i) {
            if (PrizeHolders[i] != sp) continue;
            if (best.isEmpty()) best = QString::fromLatin1(PrizePlaces[i]);
            if (it.value() == QLatin1String(PrizePlaces[i])) writtenHeld = true;
        }
        if (best.isEmpty()) {
            if (sp->GetPlace() == it.value()) sp->SetPlace(Unplaced());
            it = WrittenPlaces.erase(it);
            continue;
        }
        if (!writtenHeld) {
            sp->SetPlace(best);
            it.value() = best;
        }
        ++it;
    }
}

// Work file

QStringList TChessPanel::ChessLines() const {
    QStringList lines;
    lines.reserve(CellList.size());
    for (const TSpR* c : CellList) {
        if (c->Sportsman)
            lines.append(c->OccupantName + u';' + ScoreText(c->Score1, c->Score2) + u';');
        else
            lines.append(QStringLiteral("nil;"));
    }
    return lines;
}

QString TChessPanel::Category() const {
    if (WeightCategory) return *WeightCategory;
    return View ? View->CurrentWeightCategory : QString();
}

IPrompts& TChessPanel::Ask() const {
    return WorkFile ? WorkFile->FileState().Ask() : Unanswered;
}

void TChessPanel::RequestSave() {
    SavePending = true;
}

bool TChessPanel::SaveToWorkFile() {
    if (!WorkFile || !IsBuilt() || ReadOnly) return false;
    WorkFile->GetChessLines(Category()) = ChessLines();
    WorkFile->GetPrizeLines(Category()) = PrizeList;
    return WorkFile->Save();
}

void TChessPanel::ShowRestoreFailure() const {
    ShowPlainMessage(Ask(), QStringLiteral("Невозможно восстановить \"шахматку\".\r\n") +
                                QStringLiteral("Файл ") + (WorkFile ? WorkFile->FileName : QString()) +
                                QStringLiteral("\r\n отсутствует или поврежден."));
}

namespace {

// One CHESS line as read: a name with its scores, or nothing to restore ("nil;").
struct TChessEntry {
    bool Named = false;
    QString Name;
    int Score1 = 0;
    int Score2 = 0;
};

QString Shown(const QString& shortName) {
    return Text::Trim(shortName);
}

} // namespace

// The saved bracket is read against the bracket's own structure, so that a ShortName two sportsmen share
// never swaps them: the first round comes from the start numbers when they are complete; every later cell
// holds one of the two sportsmen of its children, the saved name choosing between them; a repechage entry
// slot holds the sportsman the progression puts there. A saved name that fits none of those fails the
// restore: the cell's sportsman is not the one the bracket was saved with.
bool TChessPanel::RestoreFromWorkFile() {
    LastRestore = {};
    PlacesBeforeRestore.clear();
    WrittenBeforeRestore.clear();
    if (!IsBuilt()) {
        LastRestore.Kind = TRestoreReport::TKind::NoBlock;
        return false;
    }
    TBatch batch(*this);
    TAutoUpdateOff off(*this);
    const QString category = Text::Trim(Category());

    const QStringList empty;
    const QStringList& lines = WorkFile ? WorkFile->GetChessLines(Category()) : empty;
    // A category the bracket was never saved for; a PRIZE block without its CHESS lines is damage.
    if (lines.isEmpty() && (!WorkFile || WorkFile->GetPrizeLines(Category()).isEmpty()))
        return RestoreFailed(TRestoreReport::TKind::NoBlock, QString());

    // The whole block is read before anything changes.
    QHash<const TSpR*, TChessEntry> entries;
    bool readable = lines.size() >= CellList.size();
    for (qsizetype i = 0; readable && i < CellList.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype semicolon = line.indexOf(u';');
        // The bracket writes "nil;" or a name with its scores for every cell: anything else is damage.
        if (semicolon < 0) {
            readable = false;
            break;
        }
        const QString name = line.left(semicolon);
        if (name == u"nil") continue;
        const qsizetype slash = line.indexOf(u'/', semicolon + 1);
        const qsizetype end = slash < 0 ? -1 : line.indexOf(u';', slash + 1);
        TChessEntry e{true, name, 0, 0};
        readable = end >= 0 && ReadScore(line.mid(semicolon + 1, slash - semicolon - 1), e.Score1) &&
                   ReadScore(line.mid(slash + 1, end - slash - 1), e.Score2);
        entries.insert(CellList[i], e);
    }
    if (!readable) return RestoreFailed(TRestoreReport::TKind::Damaged, QString());

    PlacesBeforeRestore.clear();
    if (BracketSportsmen)
        for (int i = 0; i < BracketSportsmen->Count(); ++i)
            PlacesBeforeRestore.insert(BracketSportsmen->Items(i), BracketSportsmen->Items(i)->GetPlace());
    WrittenBeforeRestore = WrittenPlaces;

    auto mismatch = [&](const QString& name) {
        return RestoreFailed(
            TRestoreReport::TKind::Mismatch,
            QStringLiteral("В сохранённой \"шахматке\" категории %1 записан участник \"%2\", которого нет на "
                           "этом месте по списку участников (возможно, его фамилия, имя или стартовый номер "
                           "изменены).")
                .arg(category, Shown(name)));
    };
    auto scores = [](TSpR* cell, const TChessEntry& e) {
        cell->Score1 = e.Score1;
        cell->Score2 = e.Score2;
    };
    // A cell above others: one of the two sportsmen of its children.
    auto fromChildren = [&](TSpR* cell) -> bool {
        const auto it = entries.constFind(cell);
        if (it == entries.cend()) return true;
        TSp* a = cell->Child1->Sportsman;
        TSp* b = cell->Child2->Sportsman;
        const bool isA = a && IsNamedBy(*a, it->Name);
        const bool isB = b && IsNamedBy(*b, it->Name);
        if (isA && isB && a != b) {
            RestoreFailed(
                TRestoreReport::TKind::Mismatch,
                QStringLiteral("В сохранённой \"шахматке\" категории %1 встречаются два участника с "
                               "одним кратким именем \"%2\": %3. Победителя их схватки по рабочему "
                               "файлу определить нельзя.")
                    .arg(category, Shown(it->Name), NamesakesText({a, b})));
            return false;
        }
        if (!isA && !isB) {
            mismatch(it->Name);
            return false;
        }
        Assign(cell, isA ? a : b);
        scores(cell, *it);
        return true;
    };

    // The first round.
    const int first = 1 << Rounds;
    if (FirstRoundFromNumbers()) {
        for (int j = 1; j <= first; ++j) {
            TSpR* cell = Cells[Rounds][j];
            const auto it = entries.constFind(cell);
            if (it == entries.cend()) continue;
            if (!cell->Sportsman || !IsNamedBy(*cell->Sportsman, it->Name)) return mismatch(it->Name);
            scores(cell, *it);
        }
    } else {
        // Without a complete draw only the saved names place the sportsmen; sportsmen who share a name
        // take its cells in the order of the list, and the desk says so.
        QSet<TSp*> placed;
        QStringList reported;
        for (int j = 1; j <= first; ++j) {
            TSpR* cell = Cells[Rounds][j];
            const auto it = entries.constFind(cell);
            if (it == entries.cend()) continue;
            const QList<TSp*> named =
                BracketSportsmen ? NamedBy(*BracketSportsmen, it->Name) : QList<TSp*>();
            TSp* chosen = nullptr;
            for (TSp* sp : named) {
                if (!placed.contains(sp)) {
                    chosen = sp;
                    break;
                }
            }
            if (!chosen) return mismatch(it->Name);
            if (named.size() > 1 && !reported.contains(it->Name)) {
                reported.append(it->Name);
                LastRestore.Warnings.append(
                    QStringLiteral("Стартовые номера категории %1 неполны, а краткое имя \"%2\" у нескольких "
                                   "участников: %3. Их места в первом круге \"шахматки\" восстановлены по "
                                   "порядку списка и могут быть перепутаны.")
                        .arg(category, Shown(it->Name), NamesakesText(named)));
            }
            placed.insert(chosen);
            Assign(cell, chosen);
            scores(cell, *it);
        }
    }
    // The main bracket level by level up to the winner; deciding the semifinalists and finalists fills
    // the repechage entry slots.
    for (int level = Rounds - 1; level >= 0; --level)
        for (int j = 1; j <= (1 << level); ++j)
            if (!fromChildren(Cells[level][j])) return false;
    // The repechage groups from their first round up to the third place.
    for (int g = 1; g <= 2; ++g) {
        for (int r = Rounds; r >= 1; --r) {
            for (int k = 1; k <= 4; ++k) {
                TSpR* cell = Repechage[g][r][k];
                if (!cell) continue;
                if (cell->Child1) {
                    if (!fromChildren(cell)) return false;
                    continue;
                }
                const auto it = entries.constFind(cell);
                if (it == entries.cend()) continue;
                if (!cell->Sportsman || !IsNamedBy(*cell->Sportsman, it->Name))
                    return mismatch(it->Name);
                scores(cell, *it);
            }
        }
    }

    // The prize list as it was saved; a short list keeps the bare labels for the missing lines. Who stands
    // on a line is the sportsman the cells put there when the line names him (two sportsmen may share the
    // ShortName, the team and the club), otherwise the first whose caption the line holds.
    const QStringList& prize = WorkFile->GetPrizeLines(Category());
    QHash<QString, TSp*> byCaption;
    if (BracketSportsmen)
        for (int i = BracketSportsmen->Count() - 1; i >= 0; --i) {
            TSp* sp = BracketSportsmen->Items(i);
            byCaption.insert(sp->GetPlainCaption(), sp);
            if (Names.IsNamesake(*sp)) byCaption.insert(Names.PlainCaption(*sp), sp);
        }
    for (int i = 0; i < 6; ++i) {
        const QString label = QString::fromLatin1(PrizeLabels[i]);
        PrizeList[i] = i < prize.size() ? prize[i] : label;
        const QString& text = PrizeList[i];
        PrizeHolders[i] = nullptr;
        if (!text.startsWith(label + u' ')) continue;
        const QString caption = text.mid(label.size() + 1);
        TSp* fromCells = PrizeHolderFromCells(i);
        PrizeHolders[i] = fromCells && (fromCells->GetPlainCaption() == caption ||
                                        Names.PlainCaption(*fromCells) == caption)
                              ? fromCells
                              : byCaption.value(caption);
    }
    for (int i = 5; i >= 0; --i)
        if (PrizeHolders[i]) WritePlace(PrizeHolders[i], i);
    SyncPlaces();
    NotifyChanged();
    if (!QuietRestore)
        for (const QString& w : std::as_const(LastRestore.Warnings))
            ShowPlainMessage(Ask(), w);
    return true;
}

// Who the cells put on a prize line, as UpdateStandings does.
TSp* TChessPanel::PrizeHolderFromCells(int line) const {
    if (line <= 1) {
        TSp* winner = Cells[0][1] ? Cells[0][1]->Sportsman : nullptr;
        return line == 0 ? winner : OpponentAt(winner, 1);
    }
    const int g = line % 2 == 0 ? 1 : 2;
    const TSpR* third = Repechage[g][1][1];
    if (!third || !third->Sportsman) return nullptr;
    if (line <= 3) return third->Sportsman;
    const TSpR* a = Repechage[g][2][1];
    const TSpR* b = Repechage[g][2][2];
    if (!a || !b || !a->Sportsman || !b->Sportsman) return nullptr;
    return a->Sportsman == third->Sportsman ? b->Sportsman : a->Sportsman;
}

// The bracket goes back to what it was before the restore began (places included), the person is told
// and, for a saved bracket, asked; then the bracket is the fresh one.
bool TChessPanel::RestoreFailed(TRestoreReport::TKind kind, const QString& detail) {
    LastRestore.Kind = kind;
    LastRestore.Detail = detail;
    LastRestore.Warnings.clear();
    ResetCells();
    if (!PlacesBeforeRestore.isEmpty()) {
        WrittenPlaces = WrittenBeforeRestore;
        for (auto it = PlacesBeforeRestore.cbegin(); it != PlacesBeforeRestore.cend(); ++it)
            if (it.key()->GetPlace() != it.value()) it.key()->SetPlace(it.value());
    }
    PlacesBeforeRestore.clear();
    WrittenBeforeRestore.clear();
    AfterFailedRestore();
    DecideUnfedSlots();
    FillFirstRound();
    ResetPrizeList();
    return false;
}

// A category without a saved bracket gets the fresh one as ever. A saved bracket that cannot be restored
// is replaced only when the person agrees, and only after a copy of the work file was made; otherwise the
// fresh bracket is shown for reading only and the saved one stays as it is.
void TChessPanel::AfterFailedRestore() {
    if (QuietRestore) return;
    if (LastRestore.Kind == TRestoreReport::TKind::NoBlock) {
        ShowRestoreFailure();
        return;
    }
    if (LastRestore.Kind == TRestoreReport::TKind::Damaged)
        ShowRestoreFailure();
    else
        ShowPlainMessage(Ask(), LastRestore.Detail);
    // Built for printing: nothing is written anyway.
    if (!Editable) return;
    const QString category = Text::Trim(Category());
    const Answer answer = Ask().Box(
        QString::fromUtf8(ApplicationTitle),
        QStringLiteral("Сохранённую \"шахматку\" категории %1 восстановить не удалось. Заменить её новой?")
            .arg(category),
        Icon::Question, Buttons::YesNo, Answer::No);
    if (answer == Answer::Yes) {
        const QString file = WorkFile ? WorkFile->FileName : QString();
        LastRestore.BackupFile = BackUpWorkFile(file, QDateTime::currentDateTime(),
                                                WorkFile ? WorkFile->FileState().Sync : Text::SyncToDisk);
        if (!LastRestore.BackupFile.isEmpty()) {
            ShowInfoBox(
                Ask(),
                QStringLiteral("Прежний рабочий файл сохранён в копии\r\n%1").arg(LastRestore.BackupFile));
            return;
        }
        ShowPlainMessage(Ask(),
                         QStringLiteral("Не удалось сделать копию рабочего файла\r\n%1\r\nСохранённая "
                                        "\"шахматка\" категории %2 оставлена без изменений, новая показана "
                                        "только для просмотра.")
                             .arg(file, category));
    }
    ReadOnly = true;
    Interactive = false;
}

// Bout results

QString TChessPanel::BoutCaption(const TSpR* cell) const {
    const QString base = QStringLiteral("Назначение победителя");
    if (cell->IsRepechage)
        return base + QStringLiteral("  (%1)").arg(
                          cell->Position == 1 ? QStringLiteral("Утешительные встречи, группа \"А\"")
                                              : QStringLiteral("Утешительные встречи, группа \"В\""));
    if (cell->Level == 0) return base + QStringLiteral("  ( финал )");
    return base + QStringLiteral("  ( 1/%1 финала )").arg(1 << cell->Level);
}

TBoutOutcome TChessPanel::DecideBout(TSpR* cell) {
    if (!cell || !ResultPrompt || !CellList.contains(cell) || !cell->Child1) return TBoutOutcome::None;
    TSp* first = cell->Child1->Sportsman;
    TSp* second = cell->Child2->Sportsman;
    if (!first || !second) return TBoutOutcome::None;

    const int generation = Generation;
    const TBoutAnswer answer =
        ResultPrompt->AskBoutResult({BoutCaption(cell), first, second, cell, CountLaterResults(*this, cell),
                                     Names.Caption(*first), Names.Caption(*second)});
    // A bracket built anew while the question was open has other cells.
    if (generation != Generation) return TBoutOutcome::None;

    TBatch batch(*this);
    switch (answer.Outcome) {
    case TBoutOutcome::Result: {
        if (answer.Winner != first && answer.Winner != second) return TBoutOutcome::None;
        // A new winner: what the old one reached above (the bouts he went on to, the ladders his victims
        // entered, his prize line) no longer stands.
        const bool changed = cell->Decided && cell->Sportsman != answer.Winner;
        const int later = changed ? CountLaterResults(*this, cell) : 0;
        if (later > 0 && (Ask().Box(QString(), ChangeResultQuestion(later), Icon::Question, Buttons::YesNo,
                                    Answer::No) != Answer::Yes ||
                          generation != Generation))
            return TBoutOutcome::None;
        History.Record(*this);
        if (changed) {
            TAutoUpdateOff off(*this);
            ClearResult(cell);
        }
        cell->Score1 = Max(answer.FirstScore, answer.SecondScore);
        cell->Score2 = Min(answer.FirstScore, answer.SecondScore);
        Assign(cell, answer.Winner);
        History.DropIfUnchanged(*this);
        return TBoutOutcome::Result;
    }
    case TBoutOutcome::Clear: {
        History.Record(*this);
        {
            TAutoUpdateOff off(*this);
            ClearResult(cell);
        }
        Refresh();
        History.DropIfUnchanged(*this);
        return TBoutOutcome::Clear;
    }
    case TBoutOutcome::None:
        break;
    }
    return TBoutOutcome::None;
}

void TChessPanel::NotifyChanged() {
    if (ChessView) ChessView->BracketChanged(*this);
}

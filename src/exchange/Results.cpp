#include "exchange/Results.h"

#include "base/Common.h"
#include "base/Text.h"
#include "bracket/BracketHistory.h"
#include "bracket/ChessPnl.h"
#include "sportsmen/CategoryRows.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// A row may be shorter than the column asked for; a missing cell then reads as an empty one, so
// callers need no length check of their own.
QString CellOf(const QStringList& row, int column) {
    return column < row.size() ? Text::Trim(row[column]) : QString();
}

// The place text that CategoryResults treats like an empty cell: a row holding it gets no entry in
// Places.
QString Unplaced() {
    return QStringLiteral("б/м");
}

// The first number of a category's name, and whether a "+" stands before it (the weight and above).
struct TWeightKey {
    bool HasNumber = false;
    qint64 Number = 0;
    bool Plus = false;
};

TWeightKey WeightKeyOf(const QString& name) {
    TWeightKey key;
    qsizetype i = 0;
    while (i < name.size() && !name[i].isDigit())
        ++i;
    if (i == name.size()) return key;
    key.HasNumber = true;
    key.Plus = QStringView(name).first(i).contains(u'+');
    for (; i < name.size() && name[i].isDigit() && key.Number < 1000000000; ++i)
        key.Number = key.Number * 10 + name[i].digitValue();
    return key;
}

bool WeightBefore(const QString& a, const TWeightKey& ka, const QString& b, const TWeightKey& kb) {
    if (ka.HasNumber != kb.HasNumber) return ka.HasNumber;
    if (ka.HasNumber) {
        if (ka.Number != kb.Number) return ka.Number < kb.Number;
        if (ka.Plus != kb.Plus) return kb.Plus;
    }
    const int c = Text::CompareNoCase(a, b);
    return c != 0 ? c < 0 : Text::CompareCp1251(a, b) < 0;
}

// The round of a bout as the result dialog's caption names it: the text inside its brackets.
QString RoundName(const TChessPanel& panel, const TSpR* cell) {
    const QString caption = panel.BoutCaption(cell);
    // The first opening and the last closing bracket are paired, so brackets inside the round's
    // name stay in it. A caption without such a pair is used whole.
    const qsizetype open = caption.indexOf(u'(');
    const qsizetype close = caption.lastIndexOf(u')');
    if (open < 0 || close <= open) return Text::Trim(caption);
    return Text::Trim(caption.mid(open + 1, close - open - 1));
}

// The order bouts are listed in: the main bracket from its first round up to the semifinals, the repechage
// groups from their first round up to the third place, the final.
QList<const TSpR*> BoutOrder(const TChessPanel& panel) {
    QList<const TSpR*> cells;
    // Level L has 2^L cells, numbered from 1. With Rounds = 3 this takes 8 cells, then 4, then 2;
    // level 0, the final, waits until the repechage is listed. Not every cell is a bout, so the
    // caller has to filter them.
    for (int level = panel.Rounds; level >= 1; --level)
        for (int j = 1; j <= (1 << level); ++j)
            cells.append(panel.Cells[level][j]);
    // Group 1 is listed completely before group 2, not round by round across both. Slots the
    // bracket does not use are null and are left out.
    for (int g = 1; g <= 2; ++g)
        for (int r = panel.Rounds; r >= 1; --r)
            for (int k = 1; k <= 4; ++k)
                if (panel.Repechage[g][r][k]) cells.append(panel.Repechage[g][r][k]);
    if (panel.Cells[0][1]) cells.append(panel.Cells[0][1]);
    return cells;
}

// The work file's categories by a hash of their case folding, so that the results of thousands of
// categories do not search the whole work file for each; the first of two names equal ignoring case wins,
// as TWorkFile::FindCategory finds it.
class TWorkIndex {
public:
    explicit TWorkIndex(const TWorkFile& work) {
        ByHash.reserve(work.Categories.size());
        for (const auto& c : work.Categories) {
            const quint64 h = Text::NoCaseHash(c->Name);
            if (!Find(c->Name, h)) ByHash.insert(h, c.get());
        }
    }
    const TWorkCategory* Find(const QString& trimmedName) const {
        return Find(trimmedName, Text::NoCaseHash(trimmedName));
    }

private:
    const TWorkCategory* Find(const QString& name, quint64 h) const {
        for (auto it = ByHash.constFind(h); it != ByHash.cend() && it.key() == h; ++it)
            if (Text::SameNoCase(it.value()->Name, name)) return it.value();
        return nullptr;
    }
    QMultiHash<quint64, const TWorkCategory*> ByHash;
};

TCategoryResults ResultsOf(const QString& name, const QList<QStringList>& own, const TWorkCategory* saved,
                           const TWorkFile& work);

} // namespace

QString TResultSportsman::FullName() const {
    // With one part missing the other is returned alone, without going through MakeFullName; with
    // both missing the result is empty.
    if (Name.isEmpty()) return Surname;
    if (Surname.isEmpty()) return Name;
    return MakeFullName(Surname, Name);
}

TResultSportsman TResultSportsman::FromRow(const QStringList& row) {
    TResultSportsman s;
    bool ok = false;
    const int number = ParseStartNumber(CellOf(row, ColStartNumber), &ok);
    // A failed parse and a number below 1 both become 0, so readers have a single value to test
    // for.
    s.StartNumber = ok && number > 0 ? number : 0;
    s.Surname = CellOf(row, ColSurname);
    s.Name = CellOf(row, ColName);
    s.Team = CellOf(row, ColTeam);
    s.Society = CellOf(row, ColSociety);
    s.BirthYear = CellOf(row, ColBirthYear);
    s.Rank = CellOf(row, ColRank);
    s.Coach = CellOf(row, ColCoach);
    return s;
}

QStringList TTournamentResults::Problems() const {
    QStringList out;
    for (const TCategoryResults& c : Categories)
        if (!c.Problem.isEmpty()) out.append(c.Problem);
    return out;
}

QList<QStringList> TableRows(const TKelGrid& table) {
    // Empty rows are kept here, unlike in TournamentRows; ResultCategories passes over them later
    // because they name no category.
    QList<QStringList> rows;
    rows.reserve(table.RowCount());
    for (int r = 1; r < table.RowCount(); ++r)
        rows.append(table.RowValues(r));
    return rows;
}

QList<QStringList> TournamentRows(const TKelStrGrid& view) {
    QList<QStringList> rows = view.Base->RowsOutsideView();
    for (int r = 1; r < view.RowCount(); ++r)
        if (!view.IsRowEmpty(r)) rows.append(view.RowValues(r));
    return rows;
}

QStringList ResultCategories(const QList<QStringList>& rows) {
    QStringList names;
    QSet<QString> seen;
    for (const QStringList& row : rows) {
        const QString category = CellOf(row, ColWeight);
        if (category.isEmpty() || seen.contains(category)) continue;
        seen.insert(category);
        names.append(category);
    }
    // Each name's weight read once, not at every comparison.
    struct TKeyed {
        QString Name;
        TWeightKey Key;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names)
        keyed.push_back({name, WeightKeyOf(name)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
        return WeightBefore(a.Name, a.Key, b.Name, b.Key);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        names[qsizetype(i)] = keyed[i].Name;
    return names;
}

TCategoryResults CategoryResults(const QString& category, const QList<QStringList>& rows,
                                 const TWorkFile& work) {
    const QString name = Text::Trim(category);
    QList<QStringList> own;
    for (const QStringList& row : rows)
        if (CellOf(row, ColWeight) == name) own.append(row);
    return ResultsOf(name, own, work.FindCategory(name), work);
}

namespace {

// The results of the category `name` (trimmed) over its own rows, in the order the tournament holds them;
// `saved` is its part of the work file, if any.
TCategoryResults ResultsOf(const QString& name, const QList<QStringList>& own, const TWorkCategory* saved,
                           const TWorkFile& work) {
    TCategoryResults out;
    out.Name = name;
    out.Sportsmen = int(own.size());

    // Who stands on each line of the prize list, by his index among `own`.
    std::array<int, 6> prizeRow;
    prizeRow.fill(-1);
    // Each sportsman as the results name him, made once for all his bouts and his place.
    QList<TResultSportsman> people;
    people.reserve(own.size());
    for (const QStringList& row : own)
        people.append(TResultSportsman::FromRow(row));

    if (saved && !own.isEmpty() && own.size() <= TChessPanel::MaxSportsmen) {
        // The bracket restored out of sight over rows of its own: it writes places into them, never into
        // the tournament, and with a work file of its own nothing is saved anywhere.
        TCategoryRows ownRows(own);
        TSportsmenList& list = ownRows.List;

        TWorkFile store;
        store.FileName = work.FileName;
        TWorkCategory& copy = store.GetCategory(out.Name);
        copy.Chess = saved->Chess;
        copy.Prize = saved->Prize;

        TChessPanel panel;
        panel.WorkFile = &store;
        panel.WeightCategory = &out.Name;
        panel.QuietRestore = true;
        if (panel.Build(&list, true)) {
            const TRestoreReport& restore = panel.LastRestore;
            if (restore.Kind == TRestoreReport::TKind::Restored) {
                QList<const TSpR*> fought;
                for (const TSpR* cell : BoutOrder(panel)) {
                    if (!IsFoughtBout(cell)) continue;
                    const TSp* first = cell->Child1->Sportsman;
                    const TSp* second = cell->Child2->Sportsman;
                    if (cell->Sportsman == first || cell->Sportsman == second) fought.append(cell);
                }
                // Made to their size: the results of thousands of categories are held together.
                out.Bouts.reserve(fought.size());
                for (const TSpR* cell : fought) {
                    const TSp* first = cell->Child1->Sportsman;
                    const TSp* second = cell->Child2->Sportsman;
                    TBoutResult bout;
                    bout.Round = RoundName(panel, cell);
                    bout.First = people[first->Row - 1];
                    bout.Second = people[second->Row - 1];
                    bout.FirstWon = cell->Sportsman == first;
                    bout.WinnerScore = cell->Score1;
                    bout.LoserScore = cell->Score2;
                    out.Bouts.append(bout);
                }
                for (int i = 0; i < 6; ++i)
                    if (const TSp* holder = panel.PrizeHolders[i]) prizeRow[i] = holder->Row - 1;
            } else if (restore.Kind != TRestoreReport::TKind::NoBlock) {
                out.Problem =
                    QStringLiteral("Сохранённую \"шахматку\" категории %1 восстановить не удалось: её "
                                   "схватки не выведены.")
                        .arg(out.Name);
                if (!restore.Detail.isEmpty()) out.Problem += u' ' + restore.Detail;
            }
        }
    }

    struct TEntry {
        int Index;
        int Prize; // the first prize line he stands on; 6 for none
        TPlaceResult Result;
    };
    QList<TEntry> entries;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const QString place = CellOf(own[i], ColPlace);
        if (place.isEmpty() || place == Unplaced()) continue;
        TEntry e{int(i), 6, {}};
        e.Result.Place = place;
        bool ok = false;
        const int number = place.toInt(&ok, 10);
        e.Result.PlaceNumber = ok && number > 0 ? number : 0;
        e.Result.Sportsman = people[i];
        for (int line = 0; line < 6; ++line)
            if (prizeRow[line] == i) {
                e.Prize = line;
                break;
            }
        entries.append(e);
    }
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        const int na = a.Result.PlaceNumber, nb = b.Result.PlaceNumber;
        if ((na > 0) != (nb > 0)) return na > 0;
        if (na != nb) return na < nb;
        if (na == 0) {
            const int c = Text::CompareNoCase(a.Result.Place, b.Result.Place);
            if (c != 0) return c < 0;
        }
        if (a.Prize != b.Prize) return a.Prize < b.Prize;
        const int s = Text::CompareNoCase(a.Result.Sportsman.Surname, b.Result.Sportsman.Surname);
        if (s != 0) return s < 0;
        const int n = Text::CompareNoCase(a.Result.Sportsman.Name, b.Result.Sportsman.Name);
        if (n != 0) return n < 0;
        return a.Index < b.Index;
    });
    out.Places.reserve(entries.size());
    for (const TEntry& e : entries)
        out.Places.append(e.Result);
    return out;
}

} // namespace

QList<TMedalRow> MedalTable(const QList<TMedal>& medals) {
    QList<TMedalRow> table;
    // Maps a trimmed team name to its position in `table`. Positions are stored, not references,
    // because an append may move the rows; they hold only until the sort below.
    QHash<QString, qsizetype> byTeam;
    for (const TMedal& m : medals) {
        // Tested before the team is looked up, so a team without a medal gets no row. A place that
        // is not a number arrives as 0 and drops out here too.
        if (m.Place < 1 || m.Place > 3) continue;
        const QString team = Text::Trim(m.Team);
        auto it = byTeam.constFind(team);
        if (it == byTeam.cend()) {
            it = byTeam.insert(team, table.size());
            table.append(TMedalRow{team});
        }
        TMedalRow& row = table[*it];
        (m.Place == 1 ? row.Gold : m.Place == 2 ? row.Silver : row.Bronze) += 1;
    }
    std::sort(table.begin(), table.end(), [](const TMedalRow& a, const TMedalRow& b) {
        // A lower medal counts only when the higher ones are equal: one gold alone stands above
        // five silver and five bronze.
        if (a.Gold != b.Gold) return a.Gold > b.Gold;
        if (a.Silver != b.Silver) return a.Silver > b.Silver;
        if (a.Bronze != b.Bronze) return a.Bronze > b.Bronze;
        const int c = Text::CompareNoCase(a.Team, b.Team);
        return c != 0 ? c < 0 : Text::CompareCp1251(a.Team, b.Team) < 0;
    });
    return table;
}

QList<TMedalRow> MedalTable(const QList<TCategoryResults>& categories) {
    QList<TMedal> medals;
    // Places are passed on unfiltered, as the other overload drops those without a medal. Two
    // sportsmen of one team who both took third place give it two bronzes.
    for (const TCategoryResults& c : categories)
        for (const TPlaceResult& p : c.Places)
            medals.append({p.Sportsman.Team, p.PlaceNumber});
    return MedalTable(medals);
}

TTournamentResults CollectResults(const QList<QStringList>& rows, const TWorkFile& work) {
    TTournamentResults out;
    // The rows of each category, gathered in one pass over the tournament.
    QHash<QString, QList<QStringList>> byCategory;
    for (const QStringList& row : rows) {
        const QString category = CellOf(row, ColWeight);
        if (!category.isEmpty()) byCategory[category].append(row);
    }
    const TWorkIndex index(work);
    const QStringList categories = ResultCategories(rows);
    out.Categories.reserve(categories.size());
    for (const QString& category : categories) {
        // Taken out of the map, so that each category's copies of its rows go when its results are made.
        const QList<QStringList> own = byCategory.take(category);
        out.Categories.append(ResultsOf(category, own, index.Find(category), work));
    }
    out.Medals = MedalTable(out.Categories);
    return out;
}

bool ReadTournamentResults(Text::TFileState& files, const QString& tournamentFile, TTournamentResults& out) {
    // Cleared before anything can fail, so after a false return the caller holds an empty result
    // and not that of an earlier call.
    out = {};
    if (!QFileInfo(tournamentFile).isFile()) {
        ShowPlainMessage(files.Ask(),
                         QStringLiteral("Файл \"") + tournamentFile + QStringLiteral("\" не найден."));
        return false;
    }
    TKelStrGrid view;
    view.Files = &files;
    if (!view.Base->ReadFile(tournamentFile)) return false;

    TWorkFile work;
    work.Files = &files;
    work.FileName = TWorkFile::NameFor(tournamentFile);
    if (QFileInfo::exists(work.FileName)) {
        QString text;
        const Text::ReadStatus st = Text::ReadCp1251(files, work.FileName, text);
        if (st == Text::ReadStatus::Refused) return false; // the reader has said why
        if (st != Text::ReadStatus::Ok) {
            ShowPlainMessage(files.Ask(), QStringLiteral("Ошибка чтения файла \"%1\".").arg(work.FileName));
            return false;
        }
        work.FromLines(Text::SplitLines(text));
    }
    out = CollectResults(TableRows(*view.Base), work);
    return true;
}

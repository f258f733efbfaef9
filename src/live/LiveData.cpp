/*
 * Reads a tournament file and its work file into plain data for display. ReadLiveResults loads the
 * table, splits its rows by weight category and, where the start numbers are complete, has
 * ReadBracket rebuild the bracket in a TChessPanel and copy out its cells, prize lines and state.
 * The panel's pointers are turned into list indexes on the way, so the data outlives the panel.
 * These indexes hold only while a category's Sportsmen and the rows given to ReadBracket are in
 * the same order. The medals of the categories are gathered along the way and totalled at the end.
 */
#include "live/LiveData.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "bracket/ChessPnl.h"
#include "sportsmen/CategoryRows.h"
#include "sportsmen/InformLists.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

QString CategoryStateText(TCategoryState state) {
    switch (state) {
    case TCategoryState::NotDrawn:
        return QStringLiteral("Жеребьёвка не проведена");
    case TCategoryState::Drawn:
        return QStringLiteral("Жеребьёвка проведена");
    case TCategoryState::InProgress:
        return QStringLiteral("Идут схватки");
    case TCategoryState::Finished:
        return QStringLiteral("Завершена");
    }
    // The switch has no default, so a compiler can warn about a state added without a text; this
    // line serves only values outside the enumeration.
    return QString();
}

QString CategoryStateKey(TCategoryState state) {
    switch (state) {
    case TCategoryState::NotDrawn:
        return QStringLiteral("notDrawn");
    case TCategoryState::Drawn:
        return QStringLiteral("drawn");
    case TCategoryState::InProgress:
        return QStringLiteral("inProgress");
    case TCategoryState::Finished:
        return QStringLiteral("finished");
    }
    return QString();
}

QList<TMedal> CategoryMedals(const TLiveCategory& category) {
    static constexpr int Places[4] = {1, 2, 3, 3};
    QList<TMedal> medals;
    // Only the first four prize lines carry medals. A line without a known sportsman is passed
    // over and the others keep their places: holders 4, -1, 7, -1 give a first and one third
    // place.
    for (int i = 0; i < 4 && i < category.Prizes.size(); ++i) {
        const int s = category.Prizes[i].Sportsman;
        if (s >= 0 && s < category.Sportsmen.size()) medals.append({category.Sportsmen[s].Team, Places[i]});
    }
    return medals;
}

namespace {

// A row may be shorter than the table; a missing cell reads as empty text.
QString Cell(const QStringList& row, int column) {
    return Text::Trim(column < row.size() ? row[column] : QString());
}

TLiveSportsman SportsmanOf(const QStringList& row) {
    TLiveSportsman s;
    // Assigns only the base part of the sportsman; the two fields added by TLiveSportsman are
    // filled below.
    static_cast<TResultSportsman&>(s) = TResultSportsman::FromRow(row);
    s.Place = Cell(row, ColPlace);
    s.ShortName = Text::Trim(MakeShortName(row.value(ColSurname), row.value(ColName)));
    return s;
}

// Start numbers 1..N, each once, as the bracket reads them.
bool StartNumbersComplete(const QList<TLiveSportsman>& sportsmen) {
    const qsizetype n = sportsmen.size();
    if (n == 0) return false;
    // One slot more than needed, so that a start number is its own index; the unused slot 0 is cut
    // off before the check.
    QList<bool> seen(n + 1, false);
    // With n sportsmen for n slots, a repeated or out-of-range number always leaves a gap: 1, 2, 2
    // never marks slot 3.
    for (const TLiveSportsman& s : sportsmen)
        if (s.StartNumber >= 1 && s.StartNumber <= n) seen[s.StartNumber] = true;
    return !seen.mid(1).contains(false);
}

// The category's bracket, restored out of sight from the work file: its cells, prize lines and state.
void ReadBracket(TLiveCategory& category, const QList<QStringList>& rows, TWorkFile& work) {
    TCategoryRows own(rows);
    TSportsmenList& list = own.List;
    // Maps each sportsman object to its position in the list, which is used as the index into
    // category.Sportsmen. The pointers belong to `own`, which therefore has to last until the end
    // of this function.
    QHash<const TSp*, int> index;
    for (int i = 0; i < list.Count(); ++i)
        index.insert(list.Items(i), i);

    TChessPanel panel;
    panel.WorkFile = &work;
    panel.WeightCategory = &category.Name;
    panel.QuietRestore = true;
    panel.Editable = false;
    // On failure the category keeps its defaults: no cells, no prize lines and the state NotDrawn.
    if (!panel.Build(&list, true)) {
        category.Problem = QStringLiteral("В категории больше %1 участников.").arg(TChessPanel::MaxSportsmen);
        return;
    }
    const TRestoreReport::TKind kind = panel.LastRestore.Kind;
    if (kind == TRestoreReport::TKind::Damaged || kind == TRestoreReport::TKind::Mismatch)
        category.Problem = QStringLiteral("Сохранённую \"шахматку\" прочитать не удалось, показана новая.");
    category.Rounds = panel.Rounds;

    // All cells are numbered before any is copied, because a cell's children may stand later in
    // the list than the cell itself.
    QHash<const TSpR*, int> cellIndex;
    for (int i = 0; i < panel.CellList.size(); ++i)
        cellIndex.insert(panel.CellList[i], i);
    // An empty cell and a sportsman not in the list both give -1.
    const auto sportsmanIndex = [&index](const TSp* s) { return s ? index.value(s, -1) : -1; };
    bool anyBout = false;
    for (const TSpR* c : std::as_const(panel.CellList)) {
        TLiveCell cell;
        cell.IsRepechage = c->IsRepechage;
        cell.Level = c->Level;
        cell.Position = c->Position;
        cell.Slot = c->Slot;
        cell.Sportsman = sportsmanIndex(c->Sportsman);
        cell.Decided = c->Decided;
        cell.Child1 = c->Child1 ? cellIndex.value(c->Child1, -1) : -1;
        cell.Child2 = c->Child2 ? cellIndex.value(c->Child2, -1) : -1;
        // A walkover is no bout: one contestant was missing.
        cell.Bout = c->Decided && c->Sportsman && c->Child1 && c->Child2 && c->Child1->Sportsman &&
                    c->Child2->Sportsman;
        // Scores are copied for a real bout only; a walkover leaves both at 0.
        if (cell.Bout) {
            cell.Score1 = c->Score1;
            cell.Score2 = c->Score2;
            anyBout = true;
        }
        category.Cells.append(cell);
    }
    const TSpR* winner = panel.Cells[0][1];
    category.Winner = winner ? cellIndex.value(winner, -1) : -1;
    // With a single round the repechage groups hold no bout: there is no third place to wait for.
    bool thirdsDecided = true;
    for (int g = 1; g <= 2; ++g) {
        // With fewer than two rounds this is null, so ThirdPlace stays -1 and thirdsDecided stays
        // true.
        const TSpR* third = panel.Rounds >= 2 ? panel.Repechage[g][1][1] : nullptr;
        if (!third) continue;
        category.ThirdPlace[g - 1] = cellIndex.value(third, -1);
        // One undecided group is enough to keep the category from being finished.
        thirdsDecided = thirdsDecided && third->Decided;
    }
    static const char* const Labels[6] = {"1.", "2.", "3.", "3.", "5.", "5."};
    // The line's text is kept even when no sportsman is matched to it, so it can still be shown.
    for (int i = 0; i < 6; ++i)
        category.Prizes.append({QString::fromLatin1(Labels[i]), sportsmanIndex(panel.PrizeHolders[i]),
                                panel.PrizeList.value(i)});

    // Finished is tested first and does not need a bout: a category decided by walkovers alone is
    // finished too. Walkovers without a decided final leave it at Drawn.
    if (winner && winner->Decided && winner->Sportsman && thirdsDecided)
        category.State = TCategoryState::Finished;
    else if (anyBout)
        category.State = TCategoryState::InProgress;
    else
        category.State = TCategoryState::Drawn;
}

} // namespace

TLiveResults ReadLiveResults(const QString& tournamentFile, const QString& workFile, const QString& title) {
    TLiveResults results;
    results.TournamentFile = tournamentFile;
    results.WorkFile = workFile;
    // A title of blanks counts as none, but a real one is kept as given, untrimmed.
    results.Title = Text::Trim(title).isEmpty() ? QFileInfo(tournamentFile).completeBaseName() : title;
    results.ReadAt = QDateTime::currentDateTime();

    // Only read: a file state of its own, no prompts (every question takes the safe answer).
    Text::TFileState files;
    QString text;
    const Text::ReadStatus status = Text::ReadCp1251OrUtf8(files, tournamentFile, text);
    if (status != Text::ReadStatus::Ok) {
        results.Problem = status == Text::ReadStatus::Missing
                              ? QStringLiteral("Файл турнира не найден.")
                              : QStringLiteral("Файл турнира прочитать не удалось.");
        return results;
    }
    TKelGrid table;
    table.AppendLines(text);
    // Lets go of the file's text, which is not needed once the table holds the rows.
    text = QString();
    table.RemoveEmptyAndDuplicateRows();

    TWorkFile work;
    work.FileName = workFile;
    // Without a work file Load is skipped and the brackets are built from an empty TWorkFile.
    if (!workFile.isEmpty() && QFileInfo(workFile).isFile()) work.Load();

    TInformLists lists;
    lists.Build(table);
    const TDistinctList& weights = lists.List(ModeWeights);
    QList<TMedal> medals;
    for (int w = 0; w < weights.Count(); ++w) {
        TLiveCategory category;
        category.Index = w;
        category.Name = weights.Item(w).Text;
        QList<QStringList> rows;
        for (int r = 1; r < table.RowCount(); ++r) {
            // The cell is trimmed before the comparison, so stray spaces around a weight do not
            // drop a sportsman from the category.
            if (table.IsRowEmpty(r) || Text::Trim(table.Cell(ColWeight, r)) != category.Name) continue;
            rows.append(table.RowValues(r));
            category.Sportsmen.append(SportsmanOf(rows.last()));
        }
        // A category that fails this test stays NotDrawn with its sportsmen listed, and having no
        // prize lines it adds no medals.
        if (StartNumbersComplete(category.Sportsmen) &&
            category.Sportsmen.size() <= TChessPanel::MaxSportsmen)
            ReadBracket(category, rows, work);
        // Has to come before the category is moved into the results, which may leave its lists
        // empty.
        medals += CategoryMedals(category);
        results.Categories.append(std::move(category));
    }
    results.Medals = MedalTable(medals);
    return results;
}

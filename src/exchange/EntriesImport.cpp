/*
 * Turns an entry list into a plan and then carries the plan out. Rows reach the planner through
 * Sink or Add; it looks for the heading row first, then files each later row with content as an
 * entry or a refusal. Finish has to follow the last row: it alone compares the entries with the
 * tournament and with each other, and until then Added and NewRows treat every entry as new.
 * ImportEntriesIntoView applies a finished plan to the grid, saves it, and only then passes the
 * rows to the dictionaries.
 */
#include "exchange/EntriesImport.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "sportsmen/CardFields.h"
#include "sportsmen/Dictionaries.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

#include <QFileInfo>
#include <QHash>

namespace {

// A message of the card as one line: its line breaks become blanks.
QString OneLine(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s.simplified();
}

// Indexes the fields directly, so the list must reach at least to ColCoach.
bool CardFieldsBlank(const QStringList& fields) {
    for (int c = ColSurname; c <= ColCoach; ++c)
        if (!Text::IsBlank(fields[c])) return false;
    return true;
}

} // namespace

int TEntriesPlan::Added() const {
    int n = 0;
    for (const TEntry& e : Entries)
        if (!e.Present) ++n;
    return n;
}

// Refused rows never enter Entries, so they are not counted here.
int TEntriesPlan::Skipped() const {
    return int(Entries.size()) - Added();
}

int TEntriesPlan::Repeats() const {
    int n = 0;
    for (const TEntry& e : Entries)
        if (e.RepeatOf > 0) ++n;
    return n;
}

QList<QStringList> TEntriesPlan::NewRows() const {
    QList<QStringList> rows;
    for (const TEntry& e : Entries)
        if (!e.Present) rows.append(e.Fields);
    return rows;
}

QString TEntriesPlan::Summary() const {
    return QStringLiteral("добавлено %1, пропущено %2, отклонено %3")
        .arg(Added())
        .arg(Skipped())
        .arg(Refusals.size());
}

QStringList TEntriesPlan::RefusalLines() const {
    QStringList lines;
    for (const TEntryRefusal& r : Refusals)
        lines.append(QStringLiteral("строка %1: %2").arg(r.Row).arg(r.Reason));
    return lines;
}

QString EntryKey(const QStringList& row) {
    QString key;
    for (const int c : {ColSurname, ColName, ColBirthYear, ColWeight}) {
        key += Text::Trim(row.value(c)).toCaseFolded();
        // The separator closes each part, so that "ab" + "c" and "a" + "bc" give different keys.
        key += u'\x1f';
    }
    return key;
}

// The plan is held by reference and emptied here, so it must outlive the planner and carries
// nothing over from an earlier import.
TEntriesPlanner::TEntriesPlanner(TEntriesPlan& plan) : Plan(plan) {
    Plan = TEntriesPlan();
}

TSheetRowSink TEntriesPlanner::Sink() {
    TSheetRowSink sink;
    // Both callbacks capture this planner, which must stay alive and in place while a reader uses
    // the sink.
    sink.Start = [this](bool date1904) { Start(date1904); };
    sink.Row = [this](TSheetRow&& row) { Add(std::move(row)); };
    return sink;
}

void TEntriesPlanner::Add(TSheetRow&& row) {
    if (HeadingFound) {
        AddEntry(row);
        return;
    }
    // The heading row is searched among the first hundred rows; rows after those without one wait for
    // nothing.
    if (RowsBefore >= 100) return;
    // Counts the rows handed over, not their spreadsheet numbers, so blank rows that a reader
    // leaves out do not use up the hundred.
    ++RowsBefore;
    Before.Rows.append(std::move(row));
    if (!IsEntriesHeadingRow(Before.Rows.last().Cells)) return;
    HeadingFound = true;
    const TSheetRow& heading = Before.Rows.last();
    Plan.HeadingRow = heading.Number;
    Plan.Columns = EntriesColumnsOf(heading.Cells);
    // Frees the rows kept so far; heading refers into them, so this must stay after its last use.
    Before = TEntriesSheet();
}

void TEntriesPlanner::AddEntry(const TSheetRow& row) {
    TEntry entry;
    entry.Row = row.Number;
    entry.Fields = EntryFields(row, Plan.Columns, Date1904);
    if (CardFieldsBlank(entry.Fields)) return; // nothing in the columns of the table
    const QString why = CheckCardFields(entry.Fields, nullptr, true);
    if (!why.isEmpty()) {
        Plan.Refusals.append({row.Number, OneLine(why)});
        return;
    }
    // The teams, clubs, categories and years of a long list are few texts held by many rows.
    for (QString& field : entry.Fields) {
        // QString shares its data implicitly: assigning the stored copy lets the field's own
        // duplicate buffer go.
        const auto known = Texts.constFind(field);
        if (known != Texts.cend())
            field = *known;
        else
            Texts.insert(field);
    }
    Plan.Entries.append(std::move(entry));
}

bool TEntriesPlanner::Finish(const QList<QStringList>& tournamentRows, QString& error) {
    // The set is only needed while rows arrive; the entries keep the shared texts alive
    // themselves.
    Texts = QSet<QString>();
    if (!HeadingFound) {
        Plan = TEntriesPlan();
        error =
            QStringLiteral("В списке не найдена строка заголовков: нужен столбец \"Фамилия\" (или \"ФИО\") "
                           "и другие столбцы таблицы спортсменов (\"Имя\", \"Команда\", \"Весовая "
                           "категория\", ...).");
        return false;
    }
    // The sportsmen met so far by the hash of their keys: the tournament's rows (by their index) and the
    // entries added (by theirs after those), so that no key is held; a sportsman named twice in the list is
    // added once, and the later row names the earlier one.
    const qsizetype held = tournamentRows.size();
    // One index covers both lists: with 2 tournament rows, 0 and 1 are theirs and 2 is the first
    // entry.
    const auto keyOf = [&](qsizetype i) {
        return EntryKey(i < held ? tournamentRows[i] : Plan.Entries[i - held].Fields);
    };
    QMultiHash<size_t, qsizetype> seen;
    seen.reserve(held + Plan.Entries.size());
    for (qsizetype i = 0; i < held; ++i)
        seen.insert(qHash(EntryKey(tournamentRows[i])), i);
    for (qsizetype e = 0; e < Plan.Entries.size(); ++e) {
        const QString key = EntryKey(Plan.Entries[e].Fields);
        const size_t h = qHash(key);
        qsizetype match = -1;
        // Equal hashes do not prove equal keys, so each candidate's key is rebuilt and compared
        // before it counts as a match.
        for (auto it = seen.constFind(h); match < 0 && it != seen.cend() && it.key() == h; ++it)
            if (keyOf(it.value()) == key) match = it.value();
        TEntry& entry = Plan.Entries[e];
        entry.Present = match >= 0;
        if (match >= held) entry.RepeatOf = Plan.Entries[match - held].Row;
        // Only the first occurrence is stored, so a third mention also names the first. With held
        // = 2 and the same new sportsman in rows 5 and 9 as the first two entries, row 5 is stored
        // as 2, and row 9 matches 2 and gets RepeatOf = 5.
        if (match < 0) seen.insert(h, held + e);
    }
    return true;
}

bool PlanEntries(const TEntriesSheet& sheet, const QList<QStringList>& tournamentRows, TEntriesPlan& plan,
                 QString& error) {
    TEntriesPlanner planner(plan);
    planner.Start(sheet.Date1904);
    // Copies each row on purpose: the sheet is const, while Add takes the row over.
    for (TSheetRow row : sheet.Rows)
        planner.Add(std::move(row));
    return planner.Finish(tournamentRows, error);
}

bool AddEntriesToDictionaries(TDeskIo& io, const QList<QStringList>& rows) {
    TCardDictionaries dictionaries(io);
    bool ok = true;
    for (const int number : {int(DictTeams), int(DictSocieties), int(DictWeights)}) {
        const QString path = DictionaryPath(io, number);
        QStringList& list = dictionaries.List(number);
        // A missing dictionary starts empty; one that is there but cannot be read is not written over.
        if (!ReadDictionary(io.Files, path, list) && QFileInfo::exists(path)) continue;
        // Teams and weight categories are put in their sorted place, which needs a sorted list;
        // clubs keep the file's order.
        if (number != DictSocieties) SortNoCase(list);
        QSet<QString> known;
        for (const QString& entry : list)
            known.insert(entry.toCaseFolded());
        const qsizetype before = list.size();
        const int column = number == DictTeams ? ColTeam : number == DictSocieties ? ColSociety : ColWeight;
        for (const QStringList& row : rows) {
            const QString value = Text::Trim(row.value(column));
            if (value.isEmpty() || known.contains(value.toCaseFolded())) continue;
            known.insert(value.toCaseFolded());
            QString typed[3];
            // The offset from DictTeams picks the slot, so the three numbers must stay within 0 to
            // 2 of it and match the order of AddTyped's arguments.
            typed[number - DictTeams] = value;
            dictionaries.AddTyped(typed[0], typed[1], typed[2]);
        }
        // Written only when the list grew; sorting alone does not count. The write stands before
        // "&& ok" so that an earlier failure does not stop later dictionaries from being written.
        if (list.size() != before) ok = WriteDictionary(io.Files, path, list) && ok;
    }
    return ok;
}

// The rows are not compared with the grid again, so the plan must have been finished against the
// rows the tournament holds now.
bool ImportEntriesIntoView(TKelStrGrid& view, const TEntriesPlan& plan, TDeskIo& io) {
    const QList<QStringList> rows = plan.NewRows();
    if (rows.isEmpty()) return true;
    TKelBaseGrid& base = *view.Base;
    base.MergeView();
    base.BeginUpdate();
    for (const QStringList& row : rows)
        base.AppendRow(row);
    base.EndUpdate();
    base.ShowAll();
    // On a failed save the rows are already in the base table, but the dictionaries stay
    // untouched.
    if (!view.Save()) return false;
    AddEntriesToDictionaries(io, rows);
    return true;
}

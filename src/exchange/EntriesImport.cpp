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
        key += u'\x1f';
    }
    return key;
}

bool PlanEntries(const TEntriesSheet& sheet, const QList<QStringList>& tournamentRows, TEntriesPlan& plan,
                 QString& error) {
    plan = TEntriesPlan();
    const int heading = FindEntriesHeadingRow(sheet);
    if (heading < 0) {
        error =
            QStringLiteral("В списке не найдена строка заголовков: нужен столбец \"Фамилия\" (или \"ФИО\") "
                           "и другие столбцы таблицы спортсменов (\"Имя\", \"Команда\", \"Весовая "
                           "категория\", ...).");
        return false;
    }
    plan.HeadingRow = sheet.Rows[heading].Number;
    plan.Columns = EntriesColumnsOf(sheet.Rows[heading].Cells);

    QSet<QString> present;
    present.reserve(tournamentRows.size());
    for (const QStringList& row : tournamentRows)
        present.insert(EntryKey(row));
    // The sportsmen the list has named so far, with the row that named each first.
    QHash<QString, int> listed;
    listed.reserve(sheet.Rows.size());

    plan.Entries.reserve(sheet.Rows.size());
    for (qsizetype i = heading + 1; i < sheet.Rows.size(); ++i) {
        const TSheetRow& row = sheet.Rows[i];
        TEntry entry;
        entry.Row = row.Number;
        entry.Fields = EntryFields(row, plan.Columns, sheet.Date1904);
        if (CardFieldsBlank(entry.Fields)) continue; // nothing in the columns of the table
        const QString why = CheckCardFields(entry.Fields, nullptr, true);
        if (!why.isEmpty()) {
            plan.Refusals.append({row.Number, OneLine(why)});
            continue;
        }
        // A sportsman named twice in the list is added once.
        const QString key = EntryKey(entry.Fields);
        entry.Present = present.contains(key);
        if (!entry.Present) {
            const auto first = listed.constFind(key);
            if (first != listed.cend()) {
                entry.Present = true;
                entry.RepeatOf = first.value();
            } else {
                listed.insert(key, row.Number);
            }
        }
        plan.Entries.append(std::move(entry));
    }
    return true;
}

bool AddEntriesToDictionaries(TDeskIo& io, const QList<QStringList>& rows) {
    TCardDictionaries dictionaries(io);
    bool ok = true;
    for (const int number : {int(DictTeams), int(DictSocieties), int(DictWeights)}) {
        const QString path = DictionaryPath(io, number);
        QStringList& list = dictionaries.List(number);
        // A missing dictionary starts empty; one that is there but cannot be read is not written over.
        if (!ReadDictionary(io.Files, path, list) && QFileInfo::exists(path)) continue;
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
            typed[number - DictTeams] = value;
            dictionaries.AddTyped(typed[0], typed[1], typed[2]);
        }
        if (list.size() != before) ok = WriteDictionary(io.Files, path, list) && ok;
    }
    return ok;
}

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
    if (!view.Save()) return false;
    AddEntriesToDictionaries(io, rows);
    return true;
}

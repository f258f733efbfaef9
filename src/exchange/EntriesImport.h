#pragma once
// Entries from a spreadsheet into a tournament: every row of the list below its headings passes the card's
// checks and becomes a desk row with start number 0 and place "б/м"; a row that fails is refused, named by
// its row number and the reason; a sportsman the tournament already holds (surname, name, year of birth and
// weight category equal ignoring case) is skipped, and the tournament's row stays as it is, as is a row that
// repeats an earlier row of the list. Teams, clubs and weight categories of the rows added go into the
// dictionaries.
#include "base/DeskIo.h"
#include "exchange/EntriesColumns.h"
#include "exchange/EntriesReader.h"
#include "exchange/Results.h" // TournamentRows

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TKelStrGrid;

// A row of the list that passed the checks.
struct TEntry {
    int Row = 0;          // as the spreadsheet numbers it
    QStringList Fields;   // the ten cells of the desk row
    bool Present = false; // the tournament or an earlier row of the list holds the sportsman: skipped
    int RepeatOf = 0;     // the earlier row of the list that holds him (as the spreadsheet numbers it); 0: none
};

struct TEntryRefusal {
    int Row = 0;
    QString Reason; // one line
};

// What an import of a list into a tournament does, decided before anything is written.
struct TEntriesPlan {
    TEntriesColumns Columns;
    int HeadingRow = 0; // the number of the heading row
    QList<TEntry> Entries;
    QList<TEntryRefusal> Refusals;

    int Added() const;
    int Skipped() const;
    // Of the skipped, those that repeat an earlier row of the list.
    int Repeats() const;
    // The rows to add, in the list's order.
    QList<QStringList> NewRows() const;
    // "добавлено N, пропущено M, отклонено R"
    QString Summary() const;
    // "строка K: <причина>", one per refused row.
    QStringList RefusalLines() const;
};

// The key under which a sportsman is the same sportsman for an import: surname, name, year of birth and
// weight category, trimmed, case folded.
QString EntryKey(const QStringList& row);

// Plans the import of a sheet into a tournament holding `tournamentRows` (desk rows). False with the reason
// in `error` when the sheet has no heading row.
bool PlanEntries(const TEntriesSheet& sheet, const QList<QStringList>& tournamentRows, TEntriesPlan& plan,
                 QString& error);

// Plans an import as a reader hands the rows of a sheet over, so that the sheet is never held whole: the
// rows before the heading row are kept until it comes (among the first hundred rows), every row after it
// becomes an entry or a refusal at once, and the entries keep each text once for all the entries that
// hold it. PlanEntries in pieces.
class TEntriesPlanner {
public:
    explicit TEntriesPlanner(TEntriesPlan& plan);
    // The sink to hand to ReadEntriesRows.
    TSheetRowSink Sink();
    void Start(bool date1904) { Date1904 = date1904; }
    void Add(TSheetRow&& row);
    // After the last row: marks the entries the tournament holds already, and those named earlier in the
    // list. False with the reason in `error` when no heading row came.
    bool Finish(const QList<QStringList>& tournamentRows, QString& error);

private:
    void AddEntry(const TSheetRow& row);
    TEntriesPlan& Plan;
    bool Date1904 = false;
    bool HeadingFound = false;
    int RowsBefore = 0;
    TEntriesSheet Before; // the rows up to the heading row
    QSet<QString> Texts;
};

// Adds the teams, clubs and weight categories of the rows to the dictionaries "Command.lst", "Society.lst"
// and "Weight.lst" in the program's folder, as the card adds what is typed into it: a new team or weight
// category in its sorted place, a new club at the end. A dictionary that exists but cannot be read is left
// alone. False when a dictionary could not be written.
bool AddEntriesToDictionaries(TDeskIo& io, const QList<QStringList>& rows);

// The desk's import: the view's edits go back into the base table, the new rows are added to it, the whole
// tournament is shown and saved to its file at once, and the dictionaries learn the new teams, clubs and
// weight categories.
// True when the tournament file was written (nothing to add writes nothing and is true).
bool ImportEntriesIntoView(TKelStrGrid& view, const TEntriesPlan& plan, TDeskIo& io);

#pragma once
// The results of a tournament written out for spreadsheets: one .xlsx workbook of three sheets ("Места",
// "Схватки", "Медали"), or three .csv files (OUT.csv the places, "OUT-схватки.csv" the bouts and
// "OUT-медали.csv" the medals beside it) in UTF-8 with a byte order mark, fields separated by ";" and quoted
// where they must be. Every file is written whole or not at all.
#include "base/Prompts.h"
#include "base/TextFile.h"
#include "exchange/Results.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The three tables of the results: the headings and the rows, a cell being a QString or, where it holds a
// number, an int.
struct TResultsTable {
    QString Title; // the sheet's name
    QStringList Headings;
    QList<QVariantList> Rows;
};
TResultsTable PlacesTable(const TTournamentResults& results);
TResultsTable BoutsTable(const TTournamentResults& results);
TResultsTable MedalsTable(const TTournamentResults& results);

enum class TResultsFormat { None, Xlsx, Csv };
// The format an output file's extension names (.xlsx or .csv, in any letter case); None for another.
TResultsFormat ResultsFormatOf(const QString& path);

// The files a CSV output makes of OUT.csv: OUT.csv, "OUT-схватки.csv", "OUT-медали.csv".
QStringList CsvResultFiles(const QString& path);

// True when writing the results to `path` would write over the tournament file or its work file, which
// the results are only read from.
bool ResultsOverwriteTournament(const QString& path, const QString& tournamentFile);

// One table as CSV: the byte order mark, the headings and the rows, ";" between fields, CR LF after each
// line; a field holding ";", a double quote, CR or LF is quoted, its quotes doubled.
QByteArray CsvBytes(const TResultsTable& table);

// Writes the results to `path` in the format its extension names. The files written go to `written`
// (absolute paths). False, with the desk told which file and why, when a file could not be written; files
// written before it stay.
bool WriteResults(Text::TFileState& files, const TTournamentResults& results, const QString& path,
                  QStringList* written = nullptr);

// The desk's "Экспорт результатов...": asks where to (an .xlsx or .csv file, proposed beside the
// tournament file under its name), collects the results of the rows and the work file and writes them
// there; says what it wrote, and which saved brackets could not be restored. False when nothing was chosen
// or a file could not be written.
bool ExportResults(Text::TFileState& files, const QList<QStringList>& rows, const TWorkFile& work,
                   const QString& tournamentFile, QStringList* written = nullptr);

#pragma once
// The results of a tournament as they leave the desk: per weight category the places of the place column in
// the order of the prize list, every bout fought in the bracket, and the medal table of the teams. Read from
// the rows of the tournament and its work file, never writing either; the brackets are restored out of sight.
//
// Plain values only, so that whatever shows results (the export to spreadsheets, the results pages) takes
// the same places, bouts and medals.
#include "base/TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>

class TKelGrid;
class TKelStrGrid;
class TWorkFile;

// A sportsman as the results name him: the cells of his row, trimmed.
struct TResultSportsman {
    int StartNumber = 0; // 0 when the cell holds no start number (none, or not above 0)
    QString Surname;
    QString Name;
    QString Team;
    QString Society;
    QString BirthYear;
    QString Rank;
    QString Coach;

    // "Surname Name".
    QString FullName() const;
    static TResultSportsman FromRow(const QStringList& row);
    bool operator==(const TResultSportsman&) const = default;
};

// One line of a category's places.
struct TPlaceResult {
    QString Place;       // the place column as it stands ("1", "3", ...)
    int PlaceNumber = 0; // the place as a number; 0 when the column holds none
    TResultSportsman Sportsman;
};

// One bout: the two contestants in the order of the bracket, who won and the score.
struct TBoutResult {
    QString Round; // as the result dialog names it: "1/4 финала", "финал", "Утешительные встречи, группа "А""
    TResultSportsman First;
    TResultSportsman Second;
    bool FirstWon = true;
    int WinnerScore = 0;
    int LoserScore = 0;

    const TResultSportsman& Winner() const { return FirstWon ? First : Second; }
    const TResultSportsman& Loser() const { return FirstWon ? Second : First; }
};

struct TCategoryResults {
    QString Name;
    int Sportsmen = 0;
    // The sportsmen with a place, by place; the two third and the two fifth places as the prize list holds
    // them (group "А" first), the rest by surname and name.
    QList<TPlaceResult> Places;
    // The main bracket from its first round to the semifinals, the repechage groups "А" and "В" from their
    // first round to the third place, the final last. Walkovers are not bouts.
    QList<TBoutResult> Bouts;
    // A saved bracket that could not be restored: why; its bouts are left out.
    QString Problem;
};

// One team of the medal table: the gold (1st), silver (2nd) and bronze (3rd) places of its sportsmen.
struct TMedalRow {
    QString Team;
    int Gold = 0;
    int Silver = 0;
    int Bronze = 0;
    bool operator==(const TMedalRow&) const = default;
};

struct TTournamentResults {
    QList<TCategoryResults> Categories;
    QList<TMedalRow> Medals;
    // The problems of the categories, one line each.
    QStringList Problems() const;
};

// The rows of a table (the heading row left out), and those of the tournament a desk's view has open as a
// save would write them: the base table's rows outside the view, then the view's, edits not yet saved
// included, empty rows left out.
QList<QStringList> TableRows(const TKelGrid& table);
QList<QStringList> TournamentRows(const TKelStrGrid& view);

// The weight categories of the rows (trimmed, each once, a row without one belongs to none) in the order of
// their weights: by the first number of the name ("+100 кг" after "100 кг"), names without one last, then
// by name ignoring case.
QStringList ResultCategories(const QList<QStringList>& rows);

// The results of one category: `rows` are the tournament's rows (those of other categories are passed over)
// in the order the tournament holds them; `work` is read only.
TCategoryResults CategoryResults(const QString& category, const QList<QStringList>& rows,
                                 const TWorkFile& work);

// One medal won: the team of the "Команда" column and the place 1, 2 or 3.
struct TMedal {
    QString Team;
    int Place = 0;
};

// The medal table: one row per team that won a medal (places other than 1, 2 and 3 count nothing), by
// gold, then silver, then bronze, most first, then by the team's name ignoring case.
QList<TMedalRow> MedalTable(const QList<TMedal>& medals);
// The medal table of the categories' places.
QList<TMedalRow> MedalTable(const QList<TCategoryResults>& categories);

// The whole tournament: every category of ResultCategories with its results, and the medal table.
TTournamentResults CollectResults(const QList<QStringList>& rows, const TWorkFile& work);

// Reads the tournament file and its work file (the tournament's name with the extension .wrk, beside it; a
// missing one means no bracket was saved yet) and collects the results; neither file is written. False,
// with the desk told which file and why, when either cannot be read.
bool ReadTournamentResults(Text::TFileState& files, const QString& tournamentFile, TTournamentResults& out);

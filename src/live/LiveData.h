#pragma once
// What the results pages show, read from a tournament file and its work file without writing either: the
// weight categories with their counts and state, each category's bracket with its two repechage groups and
// its prize list, and the medal table by team. The brackets are restored by the bracket model itself, out of
// sight (nothing is asked, told or saved).
#include "exchange/Results.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// How far a weight category has come.
enum class TCategoryState {
    NotDrawn,   // the start numbers are not 1..N
    Drawn,      // the start numbers are 1..N, no bout decided yet
    InProgress, // at least one bout decided
    Finished,   // the final and every third place decided
};

// The state as the pages name it, and as the JSON names it.
QString CategoryStateText(TCategoryState state);
QString CategoryStateKey(TCategoryState state);

// A sportsman as the results name him, with his place cell and his short name as the bracket shows it.
struct TLiveSportsman : TResultSportsman {
    QString Place;
    QString ShortName;
};

// One cell of a bracket.
struct TLiveCell {
    bool IsRepechage = false;
    int Level = 0;      // main bracket: 0 (the winner) .. Rounds (the first round); repechage: the round
    int Position = 0;   // main bracket: the position; repechage: the group, 1 = "А", 2 = "В"
    int Slot = 0;       // repechage: the slot 1..4; main bracket: the position
    int Sportsman = -1; // index into the category's Sportsmen; -1: empty
    bool Decided = false;
    // The cell's winner came out of a bout fought (both contestants known): its score stands.
    bool Bout = false;
    int Score1 = 0;
    int Score2 = 0;
    int Child1 = -1; // indexes into Cells; -1: none
    int Child2 = -1;
};

// One of the six prize lines: places 1, 2, 3, 3, 5, 5.
struct TLivePrize {
    QString Label;      // "1.", "2.", "3.", "3.", "5.", "5."
    int Sportsman = -1; // index into the category's Sportsmen; -1: undecided (or a name nobody holds)
    QString Text;       // the line as saved
};

struct TLiveCategory {
    int Index = 0;
    QString Name;
    TCategoryState State = TCategoryState::NotDrawn;
    int Rounds = 0;
    QList<TLiveSportsman> Sportsmen; // in the order of the tournament file
    QList<TLiveCell> Cells;          // in the bracket's cell order; empty when not drawn
    int Winner = -1;                 // the winner cell; -1 without a bracket
    int ThirdPlace[2] = {-1, -1};    // the third-place cells of groups "А" and "В"; -1: none
    QList<TLivePrize> Prizes;        // six lines; empty when not drawn
    // Why the saved bracket could not be shown (a damaged block); the fresh bracket stands then.
    QString Problem;
};

// The medal table's rows and medals, and the table itself, are those of the results for spreadsheets.

struct TLiveResults {
    QString Title;
    QString TournamentFile;
    QString WorkFile;
    QDateTime ReadAt;
    QList<TLiveCategory> Categories; // in the order the tournament manager lists them
    QList<TMedalRow> Medals;
    // Why the tournament file could not be read; empty when it was.
    QString Problem;
};

// Reads the tournament file and its work file (both only read) into the pages' data. `title` names the
// tournament; without one the file's base name does.
TLiveResults ReadLiveResults(const QString& tournamentFile, const QString& workFile,
                             const QString& title = QString());

// The medals a category's prize lines hold: 1 and 2 from the final, a 3 for each third place.
QList<TMedal> CategoryMedals(const TLiveCategory& category);

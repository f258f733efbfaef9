#pragma once
// The tournament list as the main window and the report headers ask it: running the list, the entry of the
// open tournament, and the list's current row. The list dialog answers; tests may answer from a script.
#include <QStringList>

class ITournamentList {
public:
    virtual ~ITournamentList() = default;
    // Runs the list: 0 nothing, 1 created, 2 chosen for opening, 3 renamed, 4 deleted. For 1 and 2 the
    // entry is the open tournament's and the work file has followed it.
    virtual int ChooseTournament() = 0;
    // The registry entry of the open tournament: 0 name, 1 dates, 2 place, 3 file. Empty while none is open.
    virtual QStringList OpenTournamentInfo() const = 0;
    // The four cells of the list's current row (the print header takes the name, dates and place from it).
    virtual QStringList CurrentRowValues() const = 0;
};

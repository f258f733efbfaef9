#pragma once
// The registry of tournaments ("TrnList.TL") and what the tournament list does with it: create, open, rename
// and delete a tournament. The dialogs only show the table and the creation form; the decisions are here.
#include "base/DeskIo.h"
#include "tournaments/SortGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TKelStrGrid;
class TWorkFile;

inline constexpr const char* RegistryFileName = "TrnList.TL";
// The registry file in the program's folder.
QString RegistryPath(const TDeskIo& io);
// Where a tournament file lies: a name with a full path as it stands, any other name in the program's folder.
QString TournamentFilePath(const TDeskIo& io, const QString& file);
// The work file of a tournament file: beside it, named after it with ".wrk" in place of its extension.
QString WorkFilePathFor(const TDeskIo& io, const QString& file);
// The registry entry of a tournament file: the cells (name, dates, place, file) as they stand of the first
// row of the program's registry whose file, found as TournamentFilePath finds it, is this file on disk.
// Empty without such a row or without a registry. The registry is read with `files`.
QStringList RegistryEntryFor(const TDeskIo& io, Text::TFileState& files, const QString& tournamentFile);

// The creation form as the registry needs it. The dialog implements it; tests may fill one in directly.
class ITrnCreateForm {
public:
    virtual ~ITrnCreateForm() = default;
    // Shows the form modally; true when it closed with OK (its own check has then passed).
    virtual bool ShowModal() = 0;
    virtual void SetValues(const QString& name, const QString& startDate, const QString& endDate,
                           const QString& place, const QString& file) = 0;
    virtual QString FileText() const = 0;
    virtual void SetFileText(const QString& file) = 0;
    // The four registry fields from the form.
    virtual QStringList ReadFields() const = 0;
};

// What the tournament list dialog ended with; the last action wins.
enum ChooseResult { ChoseNothing = 0, ChoseCreated = 1, ChoseOpened = 2, ChoseRenamed = 3, ChoseDeleted = 4 };

class TTournamentRegistry : public QObject {
    Q_OBJECT
public:
    explicit TTournamentRegistry(TDeskIo& io) : Io(io) {}

    // The program's folder the registry file and the tournament files named without a folder are in.
    TDeskIo& Io;
    TKelSortGrid Grid;
    int Result = ChoseNothing;
    // The entry to open when the dialog ends with "created" or "opened".
    QStringList Chosen;
    // The registry entry of the open tournament: 0 name, 1 dates, 2 place, 3 file. Empty while none is open.
    QStringList TournamentInfo;

    // The main window's work file store, switched to the opened tournament's work file.
    TWorkFile* WorkFile = nullptr;
    // The sportsmen view; after the open tournament's file is renamed its saves go to the new name.
    TKelStrGrid* View = nullptr;

    // The start of a run of the dialog: result 0, the registry file read into the rows present.
    void Begin();
    // Writes the table to the registry file; a failed write is reported.
    bool Save() const;

    // The current row is chosen for opening (nothing happens on an empty row).
    void OpenTournament();
    // NewTournament; on success result 1 and the new entry is chosen.
    bool CreateTournament(ITrnCreateForm& form);
    bool NewTournament(ITrnCreateForm& form);
    // EditTournament on the current row; on success result 3.
    bool RenameTournament(ITrnCreateForm& form);
    bool EditTournament(ITrnCreateForm& form);
    // Asks, deletes the tournament file and the entry; result 4, or 0 when the file could not be deleted.
    bool DeleteTournament();

    // The list's button `tag` (ChoseCreated .. ChoseDeleted): the action, then the registry file is written,
    // whatever the action did, so a sorted order or a change reaches the file with every button. `makeForm`
    // gives the creation form for creating and renaming. Returns true when the list's run ends (created or
    // opened); any other tag does and writes nothing.
    bool ButtonAction(int tag, const std::function<std::unique_ptr<ITrnCreateForm>()>& makeForm);

    // Each of the four cells equals the entry of TournamentInfo; false when TournamentInfo is not four
    // entries.
    bool IsOpenTournamentRow(int row) const;

    // The end of a run: for "created" and "opened" the chosen entry becomes TournamentInfo and the work file
    // follows it. Returns the result.
    int Finish();

private:
    void RenameWorkFile(const QString& oldFile, const QString& newFile, bool openTournament);

signals:
    // The open tournament was deleted: the main window empties and hides the tables (its FileNew).
    void OpenTournamentDeleted();
};

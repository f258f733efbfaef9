/*
 * Runs the tournament list's actions on the registry table and on the files behind its entries. A
 * run starts with Begin, which loads the table; ButtonAction then carries out one button and
 * writes the table back, and Finish makes the chosen entry the open tournament. The actions only
 * record Result and Chosen, so the work file store is switched to another tournament in Finish
 * alone. TournamentInfo outlives a run, which is how a later rename or deletion recognises the row
 * of the open tournament.
 */
#include "tournaments/Registry.h"

#include "base/Common.h"
#include "base/DeskIo.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/TrnFields.h"
#include "tournaments/WFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString RegistryPath(const TDeskIo& io) {
    // The name is joined on without a separator, so AppDir() has to end with one;
    // TournamentFilePath relies on the same.
    return io.AppDir() + QString::fromLatin1(RegistryFileName);
}

QString TournamentFilePath(const TDeskIo& io, const QString& file) {
    if (QDir::isAbsolutePath(file)) return QDir::cleanPath(file);
    return io.AppDir() + file;
}

QString WorkFilePathFor(const TDeskIo& io, const QString& file) {
    // The work file's name is cut from the file name only, so a folder with a full stop in its name
    // ("C:/Турниры 1997.г/кубок.trn") keeps its place.
    const QFileInfo f(TournamentFilePath(io, file));
    return QDir(f.path()).filePath(TWorkFile::NameFor(f.fileName()));
}

QStringList RegistryEntryFor(const TDeskIo& io, Text::TFileState& files, const QString& tournamentFile) {
    const QString path = RegistryPath(io);
    if (!QFileInfo(path).isFile()) return {};
    // A separate table is filled here, so the answer comes from the registry on disk and not from
    // the rows of a running list.
    TKelSortGrid registry;
    registry.LoadFromFile(files, path);
    const QString wanted = SameFileKey(tournamentFile);
    for (int r = 1; r < registry.RowCount(); ++r) {
        // An empty field is read from the registry as one blank; untrimmed, it would pass the
        // empty test and be resolved to a path.
        const QString file = Text::Trim(registry.Cell(RegFile, r));
        if (!file.isEmpty() && SameFileKey(TournamentFilePath(io, file)) == wanted)
            return {registry.Cell(RegName, r), registry.Cell(RegDates, r), registry.Cell(RegPlace, r),
                    registry.Cell(RegFile, r)};
    }
    return {};
}

static bool SamePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void TTournamentRegistry::Begin() {
    Result = ChoseNothing;
    Chosen.clear();
    // Loading adds to the rows left from the previous run and drops later copies, so repeated runs
    // do not double the entries.
    Grid.LoadFromFile(Io.Files, RegistryPath(Io));
}

bool TTournamentRegistry::Save() const {
    return Grid.SaveToFile(Io.Files, RegistryPath(Io));
}

bool TTournamentRegistry::ButtonAction(int tag,
                                       const std::function<std::unique_ptr<ITrnCreateForm>()>& makeForm) {
    switch (tag) {
    case ChoseCreated:
        CreateTournament(*makeForm());
        break;
    case ChoseOpened:
        OpenTournament();
        break;
    case ChoseRenamed:
        RenameTournament(*makeForm());
        break;
    case ChoseDeleted:
        DeleteTournament();
        break;
    default:
        return false;
    }
    Save();
    // The answer depends on the tag and not on success: a cancelled creation also ends the run,
    // with Result as it was before.
    return tag == ChoseCreated || tag == ChoseOpened;
}

bool TTournamentRegistry::IsOpenTournamentRow(int row) const {
    if (TournamentInfo.size() != RegistryColumnCount) return false;
    for (int c = 0; c < RegistryColumnCount; ++c)
        if (Grid.Cell(c, row) != TournamentInfo[c]) return false;
    return true;
}

void TTournamentRegistry::OpenTournament() {
    // An empty list has one empty row; "opening" it would only look for a file without a name.
    if (Grid.IsRowEmpty(Grid.CursorRow)) return;
    Chosen = Grid.CurrentRowValues();
    Result = ChoseOpened;
}

bool TTournamentRegistry::CreateTournament(ITrnCreateForm& form) {
    if (!NewTournament(form)) return false;
    Result = ChoseCreated;
    // Reads the cursor row, so it counts on AppendRow having left the cursor on the new entry.
    Chosen = Grid.CurrentRowValues();
    return true;
}

// The table changes only after every question is answered and the file exists, so each early
// return leaves the rows untouched.
bool TTournamentRegistry::NewTournament(ITrnCreateForm& form) {
    form.SetValues(QString(), QString(), QString(), QString(), TournamentFileMask());
    if (!form.ShowModal()) return false;
    const QString file = WithTrnExtension(form.FileText());
    // ReadFields below takes the file from the form, so the completed name has to be put back
    // first: "Cup" is registered as "Cup.trn".
    form.SetFileText(file);

    int registered = -1;
    for (int r = 1; r < Grid.RowCount() && registered < 0; ++r)
        if (Text::SameNoCase(Grid.Cell(RegFile, r), file)) registered = r;
    if (registered >= 0 &&
        Io.Files.Ask().Box(
            QString(), QStringLiteral("Турнир, содержащияся в файле \"%1\", будет переименован").arg(file),
            Icon::None, Buttons::OkCancel) != Answer::Ok)
        return false;

    const QString path = TournamentFilePath(Io, file);
    // A file that already exists is taken over with its contents once confirmed; only a missing
    // one is written.
    if (QFileInfo::exists(path)) {
        if (Io.Files.Ask().Box(QString(), QStringLiteral(" Файле \"%1\" уже существует.").arg(file),
                               Icon::None, Buttons::OkCancel) != Answer::Ok)
            return false;
    } else if (!Text::WriteLinesCp1251(Io.Files, path, {QStringLiteral(";;;;;;;;;;")})) {
        // A tournament whose file could not be made would only fail to open; the desk has been told.
        return false;
    }

    // The earlier entry for this file gives way to the new one, so its name, dates and place are
    // replaced.
    if (registered >= 0) Grid.DeleteRow(registered);
    Grid.AppendRow(form.ReadFields());
    return true;
}

bool TTournamentRegistry::RenameTournament(ITrnCreateForm& form) {
    if (!EditTournament(form)) return false;
    Result = ChoseRenamed;
    return true;
}

bool TTournamentRegistry::EditTournament(ITrnCreateForm& form) {
    const int row = Grid.CursorRow;
    if (Grid.IsRowEmpty(row)) return false;
    QString start, end;
    // "01.02.97 - 03.02.97" gives the form "01.02.97" and "03.02.97".
    SplitDates(Grid.Cell(RegDates, row), start, end);
    const QString oldFile = Grid.Cell(RegFile, row);
    form.SetValues(Grid.Cell(RegName, row), start, end, Grid.Cell(RegPlace, row), oldFile);
    if (!form.ShowModal()) return false;

    const QStringList fields = form.ReadFields();
    // Must be asked before SetRowValues: afterwards the row holds the new texts and no longer
    // matches TournamentInfo.
    const bool open = IsOpenTournamentRow(row);
    if (fields[RegFile] != oldFile) {
        const QString oldPath = TournamentFilePath(Io, oldFile);
        const QString newPath = TournamentFilePath(Io, fields[RegFile]);
        // QFile::rename does not overwrite, so a taken name ends the edit here, before the row,
        // the view or the work file has changed.
        if (!QFile::rename(oldPath, newPath)) {
            ShowPlainMessage(
                Io.Files.Ask(),
                QStringLiteral("Ошибка переименования файла \"%1\".\r\nВозможно, файл \"%2\" уже существует.")
                    .arg(oldFile, fields[RegFile]));
            return false;
        }
        // The loaded tables keep saving to the file they were read from: point them at the new name.
        if (View && !View->Base->CurrentFile.isEmpty() && SamePath(View->Base->CurrentFile, oldPath))
            View->Base->SetCurrentFile(newPath);
        RenameWorkFile(oldFile, fields[RegFile], open);
    }
    Grid.SetRowValues(row, fields);
    // Without this the changed row would no longer be recognised as the open tournament.
    if (open) TournamentInfo = fields;
    return true;
}

void TTournamentRegistry::RenameWorkFile(const QString& oldFile, const QString& newFile,
                                         bool openTournament) {
    // The draws and brackets go with the tournament, unless the new name already has a work file of its own.
    const QString oldWork = WorkFilePathFor(Io, oldFile);
    const QString newWork = WorkFilePathFor(Io, newFile);
    // Names differing only in extension share a work file: "Cup.trn" and "Cup.old" both give
    // "Cup.wrk".
    if (SamePath(oldWork, newWork)) return;
    const bool moved =
        QFileInfo::exists(oldWork) && !QFileInfo::exists(newWork) && QFile::rename(oldWork, newWork);
    // The store is redirected only while it still points at the old work file.
    if (!openTournament || !WorkFile || !SamePath(WorkFile->FileName, oldWork)) return;
    // Assigning FileName keeps the categories in memory, including unsaved ones; SetFileName
    // clears them and loads whatever the new path holds.
    if (moved)
        WorkFile->FileName = newWork; // the store holds what the moved file holds
    else
        WorkFile->SetFileName(newWork); // what opening the renamed tournament would find
}

bool TTournamentRegistry::DeleteTournament() {
    const int row = Grid.CursorRow;
    if (Grid.IsRowEmpty(row)) return false;
    const QStringList cells = Grid.RowValues(row);
    if (Io.Files.Ask().Box(
            QStringLiteral("Турнир удаляется с диска"),
            QStringLiteral("Название : %1\r\nВремя проведения : %2\r\nМесто провеления : %3\r\nФайл : %4")
                .arg(cells[0], cells[1], cells[2], cells[3]),
            Icon::Information, Buttons::OkCancel) != Answer::Ok)
        return false;
    // The file goes first, so a failed removal keeps the entry in the list.
    if (!QFile::remove(TournamentFilePath(Io, cells[RegFile]))) {
        ShowInfoBox(
            Io.Files.Ask(),
            QStringLiteral("Ошибка удаления файла.\r\nВозможно, файл \"%1\" защищен от записи или занит "
                           "другим приложением.")
                .arg(cells[RegFile]));
        Result = ChoseNothing;
        return false;
    }
    // Compared while the row still exists; TournamentInfo is emptied before the signal, so its
    // receivers already find no tournament open.
    if (IsOpenTournamentRow(row)) {
        TournamentInfo.clear();
        emit OpenTournamentDeleted();
    }
    if (Chosen == cells) Chosen.clear();
    Grid.DeleteCurrentRow();
    Result = ChoseDeleted;
    return true;
}

int TTournamentRegistry::Finish() {
    // Without a complete chosen entry there is nothing to open, and the run reports 0 instead.
    if ((Result == ChoseCreated || Result == ChoseOpened) && Chosen.size() == RegistryColumnCount) {
        TournamentInfo = Chosen;
        // SetFileName returns at once for an unchanged path, so choosing the already open
        // tournament keeps its categories in memory.
        if (WorkFile) WorkFile->SetFileName(WorkFilePathFor(Io, Chosen[RegFile]));
    } else if (Result == ChoseCreated || Result == ChoseOpened) {
        Result = ChoseNothing;
    }
    return Result;
}

// The main window's activation, its closing and the end of the run, and the open sequence.
#include "app/ui/Main.h"

#include "base/Common.h"
#include "base/TextFile.h"
#include "tournaments/Registry.h"
#include "tournaments/TournamentList.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() {
    FocusView();
    if (FirstActivation) {
        // Cleared before the list opens: its own closing activates the window again.
        FirstActivation = false;
        QTimer::singleShot(0, this, [this] {
            const Text::WriteFailureScope writes(Desk.Io.Files);
            FileOpen();
        });
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!Ending && !ConfirmUnsaved()) {
        event->ignore();
        return;
    }
    event->accept();
    EndRun();
}

void TMainForm::EndRun() {
    // Quitting closes the windows at once; this window's close then needs no second question.
    const bool ending = Ending;
    Ending = true;
    emit EndRequested();
    Ending = ending;
}

bool TMainForm::ConfirmUnsaved() {
    if (!TournamentOpen || !View->Base->HasUnsavedChanges()) return true;
    const QString file = View->Base->CurrentFile;
    switch (Desk.Io.Prompts().Box(windowTitle(), QStringLiteral("Сохранить изменения в файле %1?").arg(file),
                                  Icon::Question, Buttons::YesNoCancel, Answer::Yes)) {
    case Answer::Yes:
        return View->Save();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void TMainForm::FileOpen() {
    if (!ConfirmUnsaved()) return;
    QDir::setCurrent(Desk.Io.AppDir());
    if (!QFileInfo::exists(RegistryPath(Desk.Io))) {
        if (ShowInfoBox(Desk.Io.Prompts(),
                        QStringLiteral(" Список турниров не найден ( файл %1)\r\n Создать новый ?")
                            .arg(QString::fromLatin1(RegistryFileName)),
                        Buttons::YesNo) != Answer::Yes)
            return;
        if (!Text::WriteLinesCp1251(Desk.Io.Files, RegistryPath(Desk.Io), {})) return;
    }
    // Choosing, creating, renaming or deleting in the tournament list.
    const int result = Tournaments ? Tournaments->ChooseTournament() : 0;
    if (result != 1 && result != 2) return;
    // The file of the tournament: a name relative to the program's folder, or a full path as chosen.
    QString file = ChosenTournamentFile();
    if (QFileInfo(file).isRelative()) file = Desk.Io.AppDir() + file;
    // Loading empties the tables first: until it succeeds no tournament and no category is chosen, so a
    // failed load leaves no command that would work on the emptied table (a bracket built from it would be
    // saved over the category's block).
    // Another desk (of another data folder, or one started before this one) writing the same file would
    // overwrite what this one saves.
    const QString lock = TFileLock::TournamentLockPath(file);
    if (!TournamentLock.Lock(lock)) {
        ShowPlainMessage(Desk.Io.Prompts(), TournamentLockedText(file, TFileLock::Holder(lock)));
        return;
    }
    ClearTournamentStates();
    SetTournamentOpen(View->OpenTournamentFile(file));
    if (!TournamentOpen) TournamentLock.Unlock();
    if (TournamentOpen && View->ViewCount() > 0) emit ManagerRequested();
}

QString TournamentLockedText(const QString& file, qint64 pid) {
    return QStringLiteral("Турнир \"%1\" открыт в другой программе Valdor (процесс %2): откройте его там "
                          "или закройте его в ней.")
        .arg(QDir::toNativeSeparators(file), pid > 0 ? QString::number(pid) : QStringLiteral("?"));
}

void TMainForm::FileNew() {
    View->CloseTable();
    ClearTournamentStates();
    TournamentLock.Unlock();
}

// The main window's "Все протоколы в PDF...".
#include "app/ui/Main.h"

#include "base/Common.h"
#include "reports/ProtocolFiles.h"
#include "tournaments/TournamentList.h"

#include <QDir>
#include <QFileInfo>

void TMainForm::AllProtocolsItemClick() {
    if (!TournamentOpen) return;
    IPrompts& prompts = Desk.Io.Prompts();
    FileDialogSetup setup;
    setup.Caption = QStringLiteral("Все протоколы в PDF");
    setup.Directory = Desk.Io.AppDir();
    const QString folder = prompts.FolderName(setup);
    if (folder.isEmpty()) return;
    // The tournament as the desk holds it, unsaved rows included, with its registry entry in the headers.
    QStringList entry = Tournaments ? Tournaments->OpenTournamentInfo() : QStringList();
    if (entry.isEmpty()) entry = {QFileInfo(View->Base->CurrentFile).completeBaseName()};
    TTournamentProtocols protocols(Desk.Io.Files);
    protocols.Take(*View, WorkFile, entry);
    int count = 0;
    if (!protocols.Write(folder, [&count](const QString&) { ++count; })) return; // the failure is told
    ShowInfoBox(prompts, QStringLiteral("Протоколы записаны в папку\r\n%1\r\nФайлов: %2")
                             .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()))
                             .arg(count));
}

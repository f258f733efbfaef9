// The main window's "Импорт заявок...": an entry list (.xlsx or .csv) into the open tournament, after its
// preview; saved with the table at once.
#include "app/ui/Main.h"

#include "base/Common.h"
#include "exchange/EntriesImport.h"
#include "exchange/ui/EntriesPreview.h"

// The file dialog of the import.
constexpr char EntriesFileFilter[] = "Заявки ( *.xlsx, *.csv )|*.xlsx;*.csv|Книги Excel ( *.xlsx )|*.xlsx|"
                                     "Текст CSV ( *.csv )|*.csv|Все файлы ( *.* )|*.*";

void TMainForm::ImportEntriesItemClick() {
    IPrompts& prompts = Desk.Io.Prompts();
    if (!TournamentOpen) {
        ShowPlainMessage(prompts, QStringLiteral("Откройте турнир, в который добавить заявки."));
        return;
    }
    if (!View->EditingAllowed()) return;
    FileDialogSetup setup;
    setup.Caption = QStringLiteral("Импорт заявок");
    setup.Filter = QString::fromUtf8(EntriesFileFilter);
    const QString name = prompts.OpenFileName(setup);
    if (name.isEmpty()) return;

    // The list is planned as it is read, never whole in memory.
    TEntriesPlan plan;
    TEntriesPlanner planner(plan);
    QString error;
    if (!ReadEntriesRows(name, QString(), planner.Sink(), error) ||
        !planner.Finish(TournamentRows(*View), error)) {
        ShowInfoBox(prompts, error);
        return;
    }
    TEntriesPreview preview(plan, name, this);
    if (preview.exec() != QDialog::Accepted) return;
    ImportEntriesIntoView(*View, plan, Desk.Io);
}

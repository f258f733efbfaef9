#include "app/ImportCommand.h"

#include "app/ui/SingleInstance.h"
#include "base/DeskIo.h"
#include "base/FileLock.h"
#include "exchange/EntriesImport.h"
#include "sportsmen/SSGrids.h"

#include <QDir>
#include <QFileInfo>

int RunImportCommand(TCommandContext& context, const QStringList& arguments) {
    QStringList files;
    QString sheet;
    bool sheetGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--sheet")) {
            if (i + 1 >= arguments.size() || sheetGiven)
                return context.WrongArguments(QStringLiteral("После --sheet нужно имя листа."));
            sheet = arguments[++i];
            sheetGiven = true;
        } else if (a.startsWith(QLatin1String("--sheet="))) {
            if (sheetGiven) return context.WrongArguments(QStringLiteral("Лист указан дважды."));
            sheet = a.mid(8);
            sheetGiven = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return context.WrongArguments(QStringLiteral("Неизвестный параметр: %1").arg(a));
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2) return context.WrongArguments(QString());
    if (sheetGiven && sheet.isEmpty()) return context.WrongArguments(QStringLiteral("Пустое имя листа."));
    const QString tournament = TCommandContext::AbsolutePath(files[0]);
    const QString entries = TCommandContext::AbsolutePath(files[1]);
    if (sheetGiven && QFileInfo(entries).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        return context.WrongArguments(QStringLiteral("Лист (--sheet) выбирают только в книге .xlsx."));

    // The tournament must be there already: the command makes none and leaves the registry alone.
    if (!QFileInfo(tournament).isFile())
        return context.FileFailed(QStringLiteral("Файл \"%1\" не найден.").arg(tournament));
    // A desk that has the tournament open would write its table over what the command adds.
    const TSingleInstance::TRunningDesk desk = TSingleInstance::AskOpenFile();
    if (desk.Running && !desk.Answered)
        return context.FileFailed(
            QStringLiteral("Программа Valdor запущена, но не отвечает: неизвестно, открыт "
                           "ли в ней турнир \"%1\". Заявки не добавлены.")
                .arg(tournament));
    if (desk.Answered && !desk.OpenFile.isEmpty() && SameFileKey(desk.OpenFile) == SameFileKey(tournament))
        return context.FileFailed(
            QStringLiteral("Турнир \"%1\" открыт в программе Valdor (дисплей %2, процесс "
                           "%3): добавьте заявки там (\"Файл → Импорт заявок...\") или "
                           "закройте турнир.")
                .arg(tournament, desk.Display, desk.Pid));

    // The lock of the tournament file tells the same of a desk of any data folder and temp folder, and keeps
    // the file to this command until it has written it.
    TFileLock lock;
    const QString lockPath = TFileLock::TournamentLockPath(tournament);
    if (!lock.Lock(lockPath)) {
        const qint64 pid = TFileLock::Holder(lockPath);
        return context.FileFailed(
            QStringLiteral("Турнир \"%1\" открыт в программе Valdor (процесс %2): добавьте заявки там "
                           "(\"Файл → Импорт заявок...\") или закройте турнир.")
                .arg(tournament, pid > 0 ? QString::number(pid) : QStringLiteral("?")));
    }

    // The list is planned as it is read, so that a long one is never whole in memory.
    TEntriesPlan plan;
    TEntriesPlanner planner(plan);
    QString error;
    if (!ReadEntriesRows(entries, sheet, planner.Sink(), error)) return context.FileFailed(error);

    TKelStrGrid view;
    view.Files = &context.Io.Files;
    TKelBaseGrid& base = *view.Base;
    // The reader has said why, naming the file.
    if (!context.ReadTournament(tournament, [&] { return base.ReadFile(tournament); })) return ExitFileFailed;
    QList<QStringList> rows;
    for (int r = 1; r < base.RowCount(); ++r)
        if (!base.IsRowEmpty(r)) rows.append(base.RowValues(r));
    if (!planner.Finish(rows, error))
        return context.FileFailed(QStringLiteral("Файл \"%1\": %2").arg(entries, error));
    for (const QString& line : plan.RefusalLines())
        context.Err << line << Qt::endl;

    const QList<QStringList> added = plan.NewRows();
    if (!added.isEmpty()) {
        base.BeginUpdate();
        for (const QStringList& row : added)
            base.AppendRow(row);
        base.EndUpdate();
        if (!base.SaveToTextFile(tournament)) return ExitFileFailed; // told by the file layer
        AddEntriesToDictionaries(context.Io, added);
    }
    context.Out << plan.Summary() << Qt::endl;
    return ExitOk;
}

/*
 * Validates both paths before anything is read, fills one results object through the context's
 * guarded read, then writes it and lists the files produced. A wrong argument and a failed read or
 * write end in different statuses.
 */
#include "app/ResultsCommand.h"

#include "exchange/Results.h"
#include "exchange/ResultsWriter.h"

int RunResultsCommand(TCommandContext& context, const QStringList& arguments) {
    if (arguments.size() != 2) return context.WrongArguments(QStringLiteral("Нужны два аргумента."));
    const QString tournament = TCommandContext::AbsolutePath(arguments[0]);
    const QString out = TCommandContext::AbsolutePath(arguments[1]);
    // The format is judged on the absolute path, while the message quotes the argument as the user
    // typed it.
    if (ResultsFormatOf(out) == TResultsFormat::None)
        return context.WrongArguments(
            QStringLiteral("Файл результатов должен иметь расширение .xlsx или .csv: %1").arg(arguments[1]));
    if (ResultsOverwriteTournament(out, tournament))
        return context.WrongArguments(
            QStringLiteral("Результаты не записываются в файл турнира или в его рабочий файл: %1")
                .arg(arguments[1]));

    TTournamentResults results;
    if (!context.ReadTournament(tournament,
                                [&] { return ReadTournamentResults(context.Io.Files, tournament, results); }))
        return ExitFileFailed;
    // Problems found in the results are told but do not stop the export or change the exit status.
    for (const QString& problem : results.Problems())
        context.Prompts.Message(problem);
    QStringList written;
    const bool ok = WriteResults(context.Io.Files, results, out, &written);
    // Printed before the status is decided, so files reported by a partly failed write are still
    // listed.
    for (const QString& path : written)
        context.Out << path << Qt::endl;
    return ok ? ExitOk : ExitFileFailed;
}

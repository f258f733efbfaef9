/*
 * Turns two arguments into a folder of PDFs: the context runs the read of the tournament, and only
 * after it succeeds are the protocols written, with each outcome mapped to an exit status.
 */
#include "app/PdfCommand.h"

#include "reports/ProtocolFiles.h"

int RunPdfCommand(TCommandContext& context, const QStringList& arguments) {
    if (arguments.size() != 2)
        return context.WrongArguments(QStringLiteral("Нужны два аргумента: файл турнира и папка для PDF."));
    const QString tournamentFile = TCommandContext::AbsolutePath(arguments[0]);
    const QString folder = TCommandContext::AbsolutePath(arguments[1]);
    TTournamentProtocols protocols(context.Io.Files);
    if (!context.ReadTournament(tournamentFile, [&] {
            return protocols.Read(tournamentFile, TournamentEntryFor(context.Io, tournamentFile));
        })) {
        context.Err.flush();
        return ExitFileFailed;
    }
    // Each path is printed as Write reports it, so lines already on stdout stay there even when
    // the command ends with ExitFileFailed.
    const bool ok =
        protocols.Write(folder, [&context](const QString& path) { context.Out << path << Qt::endl; });
    return ok ? ExitOk : ExitFileFailed;
}

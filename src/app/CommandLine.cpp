/*
 * Runs one desk command from a terminal. RunCommandLine makes the offscreen application, the two
 * streams and a context, and RunCommand looks the first argument up in the table and calls that
 * entry's function with the rest. The context ties its file state to its own prompts, so what the
 * file layer tells through them comes out on the error stream. The exit status goes back to the
 * caller unchanged.
 */
#include "app/CommandLine.h"

#include "app/ImportCommand.h"
#include "app/PdfCommand.h"
#include "app/ResultsCommand.h"
#include "app/ServeCommand.h"
#include "app/ui/Startup.h"
#include "base/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>
#include <cstdio>

namespace {
// The commands. Each lives in a file of its own and adds one line here.
const QList<TCommand> CommandTable = {
    {"import", "TOURNAMENT_FILE ENTRIES_FILE [--sheet NAME]",
     "добавить в турнир спортсменов из заявки (.xlsx или .csv)", RunImportCommand},
    {"pdf", "TOURNAMENT_FILE OUTDIR", "все протоколы турнира в PDF-файлы в папке OUTDIR", RunPdfCommand},
    {"results", "TOURNAMENT_FILE OUT.xlsx|OUT.csv",
     "места, схватки и медали турнира в книгу .xlsx или в файлы .csv", RunResultsCommand},
    {"serve", "TOURNAMENT_FILE [--port N] [--bind ADDRESS]",
     "трансляция результатов: веб-сервер только для чтения, до SIGINT или SIGTERM", RunServeCommand},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid for the whole run.
const TCommand* FindCommand(const QString& name) {
    for (const TCommand& c : Commands())
        if (name == QLatin1String(c.Name)) return &c;
    return nullptr;
}

QString UsageLine(const TCommand& c) {
    // trimmed() drops the space left behind by an empty usage text; the indent is added outside it
    // and so survives.
    return QStringLiteral("  ") +
           QStringLiteral("valdor %1 %2").arg(QLatin1String(c.Name), QString::fromUtf8(c.Usage)).trimmed();
}

// Qt's own diagnostics (the offscreen platform's notes, font warnings) are not the desk's messages: a
// command keeps them off stderr unless VALDOR_DEBUG is set.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // A fatal message is printed in any case: Qt aborts once the handler returns, so this is the
    // last word on why.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("VALDOR_DEBUG"))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
} // namespace

// simplified() also trims the ends and folds each run of white space, so " a\r\n\r\n b" comes out
// as "a b".
QString TStderrPrompts::OneLine(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s.simplified();
}

void TStderrPrompts::Message(const QString& text) {
    Err << OneLine(text) << Qt::endl;
}

Answer TStderrPrompts::Box(const QString&, const QString& text, Icon, Buttons buttons, Answer) {
    // A box with just an OK button states something and asks nothing, so it is printed even while
    // questions are being collected.
    if (Unasked && buttons != Buttons::Ok)
        Unasked->append(text);
    else
        Err << OneLine(text) << Qt::endl;
    return UnansweredBoxAnswer(buttons);
}

bool TStderrPrompts::Input(const QString&, const QString&, QString&) {
    return false;
}

QString TStderrPrompts::OpenFileName(FileDialogSetup&) {
    return QString();
}

QString TStderrPrompts::SaveFileName(FileDialogSetup&) {
    return QString();
}

QString TStderrPrompts::FolderName(FileDialogSetup&) {
    return QString();
}

TCommandContext::TCommandContext(QTextStream& out, QTextStream& err) : Out(out), Err(err), Prompts(err) {
    Io.StartupPause = 0;
    // This points into the context itself; a copy would go on telling through the first one's
    // prompts.
    Io.Files.Prompts = &Prompts;
}

// The path need not exist: cleanPath folds ".." as text, without looking at the disk.
QString TCommandContext::AbsolutePath(const QString& argument) {
    return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

int TCommandContext::WrongArguments(const QString& message) {
    if (!message.isEmpty()) Err << message << Qt::endl;
    // Command is still empty when no name was given or the name is unknown; the lookup then fails
    // and the full usage is printed.
    if (const TCommand* c = FindCommand(Command))
        Err << QStringLiteral("Использование:") << Qt::endl << UsageLine(*c) << Qt::endl;
    else
        Err << Usage();
    Err.flush();
    return ExitWrongArguments;
}

int TCommandContext::FileFailed(const QString& message) {
    Err << TStderrPrompts::OneLine(message) << Qt::endl;
    return ExitFileFailed;
}

bool TCommandContext::ReadTournament(const QString& path, const std::function<bool()>& read) {
    QStringList unasked;
    Prompts.Unasked = &unasked;
    const bool ok = read();
    // The list is local to this call, so the pointer must be cleared before returning.
    Prompts.Unasked = nullptr;
    if (ok || unasked.isEmpty()) return ok;
    // The file is read a second time just to choose the wording. If it cannot be opened or is not
    // UTF-8, the collected questions themselves are printed as the reason.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && Text::DetectFileKind(file.readAll()) == Text::FileKind::Utf8) {
        Err << QStringLiteral("Файл \"%1\" не прочитан: он записан в кодировке UTF-8, а команда читает файл "
                              "турнира только в кодировке Windows-1251 (в программе его можно прочитать и в "
                              "UTF-8).")
                   .arg(path)
            << Qt::endl;
    } else {
        for (const QString& question : unasked)
            Err << TStderrPrompts::OneLine(question) << Qt::endl;
    }
    return false;
}

const QList<TCommand>& Commands() {
    return CommandTable;
}

QString Usage() {
    QString s = QStringLiteral("Использование:\n"
                               "  valdor                запустить программу\n"
                               "  valdor --help         показать эту справку\n");
    for (const TCommand& c : Commands())
        s += UsageLine(c) + QStringLiteral("\n      ") + QString::fromUtf8(c.Summary) + u'\n';
    return s;
}

int RunCommand(TCommandContext& context, const QStringList& arguments) {
    if (arguments.isEmpty()) return context.WrongArguments(QString());
    const QString name = arguments.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        context.Out << Usage();
        context.Out.flush();
        return ExitOk;
    }
    const TCommand* command = FindCommand(name);
    if (!command) return context.WrongArguments(QStringLiteral("Неизвестная команда: %1").arg(name));
    // Set before the call, because WrongArguments finds the command's usage line by it.
    context.Command = name;
    const int rc = command->Run(context, arguments.mid(1));
    context.Out.flush();
    context.Err.flush();
    return rc;
}

bool IsCommandLine(int argc, char* argv[]) {
    // An empty first argument counts as none, so the desk starts.
    return argc > 1 && argv[1] && argv[1][0] != '\0';
}

int RunCommandLine(int argc, char* argv[]) {
    // No window and no display: the offscreen platform measures and paints text all the same.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication is made, as its constructor may already log.
    qInstallMessageHandler(QuietMessages);
    // The arguments as given: the application takes the options it knows (-style, -platform) out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Valdor 97"));
    // The reasons Qt gives (a port taken, a damaged workbook) in Russian, as in the desk.
    QTranslator qtTexts;
    InstallQtTranslation(qtTexts);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Output is UTF-8 whatever the locale, while the arguments above are decoded by the locale.
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    TCommandContext context(out, err);
    return RunCommand(context, arguments);
}

#pragma once
// The command line: `valdor COMMAND ARGUMENTS...` runs one command without a window and without a display
// (the offscreen platform), beside a running desk if need be. Results go to stdout, every message the desk
// would show in a box goes to stderr, one line each, and no question is asked: the safe answer is taken.
#include "base/DeskIo.h"
#include "base/Prompts.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

// The exit status of a command.
enum ExitStatus {
    ExitOk = 0,
    ExitFileFailed = 1,     // a file could not be read or written; the message names it
    ExitWrongArguments = 2, // the usage went to stderr
};

// Tells every message on the error stream, one line each, and asks nothing: every question takes the safe
// answer, an input box is cancelled and a file or folder dialog chooses nothing.
class TStderrPrompts : public IPrompts {
public:
    explicit TStderrPrompts(QTextStream& err) : Err(err) {}
    void Message(const QString& text) override;
    Answer Box(const QString& caption, const QString& text, Icon icon, Buttons buttons,
               Answer defaultButton = Answer::Ok) override;
    bool Input(const QString& caption, const QString& prompt, QString& value) override;
    QString OpenFileName(FileDialogSetup& setup) override;
    QString SaveFileName(FileDialogSetup& setup) override;
    QString FolderName(FileDialogSetup& setup) override;
    // One message as one line: its line breaks become spaces.
    static QString OneLine(const QString& text);
    // Where given, a question is kept here instead of being told: nobody is there to answer it, and the
    // command states what came of its safe answer.
    QStringList* Unasked = nullptr;

private:
    QTextStream& Err;
};

// What a command runs with: the program's files (the data folder, the file state that reports a failed
// write), the two streams and the prompts that tell on stderr.
struct TCommandContext {
    TCommandContext(QTextStream& out, QTextStream& err);
    TCommandContext(const TCommandContext&) = delete;
    TCommandContext& operator=(const TCommandContext&) = delete;

    QTextStream& Out;
    QTextStream& Err;
    TStderrPrompts Prompts;
    // The data folder (the registry and the dictionaries) and the files' state; its prompts are Prompts.
    TDeskIo Io;
    // The name the command was called by, for its usage line.
    QString Command;

    // A path given on the command line, relative to the current directory.
    static QString AbsolutePath(const QString& argument);
    // Wrong arguments: the message and the command's usage on stderr; returns ExitWrongArguments.
    int WrongArguments(const QString& message);
    // A file that could not be read or written: the message on stderr; returns ExitFileFailed.
    int FileFailed(const QString& message);
    // Reads the tournament file `path` through `read`. A question its reader would put (a file in UTF-8:
    // read it so?) is put to nobody; when the file is refused for it, one line on stderr states that it is
    // not read and why.
    bool ReadTournament(const QString& path, const std::function<bool()>& read);
};

// A command: its name, its usage line (the arguments after the name) and a line on what it does.
struct TCommand {
    const char* Name;
    const char* Usage;
    const char* Summary;
    int (*Run)(TCommandContext& context, const QStringList& arguments);
};

// Every command, in the order `valdor --help` lists them.
const QList<TCommand>& Commands();

// The usage of every command, as `valdor --help` prints it.
QString Usage();

// Runs the command of `arguments` (the program's arguments without its own name) in `context`; `--help`
// prints the usage. Needs a running Q(Gui)Application.
int RunCommand(TCommandContext& context, const QStringList& arguments);

// True when the program was started with arguments: it runs a command instead of the desk.
bool IsCommandLine(int argc, char* argv[]);

// The program as a command: makes its own application on the offscreen platform, runs the command and
// returns the exit status.
int RunCommandLine(int argc, char* argv[]);

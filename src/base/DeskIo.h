#pragma once
// What the desk's start-up and its files go by, in one place a test can set: made once with the desk.
#include "base/TextFile.h"

#include <QString>

struct TDeskIo {
    // The folder of the program's files (the registry, the dictionaries, tournament files named without a
    // folder); empty means the folder of the running program. Tests point it at a folder of their own.
    QString Folder;
    // The pause after the main window is made, while the splash is on screen, in milliseconds.
    int StartupPause = 2000;
    // What the desk's readers and writers of files share: the refused files, the command's write failures
    // to be told in one message, the sync of every write.
    // They also hold the prompts the desk asks a person through (Files.Prompts): the program gives it the Qt
    // prompts, a test its scripted ones.
    Text::TFileState Files;

    // The prompts the desk asks through: never without an answer, the safe one when none are given.
    IPrompts& Prompts() const { return Files.Ask(); }

    // The program's folder with a trailing separator: Folder, or DefaultDataFolder() when none is given.
    QString AppDir() const;
};

// Where the program keeps its files when no folder is given: `valdorHome` ($VALDOR_HOME) whenever it is set;
// otherwise `homeDir`/Valdor for a program that lies in one of the install folders `installBinDirs`;
// otherwise the program's own folder `programDir`. No trailing separator.
QString DataFolder(const QString& valdorHome, const QString& programDir, const QStringList& installBinDirs,
                   const QString& homeDir);
// A file's key for telling whether two paths name one file: its canonical path (links and ".." resolved)
// where it exists, else its cleaned absolute path.
QString SameFileKey(const QString& path);
// DataFolder of this process: its environment, the running program's folder and the install folders
// the program was built for.
QString DefaultDataFolder();
// Makes the data folder when it is missing and says once where the data is kept: true when it is there.
bool MakeDataFolder(const QString& folder, IPrompts& prompts);

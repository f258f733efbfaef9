#pragma once
// The three dictionaries of ready-made values for the sportsman card: teams, clubs ("Общество") and weight
// categories, each a text file in the program's folder with one entry per line.
#include "base/DeskIo.h"

#include <QString>
#include <QStringList>

enum DictionaryNumber { DictNone = 0, DictTeams = 1, DictSocieties = 2, DictWeights = 3 };
// The files of the three dictionaries in the program's folder.
inline constexpr const char* TeamsFileName = "Command.lst";
inline constexpr const char* SocietiesFileName = "Society.lst";
inline constexpr const char* WeightsFileName = "Weight.lst";

// The file name of a dictionary by its number; empty for any other number.
QString DictionaryFileName(int number);
// The program's folder followed by the file name.
QString DictionaryPath(const TDeskIo& io, int number);

// Reads the entries of a dictionary file. Lines end with CR, LF or CR LF; a line end after the last entry
// adds no empty entry; a NUL is dropped; an empty line is an empty entry. False when the file is missing,
// cannot be read or is refused (not code page 1251 text, named to the desk the first time); `entries` then
// holds nothing.
bool ReadDictionary(Text::TFileState& files, const QString& path, QStringList& entries);
// Writes the entries one per line (CR LF), through a safe save. False on failure, which the desk is told;
// a refused dictionary is not written, silently.
bool WriteDictionary(Text::TFileState& files, const QString& path, const QStringList& entries);

// The lists shown to the desk are ordered ignoring letter case in the user's locale; duplicates are kept.
void SortNoCase(QStringList& list);
// Inserts into a list kept in that order, after the entries equal to the text; returns the position.
int InsertSorted(QStringList& list, const QString& text);
// The first entry equal to the text ignoring letter case, or -1.
int FindNoCase(const QStringList& list, const QString& text);

// The dictionary dialog's state: the dictionary shown (0 for none) and its entries in sorted order.
class TDictionaryEditor {
public:
    explicit TDictionaryEditor(TDeskIo& io) : Io(io) {}

    // The program's folder the dictionary files are in.
    TDeskIo& Io;
    int Shown = DictNone;
    QStringList Entries;

    // Saves the shown dictionary, then shows the one asked for, read from its file (empty when missing).
    void Switch(int number);
    // The entry goes to its sorted place; returns that place.
    int Add(const QString& text);
    void Remove(int index);
    // Writes the shown dictionary to its file; nothing happens while none is shown. A failure is told.
    void Save();
};

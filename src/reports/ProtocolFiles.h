#pragma once
// Every protocol of a tournament as PDF files in one folder: for each weight category the weighing protocol
// and the final protocol, and, when the category's bracket is saved in the work file, the start protocol and
// the competition protocol. One file per protocol, "<category> - <protocol>.pdf", its pages drawn as the
// preview prints them on the page setup's defaults. The tournament file and the work file are never
// written. `valdor pdf` and the main window's "Все протоколы в PDF..." both go by it.
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class IBracketSheet;
struct TDeskIo;

// The name with every character a file name may not hold (\ / : * ? " < > | and control characters)
// replaced by "_".
QString SafeFileName(const QString& name);

// The names given to files of one folder: a name given before gets " (2)", then " (3)", ... ahead of its
// extension. Names that differ in letter case only are one name (as on the file systems of USB sticks).
class TFileNames {
public:
    // `stem` without the extension, which starts with its full stop (".pdf").
    QString Take(const QString& stem, const QString& extension);

private:
    QSet<QString> Taken;
};

// The file of one protocol of a category, before a repeat is told apart: "<category> - <protocol>.pdf",
// made safe.
QString ProtocolFileStem(const QString& category, int kind);

// The category's bracket is saved: the work file holds CHESS or PRIZE lines for it.
bool HasSavedBracket(const TWorkFile& workFile, const QString& category);

// The protocols of a category in the order of its day: the weighing protocol; the start and the competition
// protocols when `withBracket`; the final protocol.
QList<int> CategoryProtocolKinds(bool withBracket);

// The data rows of a table (rows 1 and below) in the order a protocol prints them: the weighing protocol by
// surname (then name, team and club, as the table's "Фамилия" sort), the final protocol by place (numbers
// ascending, any other text such as "б/м" after them) and then by surname. Other kinds keep the table's
// order.
QList<QStringList> ProtocolRows(const TKelGrid& table, int kind);

// The registry entry (name, dates, place, file) of a tournament file: the row of the data folder's
// registry whose file is this file; without one, the file's base name with empty dates and place.
QStringList TournamentEntryFor(TDeskIo& io, const QString& tournamentFile);

// One protocol as a PDF document, every page of it: the header lines of the tournament `entry` and the
// category, the table's rows or the bracket sheet. Empty when it could not be drawn.
QByteArray ProtocolPdf(int kind, const TKelGrid* table, IBracketSheet* sheet, const QStringList& entry,
                       const QString& category);

struct TProtocolFile {
    QString Category;
    int Kind = 0;
    QString FileName; // within the folder
};

// One tournament's protocols.
class TTournamentProtocols {
public:
    // Messages and the write failures go by `files` (its prompts tell them).
    explicit TTournamentProtocols(Text::TFileState& files);
    TTournamentProtocols(const TTournamentProtocols&) = delete;
    TTournamentProtocols& operator=(const TTournamentProtocols&) = delete;

    Text::TFileState& Files;
    // The tournament: every sportsman in the view's base table; the view is narrowed to one category at a
    // time as the manager narrows it.
    TKelStrGrid View;
    // The brackets, prize lists and tasks, read only.
    TWorkFile WorkFile;
    // Name, dates and place of the tournament for the header lines.
    QStringList Entry;

    // Reads the tournament file and its work file (beside it, its extension replaced by ".wrk"; a missing
    // one holds nothing). False, the reason told, when either cannot be read.
    bool Read(const QString& tournamentFile, const QStringList& entry);
    // Takes a desk's open tournament: its sportsmen as a save would write them, its work file as it stands.
    void Take(const TKelStrGrid& view, const TWorkFile& workFile, const QStringList& entry);

    // The weight categories in the order the tournament manager lists them.
    QStringList Categories() const;
    // Every file to write, category by category.
    QList<TProtocolFile> Plan();
    // Writes the files into `folder`, made if missing; `written` is told the absolute path of each file as
    // it is written. False at the first failure, told naming the folder or the file; the files written
    // before it stay. A saved bracket that cannot be restored is told, naming its category, and its sheet
    // shows the fresh bracket.
    bool Write(const QString& folder, const std::function<void(const QString& path)>& written);

private:
    // Narrows the view to the category; the number of its sportsmen.
    int SelectCategory(const QString& category);
    bool WithBracket(const QString& category, int sportsmen) const;
};

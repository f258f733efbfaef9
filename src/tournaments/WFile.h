#pragma once
// The work file of a tournament: for every weight category the bracket (CHESS), the prize list (PRIZE) and
// the draw task (TASK), kept in memory and always written as a whole.
#include "base/TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// A tournament's work file is named after its tournament file with this extension.
inline constexpr const char* WorkFileExtension = ".wrk";

struct TWorkCategory {
    QString Name; // trimmed
    QStringList Chess;
    QStringList Prize;
    QStringList Task;
};

class TWorkFile {
public:
    TWorkFile() = default;

    QString FileName;
    QList<std::shared_ptr<TWorkCategory>> Categories;
    // The state of the files the work file is read and written with: the desk's, set by the desk; a work
    // file given none keeps its own.
    Text::TFileState* Files = nullptr;
    Text::TFileState& FileState() { return Files ? *Files : OwnFiles; }

    void SetFileName(const QString& path);
    void Load();
    // Rewrites the whole file; a failed write keeps the previous file and tells the user. False on failure.
    bool Save();
    void AddCategory(const QString& name);
    TWorkCategory& GetCategory(const QString& name);
    QStringList& GetChessLines(const QString& name) { return GetCategory(name).Chess; }
    QStringList& GetPrizeLines(const QString& name) { return GetCategory(name).Prize; }
    QStringList& GetTaskLines(const QString& name) { return GetCategory(name).Task; }
    // The record of a category without creating it; null when the store has none.
    const TWorkCategory* FindCategory(const QString& name) const;

    // The lines the file holds for the store.
    QStringList ToLines() const;
    void FromLines(const QStringList& lines);

    // The work file of a tournament file: its extension replaced by WorkFileExtension (Cup.trn gives
    // Cup.wrk).
    static QString NameFor(const QString& tournamentFile);

private:
    TWorkCategory* Find(const QString& trimmedName) const;
    Text::TFileState OwnFiles;
};

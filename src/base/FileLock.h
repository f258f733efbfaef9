#pragma once
// A lock file held by one program at a time: the data folder's while a desk runs in it, a tournament file's
// while a desk has it open. A lock left by a program that is gone is taken over; a held lock never goes
// stale by its age.
#include <QString>
#include <QtGlobal>
#include <memory>

class QLockFile;

class TFileLock {
public:
    TFileLock();
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Takes the lock file `lockPath` and then lets go of the one held before; true also when it is held
    // already. False when another living program holds it (or it cannot be made): the lock held stays.
    bool Lock(const QString& lockPath);
    void Unlock();
    bool IsLocked() const { return File != nullptr; }
    QString Path() const { return Held; }

    // The process that holds `lockPath`, 0 when nobody living does.
    static qint64 Holder(const QString& lockPath);
    // The lock file of a tournament file: "<file>.lock" beside it.
    static QString TournamentLockPath(const QString& tournamentFile);

private:
    std::unique_ptr<QLockFile> File;
    QString Held;
};

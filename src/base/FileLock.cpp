/*
 * Keeps at most one QLockFile, remembered by absolute path; a new lock is taken before the old one
 * is released.
 */
#include "base/FileLock.h"

#include <QFileInfo>
#include <QLockFile>

// Defined here because unique_ptr needs the complete QLockFile to destroy it.
TFileLock::TFileLock() = default;
TFileLock::~TFileLock() = default;

bool TFileLock::Lock(const QString& lockPath) {
    const QString path = QFileInfo(lockPath).absoluteFilePath();
    // A second QLockFile on this path would be refused because of our own lock.
    if (File && Held == path) return true;
    auto file = std::make_unique<QLockFile>(path);
    // Only a lock whose program is gone is stale, however long a desk runs.
    file->setStaleLockTime(0);
    if (!file->tryLock(0)) return false;
    Unlock();
    File = std::move(file);
    Held = path;
    return true;
}

void TFileLock::Unlock() {
    if (File) File->unlock();
    File.reset();
    Held.clear();
}

qint64 TFileLock::Holder(const QString& lockPath) {
    QLockFile probe(lockPath);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return 0;
    }
    qint64 pid = 0;
    QString host, application;
    // The holder may have let go since tryLock failed; without readable lock info the answer is 0.
    return probe.getLockInfo(&pid, &host, &application) ? pid : 0;
}

QString TFileLock::TournamentLockPath(const QString& tournamentFile) {
    return QFileInfo(tournamentFile).absoluteFilePath() + QStringLiteral(".lock");
}

#include "bracket/WorkBackup.h"

#include <QFile>

QString WorkBackupName(const QString& workFile, const QDateTime& when) {
    const QString stem = workFile + u'.' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(name); ++n)
        name = stem + QStringLiteral("-%1.bak").arg(n);
    return name;
}

QString BackUpWorkFile(const QString& workFile, const QDateTime& when, Text::SyncFunction sync) {
    if (workFile.isEmpty() || !QFile::exists(workFile)) return QString();
    QFile in(workFile);
    if (!in.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return QString();
    // The copy is written as every file is, synced before it is put in place; its failure is told by the
    // caller, who keeps the saved bracket then.
    Text::TFileState quiet;
    quiet.Sync = sync;
    const QString name = WorkBackupName(workFile, when);
    return Text::WriteBytes(quiet, name, bytes) ? name : QString();
}

/*
 * Probes the disk for a free timestamped name, then copies the work file to it.
 */
#include "bracket/WorkBackup.h"

#include <QFile>

QString WorkBackupName(const QString& workFile, const QDateTime& when) {
    const QString stem = workFile + u'.' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(name); ++n)
        name = stem + QStringLiteral("-%1.bak").arg(n);
    return name;
}

QString BackUpWorkFile(const QString& workFile, const QDateTime& when) {
    if (workFile.isEmpty() || !QFile::exists(workFile)) return QString();
    const QString name = WorkBackupName(workFile, when);
    // QFile::copy never overwrites, so a name taken since the probe yields an empty text.
    return QFile::copy(workFile, name) ? name : QString();
}

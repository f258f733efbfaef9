#pragma once
// A copy of the work file kept before a saved bracket that could not be restored is replaced:
// "<work file>.<yyyyMMdd-hhmmss>.bak" beside it; a copy of the same second already there is never
// overwritten ("<work file>.<yyyyMMdd-hhmmss>-2.bak", "-3", ...).
#include "base/TextFile.h"

#include <QDateTime>
#include <QString>

// The name the copy made at `when` would get.
QString WorkBackupName(const QString& workFile, const QDateTime& when);
// Copies the work file, the copy synced to the disk (through `sync`) before it is there under its name; the
// name of the copy, or an empty text when the file could not be copied.
QString BackUpWorkFile(const QString& workFile, const QDateTime& when = QDateTime::currentDateTime(),
                       Text::SyncFunction sync = Text::SyncToDisk);

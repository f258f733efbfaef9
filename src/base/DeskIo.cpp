#include "base/DeskIo.h"

#include <QCoreApplication>
#include <QDir>

QString TDeskIo::AppDir() const {
    QString d = Folder;
    if (d.isEmpty())
        d = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    d = QDir::cleanPath(d);
    if (!d.endsWith(u'/')) d += u'/';
    return d;
}

/*
 * Settles which folder holds the program's files, creates it when missing, and reduces paths to a
 * form that can be compared. DefaultDataFolder collects the environment and the program's location
 * and leaves the choice to DataFolder; AppDir falls back on that result only when no folder was
 * set.
 */
#include "base/DeskIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// The same folder whatever the spelling: links resolved where the folder exists.
QString SameFolder(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist, so such a folder is compared by
    // its cleaned spelling.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? path : canonical);
}
} // namespace

QString SameFileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString DataFolder(const QString& valdorHome, const QString& programDir, const QStringList& installBinDirs,
                   const QString& homeDir) {
    if (!valdorHome.isEmpty()) return QDir::cleanPath(QDir(valdorHome).absolutePath());
    const QString program = SameFolder(programDir);
    // With /usr/bin among the install folders and /home/u as home, a program in /usr/bin gets
    // /home/u/Valdor.
    for (const QString& bin : installBinDirs)
        if (!bin.isEmpty() && SameFolder(bin) == program)
            return QDir::cleanPath(homeDir + QStringLiteral("/Valdor"));
    return QDir::cleanPath(programDir);
}

QString DefaultDataFolder() {
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // The folder `cmake --install` puts the program in, and the Debian package's.
    const QStringList installBinDirs =
        QString::fromUtf8(VALDOR_INSTALL_BINDIRS).split(u':', Qt::SkipEmptyParts);
    return DataFolder(qEnvironmentVariable("VALDOR_HOME"), programDir, installBinDirs, QDir::homePath());
}

bool MakeDataFolder(const QString& folder, IPrompts& prompts) {
    // An existing folder ends here, so the notice below appears only when the folder was just
    // made.
    if (QFileInfo(folder).isDir()) return true;
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!QDir().mkpath(folder)) {
        prompts.Box(QString(), QStringLiteral("Не удалось создать папку данных программы %1").arg(shown),
                    Icon::Warning, Buttons::Ok);
        return false;
    }
    prompts.Message(QStringLiteral("Данные программы хранятся в папке %1").arg(shown));
    return true;
}

QString TDeskIo::AppDir() const {
    QString d = Folder;
    if (d.isEmpty()) d = DefaultDataFolder();
    d = QDir::cleanPath(d);
    // cleanPath leaves the root folder its slash, and a second one would make it "//".
    if (!d.endsWith(u'/')) d += u'/';
    return d;
}

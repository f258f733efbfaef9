/*
 * Gives the targets one process-wide application and one temporary folder, through which their
 * bytes go to disk and back. A check that fails prints its condition and detail, then aborts.
 * Nothing after it runs.
 */
#include "FuzzSupport.h"

#include "base/TextFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

void FuzzApp() {
    // Never destroyed: it lives as long as the process, whose end does not wait for it.
    static QGuiApplication* app = nullptr;
    if (app) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to argc and uses argv while the application exists, so locals would
    // dangle.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

QString FuzzPath(const QString& name) {
    // Its destructor removes the folder; abort skips that, so a failed check leaves the files
    // behind.
    static QTemporaryDir dir;
    return dir.filePath(name);
}

QString FuzzWrite(const QString& name, const QByteArray& bytes) {
    const QString path = FuzzPath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        FuzzFail("the input could not be written", path);
    return path;
}

QByteArray FuzzRead(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString FuzzSavedCp1251(const QString& path) {
    const QByteArray saved = FuzzRead(path);
    FUZZ_CHECK(Text::DetectFileKind(saved) == Text::FileKind::Cp1251, QString::fromLatin1(saved.toHex()));
    return QString::fromLatin1(saved.toHex());
}

void FuzzFail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

bool HoldsControl(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Tab (9) and 0x7F count; space (32) and U+00A0 do not.
        if (u < 32 || (u >= 0x7F && u <= 0x9F)) return true;
    }
    return false;
}

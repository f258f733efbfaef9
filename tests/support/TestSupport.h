#pragma once
// Helpers shared by the tests: a temporary program folder, byte-exact files and scripted prompts.
#include "base/Common.h"
#include "base/DeskIo.h"
#include "base/Text.h"
#include "support/ScriptedPrompts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>

// A fresh program folder for one test: Io's folder and the current directory point at it. A desk under test
// is made with Io (TDesk desk{dir.Io}), a logic object given it.
class TempAppDir {
public:
    TempAppDir() : Previous(QDir::currentPath()) {
        Io.Folder = Dir.path();
        Io.StartupPause = 0;
        QDir::setCurrent(Dir.path());
    }
    ~TempAppDir() { QDir::setCurrent(Previous); }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }

    QTemporaryDir Dir;
    QString Previous;
    TDeskIo Io;
};

// Code page 1251 bytes of a text (the tests write their fixtures in UTF-8 source).
inline QByteArray Cp(const char* utf8) {
    return Text::ToCp1251(QString::fromUtf8(utf8));
}

// While it lives, files of this process cannot grow beyond `bytes`: a write fails as on a full disk.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = Old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    rlimit Old{};
    void (*OldHandler)(int);
};

// The message of the programming error a piece of code raises, or "no error".
inline QString ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EKelError& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

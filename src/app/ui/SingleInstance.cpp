#include "app/ui/SingleInstance.h"

#include "base/Common.h"
#include "base/Text.h"
#include "base/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace {
// The question of a new start, followed by its display; the answer is two lines, display and process id.
constexpr char Request[] = "raise ";
// What a new start on the same display sends once it has the answer in time: only then does the running
// copy come to the front. A start that gave up waiting shows its message instead, and a copy that recovers
// later must not raise its window over that message.
constexpr char FrontRequest[] = "front";
// The question of a command: which tournament file is open. The answer is three lines: display, process
// id, the file (an empty line when none is open).
constexpr char OpenFileRequest[] = "open-file";

QStringList Lines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    lines.removeLast(); // what follows the last line end
    return lines;
}
} // namespace

TSingleInstance::TSingleInstance(const QString& name) : Pid(QCoreApplication::applicationPid()), Name(name) {}

TSingleInstance::~TSingleInstance() {
    if (WroteInfo) QFile::remove(InfoFileName());
}

QString TSingleInstance::DefaultName() {
    return QStringLiteral("Valdor-TMainForm-%1").arg(getuid());
}

QString TSingleInstance::CurrentDisplay() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return qEnvironmentVariable("DISPLAY");
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::platformName();
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

QString TSingleInstance::RunningMessage(const QString& display, const QString& pid) {
    return QStringLiteral("Valdor уже запущен (дисплей %1, процесс %2)").arg(display, pid);
}

QString TSingleInstance::InfoFileName() const {
    if (!DataFolder.isEmpty())
        return QDir(DataFolder).filePath(QString::fromLatin1(DataFolderLockName) + QStringLiteral(".info"));
    const QString socket = Name.contains(u'/') ? Name : QDir(QDir::tempPath()).filePath(Name);
    return socket + QStringLiteral(".info");
}

bool TSingleInstance::AnotherIsRunning() {
    QLocalSocket s;
    s.connectToServer(Name);
    if (!s.waitForConnected(500)) return false;
    s.write(Request + Display.toUtf8() + '\n');
    s.flush();

    // The answer is awaited with the events going on, so that nothing else is held up meanwhile.
    QByteArray reply;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QLocalSocket::readyRead, &loop, [&] {
        reply += s.readAll();
        if (reply.count('\n') >= 2) loop.quit();
    });
    timer.start(ReplyTimeoutMs);
    if (s.state() == QLocalSocket::ConnectedState) loop.exec();
    reply += s.readAll();

    QStringList answer = Lines(reply);
    if (answer.size() >= 2) {
        if (answer[0] == Display) {
            s.write(QByteArray(FrontRequest) + '\n');
            s.flush();
            if (s.bytesToWrite() > 0) s.waitForBytesWritten(500);
            s.abort();
            return true;
        }
    } else {
        // No answer: it hangs. Its display and process are taken from what it left beside the socket.
        answer = NotedDesk();
    }
    s.abort();
    TellRunning(answer[0], answer[1]);
    return true;
}

QStringList TSingleInstance::NotedDesk() const {
    QString text;
    Text::TFileState files; // the hint is only read here: no desk's file shares its state
    QStringList noted = QFileInfo::exists(InfoFileName()) &&
                                Text::ReadCp1251(files, InfoFileName(), text) == Text::ReadStatus::Ok
                            ? text.split(QStringLiteral("\r\n"))
                            : QStringList();
    while (noted.size() < 2)
        noted.append(QStringLiteral("?"));
    for (QString& a : noted)
        if (a.isEmpty()) a = QStringLiteral("?");
    return noted;
}

void TSingleInstance::TellRunning(const QString& display, const QString& pid) {
    (Prompts ? *Prompts : Unanswered)
        .Box(QString::fromUtf8(ApplicationTitle), RunningMessage(display, pid), Icon::Warning, Buttons::Ok);
}

bool TSingleInstance::LockDataFolder() {
    if (DataFolder.isEmpty()) return true;
    const QString lock = QDir(DataFolder).filePath(QString::fromLatin1(DataFolderLockName));
    if (FolderLock.Lock(lock)) return true;
    QStringList noted = NotedDesk();
    const qint64 holder = TFileLock::Holder(lock);
    // The note may be older than the lock; the lock knows its process.
    if (holder > 0 && noted[1] != QString::number(holder)) {
        noted[0] = QStringLiteral("?");
        noted[1] = QString::number(holder);
    }
    TellRunning(noted[0], noted[1]);
    return false;
}

bool TSingleInstance::Listen() {
    Server = new QLocalServer(this);
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: whatever socket file is left belongs to a program that is gone.
    QLocalServer::removeServer(Name);
    if (!Server->listen(Name)) return false;
    // Only a hint for a later start beside a hung copy: a failure to write it bothers nobody.
    QSaveFile info(InfoFileName());
    WroteInfo = info.open(QIODevice::WriteOnly) &&
                info.write(Text::ToCp1251(Display + QStringLiteral("\r\n") + QString::number(Pid) +
                                          QStringLiteral("\r\n"))) >= 0 &&
                info.commit();
    connect(Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = Server->nextPendingConnection()) {
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            // A start on this display has asked; it confirms with FrontRequest once it has the answer.
            auto askedHere = std::make_shared<bool>(false);
            auto requests = std::make_shared<int>(0);
            connect(c, &QLocalSocket::readyRead, this, [this, c, request, askedHere, requests] {
                // Read no more than a line may hold; what is left waits in the socket for the next round.
                while (c->state() == QLocalSocket::ConnectedState && c->bytesAvailable() > 0) {
                    *request += c->read(MaxRequestLine + 1 - request->size());
                    for (qsizetype end; (end = request->indexOf('\n')) >= 0;) {
                        if (++*requests > MaxRequests) {
                            c->abort();
                            return;
                        }
                        const QString line = QString::fromUtf8(request->left(end));
                        request->remove(0, end + 1);
                        if (line == QLatin1String(FrontRequest)) {
                            if (*askedHere) emit ActivationRequested();
                            *askedHere = false;
                            continue;
                        }
                        c->write(Display.toUtf8() + '\n' + QByteArray::number(Pid) + '\n');
                        if (line == QLatin1String(OpenFileRequest)) {
                            QString file = OpenFile ? OpenFile() : QString();
                            file.replace(u'\n', u' ');
                            c->write(file.toUtf8() + '\n');
                        }
                        c->flush();
                        // A start on another display would raise a window nobody there sees.
                        const QString prefix = QString::fromLatin1(Request);
                        *askedHere = line.startsWith(prefix) && line.mid(prefix.size()) == Display;
                    }
                    if (request->size() > MaxRequestLine) {
                        c->abort();
                        return;
                    }
                }
            });
        }
    });
    return true;
}

TSingleInstance::TRunningDesk TSingleInstance::AskOpenFile(const QString& name, int timeoutMs) {
    TRunningDesk desk;
    QLocalSocket s;
    s.connectToServer(name);
    if (!s.waitForConnected(500)) return desk; // nobody listens, or a crashed program's socket is left
    desk.Running = true;
    s.write(QByteArray(OpenFileRequest) + '\n');
    s.flush();

    QByteArray reply;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&s, &QLocalSocket::readyRead, &loop, [&] {
        reply += s.readAll();
        if (reply.count('\n') >= 3) loop.quit();
    });
    timer.start(timeoutMs);
    if (s.state() == QLocalSocket::ConnectedState && reply.count('\n') < 3) loop.exec();
    reply += s.readAll();
    s.abort();

    const QStringList answer = Lines(reply);
    if (answer.size() < 3) return desk;
    desk.Answered = true;
    desk.Display = answer[0];
    desk.Pid = answer[1];
    desk.OpenFile = answer[2];
    return desk;
}

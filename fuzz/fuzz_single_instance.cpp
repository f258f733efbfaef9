// The single-instance channel, both ways. The first byte chooses the side, the rest is what the other side
// sends. A running desk given any request answers with its display and process (and the open file when
// asked) or nothing, and stays up; a new start given any answer (or none, with any hint file beside the
// socket) decides that a desk runs and tells it.
#include "FuzzSupport.h"

#include "app/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {
// Runs the events until `done` or the time is up.
template <typename Done> void RunUntil(Done done, int ms) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(0);
    loop.exec();
}

struct Recorded : UnansweredPrompts {
    QString Shown;
    Answer Box(const QString&, const QString& text, Icon, Buttons b, Answer) override {
        Shown = text;
        return UnansweredBoxAnswer(b);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size < 1 || size > 4096) return 0;
    const QByteArray sent = FuzzBytes(data + 1, size - 1);
    const QString name = FuzzPath(QStringLiteral("channel"));
    if (data[0] & 1) {
        // The running desk.
        static TSingleInstance* desk = nullptr;
        if (!desk) {
            desk = new TSingleInstance(name);
            desk->Display = QStringLiteral(":94");
            desk->OpenFile = [] { return QStringLiteral("/турниры/Кубок.trn"); };
            FUZZ_CHECK(desk->Listen());
        }
        QLocalSocket client;
        client.connectToServer(name);
        FUZZ_CHECK(client.waitForConnected(1000));
        client.write(sent);
        client.flush();
        QByteArray answer;
        const bool complete = sent.contains('\n');
        RunUntil(
            [&] {
                answer += client.readAll();
                return !complete || answer.count('\n') >= (sent.startsWith("open-file\n") ? 3 : 2);
            },
            complete ? 1000 : 5);
        client.abort();
        if (complete) {
            FUZZ_CHECK(answer.startsWith(":94\n" + QByteArray::number(desk->Pid) + "\n"),
                       QString::fromUtf8(answer));
        }
        return 0;
    }
    // A new start: a desk that answers with the input, or, with an input that begins with a NUL, answers
    // nothing and left the rest as its hint file.
    const bool silent = sent.startsWith('\0');
    FuzzWrite(QStringLiteral("start.info"), silent ? sent.mid(1) : QByteArray());
    QLocalServer server;
    const QString startName = FuzzPath(QStringLiteral("start"));
    QLocalServer::removeServer(startName);
    FUZZ_CHECK(server.listen(startName));
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
        while (QLocalSocket* c = server.nextPendingConnection()) {
            QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            if (!silent) {
                c->write(sent);
                c->flush();
            }
        }
    });
    Recorded prompts;
    TSingleInstance start(startName);
    start.Prompts = &prompts;
    start.Display = QStringLiteral(":94");
    start.ReplyTimeoutMs = 5;
    FUZZ_CHECK(start.AnotherIsRunning());
    return 0;
}

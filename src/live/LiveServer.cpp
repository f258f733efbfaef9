#include "live/LiveServer.h"

#include "live/LiveData.h"
#include "live/LivePages.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// What tells a file's replacement: the desk writes a temporary file and renames it over the old one.
struct TFileStamp {
    bool Exists = false;
    qint64 Size = -1;
    qint64 Modified = 0;
    qint64 Changed = 0;
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const QString& path) {
    TFileStamp s;
    if (path.isEmpty()) return s;
    const QFileInfo info(path);
    if (!info.exists()) return s;
    s.Exists = true;
    s.Size = info.size();
    s.Modified = info.lastModified().toMSecsSinceEpoch();
    s.Changed = info.metadataChangeTime().toMSecsSinceEpoch();
    return s;
}

QByteArray MethodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

// The HTTP side: every request is answered from the site's answers made in memory.
class THttp : public QAbstractHttpServer {
public:
    explicit THttp(const TLiveSite& site) : Site(site) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        const QByteArray method = MethodName(request.method());
        const TLiveResponse r = Site.Respond(method, request.url().path(QUrl::FullyEncoded));
        // A page goes out in several writes: without this, the client's delayed acknowledgement holds the
        // last of them back some 40 ms.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(QHttpServerResponder::StatusCode(r.Status));
        responder.writeHeader("Content-Type", r.ContentType);
        responder.writeHeader("Content-Length", QByteArray::number(r.Body.size()));
        for (const auto& h : r.Headers)
            responder.writeHeader(h.first, h.second);
        if (method == "HEAD")
            responder.writeBody(QByteArray());
        else
            responder.writeBody(r.Body);
        // A client that asks for it gets its connection closed once the answer is out.
        if (request.value("Connection").toLower().contains("close")) socket->disconnectFromHost();
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    const TLiveSite& Site;
};

} // namespace

// Lives on the server's thread: the site, the HTTP server over its listening socket, and the look at the
// files every second.
class TLiveWorker : public QObject {
public:
    TLiveServerSetup Setup;
    TLiveSite Site;
    THttp* Http = nullptr;
    QTimer* Poll = nullptr;
    TFileStamp Tournament;
    TFileStamp Work;

    // On the server's thread: reads the files and listens. The port listened on, or 0 with `error` set.
    int Begin(QString& error) {
        Reload();
        const QHostAddress address(Setup.Address);
        if (address.isNull()) {
            error = QStringLiteral("Неверный адрес: %1").arg(Setup.Address);
            return 0;
        }
        Http = new THttp(Site);
        Http->setParent(this);
        auto* tcp = new QTcpServer(Http);
        // A hall of phones connects at once when a page is shown on the screen with its QR code.
        tcp->setListenBacklogSize(256);
        const int first = Setup.Port > 0 ? Setup.Port : TLiveServer::DefaultPort;
        const int tries = Setup.Port > 0 ? 1 : TLiveServer::PortsTried;
        int port = 0;
        for (int p = first; p < first + tries && p <= 65535; ++p) {
            if (tcp->listen(address, quint16(p))) {
                port = p;
                break;
            }
        }
        if (!port) {
            error = Setup.Port > 0 ? QStringLiteral("Порт %1 на адресе %2 занят или недоступен: %3")
                                         .arg(Setup.Port)
                                         .arg(Setup.Address, tcp->errorString())
                                   : QStringLiteral("На адресе %1 нет свободного порта от %2 до %3: %4")
                                         .arg(Setup.Address)
                                         .arg(first)
                                         .arg(first + tries - 1)
                                         .arg(tcp->errorString());
            delete Http;
            Http = nullptr;
            return 0;
        }
        Http->bind(tcp);
        Poll = new QTimer(this);
        Poll->setInterval(Setup.PollInterval);
        QObject::connect(Poll, &QTimer::timeout, this, [this] { Look(); });
        Poll->start();
        return port;
    }

    void End() {
        delete Poll;
        Poll = nullptr;
        delete Http;
        Http = nullptr;
    }

    void Look() {
        if (StampOf(Setup.TournamentFile) == Tournament && StampOf(Setup.WorkFile) == Work) return;
        Reload();
    }

    void Reload() {
        // The stamps first: a change while reading is seen at the next look.
        Tournament = StampOf(Setup.TournamentFile);
        Work = StampOf(Setup.WorkFile);
        Site.SetResults(ReadLiveResults(Setup.TournamentFile, Setup.WorkFile, Setup.Title));
    }
};

TLiveServer::TLiveServer() = default;

TLiveServer::~TLiveServer() {
    Stop();
}

QString TLiveServer::UrlFor(const QString& address, int port) {
    const QHostAddress a(address);
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address + u']' : address;
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

QString TLiveServer::Url() const {
    return IsRunning() ? UrlFor(Current.Address, ListeningPort) : QString();
}

bool TLiveServer::Start(const TLiveServerSetup& setup, QString& error) {
    Stop();
    Thread = std::make_unique<QThread>();
    Thread->setObjectName(QStringLiteral("live results"));
    auto* worker = new TLiveWorker;
    worker->Setup = setup;
    worker->moveToThread(Thread.get());
    Thread->start();
    int port = 0;
    QString why;
    QMetaObject::invokeMethod(
        worker, [worker, &why] { return worker->Begin(why); }, Qt::BlockingQueuedConnection, &port);
    if (!port) {
        Thread->quit();
        Thread->wait();
        delete worker;
        Thread.reset();
        error = why;
        return false;
    }
    Worker = worker;
    Current = setup;
    ListeningPort = port;
    return true;
}

void TLiveServer::Stop() {
    if (!Worker) return;
    TLiveWorker* worker = Worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->End(); }, Qt::BlockingQueuedConnection);
    Thread->quit();
    Thread->wait();
    delete worker;
    Worker = nullptr;
    Thread.reset();
    ListeningPort = 0;
}

#include "live/LiveServer.h"

#include "live/LiveData.h"
#include "live/LivePages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <microhttpd.h>
#include <mutex>
#include <cstring>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace {

using Clock = std::chrono::steady_clock;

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

struct TStamps {
    TFileStamp Tournament;
    TFileStamp Work;
    bool operator==(const TStamps&) const = default;
};

// One answer as the serving side hands it out: a response of the library's, shared by every connection that
// sends it; its body is the page's own bytes (not copied), kept alive until the last connection has sent it.
struct TAnswer {
    MHD_Response* Response = nullptr;
    int Status = 200;
    qint64 Size = 0;
};

TAnswer MakeAnswer(const TLiveResponse& r) {
    auto* body = new QByteArray(r.Body);
    TAnswer a;
    a.Status = r.Status;
    a.Size = body->size();
    a.Response = MHD_create_response_from_buffer_with_free_callback_cls(
        size_t(body->size()), const_cast<char*>(body->constData()),
        [](void* cls) { delete static_cast<QByteArray*>(cls); }, body);
    if (!a.Response) {
        delete body;
        return a;
    }
    MHD_add_response_header(a.Response, "Content-Type", r.ContentType.constData());
    for (const auto& h : r.Headers)
        MHD_add_response_header(a.Response, h.first.constData(), h.second.constData());
    return a;
}

// Every answer of one reading of the files, made off the serving thread and handed over whole.
struct TAnswers {
    QHash<QByteArray, TAnswer> ByPath;
    TAnswer NotFound;
    TAnswer NotAllowed;
    TAnswer MatNotFound;

    explicit TAnswers(const TLiveSite& site) {
        const QHash<QString, TLiveResponse>& all = site.AllAnswers();
        ByPath.reserve(all.size());
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            ByPath.insert(it.key().toUtf8(), MakeAnswer(it.value()));
        NotFound = MakeAnswer(site.Respond("GET", QStringLiteral("/\n")));
        NotAllowed = MakeAnswer(site.Respond("PUT", QStringLiteral("/")));
        MatNotFound = MakeAnswer(site.Respond("POST", QString::fromLatin1(TLiveSite::MatPrefix)));
    }
    ~TAnswers() {
        for (const TAnswer& a : std::as_const(ByPath))
            MHD_destroy_response(a.Response);
        for (const TAnswer* a : {&NotFound, &NotAllowed, &MatNotFound})
            MHD_destroy_response(a->Response);
    }
    TAnswers(const TAnswers&) = delete;
    TAnswers& operator=(const TAnswers&) = delete;
};

} // namespace

// The serving side: the library's daemon driven from a thread of its own, which also ends the connections
// that take too long over a request and holds back answers beyond the queued total. Every callback runs on
// that thread.
class TLiveServing {
public:
    explicit TLiveServing(const TLiveServerSetup& setup) : Setup(setup) {
        for (int status : {400, 411, 413, 431})
            Refusals.insert(status, MakeAnswer(TLiveSite::Refusal(status)));
    }
    ~TLiveServing() {
        Stop();
        for (const TAnswer& a : std::as_const(Refusals))
            MHD_destroy_response(a.Response);
    }

    // Takes over the listening socket and starts serving; false when the library refuses it.
    bool Start(int listenFd, bool ipv6) {
        unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
        if (ipv6) flags |= MHD_USE_IPv6;
        Daemon = MHD_start_daemon(
            flags, 0, nullptr, nullptr, &TLiveServing::OnRequest, this,
            MHD_OPTION_LISTEN_SOCKET, listenFd,
            MHD_OPTION_CONNECTION_LIMIT, unsigned(Setup.MaxConnections),
            MHD_OPTION_PER_IP_CONNECTION_LIMIT, unsigned(Setup.ConnectionsPerAddress),
            MHD_OPTION_CONNECTION_TIMEOUT, unsigned(Setup.IdleTimeout),
            // The head of a request must fit beside the answer's headers: twice the head allowed.
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(2 * TLiveServer::MaxRequestHead),
            MHD_OPTION_NOTIFY_CONNECTION, &TLiveServing::OnConnection, this,
            MHD_OPTION_NOTIFY_COMPLETED, &TLiveServing::OnCompleted, this,
            // The path is looked up as sent, never decoded.
            MHD_OPTION_UNESCAPE_CALLBACK, &TLiveServing::KeepAsSent, nullptr,
            MHD_OPTION_END);
        if (!Daemon) return false;
        Running = true;
        Loop = std::thread([this] { Serve(); });
        return true;
    }

    void Stop() {
        if (!Daemon) return;
        Running = false;
        Loop.join();
        for (TConnection* c : std::as_const(HeldBack))
            MHD_resume_connection(c->Connection);
        HeldBack.clear();
        MHD_stop_daemon(Daemon);
        Daemon = nullptr;
    }

    // Hands the answers of a new reading over; what is being sent of the old ones stays until sent.
    void Publish(std::shared_ptr<const TAnswers> answers) {
        std::lock_guard lock(AnswersLock);
        Answers = std::move(answers);
    }

    TLiveServerStats Stats() const {
        std::lock_guard lock(StatsLock);
        return Counted;
    }

private:
    struct TConnection {
        MHD_Connection* Connection = nullptr;
        int Fd = -1;
        // When the request awaited must be whole; max(): none awaited (an answer is being sent).
        Clock::time_point Due = Clock::time_point::max();
        qint64 Queued = 0;
        qint64 HeldSize = 0; // the answer waiting for the total to drain
        bool Held = false;
        bool Resumed = false; // let go on, its answer not queued again yet
    };
    // One request, kept between the calls for its head and its body.
    struct TRequest {
        bool Body = false;
        size_t Received = 0;
        bool Answered = false;
    };

    static size_t KeepAsSent(void*, MHD_Connection*, char* s) { return strlen(s); }

    static void OnConnection(void* cls, MHD_Connection* connection, void** context,
                             MHD_ConnectionNotificationCode code) {
        auto* self = static_cast<TLiveServing*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* c = new TConnection;
            c->Connection = connection;
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            c->Fd = info ? info->connect_fd : -1;
            c->Due = Clock::now() + std::chrono::seconds(self->Setup.RequestTimeout);
            *context = c;
            self->Connections.insert(c);
        } else {
            auto* c = static_cast<TConnection*>(*context);
            if (!c) return;
            self->Connections.erase(c);
            if (c->Held) std::erase(self->HeldBack, c);
            if (c->Resumed) self->Resuming -= c->HeldSize;
            self->Release(c);
            delete c;
            *context = nullptr;
        }
        self->Count();
    }

    static void OnCompleted(void* cls, MHD_Connection* connection, void** request,
                            MHD_RequestTerminationCode) {
        auto* self = static_cast<TLiveServing*>(cls);
        delete static_cast<TRequest*>(*request);
        *request = nullptr;
        if (TConnection* c = ConnectionOf(connection)) {
            self->Release(c);
            c->Due = Clock::now() + std::chrono::seconds(self->Setup.RequestTimeout);
        }
        self->ResumeHeld();
        self->Count();
    }

    static TConnection* ConnectionOf(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<TConnection*>(info->socket_context) : nullptr;
    }

    static int Headers(MHD_Connection* connection, const char* name) {
        struct TCount {
            const char* Name;
            int N = 0;
        } count{name};
        MHD_get_connection_values(
            connection, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char*) {
                auto* n = static_cast<TCount*>(cls);
                if (strcasecmp(key, n->Name) == 0) ++n->N;
                return MHD_YES;
            },
            &count);
        return count.N;
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char* version, const char*, size_t* uploadSize, void** context) {
        auto* self = static_cast<TLiveServing*>(cls);
        TConnection* c = ConnectionOf(connection);
        auto* request = static_cast<TRequest*>(*context);
        if (!c) return MHD_NO;
        const QByteArray path = QByteArray::fromRawData(url, qsizetype(strlen(url)));
        const QByteArray verb = QByteArray::fromRawData(method, qsizetype(strlen(method)));
        if (!request) {
            // The head is whole: what is wrong with it is answered before any body is read.
            request = new TRequest;
            *context = request;
            const MHD_ConnectionInfo* head =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
            if (head && head->header_size > size_t(TLiveServer::MaxRequestHead))
                return self->Refuse(c, request, 431);
            if (!path.startsWith('/')) return self->Refuse(c, request, 400);
            for (const char ch : path)
                if (uchar(ch) <= 0x20 || uchar(ch) >= 0x7f) return self->Refuse(c, request, 400);
            if (strcmp(version, MHD_HTTP_VERSION_1_1) == 0 &&
                !MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Host"))
                return self->Refuse(c, request, 400);
            const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
            // Two lengths: which one the body has is anybody's guess.
            if (length && Headers(connection, "Content-Length") > 1) return self->Refuse(c, request, 400);
            const char* coding = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Transfer-Encoding");
            const bool body = coding || (length && QByteArray(length).trimmed() != "0");
            if (body) {
                // Only a length told beforehand can be weighed before the body is read.
                if (coding) return self->Refuse(c, request, TLiveSite::TakesBody(verb, path) ? 411 : 413);
                bool ok = true;
                const qint64 announced = length ? QByteArray(length).trimmed().toLongLong(&ok) : 0;
                if (!TLiveSite::TakesBody(verb, path) || !ok || announced > TLiveSite::MaxBody)
                    return self->Refuse(c, request, 413);
                request->Body = true;
            }
            // Answered at the next call, once the request is whole: an answer queued earlier would end the
            // connection after it.
            return MHD_YES;
        } else if (request->Body && *uploadSize) {
            request->Received += *uploadSize;
            *uploadSize = 0;
            if (request->Received > size_t(TLiveSite::MaxBody)) return self->Refuse(c, request, 413);
            return MHD_YES;
        }
        if (request->Answered) return MHD_YES;

        std::shared_ptr<const TAnswers> answers;
        {
            std::lock_guard lock(self->AnswersLock);
            answers = self->Answers;
        }
        if (!answers) return MHD_NO;
        const TAnswer* answer = &answers->NotFound;
        if (TLiveSite::TakesBody(verb, path)) {
            answer = &answers->MatNotFound;
        } else if (verb != "GET" && verb != "HEAD") {
            answer = &answers->NotAllowed;
        } else {
            const auto it = answers->ByPath.constFind(path);
            if (it != answers->ByPath.cend()) answer = &*it;
        }
        // Beyond the total queued, this connection waits (and is not read) until others drain.
        const qint64 size = verb == "HEAD" ? 0 : answer->Size;
        if (c->Resumed) {
            c->Resumed = false;
            self->Resuming -= c->HeldSize;
        } else if (self->Queued + self->Resuming > 0 &&
                   self->Queued + self->Resuming + size > self->Setup.MaxQueuedTotal) {
            c->Held = true;
            c->HeldSize = size;
            self->HeldBack.push_back(c);
            MHD_suspend_connection(connection);
            self->Count();
            return MHD_YES;
        }
        return self->Queue(c, request, *answer, size);
    }

    MHD_Result Refuse(TConnection* c, TRequest* request, int status) {
        return Queue(c, request, Refusals.value(status), Refusals.value(status).Size);
    }

    MHD_Result Queue(TConnection* c, TRequest* request, const TAnswer& answer, qint64 size) {
        if (!answer.Response) return MHD_NO;
        request->Answered = true;
        c->Due = Clock::time_point::max();
        c->Queued = size;
        Queued += size;
        MostQueued = std::max(MostQueued, size);
        MostQueuedTotal = std::max(MostQueuedTotal, Queued);
        ++Answered;
        const MHD_Result r = MHD_queue_response(c->Connection, unsigned(answer.Status), answer.Response);
        Count();
        return r;
    }

    void Release(TConnection* c) {
        Queued -= c->Queued;
        c->Queued = 0;
    }

    // Lets the held connections go on, first come first, as far as the total allows; what they will queue
    // is counted from now on, so that the next one waits its turn.
    void ResumeHeld() {
        while (!HeldBack.empty()) {
            TConnection* c = HeldBack.front();
            const qint64 queued = Queued + Resuming;
            if (queued > 0 && queued + c->HeldSize > Setup.MaxQueuedTotal) break;
            HeldBack.pop_front();
            c->Held = false;
            c->Resumed = true;
            Resuming += c->HeldSize;
            MHD_resume_connection(c->Connection);
        }
    }

    // Ends the connections whose request is overdue: the socket is shut, and the library closes it.
    void Sweep() {
        const Clock::time_point now = Clock::now();
        for (TConnection* c : Connections) {
            if (c->Held || c->Due > now || c->Fd < 0) continue;
            ::shutdown(c->Fd, SHUT_RDWR);
            c->Due = Clock::time_point::max();
            ++TimedOut;
        }
    }

    void Serve() {
        Clock::time_point nextSweep = Clock::now();
        while (Running) {
            MHD_run_wait(Daemon, 100);
            if (Clock::now() >= nextSweep) {
                Sweep();
                nextSweep = Clock::now() + std::chrono::milliseconds(100);
                Count();
            }
        }
    }

    void Count() {
        std::lock_guard lock(StatsLock);
        Counted.Connections = int(Connections.size());
        Counted.Queued = Queued;
        Counted.MostQueued = MostQueued;
        Counted.MostQueuedTotal = MostQueuedTotal;
        Counted.Held = int(HeldBack.size());
        Counted.Answers = Answered;
        Counted.TimedOut = TimedOut;
    }

    const TLiveServerSetup Setup;
    MHD_Daemon* Daemon = nullptr;
    std::thread Loop;
    std::atomic<bool> Running{false};
    QHash<int, TAnswer> Refusals;

    std::mutex AnswersLock;
    std::shared_ptr<const TAnswers> Answers;

    // Only on the serving thread.
    std::unordered_set<TConnection*> Connections;
    std::deque<TConnection*> HeldBack;
    qint64 Queued = 0;
    qint64 Resuming = 0; // what the connections let go on will queue
    qint64 MostQueued = 0;
    qint64 MostQueuedTotal = 0;
    quint64 Answered = 0;
    quint64 TimedOut = 0;

    mutable std::mutex StatsLock;
    TLiveServerStats Counted;
};

// Lives on the reading thread: looks at the files every second, reads them when they changed, makes every
// page and hands the whole set over to the serving side.
class TLiveWorker : public QObject {
public:
    TLiveServerSetup Setup;
    TLiveServing* Serving = nullptr;
    TLiveSite Site;
    QTimer* Poll = nullptr;
    // The stamps of the files as last read whole; a failed or interrupted reading leaves them as they were,
    // so that the next look reads again.
    TStamps Accepted;
    bool Good = false;      // results read whole were served
    bool Published = false; // anything was served

    TStamps Stamps() const { return {StampOf(Setup.TournamentFile), StampOf(Setup.WorkFile)}; }

    void Begin() {
        Look();
        Poll = new QTimer(this);
        Poll->setInterval(Setup.PollInterval);
        QObject::connect(Poll, &QTimer::timeout, this, [this] { Look(); });
        Poll->start();
    }

    void End() {
        delete Poll;
        Poll = nullptr;
    }

    // Other files: nothing of the last ones is kept, not even as the last good results.
    void Follow(const TLiveServerSetup& setup) {
        Setup = setup;
        Accepted = {};
        Good = false;
        Published = false;
        Look();
    }

    void Look() {
        const TStamps before = Stamps();
        if (Published && before == Accepted) return;
        TLiveResults results = ReadLiveResults(Setup.TournamentFile, Setup.WorkFile, Setup.Title);
        // The two files are one state: a change during the reading, and it is read again at the next look.
        if (Stamps() != before && Published) return;
        if (!results.Problem.isEmpty()) {
            // A failed reading keeps the last good results; without any, the problem is what is served.
            if (Good || (Published && Site.Results().Problem == results.Problem)) return;
            Publish(results);
            return;
        }
        Accepted = before;
        Good = true;
        Publish(results);
    }

    void Publish(const TLiveResults& results) {
        Site.SetResults(results);
        Serving->Publish(std::make_shared<const TAnswers>(Site));
        Published = true;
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

TLiveServerStats TLiveServer::Stats() const {
    return Serving ? Serving->Stats() : TLiveServerStats();
}

bool TLiveServer::Start(const TLiveServerSetup& setup, QString& error) {
    Stop();
    const QHostAddress address(setup.Address);
    if (address.isNull()) {
        error = QStringLiteral("Неверный адрес: %1").arg(setup.Address);
        return false;
    }
    // The port is found and listened on here, for the reason in the desk's language; the library takes the
    // socket over.
    QTcpServer tcp;
    // A hall of phones connects at once when a page is shown on the screen with its QR code.
    tcp.setListenBacklogSize(256);
    const int first = setup.Port > 0 ? setup.Port : DefaultPort;
    const int tries = setup.Port > 0 ? 1 : PortsTried;
    int port = 0;
    for (int p = first; p < first + tries && p <= 65535; ++p) {
        if (tcp.listen(address, quint16(p))) {
            port = p;
            break;
        }
    }
    if (!port) {
        error = setup.Port > 0 ? QStringLiteral("Порт %1 на адресе %2 занят или недоступен: %3")
                                     .arg(setup.Port)
                                     .arg(setup.Address, tcp.errorString())
                               : QStringLiteral("На адресе %1 нет свободного порта от %2 до %3: %4")
                                     .arg(setup.Address)
                                     .arg(first)
                                     .arg(first + tries - 1)
                                     .arg(tcp.errorString());
        return false;
    }
    const int fd = ::fcntl(int(tcp.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    tcp.close();

    auto serving = std::make_unique<TLiveServing>(setup);
    Thread = std::make_unique<QThread>();
    Thread->setObjectName(QStringLiteral("live results"));
    auto* worker = new TLiveWorker;
    worker->Setup = setup;
    worker->Serving = serving.get();
    worker->moveToThread(Thread.get());
    Thread->start();
    // The files are read once before the first client is let in.
    QMetaObject::invokeMethod(worker, [worker] { worker->Begin(); }, Qt::BlockingQueuedConnection);
    if (fd < 0 || !serving->Start(fd, address.protocol() == QAbstractSocket::IPv6Protocol)) {
        if (fd >= 0) ::close(fd);
        QMetaObject::invokeMethod(worker, [worker] { worker->End(); }, Qt::BlockingQueuedConnection);
        Thread->quit();
        Thread->wait();
        delete worker;
        Thread.reset();
        error = QStringLiteral("Сервер результатов не удалось запустить на адресе %1.").arg(setup.Address);
        return false;
    }
    Serving = std::move(serving);
    Worker = worker;
    Current = setup;
    ListeningPort = port;
    return true;
}

void TLiveServer::Follow(const QString& tournamentFile, const QString& workFile, const QString& title) {
    if (!Worker) return;
    Current.TournamentFile = tournamentFile;
    Current.WorkFile = workFile;
    Current.Title = title;
    TLiveWorker* worker = Worker;
    const TLiveServerSetup setup = Current;
    QMetaObject::invokeMethod(worker, [worker, setup] { worker->Follow(setup); }, Qt::BlockingQueuedConnection);
}

void TLiveServer::Stop() {
    if (!Worker) return;
    TLiveWorker* worker = Worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->End(); }, Qt::BlockingQueuedConnection);
    Thread->quit();
    Thread->wait();
    delete worker;
    Worker = nullptr;
    Thread.reset();
    Serving.reset();
    ListeningPort = 0;
}

// What one client may cost the results server, over real sockets on loopback: malformed and oversized
// requests refused before their bodies are read, the caps on connections, the timeouts, the answers queued
// for clients that do not read, and the last good results kept when a reading fails.
#include "live/LiveServer.h"
#include "LiveFixture.h"

#include <QFile>
#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A client socket of its own, from the loopback address given (127.0.0.x), blocking with no timeouts: every
// wait here goes through poll with a deadline.
class Raw {
public:
    explicit Raw(int port, const char* from = "127.0.0.1", int receiveBuffer = 0) {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(Fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Connected = ::connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::fcntl(Fd, F_SETFL, O_NONBLOCK);
    }
    ~Raw() { ::close(Fd); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Sends what it can of `data` within `ms`, reading what comes meanwhile (unless `read` is false); stops
    // sending once an answer has come or the connection was closed. The bytes sent.
    qint64 Send(const QByteArray& data, int ms = 5000, bool read = true) {
        qint64 sent = 0;
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (sent < data.size() && !Closed && Received.isEmpty() && Clock::now() < deadline) {
            pollfd p{Fd, short(read ? POLLOUT | POLLIN : POLLOUT), 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            if (p.revents & (POLLHUP | POLLERR)) Closed = true;
            if (read && (p.revents & POLLIN)) Drain();
            if (!(p.revents & POLLOUT) || Closed) continue;
            const ssize_t n = ::send(Fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n > 0) sent += n;
            else if (errno != EAGAIN) Closed = true;
        }
        return sent;
    }

    // Reads until an answer is whole (its head and Content-Length bytes) or the connection is closed, for at
    // most `ms`. The status of the first answer, 0 without one.
    int Answer(int ms = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!Closed && !Whole() && Clock::now() < deadline) {
            pollfd p{Fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) Drain();
        }
        return Status();
    }
    // Waits for the server to close the connection, for at most `ms`, reading what comes meanwhile.
    bool WaitClosed(int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!Closed && Clock::now() < deadline) {
            pollfd p{Fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) Drain();
        }
        return Closed;
    }
    // The same for a client that never reads: the server's end of the connection, seen without reading.
    bool WaitClosedUnread(int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!Closed && Clock::now() < deadline) {
            pollfd p{Fd, short(POLLRDHUP), 0};
            if (::poll(&p, 1, 50) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) Closed = true;
        }
        return Closed;
    }
    int Status() const {
        if (!Received.startsWith("HTTP/1.")) return 0;
        return Received.mid(9, 3).toInt();
    }
    bool Whole() const {
        const qsizetype end = Received.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const qsizetype at = Received.left(end).toLower().indexOf("content-length:");
        if (at < 0) return true;
        const qint64 length = Received.mid(at + 15, Received.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        return Received.size() >= end + 4 + length;
    }

    bool Connected = false;
    bool Closed = false;
    QByteArray Received;

private:
    void Drain() {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::recv(Fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                Received.append(chunk, n);
                continue;
            }
            if (n == 0 || errno != EAGAIN) Closed = true;
            return;
        }
    }
    int Fd = -1;
};

QByteArray Get(const QByteArray& path, const QByteArray& more = QByteArray()) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

// The memory the whole test program holds, in bytes.
qint64 Resident() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

class LiveLimitsTest : public ::testing::Test {
public:
    LiveTournament T;
    TLiveServer Server;
    TLiveServerSetup Setup;

    LiveLimitsTest() {
        Setup.Title = QStringLiteral("Кубок города");
        Setup.TournamentFile = T.TournamentPath();
        Setup.WorkFile = T.WorkPath();
    }
    void Start() {
        T.WriteTournament();
        QString error;
        ASSERT_TRUE(Server.Start(Setup, error)) << error.toStdString();
    }
    // A client that is served: one answer on a connection of its own, from an address of its own.
    int Served(const char* from = "127.0.0.9") {
        Raw c(Server.Port(), from);
        c.Send(Get("/api/version"));
        return c.Answer();
    }
};

} // namespace

TEST_F(LiveLimitsTest, MalformedOversizedAndBodiedRequestsAreRefusedBeforeTheBodyIsRead) {
    T.Add(QStringLiteral("60"), 4);
    Start();
    const QByteArray host = "Host: 127.0.0.1\r\n";
    // More than the sockets' buffers on both sides hold.
    constexpr qsizetype Huge = 32 << 20;
    struct Case {
        const char* Name;
        QByteArray Request;
        int Status;
        bool Closed; // the connection is closed after the answer
    };
    const Case cases[] = {
        {"HTTP/0.9", "GET /\r\n", 400, true},
        {"a space in the path", "GET /api/ver sion HTTP/1.1\r\n" + host + "\r\n", 400, true},
        {"a CR in the path", "GET /api/ver\rsion HTTP/1.1\r\n" + host + "\r\n", 400, true},
        {"no version", "GET / HTTP/x\r\n" + host + "\r\n", 400, true},
        {"HTTP/1.1 without Host", "GET /api/version HTTP/1.1\r\n\r\n", 400, true},
        {"a header without a colon", "GET / HTTP/1.1\r\n" + host + "Broken\r\n\r\n", 400, true},
        {"two lengths", "POST /api/mat/1 HTTP/1.1\r\n" + host + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         400, true},
        {"a head just under 16 KB", Get("/api/version", "X-Pad: " + QByteArray(16000, 'a') + "\r\n"), 200, false},
        {"a head over 16 KB", Get("/api/version", "X-Pad: " + QByteArray(17000, 'a') + "\r\n"), 431, true},
        {"a 32 MB header line never ended", Get("/api/version").chopped(2) + "X-Pad: " + QByteArray(Huge, 'a'),
         431, true},
        {"10,000 headers", [] {
             QByteArray r = "GET /api/version HTTP/1.1\r\nHost: 127.0.0.1\r\n";
             for (int i = 0; i < 10000; ++i)
                 r += "X-" + QByteArray::number(i) + ": y\r\n";
             return r + "\r\n";
         }(), 431, true},
        {"a GET announcing 1 GB of body", Get("/", "Content-Length: 1073741824\r\n") + QByteArray(Huge, 'x'), 413,
         true},
        {"a POST with a body elsewhere", "POST / HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}", 413, true},
        {"a chunked GET", Get("/", "Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\n\r\n", 413, true},
        {"a mat station's body over 4 KB",
         "POST /api/mat/1 HTTP/1.1\r\n" + host + "Content-Length: 4097\r\n\r\n" + QByteArray(4097, 'a'), 413, true},
        {"a mat station's body of unknown length",
         "POST /api/mat/1 HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 411,
         true},
        // Taken, but no station's path is served yet.
        {"a mat station's body of 4 KB",
         "POST /api/mat/1 HTTP/1.1\r\n" + host + "Content-Length: 4096\r\n\r\n" + QByteArray(4096, 'a'), 404, false},
        {"a POST without a body", "POST / HTTP/1.1\r\n" + host + "\r\n", 405, false},
    };
    for (const Case& c : cases) {
        Raw client(Server.Port());
        ASSERT_TRUE(client.Connected);
        const qint64 sent = client.Send(c.Request);
        EXPECT_EQ(client.Answer(), c.Status) << c.Name;
        if (c.Closed) {
            EXPECT_TRUE(client.WaitClosed(5000)) << c.Name;
        } else {
            // Still open for the next request.
            client.Received.clear();
            client.Send(Get("/api/version"));
            EXPECT_EQ(client.Answer(), 200) << c.Name;
        }
        // What is refused is not read on: the answer came long before the whole was sent.
        if (c.Request.size() >= Huge) {
            EXPECT_LT(sent, c.Request.size()) << c.Name;
        }
    }
}

TEST_F(LiveLimitsTest, HttpOneZeroIsClosedAfterItsAnswer) {
    T.Add(QStringLiteral("60"), 2);
    Start();
    Raw client(Server.Port());
    client.Send("GET /api/version HTTP/1.0\r\n\r\n");
    EXPECT_EQ(client.Answer(), 200);
    EXPECT_TRUE(client.WaitClosed(5000));
}

TEST_F(LiveLimitsTest, ConnectionsAreCappedPerAddressAndInAll) {
    T.Add(QStringLiteral("60"), 2);
    Setup.ConnectionsPerAddress = 3;
    Setup.MaxConnections = 5;
    Start();
    // Three idle connections from one address are held; a fourth is closed at once, and the address's next
    // connection is served once one of the three has gone.
    std::vector<std::unique_ptr<Raw>> idle;
    for (int i = 0; i < 3; ++i)
        idle.push_back(std::make_unique<Raw>(Server.Port(), "127.0.0.2"));
    EXPECT_TRUE(WaitFor([&] { return Server.Stats().Connections == 3; }, 5000));
    {
        Raw fourth(Server.Port(), "127.0.0.2");
        fourth.Send(Get("/api/version"));
        EXPECT_EQ(fourth.Answer(), 0);
        EXPECT_TRUE(fourth.Closed);
    }
    EXPECT_EQ(Served("127.0.0.3"), 200);
    // Two more from another address fill the five; a sixth client waits until one goes.
    idle.push_back(std::make_unique<Raw>(Server.Port(), "127.0.0.4"));
    idle.push_back(std::make_unique<Raw>(Server.Port(), "127.0.0.4"));
    EXPECT_TRUE(WaitFor([&] { return Server.Stats().Connections == 5; }, 5000));
    Raw waiting(Server.Port(), "127.0.0.5");
    waiting.Send(Get("/api/version"));
    EXPECT_EQ(waiting.Answer(300), 0);
    EXPECT_LE(Server.Stats().Connections, 5);
    idle.erase(idle.begin());
    EXPECT_EQ(waiting.Answer(5000), 200);
}

TEST_F(LiveLimitsTest, SlowSilentAndIdleConnectionsAreClosedAtTheirTimeouts) {
    T.Add(QStringLiteral("60"), 2);
    Setup.RequestTimeout = 1;
    Setup.IdleTimeout = 2;
    Start();
    Raw silent(Server.Port());
    Raw half(Server.Port());
    half.Send("GET /api/version HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    Raw kept(Server.Port());
    kept.Send(Get("/api/version"));
    ASSERT_EQ(kept.Answer(), 200);
    // A byte every 200 ms: never silent, never whole.
    Raw slow(Server.Port(), "127.0.0.2");
    const QByteArray request = Get("/", "X-Pad: " + QByteArray(200, 'a') + "\r\n");
    for (qsizetype i = 0; i < request.size() && !slow.Closed; ++i) {
        slow.Send(request.mid(i, 1));
        slow.WaitClosed(200);
    }
    EXPECT_TRUE(slow.Closed);
    EXPECT_EQ(slow.Status(), 0);
    for (Raw* c : {&silent, &half, &kept})
        EXPECT_TRUE(c->WaitClosed(5000));
    // The server counts what it closed on its next round, which a slow machine may see after the client.
    WaitFor([&] { return Server.Stats().TimedOut >= 4u; }, 2000);
    EXPECT_GE(Server.Stats().TimedOut, 4u);
    EXPECT_EQ(Served(), 200);
}

TEST_F(LiveLimitsTest, AClientThatNeverReadsHoldsOneAnswerAndIsClosedAtTheIdleTimeout) {
    T.Add(QStringLiteral("60"), 64);
    T.Play(QStringLiteral("60"), -1);
    Setup.IdleTimeout = 2;
    Setup.RequestTimeout = 2;
    Start();
    const qint64 before = Resident();
    // 20,000 pipelined requests for the biggest page, never read, from three clients.
    QByteArray pipelined;
    for (int i = 0; i < 20000; ++i)
        pipelined += Get("/category/0");
    std::vector<std::unique_ptr<Raw>> greedy;
    for (int i = 0; i < 3; ++i) {
        greedy.push_back(std::make_unique<Raw>(Server.Port(), "127.0.0.2", 4096));
        greedy.back()->Send(pipelined, 1000, false);
    }
    EXPECT_EQ(Served(), 200);
    const TLiveServerStats stats = Server.Stats();
    EXPECT_GT(stats.MostQueued, 10000);
    EXPECT_LE(stats.MostQueued, TLiveServer::MaxQueuedPerConnection);
    EXPECT_LE(stats.Queued, 3 * TLiveServer::MaxQueuedPerConnection);
    EXPECT_LT(Resident() - before, 40 << 20);
    for (auto& c : greedy)
        EXPECT_TRUE(c->WaitClosedUnread(8000));
    EXPECT_TRUE(WaitFor([&] { return Server.Stats().Queued == 0; }, 5000));
}

TEST_F(LiveLimitsTest, BeyondTheQueuedTotalAnAnswerWaitsUntilOthersDrain) {
    T.Add(QStringLiteral("60"), 64);
    T.Play(QStringLiteral("60"), -1);
    Start();
    Raw probe(Server.Port());
    probe.Send(Get("/category/0"));
    ASSERT_EQ(probe.Answer(), 200);
    const qint64 page = probe.Received.size();
    ASSERT_GT(page, 30000);
    Server.Stop();
    // Room for two pages queued at once.
    Setup.MaxQueuedTotal = page * 5 / 2;
    Start();
    // Three clients that ask the page over and over and never read: once the sockets' buffers are full, each
    // has an answer queued.
    QByteArray pipelined;
    for (int i = 0; i < 2000; ++i)
        pipelined += Get("/category/0");
    std::vector<std::unique_ptr<Raw>> stalled;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        stalled.push_back(std::make_unique<Raw>(Server.Port(), from, 4096));
        stalled.back()->Send(pipelined, 1000, false);
    }
    EXPECT_TRUE(WaitFor([&] { return Server.Stats().Held == 1; }, 5000));
    EXPECT_LE(Server.Stats().Queued, Setup.MaxQueuedTotal);
    // A small answer still fits.
    EXPECT_EQ(Served(), 200);
    // One of the two goes: the one held is let go on.
    stalled.erase(stalled.begin());
    EXPECT_TRUE(WaitFor([&] { return Server.Stats().Held == 0; }, 5000));
    EXPECT_LE(Server.Stats().MostQueuedTotal, Setup.MaxQueuedTotal);
    for (auto& c : stalled)
        EXPECT_EQ(c->Answer(5000), 200);
}

TEST_F(LiveLimitsTest, AFailedReadingKeepsTheLastGoodResultsAndIsRetried) {
    T.Add(QStringLiteral("60"), 4);
    Setup.PollInterval = 50;
    Start();
    const auto categories = [this] {
        Raw c(Server.Port());
        c.Send(Get("/api/categories"));
        c.Answer();
        return c.Received.mid(c.Received.indexOf("\r\n\r\n") + 4);
    };
    const QByteArray good = categories();
    ASSERT_TRUE(good.contains("\"60\""));
    // The tournament file replaced by bytes that are no text at all.
    {
        QFile f(T.TournamentPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\0'));
    }
    QThread::msleep(300);
    EXPECT_TRUE(categories().contains("\"60\""));
    EXPECT_FALSE(categories().contains("problem"));
    // Readable again: the next look takes it.
    T.Add(QStringLiteral("70"), 2, false);
    T.WriteTournament();
    EXPECT_TRUE(WaitFor([&] { return categories().contains("\"70\""); }, 5000));
}

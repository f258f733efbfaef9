#pragma once
// The live results server: a read-only web server for the hall's screens and the spectators' phones. It reads
// the tournament file and its work file (never writing either), looks at both every second and serves the
// results anew within a second of a change. Every page and answer is made in memory (TLiveSite); no part of a
// request reaches the file system.
//
// Two threads of its own, so that neither a client nor a reload ever delays the desk or each other: one looks
// at the files, reads them and makes every page, then hands the whole set of answers over at once; the other
// serves (libmicrohttpd, driven from that thread) and only ever looks an answer up. What one client may cost is
// bounded: connections at once and per address, the request's head and body, the answer bytes queued, and the
// time a request and a silent connection may take.
#include <QString>
#include <QtGlobal>
#include <memory>

class QThread;
class TLiveWorker;
class TLiveServing;

struct TLiveServerSetup {
    QString TournamentFile;
    QString WorkFile;
    QString Title; // the tournament's name; empty: the file's base name
    // The address to listen on: this computer only unless the hall's network is asked for.
    QString Address = QStringLiteral("127.0.0.1");
    // The port; 0: DefaultPort, or the next free one after it.
    int Port = 0;
    // How often the files are looked at, in milliseconds.
    int PollInterval = 1000;

    // Connections at once, and from one address; one more is refused at once (closed).
    int MaxConnections = 256;
    int ConnectionsPerAddress = 32;
    // Seconds a connection has for a whole request (line, headers and any body) from its opening or from the
    // end of its previous answer; a connection that sends nothing meanwhile is closed then too.
    int RequestTimeout = 10;
    // Seconds a connection may pass without a byte either way (a client that does not read its answer).
    int IdleTimeout = 15;
    // Answer bytes queued for all connections together; beyond it a connection's next answer waits (and
    // nothing more is read from it) until others have drained.
    qint64 MaxQueuedTotal = 32 * 1024 * 1024;
};

// The server's own count of what its clients hold, for the tests and the benchmark.
struct TLiveServerStats {
    int Connections = 0;
    qint64 Queued = 0;         // answer bytes queued and not yet sent whole, all connections
    qint64 MostQueued = 0;     // the most ever queued for one connection at once
    qint64 MostQueuedTotal = 0;
    int Held = 0;              // connections whose answer waits for the others to drain
    quint64 Answers = 0;       // answers queued since the start
    quint64 TimedOut = 0;      // connections closed for taking too long over a request
};

class TLiveServer {
public:
    static constexpr int DefaultPort = 8080;
    // How many ports from DefaultPort on are tried when no port is given.
    static constexpr int PortsTried = 100;
    // The request line and the headers together; beyond it the answer is 431.
    static constexpr int MaxRequestHead = 16 * 1024;
    // An answer queued for one connection: a connection has one answer queued at a time, and no page is
    // bigger than this.
    static constexpr qint64 MaxQueuedPerConnection = 256 * 1024;

    TLiveServer();
    ~TLiveServer();
    TLiveServer(const TLiveServer&) = delete;
    TLiveServer& operator=(const TLiveServer&) = delete;

    // Starts serving (stopping what ran before); waits until the files are read once and the server listens.
    // False, with the reason in `error`, when the address cannot be listened on or the port is taken.
    bool Start(const TLiveServerSetup& setup, QString& error);
    void Stop();
    bool IsRunning() const { return Worker != nullptr; }
    // Serves another tournament's files (and title) on the socket it listens on, so that the address stays
    // and no other program can take the port meanwhile; waits until they are read once.
    void Follow(const QString& tournamentFile, const QString& workFile, const QString& title);

    const TLiveServerSetup& Setup() const { return Current; }
    int Port() const { return ListeningPort; }
    // "http://127.0.0.1:8080/"
    QString Url() const;
    static QString UrlFor(const QString& address, int port);

    TLiveServerStats Stats() const;

private:
    std::unique_ptr<QThread> Thread;
    TLiveWorker* Worker = nullptr;
    std::unique_ptr<TLiveServing> Serving;
    TLiveServerSetup Current;
    int ListeningPort = 0;
};

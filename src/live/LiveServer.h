#pragma once
// The live results server: a read-only web server for the hall's screens and the spectators' phones, on a
// thread of its own with its own event loop, so that a slow client never delays the desk. It reads the
// tournament file and its work file (never writing either), looks at both every second and serves the
// results anew within a second of a change. Every page and answer is made in memory (TLiveSite); no part of
// a request reaches the file system.
#include <QString>
#include <memory>

class QThread;
class TLiveWorker;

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
};

class TLiveServer {
public:
    static constexpr int DefaultPort = 8080;
    // How many ports from DefaultPort on are tried when no port is given.
    static constexpr int PortsTried = 100;

    TLiveServer();
    ~TLiveServer();
    TLiveServer(const TLiveServer&) = delete;
    TLiveServer& operator=(const TLiveServer&) = delete;

    // Starts serving (stopping what ran before); waits until the server listens. False, with the reason in
    // `error`, when the address cannot be listened on or the port is taken.
    bool Start(const TLiveServerSetup& setup, QString& error);
    void Stop();
    bool IsRunning() const { return Worker != nullptr; }

    const TLiveServerSetup& Setup() const { return Current; }
    int Port() const { return ListeningPort; }
    // "http://127.0.0.1:8080/"
    QString Url() const;
    static QString UrlFor(const QString& address, int port);

private:
    std::unique_ptr<QThread> Thread;
    TLiveWorker* Worker = nullptr;
    TLiveServerSetup Current;
    int ListeningPort = 0;
};

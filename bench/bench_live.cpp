// The live results server on a decided 64-sportsman bracket: 100 clients at once, each on a connection of
// its own from an address of its own asking one page after another (requests per second, latency), beside
// nginx serving the same bytes (skipped when nginx is not installed); one client alone (the floor of a
// request); reading and rendering the results anew after a bout (the cost of following the files); and a
// legitimate client's latency and the process's memory under every attack at once.
// VALDOR_BENCH_PORT=N listens on N, N+1 (nginx) and N+2 instead of ports the system chooses.
#include "bracket/ChessPnl.h"
#include "live/LiveData.h"
#include "live/LivePages.h"
#include "live/LiveServer.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BracketSize = 64;
// One round is 100 clients times 20 requests, that is 2,000 requests over 100 connections.
constexpr int Clients = 100;
constexpr int RequestsPerClient = 20;

// The port to listen on, from VALDOR_BENCH_PORT (a base, and the next few after it); 0: the system's choice.
int BenchPort(int offset) {
    const int base = qEnvironmentVariableIntValue("VALDOR_BENCH_PORT");
    return base > 0 ? base + offset : 0;
}

// A tournament of one decided 64-sportsman category (every bout fought) and more drawn ones of 16, served.
struct Hall {
    // Members are built in this order and destroyed in reverse: both paths come from Dir, and
    // Server goes before the folder its files lie in.
    QTemporaryDir Dir;
    QString Tournament = Dir.filePath(QStringLiteral("cup.trn"));
    QString Work = Dir.filePath(QStringLiteral("cup.wrk"));
    TLiveServer Server;

    explicit Hall(int categories, int port) {
        TKelGrid all;
        TWorkFile work;
        work.SetFileName(Work);
        for (int c = 0; c < categories; ++c) {
            const QString category = QStringLiteral("%1 кг").arg(50 + 5 * c);
            TKelGrid grid;
            const int n = c == 0 ? BracketSize : 16;
            for (int i = 0; i < n; ++i) {
                const QStringList row{QString::number(i + 1),
                                      QStringLiteral("Спортсмен%1").arg(QChar(u'А' + i % 32)) +
                                          QString::number(i),
                                      QStringLiteral("Имя%1").arg(i),
                                      QStringLiteral("Команда %1").arg(i % 12),
                                      QStringLiteral("Общество %1").arg(i % 5),
                                      category,
                                      QStringLiteral("2001"),
                                      QStringLiteral("КМС"),
                                      QStringLiteral("Тренер"),
                                      QStringLiteral("б/м")};
                grid.AppendRow(row);
                all.AppendRow(row);
            }
            TSportsmenList list(&grid);
            for (int r = 1; r < grid.RowCount(); ++r)
                list.AddNew(r);
            TChessPanel panel;
            panel.WorkFile = &work;
            panel.WeightCategory = &category;
            panel.QuietRestore = true;
            panel.Editable = true;
            panel.Build(&list, false);
            panel.PlaceByStartNumbers();
            if (c == 0) {
                TAutoUpdateOff off(panel);
                for (;;) {
                    TSpR* next = nullptr;
                    for (TSpR* cell : panel.CellList)
                        if (cell->Enabled && !cell->Sportsman &&
                            (!next || (next->IsRepechage && !cell->IsRepechage) ||
                             (next->IsRepechage == cell->IsRepechage && cell->Level > next->Level)))
                            next = cell;
                    if (!next) break;
                    next->Score1 = 5;
                    next->Score2 = 2;
                    panel.AutoUpdate = true;
                    panel.Assign(next, next->Child1->Sportsman);
                    panel.AutoUpdate = false;
                }
            }
            panel.SaveToWorkFile();
            list.FreeAll();
        }
        all.SaveToTextFile(Tournament);
        TLiveServerSetup setup;
        setup.TournamentFile = Tournament;
        setup.WorkFile = Work;
        setup.Port = port;
        QString error;
        if (!Server.Start(setup, error)) qFatal("%s", qPrintable(error));
    }

    // The desk replacing both files, as it does after a bout: a copy of each renamed over it.
    void Replace() {
        for (const QString& file : {Tournament, Work}) {
            const QString fresh = file + QStringLiteral(".new");
            QFile::remove(fresh);
            QFile::copy(file, fresh);
            ::rename(qPrintable(fresh), qPrintable(file));
        }
    }
};

std::unique_ptr<Hall> TheHall;
Hall& TheHallInstance() {
    if (!TheHall) TheHall = std::make_unique<Hall>(8, BenchPort(0));
    return *TheHall;
}

// A client on one keep-alive connection, from the loopback address given (127.0.0.x).
class Client {
public:
    explicit Client(int port, const std::string& from = "127.0.0.1") {
        Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        bind(Fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        timeval limit{5, 0};
        setsockopt(Fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Ok = connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { close(Fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // One request answered whole with 200; false on any failure. The body's size in `size`.
    bool Get(const std::string& path, size_t* size = nullptr) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (send(Fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return false;
        Buffer.clear();
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        char chunk[65536];
        for (;;) {
            if (headerEnd == std::string::npos) {
                headerEnd = Buffer.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    if (Buffer.compare(0, 12, "HTTP/1.1 200") != 0) return false;
                    size_t at = Buffer.find("Content-Length: ");
                    if (at == std::string::npos) at = Buffer.find("content-length: ");
                    if (at == std::string::npos || at > headerEnd) return false;
                    length = std::stoul(Buffer.substr(at + 16));
                }
            }
            if (headerEnd != std::string::npos && Buffer.size() >= headerEnd + 4 + length) {
                if (size) *size = length;
                Body = Buffer.substr(headerEnd + 4, length);
                return true;
            }
            const ssize_t got = recv(Fd, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            Buffer.append(chunk, size_t(got));
        }
    }
    bool Ok = false;
    std::string Body;

private:
    int Fd = -1;
    std::string Buffer;
};

// Takes the value at index p times size, capped at the last one: of 2,000 values, 0.99 gives index
// 1980. It reorders v but keeps all its values, so it can be called again on the same vector.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// What the process holds now, in megabytes.
double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return double(f.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE)) / (1 << 20);
}

const char* const Paths[] = {"/", "/category/0", "/api/categories", "/api/categories/0"};

// The floor beside the server: nginx (one worker, as the server has one serving thread) serving the very
// bytes the server sends for the same paths, with the same types. Absent when nginx is not installed.
struct Nginx {
    QTemporaryDir Dir;
    QProcess Process;
    int Port = 0;
    bool Running = false;

    explicit Nginx(int serverPort) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("nginx"),
                                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (program.isEmpty()) return;
        Port = BenchPort(1);
        if (!Port) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            Port = probe.serverPort();
        }
        QString locations;
        for (size_t i = 0; i < std::size(Paths); ++i) {
            Client c(serverPort);
            if (!c.Get(Paths[i])) return;
            QFile f(Dir.filePath(QStringLiteral("page%1").arg(i)));
            if (!f.open(QIODevice::WriteOnly)) return;
            f.write(c.Body.data(), qint64(c.Body.size()));
            const bool html = QByteArray(Paths[i]).startsWith("/api") == false;
            locations += QStringLiteral("location = %1 { default_type \"%2\"; try_files /%3 =404; }\n")
                             .arg(QString::fromLatin1(Paths[i]),
                                  html ? QStringLiteral("text/html; charset=utf-8")
                                       : QStringLiteral("application/json; charset=utf-8"),
                                  QFileInfo(f).fileName());
        }
        QFile conf(Dir.filePath(QStringLiteral("nginx.conf")));
        if (!conf.open(QIODevice::WriteOnly)) return;
        conf.write(QStringLiteral("%1worker_processes 1;\npid %2/nginx.pid;\nerror_log %2/error.log;\n"
                                  "events { worker_connections 1024; }\n"
                                  "http { access_log off; types {} keepalive_requests 1000000; "
                                  "client_body_temp_path %2; proxy_temp_path %2; fastcgi_temp_path %2; "
                                  "uwsgi_temp_path %2; scgi_temp_path %2;\n"
                                  "server { listen 127.0.0.1:%3; root %2; %4 } }\n")
                       .arg(geteuid() == 0 ? QStringLiteral("user root;\n") : QString(), Dir.path())
                       .arg(Port)
                       .arg(locations)
                       .toUtf8());
        conf.close();
        Process.start(program, {QStringLiteral("-p"), Dir.path(), QStringLiteral("-c"), conf.fileName(),
                                QStringLiteral("-g"), QStringLiteral("daemon off;")});
        if (!Process.waitForStarted(5000)) return;
        for (int i = 0; i < 100 && !Running; ++i) {
            Client c(Port);
            Running = c.Ok && c.Get("/");
            if (!Running) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!Running)
            std::fprintf(stderr, "nginx did not start: %s\n", Process.readAllStandardError().constData());
    }
    ~Nginx() {
        if (Process.state() == QProcess::NotRunning) return;
        Process.terminate();
        if (!Process.waitForFinished(5000)) Process.kill();
        Process.waitForFinished(5000);
    }
};

std::unique_ptr<Nginx> TheNginx;
Nginx& TheNginxInstance() {
    if (!TheNginx) TheNginx = std::make_unique<Nginx>(TheHallInstance().Server.Port());
    return *TheNginx;
}

// 100 clients at once, each on a keep-alive connection of its own from an address of its own (127.0.0.2 …,
// so that the server's cap per address stays on), asking RequestsPerClient times. Range 0: the page, range
// 1: 0 the server, 1 nginx serving the same bytes.
void BM_HundredClients(benchmark::State& state) {
    Hall& hall = TheHallInstance();
    const std::string path = Paths[state.range(0)];
    int port = hall.Server.Port();
    if (state.range(1) == 1) {
        Nginx& nginx = TheNginxInstance();
        if (!nginx.Running) {
            state.SkipWithError("nginx is not installed (or did not start): no floor measured");
            return;
        }
        port = nginx.Port;
    }
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    std::atomic<qint64> bytes{0};
    qint64 requests = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(Clients);
        std::vector<std::thread> threads;
        threads.reserve(Clients);
        for (int c = 0; c < Clients; ++c)
            threads.emplace_back([&, c] {
                Client client(port, "127.0.0." + std::to_string(2 + c));
                if (!client.Ok) {
                    ++failures;
                    return;
                }
                for (int i = 0; i < RequestsPerClient; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    size_t size = 0;
                    if (!client.Get(path, &size)) {
                        ++failures;
                        return;
                    }
                    bytes += qint64(size);
                    perClient[c].push_back(Milliseconds(t0));
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const auto& l : perClient)
            latencies.insert(latencies.end(), l.begin(), l.end());
        requests += Clients * RequestsPerClient;
    }
    state.SetItemsProcessed(requests);
    state.SetBytesProcessed(bytes.load());
    state.counters["requests_per_s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["failures"] = failures.load();
    state.SetLabel(path + (state.range(1) == 1 ? " nginx" : " valdor"));
}
BENCHMARK(BM_HundredClients)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of a request: one client alone, one request after another on its connection.
void BM_OneClient(benchmark::State& state) {
    Hall& hall = TheHallInstance();
    const std::string path = Paths[state.range(0)];
    Client client(hall.Server.Port());
    for (auto _ : state)
        if (!client.Get(path)) state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(path);
}
BENCHMARK(BM_OneClient)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What following the files costs after a bout: both files read, the brackets restored, every page made.
void BM_ReadAndRender(benchmark::State& state) {
    Hall& hall = TheHallInstance();
    TLiveSite site;
    for (auto _ : state) {
        const TLiveResults results = ReadLiveResults(hall.Tournament, hall.Work);
        if (results.Categories.isEmpty() || !results.Problem.isEmpty())
            state.SkipWithError("the files were not read");
        site.SetResults(results);
    }
}
BENCHMARK(BM_ReadAndRender)->Unit(benchmark::kMillisecond);

// Every attack at once on a hall of 200 categories whose files the desk replaces every 300 ms (each reading
// takes a few hundred milliseconds), while a legitimate client from an address of its own asks a bracket on a
// fresh connection again and again: its latency, and the process's memory (attackers included).
//   three clients pipelining 20,000 GET /category/0 and never reading;
//   a request announcing 1 GB of body and sending it; a header line that never ends;
//   1,100 idle connections from one address; 32 slowloris connections (a byte every 2 s);
//   half-sent requests, and garbage, HTTP/0.9 and bad paths in a loop.
class Attack {
public:
    explicit Attack(int port) : Port(port) {}
    ~Attack() {
        Running = false;
        for (std::thread& t : Threads)
            t.join();
        for (int fd : Idle)
            close(fd);
    }
    void Start(Hall& hall) {
        const auto loop = [this](auto body) { Threads.emplace_back([this, body] { while (Running) body(); }); };
        std::string pipelined;
        for (int i = 0; i < 20000; ++i)
            pipelined += "GET /category/0 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        for (int i = 0; i < 3; ++i)
            loop([this, pipelined] { Push("127.0.1.1", pipelined, std::string(), 4096); });
        loop([this] {
            Push("127.0.1.2", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1073741824\r\n\r\n",
                 std::string(65536, 'x'));
        });
        loop([this] { Push("127.0.1.3", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ", std::string(65536, 'a')); });
        loop([this] {
            // Keeps trying to hold 1,100 idle connections; those beyond the cap are closed by the server.
            std::vector<int> fds;
            for (int i = 0; i < 1100 && Running; ++i) {
                const int fd = Open("127.0.1.4");
                if (fd >= 0) fds.push_back(fd);
            }
            for (int i = 0; i < 20 && Running; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int fd : fds)
                close(fd);
        });
        for (int i = 0; i < 32; ++i)
            loop([this, i] {
                const int fd = Open("127.0.1.5");
                const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(100, 'b');
                for (size_t k = 0; k < request.size() && Running; ++k) {
                    if (send(fd, request.data() + k, 1, MSG_NOSIGNAL) != 1) break;
                    for (int w = 0; w < 20 && Running; ++w)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100 + i % 3));
                }
                close(fd);
            });
        loop([this] {
            static const char* const bad[] = {"GET /\r\n", "\x01\x02garbage\r\n\r\n", "GET /a b HTTP/1.1\r\n\r\n",
                                              "GET /a\rb HTTP/1.1\r\nHost: x\r\n\r\n", "GET / HTTP/1.1\r\nHost: x\r\n"};
            for (const char* b : bad) {
                const int fd = Open("127.0.1.6");
                send(fd, b, strlen(b), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                close(fd);
            }
        });
        Threads.emplace_back([this, &hall] {
            while (Running) {
                hall.Replace();
                for (int w = 0; w < 3 && Running; ++w)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    std::atomic<bool> Running{true};

private:
    // A socket bound to the address `from` (a receive buffer of that size when given).
    static int BoundSocket(const char* from, int receiveBuffer = 0) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        return fd;
    }
    bool ConnectToServer(int fd) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(Port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    int Open(const char* from) {
        const int fd = BoundSocket(from);
        if (!ConnectToServer(fd)) {
            close(fd);
            return -1;
        }
        return fd;
    }
    // Sends `head`, then `more` over and over, never reading, until the server closes the connection.
    void Push(const char* from, const std::string& head, const std::string& more, int receiveBuffer = 0) {
        const int fd = BoundSocket(from, receiveBuffer);
        timeval limit{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (ConnectToServer(fd)) {
            bool ok = send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            while (ok && Running) {
                const ssize_t n = more.empty() ? 0 : send(fd, more.data(), more.size(), MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ok = false;
                if (more.empty() || n <= 0) {
                    // Nothing more to send: is the connection still open?
                    char c;
                    const ssize_t r = recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
                    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ok = false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
        }
        close(fd);
    }
    int Port;
    std::vector<std::thread> Threads;
    std::vector<int> Idle;
};

void BM_UnderAttack(benchmark::State& state) {
    static std::unique_ptr<Hall> big;
    if (!big) big = std::make_unique<Hall>(200, BenchPort(2));
    const int port = big->Server.Port();
    const double before = ResidentMb();
    std::vector<double> latencies;
    int failures = 0;
    double most = 0;
    {
        Attack attack(port);
        attack.Start(*big);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        for (auto _ : state) {
            // One second of asking, as a phone that reconnects each time.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (std::chrono::steady_clock::now() < until) {
                const auto t0 = std::chrono::steady_clock::now();
                Client client(port, "127.0.0.2");
                if (!client.Ok || !client.Get("/api/categories/0")) ++failures;
                else latencies.push_back(Milliseconds(t0));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            most = std::max(most, ResidentMb());
        }
        const TLiveServerStats stats = big->Server.Stats();
        state.counters["connections"] = stats.Connections;
        state.counters["queued_kb"] = double(stats.MostQueuedTotal) / 1024;
        state.counters["timed_out"] = double(stats.TimedOut);
    }
    state.counters["answered"] = double(latencies.size());
    state.counters["failures"] = failures;
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["rss_before_mb"] = before;
    state.counters["rss_most_mb"] = most;
}
BENCHMARK(BM_UnderAttack)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheNginx.reset();
    TheHall.reset();
    return 0;
}

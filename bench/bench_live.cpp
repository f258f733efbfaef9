// The live results server on a decided 64-sportsman bracket: 100 clients at once, each on a connection of
// its own asking one page after another (requests per second, latency), one client alone (the floor of a
// request), and reading and rendering the results anew after a bout (the cost of following the files).
#include "bracket/ChessPnl.h"
#include "bracket/WFile.h"
#include "live/LiveData.h"
#include "live/LivePages.h"
#include "live/LiveServer.h"
#include "sportsmen/SSGrids.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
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
constexpr int Clients = 100;
constexpr int RequestsPerClient = 20;

// A tournament of one decided 64-sportsman category (every bout fought) and a few more drawn ones.
struct Hall {
    QTemporaryDir Dir;
    QString Tournament = Dir.filePath(QStringLiteral("cup.trn"));
    QString Work = Dir.filePath(QStringLiteral("cup.wrk"));
    TLiveServer Server;

    Hall() {
        TKelGrid all;
        TWorkFile work;
        work.SetFileName(Work);
        for (int c = 0; c < 8; ++c) {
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
        setup.Port = 0;
        QString error;
        if (!Server.Start(setup, error)) qFatal("%s", qPrintable(error));
    }
};

std::unique_ptr<Hall> TheHall;
Hall& TheHallInstance() {
    if (!TheHall) TheHall = std::make_unique<Hall>();
    return *TheHall;
}

// A client on one keep-alive connection.
class Client {
public:
    explicit Client(int port) {
        Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Ok = connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { close(Fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // One request answered whole; false on any failure.
    bool Get(const std::string& path) {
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
                    const size_t at = Buffer.find("Content-Length: ");
                    if (at == std::string::npos || at > headerEnd) return false;
                    length = std::stoul(Buffer.substr(at + 16));
                }
            }
            if (headerEnd != std::string::npos && Buffer.size() >= headerEnd + 4 + length) return true;
            const ssize_t got = recv(Fd, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            Buffer.append(chunk, size_t(got));
        }
    }
    bool Ok = false;

private:
    int Fd = -1;
    std::string Buffer;
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

const char* const Paths[] = {"/api/categories/0", "/category/0", "/api/categories"};

// 100 clients at once, each with its own connection, asking RequestsPerClient times.
void BM_HundredClients(benchmark::State& state) {
    Hall& hall = TheHallInstance();
    const std::string path = Paths[state.range(0)];
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    qint64 requests = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(Clients);
        std::vector<std::thread> threads;
        threads.reserve(Clients);
        for (int c = 0; c < Clients; ++c)
            threads.emplace_back([&, c] {
                Client client(hall.Server.Port());
                if (!client.Ok) {
                    ++failures;
                    return;
                }
                for (int i = 0; i < RequestsPerClient; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    if (!client.Get(path)) {
                        ++failures;
                        return;
                    }
                    perClient[c].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                            .count());
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const auto& l : perClient)
            latencies.insert(latencies.end(), l.begin(), l.end());
        requests += Clients * RequestsPerClient;
    }
    state.SetItemsProcessed(requests);
    state.counters["requests_per_s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    state.counters["failures"] = failures.load();
    state.SetLabel(path);
}
BENCHMARK(BM_HundredClients)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one client alone, one request after another on its connection.
void BM_OneClient(benchmark::State& state) {
    Hall& hall = TheHallInstance();
    const std::string path = Paths[state.range(0)];
    Client client(hall.Server.Port());
    for (auto _ : state)
        if (!client.Get(path)) state.SkipWithError("request failed");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(path);
}
BENCHMARK(BM_OneClient)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheHall.reset();
    return 0;
}

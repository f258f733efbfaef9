// The table operations on generated tournaments of 1,000, 20,000 and 100,000 rows: removing empty and
// repeated rows, and the sorts of "Сортировать". The floor is merely reading and decoding the same file.
#include "Generator.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "sportsmen/SSGrids.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// A table whose rows can be put back between the runs of a benchmark.
class BenchGrid : public TKelGrid {
public:
    void Restore(const QList<QStringList>& rows) {
        Rows = rows;
        Rows.detach();
        CursorRow = 1;
    }
    const QList<QStringList>& AllRows() const { return Rows; }
};

// The rows as the reader leaves them before it removes empty and repeated rows.
const QList<QStringList>& RawRows(int rows) {
    static std::map<int, QList<QStringList>> cache;
    auto it = cache.find(rows);
    if (it != cache.end()) return it->second;
    QString text;
    Text::TFileState files;
    Text::ReadCp1251(files, GeneratedTournamentPath(rows), text);
    BenchGrid g;
    g.AppendLines(text);
    return cache[rows] = g.AllRows();
}

// The same rows with every cell a text of its own, as rows typed in or built one by one would be.
const QList<QStringList>& UnsharedRawRows(int rows) {
    static std::map<int, QList<QStringList>> cache;
    auto it = cache.find(rows);
    if (it != cache.end()) return it->second;
    QString text;
    Text::TFileState files;
    Text::ReadCp1251(files, GeneratedTournamentPath(rows), text);
    BenchGrid g;
    for (const QString& line : Text::SplitLines(text))
        g.AppendLine(line);
    return cache[rows] = g.AllRows();
}

// The rows of the opened tournament: without empty rows and copies.
const QList<QStringList>& OpenedRows(int rows) {
    static std::map<int, QList<QStringList>> cache;
    auto it = cache.find(rows);
    if (it != cache.end()) return it->second;
    BenchGrid g;
    g.Restore(RawRows(rows));
    g.RemoveEmptyAndDuplicateRows();
    return cache[rows] = g.AllRows();
}

void Rows(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
}

void BM_ReadAndDecode(benchmark::State& state) {
    const QString path = GeneratedTournamentPath(int(state.range(0)));
    Text::TFileState files;
    for (auto _ : state) {
        QString text;
        Text::ReadCp1251(files, path, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadAndDecode)->Apply(Rows);

void RemoveEmptyAndDuplicateRows(benchmark::State& state, const QList<QStringList>& raw) {
    BenchGrid g;
    for (auto _ : state) {
        state.PauseTiming();
        g.Restore(raw);
        state.ResumeTiming();
        g.RemoveEmptyAndDuplicateRows();
    }
    state.counters["removed"] = double(raw.size() - g.RowCount());
    state.SetComplexityN(state.range(0));
}
void BM_RemoveEmptyAndDuplicateRows(benchmark::State& state) {
    RemoveEmptyAndDuplicateRows(state, RawRows(int(state.range(0))));
}
void BM_RemoveEmptyAndDuplicateRowsUnshared(benchmark::State& state) {
    RemoveEmptyAndDuplicateRows(state, UnsharedRawRows(int(state.range(0))));
}
BENCHMARK(BM_RemoveEmptyAndDuplicateRows)->Apply(Rows);
BENCHMARK(BM_RemoveEmptyAndDuplicateRowsUnshared)->Apply(Rows);

// One "Сортировать" item on the opened tournament; column -1 and -2 are SortByKey(0) and SortByKey(1).
void Sort(benchmark::State& state, int column) {
    const QList<QStringList>& rows = OpenedRows(int(state.range(0)));
    BenchGrid g;
    for (auto _ : state) {
        state.PauseTiming();
        g.Restore(rows);
        state.ResumeTiming();
        if (column == -1)
            g.SortByKey(0);
        else if (column == -2)
            g.SortByKey(1);
        else
            g.SortByColumn(column);
    }
    state.SetComplexityN(state.range(0));
}
void BM_SortBySurname(benchmark::State& state) {
    Sort(state, ColSurname);
}
void BM_SortByTeam(benchmark::State& state) {
    Sort(state, ColTeam);
}
void BM_SortByStartNumber(benchmark::State& state) {
    Sort(state, ColStartNumber);
}
void BM_SortByWeightCategory(benchmark::State& state) {
    Sort(state, ColWeight);
}
void BM_SortByBirthYear(benchmark::State& state) {
    Sort(state, ColBirthYear);
}
void BM_SortByPlace(benchmark::State& state) {
    Sort(state, ColPlace);
}
BENCHMARK(BM_SortBySurname)->Apply(Rows);
BENCHMARK(BM_SortByTeam)->Apply(Rows);
BENCHMARK(BM_SortByStartNumber)->Apply(Rows);
BENCHMARK(BM_SortByWeightCategory)->Apply(Rows);
BENCHMARK(BM_SortByBirthYear)->Apply(Rows);
BENCHMARK(BM_SortByPlace)->Apply(Rows);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

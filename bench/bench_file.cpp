// The tournament file as the desk uses it, on generated tournaments of 1,000, 20,000 and 100,000 rows:
// opening (read, decode, dedupe, view built, columns sized), choosing a weight category, saving after one
// row changed, appending another file of the same size; the sync of a save's bytes alone, and loading work
// files of 2,000 and 20,000 categories. The floor is merely reading and decoding the file.
//
//   bench_file                 all cases
//   bench_file --memory [N]    opens an N-row tournament (100,000 by default) and prints the resident memory
#include "Generator.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "sportsmen/SSGrids.h"
#include "support/ScriptedPrompts.h"
#include "tournaments/WFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Where the benchmarks write their own files.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

void Rows(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void SetRowsCounter(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.counters["rows"] = double(state.range(0));
}

// The floor: reading the file's bytes and decoding them, nothing more.
void BM_ReadAndDecode(benchmark::State& state) {
    const QString path = GeneratedTournamentPath(int(state.range(0)));
    Text::TFileState files;
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        QString text;
        Text::ReadCp1251(files, path, text);
        if (text.size() != size) state.SkipWithError("the file was not decoded whole");
    }
    SetRowsCounter(state);
}
BENCHMARK(BM_ReadAndDecode)->Apply(Rows)->Complexity();

// The sportsmen of the opened file, as every opening must show them.
int OpenedCount(const QString& path) {
    TKelStrGrid view;
    ScopedScriptedPrompts prompts{view.FileState()};
    view.OpenTournamentFile(path);
    return view.ViewCount();
}

void BM_OpenTournamentFile(benchmark::State& state) {
    const QString path = GeneratedTournamentPath(int(state.range(0)));
    const int expected = OpenedCount(path);
    TKelStrGrid view;
    ScopedScriptedPrompts prompts{view.FileState()};
    for (auto _ : state) {
        const bool ok = view.OpenTournamentFile(path);
        if (!ok || view.ViewCount() != expected) state.SkipWithError("the file was not opened");
    }
    state.counters["sportsmen"] = view.ViewCount();
    SetRowsCounter(state);
}
BENCHMARK(BM_OpenTournamentFile)->Apply(Rows)->Complexity();

// The first opening in a run: a new view, so no text has been measured for the column widths yet.
void BM_OpenTournamentFileFirstTime(benchmark::State& state) {
    const QString path = GeneratedTournamentPath(int(state.range(0)));
    const int expected = OpenedCount(path);
    Text::TFileState files;
    ScopedScriptedPrompts prompts{files};
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TKelStrGrid>();
        view->Files = &files;
        state.ResumeTiming();
        const bool ok = view->OpenTournamentFile(path);
        if (!ok || view->ViewCount() != expected) state.SkipWithError("the file was not opened");
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    SetRowsCounter(state);
}
BENCHMARK(BM_OpenTournamentFileFirstTime)->Apply(Rows)->Complexity();

void BM_SelectWeightCategory(benchmark::State& state) {
    const QString path = GeneratedTournamentPath(int(state.range(0)));
    TKelStrGrid view;
    ScopedScriptedPrompts prompts{view.FileState()};
    view.OpenTournamentFile(path);
    const QStringList categories = GeneratedCategories(TournamentSetup().Categories);
    // How many rows each category shows.
    QHash<QString, int> counts;
    for (int r = 1; r < view.Base->RowCount(); ++r)
        ++counts[Text::Trim(view.Base->RowValues(r).value(ColWeight))];
    int k = 0;
    for (auto _ : state) {
        const QString& category = categories[k++ % categories.size()];
        view.Base->SelectWeightCategory(category);
        if (view.ViewCount() != counts.value(category)) state.SkipWithError("the category was not chosen");
    }
    SetRowsCounter(state);
}
BENCHMARK(BM_SelectWeightCategory)->Apply(Rows)->Complexity();

// "Сохранить" after one row of the view was changed: the view goes back into the base table, which is
// written whole. With the whole tournament shown, and with one weight category shown.
void SaveAfterOneChange(benchmark::State& state, bool category) {
    const int rows = int(state.range(0));
    QFile::remove(Folder().filePath(QStringLiteral("save.trn")));
    QFile::copy(GeneratedTournamentPath(rows), Folder().filePath(QStringLiteral("save.trn")));
    TKelStrGrid view;
    ScopedScriptedPrompts prompts{view.FileState()};
    view.OpenTournamentFile(Folder().filePath(QStringLiteral("save.trn")));
    if (category) view.Base->SelectWeightCategory(GeneratedCategories(1)[0]);
    int k = 0;
    for (auto _ : state) {
        view.SetCell(ColPlace, 1, QString::number(++k % 5 + 1));
        const bool ok = view.Save();
        state.PauseTiming();
        if (!ok || view.Base->HasUnsavedChanges()) state.SkipWithError("save failed");
        state.ResumeTiming();
    }
    SetRowsCounter(state);
}
void BM_SaveWholeView(benchmark::State& state) {
    SaveAfterOneChange(state, false);
}
void BM_SaveCategoryView(benchmark::State& state) {
    SaveAfterOneChange(state, true);
}
BENCHMARK(BM_SaveWholeView)->Apply(Rows)->Complexity();
BENCHMARK(BM_SaveCategoryView)->Apply(Rows)->Complexity();

// The part of a save that the disk takes: the bytes of the whole tournament, written to a file unsynced
// outside the timing, and then the sync every save makes.
void BM_SyncOnly(benchmark::State& state) {
    QFile source(GeneratedTournamentPath(int(state.range(0))));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const QString file = Folder().filePath(QStringLiteral("sync.trn"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.flush();
        state.ResumeTiming();
        const int error = Text::SyncToDisk(f.handle());
        if (error) state.SkipWithError("sync failed");
    }
    SetRowsCounter(state);
}
BENCHMARK(BM_SyncOnly)->Apply(Rows)->Complexity();

// The check before "Выход", the close box and F3 whether anything is unsaved: with nothing changed since
// opening (the file's bytes as a save would write them), with one weight category shown, and with the file
// written by another program so that its bytes differ while it reads back alike (empty fields).
void UnsavedCheck(benchmark::State& state, int mode) {
    const int rows = int(state.range(0));
    const QString file = Folder().filePath(QStringLiteral("unsaved.trn"));
    QFile::remove(file);
    QFile::copy(GeneratedTournamentPath(rows), file);
    TKelStrGrid view;
    ScopedScriptedPrompts prompts{view.FileState()};
    view.OpenTournamentFile(file);
    if (mode == 2) {
        QString text;
        Text::ReadCp1251(view.FileState(), file, text);
        text.replace(QStringLiteral("; ;"), QStringLiteral(";;"));
        Text::WriteLinesCp1251(view.FileState(), file,
                               text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    } else {
        view.Save();
    }
    if (mode == 1) view.Base->SelectWeightCategory(GeneratedCategories(1)[0]);
    for (auto _ : state) {
        const bool unsaved = view.Base->HasUnsavedChanges();
        if (unsaved) state.SkipWithError("reported unsaved");
    }
    SetRowsCounter(state);
}
void BM_UnsavedCheckAfterSave(benchmark::State& state) {
    UnsavedCheck(state, 0);
}
void BM_UnsavedCheckCategoryView(benchmark::State& state) {
    UnsavedCheck(state, 1);
}
void BM_UnsavedCheckFileReadsAlike(benchmark::State& state) {
    UnsavedCheck(state, 2);
}
BENCHMARK(BM_UnsavedCheckAfterSave)->Apply(Rows)->Complexity();
BENCHMARK(BM_UnsavedCheckCategoryView)->Apply(Rows)->Complexity();
BENCHMARK(BM_UnsavedCheckFileReadsAlike)->Apply(Rows)->Complexity();

// "Добавить из файла..." of another tournament of the same size, with the autosave of the main window on.
void BM_AddFromFile(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString own = Folder().filePath(QStringLiteral("own.trn"));
    const QString other = GeneratedTournamentPath(rows, 11);
    TKelStrGrid view;
    ScopedScriptedPrompts prompts{view.FileState()};
    view.AutoSave = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(own);
        QFile::copy(GeneratedTournamentPath(rows), own);
        view.OpenTournamentFile(own);
        prompts.FileNames = {other};
        const int before = view.ViewCount();
        state.ResumeTiming();
        const bool ok = view.AddFromFile();
        if (!ok || view.ViewCount() <= before) state.SkipWithError("append failed");
    }
    state.counters["sportsmen"] = view.ViewCount();
    SetRowsCounter(state);
}
BENCHMARK(BM_AddFromFile)->Apply(Rows)->Complexity();

// A work file of `count` categories, each with a bracket of eight, its prize list and a draw task.
QString WorkFileOf(int count) {
    static std::map<int, QString> files;
    auto it = files.find(count);
    if (it != files.end()) return it->second;
    TWorkFile w;
    w.FileName = Folder().filePath(QStringLiteral("work_%1.wrk").arg(count));
    const QStringList categories = GeneratedCategories(count);
    for (const QString& c : categories) {
        TWorkCategory& k = w.GetCategory(c);
        for (int i = 0; i < 15; ++i)
            k.Chess.append(i < 8 ? QStringLiteral("Кузнецов%1 А. ;5   /   3;").arg(i)
                                 : QStringLiteral("nil;"));
        k.Prize = QStringList{"1. Иванов И.   [Москва  Динамо]", "2.", "3.", "3.", "5.", "5."};
        for (int i = 0; i < 4; ++i)
            k.Task.append(QStringLiteral("\"Петров%1 П. \",\"Сидоров%1 С. \",3").arg(i));
    }
    w.Save();
    return files[count] = w.FileName;
}

// Opening a tournament's work file of 2,000 and 20,000 categories.
void BM_LoadWorkFile(benchmark::State& state) {
    const QString path = WorkFileOf(int(state.range(0)));
    TWorkFile w;
    ScopedScriptedPrompts prompts{w.FileState()};
    w.FileName = path;
    for (auto _ : state) {
        w.Load();
        if (w.Categories.size() != state.range(0)) state.SkipWithError("the work file was not read");
    }
    state.counters["categories"] = double(w.Categories.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadWorkFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

long StatusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}

// Opens one tournament in a fresh process and prints what it costs to keep it open.
int MeasureMemory(int rows) {
    const QString path = GeneratedTournamentPath(rows);
    // The generator's own memory is handed back first, so "before" is the program without a tournament.
    malloc_trim(0);
    const long before = StatusKb("VmRSS:");
    long afterOpen = 0, afterCategory = 0, afterSave = 0;
    {
        TKelStrGrid view;
        ScopedScriptedPrompts prompts{view.FileState()};
        if (!view.OpenTournamentFile(path)) return 1;
        afterOpen = StatusKb("VmRSS:");
        view.Base->SelectWeightCategory(GeneratedCategories(1)[0]);
        view.Base->ShowAll();
        afterCategory = StatusKb("VmRSS:");
        view.Base->SaveToFile(Folder().filePath(QStringLiteral("memory.trn")));
        afterSave = StatusKb("VmRSS:");
        std::printf("rows in file         %d (sportsmen kept %d)\n", rows, view.ViewCount());
    }
    std::printf("VmRSS before opening %7.1f MB\n", before / 1024.0);
    std::printf("VmRSS after opening  %7.1f MB\n", afterOpen / 1024.0);
    std::printf("VmRSS after a query  %7.1f MB\n", afterCategory / 1024.0);
    std::printf("VmRSS after a save   %7.1f MB\n", afterSave / 1024.0);
    std::printf("VmHWM (peak)         %7.1f MB\n", StatusKb("VmHWM:") / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--memory") == 0)
        return MeasureMemory(argc >= 3 ? std::atoi(argv[2]) : 100000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The table operations on generated tournaments of 1,000, 20,000 and 100,000 rows: removing empty and
// repeated rows, the sorts of "Сортировать" and a click on a heading of the main window's view (offscreen),
// and the tournament manager's lists, alone and filled into its dialog. The floor is merely reading and
// decoding the same file.
#include "Generator.h"

#include "app/Desk.h"
#include "app/ui/Main.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "sportsmen/InformLists.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Inform.h"
#include "sportsmen/ui/SSGridView.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>

namespace {

// A table whose rows can be put back between the runs of a benchmark.
class BenchGrid : public TKelGrid {
public:
    // The rows as they were, and nothing known about them: a table put back this way is searched for
    // empty and repeated rows again.
    void Restore(const QList<QStringList>& rows) {
        Rows = rows;
        Rows.detach();
        CursorRow = 1;
        RowsChanged();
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
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        QString text;
        Text::ReadCp1251(files, path, text);
        if (text.size() != size) state.SkipWithError("the file was not decoded whole");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadAndDecode)->Apply(Rows);

// Every run removes the same rows: as many as a table read from the file leaves out.
void RemoveEmptyAndDuplicateRows(benchmark::State& state, const QList<QStringList>& raw) {
    const qsizetype expected = raw.size() - OpenedRows(int(state.range(0))).size();
    BenchGrid g;
    qsizetype removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.Restore(raw);
        state.ResumeTiming();
        g.RemoveEmptyAndDuplicateRows();
        removed = raw.size() - g.AllRows().size();
        if (removed != expected || removed == 0) state.SkipWithError("the rows were not searched");
    }
    state.counters["removed"] = double(removed);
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
// Every run leaves the rows in the order of a sort made before, which is not the order of the file.
void Sort(benchmark::State& state, int column) {
    const QList<QStringList>& rows = OpenedRows(int(state.range(0)));
    const auto sort = [column](BenchGrid& g) {
        if (column == -1)
            g.SortByKey(0);
        else if (column == -2)
            g.SortByKey(1);
        else
            g.SortByColumn(column);
    };
    BenchGrid reference;
    reference.Restore(rows);
    sort(reference);
    if (reference.AllRows() == rows) state.SkipWithError("the sort leaves the file's order");
    BenchGrid g;
    for (auto _ : state) {
        state.PauseTiming();
        g.Restore(rows);
        state.ResumeTiming();
        sort(g);
        state.PauseTiming();
        if (g.AllRows() != reference.AllRows()) state.SkipWithError("the rows were not sorted");
        state.ResumeTiming();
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

// A click on the surname heading of the main window's view (offscreen), through the heading's own mouse
// handlers, and until the window has dealt with what the click left to do. The view shows the opened
// tournament in the order of its file before every click.
void BM_HeadingClick(benchmark::State& state) {
    TempAppDir dir;
    ScopedScriptedPrompts prompts{dir.Io};
    TDesk desk{dir.Io};
    TMainForm form{desk};
    form.resize(1000, 700);
    form.show();
    desk.View.OpenTournamentFile(GeneratedTournamentPath(int(state.range(0))));
    QCoreApplication::processEvents();
    QHeaderView* header = form.GridView->horizontalHeader();
    // The surnames at the top of the view: a click that sorts by them changes them.
    const auto top = [&] {
        QStringList surnames;
        for (int r = 1; r < std::min(desk.View.RowCount(), 200); ++r)
            surnames.append(desk.View.RowValues(r).value(ColSurname));
        return surnames;
    };
    for (auto _ : state) {
        state.PauseTiming();
        desk.View.Base->ShowAll();
        QCoreApplication::processEvents();
        const QStringList before = top();
        const QPointF at(header->sectionViewportPosition(ColSurname) + header->sectionSize(ColSurname) / 2,
                         header->height() / 2);
        const QPointF global = header->viewport()->mapToGlobal(at);
        state.ResumeTiming();
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &release);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (top() == before) state.SkipWithError("the click did not sort the view");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeadingClick)->Apply(Rows);

// The manager's three lists built from the base table of an opened tournament.
void BM_Manager(benchmark::State& state) {
    TKelStrGrid grid;
    ScopedScriptedPrompts prompts{grid.FileState()};
    grid.OpenTournamentFile(GeneratedTournamentPath(int(state.range(0))));
    TInformLists lists;
    TInformLists reference;
    reference.Build(*grid.Base);
    for (auto _ : state) {
        lists.Build(*grid.Base);
        if (lists.TeamNames.Count() != reference.TeamNames.Count() ||
            lists.ParticipantNames.Count() != reference.ParticipantNames.Count() || lists.TeamNames.Count() == 0)
            state.SkipWithError("the lists were not built");
    }
    state.counters["participants"] = lists.ParticipantNames.Count();
    state.counters["teams"] = lists.TeamNames.Count();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Manager)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// The manager as the desk opens it, offscreen: a fresh dialog builds its lists and shows the weight
// categories, then its participants and teams are shown, and it is freed.
void BM_ManagerDialog(benchmark::State& state) {
    TKelStrGrid grid;
    ScopedScriptedPrompts prompts{grid.FileState()};
    grid.OpenTournamentFile(GeneratedTournamentPath(int(state.range(0))));
    TInformLists reference;
    reference.Build(*grid.Base);
    for (auto _ : state) {
        TInformDlg dialog;
        dialog.Prepare(*grid.Base);
        dialog.ButtClick(ModeParticipants);
        dialog.ButtClick(ModeTeams);
        if (dialog.InformList->count() < reference.TeamNames.Count())
            state.SkipWithError("the dialog does not list the teams");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManagerDialog)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The results of a tournament of 300 weight categories, every bracket decided (8 to 64 sportsmen each): read
// from the tournament file and its work file, the brackets restored out of sight, and written to .xlsx and
// to .csv. The floor is reading and parsing the same two files.
// The same at 300, 3,000 and 30,000 categories of 8 sportsmen each (one decided bracket repeated in every
// category), where the time should grow with the number of categories.
#include "Generator.h"
#include "base/TextFile.h"
#include "bracket/ChessPnl.h"
#include "exchange/Results.h"
#include "exchange/ResultsWriter.h"
#include "sportsmen/SSGrids.h"
#include "support/ScriptedBoutPrompt.h"
#include "tournaments/WFile.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int Categories = 300;

// Appends `n` rows of the generated source to the category's grid, from the row `first` on (round the
// source), numbered from 1 with distinct short names and no place yet.
void FillCategory(TKelGrid& grid, const QStringList& source, int first, int n, const QString& category) {
    for (int i = 0; i < n; ++i) {
        QStringList row = TKelGrid::SplitLine(source[(first + i) % source.size()]);
        row[ColStartNumber] = QString::number(i + 1);
        row[ColSurname] += QString::number(i); // distinct short names
        row[ColWeight] = category;
        row[ColPlace] = QStringLiteral("б/м");
        if (i == 0)
            grid.SetRowValues(1, row);
        else
            grid.AppendRow(row);
    }
}

// Builds the category's bracket and decides every bout of it, its lines and places kept in the work file;
// returns the number of bouts decided.
int DecideCategory(TWorkFile& work, TSportsmenList& list, const QString& category,
                   ScriptedBoutResultPrompt& results) {
    int bouts = 0;
    TChessPanel panel;
    panel.WorkFile = &work;
    panel.WeightCategory = &category;
    panel.ResultPrompt = &results;
    panel.Build(&list, false);
    panel.PlaceByStartNumbers();
    for (bool open = true; open;) {
        open = false;
        for (TSpR* cell : panel.CellList)
            if (cell->Enabled && !cell->Sportsman) {
                panel.DecideBout(cell);
                ++bouts;
                open = true;
            }
    }
    work.GetChessLines(category) = panel.ChessLines();
    work.GetPrizeLines(category) = panel.PrizeList;
    return bouts;
}

struct Tournament {
    QTemporaryDir Dir;
    QString TrnFile;
    int Sportsmen = 0;
    int Bouts = 0;

    Tournament() {
        TrnFile = Dir.filePath(QStringLiteral("cup.trn"));
        TournamentSetup setup;
        setup.Rows = 2000;
        setup.DuplicateShare = 0;
        setup.BlankShare = 0;
        const QStringList source = GenerateTournamentLines(setup);
        const QStringList categories = GeneratedCategories(Categories);

        TWorkFile work;
        work.FileName = TWorkFile::NameFor(TrnFile);
        QStringList lines;
        ScriptedBoutResultPrompt results;
        results.Answerer = [](const TBoutQuestion& q) {
            return ScriptedBoutResultPrompt::Win(q.First, 5, 3);
        };
        for (int c = 0; c < Categories; ++c) {
            const int n = 8 + c * 7 % 57;
            TKelGrid grid;
            FillCategory(grid, source, c * 64, n, categories[c]);
            TSportsmenList list(&grid);
            for (int r = 1; r < grid.RowCount(); ++r)
                list.AddNew(r);
            Bouts += DecideCategory(work, list, categories[c], results);
            list.FreeAll();
            for (int r = 1; r < grid.RowCount(); ++r)
                lines.append(grid.RowToLine(r));
            Sportsmen += n;
        }
        Text::TFileState files;
        Text::WriteLinesCp1251(files, TrnFile, lines);
        work.Files = &files;
        work.Save();
    }
};

// A tournament of `categories` categories of 8 sportsmen each: one bracket decided, and its rows, places
// and work file lines repeated under every category's name.
struct ScaledTournament {
    static constexpr int PerCategory = 8;
    QTemporaryDir Dir;
    QString TrnFile;
    int Categories = 0;
    int BoutsPerCategory = 0;
    int PlacesPerCategory = 0;

    explicit ScaledTournament(int categories) : Categories(categories) {
        TrnFile = Dir.filePath(QStringLiteral("scaled.trn"));
        TournamentSetup setup;
        setup.Rows = PerCategory;
        setup.DuplicateShare = 0;
        setup.BlankShare = 0;
        const QStringList source = GenerateTournamentLines(setup);
        const QString model = QStringLiteral("модель");

        TKelGrid grid;
        FillCategory(grid, source, 0, PerCategory, model);
        TWorkFile work;
        work.FileName = TWorkFile::NameFor(TrnFile);
        ScriptedBoutResultPrompt results;
        results.Answerer = [](const TBoutQuestion& q) {
            return ScriptedBoutResultPrompt::Win(q.First, 5, 3);
        };
        TSportsmenList list(&grid);
        for (int r = 1; r < grid.RowCount(); ++r)
            list.AddNew(r);
        BoutsPerCategory = DecideCategory(work, list, model, results);
        list.FreeAll();

        QList<QStringList> rows;
        for (int r = 1; r < grid.RowCount(); ++r) {
            rows.append(grid.RowValues(r));
            if (rows.last()[ColPlace] != QStringLiteral("б/м")) ++PlacesPerCategory;
        }
        const QStringList modelLines = work.ToLines();
        QStringList lines, workLines;
        const QStringList names = GeneratedCategories(categories);
        for (const QString& name : names) {
            for (QStringList row : rows) {
                row[ColWeight] = name;
                lines.append(row.join(u';') + u';');
            }
            for (const QString& line : modelLines)
                workLines.append(line == model ? name : line);
        }
        Text::TFileState files;
        Text::WriteLinesCp1251(files, TrnFile, lines);
        Text::WriteLinesCp1251(files, work.FileName, workLines);
    }
};

std::unique_ptr<Tournament> TheTournamentPtr;
std::map<int, std::unique_ptr<ScaledTournament>> ScaledTournaments;
ScaledTournament& TheScaledTournament(int categories) {
    auto& t = ScaledTournaments[categories];
    if (!t) t = std::make_unique<ScaledTournament>(categories);
    return *t;
}

void Scaled(benchmark::internal::Benchmark* b) {
    b->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}
Tournament& TheTournament() {
    if (!TheTournamentPtr) TheTournamentPtr = std::make_unique<Tournament>();
    return *TheTournamentPtr;
}

void Count(benchmark::State& state, const Tournament& t) {
    state.counters["categories"] = Categories;
    state.counters["sportsmen"] = t.Sportsmen;
    state.counters["bouts"] = t.Bouts;
}

// The work of the floors: the tournament file read into a table and its work file into its store. What
// was read: the table's rows below the heading, and the categories of the store.
struct FilesRead {
    int Rows = 0;
    qsizetype Categories = 0;
};
FilesRead ReadFiles(const QString& trnFile) {
    Text::TFileState files;
    TKelStrGrid view;
    view.Files = &files;
    view.Base->ReadFile(trnFile);
    TWorkFile work;
    work.Files = &files;
    work.FileName = TWorkFile::NameFor(trnFile);
    work.Load();
    return {view.Base->RowCount() - 1, work.Categories.size()};
}

// The floor: the tournament file read into a table and the work file into its store.
void BM_ReadFiles(benchmark::State& state) {
    Tournament& t = TheTournament();
    for (auto _ : state) {
        const FilesRead read = ReadFiles(t.TrnFile);
        if (read.Categories != Categories || read.Rows != t.Sportsmen)
            state.SkipWithError("the files were not read whole");
    }
    Count(state, t);
}
BENCHMARK(BM_ReadFiles)->Unit(benchmark::kMillisecond);

// The results collected: the files read and every bracket restored.
void BM_CollectResults(benchmark::State& state) {
    Tournament& t = TheTournament();
    int bouts = 0;
    for (auto _ : state) {
        Text::TFileState files;
        TTournamentResults results;
        ReadTournamentResults(files, t.TrnFile, results);
        bouts = 0;
        for (const TCategoryResults& c : results.Categories)
            bouts += int(c.Bouts.size());
        if (bouts != t.Bouts) state.SkipWithError("not every bout was read");
    }
    Count(state, t);
    state.counters["bouts_read"] = bouts;
}
BENCHMARK(BM_CollectResults)->Unit(benchmark::kMillisecond);

// The whole export, as `valdor results` runs it.
void BM_ExportResults(benchmark::State& state) {
    Tournament& t = TheTournament();
    const QString out =
        t.Dir.filePath(state.range(0) ? QStringLiteral("out.xlsx") : QStringLiteral("out.csv"));
    for (auto _ : state) {
        Text::TFileState files;
        TTournamentResults results;
        if (!ReadTournamentResults(files, t.TrnFile, results) || !WriteResults(files, results, out))
            state.SkipWithError("the results were not written");
    }
    Count(state, t);
}
BENCHMARK(BM_ExportResults)->ArgName("xlsx")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor of the scaled tournaments: the two files read.
void BM_ReadFilesByCategories(benchmark::State& state) {
    ScaledTournament& t = TheScaledTournament(int(state.range(0)));
    qsizetype categories = 0;
    for (auto _ : state) {
        const FilesRead read = ReadFiles(t.TrnFile);
        categories = read.Categories;
        if (categories != t.Categories || read.Rows != t.Categories * t.PerCategory)
            state.SkipWithError("the files were not read whole");
    }
    state.counters["categories"] = double(categories);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFilesByCategories)->Apply(Scaled);

// The results collected, every bracket restored, checked against what was decided.
void BM_CollectResultsByCategories(benchmark::State& state) {
    ScaledTournament& t = TheScaledTournament(int(state.range(0)));
    qsizetype bouts = 0, places = 0;
    for (auto _ : state) {
        Text::TFileState files;
        TTournamentResults results;
        ReadTournamentResults(files, t.TrnFile, results);
        bouts = places = 0;
        for (const TCategoryResults& c : results.Categories) {
            bouts += c.Bouts.size();
            places += c.Places.size();
        }
        if (results.Categories.size() != t.Categories || bouts != qsizetype(t.Categories) * t.BoutsPerCategory ||
            places != qsizetype(t.Categories) * t.PlacesPerCategory)
            state.SkipWithError("not every category's bouts and places were read");
    }
    state.counters["categories"] = double(t.Categories);
    state.counters["bouts_read"] = double(bouts);
    state.counters["places_read"] = double(places);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollectResultsByCategories)->Apply(Scaled);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheTournamentPtr.reset();
    ScaledTournaments.clear();
    return 0;
}

// The bracket of a 64-sportsman category in a tournament whose work file holds 300 categories: one bout
// decided (with the save of the whole work file it causes), a whole tournament decided bout after bout, and
// the parts of that cost on their own.
#include "Generator.h"
#include "base/Common.h"
#include "bracket/ChessPnl.h"
#include "sportsmen/SSGrids.h"
#include "support/ScriptedBoutPrompt.h"
#include "support/ScriptedPrompts.h"
#include "tournaments/WFile.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int WorkCategories = 300;
constexpr int BracketSize = 64;

// A tournament desk: the view holding one 64-sportsman category and a work file of 300 categories, each
// with a full bracket block, a prize list and a draw task.
struct Desk {
    QTemporaryDir Dir;
    TKelStrGrid View;
    TWorkFile Work;
    ScopedScriptedPrompts Said{&View.FileState(), &Work.FileState()};
    ScriptedBoutResultPrompt Results;
    TChessPanel Panel;
    QString Category;

    Desk() {
        const QStringList categories = GeneratedCategories(WorkCategories);
        Category = categories[WorkCategories / 2];
        TournamentSetup tournament;
        tournament.Rows = 2000;
        const QStringList lines = GenerateTournamentLines(tournament);
        View.Base->ClearAll();
        for (int i = 0; i < BracketSize; ++i) {
            QStringList row = TKelGrid::SplitLine(lines[i * 7 % lines.size()]);
            row[ColStartNumber] = QString::number(i + 1);
            row[ColSurname] += QString::number(i); // distinct short names
            row[ColWeight] = Category;
            row[ColPlace] = QStringLiteral("б/м");
            View.Base->AppendRow(row);
        }
        View.Base->SelectWeightCategory(Category);
        View.Sportsmen->MakeList();

        Work.SetFileName(Dir.filePath(QStringLiteral("cup.wrk")));
        for (const QString& c : categories) {
            QStringList& chess = Work.GetChessLines(c);
            for (int i = 0; i < 161; ++i)
                chess.append(i % 3 ? QStringLiteral("nil;")
                                   : QStringLiteral("Кузнецов%1 А. ;5   /   3;").arg(i));
            Work.GetPrizeLines(c) =
                QStringList{"1. Иванов И.   [Москва  Динамо]", "2.", "3.", "3.", "5.", "5."};
            QStringList& task = Work.GetTaskLines(c);
            for (int i = 0; i < 20; ++i)
                task.append(QStringLiteral("\"Петров%1 П. \",\"Сидоров%1 С. \",3").arg(i));
        }
        Work.Save();

        Panel.WorkFile = &Work;
        Panel.View = &View;
        Panel.ResultPrompt = &Results;
        Results.Answerer = [](const TBoutQuestion& q) {
            return ScriptedBoutResultPrompt::Win(q.First, 5, 3);
        };
        Panel.Editable = true;
    }

    void Start() {
        Panel.Build(View.Sportsmen, false);
        Panel.PlaceByStartNumbers();
    }
    TSpR* FirstOpenBout() const {
        for (TSpR* c : Panel.CellList)
            if (c->Enabled && !c->Sportsman) return c;
        return nullptr;
    }
    int PlayToTheEnd() {
        int bouts = 0;
        while (TSpR* c = FirstOpenBout()) {
            Panel.DecideBout(c);
            ++bouts;
        }
        return bouts;
    }
    // Decides the main bracket down to the semifinalists, so that the next decisions fill the ladders.
    void PlayToSemifinals() {
        for (int level = 5; level >= 2; --level)
            for (int j = 1; j <= (1 << level); ++j)
                Panel.DecideBout(Panel.Cells[level][j]);
    }
};

std::unique_ptr<Desk> TheDeskPtr;
Desk& TheDesk() {
    if (!TheDeskPtr) TheDeskPtr = std::make_unique<Desk>();
    return *TheDeskPtr;
}

// Decides a first-round bout again and again, alternating the winner; every decision rewrites the work file.
void BM_DecideFirstRoundBout(benchmark::State& state) {
    Desk& d = TheDesk();
    d.Panel.Editable = state.range(0) != 0;
    d.Start();
    TSpR* bout = d.Panel.Cells[5][1];
    bool first = true;
    d.Results.Answerer = [&first](const TBoutQuestion& q) {
        return ScriptedBoutResultPrompt::Win(first ? q.First : q.Second, 5, 3);
    };
    // Each decision gives the bout to the other sportsman.
    for (auto _ : state) {
        const TSp* before = bout->Sportsman;
        d.Panel.DecideBout(bout);
        first = !first;
        if (!bout->Sportsman || bout->Sportsman == before) state.SkipWithError("the bout was not decided");
    }
    d.Results.Answerer = [](const TBoutQuestion& q) { return ScriptedBoutResultPrompt::Win(q.First, 5, 3); };
    d.Panel.Editable = true;
    state.SetLabel(state.range(0) ? "with the work file saved" : "model only");
}
BENCHMARK(BM_DecideFirstRoundBout)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Decides a semifinalist's bout again and again: four ladder entrants per decision, each with its pass.
void BM_DecideSemifinalistBout(benchmark::State& state) {
    Desk& d = TheDesk();
    d.Panel.Editable = state.range(0) != 0;
    d.Start();
    d.PlayToSemifinals();
    TSpR* bout = d.Panel.Cells[2][1];
    bool first = false;
    d.Results.Answerer = [&first](const TBoutQuestion& q) {
        return ScriptedBoutResultPrompt::Win(first ? q.First : q.Second, 5, 3);
    };
    for (auto _ : state) {
        const TSp* before = bout->Sportsman;
        d.Panel.DecideBout(bout);
        first = !first;
        if (!bout->Sportsman || bout->Sportsman == before) state.SkipWithError("the bout was not decided");
    }
    d.Results.Answerer = [](const TBoutQuestion& q) { return ScriptedBoutResultPrompt::Win(q.First, 5, 3); };
    d.Panel.Editable = true;
    state.SetLabel(state.range(0) ? "with the work file saved" : "model only");
}
BENCHMARK(BM_DecideSemifinalistBout)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A whole 64-sportsman tournament: the bracket placed after the draw, then every bout decided one after
// another, each decision saving the work file.
void BM_WholeTournament(benchmark::State& state) {
    Desk& d = TheDesk();
    int bouts = 0, expected = 0;
    qint64 ns = 0;
    int total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        d.Start();
        bouts = d.PlayToTheEnd();
        ns += t.nsecsElapsed();
        // Every run plays the same tournament to its end.
        if (bouts == 0 || (expected && bouts != expected)) state.SkipWithError("the bouts were not decided");
        expected = bouts;
        total += bouts;
    }
    state.counters["bouts"] = bouts;
    state.counters["ms_per_bout"] = total ? double(ns) / 1e6 / total : 0.0;
}
BENCHMARK(BM_WholeTournament)->Unit(benchmark::kMillisecond)->Iterations(3);

// The save alone: the 300 categories written through a safe save.
void BM_SaveWorkFile(benchmark::State& state) {
    Desk& d = TheDesk();
    d.Start();
    for (auto _ : state)
        if (!d.Panel.SaveToWorkFile()) state.SkipWithError("the work file was not saved");
}
BENCHMARK(BM_SaveWorkFile)->Unit(benchmark::kMillisecond);

// Opening the bracket window: the bracket built and restored from the work file.
void BM_BuildAndRestore(benchmark::State& state) {
    Desk& d = TheDesk();
    d.Start();
    d.PlayToTheEnd();
    d.Panel.Editable = false;
    for (auto _ : state)
        if (!d.Panel.Build(d.View.Sportsmen, true) || d.Panel.LastRestore.Kind != TRestoreReport::TKind::Restored)
            state.SkipWithError("the bracket was not restored");
    d.Panel.Editable = true;
}
BENCHMARK(BM_BuildAndRestore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheDeskPtr.reset();
    return 0;
}

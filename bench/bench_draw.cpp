// The automatic draw of the largest category: one team of 64 (2,016 team pairs), and 8 teams of 8 with 40
// extra pairs at levels 1..4. The check run after every pair change must never be felt.
#include "base/Random.h"
#include "draw/Drawer.h"
#include "draw/NewDraw2.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "draw/Ambiguity.h"
#include "support/ScriptedPrompts.h"
#include "tournaments/WFile.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// One weight category of 64 sportsmen with its list of pairs for the draw. Task holds pointers
// into View and Work, so the members must stay together, and View and Work must be declared before
// Task.
struct Category {
    explicit Category(int teams, int extraPairs) {
        View.CurrentWeightCategory = QStringLiteral("60");
        Task.WeightCategory = &View.CurrentWeightCategory;
        for (int i = 0; i < 64; ++i)
            View.AppendRow({QString(), QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Иван"),
                            QStringLiteral("Команда %1").arg(i % teams), QStringLiteral("Динамо"),
                            QStringLiteral("60"), QStringLiteral("1990"), QString(), QString(), QString()});
        View.Sportsmen->MakeList();
        TCmList list{Settings};
        list.BuildTeamTask(*View.Sportsmen, Task);
        // A fixed seed gives the same extra pairs in every run.
        std::mt19937 gen(11);
        std::uniform_int_distribution<int> sp(0, 63), level(1, 4);
        while (extraPairs > 0) {
            TSp* a = View.Sportsmen->Items(sp(gen));
            TSp* b = View.Sportsmen->Items(sp(gen));
            // Skips a sportsman paired with himself and pairs already listed, without counting
            // them. The number asked for must therefore fit into the pairs still free, or the loop
            // does not end.
            if (a == b || Task.FindLine(a, b)) continue;
            Task.AddLine(a, b, PowersOfTwo[level(gen)]);
            --extraPairs;
        }
        Pairs = Task.Count();
    }
    // Removes the pairs a run added while resolving an ambiguity.
    void Restore() {
        // Deletes from the end, which relies on a run adding its pairs after the first Pairs
        // lines.
        while (Task.Count() > Pairs) {
            TCLine* l = Task.Items(Task.Count() - 1);
            Task.DeleteLine(l->Sp1, l->Sp2);
        }
    }
    TDrawSettings Settings;
    TKelStrGrid View;
    TWorkFile Work;
    TCLineList Task{View.Sportsmen, &Work};
    int Pairs = 0;
};

// Continues as a secretary would for a while, then asks to correct the task, as a secretary does when a knot
// will not balance: the draw asks again for as long as its halves do not balance, so a seed whose knot never
// does would otherwise keep one run going for ever.
class PatientAmbiguity : public IAmbiguityQuestion {
public:
    static constexpr int Patience = 200;
    int Asked = 0;
    int AskedThisDraw = 0;
    int GaveUp = 0;
    AmbiguityAnswer Show() override {
        ++Asked;
        if (++AskedThisDraw <= Patience) return AmbiguityAnswer::Continue;
        ++GaveUp;
        return AmbiguityAnswer::Correct;
    }
};

void RunDraw(benchmark::State& state, int teams, int extraPairs, bool real) {
    PatientAmbiguity question;
    TRandom random;
    Category c(teams, extraPairs);
    ScopedScriptedPrompts prompts{&c.View.FileState(), &c.Work.FileState()};
    unsigned seed = 1;
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.Restore();
        random.Seed(seed++);
        state.ResumeTiming();
        question.AskedThisDraw = 0;
        TTree tree(&c.Task, c.View.Sportsmen, random, &question);
        const int gaveUp = question.GaveUp;
        // A draw either places everybody or ends where the secretary asked to correct the task.
        if (!tree.Execute(real) && question.GaveUp == gaveUp) ++failed;
    }
    if (failed) state.SkipWithError("a draw failed");
    state.counters["pairs"] = c.Pairs;
    state.counters["questions"] = benchmark::Counter(question.Asked, benchmark::Counter::kAvgIterations);
    state.counters["corrected"] = question.GaveUp;
    state.counters["failed"] = failed;
}

void BM_DrawOneTeamOf64(benchmark::State& state) {
    RunDraw(state, 1, 0, state.range(0) != 0);
}
BENCHMARK(BM_DrawOneTeamOf64)->Arg(1)->Arg(0)->ArgName("real")->Unit(benchmark::kMillisecond);

void BM_DrawEightTeamsAndLevelPairs(benchmark::State& state) {
    RunDraw(state, 8, 40, state.range(0) != 0);
}
BENCHMARK(BM_DrawEightTeamsAndLevelPairs)->Arg(1)->Arg(0)->ArgName("real")->Unit(benchmark::kMillisecond);

void BM_BuildTeamTaskOneTeamOf64(benchmark::State& state) {
    Category c(1, 0);
    TCmList list{c.Settings};
    // One team of 64: every pair of its sportsmen.
    for (auto _ : state) {
        list.BuildTeamTask(*c.View.Sportsmen, c.Task);
        if (c.Task.Count() != 64 * 63 / 2) state.SkipWithError("the task was not built");
    }
    state.counters["pairs"] = c.Task.Count();
}
BENCHMARK(BM_BuildTeamTaskOneTeamOf64)->Unit(benchmark::kMillisecond);

} // namespace

// The library's own main is used, so no QGuiApplication is created here.
BENCHMARK_MAIN();

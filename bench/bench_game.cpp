// How long the game takes to start, to start a turn and to draw a frame, and
// how much memory a goat costs. Ends with one table that sets each time
// against the 16.7 ms that a frame may take at 60 frames a second.
// Run from the repository root (the goat sheet, font and voice lines are
// found from the working directory):
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-bench/bin/bench_game
// ./scripts/bench builds it in Release and runs it.
#include "main-window.h"
#include "reaction.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

using namespace brimvale;

void StartUp(benchmark::State& state) {
    platform::Libraries libraries;
    for (auto _ : state) {
        Game game(true);
        benchmark::DoNotOptimize(game.screen());
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

// The worst turn start: Enter after an answer at the hardest difficulty drops
// the old herd of 210 goats and makes a new one, as the game's reset does.
void TurnReset(benchmark::State& state) {
    platform::Libraries libraries;
    platform::Display display(screen_width, screen_height, "bench");
    const int count = static_cast<int>(state.range(0));
    auto herd = std::make_unique<SpriteGroup>(generateHerd(count - 1));
    auto dying = std::make_unique<SpriteGroup>(generateHerd(1));
    for (auto _ : state) {
        herd = std::make_unique<SpriteGroup>(generateHerd(count - 1));
        dying = std::make_unique<SpriteGroup>(generateHerd(1));
    }
}
BENCHMARK(TurnReset)->Arg(210)->Unit(benchmark::kMillisecond);

// One running frame with a herd of the given size: events, goats, every layer.
void RunningFrame(benchmark::State& state) {
    platform::Libraries libraries;
    Game game(true);
    SpriteGroup& herd = game.herd();
    herd.add(generateHerd(static_cast<int>(state.range(0)) - static_cast<int>(herd.size())));
    for (auto _ : state) game.frame({});
}
BENCHMARK(RunningFrame)->Arg(30)->Arg(210)->Unit(benchmark::kMicrosecond);

// Bytes that the heap holds right now, small blocks and large ones alike.
double heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double heap_with_herd(int count) {
    const SpriteGroup herd(generateHerd(count));
    return heap_in_use();
}

// What one more goat adds to the heap: a herd of 210 against one of 20, while
// a goat of the game's other group holds the goat sheet as in play.
void MemoryPerGoat(benchmark::State& state) {
    platform::Libraries libraries;
    platform::Display display(screen_width, screen_height, "bench");
    const SpriteGroup dying(generateHerd(1));
    double extra = 0;
    for (auto _ : state) extra = heap_with_herd(210) - heap_with_herd(20);
    state.counters["bytes_per_goat"] = extra / 190;
    state.counters["herd_210_over_20_MB"] = extra / 1e6;
}
BENCHMARK(MemoryPerGoat)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console's usual lines, then the table against the frame budget. With
// repetitions it uses the medians.
class BudgetTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (!median && medians_.count(run.run_name.str())) continue;
            if (median) medians_.insert(run.run_name.str());
            results_[run.run_name.str()] = run;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        struct Row {
            const char* name;
            const char* what;
        };
        static constexpr Row rows[] = {{"TurnReset/210", "reset of a 210-goat turn (old herd gone, new made)"},
                                       {"RunningFrame/30", "one running frame, 30 goats"},
                                       {"RunningFrame/210", "one running frame, 210 goats"},
                                       {"StartUp", "start-up to the first frame's data (dummy drivers)"}};
        constexpr double frame_ms = 1000.0 / 60;
        // On a busy machine the wall time grows while the processor time stays.
        std::printf("\n%-52s %9s %11s %9s %11s\n", "", "wall ms", "of a frame", "cpu ms", "of a frame");
        for (const Row& row : rows) {
            const auto found = results_.find(row.name);
            if (found == results_.end()) continue;
            const Run& run = found->second;
            const double to_ms = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double wall = run.GetAdjustedRealTime() * to_ms, cpu = run.GetAdjustedCPUTime() * to_ms;
            std::printf("%-52s %9.3f %11.3f %9.3f %11.3f\n", row.what, wall, wall / frame_ms, cpu, cpu / frame_ms);
        }
        const auto memory = results_.find("MemoryPerGoat/iterations:3");
        if (memory == results_.end()) return;
        std::printf("%-52s %10.0f bytes; a herd of 210 takes %.2f MB more than one of 20\n", "memory per goat",
                    memory->second.counters.at("bytes_per_goat").value,
                    memory->second.counters.at("herd_210_over_20_MB").value);
    }

private:
    std::map<std::string, Run> results_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    BudgetTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}

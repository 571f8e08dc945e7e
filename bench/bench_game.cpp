// How long the game takes to start, to start a turn and to draw a frame.
// Run from the repository root (the goat sheet, font and voice lines are
// found from the working directory):
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-bench/bin/bench_game
#include "main-window.h"
#include "reaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace brimvale;

void StartUp(benchmark::State& state) {
    platform::Libraries libraries;
    for (auto _ : state) {
        Game game(true);
        benchmark::DoNotOptimize(game.screen.get());
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

// The worst turn start: the hardest difficulty's largest herd, every goat
// reading and cutting the goat sheet anew.
void HerdOf210(benchmark::State& state) {
    platform::Libraries libraries;
    platform::Display display(screen_width, screen_height, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(generateHerd(210));
}
BENCHMARK(HerdOf210)->Unit(benchmark::kMillisecond);

// One running frame with a herd of the given size: events, goats, every layer.
void RunningFrame(benchmark::State& state) {
    platform::Libraries libraries;
    Game game(true);
    game.allobjects = std::make_unique<SpriteGroup>(generateHerd(static_cast<int>(state.range(0))));
    for (auto _ : state) game.frame({});
}
BENCHMARK(RunningFrame)->Arg(30)->Arg(210)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

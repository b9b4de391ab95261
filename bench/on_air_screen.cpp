// The on-air screen's redraw (`LoadStack`) of a full play list of 500 slots while automation
// runs: the start times of every slot and the six lines. Every change of the list and every
// player's end redraws, so it should stay well under 2 ms.

#include "main/playback/OnAirScreen.h"
#include "tests/support/StationScenario.h"

#include <benchmark/benchmark.h>

namespace {

void LoadStackOfAFullList(benchmark::State& state) {
    testsupport::StationScenario s;
    for (int k = 1; k <= 20; ++k)
        s.addCart(testsupport::CartSpec(std::to_string(1000 + k), 60.0));
    s.scanLibrary();
    for (int k = 0; k < 500; ++k)
        s.appendCart(std::to_string(1001 + k % 20));
    auto& screen = *s.program->onAir;
    s.playList.setSchedulemark(-2);
    s.startAutomation();
    for (auto _ : state) {
        screen.LoadStack();
        benchmark::DoNotOptimize(screen.line(4).play.startTime);
    }
    state.counters["slots"] = s.playList.Schedulenumber();
}
BENCHMARK(LoadStackOfAFullList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The on-air screen's redraw (`LoadStack`) of a full play list of 500 slots while automation
// runs: the start times of every slot and the six lines. Every change of the list and every
// player's end redraws, so it should stay well under 2 ms.

#include "bench/FullPlayList.h"
#include "main/playback/OnAirScreen.h"

#include <benchmark/benchmark.h>

namespace {

void LoadStackOfAFullList(benchmark::State& state) {
    testsupport::StationScenario s;
    bench::fillFullPlayList(s);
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

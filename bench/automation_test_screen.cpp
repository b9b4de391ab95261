// The automation test screen's refresh (`LoadTestScreen`, every main-clock tick while it shows)
// on an idle station with a full play list of 500 slots: the list is rebuilt only on a change,
// so an idle refresh should stay well under 0.5 ms.

#include "bench/FullPlayList.h"
#include "main/automation/AutomationTestScreen.h"

#include <benchmark/benchmark.h>

namespace {

void IdleRefreshOfAFullList(benchmark::State& state) {
    testsupport::StationScenario s;
    bench::fillFullPlayList(s);
    auto& screen = *s.program->testScreen;
    screen.setShown(true);
    screen.LoadTestScreen(); // the first refresh lists the play list
    const int changes = screen.listChanges();
    for (auto _ : state) {
        screen.LoadTestScreen();
        benchmark::DoNotOptimize(screen.readouts().sysTime);
    }
    state.counters["slots"] = s.playList.Schedulenumber();
    state.counters["relists"] = screen.listChanges() - changes;
}
BENCHMARK(IdleRefreshOfAFullList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// A broadcast day on the simulated clock: every hour automated, the hour loads at second 20,
// the clock timers, the player timers and the automation engine over simulated decks. The
// figure is the machine time one day of air takes; it should stay well under a minute.

#include "tests/main/automation/DayStation.h"

#include <benchmark/benchmark.h>

namespace {

void SimulatedBroadcastDay(benchmark::State& state) {
    std::size_t played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto day = std::make_unique<daytest::DayStation>();
        state.ResumeTiming();
        day->start();
        day->s.clock.runUntil(platform::SimulatedClock::localDateTime(2026, 3, 11, 0, 0, 0));
        played = day->played().size();
        state.PauseTiming();
        day.reset();
        state.ResumeTiming();
    }
    state.counters["events_played"] = static_cast<double>(played);
}
BENCHMARK(SimulatedBroadcastDay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

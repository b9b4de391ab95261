// What the station's timers cost on their own: the event loop runs the timer set of an idle
// station (the recorder engine's 20 ms, the system time's 40 ms, the player follower's 60 ms
// and four 100 ms timers) with empty handlers for two seconds per iteration, once on one
// QTimer each and once on the program's timer service, whose timers share a wake-up when they
// fall due together. The timers start 7 ms apart, as a program's timers start at different
// moments. The counters give the process's CPU time per second of running and the
// wake-ups per second: the floor under the program's idle cost that no tick's work can lower.

#include "bench/ProcessTimes.h"
#include "platform/QtTimerService.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kIntervals[] = {20, 40, 60, 100, 100, 100, 100};
constexpr int kRunMs = 2000;

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

using bench::contextSwitches;
using bench::cpuSeconds;

// Runs the loop for kRunMs and reports CPU ms per second and wake-ups per second.
template <typename Start> void runLoop(benchmark::State& state, Start start) {
    app();
    double cpu = 0;
    double wall = 0;
    long wakes = 0;
    for (auto _ : state) {
        auto keep = start();
        const double c0 = cpuSeconds();
        const long w0 = contextSwitches();
        const auto t0 = std::chrono::steady_clock::now();
        QTimer::singleShot(kRunMs, Qt::PreciseTimer, &app(), [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        const auto t1 = std::chrono::steady_clock::now();
        cpu += cpuSeconds() - c0;
        wakes += contextSwitches() - w0;
        wall += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["cpu_ms_per_s"] = 1000.0 * cpu / wall;
    state.counters["wakes_per_s"] = static_cast<double>(wakes) / wall;
}

void OneQTimerEach(benchmark::State& state) {
    runLoop(state, [] {
        auto timers = std::make_shared<std::vector<std::unique_ptr<QTimer>>>();
        int k = 0;
        for (const int ms : kIntervals) {
            auto t = std::make_unique<QTimer>();
            t->setTimerType(Qt::PreciseTimer);
            t->setInterval(ms);
            QObject::connect(t.get(), &QTimer::timeout, [] {});
            QTimer::singleShot(7 * k++, Qt::PreciseTimer, t.get(), [p = t.get()] { p->start(); });
            timers->push_back(std::move(t));
        }
        return timers;
    });
}
BENCHMARK(OneQTimerEach)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void TimerServiceSharedWakeUps(benchmark::State& state) {
    static platform::QtTimerService service;
    runLoop(state, [] {
        auto timers = std::make_shared<std::vector<std::unique_ptr<platform::Timer>>>();
        int k = 0;
        for (const int ms : kIntervals) {
            timers->push_back(service.createTimer("t", ms, [] {}));
            service.singleShot(7 * k++, [p = timers->back().get()] { p->setEnabled(true); });
        }
        return timers;
    });
}
BENCHMARK(TimerServiceSharedWakeUps)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

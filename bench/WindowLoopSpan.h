#pragma once

// Runs a window benchmark's event loop: two seconds to settle (the first paints), then
// `seconds` measured, and prints "<what>: <ms> ms CPU per second, <n> window-thread wake-ups
// per second (<wall> s)", the line bench/playout_cost.py reads.

#include "bench/ProcessTimes.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace bench {

inline void runAndPrintWindowLoop(const char* what, double seconds) {
    double cpu0 = 0;
    long wakes0 = 0;
    auto t0 = std::chrono::steady_clock::now();
    QTimer::singleShot(2000, [&] {
        cpu0 = cpuSeconds();
        wakes0 = contextSwitches(RUSAGE_THREAD);
        t0 = std::chrono::steady_clock::now();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [] { QApplication::quit(); });
    });
    QApplication::exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %.3f ms CPU per second, %.1f window-thread wake-ups per second (%g s)\n", what,
                1000.0 * (cpuSeconds() - cpu0) / wall,
                static_cast<double>(contextSwitches(RUSAGE_THREAD) - wakes0) / wall, wall);
}

} // namespace bench

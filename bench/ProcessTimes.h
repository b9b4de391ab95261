#pragma once

// The process's CPU time and a thread's or the process's wake-ups, as the kernel counts them:
// the figures the wake-up benchmarks report per second.

#include <sys/resource.h>

namespace bench {

// User and system time of the whole process, in seconds.
inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Voluntary and involuntary context switches of the process (RUSAGE_SELF) or of the calling
// thread (RUSAGE_THREAD).
inline long contextSwitches(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

} // namespace bench

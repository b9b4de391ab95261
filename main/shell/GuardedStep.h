#pragma once

#include <cstdio>
#include <exception>

namespace kestrane::shell {

// Runs one step of a sequence that must go on whatever the step does (the power-up, the
// shutdown, the sound-card search, the audio parameters): a step that throws is passed over
// and the caller goes on to its next step. The reason goes to the program's error output, so a
// step that keeps failing is seen there (the journal, under a service manager).
template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Kestrane-Ombrix: a step was passed over: %s\n", e.what());
    }
}

} // namespace kestrane::shell

#pragma once

#include <exception>

namespace kestrane::shell {

// Runs one step of a sequence that must go on whatever the step does (the power-up, the
// shutdown, the sound-card search, the audio parameters): a step that throws is passed over
// and the caller goes on to its next step.
template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace kestrane::shell

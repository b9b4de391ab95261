#pragma once

#include "editor/HalvexProgram.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ShortLink.h"
#include "tests/support/TempDataRoot.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace testsupport {

// Halvex as its builder makes it, on the simulated clock with the null sound system (the
// microphone hears silence unless a test gives it a signal), in a temporary system drive. The
// scripted dialogs answer "No" unless told otherwise, so the start-up questions leave the library
// and the main program unset. `start()` builds the program, so a test can lay out settings files
// first. The window tests put the screen on top of this (tests/editor/windows/HalvexOnScreen.h).
// `devices` gives the null system other devices (a record device joined to a play device).
struct HalvexOnClock {
    explicit HalvexOnClock(platform::audio::NullDevices devices = {})
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10, 0, 0)),
          audio(platform::audio::createNullAudioSystem({&clock, &clock, true}, {},
                                                       std::move(devices))),
          locks(root.path() / "locks") {
        std::filesystem::create_directories(locks.folder());
        std::filesystem::create_directories(root.path() / "current");
    }
    // The program sees the test's folder through a short link from now on (before `start()`).
    void reachThroughShortLink() {
        link.emplace(root.path());
        if (!link->path().empty())
            reachFolder = link->path();
    }
    // The test's folder as the program reaches it.
    const std::filesystem::path& reach() const { return reachFolder; }
    void start() {
        program = std::make_unique<halvex::HalvexProgram>(
            halvex::HalvexProgram::Services{clock,
                                            clock,
                                            dialogs,
                                            *audio,
                                            locks,
                                            {reachFolder / "current", reachFolder / "drive"}});
    }
    void runMs(int ms) {
        for (int t = 0; t < ms; t += 10)
            clock.advance(10);
    }
    // Runs the clock `stepMs` at a time until `done` holds. File workers run in real time, so
    // the deadline is generous wall time. A test of work moved on by the program's 100 ms clock
    // steps a tick at a time.
    template <typename Done> bool runUntil(Done done, int stepMs = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.advance(stepMs);
        }
        return true;
    }

    TempDataRoot root;
    std::optional<ShortLink> link;
    std::filesystem::path reachFolder = root.path();
    platform::SimulatedClock clock;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    platform::NamedLocks locks;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<halvex::HalvexProgram> program;
};

} // namespace testsupport

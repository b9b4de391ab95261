#pragma once

#include "main/shell/StationProgram.h"
#include "platform/BackgroundWork.h"
#include "platform/Dialogs.h"
#include "platform/FontLibrary.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/Registry.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/SoundMixer.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/CurrentFolder.h"

#include <chrono>
#include <filesystem>

namespace testsupport {

// The PC a station program runs on in a test, kept in the test's temporary folder: the
// simulated clock (also the program's timer service), scripted dialogs, a fake PC profile, the
// single-instance locks in "run", the registry INI, a fake sound mixer and font library, a clock
// setter that sets the simulated clock as the system sets the PC's, and the current folder
// moved into "cwd" for as long as it lives.
struct SimulatedPc {
    SimulatedPc(const std::filesystem::path& folder, std::chrono::system_clock::time_point start)
        : clock(start), locks(runFolder(folder)), registry(folder / "registry.ini"),
          cwd(folder / "cwd") {}
    SimulatedPc(const SimulatedPc&) = delete;
    SimulatedPc& operator=(const SimulatedPc&) = delete;

    // What a program needs of this PC, playing through the null output on the simulated clock.
    kestrane::shell::StationProgram::Services services() {
        kestrane::shell::StationProgram::Services s{clock, clock,    dialogs, pc,
                                                    locks, registry, mixer,   fonts};
        s.audio.kind = platform::audio::AudioSelection::Kind::Null;
        s.audioClockDriven = true;
        s.clockSetter = &clockSetter;
        // The library scan in one step of the simulated clock.
        s.libraryWork = &libraryWork;
        return s;
    }

    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    platform::NamedLocks locks;
    platform::Registry registry;
    platform::audio::FakeSoundMixer mixer;
    platform::FakeFontLibrary fonts;
    SimulatedClockSetter clockSetter{clock};
    platform::InlineWork libraryWork;
    CurrentFolder cwd;

private:
    static std::filesystem::path runFolder(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "run");
        return folder / "run";
    }
};

} // namespace testsupport

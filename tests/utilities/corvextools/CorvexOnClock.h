#pragma once

#include "utilities/corvextools/CorvexTools.h"

#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The PC's sound cards as the tool lists them: the unit's two USB codecs in a different order
// for playback and for recording.
inline const std::vector<std::string> kCorvexPlay = {"HDA Intel PCH: ALC892 Analog (hw:0,0)",
                                                     "USB Audio CODEC: USB Audio (hw:1,0)",
                                                     "USB Audio CODEC: USB Audio (hw:2,0)"};
inline const std::vector<std::string> kCorvexRecord = {"HDA Intel PCH: ALC892 Analog (hw:0,0)",
                                                       "USB Audio CODEC: USB Audio (hw:2,0)",
                                                       "USB Audio CODEC: USB Audio (hw:1,0)"};

// HID devices made up: the ones listed, and the reports handed over at the next read.
class FakeHidBus final : public kestrane::corvextools::HidBus {
public:
    std::vector<kestrane::corvextools::HidDevice> enumerate() override { return devices; }
    std::vector<kestrane::corvextools::HidReport> takeReports() override {
        std::vector<kestrane::corvextools::HidReport> out;
        out.swap(reports);
        return out;
    }
    std::vector<kestrane::corvextools::HidDevice> devices;
    std::vector<kestrane::corvextools::HidReport> reports;
};

// Corvex-Tools as its program builds it, on the simulated clock: the unit on a pseudo-terminal
// as COM5, every other port nowhere; the PC, the mixers, the sound cards and the HID devices
// made up. `makeTools()` builds the tool, so a test can lay out files and devices first; the
// window tests put the windows on it before they start it.
struct CorvexOnClock {
    explicit CorvexOnClock(std::vector<std::string> play = kCorvexPlay,
                           std::vector<std::string> record = kCorvexRecord)
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10)),
          registry(temp.systemDrive() / "Velmora" / "registry.ini"), unit(clock, clock),
          audio(platform::audio::createNullAudioSystem({&clock, &clock, true}, {},
                                                       {std::move(play), std::move(record), {}})) {
        std::filesystem::create_directories(temp.dataRoot() / "KestraneSetup");
        std::filesystem::create_directories(temp.path() / "tool");
        unit.mapAs(registry, 5, temp.path() / "nowhere");
    }
    virtual ~CorvexOnClock() = default;
    CorvexOnClock(const CorvexOnClock&) = delete;
    CorvexOnClock& operator=(const CorvexOnClock&) = delete;

    void makeTools() {
        using kestrane::corvextools::CorvexTools;
        tools = std::make_unique<CorvexTools>(
            CorvexTools::Services{registry, dialogs, clock, clock, *audio, mixer, pc, hid, launcher,
                                  log},
            CorvexTools::Places{temp.path() / "tool", temp.dataRoot()});
    }
    // Runs until `done` or `ms` have passed; true when it was done.
    template <class F> bool runUntil(F done, int ms) {
        for (int t = 0; t < ms; t += 10) {
            if (done())
                return true;
            clock.advance(10);
            afterTick();
        }
        return done();
    }
    // The started tool found the unit and went through its start-up sequence.
    void runStartUpSequence() {
        ASSERT_TRUE(runUntil([&] { return tools->link().sequenceRunning(); }, 10000));
        ASSERT_TRUE(runUntil([&] { return !tools->link().sequenceRunning(); }, 12000));
        clock.advance(200);
    }

    TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::Registry registry;
    SimulatedUnit unit;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    platform::ScriptedDialogs dialogs;
    platform::audio::FakeSoundMixer mixer;
    platform::FakePcProfile pc;
    FakeHidBus hid;
    platform::RecordingProcessStarter launcher;
    std::ostringstream log;
    std::unique_ptr<kestrane::corvextools::CorvexTools> tools;

protected:
    // What runs after each step of the clock in `runUntil` (the window tests deliver events).
    virtual void afterTick() {}
};

} // namespace testsupport

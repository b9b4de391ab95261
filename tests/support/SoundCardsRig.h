/*
 * Puts a real SoundCards and its AudioParameters between fakes, so that a test can drive the
 * device search and read what it asked for. The fakes hold plain public fields: a test sets those
 * that steer the answers, such as refuse or refused, and reads those that record calls. SoundRig
 * joins them all, and its timer ticks the search as the simulated clock is advanced, so a test
 * controls both the answers and the passing of time.
 */
#pragma once

// The sound cards on their own, for the tests of the search and of its panel: fakes of the unit,
// the engine, the recorders and the players, and the null audio output presenting the PC's
// devices on the simulated clock (a record device cabled to a play device hears the test tone
// played there). A main clock calls the search's tick every 100 ms.

#include "main/shell/SignalGenerator.h"
#include "main/shell/SoundCards.h"

#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

using kestrane::shell::AudioParameters;
using kestrane::shell::BufferParameters;
using kestrane::shell::EngineDevices;
// The play-list delays the sound cards' rig saves nowhere.
class NoPlayDelays final : public kestrane::shell::PlayDelays {
public:
    void SavePlayshort() override {}
    void SavePlayStop() override {}
};
using kestrane::shell::OperatingModes;
using kestrane::shell::OptionFile;
using kestrane::shell::OptionPlaces;
using kestrane::shell::OptionStore;
using kestrane::shell::PlayerDevices;
using kestrane::shell::RecorderDevices;
using kestrane::shell::SoundCards;
using kestrane::shell::SoundCardUnit;
using kestrane::shell::SoundSetUpEnd;
using Texts = std::vector<std::string>;

// A write succeeds and is kept even while answering is false, since only present reports that
// flag.
struct FakeUnit final : SoundCardUnit {
    int zeroed = 0;
    Texts written;
    bool audio = false;
    bool answering = true;
    void zeroSwitchers() override { ++zeroed; }
    bool writeToPort(const std::string& c) override {
        written.push_back(c);
        return true;
    }
    bool hearsAudio() const override { return audio; }
    bool present() const override { return answering; }
};

struct FakeEngine final : EngineDevices {
    int program = 0, cue = 0;
    int stops = 0;
    bool refuse = false;
    bool playing = false; // a deck plays
    // A refusal leaves program at its former device, so programDevice keeps reporting the old
    // choice; setCueDevice has no such switch and accepts any number.
    bool setProgramDevice(int d) override {
        if (refuse)
            return false;
        program = d;
        return true;
    }
    bool setCueDevice(int d) override {
        cue = d;
        return true;
    }
    int programDevice() const override { return program; }
    int cueDevice() const override { return cue; }
    void setProgramBuffers(const BufferParameters&) override {}
    void setRingBuffers(int, int) override {}
    bool decksIdle() const override { return !playing; }
    void closeProgramOutput() override {}
    void stopAllAudio() override { ++stops; }
};

// Every device handed to a recorder or a player, as "<what> <device>".
struct FakeUsers final : RecorderDevices, PlayerDevices {
    // Recorder and player calls share this one list, so their order relative to each other can be
    // checked.
    Texts calls;
    std::set<std::string> refused;
    // The call is noted before the verdict, so a refused device shows up too: with refused holding
    // "preview", setPreviewPlayerDevice(2) adds "preview 2" and returns false. Refusal goes by the
    // name alone, whatever the device number.
    bool take(const std::string& what, int device) {
        calls.push_back(what + " " + std::to_string(device));
        return refused.count(what) == 0;
    }
    void stopMonitorInput() override { calls.push_back("stop monitor"); }
    bool closeMonitorInput(int d) override { return take("monitor", d); }
    void startMonitorInput() override { calls.push_back("start monitor"); }
    bool setRecordingInputDevice(int d) override { return take("recording", d); }
    bool setWaveRecorderDevice(int d) override { return take("wave recorder", d); }
    // The stop flag changes the name, so the two forms are refused separately: device 1 is noted
    // as "phone recorder stopped 1" or as "phone recorder 1".
    bool setPhoneRecorderDevice(int d, bool stop) override {
        return take(stop ? "phone recorder stopped" : "phone recorder", d);
    }
    void closeRecordingInput() override { calls.push_back("close recording"); }
    void setRecordingInputBuffers(const BufferParameters&) override {}
    bool setMainPlayerDevice(int d) override { return take("main player", d); }
    bool setPcInformationPlayerDevice(int d) override { return take("pc player", d); }
    bool setPreviewPlayerDevice(int d) override { return take("preview", d); }
    bool setPhonePlayerDevice(int d) override { return take("phone player", d); }
    void stopLibraryPreview() override { calls.push_back("stop preview"); }
};

struct Modes final : OperatingModes {
    bool console = false;
    void SetupForCompileOption(int) override {}
    void SetupForTest(int) override {}
    void SetApplicationPriority(int) override {}
    bool consoleMode() const override { return console; }
};

// One object serves as two ports of SoundCards, which is why SoundRig passes s twice.
struct Surroundings final : SoundSetUpEnd, kestrane::links::StartUpProgress {
    int finished = 0;
    Texts startUp;
    void soundSetUpFinished() override { ++finished; }
    void add(const std::string& line) override { startUp.push_back(line); }
};

// The signal generator's program and record meters at levels a test sets; counts the times the
// record input is listened to.
struct FakeGeneratorMeters final : kestrane::shell::GeneratorMeters {
    void listenToRecordInput(bool on) override { listening = on; }
    int programPeak() override { return program; }
    // Reads 0 until the input is listened to: with record at 40 the peak is 40 after
    // listenToRecordInput(true) and 0 again once it is called with false.
    int recordPeak() override { return listening ? record : 0; }
    bool listening = false;
    int program = 0;
    int record = 0;
};

// A PC that lists no sound device at all.
class NoDevices final : public platform::audio::AudioSystem {
public:
    NoDevices() : AudioSystem(platform::audio::DecodeMode::Inline) {}
    std::string kind() const override { return "none"; }
    std::vector<std::string> outputDevices() const override { return {}; }
    std::vector<std::string> inputDevices() const override { return {}; }
    std::unique_ptr<platform::audio::CaptureDriver> openCapture(int) override { return nullptr; }

protected:
    std::unique_ptr<platform::audio::OutputDriver>
    makeDriver(platform::audio::OutputBus&) override {
        return nullptr;
    }
};

// Members are built in the order they are declared, and the constructor relies on it: temp gives
// store and registry their paths, clock comes before system and system before path, and the fakes
// come before parameters and sound, which are given them. mainClock follows sound, so the timer is
// destroyed before the object its callback uses.
class SoundRig {
public:
    // `devices` presented by the null output; none at all with `noDevices`.
    explicit SoundRig(platform::audio::NullDevices devices, bool noDevices = false)
        : store(OptionPlaces{temp.dataRoot(), temp.dataRoot(), temp.systemDrive(), temp.path()}),
          registry(temp.path() / "registry.ini"),
          system(noDevices ? std::make_unique<NoDevices>()
                           : platform::audio::createNullAudioSystem({&clock, &clock, true}, {},
                                                                    std::move(devices))),
          path(*system),
          parameters(AudioParameters::Ports{engine, users, delays, mixer}, store, log, dialogs),
          sound(SoundCards::Ports{log, s, unit, engine, users, users, modes, s}, parameters, path,
                store, registry, dialogs, clock, clock) {
        // The set-up folder is in place before the first tick can run.
        std::filesystem::create_directories(temp.dataRoot() / "KestraneSetup");
        // The count goes up before the search's tick, so ticks already includes the one being
        // handled; one second of simulated time gives 10.
        mainClock = clock.createTimer("tmrClock", 100, [this] {
            ++ticks;
            sound.mainClockTick();
        });
        mainClock->setEnabled(true);
    }

    // Advances in 10 ms steps until `done` holds; false when `limitMs` passed first.
    template <typename F> bool until(F done, std::int64_t limitMs) {
        // The condition is asked before each step, so one that holds already takes no time. Steps
        // are whole: a limitMs of 25 can advance 30 ms.
        for (std::int64_t t = 0; t < limitMs; t += 10) {
            if (done())
                return true;
            clock.advance(10);
        }
        // The last step may have made it true.
        return done();
    }
    std::vector<testsupport::RecordingEventLog::Entry> withCode(const std::string& code) const {
        std::vector<testsupport::RecordingEventLog::Entry> out;
        for (const auto& e : log.entries)
            if (e.code == code)
                out.push_back(e);
        return out;
    }
    // One "code title" text per entry, in logged order, so a whole run can be compared with a
    // single list.
    Texts codes() const {
        Texts out;
        for (const auto& e : log.entries)
            out.push_back(e.code + " " + e.title);
        return out;
    }
    void marker(OptionFile f) { store.setMarker(f, true); }

    testsupport::TempDataRoot temp;
    // A fixed start, 10:00 on 14 March 2026, gives every run the same times.
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 10)};
    OptionStore store;
    platform::Registry registry;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    std::unique_ptr<platform::audio::AudioSystem> system;
    platform::audio::TestSignalPath path;
    platform::audio::FakeSoundMixer mixer;
    FakeUnit unit;
    FakeEngine engine;
    FakeUsers users;
    NoPlayDelays delays;
    Modes modes;
    Surroundings s;
    AudioParameters parameters;
    SoundCards sound;
    std::unique_ptr<platform::Timer> mainClock;
    int ticks = 0;
};

} // namespace testsupport

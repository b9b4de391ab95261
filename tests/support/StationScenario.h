#pragma once

// A station for scenario tests: a temporary data root with its folder tree, a small library of
// generated audio files scanned into the directory, the simulated clock, the audio engine on
// the `file` output, the real event log, the play list with its start times, the special
// events with a recording interface unit, and the automation engine wired as the station
// wires it. Later scenarios (clock timers, hour loads, power-up) build on it.

#include "main/automation/AutomationAudio.h"
#include "main/automation/AutomationEngine.h"
#include "main/automation/AutomationLibrary.h"
#include "main/automation/InterfaceUnit.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/library/AudioFileProbe.h"
#include "main/library/AudioFileNaming.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/LibraryFiles.h"
#include "main/library/LibrarySettings.h"
#include "main/links/EventLogService.h"
#include "main/playback/AudioEngine.h"
#include "main/playback/StartTimes.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/Station.h"
#include "platform/Dialogs.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/TempDataRoot.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The interface unit as a test sees it: every switcher request and serial string, in order.
class RecordingInterfaceUnit final : public kestrane::automation::InterfaceUnit {
public:
    void setProgramSource(int source) override { sources.push_back(source); }
    bool sendSerialString(const std::string& text) override {
        if (!portWorks)
            return false;
        sent.push_back(text);
        return true;
    }
    // A plain stand-in of the decoder: "<CR>" becomes LF CR, everything else stays.
    std::string GetSpecialCOMstring(const std::string& text) override;

    std::vector<int> sources;
    std::vector<std::string> sent;
    bool portWorks = true;
};

// Forwards every call to the station's event log and keeps it for assertions.
class TeeEventLog final : public kestrane::links::EventLog {
public:
    struct Entry {
        std::string type, code, title, scope, message;
        std::int64_t atMs; // monotonic time of the call
    };
    TeeEventLog(kestrane::links::EventLog& target, const platform::Clock& clock)
        : target_(target), clock_(clock) {}
    void UpdateEventLog(const std::string& type, const std::string& code, const std::string& title,
                        const std::string& scope, const std::string& message) override {
        entries.push_back({type, code, title, scope, message, clock_.monotonicMs()});
        target_.UpdateEventLog(type, code, title, scope, message);
    }
    void UpdateError(const std::string& cart, int context, int reason) override {
        target_.UpdateError(cart, context, reason);
    }
    // Entries whose message is exactly `message`.
    std::vector<Entry> withMessage(const std::string& message) const;
    std::vector<Entry> withCode(const std::string& code) const;

    std::vector<Entry> entries;

private:
    kestrane::links::EventLog& target_;
    const platform::Clock& clock_;
};

// One cart of the generated library.
struct CartSpec {
    CartSpec(std::string c, double s = 10.0) : cart(std::move(c)), seconds(s) {}
    CartSpec& withIntro(std::string v) {
        intro = std::move(v);
        return *this;
    }
    CartSpec& withExtro(std::string v) {
        extro = std::move(v);
        return *this;
    }
    CartSpec& withType(std::string v) {
        type = std::move(v);
        return *this;
    }
    CartSpec& asMp3() {
        mp3 = true;
        return *this;
    }
    CartSpec& withFrequency(double f) {
        frequency = f;
        return *this;
    }

    std::string cart;
    double seconds = 10.0;      // length of the tone (and the coded runtime)
    std::string intro = "00.0"; // ss.t
    std::string extro = "00.0"; // ss.t
    std::string type = "M";
    std::string title; // default: "Title " + cart
    bool mp3 = false;  // an MPEG layer 3 file of 128 kbit/s instead of PCM WAV
    double frequency = 440.0;
};

class StationScenario {
public:
    static constexpr int kLibrarySize = 200;

    // The clock starts at `start` (local time; tests run in UTC).
    explicit StationScenario(std::chrono::system_clock::time_point start =
                                 platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 0, 0));
    ~StationScenario();
    StationScenario(const StationScenario&) = delete;
    StationScenario& operator=(const StationScenario&) = delete;

    // --- the library ------------------------------------------------------------------
    // Writes the cart's audio file under its coded name into the library folder.
    std::filesystem::path addCart(const CartSpec& audioSpec);
    // Reads the library folder into directory row 1, then the pseudo carts "END GAME" and
    // "BREAK", as the scan leaves them.
    void scanLibrary();
    // Row-1 index of a cart; 0 when absent.
    int dirOf(const std::string& cart) const;

    // --- the play list ----------------------------------------------------------------
    // Appends a library cart (rotation base when `rotation`); returns its slot.
    int appendCart(const std::string& cart, bool rotation = false);
    // Appends a row-4 entry: a special event (`special`) or a cart missing from the library.
    int appendRow4(const std::string& cart, const std::string& title = "",
                   const std::string& runtime = "00:00.0", bool special = true);
    int appendNote(const std::string& text);
    // Makes a slot timed at `tenths` (time of day).
    void setTimed(int slot, std::int32_t tenths);

    // Builds the engine again over another audio (a test's fake), wired as before.
    void rebuildEngine(kestrane::automation::AutomationAudio& audio);

    // --- running ----------------------------------------------------------------------
    // The start-up has finished (library scanned, sound set up) and the operator presses
    // the automation button.
    void startAutomation();
    void advance(std::int64_t ms) { clock.advance(ms); }
    std::int32_t tenthsNow() const { return clock.localTime().tenthsOfDay(); }

    // Lines of "PCPlainLog.kst" that contain `text`.
    std::vector<std::string> plainLogLines(const std::string& text) const;
    std::filesystem::path dataRoot() const { return root.dataRoot(); }
    std::filesystem::path libraryFolder() const { return dataRoot() / "Library"; }
    std::filesystem::path deletedFolder() const { return dataRoot() / "Deleted Files"; }

    TempDataRoot root;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    kestrane::shell::Station station;
    kestrane::library::Directory& directory;
    kestrane::playback::PlayList& playList;

    std::unique_ptr<kestrane::links::EventLogService> eventLog;
    std::unique_ptr<TeeEventLog> log;

    kestrane::shell::OptionStore options;
    kestrane::shell::SetupOptions setupOptions;
    std::unique_ptr<kestrane::shell::SetupFile> setupFile;

    // The library's collaborators.
    kestrane::library::AutoCartNumberTable numbers;
    kestrane::library::UsedCartNumbers usedNumbers;
    kestrane::library::TagReaderInspector inspector;
    std::unique_ptr<kestrane::library::DeletedFilesMover> mover;
    std::unique_ptr<kestrane::library::AudioFileNaming> naming;
    kestrane::library::LibrarySettings librarySettings;
    kestrane::library::RandomSource random{20260314};
    std::unique_ptr<kestrane::library::CartChecker> checker;
    std::unique_ptr<kestrane::library::CartRotations> rotations;

    // Audio on the `file` output: everything that went on air is in `programFile`.
    std::filesystem::path programFile;
    std::unique_ptr<platform::audio::AudioSystem> audioSystem;
    std::unique_ptr<kestrane::playback::AudioEngine> audioEngine;

    std::unique_ptr<kestrane::playback::StartTimes> startTimes;
    RecordingInterfaceUnit unit;
    std::unique_ptr<kestrane::automation::SpecialEvents> special;
    std::unique_ptr<kestrane::automation::EngineAudio> engineAudio;
    std::unique_ptr<kestrane::automation::LibraryLink> libraryLink;
    std::unique_ptr<kestrane::automation::AutomationEngine> engine;

    // A stand-in for the main clock until it exists: every 100 ms the deferred stop is tested.
    std::unique_ptr<platform::Timer> tmrClock;
    int mainClockTicks = 0;

    // What the hour loader's hook was asked for, and what it appends (the events of the
    // "current hour"); empty: nothing to load.
    std::vector<kestrane::automation::HourLoad> hourLoads;
    std::vector<std::string> currentHourCarts;
};

} // namespace testsupport

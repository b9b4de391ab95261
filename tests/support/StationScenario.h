#pragma once

// A station for scenario tests: the station program as its one builder makes it, in a
// temporary data root on the simulated clock, with scripted dialogs and the audio engine on the
// `file` output; optionally the interface unit, simulated on a pseudo-terminal with its two USB
// codecs among the sound devices. A small library of generated audio files is scanned by the
// program's own first scan.

#include "main/automation/AutomationAudio.h"
#include "main/automation/AutomationEngine.h"
#include "main/automation/AutomationLibrary.h"
#include "main/automation/InterfaceUnit.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/library/AudioFileNaming.h"
#include "main/library/AudioFileProbe.h"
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
#include "main/shell/StationProgram.h"
#include "platform/BackgroundWork.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/Registry.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fake of automation's port to the interface unit for tests of one class: every change of the
// program switcher and every serial string, in order.
class RecordingInterfaceUnit final : public kestrane::automation::InterfaceUnit {
public:
    // The switcher as the unit drives it: a request for the source it is on already (the main
    // clock asks for source 0 on every tick while library audio plays) changes nothing.
    void setProgramSource(int source) override {
        if (source != current)
            sources.push_back(source);
        current = source;
    }
    bool sendSerialString(const std::string& text) override {
        if (!portWorks)
            return false;
        sent.push_back(text);
        return true;
    }
    // A plain stand-in of the decoder: "<CR>" becomes LF CR, everything else stays.
    std::string GetSpecialCOMstring(const std::string& text) override;

    std::vector<int> sources; // the changes of the program switcher, in order
    int current = -1;         // what the switcher is on is not known at start
    std::vector<std::string> sent;
    bool portWorks = true;
};

// Hears every call made to the station's event log and keeps it for assertions; as an EventLog
// it forwards to the station's log (which tells it again as a listener).
class TeeEventLog final : public kestrane::links::EventLog,
                          public kestrane::links::EventLogListener {
public:
    struct Entry {
        std::string type, code, title, scope, message;
        std::int64_t atMs; // monotonic time of the call
    };
    TeeEventLog(kestrane::links::EventLogService& target, const platform::Clock& clock)
        : target_(target), clock_(clock) {
        target.addListener(*this);
    }
    void UpdateEventLog(const std::string& type, const std::string& code, const std::string& title,
                        const std::string& scope, const std::string& message) override {
        target_.UpdateEventLog(type, code, title, scope, message);
    }
    void UpdateError(const std::string& cart, int context, int reason) override {
        target_.UpdateError(cart, context, reason);
    }
    void entryLogged(const std::string& type, const std::string& code, const std::string& title,
                     const std::string& scope, const std::string& message) override {
        entries.push_back({type, code, title, scope, message, clock_.monotonicMs()});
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
    std::string text;  // default: "Artist " + cart
    bool mp3 = false;  // an MPEG layer 3 file of 128 kbit/s instead of PCM WAV
    double frequency = 440.0;
};

// Decks that play a cart for the run time its file name carries, timed by the clock, without
// decoding audio: a broadcast day passes in seconds. A pitch set before the start shortens or
// lengthens the play as a speed change does.
class SimulatedDecks final : public kestrane::automation::AutomationAudio {
public:
    explicit SimulatedDecks(const platform::Clock& clock) : clock_(clock) {}

    void releaseFile(int p) override { deck(p) = {.pitchPercent = deck(p).pitchPercent}; }
    std::optional<int> loadCart(int p, const std::string& path, int playShortMs) override;
    bool startPlayer(int p) override;
    void closePlayer(int p) override { deck(p) = {.pitchPercent = deck(p).pitchPercent}; }
    bool playing(int p) const override;
    std::int64_t msToEndPoint(int p) const override;
    std::int64_t endPointMs(int p) const override {
        return deck(p).loaded ? std::max<std::int64_t>(0, deck(p).fileMs) : 0;
    }
    void playOut(int p, int ms) override;
    void setPitch(int p, double percent) override;
    double pitch(int p) const override { return deck(p).pitchPercent; }
    bool showDeck(int) override { return true; }
    void showTimes(int, std::int32_t, std::int32_t) override {}

private:
    struct Deck {
        bool loaded = false;
        bool started = false;
        std::int64_t startMs = 0;
        std::int64_t fileMs = 0;   // the file's length less the end cut
        std::int64_t lengthMs = 0; // how long it plays at its pitch
        double pitchPercent = 0.0;
    };
    Deck& deck(int p) { return decks_.at(static_cast<std::size_t>(p)); }
    const Deck& deck(int p) const { return decks_.at(static_cast<std::size_t>(p)); }
    std::int64_t elapsed(const Deck& d) const {
        return d.started ? clock_.monotonicMs() - d.startMs : 0;
    }
    const platform::Clock& clock_;
    std::array<Deck, 4> decks_{};
};

// The station program as the one builder makes it, on the simulated clock, with scripted
// dialogs, the `file` audio output and the recording interface unit. Its data root is found by
// the program's own root search, as at every start. The members below the
// program are the program's own objects under the names the scenarios use.
class StationScenario {
public:
    static constexpr int kLibrarySize = 200;

    struct Options {
        // The local time the clock starts at (tests run in UTC).
        std::chrono::system_clock::time_point start =
            platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 0, 0);
        // The players' audio: none for the audio engine's decks on the file output.
        kestrane::automation::AutomationAudio* playerAudio = nullptr;
        // Players on SimulatedDecks instead (a day of air in seconds).
        bool simulatedDecks = false;
        // The library scan lists and reads its folder on the program's own worker thread, its
        // report taken at a step of the simulated clock; else the scan is one step.
        bool scanOnWorker = false;
        // The interface unit on a pseudo-terminal mapped as COM `unitPort`, with its two USB
        // codecs listed as the play and record devices; "CorvexComport.txt" names the port when
        // `savedPort`, else the start searches for it.
        bool unit = false;
        int unitPort = 3;
        bool savedPort = true;
        // The Windows version the rules compare is 6, as the built program's start finds it on
        // Linux: the unit's port is found by its identity. Else the other versions' search.
        bool windows6 = false;
        // The unit's device under a stable name (a symbolic link in the test's folder, as a USB
        // adapter's under /dev/serial/by-id), so that it can be pulled out and put back at the
        // same path.
        bool unitStableName = false;
        // The library size the station's tables are made for.
        int librarySize = kLibrarySize;
        // The codec (1 or 2; 0 none) whose record input hears its own play device, as the
        // cue codec's does on the unit: the sound-card search's cue test hears its tone there.
        // With codec 1 the search assigns codec 2 (play device 1) to the program at once.
        int cueLoopCodec = 1;
        // Without the unit: the play devices the output presents (none: one of its own name),
        // and the record devices.
        std::vector<std::string> playDevices = {};
        std::vector<std::string> recordDevices = {};
        // Without the unit: (play device, record device) pairs joined as by a cable; a joined
        // record device hears only what its play device renders.
        std::vector<std::pair<int, int>> loopbacks = {};
        // The console line's serial port (none: the scenario's own `consolePort`, which lists
        // no port).
        platform::ModemPort* consolePort = nullptr;
        // Files written into "KestraneSetup" before the program is built (name, content).
        std::vector<std::pair<std::string, std::string>> setupFiles = {};
        // Values stored in the registry before the program is built.
        std::function<void(platform::Registry&)> registryValues = {};
        // The program's start finds its data root with the root search, which always sets the
        // mode flag; false runs the parts that read it without it, as no start of the program
        // does.
        bool modeFileFound = true;
    };
    // The unit's two codecs as the sound devices present them with the unit: two ALSA cards of
    // one name, each with a play and a record device.
    static constexpr const char* kCodec1 = "USB Audio CODEC: USB Audio (hw:1,0)";
    static constexpr const char* kCodec2 = "USB Audio CODEC: USB Audio (hw:2,0)";

    explicit StationScenario(std::chrono::system_clock::time_point start =
                                 platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 0, 0));
    explicit StationScenario(Options options);
    ~StationScenario();
    StationScenario(const StationScenario&) = delete;
    StationScenario& operator=(const StationScenario&) = delete;

    // --- the library ------------------------------------------------------------------
    // Writes the cart's audio file under its coded name into the library folder.
    std::filesystem::path addCart(const CartSpec& audioSpec);
    // The program's first scan: the main clock starts, its first tick scans the library
    // folder into the directory, and the sound set-up ends the start-up.
    void scanLibrary();
    // Row-1 index of a cart; 0 when absent.
    int dirOf(const std::string& cart) const;

    // --- the schedule -----------------------------------------------------------------
    // Puts `carts` into the week schedule's current hour, after a note that lasts from the top
    // of the hour to a minute from now, and saves the week to its file: a start loads the
    // carts, the first a minute from now.
    void scheduleInCurrentHour(const std::vector<std::string>& carts);

    // --- the play list ----------------------------------------------------------------
    // Appends a library cart (rotation base when `rotation`); returns its slot.
    int appendCart(const std::string& cart, bool rotation = false);
    // Appends a row-4 entry: a special event (`special`) or a cart missing from the library.
    int appendRow4(const std::string& cart, const std::string& title = "",
                   const std::string& runtime = "00:00.0", bool special = true);
    int appendNote(const std::string& text);
    // Makes a slot timed at `tenths` (time of day).
    void setTimed(int slot, std::int32_t tenths);

    // --- running ----------------------------------------------------------------------
    // The start-up has finished (library scanned, sound set up) and the operator presses
    // the automation button.
    void startAutomation();
    void advance(std::int64_t ms) { clock.advance(ms); }
    std::int32_t tenthsNow() const { return clock.localTime().tenthsOfDay(); }
    int mainClockTicks() const;

    // Lines of "PCPlainLog.kst" that contain `text`.
    std::vector<std::string> plainLogLines(const std::string& text) const;
    std::filesystem::path dataRoot() const { return root.dataRoot(); }
    std::filesystem::path libraryFolder() const { return dataRoot() / "Library"; }
    std::filesystem::path deletedFolder() const { return dataRoot() / "Deleted Files"; }

    TempDataRoot root;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    platform::NamedLocks locks;
    platform::Registry registry;
    platform::audio::FakeSoundMixer mixer;
    platform::FakeFontLibrary fonts;
    // The interface unit, when the options ask for it.
    std::unique_ptr<SimulatedUnit> unit;
    // The PC's clock as the time sync sets it: the simulated clock's civil time.
    SimulatedClockSetter clockSetter{clock};
    // The library scan in one step of the simulated clock.
    platform::InlineWork libraryWork;
    // The console's serial port, unless the options bring one.
    FakeModemPort consolePort;
    // Everything that went on air with the engine's decks is in `programFile`: the file of play
    // device 0, which the program plays on without the unit. With the unit the program plays
    // on codec 2, whose file is fileOfDevice(programFile, 1).
    std::filesystem::path programFile;
    std::unique_ptr<SimulatedDecks> simulatedDecks;
    std::unique_ptr<kestrane::shell::StationProgram> program;

    kestrane::shell::Station& station;
    kestrane::library::Directory& directory;
    kestrane::playback::PlayList& playList;
    std::unique_ptr<kestrane::links::EventLogService>& eventLog;
    std::unique_ptr<TeeEventLog> log;
    kestrane::shell::OptionStore& options;
    kestrane::shell::SetupOptions& setupOptions;
    std::unique_ptr<kestrane::shell::SetupFile>& setupFile;
    kestrane::library::AutoCartNumberTable& numbers;
    kestrane::library::UsedCartNumbers& usedNumbers;
    std::unique_ptr<kestrane::library::DeletedFilesMover>& mover;
    std::unique_ptr<kestrane::library::AudioFileNaming>& naming;
    kestrane::library::LibrarySettings& librarySettings;
    kestrane::library::RandomSource& random;
    std::unique_ptr<kestrane::library::CartChecker>& checker;
    std::unique_ptr<kestrane::library::CartRotations>& rotations;
    std::unique_ptr<platform::audio::AudioSystem>& audioSystem;
    std::unique_ptr<kestrane::playback::AudioEngine>& audioEngine;
    std::unique_ptr<kestrane::playback::StartTimes>& startTimes;
    std::unique_ptr<kestrane::automation::SpecialEvents>& special;
    std::unique_ptr<kestrane::automation::AutomationEngine>& engine;
    std::unique_ptr<kestrane::links::InterfaceUnitLink>& link;

private:
    std::unique_ptr<kestrane::shell::StationProgram> makeProgram(const Options& options);
};

// Seconds from `t0` (monotonic ms) to the one "played in play list" line of `cart`; -1 when it
// was not logged exactly once.
inline double playedAfter(const StationScenario& s, const std::string& cart, std::int64_t t0) {
    const auto e = s.log->withMessage("Cart number: " + cart + " played in play list");
    return e.size() == 1 ? static_cast<double>(e[0].atMs - t0) / 1000.0 : -1.0;
}

// The default options with the interface unit.
inline StationScenario::Options withUnit() {
    StationScenario::Options o;
    o.unit = true;
    return o;
}

// Advances in 10 ms steps until `done` holds; false when `limitMs` passed first.
template <typename F> bool advanceUntil(StationScenario& s, F done, std::int64_t limitMs) {
    for (std::int64_t t = 0; t < limitMs; t += 10) {
        if (done())
            return true;
        s.advance(10);
    }
    return done();
}

} // namespace testsupport

#pragma once

// The station's clock side as a test sees it: the library rig (directory, checker, rotations
// over a library folder in a temporary data root, on a simulated clock), the week schedule and
// its file, the play list, the air schedule, the music picks, the hour test and loader, the
// timed events and the clock timers, over an automation engine that the test drives itself.

#include "main/automation/AutomationEngine.h"
#include "main/automation/CategoryPicks.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/EngineAccess.h"
#include "main/automation/HourLoader.h"
#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/MusicHistory.h"
#include "main/automation/TimedEvents.h"
#include "main/library/PseudoCarts.h"
#include "main/playback/PlayList.h"
#include "main/playback/StartTimes.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/HourTest.h"
#include "main/schedules/SchedRecord.h"
#include "main/schedules/WeekScheduleStore.h"
#include "tests/main/library/LibraryRig.h"
#include "tests/support/KeepWeekAsIs.h"
#include "tests/support/NoMusicNames.h"
#include "tests/support/StoredStartTimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clocktest {

namespace fs = std::filesystem;
using namespace kestrane;

// An engine whose state the test sets and whose calls it reads back.
class FakeEngine final : public automation::EngineAccess {
public:
    playback::DeckTimes& decks() override { return d; }
    void setAutomationMode(bool on) override { mode = on; }
    bool automationMode() const override { return mode; }
    bool playerTimerRunning(int p) const override { return timerRunning[p]; }
    bool cuedIsFloating(int p) const override { return floating[p]; }
    bool deckGoNext(int p) const override { return goNext[p]; }
    bool floatingPlayPressed() const override { return playPressed; }
    void setFloatingPlayPressed(bool v) override { playPressed = v; }
    bool audioOn(int p) const override { return audio[p]; }
    std::int32_t introLeftTenths(int p) const override { return introLeft[p]; }
    std::int32_t runtimeTenths(int p) const override { return runtime[p]; }
    void setRuntimeTenths(int p, std::int32_t t) override { runtime[p] = t; }
    double pitchPercent(int p) const override { return pitch[p]; }
    void setPitchPercent(int p, double v) override { pitch[p] = v; }
    bool loadCartBusy() const override { return cartBusy; }
    bool takeSlotBusy() const override { return slotBusy; }
    void PlayAutoEvent(int p) override { played.push_back(p); }
    bool startComing(int) const override { return false; }
    void takeIntoFreePlayer() override {}
    bool clockMayStartAutomation() override {
        ++setups;
        return setupAnswer;
    }
    void StartAutomationNew(bool manual) override {
        ++starts;
        d.automationOn = true;
    }
    void StopAutomation(bool manual) override {
        ++stops;
        d.automationOn = false;
        if (onStop)
            onStop();
    }
    int eventsPutBack() const override { return putBack; }
    void RestartStartAutomation() override { ++restarts; }

    playback::DeckTimes d;
    bool mode = false;
    // By player number, 1 to 3 (index 0 unused): the clocks ask about all three players.
    bool timerRunning[4] = {};
    bool floating[4] = {};
    bool goNext[4] = {};
    bool playPressed = false;
    bool audio[4] = {};
    std::int32_t introLeft[4] = {};
    std::int32_t runtime[4] = {};
    double pitch[4] = {};
    bool cartBusy = false;
    bool slotBusy = false;
    bool setupAnswer = true;
    int putBack = 0;
    std::vector<int> played;
    std::function<void()> onStop; // what the stop does to the list (the cued events put back)
    int setups = 0, starts = 0, stops = 0, restarts = 0;
};

// A schedule event.
inline schedules::SchedRecord event(const std::string& cart, const std::string& title = "",
                                    const std::string& timed = "", int startTenths = 0) {
    schedules::SchedRecord r;
    r.cartNo = cart;
    r.title = title.empty() ? cart : title;
    r.runTime = "03:00.0";
    r.intro = "00.0";
    r.extro = "00.0";
    r.eventType = "M";
    r.timedFlag = timed;
    r.startTenths = std::to_string(startTenths);
    return r;
}

// What the clock asks of the station, as the test sets it.
class FakeActivity final : public automation::StationActivity {
public:
    bool recorderBusy() const override { return recorder; }
    bool gameHoldsAir() const override { return game; }
    bool linerActive() const override { return liner; }
    bool directoryLoading() const override { return loading; }
    bool dirChangeRunning() const override { return dirChange; }
    void playLinerFromTimer(int request) override { liners.push_back(request); }
    bool recorder = false, game = false, liner = false, loading = false, dirChange = false;
    std::vector<int> liners;
};

// A window that records what the clock shows and answers its questions as the test sets.
class RecordingClockView final : public automation::ClockView {
public:
    void showClockLed(std::int32_t t) override {
        if (onClockLed)
            onClockLed(t);
    }
    bool showsReadouts() const override { return readouts; }
    void statusLed(const std::string& led, std::uint32_t colour) override {
        leds.emplace_back(led, colour);
    }
    void showTimedMarks(const std::array<bool, 6>& marks) override { timedMarks = marks; }
    void showNextEventLed(const automation::NextEventReadout& readout) override {
        nextEventLed = readout;
    }
    void showTimeToNextTimedEvent(const std::string& time) override { timeToTimed = time; }
    void animate(int pos, std::uint32_t colour) override { animation.emplace_back(pos, colour); }
    void holdRepeatClick(int button) override {
        if (onHoldRepeat)
            onHoldRepeat(button);
    }
    bool messagePanelShown() const override { return messageShown; }
    bool messageLabelFont() const override { return labelFont; }
    void hideMessagePanel() override {
        ++hidden;
        messageShown = false;
    }
    std::function<void(std::int32_t)> onClockLed;
    std::function<void(int)> onHoldRepeat;
    bool readouts = false;
    std::array<bool, 6> timedMarks{};
    automation::NextEventReadout nextEventLed;
    std::string timeToTimed;
    std::vector<std::pair<std::string, std::uint32_t>> leds;
    std::vector<std::pair<int, std::uint32_t>> animation;
    bool messageShown = false;
    bool labelFont = false;
    int hidden = 0;
};

// The program switcher as the clock drives it.
class RecordingSwitcher final : public automation::InterfaceUnit {
public:
    void setProgramSource(int source) override { sources.push_back(source); }
    bool sendSerialString(const std::string&) override { return true; }
    std::string GetSpecialCOMstring(const std::string& text) override { return text; }
    std::vector<int> sources;
};

// What automation changes beyond its players, counted.
class CountingSignals final : public automation::AutomationSignals {
public:
    void automationMarker(bool on) override { marker = on; }
    void SaveJinglesDefaultFile() override { ++jinglesSaves; }
    void animation(bool) override {}
    void applyPlayerPitch(int) override {}
    bool marker = false;
    int jinglesSaves = 0;
};

// The start-time pass's players while the clocks are tested alone: none plays and automation is
// off.
struct IdleDeckTimes final : playback::DeckTimesSource {
    playback::DeckTimes& deckTimes() override { return times; }
    playback::DeckTimes times;
};

struct ClockRig {
    explicit ClockRig(int librarySize = 200)
        : lib(librarySize), list(lib.state.Directory, lib.state.noteTextArray),
          startTimes(list, idleDecks, lib.clock),
          store(lib.root.dataRoot(), keepWeekAsIs, lib.log, lib.dialogs, lib.clock),
          air(lib.root.dataRoot(), noMusicNames, lib.log), history(lib.setup, lib.log),
          categories(librarySize),
          picks(lib.state.Directory, categories, history, separation, lib.random, lib.clock),
          hourTest(lib.checker, lib.settings, air, store, lib.log, lib.dialogs, lib.clock),
          timed(list, startTimes, engine, lib.checker, lib.rotations, lib.settings, air, time,
                lib.log, lib.dialogs, lib.clock, lib.random),
          loader(week, list, keepWeekAsIs, hourTest, lib.checker, picks, categories, air, engine,
                 timed, storedStartTimes, signals, lib.log, lib.dialogs, lib.clock, lib.clock,
                 lib.root.dataRoot()),
          clock(loader, timed, engine, air, time, history, activity, switcher, lib.log, lib.clock,
                lib.clock, lib.setup) {
        fs::create_directories(lib.root.dataRoot() / "KestraneSchdl");
        clock.attachView(view);
    }

    // Moves the simulated wall clock to a local date and time (TZ applies).
    void setTime(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        lib.clock.setCivil(platform::SimulatedClock::localDateTime(y, mo, d, h, mi, s, ms));
    }
    void runUntil(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        lib.clock.runUntil(platform::SimulatedClock::localDateTime(y, mo, d, h, mi, s, ms));
    }

    // Writes the hour (day 1..7, hour 0..23) into the week in memory.
    void setHour(int day, int hour, const std::vector<schedules::SchedRecord>& events) {
        for (int n = 1; n <= schedules::kHourEvents; ++n)
            week.at(day, hour, n) = {};
        for (std::size_t k = 0; k < events.size(); ++k)
            week.at(day, hour, static_cast<int>(k) + 1) = events[k];
    }
    // Saves the week in memory as the on-air week file.
    void saveWeek() { ASSERT_EQ(store.SaveKN4Sched(week), 0); }

    void setAirType(int day, int hour, const std::string& type) {
        air.airSchedTypeTable[static_cast<std::size_t>(schedules::airSchedIndex(day, hour) - 1)] =
            type;
    }

    // Library carts with files, put into row 1 with the pseudo cart BREAK after them.
    void library(const std::vector<library::DirectoryInfo>& entries) {
        lib.setRow(entries);
        auto& dir = lib.dir();
        ++dir.DirectoryCount;
        library::createBREAK(dir);
    }

    // The cart numbers of the play list, in order.
    std::vector<std::string> carts() const {
        std::vector<std::string> out;
        for (int s = 1; s <= list.Schedulenumber(); ++s)
            out.push_back(list.cartNumberOf(list.Schedule(s).DirNumber));
        return out;
    }

    std::vector<std::string> codes() const {
        std::vector<std::string> out;
        for (const auto& e : lib.log.entries)
            out.push_back(e.code);
        return out;
    }
    const testsupport::RecordingEventLog::Entry* find(const std::string& code,
                                                      const std::string& title = "") const {
        for (const auto& e : lib.log.entries)
            if (e.code == code && (title.empty() || e.title == title))
                return &e;
        return nullptr;
    }
    int count(const std::string& code) const {
        int n = 0;
        for (const auto& e : lib.log.entries)
            n += e.code == code ? 1 : 0;
        return n;
    }

    librarytest::LibraryRig lib;
    schedules::WeekSchedule week;
    playback::PlayList list;
    IdleDeckTimes idleDecks;
    playback::StartTimes startTimes;
    testsupport::KeepWeekAsIs keepWeekAsIs;
    schedules::WeekScheduleStore store;
    testsupport::NoMusicNames noMusicNames;
    schedules::AirSchedule air;
    automation::MusicHistory history;
    automation::SeparationSettings separation;
    automation::MusicCategoryDirectory categories;
    automation::CategoryPicks picks;
    FakeEngine engine;
    automation::SystemTime time;
    schedules::HourTest hourTest;
    automation::TimedEvents timed;
    testsupport::StoredStartTimes storedStartTimes;
    CountingSignals signals;
    automation::HourLoader loader;
    FakeActivity activity;
    RecordingSwitcher switcher;
    RecordingClockView view;
    automation::ClockTimers clock;
};

} // namespace clocktest

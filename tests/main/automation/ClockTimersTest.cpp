/*
 * Drives the clock timers with simulated time and checks what they do to the play list, the log,
 * the automation engine and the window. Through the shared rig a test sets state and hooks, sets
 * the time, starts the main clock, advances to just before and just after a due moment, then reads
 * counts, log lines or cart numbers. Hooks and boot requests go in before the start where the
 * first ticks matter. The last group runs under New York time, because its hour loads depend on
 * the days when local clocks change.
 */
#include "tests/main/automation/ClockRig.h"

#include "common/TimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace clocktest {
namespace {

using automation::ClockChangeDay;

// Runs a test body under another time zone and puts UTC back afterwards.
class ZoneGuard {
public:
    // The 1 makes setenv overwrite a TZ that is already set, and tzset makes the C library read it
    // again. TZ belongs to the whole process, so without the destructor later tests would run in
    // this zone.
    explicit ZoneGuard(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts back UTC rather than the zone found at construction, so an inner guard would not
    // restore an outer guard's zone.
    ~ZoneGuard() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

struct ClockFixture : ::testing::Test {
    ClockRig rig;
    // The time is set before the clock starts, so the first ticks already see the test's date and
    // hour.
    void start(int y, int mo, int d, int h, int mi, int s) {
        rig.setTime(y, mo, d, h, mi, s);
        rig.clock.startMainClock();
    }
};

TEST_F(ClockFixture, TheFirstTickCompletesStartUpAndSwitchesTheSystemTimeTimerOn) {
    int loads = 0;
    rig.clock.mainTasks().add("LoadDirectoryAndSorts", [&] { ++loads; });
    // The system-time timer shows the clock LED on its ticks.
    int clockShown = 0;
    rig.view.onClockLed = [&](std::int32_t) { ++clockShown; };
    start(2026, 3, 10, 10, 30, 0);
    // The main clock ticks every 100 ms: 90 ms falls short of the first tick and the next 10 ms
    // reach it.
    rig.lib.clock.advance(90);
    EXPECT_EQ(clockShown, 0) << "the system-time timer waits for the main clock's first tick";
    rig.lib.clock.advance(10);
    EXPECT_TRUE(rig.clock.directoryLoaded());
    rig.lib.clock.advance(1000);
    EXPECT_GT(clockShown, 0);
    // The directory task ran on start-up and not again during the ten ticks that followed.
    EXPECT_EQ(loads, 1);
}

TEST_F(ClockFixture, TheTenthsFigureRestartsWithEachSecondAndNeverPassesNine) {
    std::vector<std::string> texts;
    // Keeps a copy of the time text at each showing, since the rig's field is overwritten as time
    // passes.
    rig.view.onClockLed = [&](std::int32_t) { texts.push_back(rig.time.sysTimeText); };
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(3000);
    ASSERT_GT(texts.size(), 50u);
    // Starting empty makes the first text count as a new second, so it too must end in 0, although
    // the timer waits for the main clock's first tick.
    std::string lastSecond;
    char lastFigure = '0';
    for (const std::string& t : texts) {
        ASSERT_EQ(t.size(), 10u) << t;
        // The first eight characters give the time to the second, and the character at index 9 is
        // the tenths figure. Within one second the figure may repeat, as there are more showings
        // than tenths, but it may not fall.
        const std::string second = t.substr(0, 8);
        if (second != lastSecond) {
            EXPECT_EQ(t[9], '0') << t;
        } else {
            EXPECT_GE(t[9], lastFigure) << t;
        }
        EXPECT_LE(t[9], '9');
        lastSecond = second;
        lastFigure = t[9];
    }
    EXPECT_EQ(rig.time.sysTenths, common::RunTimeToTenths(rig.time.sysTimeText));
}

TEST_F(ClockFixture, ALateClockTickLogsOneTimeSkipWithItsGap) {
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(1000);
    rig.lib.clock.stall(1500);
    rig.lib.clock.advance(2000);
    // One stall gives one line: the 2000 ms of punctual ticks after it must add none.
    ASSERT_EQ(rig.count("TIMESKIP"), 1);
    const auto* skip = rig.find("TIMESKIP");
    EXPECT_EQ(skip->type, "5");
    EXPECT_EQ(skip->title, "1500 millsecs");
    EXPECT_EQ(skip->scope, "");
    EXPECT_EQ(skip->message,
              "There has been a timeskip of 1500 millsecs during which Ombrix could not process "
              "data");
}

TEST_F(ClockFixture, NoHourLoadsAtStartUpTheFirstFollowsTheFirstChangeOfHour) {
    // Day 3 is Tuesday, which 10 March 2026 is. The load at 11:00:20 fetches the hour after the
    // one just begun, so the event goes into hour 12.
    rig.setHour(3, 12, {event("1001")});
    rig.library({rig.lib.entry("1001")});
    rig.saveWeek();
    start(2026, 3, 10, 10, 30, 0);
    // Stops one second before the hour to prove that starting at 10:30 loads nothing for the hour
    // already running.
    rig.runUntil(2026, 3, 10, 10, 59, 59);
    EXPECT_EQ(rig.count("LOADSCHD1"), 0);
    rig.runUntil(2026, 3, 10, 11, 0, 21);
    EXPECT_EQ(rig.count("LOADSCHD1"), 1);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001"}));
}

TEST_F(ClockFixture, WithARecorderBusyTheLoadWaitsForMinuteFifteen) {
    // The recorder stays busy throughout, so the load at 11:15:20 shows that minute fifteen does
    // not wait for it to finish.
    rig.activity.recorder = true;
    start(2026, 3, 10, 10, 59, 50);
    rig.runUntil(2026, 3, 10, 11, 15, 19);
    EXPECT_EQ(rig.count("LOADSCHD1"), 0);
    rig.runUntil(2026, 3, 10, 11, 15, 21);
    EXPECT_EQ(rig.count("LOADSCHD1"), 1);
}

TEST_F(ClockFixture, WhileRandomPlayIsOnTheHourRestartsTheListAndTheLoadWaits) {
    int restarts = 0;
    int gameTests = 0;
    rig.clock.sysTasks().add("RestartRandomListPlayAtTopOfHour", [&] { ++restarts; });
    rig.clock.sysTasks().add("TestForGameHour", [&] { ++gameTests; });
    // With random play on, the change of hour runs the restart task in place of the game-hour
    // test. The load due at 11:00:20 stays pending rather than being dropped.
    rig.clock.setRandomPlay(true);
    start(2026, 3, 10, 10, 59, 50);
    rig.runUntil(2026, 3, 10, 11, 5, 0);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(gameTests, 0);
    EXPECT_EQ(rig.count("LOADSCHD1"), 0);
    rig.clock.setRandomPlay(false);
    // A pending load still goes at second 20 of a minute: switched free at 11:05:00, it has not
    // run at 11:05:19.9 and has run by 11:05:20.1.
    rig.runUntil(2026, 3, 10, 11, 5, 19, 900);
    EXPECT_EQ(rig.count("LOADSCHD1"), 0) << "at its second";
    rig.runUntil(2026, 3, 10, 11, 5, 20, 100);
    EXPECT_EQ(rig.count("LOADSCHD1"), 1) << "the pending load runs once random play is off";
    rig.runUntil(2026, 3, 10, 12, 0, 5);
    EXPECT_EQ(gameTests, 1);
}

// In an automated hour the clock switches random play on for an empty list and off once the
// list holds five events again, whoever switched it on: random play left on by the start's scan
// ("Play On Start.txt") would hold back every hour load. In other hours it stops only what it
// started itself.
TEST_F(ClockFixture, RandomPlayEndsOnceTheListIsFilledInAnAutomatedHour) {
    // The task does nothing, so the list stays empty until the test appends events itself.
    rig.clock.mainTasks().add("PlayRandomSongs", [] {});
    rig.engine.d.automationOn = true;
    rig.air.airSchedHourType = "A";
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(200);
    EXPECT_TRUE(rig.clock.randomPlayOn()) << "an automated hour with an empty list";
    EXPECT_TRUE(rig.clock.autoRandomStarted());

    platform::ScriptedDialogs dialogs;
    rig.library({rig.lib.entry("1001")});
    for (int k = 0; k < 5; ++k)
        rig.list.appendEvent(playback::NewEvent::owned(1), dialogs, rig.lib.log);
    rig.lib.clock.advance(200);
    EXPECT_FALSE(rig.clock.randomPlayOn()) << "five events: the clock's random play ends";

    // The operator's own random play in a live hour is left alone.
    rig.air.airSchedHourType = "L";
    rig.clock.setRandomPlay(true);
    rig.lib.clock.advance(1000);
    EXPECT_TRUE(rig.clock.randomPlayOn());
    // Nor is it taken over when the list runs empty in an automated hour.
    rig.list.ClearOnAirPlaylistWithoutMessage();
    rig.air.airSchedHourType = "A";
    rig.lib.clock.advance(200);
    // Random play was already on, so the clock does not mark it as its own. That is why it
    // survives the return to a live hour just below.
    EXPECT_FALSE(rig.clock.autoRandomStarted());
    rig.air.airSchedHourType = "L";
    rig.lib.clock.advance(200);
    EXPECT_TRUE(rig.clock.randomPlayOn());

    // Switched on by the start (not the clock) in an automated hour: off with five events.
    rig.air.airSchedHourType = "A";
    for (int k = 0; k < 5; ++k)
        rig.list.appendEvent(playback::NewEvent::owned(1), dialogs, rig.lib.log);
    rig.lib.clock.advance(200);
    EXPECT_FALSE(rig.clock.randomPlayOn()) << "a filled list in an automated hour ends it";
}

TEST_F(ClockFixture, AStalledAutomationInAnAutomatedHourIsRestarted) {
    platform::ScriptedDialogs dialogs;
    rig.library({rig.lib.entry("1001")});
    // The list needs an event here: with an empty one, an automated hour would switch random play
    // on, as the test before shows.
    rig.list.appendEvent(playback::NewEvent::owned(1), dialogs, rig.lib.log);
    rig.engine.d.automationOn = true;
    rig.air.airSchedHourType = "L";
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(300);
    EXPECT_EQ(rig.engine.stops, 0) << "only in an automated hour";
    rig.air.airSchedHourType = "A";
    rig.engine.timerRunning[1] = true;
    rig.lib.clock.advance(300);
    EXPECT_EQ(rig.engine.stops, 0) << "a player runs";
    // Now all conditions for a stall hold: automation on, an automated hour, an event waiting and
    // no player timer running. One tick is enough for one stop followed by one start.
    rig.engine.timerRunning[1] = false;
    rig.lib.clock.advance(100);
    EXPECT_EQ(rig.engine.stops, 1);
    EXPECT_EQ(rig.engine.starts, 1);
}

TEST_F(ClockFixture, BootStartAndAirScheduleLines) {
    // Requested before the clock starts, so the first two ticks must set the engine up and start
    // it exactly once.
    rig.clock.requestBootStart();
    rig.air.airSchedHourType = "A";
    start(2026, 3, 10, 10, 59, 50);
    rig.lib.clock.advance(200);
    EXPECT_EQ(rig.engine.setups, 1);
    EXPECT_EQ(rig.engine.starts, 1);
    const auto* boot = rig.find("StrtAuto");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->message, "Automation was started");
    const auto* change = rig.find("AIRSCHED");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->title, "Air sched chng to: A");
    // The dash is the type held before the first tick, so even the first type seen is logged as a
    // change.
    EXPECT_EQ(change->message, "The type of air schedule hour has changed from: - to: A");
    rig.runUntil(2026, 3, 10, 11, 0, 1);
    // Both lines share the code AIRSCHED, so the title is needed to tell the hourly line from the
    // change line.
    EXPECT_NE(rig.find("AIRSCHED", "Air sched is: A"), nullptr);
    EXPECT_EQ(rig.find("AIRSCHED", "Air sched is: A")->message,
              "The type of air schedule at the start of this hour is: A");
}

TEST_F(ClockFixture, AHeldPagingButtonRepeatsEveryTickFromTheFifth) {
    std::vector<std::pair<std::uint64_t, int>> clicks;
    rig.view.onHoldRepeat = [&](int b) { clicks.emplace_back(rig.clock.mainClockTicks(), b); };
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(1000);
    rig.clock.setHold(automation::kHoldListUp, true);
    // The next tick is the first to see the button held. Seven ticks follow, first to first + 6,
    // and repeats from the fifth fall on first + 4, + 5 and + 6, which makes three.
    const auto first = rig.clock.mainClockTicks() + 1;
    rig.lib.clock.advance(700);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].first, first + 4);
    EXPECT_EQ(clicks[0].second, automation::kHoldListUp);
    rig.clock.setHold(automation::kHoldListUp, false);
    rig.lib.clock.advance(1000);
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(rig.clock.holdTicks(), 0);
    // A short press: nothing repeats.
    rig.clock.setHold(automation::kHoldSearch, true);
    rig.lib.clock.advance(300);
    rig.clock.setHold(automation::kHoldSearch, false);
    rig.lib.clock.advance(1000);
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(ClockFixture, AHeldSearchOrJinglesButtonRepeatsOnEveryFourthTickFromTheSeventh) {
    std::vector<std::uint64_t> clicks;
    rig.view.onHoldRepeat = [&](int) { clicks.push_back(rig.clock.mainClockTicks()); };
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(1000);
    for (int button : {automation::kHoldWallForward, automation::kHoldSearch}) {
        clicks.clear();
        rig.clock.setHold(button, true);
        const auto first = rig.clock.mainClockTicks() + 1;
        rig.lib.clock.advance(1500);
        rig.clock.setHold(button, false);
        // Held for 15 ticks: once more at the seventh, then every fourth.
        EXPECT_EQ(clicks, (std::vector<std::uint64_t>{first + 6, first + 10, first + 14}))
            << button;
        // The released second lets the hold count return to zero before the next button is tried.
        rig.lib.clock.advance(1000);
    }
}

TEST_F(ClockFixture, MessagePanelClosesAfterTwoOrFourSeconds) {
    rig.view.messageShown = true;
    rig.view.labelFont = true;
    // A reference, so the checks below read the current count of closings.
    const int& hidden = rig.view.hidden;
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(1950);
    EXPECT_EQ(hidden, 0);
    rig.lib.clock.advance(100);
    EXPECT_EQ(hidden, 1);
    // The second panel opens at 2050 ms with the other font setting, which gives it four seconds:
    // it is still open 3900 ms later and closed by 4000 ms.
    rig.view.messageShown = true;
    rig.view.labelFont = false;
    rig.lib.clock.advance(3900);
    EXPECT_EQ(hidden, 1);
    rig.lib.clock.advance(100);
    EXPECT_EQ(hidden, 2);
}

TEST_F(ClockFixture, TheAnimationCyclesWhileAutomationIsSelectedAndStopsItself) {
    const auto& seen = rig.view.animation;
    rig.engine.mode = true;
    start(2026, 3, 10, 10, 30, 0);
    rig.clock.setAnimationEnabled(true);
    rig.lib.clock.advance(700);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0], (std::pair<int, std::uint32_t>{1, automation::animationColour(7)}));
    EXPECT_EQ(seen[6].first, 1) << "six player lines";
    // The animation is not disabled by a call: it ends on its own once the engine's mode is off,
    // and its position goes back to 0.
    rig.engine.mode = false;
    rig.lib.clock.advance(200);
    EXPECT_FALSE(rig.clock.animationRunning());
    EXPECT_EQ(rig.clock.animationPosition(), 0);
    EXPECT_EQ(automation::animationColour(1), 0xFFD9D9u);
    EXPECT_EQ(automation::animationColour(36), 0xF90000u);
}

// Ten ticks a second light the status LEDs; the window hears of a LED when its colour changes.
TEST_F(ClockFixture, AStatusLedIsShownWhenItsColourChanges) {
    using automation::clockcolour::kAqua;
    using automation::clockcolour::kStatusBackground;
    rig.view.readouts = true;
    start(2026, 3, 10, 10, 30, 0);
    rig.lib.clock.advance(1000);
    // Gathers the colours reported for one LED in order, so a comparison shows its whole history
    // and not just its latest colour.
    auto toldOf = [&](const std::string& led) {
        std::vector<std::uint32_t> colours;
        for (const auto& [name, colour] : rig.view.leds)
            if (name == led)
                colours.push_back(colour);
        return colours;
    };
    // Ten ticks have passed, yet one report per LED is expected: the first tells the starting
    // colour and unchanged colours are not repeated.
    for (const char* led :
         {"play1led", "play2led", "timedled", "autoloadingpnl", "loadingdirpnl", "PL5", "PL3"})
        EXPECT_EQ(toldOf(led).size(), 1u) << led;
    rig.activity.dirChange = true;
    rig.lib.clock.advance(100);
    EXPECT_EQ(toldOf("PL5"), (std::vector<std::uint32_t>{kStatusBackground, kAqua}));
    rig.activity.dirChange = false;
    rig.lib.clock.advance(1000);
    EXPECT_EQ(toldOf("PL5"),
              (std::vector<std::uint32_t>{kStatusBackground, kAqua, kStatusBackground}));
    // A window attached anew is told of every LED at the next tick.
    rig.view.leds.clear();
    rig.clock.attachView(rig.view);
    rig.lib.clock.advance(100);
    EXPECT_EQ(rig.view.leds.size(), 7u);
}

// --- clock-change days ------------------------------------------------------------------------

TEST(ClockChangeDays, TheDaysComeFromTheZoneRules) {
    ZoneGuard zone("America/New_York");
    // In New York clocks go forward on the second Sunday of March and back on the first Sunday of
    // November. The 7 March case checks that the day before is not taken for the change.
    EXPECT_EQ(automation::clockChangeDayOf(2009, 3, 8), ClockChangeDay::Spring);
    EXPECT_EQ(automation::clockChangeDayOf(2009, 11, 1), ClockChangeDay::Fall);
    EXPECT_EQ(automation::clockChangeDayOf(2009, 3, 7), ClockChangeDay::None);
    EXPECT_EQ(automation::clockChangeDayOf(2026, 3, 8), ClockChangeDay::Spring);
    EXPECT_EQ(automation::clockChangeDayOf(2026, 11, 1), ClockChangeDay::Fall);
}

struct ClockChangeFixture : ::testing::Test {
    // Must stay declared before the rig: members are built in order and destroyed in reverse, so
    // the rig lives entirely under New York time.
    ZoneGuard zone{"America/New_York"};
    ClockRig rig;
    void SetUp() override {
        std::vector<library::DirectoryInfo> carts;
        for (int h = 0; h < 6; ++h)
            carts.push_back(rig.lib.entry("100" + std::to_string(h)));
        rig.library(carts);
        // Day 1 is Sunday, on which both changes fall. Hour h holds cart 100h, so a cart number
        // tells which hour was loaded.
        for (int h = 0; h < 6; ++h)
            rig.setHour(1, h, {event("100" + std::to_string(h))});
        // Hour loads read the week from its file, so the hours must be saved after they are set.
        rig.saveWeek();
        testsupport::TempDataRoot::writeFile(rig.lib.setup / "Daylight Savings On.txt", "");
    }
};

TEST_F(ClockChangeFixture, OnTheSpringDayTheLoadAtOneAppendsHourThree) {
    rig.setTime(2009, 3, 8, 0, 59, 50);
    rig.clock.startMainClock();
    rig.runUntil(2009, 3, 8, 1, 0, 21);
    // The load at 1:00 would normally fetch hour 2, which does not exist on this day, as 1:59:59
    // is followed by 3:00:00.
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1003"}));
    rig.runUntil(2009, 3, 8, 3, 0, 21);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1003", "1004"}));
}

TEST_F(ClockChangeFixture, OnTheFallDayTheLoadAtMidnightAppendsOneOneTwoThree) {
    rig.setTime(2009, 10, 31, 23, 59, 50);
    rig.clock.startMainClock();
    rig.runUntil(2009, 11, 1, 0, 0, 21);
    // Midnight's load covers the repeated hour 1 in advance, then hours 2 and 3, so the list does
    // not depend on loads made while the clock goes back.
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001", "1001", "1002", "1003"}));
    // 1:00 twice and 2:00 append nothing; 3:00 appends hour 4.
    rig.runUntil(2009, 11, 1, 2, 59, 59);
    EXPECT_EQ(rig.carts().size(), 4u);
    rig.runUntil(2009, 11, 1, 3, 0, 21);
    EXPECT_EQ(rig.carts().back(), "1004");
    EXPECT_EQ(rig.carts().size(), 5u);
}

TEST_F(ClockChangeFixture, WithoutTheMarkerFileTheClockChangeIsNotTreated) {
    fs::remove(rig.lib.setup / "Daylight Savings On.txt");
    rig.setTime(2009, 3, 8, 0, 59, 50);
    rig.clock.startMainClock();
    rig.runUntil(2009, 3, 8, 3, 0, 21);
    // Loads then simply take the next hour by number: 1:00 fetches the skipped hour 2 and 3:00
    // fetches hour 4, so hour 3 is not loaded.
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1002", "1004"}));
}

} // namespace
} // namespace clocktest

// Satellite mode in the station as its builder makes it: the simulated interface unit on its
// pseudo-terminal receives the program switcher's commands while the main clock runs the
// satellite tick.

#include "tests/support/AudioFixtures.h"
#include "tests/support/StationScenario.h"

#include "common/CorvexFraming.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/AirScheduleScreen.h"
#include "main/schedules/EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace satellitescenariotest {

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

using testsupport::withUnit;

// How often the program switcher was sent to `command` from command `from` on.
long sent(const StationScenario& s, std::size_t from, const std::string& command) {
    const auto texts = s.unit->commandTexts(from);
    return std::count(texts.begin(), texts.end(), command);
}

void setHourType(StationScenario& s, const std::string& type) {
    const platform::CivilTime now = s.clock.localTime();
    s.program->airSchedule->airSchedTypeTable[static_cast<std::size_t>(
        schedules::airSchedIndex(now.dayOfWeek, now.hour) - 1)] = type;
}

// A play-list "SAT" event with minutes 000 runs without end; once it has played and no local
// event is due, the satellite source goes on air on the next tick, and only once.
TEST(SatelliteScenario, APlayListSatEventPutsTheSatelliteOnAirOnce) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    s.appendRow4("SAT01-01", "Start Sat-R-000-x");
    const std::size_t from = s.unit->commands().size();
    s.startAutomation();
    s.advance(10000);
    EXPECT_TRUE(s.special->satActive);
    EXPECT_TRUE(s.special->playlistSatMode);
    EXPECT_EQ(s.special->satDurationSec, 86400);
    EXPECT_EQ(sent(s, from, "!PG 01!"), 1);
    EXPECT_TRUE(s.program->satelliteMode->satSwitcherOn());
    EXPECT_EQ(s.program->satelliteMode->status().switcher, "Switcher: ON");
}

// A liner asked for while a play-list "SAT" event runs (jock 7) plays from that jock's folder,
// not from the folder of the air schedule's hour setting (jock 1 when the hour is no satellite
// hour), which holds nothing.
TEST(SatelliteScenario, ALinerDuringAPlayListSatEventPlaysTheEventsJock) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    std::filesystem::create_directories(s.dataRoot() / "Liners" / "Jock7Liner1");
    testsupport::writeToneWav(s.dataRoot() / "Liners" / "Jock7Liner1" / "Seven.wav",
                              {.seconds = 1.0});
    s.appendRow4("SAT01-07", "Start Sat-R-000-x");
    s.startAutomation();
    s.advance(2000);
    ASSERT_TRUE(s.special->satActive);
    ASSERT_EQ(s.special->satSetting2, 7);
    ASSERT_NE(s.program->satellite.satSetting2, 7) << "the hour's own setting is another jock";

    s.program->clockTimers->requestLiner(1);
    s.advance(300);
    const auto played = s.log->withCode("LINER 1");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].title, "Jock:7, Seven.wav");
    EXPECT_TRUE(s.log->withCode("LINER").empty()) << "no jock's liner was out of date";
}

// An "S" hour whose play list has run empty does the same; leaving it for an "A" hour switches the
// satellite off and ends satellite mode.
TEST(SatelliteScenario, ASatelliteHourGoesOnAirAndEndsWithTheHour) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    setHourType(s, "S");
    s.appendCart("A100");
    const std::size_t from = s.unit->commands().size();
    s.startAutomation();
    s.advance(10000);
    EXPECT_EQ(sent(s, from, "!PG 01!"), 1);
    ASSERT_EQ(s.program->satelliteMode->status().mode, "Satellite Mode: Active");

    const std::size_t later = s.unit->commands().size();
    setHourType(s, "A");
    s.advance(1000);
    EXPECT_EQ(sent(s, later, "!PG 00!"), 1);
    EXPECT_EQ(s.program->satelliteMode->status().mode, "Satellite Mode: NOT Active");
    EXPECT_FALSE(s.program->satelliteMode->satSwitcherOn());
}

// With automation off and the satellite still on air the operator is asked once; after "No"
// the question waits until automation has run again.
TEST(SatelliteScenario, TheSwitcherQuestionIsAskedOnceUntilAutomationRuns) {
    StationScenario s(withUnit());
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    setHourType(s, "S");
    s.appendCart("A100");
    s.startAutomation();
    s.advance(8000);
    ASSERT_TRUE(s.program->satelliteMode->satSwitcherOn());
    auto asked = [&s] {
        const auto texts = s.dialogs.texts();
        return std::count(texts.begin(), texts.end(),
                          std::string(automation::SatelliteMode::kSwitcherQuestion));
    };
    s.dialogs.answers.push_back(false);
    s.engine->StopAutomation(true);
    s.advance(5000);
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(s.program->satelliteMode->askDeclined());
    EXPECT_TRUE(s.program->satelliteMode->satSwitcherOn());

    s.appendCart("A100");
    s.startAutomation();
    s.advance(8000);
    s.dialogs.answers.push_back(true);
    const std::size_t from = s.unit->commands().size();
    s.engine->StopAutomation(true);
    s.advance(5000);
    EXPECT_EQ(asked(), 2);
    EXPECT_FALSE(s.program->satelliteMode->satSwitcherOn());
    EXPECT_EQ(sent(s, from, "!PG 00!"), 1);
}

// The picker's choice goes into the event manager's boxes and starts satellite mode with the
// variance in seconds (a day for 0, five minutes for a text that is no number); once nothing
// local is due the chosen source goes on air.
TEST(SatelliteScenario, ThePickersChoiceStartsSatelliteModeAndFillsTheEventManager) {
    struct Case {
        const char* variance;
        int seconds;
    };
    for (const Case& c : {Case{"10", 600}, Case{"00", 86400}, Case{"x", 300}}) {
        SCOPED_TRACE(c.variance);
        StationScenario s(withUnit());
        s.addCart(CartSpec("A100", 5.0));
        s.scanLibrary();
        s.appendCart("A100");
        const std::size_t from = s.unit->commands().size();
        s.startAutomation();
        auto& sat = *s.program->satelliteMode;
        sat.openPicker();
        ASSERT_TRUE(sat.pickerShown());
        const auto choice = sat.ChangeSatellite(3, 5, c.variance);
        EXPECT_FALSE(sat.pickerShown());
        EXPECT_EQ(choice.cart, "SAT05 03");
        EXPECT_EQ(choice.title, std::string("Start Sat R 0") + c.variance + " Sat title");
        EXPECT_EQ(s.program->eventManager->fields.cart, "SAT05 03");
        EXPECT_EQ(s.program->eventManager->fields.title, choice.title);
        EXPECT_TRUE(s.special->satActive);
        EXPECT_EQ(s.special->satChannel, 5);
        EXPECT_EQ(s.special->satSetting2, 3);
        EXPECT_EQ(s.special->satDurationSec, c.seconds);
        EXPECT_EQ(s.log->withCode("STTSAT").size(), 1u);
        EXPECT_EQ(sat.status().order, "Random");

        // The cart plays out; then the chosen source goes on air, once.
        s.advance(10000);
        EXPECT_EQ(sent(s, from, "!PG 05!"), 1);
    }
}

// The picker's hints name the jock and the source from the station's name tables.
TEST(SatelliteScenario, ThePickersHintsNameJockAndSource) {
    struct Hints final : automation::SatelliteView {
        void showPickerHint(const std::string& text) override { last = text; }
        std::string last;
    } hints;
    StationScenario s(withUnit());
    s.program->airScheduleScreen->settings.jockNames[7] = "Rena";
    s.program->airScheduleScreen->settings.sourceNames[12] = "Network B";
    auto& sat = *s.program->satelliteMode;
    sat.attachView(hints);
    sat.hintJock(7);
    EXPECT_EQ(hints.last, "Sat Jock: 07 ( Rena )");
    sat.hintSource(12);
    EXPECT_EQ(hints.last, "Sat Source: 12 ( Network B )");
    sat.hintVariance(4);
    EXPECT_EQ(hints.last, "Sat Variance: 04 minute(s)");
    sat.detachView();
}

// The Satellite Player screen: the manual break notes its start, logs it and pulses output 1;
// "ID" .. "L4" pulse outputs 2 to 6; "Stop" leaves the game chain's players silent and empty.
TEST(SatelliteScenario, TheSatellitePlayerPulsesTheUnitsOutputs) {
    StationScenario s(withUnit());
    s.scanLibrary();
    auto& player = *s.program->satellitePlayer;
    const std::size_t from = s.unit->commands().size();
    player.startManualBreak();
    s.advance(400);
    EXPECT_TRUE(player.simBreakOn());
    EXPECT_FALSE(player.breakStart().empty());
    player.stopManualBreak();
    ASSERT_EQ(player.log().size(), 2u);
    EXPECT_EQ(player.log()[0], player.breakStart() + " : Manual break started");
    EXPECT_NE(player.log()[1].find(" : Manual break Stop"), std::string::npos);
    for (int button = 0; button < 5; ++button) {
        player.pulseCue(button);
        s.advance(400);
    }
    const std::string off = common::corvex::outputCommand(0);
    std::vector<std::string> pulses;
    for (const std::string& t : s.unit->commandTexts(from))
        if (t.rfind("!OU", 0) == 0 || t == off)
            pulses.push_back(t);
    std::vector<std::string> expected;
    for (int output = 1; output <= 6; ++output) {
        expected.push_back(common::corvex::outputCommand(1u << (output - 1)));
        expected.push_back(off);
    }
    EXPECT_EQ(pulses, expected);

    player.play();
    EXPECT_TRUE(player.log().empty());
    player.stop();
    for (int input = 0; input < 3; ++input) {
        EXPECT_FALSE(s.program->gameChain->mixer().inputOpen(input));
        EXPECT_FALSE(s.program->gameChain->deck(input).hasFile());
    }
}

} // namespace

} // namespace satellitescenariotest

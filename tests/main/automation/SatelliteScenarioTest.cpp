// Satellite mode in the station as its builder makes it: the simulated interface unit on its
// pseudo-terminal receives the program switcher's commands while the main clock runs the
// satellite tick.

#include "tests/support/StationScenario.h"

#include "main/schedules/AirSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

StationScenario::Options withUnit() {
    StationScenario::Options o;
    o.unit = true;
    return o;
}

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

} // namespace

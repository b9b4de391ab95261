// The time on the event log's lines: a line carries the time of day of its call, including the
// lines of the first start, logged before the system-time timer has read the clock.

#include "tests/support/StationScenario.h"

#include "tests/support/EventLogLineTime.h"

#include "main/schedules/AirSchedule.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// Seconds of the day of each "PCLog.kst" line ("... - MM DD YY HH MM SS -- ...").
std::vector<int> eventLineSeconds(const StationScenario& s, std::vector<std::string>& lines) {
    std::vector<int> out;
    for (const auto& line : platform::readTextLines(s.dataRoot() / "KestraneLogs" / "PCLog.kst")
                                .value_or(std::vector<std::string>{})) {
        const auto at = testsupport::eventLineSecondOfDay(line);
        if (!at)
            continue;
        lines.push_back(line);
        out.push_back(*at);
    }
    return out;
}

TEST(EventLogTimes, FirstStartLinesCarryTheTimeOfTheirCall) {
    StationScenario::Options options;
    options.start = platform::SimulatedClock::localDateTime(2026, 3, 14, 10, 17, 42);
    options.simulatedDecks = true;
    StationScenario s(options);
    // Every hour of the week is of air-schedule type "A": the first tick logs the type.
    const auto setup = s.dataRoot() / "KestraneSetup";
    ASSERT_TRUE(platform::writeTextLines(
        setup / "AirSched.txt",
        std::vector<std::string>(kestrane::schedules::kAirSchedHours, "A")));
    ASSERT_TRUE(platform::writeTextLines(
        setup / "AirSchedNames.txt",
        std::vector<std::string>(kestrane::schedules::kAirSchedHours,
                                 kestrane::schedules::GetAirSchedDescription("A", {}))));
    s.program->airSchedule->LoadAirSchedule();
    s.addCart(CartSpec("1001", 6.0).withType("I"));
    s.addCart(CartSpec("2001", 20.0));
    const int started = s.tenthsNow() / 10;
    s.scanLibrary();
    s.scheduleInCurrentHour({"1001", "2001"});
    s.startAutomation();
    s.advance(30'000);
    const int ended = s.tenthsNow() / 10;

    std::vector<std::string> lines;
    const auto seconds = eventLineSeconds(s, lines);
    ASSERT_FALSE(seconds.empty());
    // The first start's air-schedule line is among them.
    bool airSched = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        airSched = airSched || lines[i].find("AIRSCHED") != std::string::npos;
        EXPECT_GE(seconds[i], started) << lines[i];
        EXPECT_LE(seconds[i], ended) << lines[i];
    }
    EXPECT_TRUE(airSched);
}

} // namespace

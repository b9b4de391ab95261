#include "tests/main/automation/DayStation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace daytest {
namespace {

TEST(DayScenario, AWholeAutomatedDayPlaysEveryScheduledCartOnceInOrder) {
    DayStation day;
    day.start();
    day.s.clock.runUntil(platform::SimulatedClock::localDateTime(2026, 3, 11, 0, 0, 30));

    const std::vector<std::string> played = day.played();
    if (std::getenv("DAY_DEBUG"))
        for (const auto& e : day.s.log->entries)
            std::printf("%lld %s|%s|%s|%s\n", static_cast<long long>(e.atMs), e.type.c_str(),
                        e.code.c_str(), e.title.c_str(), e.message.c_str());
    ASSERT_GE(played.size(), day.scheduled.size());
    const std::vector<std::string> tuesday(
        played.begin(), played.begin() + static_cast<std::ptrdiff_t>(day.scheduled.size()));
    EXPECT_EQ(tuesday, day.scheduled);
    // After the day, Wednesday's first hour, loaded at 23:00:20, is on the air.
    ASSERT_GT(played.size(), day.scheduled.size());
    EXPECT_EQ(played[day.scheduled.size()], "1080");

    EXPECT_TRUE(day.s.log->withCode("TIMESKIP").empty());
    // At second 20 of every hour from Tuesday 0:00 to Wednesday 0:00 (hours 1..23, then
    // Wednesday's hours 0 and 1).
    EXPECT_EQ(day.s.log->withCode("LOADSCHD1").size(), 25u);
    EXPECT_TRUE(day.s.log->withCode("CLREVENT").empty());
    EXPECT_TRUE(day.s.engine->automationOn());
    EXPECT_FALSE(day.s.program->clockTimers->randomPlayOn()) << "the list never ran empty";
}

} // namespace
} // namespace daytest

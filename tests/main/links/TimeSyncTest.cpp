// The time mark's rules on their own: which minutes accept a closure, and which mark is nearest.

#include "main/links/TimeSync.h"

#include "platform/SimulatedClock.h"

#include <gtest/gtest.h>

namespace timesynctest {

using namespace kestrane::links;
using std::chrono::system_clock;

namespace {

system_clock::time_point at(int hour, int minute, int second, int ms = 0) {
    return platform::SimulatedClock::localDateTime(2026, 3, 16, hour, minute, second, ms);
}

TEST(TimeSync, AMarkIsAcceptedInTheMinuteBeforeItsOwnAndTheMinuteAfter) {
    struct Case {
        int mark;
        std::vector<int> accepted;
    };
    const Case cases[] = {
        {59, {58, 59, 0}},  {0, {59, 0, 1}},    {29, {28, 29, 30}},
        {30, {29, 30, 31}}, {54, {53, 54, 55}}, {15, {}}, // 15 is no mark minute
    };
    for (const auto& c : cases)
        for (int minute = 0; minute < 60; ++minute) {
            const bool expected =
                std::find(c.accepted.begin(), c.accepted.end(), minute) != c.accepted.end();
            EXPECT_EQ(acceptsTimeMark(c.mark, minute), expected)
                << "mark " << c.mark << ", minute " << minute;
        }
}

TEST(TimeSync, TheMarkIsTheConfiguredTimeNearestTheClosureInItsHourOrANeighbour) {
    struct Case {
        system_clock::time_point closure;
        int minute, second;
        system_clock::time_point mark;
    };
    const Case cases[] = {
        {at(10, 58, 30), 59, 50, at(10, 59, 50)},
        {at(10, 58, 0), 59, 50, at(10, 59, 50)},
        {at(11, 0, 40), 59, 50, at(10, 59, 50)},
        {at(10, 59, 10), 0, 0, at(11, 0, 0)},
        {at(11, 0, 59), 0, 0, at(11, 0, 0)},
        {at(0, 0, 20), 59, 0, at(23, 59, 0) - std::chrono::hours(24)},
        {at(23, 59, 30), 0, 30, at(23, 0, 0) + std::chrono::minutes(60) + std::chrono::seconds(30)},
        {at(10, 28, 0, 500), 29, 0, at(10, 29, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestMark(c.closure, c.minute, c.second), c.mark)
            << platform::Clock::toLocal(c.closure).tenthsOfDay();
}

} // namespace

} // namespace timesynctest

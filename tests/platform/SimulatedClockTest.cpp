/*
 * Checks simulated time, which the tests move by hand, and the timers driven by it. The timer
 * tests start a clock at a fixed local time, create timers whose handlers record into local
 * variables, move the clock and compare the record with exact milliseconds. Two kinds of time are
 * kept apart: a monotonic count from zero, which timers follow, and the civil time of day, which
 * can jump alone. The last test needs no clock object and compares the conversion to civil time
 * with localtime_r.
 */
#include "platform/SimulatedClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

#include <string>
#include <vector>

using platform::SimulatedClock;

namespace {

// Every clock made here starts at 10:00 local time with its monotonic count at 0, so the times
// expected below count from there.
SimulatedClock makeClock() {
    return SimulatedClock(SimulatedClock::localDateTime(2026, 3, 1, 10));
}

TEST(SimulatedClock, DueTimersFireInDueThenCreationOrder) {
    auto clock = makeClock();
    std::vector<std::string> order;
    auto a = clock.createTimer("a", 100, [&] { order.push_back("a"); });
    auto b = clock.createTimer("b", 40, [&] { order.push_back("b"); });
    a->setEnabled(true);
    b->setEnabled(true);
    // Timer b comes due at 40 and 80 and timer a at 100; b's next turn, 120, lies past the end of
    // this advance.
    clock.advance(110);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "b", "a"}));
    order.clear();
    clock.advance(90); // b at 120 and 160; at 200 both are due and a was created first
    EXPECT_EQ(order, (std::vector<std::string>{"b", "b", "a", "b"}));
}

TEST(SimulatedClock, EnablingARunningTimerKeepsItsPhase) {
    auto clock = makeClock();
    int ticks = 0;
    auto t = clock.createTimer("t", 100, [&] { ++ticks; });
    t->setEnabled(true);
    clock.advance(60);
    // If this restarted the period, the next firing would be at 160 and the advance to 100 would
    // record no tick.
    t->setEnabled(true);
    clock.advance(40);
    EXPECT_EQ(ticks, 1);
    t->setEnabled(false);
    clock.advance(30);
    // Enabled again at 130, the timer is due at 230: nothing at 229, the second tick one
    // millisecond later.
    t->setEnabled(true); // restarts the period
    clock.advance(99);
    EXPECT_EQ(ticks, 1);
    clock.advance(1);
    EXPECT_EQ(ticks, 2);
}

TEST(SimulatedClock, ALateTimerFiresOnceNotInABurst) {
    auto clock = makeClock();
    std::vector<std::int64_t> at;
    auto t = clock.createTimer("t", 100, [&] { at.push_back(clock.monotonicMs()); });
    t->setEnabled(true);
    // The stall moves time to 1000 without firing anything, so the turn due at 100 is late. The
    // advance then fires it once at 1000, not once for each of the ten periods gone by, and goes
    // on at 1100.
    clock.stall(1000);
    clock.advance(150);
    EXPECT_EQ(at, (std::vector<std::int64_t>{1000, 1100}));
}

TEST(SimulatedClock, ChangesInsideAHandlerTakeEffectAtOnce) {
    auto clock = makeClock();
    int ticks = 0;
    // Declared before the timer is made because the handler captures it by reference; it is filled
    // by the time the clock first moves.
    std::unique_ptr<platform::Timer> t;
    t = clock.createTimer("t", 100, [&] {
        ++ticks;
        t->setEnabled(false);
    });
    t->setEnabled(true);
    // Room for ten periods: only a stop that takes effect within the first firing leaves the count
    // at 1.
    clock.advance(1000);
    EXPECT_EQ(ticks, 1);
}

TEST(SimulatedClock, SingleShotStepsRunAtTheirTime) {
    auto clock = makeClock();
    std::vector<int> order;
    // The later step is asked for first, so the expected order can come only from the due times.
    clock.singleShot(300, [&] { order.push_back(300); });
    clock.singleShot(100, [&] { order.push_back(100); });
    clock.advance(200);
    EXPECT_EQ(order, (std::vector<int>{100}));
    clock.advance(100);
    EXPECT_EQ(order, (std::vector<int>{100, 300}));
}

TEST(SimulatedClock, CivilTimeJumpsAloneAndRunUntilReachesIt) {
    auto clock = makeClock();
    EXPECT_EQ(clock.localTime().hour, 10);
    clock.jumpCivil(std::chrono::hours(1));
    EXPECT_EQ(clock.localTime().hour, 11);
    EXPECT_EQ(clock.monotonicMs(), 0);
    // Civil time already reads 11:00:00 after the jump, so only 30 seconds are left to run; the
    // jumped hour never shows in the monotonic count.
    clock.runUntil(SimulatedClock::localDateTime(2026, 3, 1, 11, 0, 30));
    EXPECT_EQ(clock.monotonicMs(), 30000);
    EXPECT_EQ(clock.localTime().dayOfWeek, 1); // 2026-03-01 is a Sunday
}

} // namespace

namespace {

// The time of day of a second is worked out once: every instant, in any order, still reads as
// the C library reads it, milliseconds included.
TEST(SimulatedClock, ARestingTimerFiresWhenItsRestEndsOrItIsWoken) {
    SimulatedClock clock = makeClock();
    std::vector<std::int64_t> at;
    std::unique_ptr<platform::Timer> t;
    int ticks = 0;
    t = clock.createTimer("t", 100, [&] {
        at.push_back(clock.monotonicMs());
        if (++ticks == 1)
            t->restUntil(1000); // nothing to do before 1000: no firing at 200 .. 900
    });
    t->setEnabled(true);
    // The rest is given as a monotonic time, not a length: set at 100, it ends at 1000, and the
    // period of 100 counts on from there to 1100 and 1200.
    clock.advance(1250);
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 1000, 1100, 1200}));

    at.clear();
    t->restUntil(50000);
    EXPECT_TRUE(t->resting());
    t->setEnabled(true); // enabling a running timer changes nothing, a rest included
    clock.advance(500);
    EXPECT_TRUE(at.empty());
    t->wake(); // something changed: it fires now and runs on with its period
    EXPECT_FALSE(t->resting());
    // The clock stands at 1750 when the timer is woken, so this advance to 1900 holds that firing
    // and one more a period later.
    clock.advance(150);
    EXPECT_EQ(at, (std::vector<std::int64_t>{1750, 1850}));

    // A stopped timer does not rest, and stopping ends a rest.
    t->restUntil(90000);
    t->setEnabled(false);
    // The timer is stopped here, so this call must leave nothing behind; otherwise enabling it at
    // 1900 would not give a firing at 2000.
    t->restUntil(90000);
    EXPECT_FALSE(t->resting());
    t->setEnabled(true);
    at.clear();
    clock.advance(100);
    EXPECT_EQ(at, (std::vector<std::int64_t>{2000}));
}

TEST(SimulatedClock, NextSecondIsWhereTheCivilSecondChanges) {
    SimulatedClock clock(SimulatedClock::localDateTime(2026, 3, 1, 10, 0, 0, 250));
    EXPECT_EQ(clock.nextSecondMs(), 750);
    clock.advance(750);
    // Standing exactly on a change of second, the clock names the following one, 1750, not the
    // present moment.
    EXPECT_EQ(clock.nextSecondMs(), 1750);
    EXPECT_EQ(clock.localTime().second, 1);
}

TEST(CivilTimeOfAnInstant, MatchesTheLibraryAcrossSecondsInAnyOrder) {
    using namespace std::chrono;
    const std::int64_t base = 1'781'000'000'000; // June 2026, milliseconds since 1970
    // The order goes back and forth over second, hour and day borders and repeats some instants,
    // so a result wrongly kept from another second would show.
    const std::int64_t offsets[] = {0,         999,   1000, 1001,       -1,        -1000,
                                    -1001,     500,   0,    86'400'000, 3'600'999, 999,
                                    -base - 1, -base, 1,    -86'400'000}; // before 1970 too
    for (const auto off : offsets) {
        const std::int64_t ms = base + off;
        const platform::CivilTime c =
            platform::Clock::toLocal(system_clock::time_point(milliseconds(ms)));
        // Division in C++ rounds toward zero, so an instant before 1970 needs a correction: -1 ms
        // gives second 0 and rest -1, which becomes second -1 and 999 ms.
        std::int64_t secs = ms / 1000;
        std::int64_t rem = ms % 1000;
        if (rem < 0) {
            rem += 1000;
            --secs;
        }
        const auto t = static_cast<std::time_t>(secs);
        std::tm tm{};
        localtime_r(&t, &tm);
        SCOPED_TRACE(ms);
        // The C library counts years from 1900 and months and weekdays from 0, while CivilTime
        // holds the full year, months from 1 and Sunday as 1.
        EXPECT_EQ(c.year, tm.tm_year + 1900);
        EXPECT_EQ(c.month, tm.tm_mon + 1);
        EXPECT_EQ(c.day, tm.tm_mday);
        EXPECT_EQ(c.hour, tm.tm_hour);
        EXPECT_EQ(c.minute, tm.tm_min);
        EXPECT_EQ(c.second, tm.tm_sec);
        EXPECT_EQ(c.millisecond, rem);
        EXPECT_EQ(c.dayOfWeek, tm.tm_wday + 1);
    }
}

} // namespace

// Station scenarios of timed events: a timed break and a timed cart arriving while a cart plays,
// checked on the air (the program output) and in the event log.

#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include "main/automation/TimedEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::playedAfter;
using testsupport::StationScenario;

// Four seconds before a timed event the playing cart plays out; at the event's time it starts
// and the cart gives way. Whatever follows the timed event then plays in its turn: a timed
// break holds the air for its own length only, a timed cart runs its length, and no cart is
// lost or doubled. A timed event just after midnight waits for its time like any other.
TEST(TimedEventScenario, ATimedEventArrivingWhileACartPlaysKeepsTheAirGoing) {
    struct Start {
        const char* cart;
        double at; // seconds after automation started
    };
    struct Case {
        const char* name;
        int startMinute;               // the clock starts at 19:00 or 23:59, both on second 47
        bool timedBreak;               // a "TBREAK" of 10 s, else the timed cart T500 of 30 s
        std::vector<Start> starts;     // every event, in order
        std::vector<double> quietFrom; // silences of the air check, each 10 s long
        double end;                    // when the last cart ends
    };
    const Case cases[] = {
        {"timed break",
         0,
         true,
         {{"A100", 0}, {"TBREAK", 20}, {"B200", 30}, {"C300", 60}},
         {20},
         90},
        {"timed cart", 0, false, {{"A100", 0}, {"T500", 20}, {"B200", 50}, {"C300", 80}}, {}, 110},
        {"timed cart after midnight",
         59,
         false,
         {{"A100", 0}, {"T500", 20}, {"B200", 50}, {"C300", 80}},
         {},
         110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int hour = c.startMinute == 0 ? 19 : 23;
        StationScenario s(
            platform::SimulatedClock::localDateTime(2026, 3, 14, hour, c.startMinute, 47));
        s.addCart(CartSpec("A100", 30.0).withFrequency(440));
        s.addCart(CartSpec("T500", 30.0).withFrequency(550));
        s.addCart(CartSpec("B200", 30.0).withFrequency(660));
        s.addCart(CartSpec("C300", 30.0).withFrequency(880));
        s.scanLibrary();
        s.appendCart("A100");
        const int timed =
            c.timedBreak ? s.appendRow4("TBREAK", "10", "00:10.0") : s.appendCart("T500");
        s.setTimed(timed, (s.tenthsNow() + 200) % automation::kDayTenths); // 20 s from the start
        s.appendCart("B200");
        s.appendCart("C300");

        const std::int64_t t0 = s.clock.monotonicMs();
        s.startAutomation();
        s.advance(static_cast<std::int64_t>(c.end * 1000) + 5000);

        // Every event started once, on time (within a tick of the player timer and of the
        // system time it compares with).
        for (const Start& start : c.starts) {
            const double at = playedAfter(s, start.cart, t0);
            EXPECT_NEAR(at, start.at, 0.2) << start.cart;
        }
        EXPECT_EQ(s.engine->eventsPlayedCount(), static_cast<int>(c.starts.size()));
        EXPECT_EQ(s.playList.Schedulenumber(), 0);

        // The air check: silence only where the break holds the air, and never two carts on
        // the air at once (the play-out has faded the first one out when the timed event
        // starts).
        const auto w = testsupport::readWav(s.programFile);
        EXPECT_TRUE(w.ok);
        const auto quiet = w.quietSpans(0.0, c.end - 0.3, 0.2);
        EXPECT_EQ(quiet.size(), c.quietFrom.size());
        for (std::size_t k = 0; k < quiet.size() && k < c.quietFrom.size(); ++k) {
            EXPECT_NEAR(quiet[k].from, c.quietFrom[k], 0.2);
            EXPECT_NEAR(quiet[k].seconds(), 10.0, 0.3);
        }
        EXPECT_TRUE(w.loudSpans(0.0, c.end, 0.6).empty());
        // Until the end: the last cart is on the air to the last.
        EXPECT_GT(w.peak(static_cast<long long>((c.end - 1.0) * 44100),
                         static_cast<long long>((c.end - 0.5) * 44100)),
                  0.4f);
    }
}

// With the time fit on, each cart before the first event of the next hour absorbs its share of
// the error, at most 3 %: its deck plays that much faster or slower and its run time changes with
// it, so the cart is neither cut nor followed by silence, and the next one starts as it ends.
TEST(TimedEventScenario, TheTimeFitPlaysTheCartAtTheFittedSpeed) {
    struct Case {
        const char* name;
        int startMinute; // 19:58:47: the next hour's first event would start late; 19:00:47: early
        double pitch;    // of B200, the 60 s cart before it
        double fittedSeconds;
    };
    const Case cases[] = {
        {"late: faster", 58, 3.0, 58.2},
        {"early: slower", 0, -3.0, 61.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationScenario s(
            platform::SimulatedClock::localDateTime(2026, 3, 14, 19, c.startMinute, 47));
        s.addCart(CartSpec("A100", 30.0).withFrequency(440));
        s.addCart(CartSpec("B200", 60.0).withFrequency(660));
        s.addCart(CartSpec("C300", 20.0).withFrequency(880));
        s.addCart(CartSpec("D400", 20.0).withFrequency(990));
        s.scanLibrary();
        s.appendCart("A100");
        s.appendCart("B200");
        const int top = s.appendCart("C300");
        auto rows = s.playList.Schedule(top);
        rows.TofH = 1; // the first event of the next hour
        s.playList.setSlotRows(top, rows);
        s.appendCart("D400");
        s.engine->settings.timeSS = true;

        const std::int64_t t0 = s.clock.monotonicMs();
        s.startAutomation();
        // A100 starts while nothing is counted before it: the next hour would start early, and
        // it is slowed by 3 % (30.9 s).
        EXPECT_DOUBLE_EQ(s.engine->audio().pitch(1), -3.0);
        EXPECT_EQ(s.engine->runtimeTenths(1), 309);
        s.advance(40000);
        EXPECT_NEAR(playedAfter(s, "B200", t0), 30.9, 0.15);
        EXPECT_DOUBLE_EQ(s.engine->audio().pitch(2), c.pitch);
        EXPECT_EQ(s.engine->runtimeTenths(2), static_cast<std::int32_t>(c.fittedSeconds * 10));
        s.advance(90000);

        // C300 follows the fitted run time; D400, on B200's deck, plays at normal speed. Each
        // starts where the file before it ends, 100 ms before its run time (the end cut).
        const double cAt = 30.9 + c.fittedSeconds;
        EXPECT_NEAR(playedAfter(s, "C300", t0), cAt, 0.15);
        EXPECT_NEAR(playedAfter(s, "D400", t0), cAt + 20.0 - 0.1, 0.15);
        EXPECT_DOUBLE_EQ(s.engine->audio().pitch(2), 0.0);

        // On the air: each tone at its speed, no silence and no two carts at once.
        const auto w = testsupport::readWav(s.programFile);
        ASSERT_TRUE(w.ok);
        EXPECT_NEAR(w.toneFrequency(10.0, 12.0), 440.0 * 0.97, 2.0);
        EXPECT_NEAR(w.toneFrequency(40.0, 42.0), 660.0 * (1.0 + c.pitch / 100.0), 2.0);
        EXPECT_NEAR(w.toneFrequency(cAt + 5.0, cAt + 7.0), 880.0, 2.0);
        EXPECT_NEAR(w.toneFrequency(cAt + 25.0, cAt + 27.0), 990.0, 2.0);
        const double end = cAt + 40.0;
        EXPECT_TRUE(w.quietSpans(0.0, end - 0.3, 0.2).empty());
        EXPECT_TRUE(w.loudSpans(0.0, end, 0.6).empty());
    }
}

// The cart before a timed event starts a moment before the timed time (the cart before it ends
// then) or a moment after. Before, it airs until the timed cart cuts it: the player it frees is
// free at once, takes the timed cart, and the timed cart starts at its time wherever the players'
// ticks fall. After (within the tenth of a second the start times are counted in, too), it is
// dropped, and the timed cart starts at its time on the other player. Each file ends its end cut
// before its run time: 100 ms with the PC-only set-up's delays, 10 ms with the stored ones.
TEST(TimedEventScenario, ATimedCartKeepsItsTimeWhenTheCartBeforeItStartsAMomentBeforeOrAfter) {
    struct SetUp {
        const char* name;
        bool storedDelays;
        int cutMs;
    };
    for (const SetUp& u : {SetUp{"PC-only set-up", false, 100}, SetUp{"stored delays", true, 10}})
        for (int b200Ms = -170; b200Ms <= 95; b200Ms += 5) {
            if (b200Ms == 0)
                continue; // both at one instant
            SCOPED_TRACE(std::string(u.name) + ": B200 starts " + std::to_string(b200Ms) +
                         " ms before the timed time");
            StationScenario::Options options;
            options.start = platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 0, 47);
            if (u.storedDelays)
                options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
            StationScenario s(options);
            s.addCart(CartSpec("A100", 10.0).withFrequency(440));
            s.addCart(CartSpec("B200", 30.0).withFrequency(660));
            s.addCart(CartSpec("T500", 20.0).withFrequency(550));
            s.addCart(CartSpec("C300", 10.0).withFrequency(880));
            s.scanLibrary();
            // The timed time is a whole second 11 s on; A100 starts so that its file ends
            // `b200Ms` before it.
            const std::int32_t t = (s.tenthsNow() + 110) % automation::kDayTenths;
            s.advance(1000 + u.cutMs - b200Ms);
            s.appendCart("A100");
            s.appendCart("B200");
            s.setTimed(s.appendCart("T500"), t);
            s.appendCart("C300");

            const std::int64_t t0 = s.clock.monotonicMs();
            s.startAutomation();
            const std::int64_t due = t0 + 10000 - u.cutMs + b200Ms;
            s.advance(10000 + b200Ms + 3000);

            const bool dropped = b200Ms < 0;
            EXPECT_EQ(playedAfter(s, "B200", t0) < 0.0, dropped);
            EXPECT_EQ(s.plainLogLines("dropped due to a timed event").size(), dropped ? 1u : 0u);
            ASSERT_GT(playedAfter(s, "T500", t0), 0.0);
            // The timed cart took the air at its time, to the block.
            const int p = s.engine->playingDir(1) == s.dirOf("T500") ? 1 : 2;
            EXPECT_EQ(s.engine->playingDir(p), s.dirOf("T500"));
            EXPECT_NEAR(static_cast<double>(s.engine->player(p).startTick - due), 0.0, 10.0);
            const auto w = testsupport::readWav(s.programFile);
            ASSERT_TRUE(w.ok);
            const double at = static_cast<double>(due - t0) / 1000.0;
            EXPECT_NEAR(w.toneFrequency(at + 0.5, at + 2.5), 550.0, 2.0);
            EXPECT_TRUE(w.quietSpans(0.0, at + 2.5, 0.05).empty());
        }
}

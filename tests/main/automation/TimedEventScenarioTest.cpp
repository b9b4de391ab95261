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
using testsupport::StationScenario;

namespace {

// Seconds from `t0` to the one "played" line of `cart`; -1 when it was not logged exactly once.
double playedAfter(const StationScenario& s, const std::string& cart, std::int64_t t0) {
    const auto e = s.log->withMessage("Cart number: " + cart + " played in play list");
    return e.size() == 1 ? static_cast<double>(e[0].atMs - t0) / 1000.0 : -1.0;
}

} // namespace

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

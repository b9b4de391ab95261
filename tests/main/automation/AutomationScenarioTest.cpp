// Station scenarios: the automation engine on the simulated clock with the file output, a
// generated library and the real event log.

#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include "common/TimeText.h"
#include "main/automation/PlayerTimers.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace kestrane;
using automation::HourLoad;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

// Which player started which cart, in order.
struct Starts {
    std::vector<std::pair<int, std::string>> list;
    explicit Starts(StationScenario& s) {
        s.engine->hooks.playerIndicator = [this, &s](int p, bool playing) {
            if (playing)
                list.emplace_back(p, s.playList.cartNumberOf(s.engine->SchedulePlaying(p)));
        };
    }
};

std::int64_t playedAt(const StationScenario& s, const std::string& cart) {
    const auto e = s.log->withMessage("Cart number: " + cart + " played in play list");
    return e.size() == 1 ? e[0].atMs : -1;
}

} // namespace

TEST(AutomationScenario, CartsSegueAtTheOverlapAlternatingPlayersEachPlayLoggedOnce) {
    StationScenario s;
    s.addCart(CartSpec("A100", 20.0).withExtro("05.0"));
    s.addCart(CartSpec("B200", 20.0).withIntro("03.0").withFrequency(880));
    s.addCart(CartSpec("C300", 12.0).withFrequency(660));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendCart("B200");
    s.appendCart("C300");
    Starts starts(s);

    const std::int64_t t0 = s.clock.monotonicMs();
    s.startAutomation();
    s.advance(60000);

    // A100's extro (5.0) and B200's intro (3.0) overlap by 3 s: B200 starts 17 s in, within
    // one 60 ms player tick. C300 follows B200's full 20 s (no overlap without intro/extro).
    const auto a = playedAt(s, "A100");
    const auto b = playedAt(s, "B200");
    const auto c = playedAt(s, "C300");
    EXPECT_EQ(a, t0);
    EXPECT_GE(b - t0, 17000);
    EXPECT_LE(b - t0, 17000 + 60);
    EXPECT_GE(c - b, 20000);
    EXPECT_LE(c - b, 20000 + 160);

    const std::vector<std::pair<int, std::string>> expected{{1, "A100"}, {2, "B200"}, {1, "C300"}};
    EXPECT_EQ(starts.list, expected);

    // Each play is logged once, with the specified line, in the plain log as well.
    for (const char* cart : {"A100", "B200", "C300"}) {
        const std::string line = std::string("Cart number: ") + cart + " played in play list";
        const auto calls = s.log->withMessage(line);
        ASSERT_EQ(calls.size(), 1u) << cart;
        EXPECT_EQ(calls[0].type, "");
        EXPECT_EQ(calls[0].code, cart);
        EXPECT_EQ(calls[0].scope, "ALL");
        EXPECT_EQ(s.plainLogLines(line).size(), 1u) << cart;
    }
    EXPECT_EQ(s.engine->eventsPlayedCount, 3);

    // The list ran out: both players are empty and the timers off.
    EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
    EXPECT_EQ(s.engine->SchedulePlaying(2), 0);
    EXPECT_FALSE(s.engine->timers().enabled(1));
    EXPECT_FALSE(s.engine->timers().enabled(2));

    // What went on air: A100 alone, then both during the overlap, then B200.
    const auto w = testsupport::readWav(s.programFile);
    ASSERT_TRUE(w.ok);
    const auto frame = [](double sec) { return static_cast<long long>(sec * 44100); };
    EXPECT_GT(w.peak(frame(5), frame(6)), 0.1f);
    EXPECT_GT(w.peak(frame(18), frame(19)), 0.6f); // two tones mixed
    EXPECT_GT(w.peak(frame(30), frame(31)), 0.1f);
    EXPECT_LT(w.peak(frame(50), frame(52)), 0.001f); // C300 ended at about 49 s
}

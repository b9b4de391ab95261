// Station scenarios checked on the air, sample by sample: timed events with carts before them,
// special events and damaged carts between carts. The program output of the station (the `file`
// output on the simulated clock) is read back and compared with the event log: every cart that
// was to play played, at its time, with no silence, overlap or dropout the station did not mean.

#include "tests/support/AirCheck.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include "main/automation/TimedEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::playedAfter;
using testsupport::StationScenario;

namespace {

// What a scenario expects of one event: the cart and the second (after the start of automation)
// at which its sound begins on the air.
struct OnAir {
    const char* cart;
    double at;
};

// A station scenario's check of the air: the output read back, its first frame at `t0` (the
// output starts with the first cart and runs on), each expected start found where the expected
// sound begins, and the longest unexplained silence and overlap.
struct AirReport {
    testsupport::WavContents wav;
    testsupport::AirFigures figures;
};

AirReport readAir(const StationScenario& s) {
    AirReport r;
    r.wav = testsupport::readWav(s.programFile);
    r.figures = testsupport::airCheck(r.wav);
    return r;
}

// The frequencies of the scenario's carts: each cart its own tone, so the air tells them apart.
double frequencyOf(int k) {
    return 330.0 + 55.0 * k;
}

} // namespace

// Carts before a timed event play up to its time, or are dropped and logged when the timed
// event overtakes them; the timed event starts at its time to the sample, the cart before it
// gives way there (its play-out faded it), and the cart after it follows without a gap.
TEST(OnAirGapScenario, CartsBeforeATimedEventAirAndTheTimedEventStartsOnTime) {
    struct Cart {
        const char* cart;
        double seconds;
    };
    struct Case {
        const char* name;
        std::vector<Cart> list; // the play list in order; the timed one is "T..."
        double timedAt;         // seconds after the start of automation
        std::vector<OnAir> air; // what airs, in order
        std::vector<const char*> dropped;
        double end;
        // The PC-only set-up's delays: 100 ms cut from each file, an event ends a second past
        // its run time (unless the other player has taken the air from it).
        bool pcOnly = false;
    };
    // Each file plays to its run time less the 10 ms end cut, and the next cart follows where
    // it ends; the timed cart starts at its time whatever came before.
    const Case cases[] = {
        {"one cart longer than the wait",
         {{"1001", 30.0}, {"T1002", 20.0}, {"1003", 10.0}, {"1004", 10.0}},
         18.0,
         {{"1001", 0.0}, {"T1002", 18.0}, {"1003", 37.99}, {"1004", 47.98}},
         {},
         57.97},
        {"two carts, the second played out",
         {{"1001", 10.0}, {"1003", 15.0}, {"T1002", 20.0}, {"1004", 10.0}},
         21.0,
         {{"1001", 0.0}, {"1003", 9.99}, {"T1002", 21.0}, {"1004", 40.99}},
         {},
         50.98},
        {"a cart that would start after the timed time is dropped",
         {{"1001", 30.0}, {"1003", 30.0}, {"T1002", 20.0}, {"1004", 10.0}},
         18.0,
         {{"1001", 0.0}, {"T1002", 18.0}, {"1004", 37.99}},
         {"1003"},
         47.98},
        {"the timed cart due just after the cart before it begins",
         {{"1001", 10.0}, {"1003", 30.0}, {"T1002", 20.0}, {"1004", 10.0}},
         10.5,
         {{"1001", 0.0}, {"1003", 9.9}, {"T1002", 10.5}, {"1004", 30.4}},
         {},
         40.3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A station that never tests for the console plays with the stored delays (the
        // PC-only set-up's would start each cart 100 ms before the end of the one before).
        StationScenario::Options options;
        if (!c.pcOnly)
            options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
        StationScenario s(options);
        int k = 0;
        for (const Cart& cart : c.list)
            s.addCart(CartSpec(cart.cart, cart.seconds).withFrequency(frequencyOf(++k)));
        s.scanLibrary();
        const std::int32_t timedTenths =
            (s.tenthsNow() + static_cast<std::int32_t>(std::lround(c.timedAt * 10))) %
            automation::kDayTenths;
        for (const Cart& cart : c.list) {
            const int slot = s.appendCart(cart.cart);
            if (cart.cart[0] == 'T')
                s.setTimed(slot, timedTenths);
        }

        const std::int64_t t0 = s.clock.monotonicMs();
        s.startAutomation();
        s.advance(static_cast<std::int64_t>(c.end * 1000) + 3000);

        // The log says so when the player's timer takes the start over: within a tick of the
        // run time of the cart before (100 ms past its air with the PC-only set-up's cut).
        for (const OnAir& on : c.air)
            EXPECT_NEAR(playedAfter(s, on.cart, t0), on.at, 0.2) << on.cart << " in the log";
        for (const char* cart : c.dropped) {
            EXPECT_EQ(playedAfter(s, cart, t0), -1.0) << cart;
            bool logged = false;
            for (const auto& e : s.log->withCode("DropTEvt"))
                logged = logged || e.title.rfind(cart, 0) == 0;
            EXPECT_TRUE(logged) << cart << " is dropped with a line of its own";
        }
        EXPECT_EQ(s.log->withCode("EndEarly").size(), 0u);

        const AirReport air = readAir(s);
        ASSERT_TRUE(air.wav.ok);
        EXPECT_NEAR(air.figures.firstSound, 0.0, 0.001) << "the first cart at once";
        EXPECT_LT(air.figures.longestGapMs(), 5.0) << "dead air";
        EXPECT_LT(air.figures.longestOverlapMs(), 5.0) << "two carts at once";
        EXPECT_NEAR(air.figures.lastSound, c.end, 0.005);
        // Each cart's sound begins where it was to begin: the timed one at its time of day.
        for (const OnAir& on : c.air) {
            int index = 0;
            for (std::size_t i = 0; i < c.list.size(); ++i)
                if (std::string(c.list[i].cart) == on.cart)
                    index = static_cast<int>(i) + 1;
            const double begins =
                testsupport::toneStart(air.wav, frequencyOf(index), on.at - 0.5, on.at + 0.5);
            EXPECT_NEAR(begins, on.at, 0.005) << on.cart << " on the air";
        }
    }
}

// Events that play no audio of their own hold the air for their run time, counted from where
// the cart before them ended; the cart after them starts when it is over, to the sample. A cart
// whose file does not open costs the air nothing: it is logged and the next cart follows the one
// before it directly, one damaged cart or several in a row.
TEST(OnAirGapScenario, SpecialEventsHoldTheirRunTimeAndDamagedCartsCostNoAir) {
    struct Event {
        const char* cart;
        bool special = false; // a row-4 event of run time 00:02.0 ("SOURCE 5", "COMMAND")
        bool damaged = false; // a library cart whose file holds no audio
    };
    struct Case {
        const char* name;
        std::vector<Event> list;
        std::vector<OnAir> air; // the carts' starts
        std::vector<testsupport::WavContents::Span> holds;
        double end;
        int damaged;
    };
    const Case cases[] = {
        {"a source switch and a serial string",
         {{"A100"}, {"SOURCE 5", true}, {"B200"}, {"COMMAND", true}, {"C300"}},
         {{"A100", 0.0}, {"B200", 6.99}, {"C300", 13.98}},
         {{4.99, 6.99}, {11.98, 13.98}},
         18.97,
         0},
        {"one damaged cart",
         {{"A100"}, {"D101", false, true}, {"B200"}, {"C300"}},
         {{"A100", 0.0}, {"B200", 4.99}, {"C300", 9.98}},
         {},
         14.97,
         1},
        {"four damaged carts in a row",
         {{"A100"},
          {"D101", false, true},
          {"D102", false, true},
          {"D103", false, true},
          {"D104", false, true},
          {"B200"},
          {"C300"}},
         {{"A100", 0.0}, {"B200", 4.99}, {"C300", 9.98}},
         {},
         14.97,
         4},
    };
    std::string noAudio;
    while (noAudio.size() < 8192)
        noAudio += "This file holds no audio at all, only these words. ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationScenario::Options options;
        options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
        StationScenario s(options);
        int k = 0;
        for (const Event& e : c.list) {
            if (e.special)
                continue;
            const auto file = s.addCart(CartSpec(e.cart, 5.0).withFrequency(frequencyOf(++k)));
            if (e.damaged)
                testsupport::writeBytes(file, noAudio);
        }
        s.scanLibrary();
        for (const Event& e : c.list) {
            if (e.special)
                s.appendRow4(e.cart, "X<CR>", "00:02.0");
            else
                s.appendCart(e.cart);
        }
        const std::int64_t t0 = s.clock.monotonicMs();
        s.startAutomation();
        s.advance(static_cast<std::int64_t>(c.end * 1000) + 3000);

        for (const OnAir& on : c.air)
            EXPECT_NEAR(playedAfter(s, on.cart, t0), on.at, 0.1) << on.cart << " in the log";
        EXPECT_EQ(s.log->withCode("PlayFail").size(), static_cast<std::size_t>(c.damaged));
        // A special event's play line carries its own type (the play list's entry, "6" here),
        // not the blank type's "N" of a news cart.
        for (const Event& e : c.list) {
            if (!e.special)
                continue;
            const auto lines =
                s.plainLogLines(std::string("Cart number: ") + e.cart + " played in play list");
            ASSERT_EQ(lines.size(), 1u) << e.cart;
            EXPECT_NE(lines[0].find("  6  "), std::string::npos) << lines[0];
        }
        EXPECT_EQ(s.playList.Schedulenumber(), 0);

        const AirReport air = readAir(s);
        ASSERT_TRUE(air.wav.ok);
        EXPECT_NEAR(air.figures.firstSound, 0.0, 0.001);
        EXPECT_LT(air.figures.longestGapMs(c.holds), 5.0) << "dead air beyond the holds";
        EXPECT_EQ(air.figures.quiet.size(), c.holds.size()) << "each hold once";
        EXPECT_LT(air.figures.longestOverlapMs(), 5.0);
        EXPECT_NEAR(air.figures.lastSound, c.end, 0.005);
        int index = 0;
        for (const OnAir& on : c.air) {
            while (index < static_cast<int>(c.list.size()) && c.list[index].cart != on.cart)
                ++index;
            int tone = 0;
            for (int i = 0; i <= index; ++i)
                tone += c.list[i].special ? 0 : 1;
            EXPECT_NEAR(
                testsupport::toneStart(air.wav, frequencyOf(tone), on.at - 0.5, on.at + 0.5), on.at,
                0.005)
                << on.cart << " on the air";
        }
    }
}

// WAV files that hold no audio, the hour's carts between two songs: one whose header is whole
// and whose data chunk declares nothing, one cut off inside its header. The library scan names
// each in the log and leaves both out of the directory, where they stay on the disk; when their
// slots in the hour come the songs follow one another with no dead air.
TEST(OnAirGapScenario, WavFilesThatHoldNoAudioStayOffTheAir) {
    StationScenario::Options options;
    options.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
    StationScenario s(options);
    s.addCart(CartSpec("A100", 5.0).withFrequency(frequencyOf(1)));
    const auto headerOnly = s.addCart(CartSpec("H101", 5.0));
    const auto headerCut = s.addCart(CartSpec("C102", 5.0));
    s.addCart(CartSpec("B200", 5.0).withFrequency(frequencyOf(2)));
    // A PCM WAV header (44100 frames a second, 16-bit stereo) whose data chunk declares 0 bytes,
    // and the same header cut off after its first 20 bytes.
    const auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    const std::string header = "RIFF" + le(36, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                               le(44100, 4) + le(176400, 4) + le(4, 2) + le(16, 2) + "data" +
                               le(0, 4);
    ASSERT_EQ(header.size(), 44u);
    testsupport::writeBytes(headerOnly, header);
    testsupport::writeBytes(headerCut, header.substr(0, 20));

    s.scanLibrary();
    for (const auto& file : {headerOnly, headerCut}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_TRUE(std::filesystem::exists(file)) << "stays where it is";
        bool named = false;
        for (const auto& e : s.log->withCode("LOAD DIR"))
            named = named || e.message.find(file.filename().string()) != std::string::npos;
        EXPECT_TRUE(named) << "named in the log";
    }
    EXPECT_EQ(s.dirOf("H101"), 0);
    EXPECT_EQ(s.dirOf("C102"), 0);

    s.scheduleInCurrentHour({"A100", "H101", "C102", "B200"});
    const std::int64_t t0 = s.clock.monotonicMs();
    s.startAutomation();
    s.advance(75000);
    const double a = playedAfter(s, "A100", t0);
    const double b = playedAfter(s, "B200", t0);
    ASSERT_GE(a, 0.0);
    EXPECT_NEAR(b - a, 4.99, 0.1);
    EXPECT_TRUE(s.log->withMessage("Cart number: H101 played in play list").empty());
    EXPECT_TRUE(s.log->withMessage("Cart number: C102 played in play list").empty());

    const AirReport air = readAir(s);
    ASSERT_TRUE(air.wav.ok);
    EXPECT_LT(air.figures.longestGapMs(), 20.0) << "dead air";
    EXPECT_NEAR(testsupport::toneStart(air.wav, frequencyOf(2), air.figures.lastSound - 5.5,
                                       air.figures.lastSound),
                air.figures.lastSound - 4.99, 0.01)
        << "B200 follows A100 on the air";
}

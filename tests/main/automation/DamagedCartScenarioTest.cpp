// Station scenarios of carts whose files cannot be played as their run time says: a file that
// will not open and a file cut short, played through the real decoders on the program output.

#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

namespace fs = std::filesystem;

double secondsAfter(std::int64_t atMs, std::int64_t t0) {
    return static_cast<double>(atMs - t0) / 1000.0;
}

// The station plays A100 (5 s), the damaged cart, B200 (5 s). It is a station that never tests
// for the console (its marker): it plays on the PC's own devices with the stored delays, so each
// file plays to its run time (10 ms cut from its end) and each event ends at zero. The times
// below are the carts' own run times; the PC-only set-up's longer cut and later ends are not
// what these files are about.
struct DamagedCartStation {
    static StationScenario::Options options() {
        StationScenario::Options o;
        o.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
        return o;
    }
    // The file is damaged once the scan has taken the cart by its coded name: a scan leaves a
    // file cut short out of the directory, and what is tested here is the player meeting a
    // file damaged after that.
    explicit DamagedCartStation(const std::function<void(const fs::path&)>& damage) : s(options()) {
        s.addCart(CartSpec("A100", 5.0).withFrequency(440));
        const fs::path file = s.addCart(CartSpec("1003", 12.0).withFrequency(550));
        s.addCart(CartSpec("B200", 5.0).withFrequency(660));
        s.scanLibrary();
        EXPECT_NE(s.dirOf("1003"), 0) << "the scan took the cart by its coded name";
        damage(file);
        s.appendCart("A100");
        s.appendCart("1003");
        s.appendCart("B200");
        t0 = s.clock.monotonicMs();
        s.startAutomation();
        s.advance(20000);
    }
    std::vector<testsupport::TeeEventLog::Entry> played(const std::string& cart) const {
        return s.log->withMessage("Cart number: " + cart + " played in play list");
    }

    StationScenario s;
    std::int64_t t0 = 0;
};

} // namespace

// A file that does not open (not audio at all, a WAV header without its data) airs nothing: its
// event ends with its error lines, is not logged as played, and the next event takes the air
// within a tick of the one before ending.
TEST(DamagedCartScenario, AFileThatDoesNotOpenEndsItsEventAtOnce) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string text;
    while (text.size() < 8192)
        text += "This file holds no audio at all, only these words. ";
    const Case cases[] = {
        {"not audio", text},
        {"WAV header without data",
         std::string("RIFF\x1c\0\0\0WAVEjunk\x10\0\0\0", 20) + std::string(16, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedCartStation st(
            [&](const fs::path& file) { testsupport::writeBytes(file, c.bytes); });
        StationScenario& s = st.s;

        EXPECT_TRUE(st.played("1003").empty());
        const auto failed = s.log->withCode("PlayFail");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].type, "E");
        EXPECT_EQ(failed[0].title, "1003");
        EXPECT_EQ(failed[0].message, "Cart number: 1003 could not be played in play list: its "
                                     "file could not be opened");
        // The audio engine's own line names the file.
        const auto engine = s.log->withCode("ErrPlay2");
        ASSERT_EQ(engine.size(), 1u);
        EXPECT_EQ(engine[0].title.substr(0, 4), "1003");

        // B200 follows A100 within a tick, as if the damaged cart were not in the list.
        ASSERT_EQ(st.played("A100").size(), 1u);
        ASSERT_EQ(st.played("B200").size(), 1u);
        EXPECT_NEAR(secondsAfter(st.played("B200")[0].atMs, st.t0), 5.0, 0.15);
        EXPECT_EQ(s.engine->eventsPlayedCount(), 2);
        EXPECT_EQ(s.playList.Schedulenumber(), 0);

        const auto w = testsupport::readWav(s.programFile);
        ASSERT_TRUE(w.ok);
        EXPECT_TRUE(w.quietSpans(0.0, 9.8, 0.15).empty());
    }
}

// A file cut to a quarter of its length (the WAV header still counts the whole) plays what it
// holds; its event then ends early with a log line, and the next event takes the air within a
// tick instead of after the run time's silence.
TEST(DamagedCartScenario, AFileCutShortEndsItsEventWhenItsAudioEnds) {
    DamagedCartStation st(
        [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 4); });
    StationScenario& s = st.s;

    ASSERT_EQ(st.played("1003").size(), 1u);
    EXPECT_NEAR(secondsAfter(st.played("1003")[0].atMs, st.t0), 5.0, 0.15);
    const auto early = s.log->withCode("EndEarly");
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].type, "E");
    EXPECT_EQ(early[0].title, "1003");
    EXPECT_TRUE(early[0].message.starts_with("Cart number: 1003 ran out of audio 00:0"))
        << early[0].message;
    EXPECT_TRUE(early[0].message.ends_with(" before its run time in play list"));
    // About 3 s of the 12 s were in the file; the start's pitch, which plays a file in its
    // listed runtime within 4 %, plays them 4 % slower.
    const double audioEnds = 5.0 + 3.0 / 0.96;
    EXPECT_NEAR(secondsAfter(early[0].atMs, st.t0), audioEnds, 0.15);

    ASSERT_EQ(st.played("B200").size(), 1u);
    EXPECT_NEAR(secondsAfter(st.played("B200")[0].atMs, st.t0), audioEnds, 0.15);
    EXPECT_TRUE(s.log->withCode("PlayFail").empty());

    const auto w = testsupport::readWav(s.programFile);
    ASSERT_TRUE(w.ok);
    EXPECT_TRUE(w.quietSpans(0.0, 12.8, 0.15).empty());
    EXPECT_GT(w.peak(static_cast<long long>(6.0 * 44100), static_cast<long long>(7.0 * 44100)),
              0.4f);
}

// Random play keeps the air going over a library in which half the carts are damaged (not
// audio, a WAV header without data, cut short): a damaged pick is skipped within the take as a
// damaged cart in the list is, each damaged cart is logged once and picked no more, and the air
// has no silence between the first and the last sound.
TEST(DamagedCartScenario, RandomPlaySkipsDamagedPicksWithoutDeadAir) {
    StationScenario s(DamagedCartStation::options());
    s.addCart(CartSpec("A100", 4.0).withFrequency(440));
    s.addCart(CartSpec("B200", 3.0).withFrequency(550));
    s.addCart(CartSpec("C300", 5.0).withFrequency(660));
    std::string text;
    while (text.size() < 8192)
        text += "This file holds no audio at all, only these words. ";
    testsupport::writeBytes(s.addCart(CartSpec("D101", 5.0).withFrequency(330)), text);
    testsupport::writeBytes(s.addCart(CartSpec("D102", 5.0).withFrequency(330)),
                            std::string("RIFF\x1c\0\0\0WAVEjunk\x10\0\0\0", 20) +
                                std::string(16, '\0'));
    const fs::path cut = s.addCart(CartSpec("D103", 8.0).withFrequency(770));
    s.scanLibrary();
    // Cut short after the scan took it (a scan leaves a file cut short out).
    fs::resize_file(cut, fs::file_size(cut) / 4);
    s.program->randomPlayer->applySettings({"M"});
    // As "Play Random On Start.txt" does: random play on, automation started a second later.
    s.program->randomPlayer->setOn(true);
    s.advance(1000);
    s.startAutomation();
    s.advance(90000);

    for (const char* cart : {"D101", "D102"}) {
        SCOPED_TRACE(cart);
        EXPECT_EQ(s.log
                      ->withMessage("Cart number: " + std::string(cart) +
                                    " could not be played in play list: its file could not be "
                                    "opened")
                      .size(),
                  1u);
    }
    EXPECT_EQ(s.log->withCode("PlayFail").size(), 2u);
    ASSERT_EQ(s.log->withCode("EndEarly").size(), 1u);
    EXPECT_EQ(s.log->withCode("EndEarly")[0].title, "D103");
    EXPECT_GE(s.engine->eventsPlayedCount(), 20);

    const auto w = testsupport::readWav(s.programFile);
    ASSERT_TRUE(w.ok);
    const double first = static_cast<double>(w.firstAbove(0.001f)) / w.sampleRate;
    ASSERT_GE(first, 0.0);
    const double last = static_cast<double>(w.frames()) / w.sampleRate - 0.5;
    for (const auto& q : w.quietSpans(first, last, 0.1))
        ADD_FAILURE() << "silence of " << q.seconds() << " s at " << q.from << " s";
}

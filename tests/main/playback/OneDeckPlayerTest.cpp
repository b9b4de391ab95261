// The player of one deck on its own device, as the Library Manager's preview and the phone
// recorder's audition use it: what sounds on which device, where it ends, and a file it
// cannot play.

#include "main/playback/OneDeckPlayer.h"

#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>

using kestrane::playback::OneDeckPlayer;
namespace audio = platform::audio;

namespace {

constexpr int kPlayerDevice = 1;
constexpr double kToneSeconds = 3.0;

// The player on play device 1 of a `file` output of two devices, on the simulated clock.
struct PlayerRig {
    testsupport::TempDataRoot root;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2024, 3, 1, 12)};
    std::filesystem::path out = root.path() / "out.wav";
    std::unique_ptr<audio::AudioSystem> system = audio::createNullAudioSystem(
        {&clock, &clock, true}, out, audio::NullDevices{{"Program", "Cue"}, {}, {}});
    std::unique_ptr<OneDeckPlayer> player = std::make_unique<OneDeckPlayer>(*system, 20, &clock);
    std::filesystem::path tone = root.path() / "tone.wav";

    PlayerRig() {
        EXPECT_TRUE(player->setDevice(kPlayerDevice));
        testsupport::writeToneWav(tone, {kToneSeconds, 44100, 2, 16, 1000.0, 0.5});
    }
    // Runs the clock until the player stops playing, for at most `limitMs`.
    void runWhilePlaying(std::int64_t limitMs) {
        for (std::int64_t waited = 0; waited < limitMs && player->playing(); waited += 10)
            clock.advance(10);
    }
    // The stretches of tone longer than 0.2 s that device `device` played, once the player
    // has closed its output.
    std::vector<testsupport::WavContents::Span> toneOn(int device) const {
        const auto heard = testsupport::readWav(audio::fileOfDevice(out, device));
        if (!heard.ok)
            return {};
        std::vector<testsupport::WavContents::Span> spans;
        for (const auto& span : heard.loudSpans(0.0, heard.frames() / 44100.0, 0.05f))
            if (span.seconds() > 0.2)
                spans.push_back(span);
        return spans;
    }
};

// The range asked for sounds on the player's device, once, and nothing on the other; a start
// before the file is its start and an end beyond it is its end.
TEST(OneDeckPlayer, PlaysTheRangeOnItsDeviceAndStopsAtItsEnd) {
    struct Case {
        std::int64_t fromMs;
        std::int64_t toMs;
        double seconds;
    };
    for (const Case& c : {Case{1000, 2500, 1.5}, Case{-500, 1000, 1.0}, Case{2000, 99000, 1.0}}) {
        SCOPED_TRACE(c.fromMs);
        PlayerRig rig;
        std::string error;
        ASSERT_TRUE(rig.player->play(rig.tone, c.fromMs, c.toMs, &error)) << error;
        EXPECT_TRUE(rig.player->playing());
        rig.runWhilePlaying(20000);
        EXPECT_FALSE(rig.player->playing()) << "the play ends at the range's end";
        rig.clock.advance(500);
        rig.player->close();

        const auto spans = rig.toneOn(kPlayerDevice);
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_NEAR(spans[0].seconds(), c.seconds, 0.1);
        EXPECT_TRUE(rig.toneOn(0).empty()) << "nothing on the other device";
    }
}

// Stop silences the deck at once and keeps the file, so play goes on from a new position;
// close empties the deck.
TEST(OneDeckPlayer, StopKeepsTheFileAndCloseEmptiesTheDeck) {
    PlayerRig rig;
    // Opened inline here, as the simulated clock's decks open: known at once; the caller's
    // continuation runs when the player's watch settles the deck.
    bool opened = false;
    ASSERT_TRUE(rig.player->load(rig.tone, [&](bool ok) { opened = ok; }));
    EXPECT_FALSE(opened) << "never inside the call";
    rig.clock.advance(0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(rig.player->lengthMs(), 3000);
    rig.player->setEndMs(rig.player->lengthMs());
    rig.player->playFrom(0);
    rig.clock.advance(500);
    rig.player->stop();
    EXPECT_FALSE(rig.player->playing());
    EXPECT_EQ(rig.player->lengthMs(), 3000);
    rig.clock.advance(1500);

    rig.player->playFrom(2000);
    EXPECT_TRUE(rig.player->playing());
    rig.runWhilePlaying(20000);
    rig.player->close();
    EXPECT_EQ(rig.player->lengthMs(), 0);
    EXPECT_FALSE(rig.player->playing());

    const auto spans = rig.toneOn(kPlayerDevice);
    ASSERT_EQ(spans.size(), 2u) << "the half second before the stop, then the last second";
    EXPECT_NEAR(spans[0].seconds(), 0.5, 0.1);
    EXPECT_NEAR(spans[1].seconds(), 1.0, 0.1);
}

// A file that is not audio is refused with the reason, and the file that played before it
// falls silent rather than playing on under the refusal.
TEST(OneDeckPlayer, AFileItCannotPlayIsRefusedWithTheReason) {
    PlayerRig rig;
    ASSERT_TRUE(rig.player->play(rig.tone, 0, 3000));
    rig.clock.advance(500);
    const auto damaged = rig.root.path() / "damaged.wav";
    testsupport::writeBytes(damaged, "RIFF0000WAVEfmt a truncated header");
    std::string error;
    EXPECT_FALSE(rig.player->play(damaged, 0, 3000, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(rig.player->playing());
    rig.clock.advance(3000);
    rig.player->close();

    const auto spans = rig.toneOn(kPlayerDevice);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].seconds(), 0.5, 0.1);
}

} // namespace

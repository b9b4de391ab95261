#include "editor/HalvexProgram.h"

#include "tests/editor/HalvexCore.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

namespace fs = std::filesystem;
using halvex::kMixRate;

// Halvex as its builder makes it; the microphone hears silence.
struct Halvex : testsupport::HalvexCore {
    fs::path tone(const std::string& name, double seconds) {
        const fs::path file = root.path() / name;
        testsupport::writeToneWav(file, {.seconds = seconds, .frequency = 440.0});
        return file;
    }
    void runMs(int ms) {
        for (int t = 0; t < ms; t += 10)
            clock.advance(10);
    }
    // Runs the clock until the recording and its mix-down are over (generous deadline).
    bool mixed() {
        auto& mix = program->mix();
        return runUntil([&] { return !mix.recording() && !mix.creatingMix(); });
    }
};

long long frameOf(double seconds) {
    return static_cast<long long>(seconds * kMixRate + 0.5);
}

TEST(MixRecorder, AnEventClickedAt12_3SecondsStartsThereInTheMix) {
    Halvex h;
    ASSERT_TRUE(h.program->started());
    auto& mix = h.program->mix();
    mix.setEventFile(2, h.tone("jingle.wav", 1.0));
    mix.setBed({});
    ASSERT_TRUE(mix.startMixRecord(14));
    h.runMs(12300);
    mix.eventClicked(2);
    ASSERT_TRUE(h.mixed());
    // The count-down stopped the recording a tick after its 14 s.
    EXPECT_GE(mix.mixLengthMs(), 14000);
    EXPECT_LE(mix.mixLengthMs(), 14200);
    const auto out = testsupport::readWav(mix.mixFile());
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.frames(), frameOf(mix.mixLengthMs() / 1000.0));
    EXPECT_NEAR(out.firstAbove(0.01f), frameOf(12.3), 30);
    EXPECT_EQ(h.program->editor().currentFile(), mix.mixFile()) << "the mix opens in the view";
}

TEST(MixRecorder, TheBedIsSilentForTheLastHalfSecond) {
    Halvex h;
    auto& mix = h.program->mix();
    mix.setBed(h.tone("bed.wav", 30.0));
    ASSERT_TRUE(mix.startMixRecord(30));
    h.runMs(6000);
    mix.stopMix();
    ASSERT_TRUE(h.mixed());
    const auto out = testsupport::readWav(mix.mixFile());
    ASSERT_TRUE(out.ok);
    const double length = mix.mixLengthMs() / 1000.0;
    EXPECT_NEAR(out.peak(0, frameOf(length - 2.1)), 0.5f, 0.02f);
    EXPECT_GT(out.peak(frameOf(length - 1.5), frameOf(length - 1.0)), 0.0f);
    EXPECT_EQ(out.peak(frameOf(length - 0.5) + 1, out.frames()), 0.0f);
}

TEST(MixRecorder, ASeventhEventAndStoppingAPlayingOneAreRefused) {
    Halvex h;
    auto& mix = h.program->mix();
    const fs::path jingle = h.tone("jingle.wav", 5.0);
    for (int b = 0; b < 6; ++b)
        mix.setEventFile(b, jingle);
    ASSERT_TRUE(mix.startMixRecord(30));
    h.runMs(100);
    mix.eventClicked(0);
    mix.eventClicked(0); // still playing: refused, and the entry is used all the same
    EXPECT_TRUE(h.dialogs.sawText("A playing audio file can not be stopped while recording!"));
    for (int b = 1; b < 5; ++b)
        mix.eventClicked(b);
    mix.eventClicked(5);
    EXPECT_TRUE(h.dialogs.sawText("Only 6 audio files can be mixed"));
    const auto& log = mix.eventLog();
    EXPECT_EQ(log[0].file, jingle);
    EXPECT_TRUE(log[1].file.empty());
    EXPECT_EQ(log[5].file, jingle) << "the sixth entry, from the sixth accepted click";
    mix.stopMix();
    ASSERT_TRUE(h.mixed());
}

} // namespace

/*
 * Drives halvex::mixDown over short generated tones and measures the wave file it writes. A MixRig
 * owns the temporary folder for inputs and output plus the stop flag, and its mix() runs a MixPlan
 * and reads Mix.wav back. The checks then work in frames, with frameOf turning seconds into a
 * frame position at kMixRate. Together they pin down event timing, the bed's fade, clipping, and
 * what is left on disk after a bad input or a stop.
 */
#include "editor/MixDown.h"

#include "tests/support/AudioFixtures.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace mixdowntest {

namespace {

namespace fs = std::filesystem;
using halvex::kMixRate;
using halvex::MixPlan;

struct MixRig {
    testsupport::TempDataRoot root;
    std::atomic<bool> stop{false};

    fs::path tone(const std::string& name, double seconds, int rate = kMixRate,
                  double amplitude = 0.5) {
        const fs::path file = root.path() / name;
        testsupport::writeToneWav(
            file,
            {.seconds = seconds, .sampleRate = rate, .frequency = 440.0, .amplitude = amplitude});
        return file;
    }

    // mixDown has to return true in every test that comes through here, including the one with a
    // broken input and the stopped one. The text in why is therefore no sign of failure by itself,
    // and a test that wants to look at it passes error.
    testsupport::WavContents mix(const MixPlan& plan, std::string* error = nullptr) {
        std::string why;
        EXPECT_TRUE(halvex::mixDown(plan, root.path() / "Mix.wav", stop, nullptr, &why)) << why;
        if (error)
            *error = why;
        return testsupport::readWav(root.path() / "Mix.wav");
    }
};

// Adding 0.5 before the cast rounds to the nearest frame. A bare cast would cut a product lying
// just under a whole number down by one frame. This holds for times of zero or more.
long long frameOf(double seconds) {
    return static_cast<long long>(seconds * kMixRate + 0.5);
}

TEST(MixDown, EventsEnterAtTheirLoggedTimes) {
    struct Case {
        std::int64_t startMs;
        int rate; // an event at another rate is resampled on its way in
    };
    for (const auto& c : {Case{12300, kMixRate}, Case{0, kMixRate}, Case{4500, 22050}}) {
        SCOPED_TRACE(c.startMs);
        MixRig rig;
        MixPlan plan;
        plan.lengthMs = 14000;
        plan.events[3] = {rig.tone("event.wav", 1.0, c.rate), c.startMs};
        const auto out = rig.mix(plan);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.sampleRate, kMixRate);
        EXPECT_EQ(out.frames(), frameOf(14.0));
        EXPECT_NEAR(out.firstAbove(0.01f), frameOf(c.startMs / 1000.0), 30);
        // The window opens 0.1 s after the one-second tone is over, which leaves room for the edge
        // of a resampled event. For the start at 12300 ms it covers 13.4 s to 14.0 s.
        EXPECT_LT(out.peak(frameOf(c.startMs / 1000.0 + 1.1), out.frames()), 0.001f)
            << "the event ends after its one second";
    }
}

TEST(MixDown, BedFadesOutAndIsSilentForTheLastHalfSecond) {
    MixRig rig;
    MixPlan plan;
    plan.lengthMs = 5000;
    // The bed is longer than the 5 s mix, so the silence at the end has to come from the fade and
    // not from the bed running out.
    plan.bed = rig.tone("bed.wav", 8.0);
    const auto out = rig.mix(plan);
    ASSERT_TRUE(out.ok);
    EXPECT_NEAR(out.peak(0, frameOf(3.0)), 0.5f, 0.02f) << "full level before the fade";
    // Each window is 0.2 s long, or 88 periods of 440 Hz, so the two peaks compare the fade's
    // level and not the phase of the tone.
    const float early = out.peak(frameOf(3.1), frameOf(3.3));
    const float late = out.peak(frameOf(4.2), frameOf(4.4));
    EXPECT_GT(early, late);
    EXPECT_GT(late, 0.0f);
    EXPECT_EQ(out.peak(frameOf(4.5) + 1, out.frames()), 0.0f);
}

TEST(MixDown, InputsAreSummedAndClipped) {
    MixRig rig;
    MixPlan plan;
    plan.lengthMs = 1000;
    plan.mic = rig.tone("mic.wav", 1.0, kMixRate, 0.9);
    plan.events[0] = {rig.tone("e1.wav", 1.0, kMixRate, 0.9), 0};
    plan.events[5] = {rig.tone("e6.wav", 1.0, kMixRate, 0.9), 0};
    const auto out = rig.mix(plan);
    ASSERT_TRUE(out.ok);
    // Three in-phase tones of 0.9 reach full scale and stay there: no wrap to the other sign.
    const float top = out.peak(0, out.frames());
    EXPECT_NEAR(top, 1.0f, 0.001f);
    // The samples are interleaved in pairs, so 2 * i and 2 * i + 2 are the same channel in
    // neighbouring frames. A sum that wrapped from +1 to -1 would show as a step of nearly 2.
    for (long long i = 0; i + 1 < out.frames(); ++i) {
        const float a = out.samples[static_cast<std::size_t>(2 * i)];
        const float b = out.samples[static_cast<std::size_t>(2 * i + 2)];
        ASSERT_LT(std::abs(a - b), 0.5f) << "a jump at frame " << i;
    }
}

TEST(MixDown, UnreadableInputIsLeftOutAndNamed) {
    MixRig rig;
    MixPlan plan;
    plan.lengthMs = 1000;
    testsupport::TempDataRoot::writeFile(rig.root.path() / "broken.wav", "not audio");
    plan.events[1] = {rig.root.path() / "broken.wav", 0};
    plan.mic = rig.tone("mic.wav", 1.0);
    std::string error;
    const auto out = rig.mix(plan, &error);
    ASSERT_TRUE(out.ok);
    EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
    // The peak is that of the mic tone alone, so the broken event neither stops the mix nor adds
    // to it.
    EXPECT_NEAR(out.peak(0, out.frames()), 0.5f, 0.02f);
}

TEST(MixDown, StopKeepsAWholeFileOfWhatWasMixed) {
    MixRig rig;
    testsupport::TempDataRoot::writeFile(rig.root.path() / "Mix.wav", "old mix");
    MixPlan plan;
    plan.lengthMs = 3000;
    plan.mic = rig.tone("mic.wav", 3.0);
    // The flag is up before the mix begins, hence zero frames. The old Mix.wav holds plain text,
    // so a readable result also shows that it was replaced.
    rig.stop = true;
    const auto out = rig.mix(plan);
    ASSERT_TRUE(out.ok) << "a stopped mix is still a wave file";
    EXPECT_EQ(out.frames(), 0);
    EXPECT_FALSE(fs::exists(rig.root.path() / "Mix.wav.part"));
}

} // namespace

} // namespace mixdowntest

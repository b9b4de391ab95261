// The test signal path (tone generator, peak detector) and the null system's presented devices:
// record devices, the cable from a play device to a record device, one WAV file per play device.

#include "platform/audio/TestSignals.h"

#include "platform/SimulatedClock.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFormat.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

// `seconds` of a sine of `hz` at `amplitude` (16-bit units) on both channels.
std::vector<float> sine(double hz, int amplitude, double seconds) {
    const int frames = static_cast<int>(seconds * kOutputRate);
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float v = static_cast<float>(amplitude / 32768.0 *
                                           std::sin(2 * std::numbers::pi * hz * i / kOutputRate));
        out[2 * static_cast<std::size_t>(i)] = out[2 * static_cast<std::size_t>(i) + 1] = v;
    }
    return out;
}

void feed(PeakDetector& d, const std::vector<float>& stereo) {
    // In blocks of the odd size a driver might deliver.
    const int frames = static_cast<int>(stereo.size() / 2);
    for (int at = 0; at < frames; at += 333)
        d.captured(stereo.data() + 2 * at, std::min(333, frames - at));
}

TEST(PeakDetector, ReadsAToneAtItsAmplitudeAndSilenceAsNothing) {
    PeakDetector d;
    // The search's tone: 10 Hz is all in the first bin, which follows the wave.
    feed(d, sine(10, 16384, 0.1));
    EXPECT_NEAR(d.level(), 16384, 200);
    // A tone of the panel's test pulse lands in the first bins too.
    feed(d, sine(1000, 16384, 0.1));
    EXPECT_GT(d.level(), 12000);
    EXPECT_LE(d.level(), 32767);
    // The block that straddles the tone's end still holds some of it; then silence reads 0.
    feed(d, std::vector<float>(8820, 0.0f));
    d.level();
    feed(d, std::vector<float>(8820, 0.0f));
    EXPECT_EQ(d.level(), 0);
    // One sample off zero, at each place of a block, is measured: a click in silence reads.
    for (std::size_t at = 4400; at < 4400 + 2 * PeakDetector::kFftLength; at += 2) {
        std::vector<float> click(8820, 0.0f);
        click[at] = click[at + 1] = 0.5f;
        feed(d, click);
        EXPECT_GT(d.level(), 0) << "click at frame " << at / 2;
    }
}

TEST(PeakDetector, HoldsItsLastReadingWhileNoInputComesAndForgetsItOnReset) {
    PeakDetector d;
    EXPECT_EQ(d.level(), 0);
    feed(d, sine(10, 8000, 0.1));
    const int first = d.level();
    EXPECT_GT(first, 7000);
    EXPECT_EQ(d.level(), first) << "a stopped input shows its last reading";
    EXPECT_EQ(d.level(), first);
    d.reset();
    EXPECT_EQ(d.level(), 0);
}

TEST(AudioSelection, LoopbackPairsAreReadFromTheirText) {
    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(parseLoopbacks("0:1;1:0"), (Pairs{{0, 1}, {1, 0}}));
    EXPECT_EQ(parseLoopbacks("a:1;2;3:-1;4:5x;;7:8"), (Pairs{{7, 8}}));
    EXPECT_TRUE(parseLoopbacks(nullptr).empty());
}

// The null output presenting two play and two record devices, play device 0 cabled to record
// device 1, on the simulated clock.
struct CabledSystem {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 10)};
    std::unique_ptr<AudioSystem> system =
        createNullAudioSystem({&clock, &clock, true}, {},
                              NullDevices{{"Play 0", "Play 1"}, {"Rec 0", "Rec 1"}, {{0, 1}}});
    TestSignalPath path{*system};

    // The level heard on `record` while the tone plays on `play`.
    int heard(int play, int record) {
        path.closePlayer();
        path.closeRecorder();
        EXPECT_TRUE(path.setPlayerDevice(play));
        EXPECT_TRUE(path.setRecorderDevice(record));
        path.generator().setFrequency(10);
        path.generator().setAmplitude(16384);
        EXPECT_TRUE(path.startPlayer());
        EXPECT_TRUE(path.startRecorder());
        EXPECT_TRUE(path.detectorEnabled());
        clock.advance(100);
        return path.detectorLevel();
    }
};

TEST(NullAudioSystem, ACabledRecordDeviceHearsItsPlayDeviceAndNothingElse) {
    CabledSystem s;
    EXPECT_EQ(s.system->inputDevices(), (std::vector<std::string>{"Rec 0", "Rec 1"}));
    EXPECT_NEAR(s.heard(0, 1), 16384, 200);
    EXPECT_EQ(s.heard(0, 0), 0) << "record device 0 has no cable";
    EXPECT_EQ(s.heard(1, 1), 0) << "play device 1 is not cabled";
    // Closed, the recorder hears nothing more; the detector shows its last reading until reset.
    s.path.closeRecorder();
    s.path.resetDetector();
    EXPECT_FALSE(s.path.detectorEnabled());
    s.clock.advance(100);
    EXPECT_EQ(s.path.detectorLevel(), 0);
}

TEST(NullAudioSystem, ACableCarriesTheToneInRealTimeAcrossTheOutputsThread) {
    // No clock: the output renders on a thread of its own and hands the cable's audio over there.
    auto system =
        createNullAudioSystem({}, {}, NullDevices{{"Play 0"}, {"Rec 0", "Rec 1"}, {{0, 1}}});
    TestSignalPath path(*system);
    ASSERT_TRUE(path.setPlayerDevice(0));
    path.generator().setFrequency(10);
    ASSERT_TRUE(path.setRecorderDevice(1));
    ASSERT_TRUE(path.startRecorder());
    ASSERT_TRUE(path.startPlayer());
    int level = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (level < 10000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        level = path.detectorLevel();
    }
    EXPECT_GE(level, 10000);
    // Closing the recorder while the output plays on: the cable lets go of it first.
    path.closeRecorder();
    path.closePlayer();
}

TEST(NullAudioSystem, ARecorderWithoutADeviceCannotStart) {
    CabledSystem s;
    EXPECT_TRUE(s.path.setRecorderDevice(-1));
    EXPECT_FALSE(s.path.startRecorder());
    EXPECT_FALSE(s.path.detectorEnabled());
    EXPECT_FALSE(s.path.setRecorderDevice(2)) << "not in the list";
}

TEST(NullAudioSystem, EachPlayDeviceOfTheFileOutputWritesItsOwnFile) {
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "program.wav";
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10));
    {
        auto system =
            createNullAudioSystem({&clock, &clock, true}, file, NullDevices{{"A", "B"}, {}, {}});
        TestSignalPath path(*system);
        ASSERT_TRUE(path.setPlayerDevice(1));
        path.generator().setAmplitude(16384);
        ASSERT_TRUE(path.startPlayer());
        clock.advance(500);
        path.closePlayer();
    }
    EXPECT_EQ(fileOfDevice(file, 1), temp.path() / "program-1.wav");
    const auto w = testsupport::readWav(fileOfDevice(file, 1));
    ASSERT_TRUE(w.ok);
    EXPECT_NEAR(w.peak(0, w.frames()), 0.5f, 0.01f);
    EXPECT_NEAR(w.toneFrequency(0.1, 0.4), 1000.0, 5.0) << "the generator's own 1000 Hz";
    EXPECT_FALSE(std::filesystem::exists(file)) << "device 0 never played";
}

TEST(MpegDecoder, TheLibraryStarts) {
    std::string error;
    EXPECT_TRUE(checkMpegDecoder(&error)) << error;
}

} // namespace

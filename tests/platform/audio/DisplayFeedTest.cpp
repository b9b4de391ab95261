// What the visual displays are fed and how they fall: the sample tap between the audio thread
// and the window thread, the transform that makes a spectrum, and the bars' decay.

#include "platform/SimulatedClock.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/DisplayBars.h"
#include "platform/audio/FrequencyAnalyser.h"
#include "platform/audio/SampleTap.h"
#include "platform/audio/TestSignals.h"
#include "platform/audio/WaveOut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

std::vector<float> monoSine(double hz, double amplitude, int samples) {
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        out[static_cast<std::size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / kOutputRate));
    return out;
}

int loudestBin(const std::vector<float>& amplitudes) {
    // Bin 0 is the mean, no frequency a tone can have.
    return static_cast<int>(std::max_element(amplitudes.begin() + 1, amplitudes.end()) -
                            amplitudes.begin());
}

// Stereo frames whose left sample names its ring position, so a torn copy shows.
float positionMark(std::int64_t position) {
    return static_cast<float>(position % (1 << 20));
}

} // namespace

TEST(FrequencyAnalyser, ATonePeaksInTheBinOfItsFrequency) {
    struct Case {
        int length;
        FftWindow window;
        double hz;
        int bin;
    };
    const Case cases[] = {
        // The tone generator's display: 256 points, bins of 172.3 Hz; 1 kHz lies nearest bin 6
        // (1033.6 Hz).
        {256, FftWindow::Hann, 1000.0, 6},
        {256, FftWindow::Rectangular, 1000.0, 6},
        // The engine window's: 32 points, bins of 1378 Hz.
        {32, FftWindow::Rectangular, 1000.0, 1},
        {32, FftWindow::Rectangular, 4134.375, 3},
        {32, FftWindow::Rectangular, 15000.0, 11},
        {256, FftWindow::Hann, 10000.0, 58},
    };
    for (const Case& c : cases) {
        FrequencyAnalyser analyser(c.length, c.window);
        ASSERT_EQ(analyser.length(), c.length);
        std::vector<float> amplitudes(static_cast<std::size_t>(analyser.bins()));
        const auto samples = monoSine(c.hz, 0.5, c.length);
        analyser.amplitudes(samples.data(), amplitudes.data());
        EXPECT_EQ(loudestBin(amplitudes), c.bin) << c.length << " points, " << c.hz << " Hz";
        EXPECT_NEAR(analyser.binHz(c.bin), c.hz, analyser.binHz(1) / 2);
    }
}

TEST(FrequencyAnalyser, AToneOnABinReadsItsAmplitudeInEitherWindowAndSilenceReadsNothing) {
    for (const FftWindow window : {FftWindow::Rectangular, FftWindow::Hann}) {
        FrequencyAnalyser analyser(256, window);
        std::vector<float> amplitudes(static_cast<std::size_t>(analyser.bins()));
        const auto samples = monoSine(analyser.binHz(20), 0.25, 256);
        analyser.amplitudes(samples.data(), amplitudes.data());
        EXPECT_NEAR(amplitudes[20], 0.25, 0.005);
        // Rectangular: the other bins of a tone on a bin are empty.
        if (window == FftWindow::Rectangular) {
            EXPECT_LT(amplitudes[40], 1e-4);
        }
        const std::vector<float> silence(256, 0.0f);
        analyser.amplitudes(silence.data(), amplitudes.data());
        EXPECT_EQ(*std::max_element(amplitudes.begin(), amplitudes.end()), 0.0f);
    }
}

TEST(DisplayBars, BarsRiseAtOnceFallUniformlyAndPeakMarksTrailThem) {
    // The engine's spectrum: uniform decay 16, peak speed 5.
    DisplayBars bars(2, 16, 5);
    const float loud[] = {1.0f, 0.5f};
    EXPECT_TRUE(bars.step(loud));
    EXPECT_FLOAT_EQ(bars.bars()[0], 1.0f);
    EXPECT_FLOAT_EQ(bars.bars()[1], 0.5f);
    EXPECT_FLOAT_EQ(bars.peaks()[0], 1.0f);
    // Quieter: the bar falls 1/16 a refresh, not to the new value; the peak mark 2.5 %.
    const float quiet[] = {0.1f, 0.0f};
    bars.step(quiet);
    EXPECT_FLOAT_EQ(bars.bars()[0], 1.0f - 1.0f / 16);
    EXPECT_FLOAT_EQ(bars.peaks()[0], 0.975f);
    // Silence: full height falls in 16 refreshes; the peak marks stay above the bars and
    // settle later.
    int refreshes = 1;
    while (bars.bars()[0] > 0.0f && refreshes < 100) {
        bars.fall();
        ++refreshes;
        EXPECT_GE(bars.peaks()[0], bars.bars()[0]);
    }
    EXPECT_EQ(refreshes, 16);
    EXPECT_FALSE(bars.settled()) << "the peak marks are still falling";
    while (bars.fall()) {
    }
    EXPECT_TRUE(bars.settled());
    EXPECT_FALSE(bars.fall()) << "nothing moves once settled";
    // A louder value mid-fall takes the bar and the mark up at once.
    const float half[] = {0.5f, 2.0f};
    bars.step(half);
    EXPECT_FLOAT_EQ(bars.bars()[0], 0.5f);
    EXPECT_FLOAT_EQ(bars.bars()[1], 1.0f) << "held to the display";
}

TEST(SampleTap, CopiesNothingUntilListenedAndGivesBackWhatWasWritten) {
    SampleTap tap;
    std::vector<float> block(2 * 100);
    for (int i = 0; i < 100; ++i)
        block[2 * static_cast<std::size_t>(i)] = block[2 * static_cast<std::size_t>(i) + 1] =
            static_cast<float>(i);
    tap.write(block.data(), 100);
    EXPECT_EQ(tap.written(), 0) << "nobody listens: the audio thread copies nothing";

    tap.listen();
    tap.listen(); // two displays on one tap
    tap.write(block.data(), 100);
    tap.write(block.data(), 100);
    EXPECT_EQ(tap.written(), 200);
    std::vector<float> out(2 * 150);
    ASSERT_TRUE(tap.copy(50, 150, out.data()));
    EXPECT_EQ(out[0], 50.0f);
    EXPECT_EQ(out[2 * 49 + 1], 99.0f);
    EXPECT_EQ(out[2 * 50], 0.0f) << "the second block follows the first";
    EXPECT_FALSE(tap.copy(150, 100, out.data())) << "frames not written yet";

    // The ring keeps the latest frames: the oldest are overwritten and refused.
    for (int i = 0; i < SampleTap::kFrames / 100 + 1; ++i)
        tap.write(block.data(), 100);
    EXPECT_FALSE(tap.copy(50, 10, out.data()));
    EXPECT_TRUE(tap.copy(tap.written() - SampleTap::kFrames, 10, out.data()));

    // One display stops listening, the other still listens; then neither.
    tap.unlisten();
    tap.write(block.data(), 100);
    const std::int64_t heard = tap.written();
    tap.unlisten();
    tap.write(block.data(), 100);
    EXPECT_EQ(tap.written(), heard);
}

TEST(SampleTap, AReaderNeverTakesAFrameTheWriterIsOverwriting) {
    // The audio thread writes blocks of odd sizes as fast as it can while the window thread
    // copies the latest frames: every copy it is given is whole and in order.
    SampleTap tap;
    tap.listen();
    constexpr std::int64_t kTotal = 1 << 21;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::int64_t position = 0;
        int size = 1;
        while (position < kTotal) {
            size = size * 7 % 1999 + 1;
            tap.reserve(size);
            for (int i = 0; i < size; ++i, ++position)
                tap.put(positionMark(position), 0.5f);
            tap.publish();
        }
        done.store(true);
    });
    std::vector<float> out(2 * 4096);
    std::int64_t whole = 0;
    std::int64_t tornAt = -1;
    // By turns the latest frames and the oldest the ring still holds, which the writer is
    // about to overwrite.
    for (std::int64_t copies = 0; !done.load() && tornAt < 0; ++copies) {
        const std::int64_t end = tap.written();
        const int frames = static_cast<int>(std::min<std::int64_t>(end, 4096));
        const std::int64_t from =
            copies % 2 == 0 ? end - frames : std::max<std::int64_t>(end - SampleTap::kFrames, 0);
        if (!tap.copy(from, frames, out.data()))
            continue;
        ++whole;
        for (int i = 0; i < frames && tornAt < 0; ++i)
            if (out[2 * static_cast<std::size_t>(i)] != positionMark(from + i))
                tornAt = from + i;
    }
    writer.join();
    EXPECT_EQ(tornAt, -1) << "a copy held a frame of another position";
    EXPECT_GT(whole, 0);
}

TEST(ToneGenerator, ItsTapHearsTheToneAsPlayedOnlyWhileADisplayListens) {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2024, 3, 1, 12)};
    auto system = createNullAudioSystem({&clock, &clock, true});
    ToneGenerator tone;
    tone.setAmplitude(16384);
    WaveOut out(*system, tone);
    ASSERT_TRUE(out.start());
    clock.advance(200);
    EXPECT_EQ(tone.outputTap().written(), 0);

    tone.outputTap().listen();
    clock.advance(100);
    const std::int64_t written = tone.outputTap().written();
    EXPECT_NEAR(static_cast<double>(written), kOutputRate / 10.0, 1024);
    std::vector<float> frames(2 * 256);
    ASSERT_TRUE(tone.outputTap().copy(written - 256, 256, frames.data()));
    std::vector<float> mono(256);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = frames[2 * i];
    FrequencyAnalyser analyser(256, FftWindow::Hann);
    std::vector<float> amplitudes(static_cast<std::size_t>(analyser.bins()));
    analyser.amplitudes(mono.data(), amplitudes.data());
    EXPECT_EQ(loudestBin(amplitudes), 6) << "the generator's 1 kHz";
    EXPECT_NEAR(*std::max_element(frames.begin(), frames.end()), 0.5, 0.01);
    out.close();
}

// The visual displays on the simulated clock, fed as the audio thread feeds them: what they take
// from their tap while shown, how they fall and rest when the stream stops, and what they draw.

#include "platform/widgets/AudioDisplays.h"

#include "platform/SimulatedClock.h"
#include "platform/audio/AudioFormat.h"
#include "tests/support/TestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using testsupport::testApplication;

// `frames` stereo frames of a sine of `hz` at `amplitude`, from frame `first` on.
std::vector<float> sine(double hz, float amplitude, int frames, std::int64_t first = 0) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[2 * static_cast<std::size_t>(i)] = out[2 * static_cast<std::size_t>(i) + 1] =
            amplitude *
            static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(first + i) /
                                        platform::audio::kOutputRate));
    return out;
}

struct DisplayRig {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2024, 3, 1, 12)};
    platform::audio::SampleTap tap;
    QWidget window;
    std::int64_t fed = 0;

    // The audio thread's blocks, as many as the time advanced holds.
    void play(double hz, float amplitude, int ms) {
        for (int t = 0; t < ms; t += 10) {
            const int frames = platform::audio::kOutputRate / 100;
            const auto block = sine(hz, amplitude, frames, fed);
            tap.write(block.data(), frames);
            fed += frames;
            clock.advance(10);
        }
    }
};

} // namespace

TEST(AudioDisplay, FollowsItsTapOnlyWhileOnTheScreenAndRestsWhenTheStreamStops) {
    testApplication();
    DisplayRig rig;
    auto* level = new platform::LevelDisplay(rig.tap, rig.clock, 0, 10, 5, &rig.window);
    level->setRefreshMs(23);
    rig.window.resize(40, 100);
    EXPECT_FALSE(level->following());
    EXPECT_FALSE(rig.tap.listened());

    rig.window.show();
    EXPECT_TRUE(level->following());
    EXPECT_TRUE(rig.tap.listened());
    rig.play(440, 0.5f, 100);
    EXPECT_NEAR(level->level(), 0.5f, 0.01f);

    // The stream stops: the bar falls a tenth a refresh (uniform decay 10), the peak mark
    // later, and then the display rests.
    rig.clock.advance(200);
    EXPECT_LT(level->level(), 0.5f);
    EXPECT_FALSE(level->resting());
    rig.clock.advance(1500);
    EXPECT_EQ(level->level(), 0.0f);
    EXPECT_EQ(level->peak(), 0.0f);
    EXPECT_TRUE(level->resting());

    // Resting, it takes the next frames at the next second, or at once when woken.
    rig.tap.write(sine(440, 0.8f, 1024).data(), 1024);
    rig.clock.advance(50);
    EXPECT_EQ(level->level(), 0.0f) << "still resting";
    level->wake();
    rig.clock.advance(30);
    EXPECT_NEAR(level->level(), 0.8f, 0.01f);

    rig.window.hide();
    EXPECT_FALSE(level->following());
    EXPECT_FALSE(rig.tap.listened());
    EXPECT_EQ(level->level(), 0.0f) << "forgotten when hidden";
    rig.play(440, 0.5f, 100);
    EXPECT_EQ(level->level(), 0.0f) << "no refresh while hidden";
}

TEST(AudioDisplay, TheSpectrumDrawsItsBarWhereTheToneIs) {
    testApplication();
    DisplayRig rig;
    platform::SpectrumSettings settings;
    settings.fftLength = 256;
    settings.window = platform::audio::FftWindow::Hann;
    settings.logarithmic = true;
    auto* spectrum = new platform::SpectrumDisplay(rig.tap, rig.clock, settings, &rig.window);
    spectrum->resize(256, 80);
    rig.window.resize(256, 80);
    rig.window.show();
    rig.play(5000, 0.9f, 300);
    // 128 bars of 172 Hz, two pixels each: 5 kHz is bar 28 (5168 Hz), at x 56..57.
    const auto& bars = spectrum->bars().bars();
    EXPECT_EQ(std::max_element(bars.begin(), bars.end()) - bars.begin(), 28);
    const QImage shot = spectrum->grab().toImage();
    const QColor black(0, 0, 0);
    EXPECT_NE(shot.pixelColor(56, 10), black) << "the tone's bar reaches near the top";
    EXPECT_EQ(shot.pixelColor(250, 40), black) << "nothing at 22 kHz";
    EXPECT_EQ(shot.pixelColor(4, 10), black) << "nothing near 0 Hz reaches that high";
}

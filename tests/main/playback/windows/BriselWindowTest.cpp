/*
 * Drives the window as an operator would, with clicks, slider moves and closing, and compares what
 * it shows with the state of the audio engine behind it. A null audio system and a simulated clock
 * stand in for hardware and real time, so sound and display timers move on when a test advances
 * the clock. The plain rig holds an idle engine and its window; the playing rig adds a generated
 * song on deck 1, giving the displays something to draw. The Qt application must exist before
 * either rig, because the rig builds widgets.
 */
#include "main/playback/windows/BriselWindow.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/WavWriter.h"
#include "platform/widgets/AudioDisplays.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace kestrane::playback;

namespace {

using testsupport::testApplication;

// Satisfies the engine's need for a player clock without any players: load notices are dropped and
// the intro time left is zero.
struct NoPlayers final : PlayerClock {
    void fileLoaded(int) override {}
    int introLeftTenths(int) const override { return 0; }
};

// The order of the members matters: the engine is built from the system, clock, log and players
// above it, and the window from the engine. Destruction runs in reverse, so the window goes before
// the engine it uses.
struct WindowRig {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2024, 3, 1, 12)};
    std::unique_ptr<platform::audio::AudioSystem> system =
        platform::audio::createNullAudioSystem({&clock, &clock, true});
    testsupport::RecordingEventLog log;
    NoPlayers players;
    AudioEngine engine{*system, clock, log, players};
    BriselWindow window{engine, clock};

    // Gives null when no child has both this name and this type, so a wrong type fails in the same
    // way as a missing control.
    template <typename T> T* find(const char* name) { return window.findChild<T*>(name); }
};

// A cart that sounds like a song to a display: a bass line and a chord with a tremolo, a
// beat of noise bursts every quarter second, the right channel a little apart from the left.
void writeSongCart(const std::filesystem::path& path, double seconds) {
    platform::audio::WavWriter wav;
    // A failed assertion leaves only this helper, not the test that called it, and this form of
    // assertion needs a function returning void.
    ASSERT_TRUE(wav.open(path, platform::audio::kOutputRate, 2));
    const int frames = static_cast<int>(seconds * platform::audio::kOutputRate);
    std::vector<float> block(2 * 1024);
    // The seed is fixed, so the noise is the same on each run. It must not be zero, since the
    // shifts and exclusive-ors below would then give zero for ever.
    std::uint32_t noise = 0x1234567;
    constexpr double kTwoPi = 2 * std::numbers::pi;
    for (int first = 0; first < frames; first += 1024) {
        // The last block may be shorter than 1024 frames, and only its n frames are written, so
        // leftovers of the block before stay out of the file.
        const int n = std::min(1024, frames - first);
        for (int i = 0; i < n; ++i) {
            // Time comes from the frame's place in the whole song, not in the block, so the waves
            // run on without a click at block borders.
            const double t = static_cast<double>(first + i) / platform::audio::kOutputRate;
            const double beat = std::fmod(t, 0.25);
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // The noise is scaled to within 0.25 either side of zero and dies away fast: at the
            // end of a beat the factor is exp(-7.5), below a thousandth. The bass fades more
            // slowly, to about 0.22.
            const double hiss =
                (static_cast<double>(noise) / 4294967296.0 - 0.5) * 0.5 * std::exp(-beat * 30.0);
            const double tremolo = 0.75 + 0.25 * std::sin(kTwoPi * 3 * t);
            const double chord = std::sin(kTwoPi * 440 * t) + 0.8 * std::sin(kTwoPi * 554.4 * t) +
                                 0.6 * std::sin(kTwoPi * 659.3 * t) +
                                 0.2 * std::sin(kTwoPi * 2637 * t);
            const double bass = std::sin(kTwoPi * 110 * t) * std::exp(-beat * 6.0);
            // The weights keep the sum below full scale: at most 0.12 * 2.6 for the chord, 0.35
            // for the bass and 0.25 for the noise, together about 0.91. The right channel stays
            // lower still.
            const double left = 0.12 * tremolo * chord + 0.35 * bass + hiss;
            const double right = 0.12 * tremolo * chord * 0.8 + 0.3 * bass + 0.8 * hiss;
            block[2 * static_cast<std::size_t>(i)] = static_cast<float>(left);
            block[2 * static_cast<std::size_t>(i) + 1] = static_cast<float>(right);
        }
        ASSERT_TRUE(wav.write(block.data(), n));
    }
    wav.close();
}

// The rig with a song playing on deck 1 through the program output.
struct PlayingRig : WindowRig {
    testsupport::TempDataRoot temp;
    PlayingRig() {
        const std::filesystem::path cart = temp.path() / "0001+Song+Artist.wav";
        // The length must outlast the longest test. The display cycle uses 0.6 s, eight steps of 1
        // s and 4 s more for the spectrogram, 12.6 s in all, so a longer cycle needs a longer
        // song.
        writeSongCart(cart, 15.0);
        EXPECT_TRUE(engine.loadPlayer(1, cart.string(), 10));
        EXPECT_TRUE(engine.startPlayer(1));
    }
    // The displays whose timers run and who listen to the output.
    std::vector<std::string> following() {
        std::vector<std::string> names;
        for (auto* d : window.findChildren<platform::AudioDisplay*>())
            if (d->following())
                names.push_back(d->objectName().toStdString());
        // Sorting makes the result independent of the order in which the window holds its
        // children, so tests can compare it with a list in alphabetical order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The display the mouse finds at the middle of the display place.
    std::string displayUnderTheMouse() {
        // A hit test finds the widget that is really on top, so a display hidden behind another
        // does not count as shown.
        QWidget* hit = testsupport::widgetHitAt(find<QWidget>("pnlVisual"));
        return hit ? hit->objectName().toStdString() : "";
    }
};

} // namespace

TEST(BriselWindow, CreatedHiddenWithTheNamedControls) {
    testApplication();
    WindowRig rig;
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_EQ(rig.window.geometry(), QRect(500, 100, 400, 200));
    for (const char* name : {"lblName", "ledDigit1", "ledDigit5", "ledDigit6", "ledDigit8",
                             "ledColon1", "ledPeriod1", "ledPeriod2", "Label1", "Label2"})
        EXPECT_NE(rig.find<QLabel>(name), nullptr) << name;
    for (const char* name : {"fcDisplay1", "fcDisplay2", "fcDisplay3", "fcChangeVisual"})
        EXPECT_NE(rig.find<QPushButton>(name), nullptr) << name;
    for (const char* name : {"MMLevel1", "MMLevel2", "MMSpectrum", "MMOscope", "MMSpectrogram"})
        EXPECT_NE(rig.find<platform::AudioDisplay>(name), nullptr) << name;
    EXPECT_FALSE(rig.find<QSlider>("sldPosition")->isEnabled());
    EXPECT_EQ(rig.find<QSlider>("sldMasterVolume")->value(), 160);
}

TEST(BriselWindow, ControlsForwardToTheEngine) {
    testApplication();
    WindowRig rig;
    rig.window.show();
    testsupport::click(rig.find<QPushButton>("fcDisplay3"));
    EXPECT_EQ(rig.engine.shownDeck, 3);

    // The two volume sliders move together: sliding one to 0 brings the other there from 160.
    // Position 0 stands for a mixer volume of 32000, so the low end of the slider is not silence.
    EXPECT_EQ(testsupport::slideThrough(rig.find<QSlider>("sldMasterVolume1"), 0), 0);
    EXPECT_EQ(rig.find<QSlider>("sldMasterVolume")->value(), 0);
    EXPECT_EQ(rig.engine.mixer().masterVolume(), 32000);
    // Muting takes the mixer to 0 although the slider was left at the loud end.
    testsupport::click(rig.find<QCheckBox>("chkMasterMute"));
    EXPECT_EQ(rig.engine.mixer().masterVolume(), 0);

    rig.clock.advance(100);
    EXPECT_EQ(rig.find<QLabel>("Label2")->text(), "-----");
    testsupport::click(rig.find<QToolButton>("Image1"));
    EXPECT_FALSE(rig.window.isVisible());
}

TEST(BriselWindow, TheDisplaysFollowTheProgramOutputOnlyWhileTheWindowShows) {
    testApplication();
    PlayingRig rig;
    platform::audio::SampleTap& tap = rig.engine.displayTap();
    // The song is already playing at this point, so an empty tap shows that the hidden window
    // keeps it idle, not that there was no sound.
    rig.clock.advance(500);
    EXPECT_FALSE(tap.listened());
    EXPECT_EQ(tap.written(), 0) << "hidden: the audio thread copies nothing";
    EXPECT_TRUE(rig.following().empty()) << "hidden: no display timer runs";

    rig.engine.toggleWindow(); // pnlVisualizationClick
    ASSERT_TRUE(rig.window.isVisible());
    EXPECT_EQ(rig.following(), (std::vector<std::string>{"MMLevel1", "MMLevel2", "MMSpectrum"}))
        << "the level bars and the spectrum, the display shown at start";
    EXPECT_EQ(rig.find<QWidget>("MMSpectrum")->findChild<QWidget*>(), nullptr);
    rig.clock.advance(300);
    // Of the 300 ms played, 250 ms of frames are asked for, which leaves room for audio still
    // waiting to fill a buffer.
    EXPECT_GT(tap.written(), platform::audio::kOutputRate / 4);
    auto* spectrum = rig.find<platform::SpectrumDisplay>("MMSpectrum");
    const auto& bars = spectrum->bars().bars();
    // A transform of 32 points yields half as many bars.
    EXPECT_EQ(bars.size(), 16u) << "a transform of 32 points";
    EXPECT_GT(*std::max_element(bars.begin(), bars.end()), 0.1f) << "the song shows";
    EXPECT_GT(rig.find<platform::LevelDisplay>("MMLevel1")->level(), 0.2f);
    EXPECT_GT(rig.find<platform::LevelDisplay>("MMLevel2")->level(), 0.2f);
    EXPECT_EQ(spectrum->refreshMs(), 23) << "one program output buffer of 4096 bytes";

    rig.engine.toggleWindow();
    ASSERT_FALSE(rig.window.isVisible());
    EXPECT_TRUE(rig.following().empty());
    EXPECT_FALSE(tap.listened());
    // The count is kept when the tap stops, so the test compares it with its value at hiding and
    // not with zero.
    const std::int64_t written = tap.written();
    rig.clock.advance(300);
    EXPECT_EQ(tap.written(), written) << "hidden again: nothing copied";
}

// fcChangeVisualClick, clicked as the operator clicks it: spectrum, the oscilloscope's five
// kinds, the spectrogram, and the spectrum again; the display shown is the one the mouse finds
// in the display place, and the only one of the three that follows the output.
TEST(BriselWindow, TheVisualButtonWalksTheDisplayCycle) {
    testApplication();
    PlayingRig rig;
    rig.engine.toggleWindow();
    rig.clock.advance(600);
    struct Step {
        const char* display;
        platform::ScopeDrawing drawing;
        const char* shot;
    };
    using D = platform::ScopeDrawing;
    // The first row is the state before any click and the last proves that the cycle closes. The
    // drawing is compared only in the oscilloscope rows, elsewhere it just fills the field; an
    // empty shot name means that no picture is saved.
    const Step steps[] = {{"MMSpectrum", D::ConnectedLines, "spectrum"},
                          {"MMOscope", D::ConnectedLines, "scope-connected-lines"},
                          {"MMOscope", D::Dots, "scope-dots"},
                          {"MMOscope", D::MirroredLines, "scope-mirrored-lines"},
                          {"MMOscope", D::Spikes, "scope-spikes"},
                          {"MMOscope", D::VerticalLines, "scope-vertical-lines"},
                          {"MMSpectrogram", D::ConnectedLines, "spectrogram"},
                          {"MMSpectrum", D::ConnectedLines, ""}};
    auto* scope = rig.find<platform::ScopeDisplay>("MMOscope");
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (i > 0)
            testsupport::click(rig.find<QPushButton>("fcChangeVisual"));
        EXPECT_EQ(rig.displayUnderTheMouse(), step.display) << "step " << i;
        // The expected list is already in sorted order, as both other display prefixes come after
        // "MMLevel".
        EXPECT_EQ(rig.following(), (std::vector<std::string>{"MMLevel1", "MMLevel2", step.display}))
            << "step " << i;
        if (std::string(step.display) == "MMOscope") {
            EXPECT_EQ(scope->drawing(), step.drawing) << "step " << i;
        }
        // The display gathers a second of the song before its picture is taken: the
        // spectrogram one column per output buffer, and then a few seconds more.
        rig.clock.advance(1000);
        if (std::string(step.display) == "MMSpectrogram") {
            // At one column every 23 ms, a second gives about 43. A spectrogram that had been
            // gathering before it was shown would have more.
            EXPECT_NEAR(rig.find<platform::SpectrogramDisplay>(step.display)->columns(), 43, 2);
            rig.clock.advance(4000);
        }
        if (*step.shot) {
            EXPECT_TRUE(
                testsupport::saveScreen(rig.window, std::string("TfrmBriselPC-") + step.shot));
        }
    }
    EXPECT_EQ(rig.engine.readout.visual, Visual::Spectrum);
}

// Whatever hides the window, the engine counts it hidden: the Visualization button (the
// engine's toggle) brings it back at the next click, and the setup save writes line 29 from it.
TEST(BriselWindow, ClosedByItsClosePictureOrTheWindowManagerItCountsAsHidden) {
    testApplication();
    WindowRig rig;
    rig.engine.toggleWindow();
    ASSERT_TRUE(rig.engine.windowShown());
    testsupport::click(rig.find<QToolButton>("Image1"));
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_FALSE(rig.engine.windowShown()) << "Image1Click hides it";

    // This also tests the engine's own record: had it still counted the window as shown, the
    // toggle would hide it and the window would stay out of sight.
    rig.engine.toggleWindow();
    EXPECT_TRUE(rig.window.isVisible()) << "the next Visualization click shows it again";
    EXPECT_TRUE(rig.engine.windowShown());

    // The window manager's close button: the window only hides, and the engine follows the
    // decks on.
    EXPECT_TRUE(rig.window.close());
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_FALSE(rig.engine.windowShown());
    rig.engine.toggleWindow();
    EXPECT_TRUE(rig.window.isVisible());
    EXPECT_TRUE(rig.engine.windowShown());
}

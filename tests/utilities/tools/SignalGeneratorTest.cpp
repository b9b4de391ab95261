/*
 * Runs the tone generator on a simulated clock with its sound written to a WAV file, and checks
 * both when tones start and what was recorded. Requests enter through the generator's methods,
 * advancing the clock lets its waits and ticks run out, and the attached view notes each tone
 * start with its time and settings. The tests that read the file stop the tone first.
 */
#include "utilities/tools/SignalGenerator.h"

#include "platform/SimulatedClock.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"
#include "utilities/tools/ToolSwitch.h"

#include <gtest/gtest.h>

#include <sstream>

namespace signalgeneratortest {

using namespace kestrane::tools;

namespace {

struct Starts : SignalGeneratorView {
    explicit Starts(const platform::Clock& c) : clock(c) {}
    void toneStarted(int code, int hz, int volume) override {
        starts.push_back({clock.monotonicMs(), code, hz, volume});
    }
    struct Start {
        std::int64_t atMs;
        int code, hz, volume;
        bool operator==(const Start&) const = default;
    };
    const platform::Clock& clock;
    std::vector<Start> starts;
};

// The generator on the file output, on the simulated clock.
struct Rig {
    Rig()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10)),
          audio(platform::audio::createNullAudioSystem({&clock, &clock, true}, file())),
          generator(*audio, clock, clock, dialogs, log), view(clock) {
        generator.attachView(view);
    }
    std::filesystem::path file() const { return temp.path() / "tone.wav"; }
    // This comes first because the audio system is built with file(), which reads temp's path, and
    // members are built in declaration order.
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    std::unique_ptr<platform::audio::AudioSystem> audio;
    platform::ScriptedDialogs dialogs;
    std::ostringstream log;
    SignalGenerator generator;
    Starts view;
};

} // namespace

TEST(SignalGenerator, SquareStartsHalfASecondAfterStartAndPlaysItsFrequency) {
    Rig r;
    const auto t0 = r.clock.monotonicMs();
    r.generator.chooseWaveform(kSquareCode); // starts at once with the box's 1000 Hz
    r.clock.advance(499);
    EXPECT_FALSE(r.generator.playing());
    r.clock.advance(1);
    ASSERT_TRUE(r.generator.playing());
    EXPECT_EQ(r.view.starts,
              (std::vector<Starts::Start>{{t0 + 500, kSquareCode, 1000, kUnityVolume}}));
    r.clock.advance(500);
    r.generator.stopOnRequest();
    const auto w = testsupport::readWav(r.file());
    ASSERT_TRUE(w.ok);
    // The tone lasted 0.5 s; the measured stretch keeps clear of both ends.
    EXPECT_NEAR(w.toneFrequency(0.1, 0.4), 1000.0, 5.0);
    EXPECT_NEAR(w.peak(0, w.frames()), 1.0f, 0.01f) << "a square wave at unity stays at full";
}

TEST(SignalGenerator, SliderMovesRestartOnceAfterTheyHaveSettled) {
    Rig r;
    r.generator.startOnRequest();
    r.clock.advance(600);
    ASSERT_EQ(r.view.starts.size(), 1u);
    std::int64_t lastMove = 0;
    // Counted from the start request, the tone sounds at 500 ms and the moves come at 600, 800 and
    // 1000, each before the previous one has settled. The restart then falls after 1500 and no
    // later than 1600, and the new tone sounds 500 ms after it.
    for (int position : {12000, 8000, 4096}) {
        r.generator.moveVolume(position);
        lastMove = r.clock.monotonicMs();
        r.clock.advance(200);
    }
    r.clock.advance(2000);
    ASSERT_EQ(r.view.starts.size(), 2u) << "one restart for three moves";
    // The restart begins on the first 100 ms tick more than 500 ms after the last move and
    // plays after its own 500 ms wait.
    const std::int64_t restartTick = r.view.starts[1].atMs - SignalGenerator::kRestartWaitMs;
    EXPECT_GT(restartTick - lastMove, SignalGenerator::kSliderSettleMs);
    EXPECT_LE(restartTick - lastMove, SignalGenerator::kSliderSettleMs + SignalGenerator::kTickMs);
    EXPECT_EQ(r.view.starts[1].volume, 4096);
}

TEST(SignalGenerator, AFrequencyThatIsNoWholeNumberRestartsNothing) {
    Rig r;
    r.generator.startOnRequest();
    r.clock.advance(600);
    for (const char* text : {"12a", "", "1.5", "a12"}) {
        r.generator.setFrequencyText(text);
        r.generator.startOnRequest();
        // Longer than the 500 ms wait before a tone sounds, so a restart caused by the bad text
        // would show as a second start.
        r.clock.advance(1000);
        EXPECT_TRUE(r.dialogs.sawText(std::string("'") + text + "' is not a valid integer value"))
            << text;
    }
    EXPECT_EQ(r.view.starts.size(), 1u);
    EXPECT_TRUE(r.generator.playing()) << "the running tone is not stopped either";
}

TEST(SignalGenerator, HidingTheWindowFromTheStartWindowKeepsTheTone) {
    Rig r;
    ToolSwitch tools;
    tools.toggle(Tool::SigGen);
    r.generator.startOnRequest();
    r.clock.advance(600);
    tools.toggle(Tool::SigGen); // "Sig Gen" twice: hidden, never closed
    EXPECT_FALSE(tools.visible(Tool::SigGen));
    r.clock.advance(1000);
    EXPECT_TRUE(r.generator.playing());
    r.generator.stopOnRequest();
    const auto w = testsupport::readWav(r.file());
    ASSERT_TRUE(w.ok);
    // The tone was 0.1 s old at the hide and 1.1 s old at the stop, so this stretch was played
    // after the hide.
    EXPECT_NEAR(w.toneFrequency(0.8, 1.0), 1000.0, 5.0) << "still playing after the hide";
}

} // namespace signalgeneratortest

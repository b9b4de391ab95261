// The signal generator on the null output: the steady tone, the sliders and the sweep that the
// main clock advances.

#include "main/shell/SignalGenerator.h"

#include "platform/SimulatedClock.h"
#include "tests/support/SoundCardsRig.h"

#include <gtest/gtest.h>

using namespace kestrane::shell;

namespace {

// The order of the members matters: the audio system keeps pointers to the clock, the signal path
// is built on the system, and the generator on the path, so each is declared after what it uses.
struct GeneratorRig {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 10)};
    std::unique_ptr<platform::audio::AudioSystem> system = platform::audio::createNullAudioSystem(
        {&clock, &clock, true}, {}, platform::audio::NullDevices{{"Play 0", "Play 1"}, {}, {}});
    platform::audio::TestSignalPath path{*system};
    platform::ScriptedDialogs dialogs;
    testsupport::FakeGeneratorMeters meters;
    SignalGenerator generator{path, meters, dialogs};
};

TEST(SignalGenerator, TheToneTakesTheSlidersAndPlaysOnTheChosenDevice) {
    GeneratorRig g;
    g.generator.OpenGenPnl({"Play 0", "Play 1"});
    EXPECT_TRUE(g.generator.readout().shown);
    EXPECT_EQ(g.generator.selectedDevice(), 0) << "the first device is selected";
    // 20000 lies above the slider's limit and is held at 16384, which is also the amplitude the
    // tone starts with below.
    g.generator.setVolume(20000);
    EXPECT_EQ(g.generator.readout().volume, 16384);
    g.generator.setFrequency(440);
    EXPECT_EQ(g.generator.readout().frequencyText, "440 Hz");
    // The argument decides the device: the tone plays on 1 although 0 is the one selected in the
    // panel.
    EXPECT_TRUE(g.generator.StartStopSigGen(1));
    EXPECT_TRUE(g.path.playerRunning());
    EXPECT_EQ(g.path.playerDevice(), 1);
    EXPECT_EQ(g.path.generator().frequency(), 440.0);
    EXPECT_EQ(g.path.generator().amplitude(), 16384);
    // Moving a slider changes the running tone at once.
    g.generator.setVolume(8000);
    EXPECT_EQ(g.path.generator().amplitude(), 8000);
    g.generator.off();
    EXPECT_FALSE(g.path.playerRunning());
}

// heard[0] is the frequency right after startSweep(), and heard[n] the one after n ticks. The
// first step comes at tick 4 and the others five ticks apart, so 20 kHz, the nineteenth step,
// starts at 4 + 18 * 5 = 94 and the wrap falls on 99.
TEST(SignalGenerator, TheSweepStepsEveryFiveTicksFromTwentyHertzAndWraps) {
    GeneratorRig g;
    g.generator.takeDeviceList({});
    g.generator.startSweep(); // no device chosen: device 0
    EXPECT_EQ(g.path.playerDevice(), 0);
    EXPECT_TRUE(g.path.playerRunning());
    std::vector<int> heard{static_cast<int>(g.path.generator().frequency())};
    // 101 ticks carry the sweep just past the wrap at 99, so the last value heard is 20 again.
    for (int tick = 0; tick < 101; ++tick) {
        g.generator.tick();
        heard.push_back(static_cast<int>(g.path.generator().frequency()));
    }
    // 20 Hz until the fifth call, then each step five calls long, 20 kHz back to 20 Hz.
    EXPECT_EQ(heard[0], 20);
    EXPECT_EQ(heard[3], 20);
    EXPECT_EQ(heard[4], 50);
    EXPECT_EQ(heard[9], 100);
    EXPECT_EQ(heard[94], 20000);
    EXPECT_EQ(heard[98], 20000);
    EXPECT_EQ(heard[99], 20);
    EXPECT_EQ(g.generator.readout().frequencyText, std::to_string(heard.back()) + " Hz");
    g.generator.close();
    EXPECT_FALSE(g.generator.readout().sweepRunning);
    EXPECT_FALSE(g.generator.readout().shown);
    EXPECT_FALSE(g.path.playerRunning());
    // A tick after close() must leave the frequency alone, since the main clock may go on ticking
    // with the panel shut.
    g.generator.tick();
    EXPECT_EQ(static_cast<int>(g.path.generator().frequency()), heard.back());
}

TEST(SignalGenerator, AToneThatCannotStartSaysTrigger) {
    GeneratorRig g;
    // Device 5 is not listed: the player keeps device 0 and plays there.
    EXPECT_TRUE(g.generator.StartStopSigGen(5));
    EXPECT_EQ(g.path.playerDevice(), 0);
    g.generator.off();
    // A system whose devices cannot start: "Trigger".
    struct Refusing final : platform::audio::AudioSystem {
        Refusing() : AudioSystem(platform::audio::DecodeMode::Inline) {}
        std::string kind() const override { return "refusing"; }
        std::vector<std::string> outputDevices() const override { return {"Broken"}; }
        std::vector<std::string> inputDevices() const override { return {}; }
        std::unique_ptr<platform::audio::CaptureDriver> openCapture(int) override {
            return nullptr;
        }

    protected:
        std::unique_ptr<platform::audio::OutputDriver>
        makeDriver(platform::audio::OutputBus&) override {
            return nullptr;
        }
    } refusing;
    // Declared after the refusing system, so the path is destroyed before the system it refers to.
    platform::audio::TestSignalPath path(refusing);
    platform::ScriptedDialogs dialogs;
    testsupport::FakeGeneratorMeters meters;
    SignalGenerator generator(path, meters, dialogs);
    EXPECT_FALSE(generator.StartStopSigGen(0));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Trigger"});
}

} // namespace

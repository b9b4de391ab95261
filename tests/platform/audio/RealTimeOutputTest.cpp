// The real-time null and file outputs in a program with a GUI thread: they render on their own
// thread, a little ahead of the clock as a sound card's stream does, and never on the GUI thread,
// whatever events it handles and whatever it asks of the players.

#include "platform/Files.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/TestSignals.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <thread>

using namespace platform::audio;

namespace {

// The test program's GUI thread: this one, once it has an application.
void haveAnApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

std::int64_t steadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// An event of the GUI thread, as a timer's or a click's would be.
void handleAnEvent() {
    QObject receiver;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
}

// A source that notes whether it was ever rendered on the thread that made it.
class RenderThreadWatch final : public AudioSource {
public:
    void renderAdd(float*, int) noexcept override {
        if (std::this_thread::get_id() == owner_)
            onOwner_.store(true);
        rendered_.fetch_add(1);
    }
    bool renderedOnOwner() const { return onOwner_.load(); }
    int rendered() const { return rendered_.load(); }

private:
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<bool> onOwner_{false};
    std::atomic<int> rendered_{0};
};

} // namespace

TEST(RealTimeOutput, TheGuiThreadNeverRendersAndTheOutputRunsAtMostATenthAhead) {
    haveAnApplication();
    testsupport::TempDataRoot temp;
    auto system = createNullAudioSystem({}, temp.path() / "air.wav");
    RenderThreadWatch watch;
    Mixer mixer({});
    OutputBus* bus = system->bus(0);
    ASSERT_NE(bus, nullptr);
    ASSERT_TRUE(bus->enable(watch, {}, nullptr));
    ASSERT_TRUE(bus->enable(mixer, {}, nullptr));
    // Sleeps of uneven length fall anywhere in the output thread's period.
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (i * 17) % 45));
        handleAnEvent();
        // What a caller tells the players now lands in the next frame to render: never more
        // than the output's lead of a tenth of a second and a block ahead of the clock (a
        // thread held up by a busy machine is behind it, not further ahead).
        const std::int64_t frames = mixer.framesRendered();
        const std::int64_t after = steadyUs();
        if (const auto at = mixer.usAtFrame(frames)) {
            EXPECT_LE(*at, after + 100'000 + 20'000) << "call " << i;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (watch.rendered() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(watch.rendered(), 0);
    EXPECT_FALSE(watch.renderedOnOwner()) << "a block was rendered on the GUI thread";
    bus->detach(mixer);
    bus->detach(watch);
}

TEST(RealTimeOutput, TheFileHoldsEveryRenderedBlockInOrder) {
    haveAnApplication();
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "air.wav";
    std::int64_t rendered = 0;
    {
        auto system = createNullAudioSystem({}, file);
        ToneGenerator tone;
        tone.setFrequency(997);
        tone.setAmplitude(16384);
        OutputBus* bus = system->bus(0);
        ASSERT_NE(bus, nullptr);
        ASSERT_TRUE(bus->enable(tone, {}, nullptr));
        // Events of the GUI thread meanwhile render nothing.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + (i * 13) % 37));
            handleAnEvent();
        }
        bus->disable(tone);
        rendered = bus->framesRendered();
    }
    const auto wav = testsupport::readWav(file);
    ASSERT_TRUE(wav.ok);
    ASSERT_GT(rendered, kOutputRate / 4);
    ASSERT_EQ(wav.frames(), rendered)
        << "every block rendered is written, the last ones at the stop";
    // One unbroken sine: no block lost, repeated or out of place.
    for (long long f = 0; f < wav.frames(); ++f) {
        const double expected =
            16384.0 / 32768.0 *
            std::sin(2 * std::numbers::pi * 997.0 * static_cast<double>(f) / kOutputRate);
        ASSERT_NEAR(wav.samples[static_cast<std::size_t>(2 * f)], expected, 1e-3) << "frame " << f;
    }
}

// Beside the WAV the file output keeps the wall-clock time each block stood for as it was
// rendered ("<file>.times": first frame and microseconds since the epoch), as a recorder with
// timecode keeps it: every block written has its line, in frame order, a tick apart unless
// time was dropped, and the times are those of the clock the program runs by.
TEST(RealTimeOutput, TheFileKeepsTheWallClockTimeOfEveryBlock) {
    haveAnApplication();
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "air.wav";
    using namespace std::chrono;
    const std::int64_t before =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    {
        auto system = createNullAudioSystem({}, file);
        ToneGenerator tone;
        tone.setFrequency(440);
        tone.setAmplitude(8000);
        OutputBus* bus = system->bus(0);
        ASSERT_NE(bus, nullptr);
        ASSERT_TRUE(bus->enable(tone, {}, nullptr));
        std::this_thread::sleep_for(milliseconds(400));
        bus->disable(tone);
    }
    const std::int64_t after =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const auto wav = testsupport::readWav(file);
    ASSERT_TRUE(wav.ok);
    const auto text = platform::readTextLines(std::filesystem::path(file) += ".times");
    ASSERT_TRUE(text.has_value());
    const long long perBlock = kOutputRate / 100;
    ASSERT_EQ(static_cast<long long>(text->size()) * perBlock, wav.frames());
    std::int64_t lastWall = 0;
    for (std::size_t i = 0; i < text->size(); ++i) {
        long long frame = -1;
        long long wall = 0;
        ASSERT_EQ(std::sscanf((*text)[i].c_str(), "%lld %lld", &frame, &wall), 2) << (*text)[i];
        EXPECT_EQ(frame, static_cast<long long>(i) * perBlock);
        // Rendered at most the output's lead of a tenth of a second ahead of its time.
        EXPECT_GE(wall, before - 1000);
        EXPECT_LE(wall, after + 100'000 + 10'000);
        if (i > 0) {
            EXPECT_GE(wall - lastWall, 10'000 - 1'000) << "block " << i;
        }
        lastWall = wall;
    }
}

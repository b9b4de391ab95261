// The real-time null and file outputs in a program with a GUI thread: they render behind the
// clock on their own thread, and every event of the GUI thread first brings them to the
// present, so that what a handler reads and tells the players is as of its own time.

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

#include <chrono>
#include <cmath>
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

// A handler that notes, as it starts, the time at which the next frame of the output it looks at
// reaches the air. It reads the bus's count, which does not bring the output to the present
// itself: whatever it sees was rendered before the handler ran.
class NextFrameOnEvent final : public QObject {
public:
    NextFrameOnEvent(const OutputBus& bus, const Mixer& mixer) : bus_(bus), mixer_(mixer) {}
    std::int64_t nextUs = -1;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        nextUs = mixer_.usAtFrame(bus_.framesRendered()).value_or(-1);
        return true;
    }

private:
    const OutputBus& bus_;
    const Mixer& mixer_;
};

} // namespace

TEST(RealTimeOutput, EventsAndThePlayersCallsFindTheOutputRenderedUpToTheirTime) {
    haveAnApplication();
    testsupport::TempDataRoot temp;
    auto system = createNullAudioSystem({}, temp.path() / "air.wav");
    Mixer mixer({});
    OutputBus* bus = system->bus(0);
    ASSERT_NE(bus, nullptr);
    ASSERT_TRUE(bus->enable(mixer, {}, nullptr));
    NextFrameOnEvent handler(*bus, mixer);
    // Sleeps of uneven length fall anywhere in the output thread's period.
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (i * 17) % 45));
        // An event's handler: the next frame to render reaches the air after the event came.
        std::int64_t before = steadyUs();
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&handler, &event);
        EXPECT_GE(handler.nextUs, before) << "event " << i;
        // A call on the mixer in the middle of a handler, long after its event.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (i * 29) % 45));
        before = steadyUs();
        const std::int64_t frames = mixer.framesRendered();
        EXPECT_GE(mixer.usAtFrame(frames).value_or(-1), before) << "call " << i;
    }
    bus->detach(mixer);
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
        // Blocks rendered by the events and by the output's own thread, in turns.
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

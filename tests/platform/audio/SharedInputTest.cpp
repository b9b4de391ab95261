// One capture stream per input device, shared by all its listeners: a hardware device takes one
// stream only, so the monitor, the wave recorder and the test recorder must not each open one.

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Recorder.h"
#include "platform/audio/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace platform::audio;

namespace {

// A sound system whose one record device refuses a second open stream, as an ALSA hw device
// does, and which delivers blocks when the test says so.
class OneStreamDevice final : public AudioSystem {
public:
    OneStreamDevice() : AudioSystem(DecodeMode::Inline) {}
    ~OneStreamDevice() override { closeBuses(); }

    class Driver final : public CaptureDriver {
    public:
        explicit Driver(OneStreamDevice& d) : d_(d) {}
        bool start(CaptureSink& sink, const BufferSettings&, std::string* error) override {
            if (d_.streamsOpen > 0) {
                if (error)
                    *error = "device busy";
                return false;
            }
            ++d_.streamsOpen;
            ++d_.starts;
            d_.sink = &sink;
            return true;
        }
        void stop() override {
            if (d_.sink) {
                --d_.streamsOpen;
                d_.sink = nullptr;
            }
        }
        bool running() const override { return d_.sink != nullptr; }

    private:
        OneStreamDevice& d_;
    };

    std::string kind() const override { return "test"; }
    std::vector<std::string> outputDevices() const override { return {"out"}; }
    std::vector<std::string> inputDevices() const override { return {"hw:1,0"}; }
    std::unique_ptr<CaptureDriver> openCapture(int device) override {
        return device == 0 ? std::make_unique<Driver>(*this) : nullptr;
    }

    // A block of a full-scale sine at the centre of the detectors' second band (44100 / 8 Hz).
    void deliver(int frames) {
        std::vector<float> block(static_cast<std::size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i)
            block[2 * static_cast<std::size_t>(i)] = block[2 * static_cast<std::size_t>(i) + 1] =
                static_cast<float>(std::sin(2 * std::numbers::pi * 5512.5 * (phase_++) / 44100));
        if (sink)
            sink->captured(block.data(), frames);
    }

    int streamsOpen = 0;
    int starts = 0;
    CaptureSink* sink = nullptr;

protected:
    std::unique_ptr<OutputDriver> makeDriver(OutputBus&) override { return nullptr; }

private:
    long phase_ = 0;
};

TEST(SharedInput, EveryListenerOfADeviceHearsTheOneStream) {
    OneStreamDevice system;
    PeakDetector monitor(35154);
    TestSignalPath test(system);
    ASSERT_TRUE(test.setRecorderDevice(0));

    SharedInput* input = system.input(0);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(system.input(1), nullptr);
    ASSERT_TRUE(input->attach(monitor, {}));
    ASSERT_TRUE(test.startRecorder()) << "a second listener shares the stream";
    EXPECT_EQ(system.starts, 1);

    system.deliver(4410);
    // A full-scale sine reads the scale each detector was made for.
    EXPECT_NEAR(monitor.level(), 35154, 40);
    EXPECT_NEAR(test.detectorLevel(), 32767, 40);

    // The stream runs while one listener is left, and stops with the last.
    test.closeRecorder();
    EXPECT_TRUE(input->running());
    system.deliver(160);
    EXPECT_NEAR(monitor.level(), 35154, 40);
    input->detach(monitor);
    EXPECT_FALSE(input->running());
    EXPECT_EQ(system.streamsOpen, 0);

    // It opens again for the next listener.
    ASSERT_TRUE(test.startRecorder());
    EXPECT_EQ(system.starts, 2);
}

TEST(SharedInput, TheWaveRecorderListensBesideTheMonitor) {
    OneStreamDevice system;
    PeakDetector monitor(35154);
    ASSERT_TRUE(system.input(0)->attach(monitor, {}));
    Recorder recorder(system);
    ASSERT_TRUE(recorder.start());
    EXPECT_TRUE(recorder.recording());
    system.deliver(1024);
    EXPECT_GT(recorder.takePeak(), 32000);
    recorder.stop();
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(system.input(0)->running()) << "the monitor goes on listening";
}

} // namespace

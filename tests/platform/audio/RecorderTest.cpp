// The wave recorder writes its takes in the PCM layout it is given: the rate converted and the
// channels mixed down on the writer side, the header telling what the data holds.

#include "platform/audio/Recorder.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/AudioReadback.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

using namespace platform::audio;

namespace {

// A record device that delivers the blocks the test asks for: a 1 kHz tone at half scale.
class ToneDevice final : public AudioSystem {
public:
    // The buses are closed in this destructor because the base destructor runs only after this
    // class's members and overrides are gone.
    ToneDevice() : AudioSystem(DecodeMode::Inline) {}
    ~ToneDevice() override { closeBuses(); }

    // The driver holds no state of its own: starting puts the sink into the device, stopping takes
    // it out, and a set sink is what counts as running. It keeps a reference, so the device must
    // outlive it.
    class Driver final : public CaptureDriver {
    public:
        explicit Driver(ToneDevice& d) : d_(d) {}
        bool start(CaptureSink& sink, const BufferSettings&, std::string*) override {
            d_.sink = &sink;
            return true;
        }
        void stop() override { d_.sink = nullptr; }
        bool running() const override { return d_.sink != nullptr; }

    private:
        ToneDevice& d_;
    };

    std::string kind() const override { return "test"; }
    std::vector<std::string> outputDevices() const override { return {"out"}; }
    std::vector<std::string> inputDevices() const override { return {"in"}; }
    // Only index 0 has a driver, matching the single name in inputDevices(); any other index gives
    // null.
    std::unique_ptr<CaptureDriver> openCapture(int device) override {
        return device == 0 ? std::make_unique<Driver>(*this) : nullptr;
    }

    // `seconds` of the tone, in blocks of 441 frames; the right channel is the left inverted
    // when `opposite` (a mono mix-down of it is silence).
    void deliver(double seconds, bool opposite = false) {
        // Whole blocks are sent, so a length that is no multiple of 441 frames would be rounded
        // up. The tests ask for exact ones: at 44100 Hz, 0.5 s is 22050 frames, or 50 blocks.
        const int total = static_cast<int>(seconds * kOutputRate);
        std::vector<float> block(441 * 2);
        for (int done = 0; done < total; done += 441) {
            for (int i = 0; i < 441; ++i) {
                // The phase counts on across blocks and calls, once per frame, so the sine has no
                // jump at a block's edge that would disturb the measured pitch and peak.
                const float v = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 *
                                                                   phase_++ / kOutputRate));
                block[2 * static_cast<std::size_t>(i)] = v;
                block[2 * static_cast<std::size_t>(i) + 1] = opposite ? -v : v;
            }
            // With no capture started the samples are dropped, though the phase has still moved
            // on.
            if (sink)
                sink->captured(block.data(), 441);
        }
    }

    // Not owned; null whenever no capture is running.
    CaptureSink* sink = nullptr;

protected:
    std::unique_ptr<OutputDriver> makeDriver(OutputBus&) override { return nullptr; }

private:
    long phase_ = 0;
};

// Reads the bit depth from the raw header: 12 bytes of RIFF header, 8 of chunk header, then 14
// into the fmt data makes offset 34, low byte first. This holds only while fmt is the first chunk.
// The zeroed buffer makes a missing file read as 0, which matches no format.
int bitsInHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[36] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    return h[34] | (h[35] << 8);
}

TEST(Recorder, WritesItsTakeInTheRecordFormat) {
    const std::vector<RecordFormat> formats = {
        {44100, 16, 2}, {48000, 16, 2}, {22050, 16, 1}, {32000, 8, 2}, {8000, 8, 1}, {11025, 16, 2},
    };
    for (const RecordFormat& f : formats) {
        SCOPED_TRACE(std::to_string(f.sampleRate) + " Hz, " + std::to_string(f.bitsPerSample) +
                     " bit, " + std::to_string(f.channels) + " channels");
        testsupport::TempDataRoot root;
        const auto file = root.path() / "take.wav";
        ToneDevice device;
        Recorder recorder(device);
        ASSERT_TRUE(recorder.setFormat(f));
        recorder.setFileName(file);
        ASSERT_TRUE(recorder.start());
        device.deliver(2.0);
        recorder.stop();

        const auto wav = testsupport::readWav(file);
        ASSERT_TRUE(wav.ok);
        EXPECT_EQ(wav.sampleRate, f.sampleRate);
        EXPECT_EQ(wav.channels, f.channels);
        EXPECT_EQ(bitsInHeader(file), f.bitsPerSample);
        // Frames are counted after rate conversion: at 8000 Hz two seconds are about 16000, not
        // the 88200 delivered.
        EXPECT_EQ(recorder.framesWritten(), wav.frames());
        // Two seconds of audio, the converter's tail included.
        EXPECT_NEAR(static_cast<double>(wav.frames()), 2.0 * f.sampleRate, 1.0);
        // Samples left at 44100 Hz under an 8000 Hz header would read as about 181 Hz here.
        EXPECT_NEAR(wav.toneFrequency(0.2, 1.8), 1000.0, 5.0) << "the pitch is kept";
        // The first and last tenth are left out. The tolerance leaves room for 8-bit steps of
        // about 0.008, and a mono take that summed the channels instead of averaging them would
        // peak near 1.0.
        EXPECT_NEAR(wav.peak(wav.frames() / 10, wav.frames() * 9 / 10), 0.5f, 0.03f);
    }
}

TEST(Recorder, MonoIsTheMixOfBothChannels) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "take.wav";
    ToneDevice device;
    Recorder recorder(device);
    ASSERT_TRUE(recorder.setFormat({44100, 16, 1}));
    recorder.setFileName(file);
    ASSERT_TRUE(recorder.start());
    // Each frame holds v and -v, which average to 0; a recorder that kept just one channel would
    // peak at 0.5.
    device.deliver(0.5, /*opposite=*/true);
    recorder.stop();
    const auto wav = testsupport::readWav(file);
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_LT(wav.peak(0, wav.frames()), 0.001f);
}

TEST(Recorder, RefusesAFormatItCannotWriteOrAChangeWhileRecording) {
    ToneDevice device;
    Recorder recorder(device);
    // Each entry breaks one limit: rate too high, rate just under the accepted 8000, bit depth,
    // channel count.
    for (const RecordFormat& f : {RecordFormat{96000, 16, 2}, RecordFormat{7999, 16, 2},
                                  RecordFormat{44100, 24, 2}, RecordFormat{44100, 16, 3}}) {
        SCOPED_TRACE(f.sampleRate);
        EXPECT_FALSE(recorder.setFormat(f));
        // A refused format must leave the current one untouched, here still the default.
        EXPECT_EQ(recorder.format(), RecordFormat{});
    }
    ASSERT_TRUE(recorder.start());
    EXPECT_FALSE(recorder.setFormat({22050, 16, 1}));
    recorder.stop();
    EXPECT_TRUE(recorder.setFormat({22050, 16, 1}));
}

TEST(Recorder, WithAnEncodingTheTakeGoesThroughTheEncodingChain) {
    // The PCM record of 22.05 kHz, 16 bit, mono, as the fmt chunk carries it.
    const std::vector<std::uint8_t> fmt = {1,    0, 1, 0, 0x22, 0x56, 0, 0, 0x44,
                                           0xAC, 0, 0, 2, 0,    16,   0, 0, 0};
    EncodingFormat encoding;
    encoding.sampleRate = 22050;
    encoding.channels = 1;
    // The rate and channel count set above have to agree with what this chunk says.
    encoding.fmtChunk = fmt;
    testsupport::TempDataRoot root;
    const auto file = root.path() / "take.wav";
    ToneDevice device;
    Recorder recorder(device);
    ASSERT_TRUE(recorder.setEncoding(encoding));
    recorder.setFileName(file);
    ASSERT_TRUE(recorder.start());
    EXPECT_FALSE(recorder.setEncoding(std::nullopt)) << "not while recording";
    device.deliver(1.0);
    std::string error;
    EXPECT_TRUE(recorder.stop(&error)) << error;

    std::ifstream in(file, std::ios::binary);
    // The fmt data starts at byte 20, after the RIFF header and the chunk's own header, and must
    // be the given bytes unchanged.
    std::vector<std::uint8_t> head(20 + fmt.size());
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(head.begin() + 20, head.end()), fmt);
    const auto wav = testsupport::readWav(file);
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(recorder.framesWritten(), wav.frames());
    EXPECT_NEAR(static_cast<double>(wav.frames()), 22050.0, 1.0);
    EXPECT_NEAR(wav.toneFrequency(0.2, 0.8), 1000.0, 5.0);

    // Without the encoding the record format's own wave again.
    ASSERT_TRUE(recorder.setEncoding(std::nullopt));
    // The file name is still set, so this take replaces the first one in the same file.
    ASSERT_TRUE(recorder.start());
    device.deliver(0.5);
    EXPECT_TRUE(recorder.stop());
    // No record format was ever set on this recorder, so the rate is the default's.
    EXPECT_EQ(testsupport::readWav(file).sampleRate, 44100);
}

} // namespace

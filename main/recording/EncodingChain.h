#pragma once

#include "common/WaveFormat.h"
#include "platform/audio/EncodingWriter.h"

namespace platform::audio {
class AudioSystem;
}

#include <optional>
#include <string>

// The encoding chain writes its files in the stored encoding format (`WaveFormat`): PCM through
// the converter, MPEG layer 2 through libtwolame, MPEG layer 3 through LAME, each as RIFF WAVE
// whose fmt chunk is the stored record byte for byte.
namespace kestrane::recording {

// What the encoding writer needs of a record of the format table; nullopt, with the reason in
// `why`, for a record that is not one of the table's.
std::optional<platform::audio::EncodingFormat>
encodingFormatFor(const common::WaveFormatRecord& record, std::string* why = nullptr);

// The driver settings of the encoding input, from the audio parameters.
struct EncodingInputBuffers {
    int priority = 1;
    int mode = 1;
    int bufferBytes = 4096;
    int bufferCount = 25;
    bool operator==(const EncodingInputBuffers&) const = default;
};

// The encoding chain's wave input (`WaveIn`): it records from the record device the sound-card
// search assigns, with the driver buffers of the audio parameters, in PCM 44100 Hz, 16 bit,
// stereo. The screen-demo recorder starts it; the search closes it before it hands out devices.
class EncodingInput {
public:
    static constexpr int kSampleRate = 44100;
    explicit EncodingInput(const platform::audio::AudioSystem& system) : system_(system) {}

    // False, keeping the device it had, for a number that is no record device.
    bool setDevice(int device);
    int device() const { return device_; } // -1 until one is assigned
    void setBuffers(const EncodingInputBuffers& buffers) { buffers_ = buffers; }
    const EncodingInputBuffers& buffers() const { return buffers_; }
    int sampleRate() const { return kSampleRate; }

    // Started only with a record device; closed, it waits for the next start.
    bool start();
    void close() { running_ = false; }
    bool running() const { return running_; }

private:
    const platform::audio::AudioSystem& system_;
    int device_ = -1;
    EncodingInputBuffers buffers_;
    bool running_ = false;
};

} // namespace kestrane::recording

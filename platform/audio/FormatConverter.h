#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <samplerate.h>

namespace platform::audio {

// Turns stereo at the output rate (or at another input rate, for a file's own rate) into another
// rate and channel count: mono is the mix of both channels, a rate change goes through
// libsamplerate. Blocks go in as they come;
// the last call drains the converter and pads its held-back tail with silence, so what comes
// out lasts as long as what went in. For a writer thread, never the audio callback.
class FormatConverter {
public:
    using Sink = std::function<void(const float* interleaved, int frames)>;

    FormatConverter() = default;
    ~FormatConverter();
    FormatConverter(const FormatConverter&) = delete;
    FormatConverter& operator=(const FormatConverter&) = delete;

    // Starts a new stream from stereo at `inputRate` to `sampleRate` and `channels` (1 or 2).
    bool reset(int sampleRate, int channels, std::string* error = nullptr,
               int inputRate = kOutputRate);
    // Converts `frames` stereo frames (none with `last`), handing the result to `out`.
    void convert(const float* stereo, int frames, bool last, const Sink& out);
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    SRC_STATE* state_ = nullptr;
    int rate_ = kOutputRate;
    int inputRate_ = kOutputRate;
    int channels_ = kChannels;
    std::int64_t framesIn_ = 0;
    std::int64_t framesOut_ = 0;
    std::vector<float> mixed_;
    std::vector<float> converted_;
};

} // namespace platform::audio

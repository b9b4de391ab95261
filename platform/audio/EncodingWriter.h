#pragma once

#include "platform/audio/FormatConverter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct lame_global_struct;
struct twolame_options_struct;

namespace platform::audio {

// What the encoding chain writes: PCM, MPEG layer 2 (libtwolame) or MPEG layer 3 (LAME), at a
// rate and channel count, with the format record that goes into the file's fmt chunk as it is.
struct EncodingFormat {
    enum class Coding { Pcm, MpegLayer2, MpegLayer3 };
    Coding coding = Coding::Pcm;
    int sampleRate = kOutputRate;
    int channels = kChannels;
    int bitsPerSample = 16; // PCM
    int bitRateKbps = 0;    // MPEG
    std::vector<std::uint8_t> fmtChunk;
    int inputRate = kOutputRate; // the rate of the stereo written in (a file's own rate)
};

// The encoding chain's file: the engine's stereo at the output rate (or the format's input rate)
// goes in, a RIFF WAVE comes out whose fmt chunk is the format record, with a fact chunk (samples
// per channel) for the MPEG codings and the PCM or MPEG frames as data. The MPEG data begins with
// an info frame that says the encoder's delay and padding (LAME's tag for layer 3, its layer 2
// form of platform/audio/MpegInfoFrame.h), so that the sound decodes from its first sample. The
// sizes in the header and the info frame are written at the close; a file not closed holds its
// data but no valid sizes. For a writer thread.
class EncodingWriter {
public:
    EncodingWriter() = default;
    ~EncodingWriter();
    EncodingWriter(const EncodingWriter&) = delete;
    EncodingWriter& operator=(const EncodingWriter&) = delete;

    bool open(const std::filesystem::path& path, const EncodingFormat& format,
              std::string* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    // Appends interleaved stereo frames at the output rate. False after a write or coding error
    // (the error is kept for the close).
    bool write(const float* stereo, int frames);
    // Drains the encoder, writes the sizes and closes; false with the first error met.
    bool close(std::string* error = nullptr);
    // Frames (per channel, at the format's rate) coded so far.
    std::int64_t framesCoded() const { return framesCoded_; }

private:
    void code(const float* interleaved, int frames);
    bool put(const void* data, std::size_t bytes);
    // `bytes` of layer 2 frames in coded_, after the info frame's room when they are the first.
    void putLayer2(std::size_t bytes);
    // The layer 2 stream drained and its info frame filled in.
    void closeLayer2();
    void release();

    int fd_ = -1;
    EncodingFormat format_;
    FormatConverter converter_;
    lame_global_struct* lame_ = nullptr;
    twolame_options_struct* twolame_ = nullptr;
    std::int64_t headerBytes_ = 0;
    std::int64_t factAt_ = 0;
    std::int64_t dataBytes_ = 0;
    std::int64_t framesCoded_ = 0;
    std::int64_t mpegFrames_ = 0;     // layer 2 frames after the info frame
    std::int64_t infoFrameBytes_ = 0; // 0: the stream has no info frame
    std::array<unsigned char, 4> firstHeader_{};
    std::string error_;
    std::vector<unsigned char> coded_;
    std::vector<std::int16_t> pcm16_;
    std::vector<std::uint8_t> pcm8_;
    std::vector<float> left_, right_;
};

} // namespace platform::audio

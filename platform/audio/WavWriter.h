#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::audio {

// Writes 16-bit PCM WAV as it comes, rewriting the RIFF and data sizes after every block, so
// the file is a valid, playable WAV at every moment: a crash or a kill loses nothing written.
// Writes go straight to the kernel (no stdio buffer). Stops at the 4 GB limit of the format.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or empties) the file and writes the header.
    bool open(const std::filesystem::path& path, int sampleRate, int channels,
              std::string* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    // Appends interleaved float frames (clipped to 16 bit). False on a write error or at the
    // size limit; the file written so far stays valid.
    bool write(const float* interleaved, int frames);
    // Appends 16-bit frames as they are.
    bool writePcm16(const std::int16_t* interleaved, int frames);
    void close();
    std::int64_t framesWritten() const { return dataBytes_ / (2 * channels_); }

private:
    bool updateSizes();

    int fd_ = -1;
    int channels_ = 2;
    std::int64_t dataBytes_ = 0;
    std::vector<std::int16_t> pcm_;
};

} // namespace platform::audio

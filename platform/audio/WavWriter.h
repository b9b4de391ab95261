#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::audio {

// Writes 8- or 16-bit PCM WAV as it comes, rewriting the RIFF and data sizes after every block, so
// the file is a valid, playable WAV at every moment: a crash or a kill loses nothing written.
// Writes go straight to the kernel (no stdio buffer). Stops at the 4 GB limit of the format.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or empties) the file and writes the header of 16-bit PCM.
    bool open(const std::filesystem::path& path, int sampleRate, int channels,
              std::string* error = nullptr) {
        return open(path, sampleRate, channels, 16, error);
    }
    // The same with 8 (unsigned, as WAV keeps it) or 16 bits per sample.
    bool open(const std::filesystem::path& path, int sampleRate, int channels, int bitsPerSample,
              std::string* error);
    bool isOpen() const { return fd_ >= 0; }
    // Appends interleaved float frames (clipped to the sample size). False on a write error or at
    // the size limit; the file written so far stays valid.
    bool write(const float* interleaved, int frames);
    // Appends 16-bit frames as they are (a 16-bit file only).
    bool writePcm16(const std::int16_t* interleaved, int frames);
    void close();
    std::int64_t framesWritten() const { return dataBytes_ / (bytesPerSample_ * channels_); }

private:
    bool writeBytes(const void* data, std::int64_t bytes);
    bool updateSizes();

    int fd_ = -1;
    int channels_ = 2;
    int bytesPerSample_ = 2;
    std::int64_t dataBytes_ = 0;
    std::vector<std::int16_t> pcm_;
    std::vector<std::uint8_t> pcm8_;
};

} // namespace platform::audio

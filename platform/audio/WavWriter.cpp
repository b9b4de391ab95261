/*
 * Turns float or 16-bit frames into PCM on disk behind a 44-byte header. open() lays down the
 * header with zero data, then write() converts into a scratch buffer and passes it through
 * writeBytes(), which puts it after the data so far and has updateSizes() patch the header.
 * dataBytes_ ties these together: it is the write position, the size in the header and the source
 * of framesWritten().
 */
#include "platform/audio/WavWriter.h"

#include "platform/Files.h"
#include "platform/LittleEndian.h"
#include "platform/audio/AudioFormat.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {
constexpr std::int64_t kHeaderBytes = 44;
// Leaves room for the header, so 36 + dataBytes_ in updateSizes() still fits its 32-bit field.
constexpr std::int64_t kMaxData = 0xFFFFFFFFll - kHeaderBytes;
} // namespace

WavWriter::~WavWriter() {
    close();
}

bool WavWriter::open(const std::filesystem::path& path, int sampleRate, int channels,
                     int bitsPerSample, std::string* error) {
    close();
    if ((bitsPerSample != 8 && bitsPerSample != 16) || channels < 1 || channels > 2 ||
        sampleRate <= 0) {
        if (error)
            *error = "no PCM layout of ours: " + std::to_string(sampleRate) + " Hz, " +
                     std::to_string(bitsPerSample) + " bit, " + std::to_string(channels) +
                     " channels";
        return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    channels_ = channels;
    bytesPerSample_ = bitsPerSample / 8;
    dataBytes_ = 0;
    // Bytes per frame: 16-bit stereo gives 2 * 2 = 4, and at 44100 Hz a byte rate of 176400.
    const auto blockAlign = static_cast<std::uint32_t>(channels * bytesPerSample_);
    unsigned char h[kHeaderBytes] = {};
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 while there is no data.
    put32(h + 4, 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, static_cast<std::uint32_t>(channels));
    put32(h + 24, static_cast<std::uint32_t>(sampleRate));
    put32(h + 28, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(h + 32, blockAlign);
    put16(h + 34, static_cast<std::uint32_t>(bitsPerSample));
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, 0);
    if (!platform::writeAllAt(fd_, h, sizeof h, 0)) {
        // The error text is taken before close(), which could change errno.
        if (error)
            *error = std::strerror(errno);
        close();
        return false;
    }
    return true;
}

bool WavWriter::write(const float* interleaved, int frames) {
    const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    if (bytesPerSample_ == 1) {
        if (fd_ < 0)
            return false;
        if (pcm8_.size() < n)
            pcm8_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            pcm8_[i] = toPcm8(interleaved[i]);
        return writeBytes(pcm8_.data(), static_cast<std::int64_t>(n));
    }
    // The scratch buffer only grows, so blocks of a steady size allocate once.
    if (pcm_.size() < n)
        pcm_.resize(n);
    toPcm16(interleaved, pcm_.data(), n);
    return writePcm16(pcm_.data(), frames);
}

bool WavWriter::writePcm16(const std::int16_t* interleaved, int frames) {
    if (fd_ < 0 || bytesPerSample_ != 2)
        return false;
    return writeBytes(interleaved, static_cast<std::int64_t>(frames) * channels_ * 2);
}

bool WavWriter::writeBytes(const void* data, std::int64_t bytes) {
    if (dataBytes_ + bytes > kMaxData)
        return false;
    // The offset comes from dataBytes_, which advances only after a full write, so a failed block
    // is not counted and the next one starts at the same place.
    if (!platform::writeAllAt(fd_, data, static_cast<std::size_t>(bytes),
                              kHeaderBytes + dataBytes_))
        return false;
    dataBytes_ += bytes;
    return updateSizes();
}

bool WavWriter::updateSizes() {
    unsigned char riff[4], data[4];
    put32(riff, static_cast<std::uint32_t>(36 + dataBytes_));
    put32(data, static_cast<std::uint32_t>(dataBytes_));
    // After 100 frames of 16-bit stereo, offset 4 gets 436 and offset 40 gets 400.
    return platform::writeAllAt(fd_, riff, 4, 4) && platform::writeAllAt(fd_, data, 4, 40);
}

void WavWriter::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace platform::audio

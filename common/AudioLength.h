#pragma once

#include "common/TagBytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Playing length of a library file: PCM WAV through libsndfile, MPEG layer 2 and 3 files and
// MPEG data inside WAV (format tags 0x50, 0x55) through libmpg123 with a full frame scan, so a
// VBR file measures exactly. An ID3v2 tag at the start, and an ID3v1 tag or the trailer tag at
// the end, are not audio.
namespace common {

inline constexpr const char* kCantOpenAudioFile = "Cant open audio file to read length";

// Random access to the bytes of one file or one buffer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Up to `n` bytes from `offset`; the count read, 0 at the end, -1 on an error.
    virtual long long read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(ByteView bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    long long read(std::uint64_t offset, void* buffer, std::size_t n) override;

private:
    ByteView bytes_;
};

// Length in milliseconds; nullopt when the bytes are no audio the station plays.
std::optional<std::int64_t> measureAudioMilliseconds(ByteSource& source);

// Milliseconds to mm:ss.t (whole tenths, the rest dropped). A length of an hour or more reads
// "59:59.9", the largest run time the text holds, never its minutes and seconds alone.
std::string lengthTextFromMilliseconds(std::int64_t milliseconds);

struct AudioLength {
    std::string text = "00:00.0";  // mm:ss.t
    std::int32_t milliseconds = 0; // the measured length; 0 when the file could not be read
    bool ok = false;               // false: show kCantOpenAudioFile
};

AudioLength GetLengthOfAudioFile(const std::filesystem::path& file);

} // namespace common

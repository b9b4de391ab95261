#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Reads the raw sample bytes of a PCM wave file by frame, for drawing: the editors' views need
// the file's own 8- or 16-bit values, where the decks deliver float. Only what the views draw
// is accepted: format tag 1, 8 or 16 bits, one or two channels. A data chunk that claims more
// than the file holds is cut to what is there, so a truncated file opens at its true length.
namespace common {

struct PcmWaveInfo {
    std::uint16_t formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::int64_t dataOffset = 0;
    std::int64_t dataBytes = 0;
    std::int64_t fileBytes = 0;
    int frameBytes() const { return channels * bitsPerSample / 8; }
    std::int64_t frames() const { return frameBytes() > 0 ? dataBytes / frameBytes() : 0; }
    // What the views can draw directly.
    bool drawable() const {
        return formatTag == 1 && (bitsPerSample == 8 || bitsPerSample == 16) &&
               (channels == 1 || channels == 2) && sampleRate > 0;
    }
};

// The header of a RIFF WAVE file; false (with the reason) when it is no RIFF WAVE file or has
// no format or data chunk.
bool readWaveHeader(const std::filesystem::path& path, PcmWaveInfo& info, std::string* error);

class PcmFrameReader {
public:
    PcmFrameReader() = default;
    ~PcmFrameReader();
    PcmFrameReader(const PcmFrameReader&) = delete;
    PcmFrameReader& operator=(const PcmFrameReader&) = delete;

    // Opens a drawable PCM file; false with a reason otherwise ("not PCM", "24 bits"...).
    bool open(const std::filesystem::path& path, std::string* error = nullptr);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const PcmWaveInfo& info() const { return info_; }
    std::int64_t totalFrames() const { return info_.frames(); }

    // Reads up to `frames` frames from frame `first` into `out` (frameBytes() each). Returns
    // the frames read: fewer at the end of the data, 0 past it or on a read error.
    std::int64_t read(std::int64_t first, std::int64_t frames, std::uint8_t* out);

private:
    std::FILE* file_ = nullptr;
    PcmWaveInfo info_;
};

// The 44-byte header of a PCM wave of `info`'s layout holding `dataBytes` of samples (sizes
// beyond 4 GB are held at the 32-bit maximum).
std::array<std::uint8_t, 44> pcmWaveHeader(const PcmWaveInfo& info, std::uint64_t dataBytes);

// Writes `count` frames from frame `first` of the reader's open file as a PCM wave of the same
// layout: into `temporary` first, which then takes the name `target` (replacing it in one step),
// so the target is always either the old file or the whole new one. `change`, when given, is
// applied to every block of sample bytes before it is written. On any failure the temporary
// file is removed, the target is left as it was and `error` says "Can't write to file, disk
// full ?".
using SampleBlockChange = std::function<void(std::uint8_t* bytes, std::size_t size)>;
bool writePcmRange(PcmFrameReader& reader, std::int64_t first, std::int64_t count,
                   const std::filesystem::path& temporary, const std::filesystem::path& target,
                   std::string* error, const SampleBlockChange& change = {});

} // namespace common

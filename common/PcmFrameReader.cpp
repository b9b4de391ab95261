/*
 * Finds the samples of a RIFF WAVE file, hands them out by frame and writes a range of them as a
 * new wave file. Opening a reader first runs the header scan, which uses and closes a file handle
 * of its own, and then opens a second handle that is kept until close. The layout is stored only
 * once that handle is open, and reading relies on both. The range writer pulls blocks through an
 * open reader and puts a freshly built header in front of them.
 */
#include "common/PcmFrameReader.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace common {

namespace {

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

} // namespace

// Walks the chunks from byte 12 to the first data chunk, so a format chunk that comes after the
// data counts as absent. `info` is reset first and filled on the way: after a failure it can hold
// some of the values, so use it only on true.
bool readWaveHeader(const std::filesystem::path& path, PcmWaveInfo& info, std::string* error) {
    info = {};
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        setError(error, "cannot read " + path.string() + ": " + ec.message());
        return false;
    }
    info.fileBytes = static_cast<std::int64_t>(size);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        setError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    std::array<std::uint8_t, 12> riff{};
    bool ok = std::fread(riff.data(), 1, riff.size(), f) == riff.size() &&
              std::memcmp(riff.data(), "RIFF", 4) == 0 &&
              std::memcmp(riff.data() + 8, "WAVE", 4) == 0;
    if (!ok) {
        std::fclose(f);
        setError(error, path.filename().string() + " is not a RIFF WAVE file");
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::int64_t at = 12;
    // `at` is the start of a chunk's 8-byte head. The test also keeps dataOffset within the file,
    // so dataBytes cannot come out negative. `at` grows by at least 8 a pass, which ends the loop
    // even on chunks of size 0.
    while (!haveData && at + 8 <= info.fileBytes) {
        std::array<std::uint8_t, 8> head{};
        if (fseeko(f, static_cast<off_t>(at), SEEK_SET) != 0 ||
            std::fread(head.data(), 1, head.size(), f) != head.size())
            break;
        const std::int64_t chunkBytes = platform::le32(head.data() + 4);
        // A format chunk under 16 bytes is passed over like an unknown one. Of a longer one only
        // the first 16 bytes are read; the step to the next chunk skips the rest.
        if (std::memcmp(head.data(), "fmt ", 4) == 0 && chunkBytes >= 16) {
            std::array<std::uint8_t, 16> fmt{};
            if (std::fread(fmt.data(), 1, fmt.size(), f) != fmt.size())
                break;
            info.formatTag = platform::le16(fmt.data());
            info.channels = platform::le16(fmt.data() + 2);
            info.sampleRate = static_cast<int>(platform::le32(fmt.data() + 4));
            info.bitsPerSample = platform::le16(fmt.data() + 14);
            haveFormat = true;
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            info.dataOffset = at + 8;
            // With 1044 bytes in the file, data from byte 44 and a claimed size of 4000, dataBytes
            // becomes 1000.
            info.dataBytes = std::min(chunkBytes, info.fileBytes - info.dataOffset);
            haveData = true;
        }
        // Chunks start at even offsets: one at 12 holding 5 bytes puts the next at 12 + 8 + 5 + 1
        // = 26.
        at += 8 + chunkBytes + (chunkBytes & 1);
    }
    std::fclose(f);
    if (!haveFormat || !haveData) {
        setError(error, path.filename().string() + " has no " + (haveFormat ? "data" : "format") +
                            " chunk");
        return false;
    }
    return true;
}

PcmFrameReader::~PcmFrameReader() {
    close();
}

bool PcmFrameReader::open(const std::filesystem::path& path, std::string* error) {
    // The earlier file goes first, so a failed open leaves the reader closed and not on the old
    // file.
    close();
    PcmWaveInfo info;
    if (!readWaveHeader(path, info, error))
        return false;
    if (!info.drawable()) {
        setError(error, path.filename().string() +
                            " is not 8- or 16-bit PCM of one or two channels" + " (format " +
                            std::to_string(info.formatTag) + ", " +
                            std::to_string(info.bitsPerSample) + " bits, " +
                            std::to_string(info.channels) + " channels)");
        return false;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        setError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    info_ = info;
    return true;
}

void PcmFrameReader::close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    info_ = {};
}

std::int64_t PcmFrameReader::read(std::int64_t first, std::int64_t frames, std::uint8_t* out) {
    if (!file_ || first < 0 || frames <= 0 || first >= info_.frames())
        return 0;
    // With 1000 frames in the file, a request for 200 from frame 900 is cut to 100. `out` must
    // have room for the frames asked for, at frameBytes() each.
    frames = std::min(frames, info_.frames() - first);
    const std::int64_t bytes = frames * info_.frameBytes();
    if (fseeko(file_, static_cast<off_t>(info_.dataOffset + first * info_.frameBytes()),
               SEEK_SET) != 0)
        return 0;
    const std::size_t got = std::fread(out, 1, static_cast<std::size_t>(bytes), file_);
    // A frame read only in part is not counted: 398 bytes of 4-byte frames give 99. The division
    // is sound because open accepts only layouts with a frame size above 0.
    return static_cast<std::int64_t>(got) / info_.frameBytes();
}

namespace {

void putLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void putLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// A multiple of 1, 2 and 4, the frame sizes a reader can have, so a block is used to its end:
// 16383 frames of 4 bytes.
constexpr std::int64_t kRangeBlockBytes = 65532;

} // namespace

std::array<std::uint8_t, 44> pcmWaveHeader(const PcmWaveInfo& info, std::uint64_t dataBytes) {
    std::array<std::uint8_t, 44> bytes{};
    std::uint8_t* header = bytes.data();
    std::memcpy(header, "RIFF", 4);
    // The RIFF size counts what follows its own field, the other 36 header bytes and the samples:
    // 1000 sample bytes give 1036.
    putLe32(header + 4,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(36 + dataBytes, 0xFFFFFFFFu)));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putLe32(header + 16, 16);
    putLe16(header + 20, 1);
    putLe16(header + 22, static_cast<std::uint16_t>(info.channels));
    putLe32(header + 24, static_cast<std::uint32_t>(info.sampleRate));
    putLe32(header + 28, static_cast<std::uint32_t>(info.sampleRate * info.frameBytes()));
    putLe16(header + 32, static_cast<std::uint16_t>(info.frameBytes()));
    putLe16(header + 34, static_cast<std::uint16_t>(info.bitsPerSample));
    std::memcpy(header + 36, "data", 4);
    putLe32(header + 40,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes, 0xFFFFFFFFu)));
    return bytes;
}

// `temporary` must lie on the same file system as `target`, since rename does not move a file
// between two. A count of 0 gives a wave of the header alone.
bool writePcmRange(PcmFrameReader& reader, std::int64_t first, std::int64_t count,
                   const std::filesystem::path& temporary, const std::filesystem::path& target,
                   std::string* error, const SampleBlockChange& change) {
    const auto& info = reader.info();
    if (!reader.isOpen() || info.frameBytes() <= 0 || first < 0 || count < 0) {
        if (error)
            *error = "no PCM wave open to write from";
        return false;
    }
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        if (error)
            *error = "cannot write " + target.string();
        return false;
    }
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(count) * info.frameBytes();
    const auto header = pcmWaveHeader(info, dataBytes);
    bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    const std::int64_t blockFrames = kRangeBlockBytes / info.frameBytes();
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockFrames * info.frameBytes()));
    for (std::int64_t at = first; ok && at < first + count;) {
        const std::int64_t got =
            reader.read(at, std::min(blockFrames, first + count - at), block.data());
        // A range that runs past the end of the data ends up here as well: the whole write fails,
        // and no shorter file is kept.
        if (got <= 0) {
            ok = false;
            break;
        }
        const auto bytes = static_cast<std::size_t>(got * info.frameBytes());
        // `change` works in place on whole frames, block after block in file order, and cannot
        // alter the number of bytes written.
        if (change)
            change(block.data(), bytes);
        ok = std::fwrite(block.data(), 1, bytes, out) == bytes;
        at += got;
    }
    // Closing writes out what is still buffered, so a full disk may show only here. It stands
    // before `&& ok` so that the file is closed after an earlier failure too, and before the
    // rename so that only a complete file takes the target's name.
    ok = std::fclose(out) == 0 && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temporary, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        if (error)
            *error = "Can't write to file, disk full ?";
        return false;
    }
    return true;
}

} // namespace common

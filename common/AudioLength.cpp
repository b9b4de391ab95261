#include "common/AudioLength.h"

#include "common/TimeText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mpg123.h>
#include <sndfile.h>

namespace common {

namespace {

// A byte range [begin, end) of a source, read sequentially with seeks, as the decoders want.
struct Window {
    ByteSource* source;
    std::uint64_t begin;
    std::uint64_t end;
    std::uint64_t pos = 0; // relative to begin

    std::uint64_t length() const { return end - begin; }
    long long read(void* buffer, std::size_t n) {
        const std::uint64_t left = length() - std::min(pos, length());
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, left));
        if (want == 0)
            return 0;
        const long long got = source->read(begin + pos, buffer, want);
        if (got > 0)
            pos += static_cast<std::uint64_t>(got);
        return got;
    }
    long long seek(long long offset, int whence) {
        long long base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<long long>(pos);
        else if (whence == SEEK_END)
            base = static_cast<long long>(length());
        else if (whence != SEEK_SET)
            return -1;
        if (offset > 0 && base > std::numeric_limits<long long>::max() - offset)
            return -1;
        const long long target = base + offset;
        if (target < 0)
            return -1;
        pos = static_cast<std::uint64_t>(target);
        return target;
    }
};

std::uint32_t le32(const unsigned char* b) {
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
}

// Drops the tags that end a file: the ID3v1 tag and the trailer tag, in either order.
std::uint64_t endWithoutTrailingTags(ByteSource& s, std::uint64_t begin, std::uint64_t end) {
    for (int round = 0; round < 4; ++round) {
        unsigned char mark[4];
        if (end - begin >= 400 && readExact(s, end - 400, mark, 4) &&
            std::memcmp(mark, "VLMR", 4) == 0) {
            end -= 400;
            continue;
        }
        if (end - begin >= 128 && readExact(s, end - 128, mark, 3) &&
            std::memcmp(mark, "TAG", 3) == 0) {
            end -= 128;
            continue;
        }
        break;
    }
    return end;
}

// Skips an ID3v2 tag at the start of an MPEG file (header, size, optional footer).
std::uint64_t beginAfterId3v2(ByteSource& s, std::uint64_t begin, std::uint64_t end) {
    unsigned char h[10];
    if (end - begin < 10 || !readExact(s, begin, h, 10) || std::memcmp(h, "ID3", 3) != 0)
        return begin;
    const std::uint64_t size = (std::uint64_t(h[6] & 0x7F) << 21) |
                               (std::uint64_t(h[7] & 0x7F) << 14) |
                               (std::uint64_t(h[8] & 0x7F) << 7) | std::uint64_t(h[9] & 0x7F);
    const std::uint64_t skip = 10 + size + ((h[5] & 0x10) ? 10 : 0);
    return begin + std::min(skip, end - begin);
}

struct Mpg123Deleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

ssize_t mpgRead(void* handle, void* buffer, size_t n) {
    return static_cast<ssize_t>(static_cast<Window*>(handle)->read(buffer, n));
}
off_t mpgSeek(void* handle, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<Window*>(handle)->seek(offset, whence));
}

std::optional<std::int64_t> mpegMilliseconds(Window window) {
    if (window.length() == 0)
        return std::nullopt;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, Mpg123Deleter> mh(mpg123_new(nullptr, &err));
    if (!mh)
        return std::nullopt;
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_replace_reader_handle(mh.get(), mpgRead, mpgSeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh.get(), &window) != MPG123_OK)
        return std::nullopt;
    // The full scan parses every frame: exact for VBR files whatever their header claims.
    if (mpg123_scan(mh.get()) != MPG123_OK)
        return std::nullopt;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return std::nullopt;
    const off_t samples = mpg123_length(mh.get());
    if (samples <= 0)
        return std::nullopt;
    return static_cast<std::int64_t>(samples) * 1000 / rate;
}

sf_count_t sfLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Window*>(user)->length());
}
sf_count_t sfSeek(sf_count_t offset, int whence, void* user) {
    return static_cast<Window*>(user)->seek(offset, whence);
}
sf_count_t sfRead(void* ptr, sf_count_t count, void* user) {
    if (count <= 0)
        return 0;
    const long long got = static_cast<Window*>(user)->read(ptr, static_cast<std::size_t>(count));
    return got < 0 ? 0 : got;
}
sf_count_t sfWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t sfTell(void* user) {
    return static_cast<sf_count_t>(static_cast<Window*>(user)->pos);
}

std::optional<std::int64_t> pcmMilliseconds(ByteSource& source) {
    SF_VIRTUAL_IO io{sfLength, sfSeek, sfRead, sfWrite, sfTell};
    Window window{&source, 0, source.size()};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &window);
    if (!sf)
        return std::nullopt;
    sf_close(sf);
    if (info.samplerate <= 0 || info.frames < 0)
        return std::nullopt;
    return static_cast<std::int64_t>(info.frames) * 1000 / info.samplerate;
}

struct RiffLayout {
    bool isWave = false;
    std::optional<std::uint16_t> formatTag;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> data; // begin, end (clipped)
};

RiffLayout readRiff(ByteSource& s) {
    RiffLayout layout;
    unsigned char h[12];
    if (!readExact(s, 0, h, 12) || std::memcmp(h, "RIFF", 4) != 0 ||
        std::memcmp(h + 8, "WAVE", 4) != 0)
        return layout;
    layout.isWave = true;
    std::uint64_t at = 12;
    // A damaged file cannot make the walk loop: every step moves forward by at least 8 bytes.
    for (int chunks = 0; chunks < 100000 && at + 8 <= s.size(); ++chunks) {
        unsigned char c[8];
        if (!readExact(s, at, c, 8))
            break;
        const std::uint64_t len = le32(c + 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(c, "fmt ", 4) == 0 && !layout.formatTag) {
            unsigned char tag[2];
            if (len >= 2 && readExact(s, body, tag, 2))
                layout.formatTag = static_cast<std::uint16_t>(tag[0] | (tag[1] << 8));
        } else if (std::memcmp(c, "data", 4) == 0 && !layout.data) {
            layout.data = std::make_pair(body, std::min(body + len, s.size()));
        }
        if (layout.formatTag && layout.data)
            break;
        at = body + len + (len & 1);
    }
    return layout;
}

} // namespace

std::optional<std::int64_t> measureAudioMilliseconds(ByteSource& source) {
    const RiffLayout riff = readRiff(source);
    if (riff.isWave) {
        if (riff.formatTag && (*riff.formatTag == 0x50 || *riff.formatTag == 0x55)) {
            if (!riff.data)
                return std::nullopt;
            auto [begin, end] = *riff.data;
            if (end == source.size())
                end = endWithoutTrailingTags(source, begin, end);
            return mpegMilliseconds(Window{&source, begin, end});
        }
        return pcmMilliseconds(source);
    }
    std::uint64_t end = endWithoutTrailingTags(source, 0, source.size());
    std::uint64_t begin = beginAfterId3v2(source, 0, end);
    return mpegMilliseconds(Window{&source, begin, end});
}

std::string lengthTextFromMilliseconds(std::int64_t milliseconds) {
    const std::int64_t tenths = std::max<std::int64_t>(0, milliseconds / 100);
    if (tenths >= 36000)
        return "59:59.9";
    return TenthsToRunTime(static_cast<std::int32_t>(tenths)).substr(3, 7);
}

AudioLength GetLengthOfAudioFile(const std::filesystem::path& file) {
    AudioLength result;
    FileByteSource source(file);
    if (!source.ok())
        return result;
    const auto ms = measureAudioMilliseconds(source);
    if (!ms)
        return result;
    result.ok = true;
    result.milliseconds = static_cast<std::int32_t>(
        std::min<std::int64_t>(*ms, std::numeric_limits<std::int32_t>::max()));
    result.text = lengthTextFromMilliseconds(*ms);
    return result;
}

} // namespace common

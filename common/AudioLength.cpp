#include "common/AudioLength.h"

#include "common/TimeText.h"
#include "platform/LittleEndian.h"
#include "platform/audio/MpegInfoFrame.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mpg123.h>
#include <sndfile.h>
#include <vector>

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

// One MPEG audio frame header, as far as the check for a real stream needs it.
struct MpegFrameHeader {
    int version;    // 1, 2, or 25 for MPEG 2.5
    int layer;      // 1 to 3
    int sampleRate; // Hz
    bool mono;
    bool crc;
    std::size_t bytes; // the whole frame, header included
};

std::optional<MpegFrameHeader> mpegFrameHeader(const unsigned char* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (h[1] >> 3) & 3;
    const int layerBits = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Reserved values, and free-format frames, whose length no header tells.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3 || (h[3] & 3) == 2)
        return std::nullopt;
    static constexpr int kKbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    MpegFrameHeader f{};
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    f.sampleRate = kRates[rateIndex] / (f.version == 1 ? 1 : f.version == 2 ? 2 : 4);
    f.mono = (h[3] >> 6) == 3;
    f.crc = (h[1] & 1) == 0;
    const long bitrate = kKbps[f.version == 1 ? 0 : 1][f.layer - 1][bitrateIndex] * 1000L;
    const int padding = (h[2] >> 1) & 1;
    if (f.layer == 1)
        f.bytes = static_cast<std::size_t>((12 * bitrate / f.sampleRate + padding) * 4);
    else if (f.layer == 3 && f.version != 1)
        f.bytes = static_cast<std::size_t>(72 * bitrate / f.sampleRate + padding);
    else
        f.bytes = static_cast<std::size_t>(144 * bitrate / f.sampleRate + padding);
    return f;
}

bool sameStream(const MpegFrameHeader& a, const MpegFrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate &&
           a.mono == b.mono;
}

// The first frame of a layer 3 stream may carry a VBR header ("Xing", "Info" or "VBRI") after
// its side information: an encoder wrote it, so the stream is real even when it is short.
bool hasVbrHeader(const unsigned char* frame, const MpegFrameHeader& f) {
    if (f.layer != 3)
        return false;
    const std::size_t sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const std::size_t xing = 4 + (f.crc ? 2 : 0) + sideInfo;
    if (xing + 4 <= f.bytes &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0))
        return true;
    return 36 + 4 <= f.bytes && std::memcmp(frame + 36, "VBRI", 4) == 0;
}

// Frames of one stream that must follow one another, each header where the frame before it
// ends, before the bytes count as MPEG audio. A lenient decoder also takes one or two chance
// frame headers inside PCM, AAC or tag bytes for a stream and reports a length of a fraction of
// a second; four chained frames of one layer, rate and channel count do not happen by chance.
constexpr int kFramesOfARun = 4;
// How far into the audio the first frame is looked for: junk before it (a damaged tag, the
// tail of a cut file) is skipped, as the decoder skips it.
constexpr std::size_t kFrameSearchBytes = 64 * 1024;
constexpr std::size_t kLargestFrame = 2881; // layer 2, 160 kbit/s at 8 kHz, padded

// Where the MPEG stream in [begin, end) starts: the first frame that begins a run of
// kFramesOfARun chained frames of one stream, or carries a VBR header. nullopt: no MPEG audio.
std::optional<std::uint64_t> mpegStreamStart(ByteSource& s, std::uint64_t begin,
                                             std::uint64_t end) {
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(end - begin, kFrameSearchBytes + kFramesOfARun * kLargestFrame));
    std::vector<unsigned char> bytes(want);
    if (want < 4 || !readExact(s, begin, bytes.data(), want))
        return std::nullopt;
    const std::size_t searchEnd = std::min(want - 3, kFrameSearchBytes);
    for (std::size_t p = 0; p < searchEnd; ++p) {
        const auto first = mpegFrameHeader(&bytes[p]);
        if (!first)
            continue;
        if (p + first->bytes <= want && hasVbrHeader(&bytes[p], *first))
            return begin + p;
        std::size_t at = p;
        int chained = 1;
        for (auto f = first; chained < kFramesOfARun; ++chained) {
            at += f->bytes;
            if (at + 4 > want)
                break;
            f = mpegFrameHeader(&bytes[at]);
            if (!f || !sameStream(*f, *first))
                break;
        }
        if (chained == kFramesOfARun)
            return begin + p;
    }
    return std::nullopt;
}

std::optional<std::int64_t> mpegMilliseconds(Window window) {
    if (window.length() == 0)
        return std::nullopt;
    const auto start = mpegStreamStart(*window.source, window.begin, window.end);
    if (!start)
        return std::nullopt;
    window.begin = *start;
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
    off_t samples = mpg123_length(mh.get());
    // A layer 2 stream of the station's says in its first frame what of it is the encoder's
    // silence (layer 3 streams say it in LAME's tag, which the library honours itself).
    unsigned char first[256];
    const auto head =
        static_cast<std::size_t>(std::min<std::uint64_t>(window.length(), sizeof first));
    if (readExact(*window.source, window.begin, first, head))
        if (const auto gap = platform::audio::readLayer2InfoFrame(first, head))
            samples = static_cast<off_t>(gap->samples());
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

std::optional<std::int64_t> pcmMilliseconds(Window window) {
    SF_VIRTUAL_IO io{sfLength, sfSeek, sfRead, sfWrite, sfTell};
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
    std::uint64_t dataDeclared = 0;                              // the data chunk's own length
    std::uint32_t bytesPerSecond = 0; // the format's average, 0 when not stated
    bool endsInsideAChunk = false;    // no data chunk, and the file ends inside another chunk
};

RiffLayout readRiff(ByteSource& s, std::uint64_t begin) {
    RiffLayout layout;
    unsigned char h[12];
    if (!readExact(s, begin, h, 12) || std::memcmp(h, "RIFF", 4) != 0 ||
        std::memcmp(h + 8, "WAVE", 4) != 0)
        return layout;
    layout.isWave = true;
    std::uint64_t at = begin + 12;
    // A damaged file cannot make the walk loop: every step moves forward by at least 8 bytes.
    for (int chunks = 0; chunks < 100000 && at + 8 <= s.size(); ++chunks) {
        unsigned char c[8];
        if (!readExact(s, at, c, 8))
            break;
        const std::uint64_t len = platform::le32(c + 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(c, "fmt ", 4) == 0 && !layout.formatTag) {
            unsigned char tag[2];
            if (len >= 2 && readExact(s, body, tag, 2))
                layout.formatTag = static_cast<std::uint16_t>(tag[0] | (tag[1] << 8));
            unsigned char rate[4];
            if (len >= 12 && readExact(s, body + 8, rate, 4))
                layout.bytesPerSecond = platform::le32(rate);
        } else if (std::memcmp(c, "data", 4) == 0 && !layout.data) {
            layout.data = std::make_pair(body, std::min(body + len, s.size()));
            layout.dataDeclared = len;
        }
        if (layout.formatTag && layout.data)
            break;
        at = body + len + (len & 1);
    }
    // The walk stops where the file ends: past a chunk's end, or with bytes too few for the
    // next chunk's header, when the file was cut off inside it (a missing pad byte aside).
    if (!layout.data && at + 8 > s.size() && at != s.size() && at != s.size() + 1)
        layout.endsInsideAChunk = true;
    return layout;
}

// Sound files libsndfile reads whole that do not start "RIFF....WAVE": the 64-bit WAV forms
// (RF64, Sony Wave64), big-endian WAV (RIFX) and AIFF. Their PCM bytes must never reach the MPEG
// decoder, which would take chance frame headers in them for a short stream.
bool isOtherSoundFile(ByteSource& s, std::uint64_t begin) {
    static constexpr unsigned char kWave64Riff[16] = {
        'r', 'i', 'f', 'f', 0x2E, 0x91, 0xCF, 0x11, 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
    unsigned char h[16];
    if (!readExact(s, begin, h, sizeof h))
        return false;
    if ((std::memcmp(h, "RF64", 4) == 0 || std::memcmp(h, "RIFX", 4) == 0) &&
        std::memcmp(h + 8, "WAVE", 4) == 0)
        return true;
    if (std::memcmp(h, "FORM", 4) == 0 &&
        (std::memcmp(h + 8, "AIFF", 4) == 0 || std::memcmp(h + 8, "AIFC", 4) == 0))
        return true;
    return std::memcmp(h, kWave64Riff, sizeof kWave64Riff) == 0;
}

// The length of the sound file that starts at `begin`: a RIFF WAVE file (PCM through
// libsndfile, MPEG data through the MPEG decoder) or one of the other files libsndfile reads.
// The outer nullopt: no sound file starts there; the inner one: it does, but cannot be measured.
std::optional<std::optional<std::int64_t>> soundFileMilliseconds(ByteSource& source,
                                                                 std::uint64_t begin) {
    const RiffLayout riff = readRiff(source, begin);
    if (riff.isWave) {
        if (riff.formatTag && (*riff.formatTag == 0x50 || *riff.formatTag == 0x55)) {
            if (!riff.data)
                return std::optional<std::int64_t>();
            auto [dataBegin, dataEnd] = *riff.data;
            if (dataEnd == source.size())
                dataEnd = endWithoutTrailingTags(source, dataBegin, dataEnd);
            return mpegMilliseconds(Window{&source, dataBegin, dataEnd});
        }
        return pcmMilliseconds(Window{&source, begin, source.size()});
    }
    if (isOtherSoundFile(source, begin))
        return pcmMilliseconds(Window{&source, begin, source.size()});
    return std::nullopt;
}

} // namespace

std::optional<WaveDataHeld> waveDataHeld(ByteSource& source) {
    const RiffLayout riff = readRiff(source, 0);
    if (!riff.isWave || (!riff.data && !riff.endsInsideAChunk))
        return std::nullopt;
    WaveDataHeld held;
    if (!riff.data) {
        held.headerCut = true;
        return held;
    }
    held.declared = riff.dataDeclared;
    held.held = riff.data->second - riff.data->first;
    held.bytesPerSecond = riff.bytesPerSecond;
    // Writers that stream leave the length open (0 or all ones) until they finish.
    held.lengthOpen = riff.dataDeclared == 0 || riff.dataDeclared == 0xFFFFFFFFu;
    return held;
}

std::optional<std::int64_t> measureAudioMilliseconds(ByteSource& source) {
    if (const auto sound = soundFileMilliseconds(source, 0))
        return *sound;
    std::uint64_t end = endWithoutTrailingTags(source, 0, source.size());
    std::uint64_t begin = 0;
    // Some taggers add a tag in front of the old one instead of replacing it.
    for (int tags = 0; tags < 8; ++tags) {
        const std::uint64_t next = beginAfterId3v2(source, begin, end);
        if (next == begin)
            break;
        begin = next;
    }
    // Some taggers put an ID3v2 tag in front of a WAV file too.
    if (begin > 0)
        if (const auto sound = soundFileMilliseconds(source, begin))
            return *sound;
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

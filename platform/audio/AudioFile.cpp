#include "platform/audio/AudioFile.h"

#include "platform/audio/MpegInfoFrame.h"

#include <mpg123.h>
#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::audio {

namespace {

// A read-only window [begin, end) of an open file, so the decoders never see the tags around
// the audio. Reads go through pread: the window keeps its own position. The decoders ask for a
// few hundred bytes at a time (an MPEG frame, a chunk of PCM); the window reads ahead in large
// blocks, so that a length scan of an hour of MPEG or the decoding on storage that answers each
// read slowly costs a few hundred reads instead of a hundred thousand.
class FileRange {
public:
    static constexpr std::int64_t kReadAhead = 128 * 1024;
    // The system is asked to read this far past the block being read, in the background: the
    // reads after it find the file in memory even while the disk is slow to answer.
    static constexpr std::int64_t kAdviseAhead = 2 * 1024 * 1024;

    FileRange(int fd, std::int64_t begin, std::int64_t end) : fd_(fd), begin_(begin), end_(end) {
        // Played from start to end: the system's own read-ahead doubles.
        ::posix_fadvise(fd_, static_cast<off_t>(begin_), static_cast<off_t>(end_ - begin_),
                        POSIX_FADV_SEQUENTIAL);
    }
    FileRange(const FileRange&) = delete;
    FileRange& operator=(const FileRange&) = delete;
    ~FileRange() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    std::int64_t length() const { return end_ - begin_; }
    std::int64_t tell() const { return pos_; }

    std::int64_t read(void* out, std::int64_t n) {
        n = std::min(n, length() - pos_);
        if (n <= 0)
            return 0;
        auto* dst = static_cast<char*>(out);
        std::int64_t done = 0;
        while (done < n) {
            const std::int64_t at = pos_ + done;
            if (at >= bufAt_ && at < bufAt_ + bufLen_) {
                const std::int64_t take = std::min(n - done, bufAt_ + bufLen_ - at);
                std::memcpy(dst + done, buf_.data() + (at - bufAt_), static_cast<size_t>(take));
                done += take;
                continue;
            }
            if (n - done >= kReadAhead) {
                // A large read goes straight to the caller.
                const std::int64_t got = readAt(dst + done, n - done, at);
                if (got <= 0) {
                    if (got < 0 && done == 0)
                        return -1;
                    break;
                }
                done += got;
                continue;
            }
            adviseFrom(at + kReadAhead);
            buf_.resize(static_cast<std::size_t>(kReadAhead));
            bufAt_ = at;
            bufLen_ = 0;
            const std::int64_t got = readAt(buf_.data(), std::min(kReadAhead, length() - at), at);
            if (got <= 0) {
                if (got < 0 && done == 0)
                    return -1;
                break;
            }
            bufLen_ = got;
        }
        pos_ += done;
        return done;
    }

    std::int64_t seek(std::int64_t offset, int whence) {
        std::int64_t target = offset;
        if (whence == SEEK_CUR)
            target = pos_ + offset;
        if (whence == SEEK_END)
            target = length() + offset;
        if (target < 0)
            return -1;
        pos_ = target;
        return pos_;
    }

private:
    // Asks for the next kAdviseAhead bytes from `at` when less than half of them was asked
    // for already (a seek back asks again).
    void adviseFrom(std::int64_t at) {
        if (at >= length() || (at >= advisedFrom_ && advisedTo_ - at > kAdviseAhead / 2))
            return;
        const std::int64_t to = std::min(length(), at + kAdviseAhead);
        ::posix_fadvise(fd_, static_cast<off_t>(begin_ + at), static_cast<off_t>(to - at),
                        POSIX_FADV_WILLNEED);
        advisedFrom_ = at;
        advisedTo_ = to;
    }

    // Reads up to n bytes at window position `at`; -1 on an error before any byte.
    std::int64_t readAt(char* out, std::int64_t n, std::int64_t at) const {
        std::int64_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fd_, out + done, static_cast<size_t>(n - done),
                                        static_cast<off_t>(begin_ + at + done));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return done > 0 ? done : -1;
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    int fd_;
    std::int64_t begin_;
    std::int64_t end_;
    std::int64_t pos_ = 0;
    std::vector<char> buf_;
    std::int64_t bufAt_ = 0;
    std::int64_t bufLen_ = 0;
    std::int64_t advisedFrom_ = 0;
    std::int64_t advisedTo_ = 0;
};

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

bool preadExact(int fd, void* out, std::size_t n, std::int64_t at) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, static_cast<char*>(out) + done, n - done,
                                    static_cast<off_t>(at + static_cast<std::int64_t>(done)));
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Where the audio of a file ends: before an ID3v1 tag ("TAG", 128 bytes) and before the
// station's own 400-byte footer ("VLMR"), in whichever order a tagger left them.
std::int64_t audioEnd(int fd, std::int64_t size) {
    std::int64_t end = size;
    for (int i = 0; i < 4; ++i) {
        char magic[4];
        if (end >= 400 && preadExact(fd, magic, 4, end - 400) &&
            std::memcmp(magic, "VLMR", 4) == 0) {
            end -= 400;
            continue;
        }
        if (end >= 128 && preadExact(fd, magic, 3, end - 128) &&
            std::memcmp(magic, "TAG", 3) == 0) {
            end -= 128;
            continue;
        }
        break;
    }
    return end;
}

// Where the audio of a file starts: after an ID3v2 tag (the length estimate of an MPEG file
// must not count the tag's bytes as frames).
std::int64_t audioStart(int fd, std::int64_t end) {
    unsigned char h[10];
    if (end < 10 || !preadExact(fd, h, 10, 0) || std::memcmp(h, "ID3", 3) != 0)
        return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
        return 0; // not a syncsafe size: not a tag
    std::int64_t size = (std::int64_t(h[6]) << 21) | (std::int64_t(h[7]) << 14) |
                        (std::int64_t(h[8]) << 7) | std::int64_t(h[9]);
    size += 10;
    if (h[5] & 0x10)
        size += 10; // footer present
    return size < end ? size : 0;
}

struct WaveLayout {
    bool riff = false;
    bool hasFmt = false;
    bool hasData = false;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
    std::int64_t dataOffset = 0;
    std::int64_t dataSize = 0;
};

WaveLayout readWaveLayout(int fd, std::int64_t end) {
    WaveLayout w;
    unsigned char head[12];
    if (end < 12 || !preadExact(fd, head, 12, 0))
        return w;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return w;
    w.riff = true;
    std::int64_t at = 12;
    while (at + 8 <= end) {
        unsigned char ch[8];
        if (!preadExact(fd, ch, 8, at))
            break;
        const std::int64_t size = le32(ch + 4);
        const std::int64_t body = at + 8;
        if (std::memcmp(ch, "fmt ", 4) == 0 && !w.hasFmt) {
            unsigned char f[40] = {};
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(size, 40));
            if (n < 16 || body + static_cast<std::int64_t>(n) > end || !preadExact(fd, f, n, body))
                break;
            w.hasFmt = true;
            w.formatTag = le16(f);
            w.channels = le16(f + 2);
            w.sampleRate = le32(f + 4);
            w.bits = le16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real tag in the first two bytes of its GUID.
            if (w.formatTag == 0xFFFE && n >= 26)
                w.formatTag = le16(f + 24);
        } else if (std::memcmp(ch, "data", 4) == 0 && !w.hasData) {
            w.hasData = true;
            w.dataOffset = body;
            // A writer that died before fixing its header (or a streaming writer) leaves a
            // size past the end: play what is there.
            w.dataSize = std::min(size, end - body);
            if (w.hasFmt)
                break;
        }
        at = body + size + (size & 1);
    }
    return w;
}

std::string tagText(unsigned tag) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", tag);
    return buf;
}

// Copies decoded samples of `channels` channels into stereo: mono is doubled, extra channels
// are left out.
void toStereo(const float* in, int channels, float* out, int frames) {
    if (channels == 2) {
        std::memcpy(out, in, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        return;
    }
    for (int i = 0; i < frames; ++i) {
        const float l = in[i * channels];
        out[2 * i] = l;
        out[2 * i + 1] = channels == 1 ? l : in[i * channels + 1];
    }
}

// ---- PCM WAV through libsndfile -------------------------------------------------------------

sf_count_t vioLength(void* user) {
    return static_cast<FileRange*>(user)->length();
}
sf_count_t vioSeek(sf_count_t offset, int whence, void* user) {
    return static_cast<FileRange*>(user)->seek(offset, whence);
}
sf_count_t vioRead(void* ptr, sf_count_t count, void* user) {
    const auto got = static_cast<FileRange*>(user)->read(ptr, count);
    return got < 0 ? 0 : got;
}
sf_count_t vioWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t vioTell(void* user) {
    return static_cast<FileRange*>(user)->tell();
}

class PcmDecoder final : public AudioDecoder {
public:
    PcmDecoder(std::unique_ptr<FileRange> range, SNDFILE* sf, const SF_INFO& sfi)
        : range_(std::move(range)), sf_(sf), channels_(sfi.channels) {}
    ~PcmDecoder() override { sf_close(sf_); }

    void setInfo(const AudioFileInfo& i) { info_ = i; }

    int read(float* stereo, int frames) override {
        if (channels_ == 2) {
            const sf_count_t got = sf_readf_float(sf_, stereo, frames);
            return sf_error(sf_) != SF_ERR_NO_ERROR && got == 0 ? -1 : static_cast<int>(got);
        }
        scratch_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
        const sf_count_t got = sf_readf_float(sf_, scratch_.data(), frames);
        if (got <= 0)
            return sf_error(sf_) != SF_ERR_NO_ERROR ? -1 : 0;
        toStereo(scratch_.data(), channels_, stereo, static_cast<int>(got));
        return static_cast<int>(got);
    }

    bool seek(std::int64_t frame) override {
        frame = std::clamp<std::int64_t>(frame, 0, info_.frames);
        return sf_seek(sf_, frame, SEEK_SET) >= 0;
    }

private:
    std::unique_ptr<FileRange> range_; // must outlive sf_
    SNDFILE* sf_;
    int channels_;
    std::vector<float> scratch_;
    std::int64_t skip_ = 0;
    std::int64_t limit_ = -1; // -1: to the end of the stream
    std::int64_t position_ = 0;
};

OpenedAudioFile openPcm(int fd, std::int64_t end, const WaveLayout& w) {
    auto range = std::make_unique<FileRange>(fd, 0, end);
    SF_VIRTUAL_IO vio{vioLength, vioSeek, vioRead, vioWrite, vioTell};
    SF_INFO sfi{};
    SNDFILE* sf = sf_open_virtual(&vio, SFM_READ, &sfi, range.get());
    if (!sf)
        return {nullptr, std::string("damaged WAV file: ") + sf_strerror(nullptr)};
    if (sfi.channels < 1 || sfi.samplerate <= 0) {
        sf_close(sf);
        return {nullptr, "damaged WAV header"};
    }
    AudioFileInfo info;
    info.kind = AudioFileKind::PcmWave;
    info.sampleRate = sfi.samplerate;
    info.channels = sfi.channels;
    info.bitsPerSample = w.bits;
    info.frames = sfi.frames;
    info.bitRateKbps = -1;
    auto dec = std::make_unique<PcmDecoder>(std::move(range), sf, sfi);
    dec->setInfo(info);
    return {std::move(dec), {}};
}

// ---- MPEG layer 2/3 through libmpg123 -------------------------------------------------------

mpg123_ssize_t mpgRead(void* user, void* buf, size_t n) {
    return static_cast<mpg123_ssize_t>(
        static_cast<FileRange*>(user)->read(buf, static_cast<std::int64_t>(n)));
}
off_t mpgSeek(void* user, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<FileRange*>(user)->seek(offset, whence));
}

int initMpg123Once() {
    static std::once_flag once;
    static int result = MPG123_OK;
    std::call_once(once, [] { result = mpg123_init(); });
    return result;
}

class MpegDecoder final : public AudioDecoder {
public:
    MpegDecoder(std::unique_ptr<FileRange> range, mpg123_handle* mh, int channels)
        : range_(std::move(range)), mh_(mh), channels_(channels) {}
    ~MpegDecoder() override {
        mpg123_close(mh_);
        mpg123_delete(mh_);
    }

    void setInfo(const AudioFileInfo& i) { info_ = i; }

    // A stream whose info frame says the encoder's gap: the decoder starts `skip` samples in
    // (the info frame's silence and the delay) and ends after `length` samples.
    void setGap(std::int64_t skip, std::int64_t length) {
        skip_ = skip;
        limit_ = length;
    }
    // Drops the samples before the sound; false when the stream ends or fails before it.
    bool skipGap() {
        std::vector<float> drop(2 * 1152);
        for (std::int64_t left = skip_; left > 0;) {
            const int got =
                decode(drop.data(), static_cast<int>(std::min<std::int64_t>(left, 1152)));
            if (got <= 0)
                return false;
            left -= got;
        }
        return true;
    }

    int read(float* stereo, int frames) override {
        if (limit_ >= 0)
            frames = static_cast<int>(std::clamp<std::int64_t>(limit_ - position_, 0, frames));
        if (frames <= 0)
            return 0;
        const int got = decode(stereo, frames);
        if (got > 0)
            position_ += got;
        return got;
    }

    bool seek(std::int64_t frame) override {
        frame = std::clamp<std::int64_t>(frame, 0, info_.frames);
        if (mpg123_seek(mh_, static_cast<off_t>(frame + skip_), SEEK_SET) < 0)
            return false;
        position_ = frame;
        return true;
    }

private:
    int decode(float* stereo, int frames) {
        float* target = stereo;
        if (channels_ != 2) {
            scratch_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
            target = scratch_.data();
        }
        const std::size_t want =
            static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_) * sizeof(float);
        std::size_t have = 0;
        while (have < want) {
            std::size_t done = 0;
            const int rc = mpg123_read(mh_, reinterpret_cast<unsigned char*>(target) + have,
                                       want - have, &done);
            have += done;
            if (rc == MPG123_DONE)
                break;
            if (rc == MPG123_NEW_FORMAT || rc == MPG123_OK) {
                if (done == 0 && rc == MPG123_OK)
                    break;
                continue;
            }
            if (have == 0)
                return -1;
            break;
        }
        const int got =
            static_cast<int>(have / (sizeof(float) * static_cast<std::size_t>(channels_)));
        if (channels_ != 2)
            toStereo(scratch_.data(), channels_, stereo, got);
        return got;
    }

    std::unique_ptr<FileRange> range_; // must outlive mh_
    mpg123_handle* mh_;
    int channels_;
    std::vector<float> scratch_;
    std::int64_t skip_ = 0;
    std::int64_t limit_ = -1; // -1: to the end of the stream
    std::int64_t position_ = 0;
};

// Whether the first MPEG frame within the first bytes of [begin, end) is a header frame that
// counts the stream's frames ("Xing", "Info" or "VBRI"): without one the decoder library
// guesses the length from the file's size and the first frame's bit rate.
bool hasFrameCountHeader(int fd, std::int64_t begin, std::int64_t end) {
    std::array<unsigned char, 4096> b{};
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(end - begin, b.size()));
    if (n < 64 || !preadExact(fd, b.data(), n, begin))
        return false;
    for (std::size_t i = 0; i + 4 <= n; ++i) {
        if (b[i] != 0xFF || (b[i + 1] & 0xE0) != 0xE0)
            continue;
        const int version = (b[i + 1] >> 3) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int layer = (b[i + 1] >> 1) & 3;   // 1: layer 3
        const int bitrate = b[i + 2] >> 4;
        const int rate = (b[i + 2] >> 2) & 3;
        if (version == 1 || layer == 0 || bitrate == 0 || bitrate == 15 || rate == 3)
            continue;
        const bool mono = (b[i + 3] >> 6) == 3;
        const std::size_t side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const auto tagAt = [&](std::size_t at, const char* tag) {
            return at + 4 <= n && std::memcmp(b.data() + at, tag, 4) == 0;
        };
        return tagAt(i + 4 + side, "Xing") || tagAt(i + 4 + side, "Info") ||
               tagAt(i + 4 + 32, "VBRI");
    }
    return false;
}

OpenedAudioFile openMpeg(int fd, std::int64_t begin, std::int64_t end, AudioFileKind kind) {
    initMpg123Once();
    auto range = std::make_unique<FileRange>(fd, begin, end);
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh)
        return {nullptr, "MPEG decoder unavailable"};
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    auto fail = [&](const char* why) {
        mpg123_delete(mh);
        return OpenedAudioFile{nullptr, why};
    };
    if (mpg123_replace_reader_handle(mh, mpgRead, mpgSeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, range.get()) != MPG123_OK)
        return fail("MPEG decoder cannot open the file");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1) {
        mpg123_close(mh);
        return fail("no MPEG audio found");
    }
    mpg123_frameinfo2 fi{};
    mpg123_info2(mh, &fi);
    if (fi.layer != 2 && fi.layer != 3) {
        mpg123_close(mh);
        return fail("not MPEG layer 2 or 3 audio");
    }
    // The length is exact when a header frame (Xing, Info, VBRI) counts the frames; without
    // one the library guesses it from the file's size and the first frame's bit rate, which
    // for a variable bit rate can be a fraction of the real length (a cart cut off at its
    // guessed end). Such a file is counted frame by frame: it reads the whole file, which is
    // why files are opened on the decks' workers and never on the window thread.
    off_t frames = mpg123_length(mh);
    if ((frames < 0 || !hasFrameCountHeader(fd, begin, end)) && mpg123_scan(mh) == MPG123_OK)
        frames = mpg123_length(mh);
    AudioFileInfo info;
    info.kind = kind;
    info.sampleRate = static_cast<int>(rate);
    info.channels = channels;
    info.mpegLayer = fi.layer;
    info.frames = frames > 0 ? frames : 0;
    if (fi.vbr == MPG123_CBR) {
        info.bitRateKbps = fi.bitrate;
    } else if (fi.vbr == MPG123_ABR && fi.abr_rate > 0) {
        info.bitRateKbps = fi.abr_rate;
    } else if (info.frames > 0) {
        info.bitRateKbps = static_cast<int>(range->length() * 8 * rate / info.frames / 1000);
    }
    // A layer 2 stream of ours says its encoder's gap in its first frame (layer 3 streams say
    // it in LAME's tag, which the library reads itself).
    std::optional<EncoderGap> gap;
    if (fi.layer == 2) {
        std::array<unsigned char, 256> first{};
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(end - begin, first.size()));
        if (preadExact(fd, first.data(), n, begin))
            gap = readLayer2InfoFrame(first.data(), n);
    }
    if (gap)
        info.frames = gap->samples();
    auto dec = std::make_unique<MpegDecoder>(std::move(range), mh, channels);
    dec->setInfo(info);
    if (gap) {
        dec->setGap(kLayer2FrameSamples + gap->delay, info.frames);
        if (!dec->skipGap())
            return {nullptr, "the MPEG stream ends before its sound"};
    }
    return {std::move(dec), {}};
}

} // namespace

OpenedAudioFile openAudioFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, std::string("cannot open file: ") + std::strerror(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {nullptr, "not a regular file"};
    }
    const std::int64_t size = st.st_size;
    const std::int64_t end = audioEnd(fd, size);
    const WaveLayout w = readWaveLayout(fd, end);
    if (w.riff) {
        if (!w.hasFmt || !w.hasData || w.channels == 0 || w.sampleRate == 0) {
            ::close(fd);
            return {nullptr, "damaged WAV header"};
        }
        switch (w.formatTag) {
        case 0x0001: // PCM
        case 0x0003: // IEEE float
            return openPcm(fd, end, w);
        case 0x0050: // MPEG layer 1/2
        case 0x0055: // MPEG layer 3
            return openMpeg(fd, w.dataOffset, w.dataOffset + w.dataSize, AudioFileKind::MpegInWave);
        default:
            ::close(fd);
            return {nullptr, "unsupported WAV format tag " + tagText(w.formatTag)};
        }
    }
    if (end < 4) {
        ::close(fd);
        return {nullptr, "not an audio file"};
    }
    return openMpeg(fd, audioStart(fd, end), end, AudioFileKind::MpegFile);
}

bool checkMpegDecoder(std::string* error) {
    if (const int rc = initMpg123Once(); rc != MPG123_OK) {
        if (error)
            *error = mpg123_plain_strerror(rc);
        return false;
    }
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        if (error)
            *error = mpg123_plain_strerror(err);
        return false;
    }
    mpg123_delete(mh);
    return true;
}

} // namespace platform::audio

/*
 * Codes stereo blocks as PCM, MPEG layer 2 or MPEG layer 3 inside a RIFF WAVE file. Each block
 * passes from write() through the rate and channel converter to code(), which encodes it and hands
 * the bytes to put(), for layer 2 by way of putLayer2(). open() must succeed first: it writes a
 * header with zero sizes, and close() drains the converter, then the encoder, and goes back to
 * fill in the info frame and the sizes. The first failure stays in error_ and stops put() until
 * the next open().
 */
#include "platform/audio/EncodingWriter.h"

#include "platform/Files.h"
#include "platform/LittleEndian.h"
#include "platform/audio/MpegInfoFrame.h"

#include <fcntl.h>
#include <lame/lame.h>
#include <twolame.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform::audio {
namespace {

// RIFF sizes are unsigned 32-bit fields. Header and data together are held to 4294967295 bytes, so
// the RIFF size, which leaves out 8 bytes and adds at most one pad byte, still fits.
constexpr std::int64_t kMaxFileBytes = 0xFFFFFFFFll;

} // namespace

// A writer dropped while open still gets its sizes, but an error met here reaches nobody.
EncodingWriter::~EncodingWriter() {
    close();
}

void EncodingWriter::release() {
    if (lame_) {
        lame_close(lame_);
        lame_ = nullptr;
    }
    if (twolame_) {
        twolame_close(&twolame_);
        twolame_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Starts the converter and the encoder before creating the file, because O_TRUNC would empty an
// existing file even if the encoder then refused the settings. A file still open from before is
// finished first.
bool EncodingWriter::open(const std::filesystem::path& path, const EncodingFormat& format,
                          std::string* error) {
    close();
    auto fail = [&](const std::string& why) {
        release();
        if (error)
            *error = why;
        return false;
    };
    const bool pcm = format.coding == EncodingFormat::Coding::Pcm;
    if (format.fmtChunk.size() < 16 || format.fmtChunk.size() > 1024)
        return fail("the format record is " + std::to_string(format.fmtChunk.size()) +
                    " bytes long");
    if (pcm && format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return fail("PCM of " + std::to_string(format.bitsPerSample) + " bits is not written");
    if (!pcm && format.bitRateKbps <= 0)
        return fail("no bit rate for the MPEG coding");
    std::string why;
    if (!converter_.reset(format.sampleRate, format.channels, &why, format.inputRate))
        return fail(why);
    format_ = format;
    error_.clear();
    dataBytes_ = 0;
    framesCoded_ = 0;
    mpegFrames_ = 0;
    infoFrameBytes_ = 0;
    firstHeader_ = {};

    if (format.coding == EncodingFormat::Coding::MpegLayer3) {
        lame_ = lame_init();
        if (!lame_)
            return fail("the MP3 encoder did not start");
        lame_set_num_channels(lame_, format.channels);
        lame_set_in_samplerate(lame_, format.sampleRate);
        lame_set_out_samplerate(lame_, format.sampleRate);
        lame_set_mode(lame_, format.channels == 1 ? MONO : JOINT_STEREO);
        lame_set_VBR(lame_, vbr_off);
        lame_set_brate(lame_, format.bitRateKbps);
        // The info frame (LAME's tag) opens the data: it says the encoder's delay and padding,
        // so that a decoder plays the sound from its first sample to its last and no silence
        // of the encoder's before or after it.
        lame_set_bWriteVbrTag(lame_, 1);
        if (lame_init_params(lame_) < 0)
            return fail("the MP3 encoder refused " + std::to_string(format.bitRateKbps) +
                        " kbit/s at " + std::to_string(format.sampleRate) + " Hz");
    } else if (format.coding == EncodingFormat::Coding::MpegLayer2) {
        twolame_ = twolame_init();
        if (!twolame_)
            return fail("the MPEG layer 2 encoder did not start");
        twolame_set_num_channels(twolame_, format.channels);
        twolame_set_in_samplerate(twolame_, format.sampleRate);
        twolame_set_out_samplerate(twolame_, format.sampleRate);
        twolame_set_mode(twolame_, format.channels == 1 ? TWOLAME_MONO : TWOLAME_STEREO);
        twolame_set_bitrate(twolame_, format.bitRateKbps);
        if (twolame_init_params(twolame_) != 0)
            return fail("the MPEG layer 2 encoder refused " + std::to_string(format.bitRateKbps) +
                        " kbit/s at " + std::to_string(format.sampleRate) + " Hz");
    }

    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return fail(std::strerror(errno));
    // RIFF, fmt (the record as stored, padded to an even size), fact for the MPEG codings, data.
    std::vector<unsigned char> h(12);
    std::memcpy(h.data(), "RIFF", 4);
    std::memcpy(h.data() + 8, "WAVE", 4);
    unsigned char chunk[8];
    std::memcpy(chunk, "fmt ", 4);
    put32(chunk + 4, static_cast<std::uint32_t>(format.fmtChunk.size()));
    h.insert(h.end(), chunk, chunk + 8);
    h.insert(h.end(), format.fmtChunk.begin(), format.fmtChunk.end());
    if (format.fmtChunk.size() & 1)
        h.push_back(0);
    // Zero stands for no fact chunk, as offset 0 belongs to the RIFF mark. With a 30-byte format
    // record the sample count lands at 12 + 8 + 30 + 8 = 58 and the data starts at 70.
    factAt_ = 0;
    if (!pcm) {
        std::memcpy(chunk, "fact", 4);
        put32(chunk + 4, 4);
        h.insert(h.end(), chunk, chunk + 8);
        factAt_ = static_cast<std::int64_t>(h.size());
        h.insert(h.end(), 4, 0);
    }
    std::memcpy(chunk, "data", 4);
    put32(chunk + 4, 0);
    h.insert(h.end(), chunk, chunk + 8);
    headerBytes_ = static_cast<std::int64_t>(h.size());
    if (!platform::writeAllAt(fd_, h.data(), h.size(), 0))
        return fail(std::strerror(errno));
    return true;
}

// Appends at an offset counted here, not at a file position, so writes back into the header or the
// info frame do not disturb it. dataBytes_ grows only after a successful write.
bool EncodingWriter::put(const void* data, std::size_t bytes) {
    if (!error_.empty())
        return false;
    if (headerBytes_ + dataBytes_ + static_cast<std::int64_t>(bytes) > kMaxFileBytes) {
        error_ = "the file reached the 4 GB limit of the format";
        return false;
    }
    if (!platform::writeAllAt(fd_, data, bytes, headerBytes_ + dataBytes_)) {
        error_ = std::strerror(errno);
        return false;
    }
    dataBytes_ += static_cast<std::int64_t>(bytes);
    return true;
}

void EncodingWriter::code(const float* interleaved, int frames) {
    const int ch = format_.channels;
    const auto samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(ch);
    framesCoded_ += frames;
    switch (format_.coding) {
    case EncodingFormat::Coding::Pcm:
        if (format_.bitsPerSample == 8) {
            pcm8_.resize(samples);
            for (std::size_t i = 0; i < samples; ++i)
                pcm8_[i] = toPcm8(interleaved[i]);
            put(pcm8_.data(), samples);
        } else {
            pcm16_.resize(samples);
            toPcm16(interleaved, pcm16_.data(), samples);
            put(pcm16_.data(), samples * 2);
        }
        return;
    case EncodingFormat::Coding::MpegLayer3: {
        left_.resize(static_cast<std::size_t>(frames));
        right_.resize(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            left_[static_cast<std::size_t>(i)] = interleaved[i * ch];
            // For stereo the index is 2i + 1, the right sample; for mono it is i, so both sides
            // get the same sample.
            right_[static_cast<std::size_t>(i)] = interleaved[i * ch + ch - 1];
        }
        // The size LAME asks for: 1.25 × samples + 7200.
        coded_.resize(static_cast<std::size_t>(frames) * 5 / 4 + 7200);
        const int n = lame_encode_buffer_ieee_float(lame_, left_.data(), right_.data(), frames,
                                                    coded_.data(), static_cast<int>(coded_.size()));
        // Zero bytes is a normal result: the encoder gathers samples until it has a frame to give.
        if (n < 0 && error_.empty())
            error_ = "the MP3 encoder failed (" + std::to_string(n) + ")";
        else if (n > 0)
            put(coded_.data(), static_cast<std::size_t>(n));
        return;
    }
    case EncodingFormat::Coding::MpegLayer2: {
        coded_.resize(static_cast<std::size_t>(frames) * 5 / 4 + 16384);
        const int n = twolame_encode_buffer_float32_interleaved(
            twolame_, interleaved, frames, coded_.data(), static_cast<int>(coded_.size()));
        if (n < 0 && error_.empty())
            error_ = "the MPEG layer 2 encoder failed (" + std::to_string(n) + ")";
        else if (n > 0)
            putLayer2(static_cast<std::size_t>(n));
        return;
    }
    }
}

void EncodingWriter::putLayer2(std::size_t bytes) {
    // Room for the info frame before the first frame, made with that frame's parameters.
    if (infoFrameBytes_ == 0 && mpegFrames_ == 0 && bytes >= 4) {
        // The header is kept because closeLayer2() builds the info frame again once the gap is
        // known. The one written now has an empty gap and only holds the place at the start of the
        // data.
        std::copy(coded_.begin(), coded_.begin() + 4, firstHeader_.begin());
        const auto info = layer2InfoFrame(firstHeader_.data(), {}, 0);
        if (!info.empty() && put(info.data(), info.size()))
            infoFrameBytes_ = static_cast<std::int64_t>(info.size());
    }
    // Steps from header to header to count frames for the padding sum in closeLayer2(). Two
    // 576-byte frames (192 kbit/s at 48000 Hz) move it from 0 to 576 to 1152. A length of zero or
    // less ends the count, as the loop would otherwise not advance; the bytes are written all the
    // same.
    for (std::size_t at = 0; at + 4 <= bytes;) {
        const int frame = layer2FrameBytes(coded_.data() + at);
        if (frame <= 0)
            break;
        ++mpegFrames_;
        at += static_cast<std::size_t>(frame);
    }
    put(coded_.data(), bytes);
}

void EncodingWriter::closeLayer2() {
    // A filter bank's worth of silence after the last sample: the frames then hold the whole
    // sound, which the filter banks delay by that much.
    std::vector<float> silence(static_cast<std::size_t>(kLayer2FilterDelay) *
                                   static_cast<std::size_t>(format_.channels),
                               0.0f);
    coded_.resize(static_cast<std::size_t>(kLayer2FilterDelay) * 5 / 4 + 16384);
    int n =
        twolame_encode_buffer_float32_interleaved(twolame_, silence.data(), kLayer2FilterDelay,
                                                  coded_.data(), static_cast<int>(coded_.size()));
    if (n > 0)
        putLayer2(static_cast<std::size_t>(n));
    // The flush gives out samples that do not yet fill a frame, so it follows the silence, and its
    // frames must be counted before the padding is worked out.
    n = twolame_encode_flush(twolame_, coded_.data(), static_cast<int>(coded_.size()));
    if (n > 0)
        putLayer2(static_cast<std::size_t>(n));
    if (infoFrameBytes_ == 0 || !error_.empty())
        return;
    EncoderGap gap;
    gap.frames = mpegFrames_;
    gap.delay = kLayer2FilterDelay;
    // What the frames hold beyond the delay and the sound. If ten frames held 1152 samples each,
    // the delay were 500 and 10000 samples were coded, 11520 - 500 - 10000 = 1020 would be
    // padding.
    gap.padding = static_cast<int>(std::max<std::int64_t>(
        0, mpegFrames_ * kLayer2FrameSamples - kLayer2FilterDelay - framesCoded_));
    // dataBytes_ already counts the info frame itself. The new frame must be as long as the one it
    // replaces, or it would run into the first coded frame.
    const auto info = layer2InfoFrame(firstHeader_.data(), gap, dataBytes_);
    if (!platform::writeAllAt(fd_, info.data(), info.size(), headerBytes_))
        error_ = std::strerror(errno);
}

// False also for a closed writer or an empty block, neither of which sets error_. The converter
// may call code() several times for one block or not at all.
bool EncodingWriter::write(const float* stereo, int frames) {
    if (fd_ < 0 || frames <= 0)
        return false;
    converter_.convert(stereo, frames, false,
                       [this](const float* samples, int n) { code(samples, n); });
    return error_.empty();
}

bool EncodingWriter::close(std::string* error) {
    if (fd_ < 0)
        return true;
    converter_.convert(nullptr, 0, true, [this](const float* samples, int n) { code(samples, n); });
    if (lame_) {
        coded_.resize(16384);
        const int n = lame_encode_flush(lame_, coded_.data(), static_cast<int>(coded_.size()));
        if (n > 0)
            put(coded_.data(), static_cast<std::size_t>(n));
        // The tag frame in place of the one LAME kept room for at the start.
        std::vector<unsigned char> tag(4096);
        // The tag is complete only after the flush. LAME returns 0 when there is none and the
        // needed size when the buffer is too small, so the size is checked before the tag is
        // written over the start of the data.
        const std::size_t bytes = lame_get_lametag_frame(lame_, tag.data(), tag.size());
        if (error_.empty() && bytes > 0 && bytes <= tag.size() &&
            static_cast<std::int64_t>(bytes) <= dataBytes_ &&
            !platform::writeAllAt(fd_, tag.data(), bytes, headerBytes_))
            error_ = std::strerror(errno);
    } else if (twolame_) {
        closeLayer2();
    }
    // An odd data chunk takes a pad byte after it, outside its size.
    const std::int64_t data = dataBytes_;
    if (data & 1) {
        const unsigned char zero = 0;
        platform::writeAllAt(fd_, &zero, 1, headerBytes_ + data);
    }
    unsigned char size[4];
    bool ok = error_.empty();
    // The RIFF size takes in the pad byte, the data size does not. With a 44-byte header and 5
    // data bytes they are 44 - 8 + 5 + 1 = 42 and 5.
    put32(size, static_cast<std::uint32_t>(headerBytes_ - 8 + data + (data & 1)));
    // The write stands before the && so that it runs even after an earlier error.
    ok = platform::writeAllAt(fd_, size, 4, 4) && ok;
    put32(size, static_cast<std::uint32_t>(data));
    ok = platform::writeAllAt(fd_, size, 4, headerBytes_ - 4) && ok;
    if (factAt_) {
        put32(size, static_cast<std::uint32_t>(framesCoded_));
        ok = platform::writeAllAt(fd_, size, 4, factAt_) && ok;
    }
    if (!ok && error_.empty())
        error_ = std::strerror(errno);
    if (::close(fd_) != 0 && error_.empty())
        error_ = std::strerror(errno);
    // Cleared before release(), which would otherwise close the same descriptor a second time.
    fd_ = -1;
    release();
    if (error && !error_.empty())
        *error = error_;
    return error_.empty();
}

} // namespace platform::audio

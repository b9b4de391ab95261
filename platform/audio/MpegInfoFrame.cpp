/*
 * Builds and reads the silent layer 2 frame that carries a stream's frame count, byte count, delay
 * and padding. Writer and reader share one set of offsets and the same encoder string, so a change
 * to either must be made for both. Both first size the frame from its four header bytes through
 * layer2FrameBytes(), where 0 stands for an unusable header and ends the work with an empty
 * result. The functions keep no state between calls.
 */
#include "platform/audio/MpegInfoFrame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::audio {

namespace {

// Where the tag begins in the frame: past the header (and a CRC) and past the bit allocations
// of every layer 2 table (at most 188 bits for two channels), at the place the layer 3 info
// tag of an MPEG-1 stereo stream takes.
constexpr std::size_t kTagOffset = 36;
constexpr std::uint32_t kTagFlags = 0x3; // the frame count and the byte count follow
// The tag's fixed part takes 16 bytes: the name, the flags and two counts of four bytes each. The
// extension so begins at byte 52, and a frame needs at least 88 bytes to hold it all.
constexpr std::size_t kExtensionOffset = kTagOffset + 16;
constexpr std::size_t kExtensionBytes = 36;
constexpr std::size_t kInfoBytes = kExtensionOffset + kExtensionBytes;
// The encoder string of the LAME extension: the tag's delay is the whole filter-bank delay.
constexpr char kEncoder[10] = "twolame  ";

void putBig32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

std::uint32_t big32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

int bitRateKbps(const unsigned char* header) {
    static constexpr std::array<int, 15> kMpeg1 = {0,   32,  48,  56,  64,  80,  96, 112,
                                                   128, 160, 192, 224, 256, 320, 384};
    static constexpr std::array<int, 15> kMpeg2 = {0,  8,  16, 24,  32,  40,  48, 56,
                                                   64, 80, 96, 112, 128, 144, 160};
    const int version = (header[1] >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG 2.5
    const int index = header[2] >> 4;
    // Index 0 names no rate and 15 is invalid; refusing both also keeps the lookup inside the 15
    // entries.
    if (index == 0 || index == 15)
        return 0;
    return (version == 3 ? kMpeg1 : kMpeg2)[static_cast<std::size_t>(index)];
}

int sampleRate(const unsigned char* header) {
    static constexpr std::array<int, 3> kMpeg1 = {44100, 48000, 32000};
    const int version = (header[1] >> 3) & 3;
    const int index = (header[2] >> 2) & 3;
    if (index == 3)
        return 0;
    const int rate = kMpeg1[static_cast<std::size_t>(index)];
    // The lower versions halve or quarter the MPEG-1 rate: 44100 becomes 22050 or 11025. The
    // reserved version 1 would be quartered too, so layer2FrameBytes() turns it away first.
    return version == 3 ? rate : (version == 2 ? rate / 2 : rate / 4);
}

} // namespace

int layer2FrameBytes(const unsigned char* header) {
    if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (header[1] >> 3) & 3;
    const int layer = (header[1] >> 1) & 3; // 2: layer 2
    if (version == 1 || layer != 2)
        return 0;
    const int kbps = bitRateKbps(header);
    const int rate = sampleRate(header);
    if (kbps == 0 || rate == 0)
        return 0;
    // The division rounds down and the padding bit adds one byte: 192 kbps gives 576 bytes at
    // 48000 Hz, and 626 or 627 at 44100 Hz.
    return 144 * kbps * 1000 / rate + ((header[2] >> 1) & 1);
}

std::vector<unsigned char> layer2InfoFrame(const unsigned char* firstHeader, const EncoderGap& gap,
                                           std::int64_t streamBytes) {
    std::array<unsigned char, 4> header{firstHeader[0], firstHeader[1], firstHeader[2],
                                        firstHeader[3]};
    // Both bits are changed before the frame is sized, so the length matches the header written.
    // Without a CRC the tag sits at kTagOffset and no checksum has to be computed.
    header[1] |= 0x01;                                         // no CRC
    header[2] = static_cast<unsigned char>(header[2] & ~0x02); // no padding slot
    const int bytes = layer2FrameBytes(header.data());
    // At 8 kbps and 24000 Hz, for example, the frame has just 48 bytes. This also catches the 0 of
    // an invalid header.
    if (bytes < static_cast<int>(kInfoBytes))
        return {};
    std::vector<unsigned char> frame(static_cast<std::size_t>(bytes), 0);
    std::copy(header.begin(), header.end(), frame.begin());
    unsigned char* tag = frame.data() + kTagOffset;
    std::memcpy(tag, "Info", 4);
    putBig32(tag + 4, kTagFlags);
    putBig32(tag + 8,
             static_cast<std::uint32_t>(std::clamp<std::int64_t>(gap.frames, 0, 0xFFFFFFFF)));
    // Counts beyond 32 bits stay at the largest value instead of wrapping round to a small one.
    putBig32(tag + 12,
             static_cast<std::uint32_t>(std::clamp<std::int64_t>(streamBytes, 0, 0xFFFFFFFF)));
    unsigned char* ext = frame.data() + kExtensionOffset;
    std::memcpy(ext, kEncoder, 9);
    ext[9] = 0x01; // tag revision 0, constant bit rate
    ext[20] = static_cast<unsigned char>(std::min(255, bitRateKbps(header.data())));
    // Delay and padding share three bytes, 12 bits each, so the clamp keeps one from spilling into
    // the other. Delay 481 (0x1E1) and padding 675 (0x2A3) are stored as 1E 12 A3.
    const int delay = std::clamp(gap.delay, 0, 4095);
    const int padding = std::clamp(gap.padding, 0, 4095);
    ext[21] = static_cast<unsigned char>(delay >> 4);
    ext[22] = static_cast<unsigned char>(((delay & 0x0F) << 4) | (padding >> 8));
    ext[23] = static_cast<unsigned char>(padding & 0xFF);
    return frame;
}

std::optional<EncoderGap> readLayer2InfoFrame(const unsigned char* bytes, std::size_t size) {
    if (size < 4)
        return std::nullopt;
    const int frameBytes = layer2FrameBytes(bytes);
    // A frame with a CRC has its tag two bytes later.
    const std::size_t at = kTagOffset + ((bytes[1] & 0x01) ? 0 : 2);
    if (frameBytes == 0 || static_cast<std::size_t>(frameBytes) < at + 16 + kExtensionBytes ||
        size < at + 16 + kExtensionBytes)
        return std::nullopt;
    const unsigned char* tag = bytes + at;
    // The flags must match exactly, since further optional fields would move the extension.
    // Comparing the encoder's first seven characters turns away tags by other encoders, whose
    // delay may be counted differently.
    if ((std::memcmp(tag, "Info", 4) != 0 && std::memcmp(tag, "Xing", 4) != 0) ||
        big32(tag + 4) != kTagFlags || std::memcmp(tag + 16, kEncoder, 7) != 0)
        return std::nullopt;
    const unsigned char* ext = tag + 16;
    EncoderGap gap;
    gap.frames = big32(tag + 8);
    gap.delay = (ext[21] << 4) | (ext[22] >> 4);
    gap.padding = ((ext[22] & 0x0F) << 8) | ext[23];
    return gap;
}

} // namespace platform::audio

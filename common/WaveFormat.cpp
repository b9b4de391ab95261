/*
 * Builds wave-format records, turns them into bytes and back, and names them for display. The
 * record builders fill one table on first use, and that table then decides which stored records
 * are accepted: reading first checks the byte layout, then looks for a table entry equal in every
 * field. A change to any value a builder sets therefore also makes records stored with the old
 * value unreadable through the registry functions. Those functions only join this conversion to a
 * key and a value name.
 */
#include "common/WaveFormat.h"

#include "platform/Registry.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace common {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Lowest byte first: 44100 (0xAC44) is stored as 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// Neither getter checks bounds, so the caller must have made sure that the bytes from `at` on
// exist.
std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

constexpr std::array<std::uint32_t, 7> kPcmRates = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr std::array<std::uint32_t, 3> kLayer2Rates = {32000, 44100, 48000};
constexpr std::array<int, 14> kLayer2Kbps = {32,  48,  56,  64,  80,  96,  112,
                                             128, 160, 192, 224, 256, 320, 384};
constexpr std::array<std::uint32_t, 9> kLayer3Rates = {8000,  11025, 12000, 16000, 22050,
                                                       24000, 32000, 44100, 48000};
constexpr std::array<int, 14> kLayer3Mpeg1Kbps = {32,  40,  48,  56,  64,  80,  96,
                                                  112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kLayer3Mpeg2Kbps = {8,  16, 24, 32,  40,  48,  56,
                                                  64, 80, 96, 112, 128, 144, 160};

// Layer 2 as MPEG-1 allows it: mono up to 192 kbit/s, stereo from 64 (80 is mono only).
bool layer2Allowed(int kbps, int channels) {
    // Of the 14 bit rates, 32, 48, 56 and 80 are left to mono and 224 and above to stereo, which
    // gives ten for each channel count.
    if (channels == 1)
        return kbps <= 192;
    return kbps >= 64 && kbps != 80;
}

// MPEG-1 below 32 kHz is MPEG-2 (16 to 24 kHz) or MPEG 2.5 (8 to 12 kHz), with their own rates.
bool layer3Allowed(std::uint32_t rate, int kbps) {
    if (rate >= 32000)
        return std::find(kLayer3Mpeg1Kbps.begin(), kLayer3Mpeg1Kbps.end(), kbps) !=
               kLayer3Mpeg1Kbps.end();
    if (rate >= 16000)
        return std::find(kLayer3Mpeg2Kbps.begin(), kLayer3Mpeg2Kbps.end(), kbps) !=
               kLayer3Mpeg2Kbps.end();
    // The lowest sample rates share the MPEG-2 list but stop at 64, so 8 kHz offers eight bit
    // rates, 8 to 64 in steps of 8.
    return kbps >= 8 && kbps <= 64 &&
           std::find(kLayer3Mpeg2Kbps.begin(), kLayer3Mpeg2Kbps.end(), kbps) !=
               kLayer3Mpeg2Kbps.end();
}

std::string khz(std::uint32_t rate) {
    char text[32];
    // The three padded digits keep leading zeros of the remainder: 11025 gives "11.025 kHz" and
    // 8000 gives "8.000 kHz".
    std::snprintf(text, sizeof text, "%u.%03u kHz", rate / 1000, rate % 1000);
    return text;
}

// The nesting of the loops sets the order of the list: PCM, layer 2, layer 3, and within each by
// sample rate, then bits or bit rate, then mono before stereo.
std::vector<WaveFormatRecord> makeTable() {
    std::vector<WaveFormatRecord> table;
    for (auto rate : kPcmRates)
        for (int bits : {8, 16})
            for (int channels : {1, 2})
                table.push_back(pcmFormat(rate, bits, channels));
    for (auto rate : kLayer2Rates)
        for (int kbps : kLayer2Kbps)
            for (int channels : {1, 2})
                if (layer2Allowed(kbps, channels))
                    table.push_back(mpegLayer2Format(rate, kbps, channels));
    for (auto rate : kLayer3Rates)
        for (int kbps = 8; kbps <= 320; kbps += 8)
            for (int channels : {1, 2})
                if (layer3Allowed(rate, kbps))
                    table.push_back(mpegLayer3Format(rate, kbps, channels));
    return table;
}

} // namespace

WaveFormatRecord pcmFormat(std::uint32_t rate, int bits, int channels) {
    WaveFormatRecord r;
    r.formatTag = kWaveFormatPcm;
    r.channels = static_cast<std::uint16_t>(channels);
    r.samplesPerSec = rate;
    r.bitsPerSample = static_cast<std::uint16_t>(bits);
    r.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    // Uses the block size set just above, so that must come first: 2 channels of 16 bits make 4
    // bytes, and 44100 * 4 is 176400 bytes a second.
    r.avgBytesPerSec = rate * r.blockAlign;
    return r;
}

WaveFormatRecord mpegLayer2Format(std::uint32_t rate, int kbps, int channels) {
    WaveFormatRecord r;
    r.formatTag = kWaveFormatMpeg;
    r.channels = static_cast<std::uint16_t>(channels);
    r.samplesPerSec = rate;
    // kbps * 125, with no remainder, so bitRate() gets the exact rate back: 128 gives 16000 bytes,
    // and 16000 * 8 is 128000.
    r.avgBytesPerSec = static_cast<std::uint32_t>(kbps) * 1000 / 8;
    // A frame is 1152 samples; where its size is a whole number of bytes it is the block.
    const std::uint32_t frameBits = 1152u * static_cast<std::uint32_t>(kbps) * 1000;
    // At 48 kHz and 192 kbit/s the frame is 221184000 / 384000 = 576 bytes, which becomes the
    // block. At 44.1 kHz and 128 kbit/s the division leaves a remainder, so the block is 1 byte.
    r.blockAlign =
        static_cast<std::uint16_t>(frameBits % (8 * rate) == 0 ? frameBits / (8 * rate) : 1);
    r.bitsPerSample = 0;
    // MPEG1WAVEFORMAT: layer, bit rate, mode, mode extension, emphasis, flags, time stamps.
    put16(r.extra, 0x0002); // ACM_MPEG_LAYER2
    // The order and widths of these writes are the stored layout; they add up to the 22 bytes of
    // kMpegLayer2ExtraBytes.
    put32(r.extra, static_cast<std::uint32_t>(kbps) * 1000);
    put16(r.extra, channels == 1 ? 0x0008 : 0x0001); // single channel / stereo
    put16(r.extra, 0);                               // mode extension
    put16(r.extra, 1);                               // no emphasis
    put16(r.extra, 0x0010);                          // ACM_MPEG_ID_MPEG1
    put32(r.extra, 0);
    put32(r.extra, 0);
    return r;
}

WaveFormatRecord mpegLayer3Format(std::uint32_t rate, int kbps, int channels) {
    WaveFormatRecord r;
    r.formatTag = kWaveFormatMpegLayer3;
    r.channels = static_cast<std::uint16_t>(channels);
    r.samplesPerSec = rate;
    r.avgBytesPerSec = static_cast<std::uint32_t>(kbps) * 1000 / 8;
    r.blockAlign = 1;
    r.bitsPerSample = 0;
    // MPEGLAYER3WAVEFORMAT: id, flags, block size (one frame), frames per block, codec delay.
    const std::uint32_t samplesPerFrame = rate >= 32000 ? 1152 : 576;
    // The division drops the fraction: 128 kbit/s at 44.1 kHz is 147456000 / 352800, about 417.96,
    // and gives 417. Below 32 kHz a frame has half the samples, so 64 kbit/s at 22.05 kHz gives
    // 208.
    const auto blockSize = static_cast<std::uint16_t>(
        samplesPerFrame * static_cast<std::uint32_t>(kbps) * 1000 / (8 * rate));
    put16(r.extra, 1); // MPEGLAYER3_ID_MPEG
    put32(r.extra, 0); // MPEGLAYER3_FLAG_PADDING_ISO
    put16(r.extra, blockSize);
    put16(r.extra, 1);    // frames per block
    put16(r.extra, 1393); // codec delay in samples
    return r;
}

const std::vector<WaveFormatRecord>& formatTable() {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference.
    static const std::vector<WaveFormatRecord> table = makeTable();
    return table;
}

bool inFormatTable(const WaveFormatRecord& record) {
    const auto& table = formatTable();
    return std::find(table.begin(), table.end(), record) != table.end();
}

std::vector<std::uint8_t> writeWaveFormat(const WaveFormatRecord& record) {
    std::vector<std::uint8_t> out;
    out.reserve(kWaveFormatFixedBytes + record.extra.size());
    put16(out, record.formatTag);
    put16(out, record.channels);
    put32(out, record.samplesPerSec);
    put32(out, record.avgBytesPerSec);
    put16(out, record.blockAlign);
    put16(out, record.bitsPerSample);
    // The size written here must match the bytes appended below, because readWaveFormatLayout
    // refuses a value of any other length. For PCM both are left out, even if the record carries
    // extra bytes.
    put16(out, record.isPcm() ? 0 : static_cast<std::uint16_t>(record.extra.size()));
    if (!record.isPcm())
        out.insert(out.end(), record.extra.begin(), record.extra.end());
    return out;
}

std::optional<WaveFormatRecord> readWaveFormat(std::span<const std::uint8_t> bytes,
                                               std::string* why) {
    auto r = readWaveFormatLayout(bytes, why);
    // The layout may be sound and the record still refused: 24-bit PCM at 44.1 kHz reads correctly
    // but equals no table entry. The message names only tag, rate and channels, though any field
    // can be the cause.
    if (r && !inFormatTable(*r)) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "0x%04X", r->formatTag);
        if (why)
            *why = std::string("format tag ") + tag + ", " + std::to_string(r->samplesPerSec) +
                   " Hz, " + std::to_string(r->channels) +
                   " channel(s) is not a format the station records in";
        return std::nullopt;
    }
    return r;
}

std::optional<WaveFormatRecord> readWaveFormatLayout(std::span<const std::uint8_t> bytes,
                                                     std::string* why) {
    // Lets each check fail in one statement; `why` may be null, and then the reason is dropped.
    auto refuse = [&](std::string reason) -> std::optional<WaveFormatRecord> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    if (bytes.size() > kWaveFormatReadLimit)
        return refuse("the value holds " + std::to_string(bytes.size()) +
                      " bytes, more than a format record");
    // Must come before the first get16 or get32, since the fixed part is read up to byte 17. A PCM
    // record of 16 bytes, without the size field, is refused here too.
    if (bytes.size() < kWaveFormatFixedBytes)
        return refuse("the value holds " + std::to_string(bytes.size()) +
                      " bytes, too short for a format record");
    WaveFormatRecord r;
    r.formatTag = get16(bytes, 0);
    r.channels = get16(bytes, 2);
    r.samplesPerSec = get32(bytes, 4);
    r.avgBytesPerSec = get32(bytes, 8);
    r.blockAlign = get16(bytes, 12);
    r.bitsPerSample = get16(bytes, 14);
    // PCM has no extra bytes, whatever its extra size says.
    const std::size_t extraSize = r.isPcm() ? 0 : get16(bytes, 16);
    // The length must match exactly, so trailing bytes are refused as well as missing ones. A
    // layer 3 record with extra size 12 needs 30 bytes; a PCM record needs 18 even when its size
    // field is not 0.
    if (bytes.size() != kWaveFormatFixedBytes + extraSize)
        return refuse("the value holds " + std::to_string(bytes.size()) +
                      " bytes where its record needs " +
                      std::to_string(kWaveFormatFixedBytes + extraSize));
    // After the length check the rest is exactly the extra part, and empty for PCM, as the
    // comparison with the table requires.
    r.extra.assign(bytes.begin() + kWaveFormatFixedBytes, bytes.end());
    return r;
}

std::string formatTagName(const WaveFormatRecord& record) {
    switch (record.formatTag) {
    case kWaveFormatPcm:
        return "PCM";
    case kWaveFormatMpeg:
        return "MPEG Layer-2";
    case kWaveFormatMpegLayer3:
        return "MPEG Layer-3";
    default:
        return "";
    }
}

std::string formatDetails(const WaveFormatRecord& record) {
    // Any count other than 1 reads as stereo; the table holds only 1 and 2.
    const std::string channels = record.channels == 1 ? "Mono" : "Stereo";
    if (record.isPcm())
        return khz(record.samplesPerSec) + ", " + std::to_string(record.bitsPerSample) + " Bit, " +
               channels;
    return std::to_string(record.bitRate() / 1000) + " kBit/s, " + khz(record.samplesPerSec) +
           ", " + channels;
}

std::string formatText(const WaveFormatRecord& record) {
    return formatTagName(record) + ", " + formatDetails(record);
}

std::string formatExtension(const WaveFormatRecord& record) {
    switch (record.formatTag) {
    case kWaveFormatPcm:
        return ".wav";
    case kWaveFormatMpeg:
        return ".mp2";
    case kWaveFormatMpegLayer3:
        return ".mp3";
    default:
        return "";
    }
}

std::optional<WaveFormatRecord> readStoredFormat(const platform::Registry& registry,
                                                 std::string_view value, std::string* why) {
    return readStoredFormatAt(registry, kFormatsKey, value, why);
}

bool writeStoredFormat(platform::Registry& registry, std::string_view value,
                       const WaveFormatRecord& record, std::string* error) {
    return writeStoredFormatAt(registry, kFormatsKey, value, record, error);
}

std::optional<WaveFormatRecord> readStoredFormatAt(const platform::Registry& registry,
                                                   std::string_view key, std::string_view value,
                                                   std::string* why) {
    // Cleared before the read, so that a nullopt with an empty `why` means nothing is stored,
    // while a text means the stored value was refused.
    if (why)
        why->clear();
    const auto bytes = registry.readBinary(key, value);
    if (!bytes || bytes->empty())
        return std::nullopt;
    return readWaveFormat(*bytes, why);
}

bool writeStoredFormatAt(platform::Registry& registry, std::string_view key, std::string_view value,
                         const WaveFormatRecord& record, std::string* error) {
    // The record is not looked up in the table here. A caller that wants to read it back through
    // readStoredFormatAt must pass one the table holds.
    return registry.writeBinary(key, value, writeWaveFormat(record), error);
}

} // namespace common

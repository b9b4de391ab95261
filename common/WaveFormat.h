#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Registry;
}

// The wave-format record (WAVEFORMATEX) the recorder and the editor keep in the registry, and
// the fixed table of the formats the station records and encodes in: PCM at 8 to 48 kHz, 8 or
// 16 bit, mono or stereo, and MPEG layer 2 and layer 3 with their extra bytes. One table for the
// main program's recorder and the editor, so a format one of them stores the other can name.
namespace common {

inline constexpr std::uint16_t kWaveFormatPcm = 0x0001;
inline constexpr std::uint16_t kWaveFormatMpeg = 0x0050;       // MPEG layer 1/2 (we write 2)
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x0055; // MPEG layer 3

// Bytes of the record's fixed part; PCM stores exactly these (its extra size taken as 0).
inline constexpr std::size_t kWaveFormatFixedBytes = 18;
// Extra bytes of the two MPEG records (MPEG1WAVEFORMAT, MPEGLAYER3WAVEFORMAT).
inline constexpr std::size_t kMpegLayer2ExtraBytes = 22;
inline constexpr std::size_t kMpegLayer3ExtraBytes = 12;
// A stored value is read up to this many bytes; a longer one is not a record of ours.
inline constexpr std::size_t kWaveFormatReadLimit = 1025;

struct WaveFormatRecord {
    std::uint16_t formatTag = kWaveFormatPcm;
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSec = 44100;
    std::uint32_t avgBytesPerSec = 176400;
    std::uint16_t blockAlign = 4;
    std::uint16_t bitsPerSample = 16;
    // The cbSize extra bytes (empty for PCM).
    std::vector<std::uint8_t> extra;

    friend bool operator==(const WaveFormatRecord&, const WaveFormatRecord&) = default;

    bool isPcm() const { return formatTag == kWaveFormatPcm; }
    // The MPEG records' bit rate in bits per second (0 for PCM).
    std::uint32_t bitRate() const { return formatTag == kWaveFormatPcm ? 0 : avgBytesPerSec * 8; }
};

// The records of the table.
WaveFormatRecord pcmFormat(std::uint32_t rate, int bits, int channels);
// Bit rate in kbit/s; layer 2 at 32, 44.1 or 48 kHz, layer 3 at 8 to 48 kHz.
WaveFormatRecord mpegLayer2Format(std::uint32_t rate, int kbps, int channels);
WaveFormatRecord mpegLayer3Format(std::uint32_t rate, int kbps, int channels);

// Every format of the table, in the order a format chooser lists them.
const std::vector<WaveFormatRecord>& formatTable();
// The record is one of the table's (every field, the extra bytes included).
bool inFormatTable(const WaveFormatRecord& record);

// The record as stored: little-endian, 18 bytes for PCM, 18 + extra size otherwise.
std::vector<std::uint8_t> writeWaveFormat(const WaveFormatRecord& record);
// A stored record; nullopt for one that is short, longer than it says, over the read limit or
// not in the table, with the reason in `why`.
std::optional<WaveFormatRecord> readWaveFormat(std::span<const std::uint8_t> bytes,
                                               std::string* why = nullptr);
// The record the bytes lay out, whether the table holds it or not; nullopt for bytes that are
// no record (short, longer than the record says, over the read limit), with the reason.
std::optional<WaveFormatRecord> readWaveFormatLayout(std::span<const std::uint8_t> bytes,
                                                     std::string* why = nullptr);

// How the audio-compression formats name a record: the tag name ("PCM", "MPEG Layer-2",
// "MPEG Layer-3"), its details ("44.100 kHz, 16 Bit, Stereo", "128 kBit/s, 44.100 kHz,
// Stereo") and the extension a file in it takes (".wav", ".mp2", ".mp3").
std::string formatTagName(const WaveFormatRecord& record);
std::string formatDetails(const WaveFormatRecord& record);
// The name as the recorder and the editor show it: tag name, ", " and details.
std::string formatText(const WaveFormatRecord& record);
std::string formatExtension(const WaveFormatRecord& record);

// The registry values, under "Software\Velmora\Formats" of the current user.
inline constexpr std::string_view kFormatsKey = "HKEY_CURRENT_USER\\Software\\Velmora\\Formats";
inline constexpr std::string_view kWaveFormatValue = "WaveFormat";
inline constexpr std::string_view kWaveRecorderFormatValue = "WaveRecorderFormat";
inline constexpr std::string_view kPcmWaveFormatValue = "PCMWaveFormat";

// A stored format. nullopt when the value is missing or empty (`why` stays empty: nothing is
// set), or when it holds no record of the table (`why` says what is wrong with it).
std::optional<WaveFormatRecord> readStoredFormat(const platform::Registry& registry,
                                                 std::string_view value, std::string* why);
// Stores the record's bytes (exactly its length), creating the key when needed.
bool writeStoredFormat(platform::Registry& registry, std::string_view value,
                       const WaveFormatRecord& record, std::string* error = nullptr);
// The same under another key (the interface-unit test tool keeps its own "WaveFormat").
std::optional<WaveFormatRecord> readStoredFormatAt(const platform::Registry& registry,
                                                   std::string_view key, std::string_view value,
                                                   std::string* why);
bool writeStoredFormatAt(platform::Registry& registry, std::string_view key, std::string_view value,
                         const WaveFormatRecord& record, std::string* error = nullptr);

} // namespace common

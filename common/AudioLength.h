#pragma once

#include "common/TagBytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Playing length of a library file: PCM WAV through libsndfile, MPEG layer 2 and 3 files and
// MPEG data inside WAV (format tags 0x50, 0x55) through libmpg123 with a full frame scan, so a
// VBR file measures exactly. An ID3v2 tag at the start, and an ID3v1 tag or the trailer tag at
// the end, are not audio. The other files libsndfile reads (RF64, Wave64, RIFX, AIFF, and a WAV
// file behind an ID3v2 tag) are measured there. MPEG data counts only from a run of chained
// frames of one stream (or a VBR header): a false length is never reported as a measurement.
namespace common {

inline constexpr const char* kCantOpenAudioFile = "Cant open audio file to read length";

// Length in milliseconds; nullopt when the bytes are no audio the station plays.
std::optional<std::int64_t> measureAudioMilliseconds(ByteSource& source);

// How much of a RIFF WAVE file's audio the file holds: the bytes its "data" chunk declares and
// the bytes of them that are there. nullopt when the bytes are no RIFF WAVE file, or one with no
// data chunk that is whole as far as it goes. A file cut off inside a chunk before its data
// chunk (inside its header) has `headerCut` set; a data chunk whose length is one a writer leaves
// open while it streams (0 or all ones) declares nothing to compare with.
struct WaveDataHeld {
    bool headerCut = false;  // the file ends inside a chunk before any "data" chunk
    bool lengthOpen = false; // the data chunk's length is 0 or all ones
    std::uint64_t declared = 0;
    std::uint64_t held = 0;
    std::uint32_t bytesPerSecond = 0; // the format's average, 0 when the file does not say
};
std::optional<WaveDataHeld> waveDataHeld(ByteSource& source);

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

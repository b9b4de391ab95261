#pragma once

#include <atomic>
#include <filesystem>
#include <string>

// Bringing a PCM wave file to the editor's standard layout: 16-bit stereo at 44100 Hz. The new
// file is written beside the old one under the ".tmp" extension and then renamed over it, so
// the file is always either the old one or the whole new one. A file that is not PCM (MPEG in
// a RIFF WAVE file, for instance) is left as it is.
namespace halvex {

inline constexpr int kStandardRate = 44100;
inline constexpr int kStandardChannels = 2;
inline constexpr int kStandardBits = 16;

enum class StandardWaveResult { Converted, AlreadyStandard, NotPcm, Failed };

// `percent`, when given, follows the progress (0..100).
StandardWaveResult
convertToStandardWave(const std::filesystem::path& file, std::string* error = nullptr,
                      std::atomic<int>* percent = nullptr); // ConvertToStandardWave

// A wave file's layout as the editor's read-outs show it: "Mono" or "Stereo" (nothing for
// other channel counts), "-", the bits, "bit-" and the rate, as in "Stereo-16bit-44100"; empty
// for a file that is not PCM or cannot be read.
std::string waveFormatText(const std::filesystem::path& file); // GetWaveFormat

} // namespace halvex

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

// The mix recorder's mix-down, made offline on a file worker: the music bed, the microphone
// recording and up to six events started at their logged times, summed and clipped into one
// 16-bit stereo wave at 44.1 kHz as long as the recording. The bed fades out over the last
// 2 s but half a second (silent from length - 0.5 s); an input shorter than the mix simply
// ends, one that starts later enters at its time. Inputs at another rate are resampled.
namespace halvex {

inline constexpr int kMixRate = 44100;
inline constexpr std::int64_t kBedFadeStartBeforeEndMs = 2000;
inline constexpr std::int64_t kBedFadeMs = 1500;
inline constexpr int kMixEvents = 6;

struct MixEvent {
    std::filesystem::path file; // empty: no event
    std::int64_t startMs = 0;   // after the recording's start
};

struct MixPlan {
    std::filesystem::path bed; // empty: no bed
    std::filesystem::path mic; // the microphone recording; empty: none
    std::array<MixEvent, kMixEvents> events;
    std::int64_t lengthMs = 0;
};

// Writes the mix into `target` (under a temporary name beside it, renamed over it when done).
// `stop` ends the mix-down early: what was mixed so far becomes the file, a whole wave that
// ends where the mix stopped. `positionMs` follows the mix's progress. False, with the reason,
// when an output cannot be written (the old target stays); an input that cannot be read is
// left out and named in `error` while the mix still succeeds.
bool mixDown(const MixPlan& plan, const std::filesystem::path& target,
             const std::atomic<bool>& stop, std::atomic<std::int64_t>* positionMs = nullptr,
             std::string* error = nullptr);

} // namespace halvex

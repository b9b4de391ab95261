#pragma once

#include <cstdint>

// The engine's one internal audio format: interleaved stereo float at the output rate.
// Every decoder delivers stereo; every output takes stereo.
namespace platform::audio {

inline constexpr int kOutputRate = 44100;
inline constexpr int kChannels = 2;

// Milliseconds <-> frames at a given rate, rounded down (positions never run ahead).
inline std::int64_t msToFrames(std::int64_t ms, int rate) {
    return ms * rate / 1000;
}
inline std::int64_t framesToMs(std::int64_t frames, int rate) {
    return rate > 0 ? frames * 1000 / rate : 0;
}

} // namespace platform::audio

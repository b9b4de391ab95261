#pragma once

#include <algorithm>
#include <cmath>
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

// Float samples to PCM on the scale the wave decoder reads them: a 16-bit sample s is s / 32768
// and an 8-bit byte b is (b - 128) / 128, so a PCM file decoded and written again in its own
// layout keeps every sample; +1.0 and above clip to the largest sample.
inline std::int16_t toPcm16(float v) {
    const long s = std::lrint(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
    return static_cast<std::int16_t>(std::min(s, 32767L));
}
inline std::uint8_t toPcm8(float v) {
    const long s = 128 + std::lrint(std::clamp(v, -1.0f, 1.0f) * 128.0f);
    return static_cast<std::uint8_t>(std::min(s, 255L));
}

} // namespace platform::audio

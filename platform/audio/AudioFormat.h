#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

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
//
// Rounded to the nearest sample, halves to even, as lrint does in the default rounding mode; on
// x86 one instruction does it in that mode, where lrint is a library call per sample (the file
// output converts 88,200 samples a second). A NaN becomes the lowest value and then 0, as with
// lrint.
inline long roundToLong(float v) {
#if defined(__SSE__) || defined(__x86_64__)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return std::lrint(v);
#endif
}
inline std::int16_t toPcm16(float v) {
    const long s = roundToLong(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
    return static_cast<std::int16_t>(std::min(s, 32767L));
}
inline std::uint8_t toPcm8(float v) {
    const long s = 128 + roundToLong(std::clamp(v, -1.0f, 1.0f) * 128.0f);
    return static_cast<std::uint8_t>(std::min(s, 255L));
}

} // namespace platform::audio

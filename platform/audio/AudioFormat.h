#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(__x86_64__)
#include <emmintrin.h>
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
#if defined(__SSE2__) || defined(__x86_64__)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return std::lrint(v);
#endif
}
inline std::int16_t toPcm16(float v) {
    const long s = roundToLong(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
    return static_cast<std::int16_t>(std::min(s, 32767L));
}
// A block at a time, the same samples as toPcm16 one by one: four at once where the processor
// has SSE2 (the file output converts every block it writes).
inline void toPcm16(const float* in, std::int16_t* out, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__) || defined(__x86_64__)
    const __m128 lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f), scale = _mm_set1_ps(32768.0f);
    for (; i + 8 <= n; i += 8) {
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m128 v = _mm_loadu_ps(in + i + 4 * h);
            // A NaN gives 0, as toPcm16 gives it; the rest is clamped, scaled and rounded, and
            // the pack saturates +1.0 (32768) to the largest sample.
            const __m128 number = _mm_cmpord_ps(v, v);
            const __m128 c = _mm_and_ps(_mm_max_ps(_mm_min_ps(v, hi), lo), number);
            half[h] = _mm_cvtps_epi32(_mm_mul_ps(c, scale));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(half[0], half[1]));
    }
#endif
    for (; i < n; ++i)
        out[i] = toPcm16(in[i]);
}
// The render loops, run on every block the outputs play: four samples at once where the
// processor has SSE2, the same results one by one elsewhere (a NaN aside).

// x[i] := x[i] clipped to -1.0 .. +1.0.
inline void clipBlock(float* x, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__) || defined(__x86_64__)
    const __m128 lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(x + i, _mm_max_ps(_mm_min_ps(_mm_loadu_ps(x + i), hi), lo));
#endif
    for (; i < n; ++i)
        x[i] = std::clamp(x[i], -1.0f, 1.0f);
}

// out[i] += in[i] * gain.
inline void addScaled(const float* in, float* out, std::size_t n, float gain) {
    std::size_t i = 0;
#if defined(__SSE2__) || defined(__x86_64__)
    const __m128 g = _mm_set1_ps(gain);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i,
                      _mm_add_ps(_mm_loadu_ps(out + i), _mm_mul_ps(_mm_loadu_ps(in + i), g)));
#endif
    for (; i < n; ++i)
        out[i] += in[i] * gain;
}

// x[i] := x[i] * gain clipped to -1.0 .. +1.0, and out[i] += x[i]; returns the largest
// magnitude added.
inline float scaleClipAdd(float* x, float* out, std::size_t n, float gain) {
    std::size_t i = 0;
    float peak = 0.0f;
#if defined(__SSE2__) || defined(__x86_64__)
    const __m128 g = _mm_set1_ps(gain), lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    __m128 top = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_max_ps(_mm_min_ps(_mm_mul_ps(_mm_loadu_ps(x + i), g), hi), lo);
        top = _mm_max_ps(top, _mm_andnot_ps(sign, v));
        _mm_storeu_ps(x + i, v);
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_loadu_ps(out + i), v));
    }
    float lanes[4];
    _mm_storeu_ps(lanes, top);
    peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
#endif
    for (; i < n; ++i) {
        const float v = std::clamp(x[i] * gain, -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(v));
        x[i] = v;
        out[i] += v;
    }
    return peak;
}

inline std::uint8_t toPcm8(float v) {
    const long s = 128 + roundToLong(std::clamp(v, -1.0f, 1.0f) * 128.0f);
    return static_cast<std::uint8_t>(std::min(s, 255L));
}

} // namespace platform::audio

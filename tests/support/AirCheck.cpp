/*
 * Measures a recorded output frame by frame. One pass collects silences and over-loud stretches as
 * spans in seconds, which the two longest-span methods then reduce to milliseconds, while two
 * separate searches find when any sound, or a tone of a given frequency, starts. All of them share
 * one silence threshold, and the searches return -1 when they find nothing.
 */
#include "tests/support/AirCheck.h"

#include <algorithm>
#include <cmath>

namespace testsupport {
namespace {

// Peak over the channels, so a frame is silent only if every channel is. The caller must keep f
// within the recording.
float level(const WavContents& w, long long f) {
    float m = 0.0f;
    for (int c = 0; c < w.channels; ++c)
        m = std::max(m, std::fabs(w.samples[static_cast<std::size_t>(f * w.channels + c)]));
    return m;
}

} // namespace

double AirFigures::longestOverlapMs() const {
    double longest = 0.0;
    for (const auto& s : overlaps)
        longest = std::max(longest, s.seconds() * 1000.0);
    return longest;
}

double AirFigures::longestGapMs(const std::vector<WavContents::Span>& holds,
                                double toleranceMs) const {
    double longest = 0.0;
    const double tolerance = toleranceMs / 1000.0;
    for (const auto& q : quiet) {
        // One hold must match both ends; two holds that each match one end explain nothing.
        const bool held = std::any_of(holds.begin(), holds.end(), [&](const WavContents::Span& h) {
            return std::fabs(q.from - h.from) <= tolerance && std::fabs(q.to - h.to) <= tolerance;
        });
        if (!held)
            longest = std::max(longest, q.seconds() * 1000.0);
    }
    return longest;
}

AirFigures airCheck(const WavContents& w) {
    AirFigures out;
    if (!w.ok || w.channels <= 0 || w.sampleRate <= 0)
        return out;
    const double rate = w.sampleRate;
    const long long first = w.firstAbove(kAirSilent);
    if (first < 0)
        return out;
    long long last = w.frames() - 1;
    while (last > first && level(w, last) <= kAirSilent)
        --last;
    out.firstSound = static_cast<double>(first) / rate;
    out.lastSound = static_cast<double>(last + 1) / rate;
    long long quietFrom = -1;
    long long loudFrom = -1;
    long long loudLast = -1;
    // 10 ms in frames, 480 at 48000 Hz. A wave exceeds the threshold only near its peaks, so
    // without joining, each peak would become its own overlap.
    const long long joinLoud = w.sampleRate / 100;
    for (long long f = first; f <= last; ++f) {
        const float m = level(w, f);
        if (m <= kAirSilent) {
            if (quietFrom < 0)
                quietFrom = f;
        } else {
            // Silent frames 100 to 102 closed by sound at 103 give 3 and are kept; two frames are
            // dropped.
            if (quietFrom >= 0 && f - quietFrom >= 3)
                out.quiet.push_back(
                    {static_cast<double>(quietFrom) / rate, static_cast<double>(f) / rate});
            quietFrom = -1;
        }
        if (m > kAirTwoCarts) {
            if (loudFrom < 0 || f - loudLast > joinLoud) {
                if (loudFrom >= 0)
                    out.overlaps.push_back({static_cast<double>(loudFrom) / rate,
                                            static_cast<double>(loudLast + 1) / rate});
                loudFrom = f;
            }
            loudLast = f;
        }
    }
    // Closes a stretch still open when the scan ends, since the loop stores one only when the next
    // begins.
    if (loudFrom >= 0)
        out.overlaps.push_back(
            {static_cast<double>(loudFrom) / rate, static_cast<double>(loudLast + 1) / rate});
    return out;
}

double soundFrom(const WavContents& w, double from) {
    if (!w.ok || w.channels <= 0)
        return -1.0;
    for (long long f = std::max(0LL, static_cast<long long>(from * w.sampleRate)); f < w.frames();
         ++f)
        if (level(w, f) > kAirSilent)
            return static_cast<double>(f) / w.sampleRate;
    return -1.0;
}

double toneStart(const WavContents& w, double frequency, double from, double to) {
    if (!w.ok || w.channels <= 0 || frequency <= 0)
        return -1.0;
    const double half = w.sampleRate / frequency / 2.0;
    // Starts at 1 or later because the frame before it is read to seed prev.
    const long long first = std::max(1LL, static_cast<long long>(from * w.sampleRate));
    const long long last = std::min(w.frames(), static_cast<long long>(to * w.sampleRate));
    // The sign of a sample: silence is 0.
    const auto sign = [&](long long f) {
        // Only the first channel is examined.
        const float v = w.samples[static_cast<std::size_t>(f * w.channels)];
        return std::fabs(v) <= kAirSilent ? 0 : (v > 0 ? 1 : -1);
    };
    std::vector<long long> marks; // crossings and ends of silences
    int prev = sign(first - 1);
    for (long long f = first; f < last; ++f) {
        const int sg = sign(f);
        if (sg != 0 && sg != prev)
            marks.push_back(prev == 0 ? f - 1 : f);
        // A zero sample between half periods leaves prev alone, so signs +, 0, - give one mark, at
        // the minus.
        if (sg != 0 || prev == 0)
            prev = sg;
    }
    // Four gaps need five marks. For 1000 Hz at 48000 Hz half is 24, so each gap must be 22 to 26
    // frames.
    for (std::size_t i = 0; i + 4 < marks.size(); ++i) {
        bool tone = true;
        for (std::size_t k = i; k < i + 4 && tone; ++k)
            tone = std::fabs(static_cast<double>(marks[k + 1] - marks[k]) - half) <= 2.0;
        if (tone)
            return static_cast<double>(marks[i]) / w.sampleRate;
    }
    return -1.0;
}

} // namespace testsupport

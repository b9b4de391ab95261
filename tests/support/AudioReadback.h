#pragma once

#include <filesystem>
#include <vector>

namespace testsupport {

// What a WAV file holds, as the tests read back an output: interleaved float samples.
struct WavContents {
    bool ok = false;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    long long frames() const {
        return channels ? static_cast<long long>(samples.size()) / channels : 0;
    }
    // Index of the first frame whose magnitude exceeds `threshold`, -1 when none does.
    long long firstAbove(float threshold) const;
    // Peak magnitude of frames [from, to).
    float peak(long long from, long long to) const;

    // A stretch of the recording, in seconds from its start.
    struct Span {
        double from = 0.0;
        double to = 0.0;
        double seconds() const { return to - from; }
    };
    // The air check: stretches of at least `minSeconds` within [from, to) seconds whose peak
    // stays at or below `threshold` (silence on the air), measured in 10 ms windows.
    std::vector<Span> quietSpans(double from, double to, double minSeconds,
                                 float threshold = 0.001f) const;
    // Stretches within [from, to) seconds whose 10 ms windows peak above `threshold`: with
    // carts of one level, more than one cart on the air at once.
    std::vector<Span> loudSpans(double from, double to, float threshold) const;
    // The frequency of a tone on the first channel over [from, to) seconds, from its zero
    // crossings.
    double toneFrequency(double from, double to) const;
};

WavContents readWav(const std::filesystem::path& path);

} // namespace testsupport

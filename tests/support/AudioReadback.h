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
};

WavContents readWav(const std::filesystem::path& path);

} // namespace testsupport

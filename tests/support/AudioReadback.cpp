#include "tests/support/AudioReadback.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

long long WavContents::firstAbove(float threshold) const {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold)
            return static_cast<long long>(i) / channels;
    return -1;
}

float WavContents::peak(long long from, long long to) const {
    float p = 0.0f;
    from = std::max(0LL, from);
    to = std::min(to, frames());
    for (long long i = from * channels; i < to * channels; ++i)
        p = std::max(p, std::fabs(samples[static_cast<std::size_t>(i)]));
    return p;
}

WavContents readWav(const std::filesystem::path& path) {
    WavContents w;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return w;
    w.sampleRate = info.samplerate;
    w.channels = info.channels;
    w.samples.resize(static_cast<std::size_t>(info.frames) *
                     static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, w.samples.data(), info.frames);
    w.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));
    sf_close(f);
    w.ok = true;
    return w;
}

} // namespace testsupport

/*
 * Loads a sound file as interleaved floats and measures it, so tests can check what was played and
 * when. readWav fills the contents; the quiet and loud searches share one window scan built on
 * peak, while the tone measurement reads the first channel directly. Contents that failed to load
 * have no frames, and the measurements then return -1, zero or no spans.
 */
#include "tests/support/AudioReadback.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

long long WavContents::firstAbove(float threshold) const {
    // Any channel can trigger it; dividing turns the sample index into a frame, so stereo sample 7
    // is frame 3.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold)
            return static_cast<long long>(i) / channels;
    return -1;
}

float WavContents::peak(long long from, long long to) const {
    float p = 0.0f;
    // Both ends are clamped to the recording, so an empty or outside range gives 0.
    from = std::max(0LL, from);
    to = std::min(to, frames());
    for (long long i = from * channels; i < to * channels; ++i)
        p = std::max(p, std::fabs(samples[static_cast<std::size_t>(i)]));
    return p;
}

namespace {

// Consecutive 10 ms windows of [from, to) seconds for which `pick` holds, as spans.
template <class Pick>
std::vector<WavContents::Span> windowSpans(const WavContents& w, double from, double to,
                                           Pick pick) {
    std::vector<WavContents::Span> out;
    if (w.sampleRate <= 0)
        return out;
    // 441 frames at 44100 Hz. Windows are counted from `from`, and spans begin and end on their
    // edges: scanning from 0, a sound starting at frame 1000 opens a loud span at frame 882, or
    // 0.02 s.
    const long long window = w.sampleRate / 100;
    const long long first = static_cast<long long>(from * w.sampleRate);
    const long long last = std::min(w.frames(), static_cast<long long>(to * w.sampleRate));
    bool open = false;
    for (long long f = first; f < last; f += window) {
        const bool in = pick(w.peak(f, std::min(f + window, last)));
        const double at = static_cast<double>(f) / w.sampleRate;
        if (in && !open) {
            out.push_back({at, at});
            open = true;
        } else if (!in && open) {
            out.back().to = at;
            open = false;
        }
    }
    // A span still open at the end closes at the range's or the recording's end, whichever is
    // first.
    if (open)
        out.back().to = static_cast<double>(last) / w.sampleRate;
    return out;
}

} // namespace

std::vector<WavContents::Span> WavContents::quietSpans(double from, double to, double minSeconds,
                                                       float threshold) const {
    auto spans = windowSpans(*this, from, to, [&](float p) { return p <= threshold; });
    // Filtered after neighbouring windows are joined; testing single windows would drop every
    // stretch when the minimum exceeds 10 ms.
    std::erase_if(spans, [&](const Span& s) { return s.seconds() < minSeconds; });
    return spans;
}

std::vector<WavContents::Span> WavContents::loudSpans(double from, double to,
                                                      float threshold) const {
    return windowSpans(*this, from, to, [&](float p) { return p > threshold; });
}

double WavContents::toneFrequency(double from, double to) const {
    if (sampleRate <= 0 || to <= from)
        return 0.0;
    const long long first = static_cast<long long>(from * sampleRate);
    const long long last = std::min(frames(), static_cast<long long>(to * sampleRate));
    long long crossings = 0;
    for (long long f = first + 1; f < last; ++f) {
        const float a = samples[static_cast<std::size_t>((f - 1) * channels)];
        const float b = samples[static_cast<std::size_t>(f * channels)];
        // Zero counts as positive, so passing through an exact 0 is one crossing, not two.
        if ((a < 0.0f) != (b < 0.0f))
            ++crossings;
    }
    // A cycle crosses twice: 1000 crossings in 0.5 s are 1000 Hz. Keep the range inside the
    // recording, as the divisor is the length asked for.
    return static_cast<double>(crossings) / 2.0 / (to - from);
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
    // Drops the unread tail when fewer frames arrive than the header announced, so it does not
    // pass for silence.
    w.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));
    sf_close(f);
    w.ok = true;
    return w;
}

} // namespace testsupport

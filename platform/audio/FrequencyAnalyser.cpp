/*
 * Measures the amplitude of each frequency bin in a block of samples. The constructor fixes the
 * block length, the window table, the scale and an FFTW plan with its own buffers; amplitudes()
 * then reuses them for every block, so two calls on one object must not overlap.
 */
#include "platform/audio/FrequencyAnalyser.h"

#include "platform/audio/AudioFormat.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {

struct FrequencyAnalyser::Plan {
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;

    explicit Plan(int length) {
        in = fftwf_alloc_real(static_cast<std::size_t>(length));
        // A real transform of n samples has n / 2 + 1 distinct bins; the rest mirror them.
        out = fftwf_alloc_complex(static_cast<std::size_t>(length / 2 + 1));
        // Estimated, not measured: a plan made in microseconds, for blocks this short the
        // difference is nothing.
        plan = fftwf_plan_dft_r2c_1d(length, in, out, FFTW_ESTIMATE);
    }
    ~Plan() {
        fftwf_destroy_plan(plan);
        fftwf_free(out);
        fftwf_free(in);
    }
};

FrequencyAnalyser::FrequencyAnalyser(int length, FftWindow window) {
    // Rounds up to a power of two from 4 to 8192: 1000 gives 1024, 10000 gives 8192. Callers must
    // size their blocks by length(), not by what they asked for.
    int n = 4;
    while (n < length && n < 8192)
        n *= 2;
    length_ = n;
    window_.assign(static_cast<std::size_t>(n), 1.0f);
    if (window == FftWindow::Hann)
        for (int i = 0; i < n; ++i)
            window_[static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
    double sum = 0.0;
    for (float w : window_)
        sum += w;
    // A sine of amplitude 0.5 on a bin, in 1024 unwindowed samples, has magnitude 256; times 2 /
    // 1024 that is 0.5 again.
    scale_ = static_cast<float>(2.0 / sum);
    plan_ = std::make_unique<Plan>(n);
}

FrequencyAnalyser::~FrequencyAnalyser() = default;

double FrequencyAnalyser::binHz(int bin) const {
    return static_cast<double>(bin) * kOutputRate / length_;
}

void FrequencyAnalyser::amplitudes(const float* samples, float* amplitudes) {
    for (int i = 0; i < length_; ++i)
        plan_->in[i] = samples[i] * window_[static_cast<std::size_t>(i)];
    fftwf_execute(plan_->plan);
    const int last = length_ / 2;
    for (int k = 0; k <= last; ++k) {
        const float re = plan_->out[k][0];
        const float im = plan_->out[k][1];
        // The mean and the highest bin have no mirror image: half the scale.
        const float scale = k == 0 || k == last ? scale_ / 2 : scale_;
        amplitudes[k] = std::sqrt(re * re + im * im) * scale;
    }
}

} // namespace platform::audio

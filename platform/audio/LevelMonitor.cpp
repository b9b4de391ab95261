/*
 * Keeps the highest sample magnitude of each captured channel in an atomic, without locks, until a
 * reader takes it.
 */
#include "platform/audio/LevelMonitor.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

void raisePeak(std::atomic<int>& peak, float magnitude) noexcept {
    const int p = static_cast<int>(std::lround(std::min(magnitude, 1.0f) * 32767.0f));
    int cur = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads cur, so the loop ends as soon as another thread has stored an
    // equal or higher peak.
    while (p > cur && !peak.compare_exchange_weak(cur, p, std::memory_order_acq_rel)) {
    }
}

void LevelMonitor::captured(const float* stereo, int frames) noexcept {
    for (int c = 0; c < 2; ++c) {
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(stereo[2 * i + c]));
        raisePeak(peaks_[static_cast<std::size_t>(c)], peak);
    }
}

} // namespace platform::audio

/*
 * Moves bar heights and peak marks from one display refresh to the next. step() and fall() lower
 * the stored heights by the same fixed amounts, which the constructor works out, and step() also
 * lifts them to new values; both keep each peak at or above its bar.
 */
#include "platform/audio/DisplayBars.h"

#include <algorithm>

namespace platform::audio {

// A decay or speed below 1 counts as 1, so the division stays defined; a negative count gives no
// bars.
DisplayBars::DisplayBars(int count, int decay, int peakSpeed)
    : barFall_(1.0f / static_cast<float>(std::max(decay, 1))),
      peakFall_(static_cast<float>(std::max(peakSpeed, 1)) / 200.0f),
      bars_(static_cast<std::size_t>(std::max(count, 0)), 0.0f),
      peaks_(static_cast<std::size_t>(std::max(count, 0)), 0.0f) {}

bool DisplayBars::step(const float* values) {
    bool moved = false;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const float v = std::clamp(values[i], 0.0f, 1.0f);
        const float bar = std::max(v, std::max(bars_[i] - barFall_, 0.0f));
        // With decay 16 and speed 5, a bar and peak at 0.5 given 0.2 become 0.4375 and 0.475.
        const float peak = std::max(bar, std::max(peaks_[i] - peakFall_, 0.0f));
        moved = moved || bar != bars_[i] || peak != peaks_[i];
        bars_[i] = bar;
        peaks_[i] = peak;
    }
    return moved;
}

bool DisplayBars::fall() {
    bool moved = false;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const float bar = std::max(bars_[i] - barFall_, 0.0f);
        const float peak = std::max(bar, std::max(peaks_[i] - peakFall_, 0.0f));
        moved = moved || bar != bars_[i] || peak != peaks_[i];
        bars_[i] = bar;
        peaks_[i] = peak;
    }
    return moved;
}

bool DisplayBars::settled() const {
    return std::all_of(peaks_.begin(), peaks_.end(), [](float p) { return p <= 0.0f; }) &&
           std::all_of(bars_.begin(), bars_.end(), [](float b) { return b <= 0.0f; });
}

void DisplayBars::clear() {
    std::fill(bars_.begin(), bars_.end(), 0.0f);
    std::fill(peaks_.begin(), peaks_.end(), 0.0f);
}

} // namespace platform::audio

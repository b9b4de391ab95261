#pragma once

#include "platform/audio/AudioSystem.h"

#include <array>
#include <atomic>

namespace platform::audio {

// Raises `peak` to `magnitude` (0..1 full scale) in 16-bit sample units when that is higher;
// safe on an audio thread while another thread takes the peak.
void raisePeak(std::atomic<int>& peak, float magnitude) noexcept;

// Per-channel peaks of an input since the last look (0..32767), for a level meter; listens on
// the capture thread and never blocks it.
class LevelMonitor final : public CaptureSink {
public:
    void captured(const float* stereo, int frames) noexcept override;
    int takePeak(int channel) { return peaks_[channel].exchange(0, std::memory_order_acq_rel); }

private:
    std::array<std::atomic<int>, 2> peaks_{};
};

} // namespace platform::audio

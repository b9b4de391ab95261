#include "platform/audio/SampleTap.h"

namespace platform::audio {

void SampleTap::listen() {
    if (!samples_) {
        samples_ = std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(kFrames) * 2);
    }
    // Released: a writer that sees the listener sees the ring.
    listeners_.fetch_add(1, std::memory_order_release);
}

void SampleTap::unlisten() {
    if (listeners_.load(std::memory_order_relaxed) > 0)
        listeners_.fetch_sub(1, std::memory_order_release);
}

void SampleTap::reserve(int frames) noexcept {
    // Ordered before the samples by their release stores.
    reserved_.store(head_ + frames, std::memory_order_relaxed);
}

void SampleTap::write(const float* stereo, int frames) noexcept {
    if (!listening() || frames <= 0)
        return;
    reserve(frames);
    for (int i = 0; i < frames; ++i)
        put(stereo[2 * i], stereo[2 * i + 1]);
    publish();
}

bool SampleTap::copy(std::int64_t from, int frames, float* stereo) const {
    if (!samples_ || frames < 0 || frames > kFrames || from < 0 || from + frames > written())
        return false;
    for (int i = 0; i < frames; ++i) {
        const std::size_t at = static_cast<std::size_t>((from + i) & (kFrames - 1)) * 2;
        // Acquired: when a copied sample was written after the writer moved its reservation,
        // the reservation read below is that one or later, and the copy is refused.
        stereo[2 * i] = samples_[at].load(std::memory_order_acquire);
        stereo[2 * i + 1] = samples_[at + 1].load(std::memory_order_acquire);
    }
    return reserved_.load(std::memory_order_relaxed) - kFrames <= from;
}

} // namespace platform::audio

#pragma once

#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::audio {

// The latest samples of a stream for a display (spectrum, oscilloscope, level bars): written on
// the audio thread, read on the window thread when it paints. The writer never locks, allocates
// or waits: it overwrites the oldest frames of its ring, and a reader checks after each copy
// that the writer did not reach the frames it copied meanwhile. While nobody listens the writer
// only looks at one flag: a hidden display costs the audio thread nothing.
//
// Ring positions count frames since the tap was made; a display keeps its own position and
// takes what was written since.
class SampleTap final : public CaptureSink {
public:
    // About a third of a second: a window thread held up for longer than that loses frames, but
    // the displays only ever show the latest.
    static constexpr int kFrames = 16384;

    SampleTap() = default;
    SampleTap(const SampleTap&) = delete;
    SampleTap& operator=(const SampleTap&) = delete;

    // ---- window thread ----
    // A display starts or stops listening; the writer copies frames while one listens. The ring
    // is made on the first listen, so a tap nobody looks at costs no memory.
    void listen();
    void unlisten();
    bool listened() const { return listeners_.load(std::memory_order_relaxed) > 0; }
    // Frames written so far: the position after the newest frame.
    std::int64_t written() const { return published_.load(std::memory_order_acquire); }
    // Copies `frames` interleaved stereo frames from ring position `from` into `stereo`. False
    // (and `stereo` not to be used) when they are not all written yet, or when the writer has
    // overwritten them.
    bool copy(std::int64_t from, int frames, float* stereo) const;

    // ---- audio thread ----
    bool listening() const noexcept { return listeners_.load(std::memory_order_acquire) > 0; }
    // A block of interleaved stereo frames, when someone listens.
    void write(const float* stereo, int frames) noexcept;
    // The same frame by frame, for a source that makes its samples one at a time: reserve() the
    // block's length, put() each frame, publish() them. Only while listening() said true.
    void reserve(int frames) noexcept;
    void put(float left, float right) noexcept {
        // Released (a plain store on x86): a reader that sees the sample also sees the
        // reservation made before it.
        const std::size_t at = static_cast<std::size_t>(head_ & (kFrames - 1)) * 2;
        samples_[at].store(left, std::memory_order_release);
        samples_[at + 1].store(right, std::memory_order_release);
        ++head_;
    }
    void publish() noexcept { published_.store(head_, std::memory_order_release); }

    // A capture stream's block (the recorder's input), when someone listens.
    void captured(const float* stereo, int frames) noexcept override { write(stereo, frames); }

private:
    static_assert((kFrames & (kFrames - 1)) == 0, "the ring's length is a power of two");

    std::unique_ptr<std::atomic<float>[]> samples_;
    std::atomic<int> listeners_{0};
    // The position up to which the writer may be writing: moved before it overwrites a frame,
    // so a reader that saw an overwritten frame also sees it moved.
    std::atomic<std::int64_t> reserved_{0};
    // The position up to which frames are complete.
    std::atomic<std::int64_t> published_{0};
    std::int64_t head_ = 0; // audio thread only
};

} // namespace platform::audio

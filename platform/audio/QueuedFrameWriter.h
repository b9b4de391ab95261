#pragma once

#include "platform/audio/SpscRing.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace platform::audio {

// Hands blocks of stereo frames from a real-time thread (an output's render thread) to a thread
// of its own that writes them (a WAV file), so that a slow disk never holds up the render clock.
// push() copies the block into a lock-free ring and wakes the writer: it never locks, allocates
// or touches a file. When the writer has fallen behind by the whole ring (seconds of sound: the
// disk has stalled that long), the block is dropped and counted instead of waited for; the
// owner reads the count and says so in the log.
class QueuedFrameWriter {
public:
    // Writes `frames` interleaved stereo frames, with the time marks pushed beside them; on the
    // writer thread.
    using Write =
        std::function<void(const float* stereo, int frames, std::span<const std::int64_t> stamps)>;
    // Time marks a block may carry (one per render period of the block, at most).
    static constexpr int kMaxStamps = 32;

    // A ring of `blocks` blocks of up to `blockFrames` frames each.
    QueuedFrameWriter(int blockFrames, int blocks, Write write, std::string threadName);
    // Writes what is queued, then ends the writer thread.
    ~QueuedFrameWriter();
    QueuedFrameWriter(const QueuedFrameWriter&) = delete;
    QueuedFrameWriter& operator=(const QueuedFrameWriter&) = delete;

    // Real-time thread: queues the block (`frames` <= blockFrames) and its time marks (at most
    // kMaxStamps). False when the ring is full: the block is dropped and counted.
    bool push(const float* stereo, int frames, std::span<const std::int64_t> stamps = {}) noexcept;
    // Frames dropped since the start (any thread).
    std::int64_t framesDropped() const { return dropped_.load(std::memory_order_relaxed); }
    // Blocks queued and not yet written (any thread).
    int queued() const { return static_cast<int>(ring_.size()); }
    int capacity() const { return static_cast<int>(ring_.capacity()); }

private:
    struct Block {
        int frames = 0;
        float* data = nullptr;
        int stampCount = 0;
        std::array<std::int64_t, kMaxStamps> stamps{};
    };
    void run();

    const int blockFrames_;
    Write write_;
    SpscRing<Block> ring_;
    std::unique_ptr<float[]> samples_;
    std::atomic<std::int64_t> dropped_{0};
    // The writer's wake-up word: bumped by every push and by the end.
    std::atomic<std::uint32_t> pushed_{0};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

} // namespace platform::audio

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
// of its own that writes them (a 16-bit WAV file), so that a slow disk never holds up the render
// clock. push() converts the block to 16-bit samples into a lock-free ring: it never locks,
// allocates, faults a page in or touches a file. The writer is woken only once `wakeBlocks`
// blocks wait (and by drain() and the end), so it writes in large batches and sleeps between
// them. When the writer has fallen behind by the whole ring (seconds of sound: the disk has
// stalled that long), the block is dropped and counted instead of waited for; the owner reads the
// count and says so in the log.
class QueuedFrameWriter {
public:
    // Writes `frames` interleaved stereo 16-bit frames, with the time marks pushed beside them;
    // on the writer thread.
    using Write = std::function<void(const std::int16_t* stereo, int frames,
                                     std::span<const std::int64_t> stamps)>;
    // Called on the writer thread after each batch of blocks it wrote in one go.
    using BatchEnd = std::function<void()>;
    // Time marks a block may carry (one per render period of the block, at most).
    static constexpr int kMaxStamps = 32;

    // A ring of `blocks` blocks of up to `blockFrames` frames each, all of it written once here
    // (on the constructing thread), so that the real-time thread never takes a page fault on
    // it. The writer wakes once `wakeBlocks` blocks wait (at most half the ring).
    QueuedFrameWriter(int blockFrames, int blocks, int wakeBlocks, Write write, BatchEnd batchEnd,
                      std::string threadName);
    // Writes what is queued, then ends the writer thread.
    ~QueuedFrameWriter();
    QueuedFrameWriter(const QueuedFrameWriter&) = delete;
    QueuedFrameWriter& operator=(const QueuedFrameWriter&) = delete;

    // Real-time thread: queues the block (`frames` <= blockFrames) and its time marks (at most
    // kMaxStamps). False when the ring is full: the block is dropped and counted.
    bool push(const float* stereo, int frames, std::span<const std::int64_t> stamps = {}) noexcept;
    // Any thread: the writer writes everything queued now instead of waiting for a batch (an
    // output that stops leaves no sound waiting for the next start).
    void drain() noexcept;
    // Frames dropped since the start (any thread).
    std::int64_t framesDropped() const { return dropped_.load(std::memory_order_relaxed); }
    // Blocks queued and not yet written (any thread).
    int queued() const { return static_cast<int>(ring_.size()); }
    int capacity() const { return static_cast<int>(ring_.capacity()); }

private:
    struct Block {
        int frames = 0;
        std::int16_t* data = nullptr;
        int stampCount = 0;
        std::array<std::int64_t, kMaxStamps> stamps{};
    };
    void run();
    void wake() noexcept;

    const int blockFrames_;
    const std::size_t wakeBlocks_;
    Write write_;
    BatchEnd batchEnd_;
    SpscRing<Block> ring_;
    std::unique_ptr<std::int16_t[]> samples_;
    std::atomic<std::int64_t> dropped_{0};
    // The writer's wake-up word: bumped when a batch is due, by drain() and by the end.
    std::atomic<std::uint32_t> wakes_{0};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

} // namespace platform::audio

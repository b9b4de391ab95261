#include "platform/audio/QueuedFrameWriter.h"

#include "platform/ThreadName.h"
#include "platform/ThreadPriority.h"
#include "platform/audio/AudioFormat.h"

#include <algorithm>

namespace platform::audio {

QueuedFrameWriter::QueuedFrameWriter(int blockFrames, int blocks, int wakeBlocks, Write write,
                                     BatchEnd batchEnd, std::string threadName)
    : blockFrames_(blockFrames),
      wakeBlocks_(static_cast<std::size_t>(std::clamp(wakeBlocks, 1, std::max(blocks, 2) / 2))),
      write_(std::move(write)), batchEnd_(std::move(batchEnd)),
      ring_(static_cast<std::size_t>(std::max(blocks, 2))) {
    // Zeroed here, so every page of the ring is in memory before the render thread writes it:
    // a page fault on a real-time thread is a wait on the kernel, tens of them a second while a
    // ring of seconds fills for the first time. At 16 bits a sample, 30 s of stereo is 5 MiB.
    samples_ = ring_.attachWrittenSamples<std::int16_t>(static_cast<std::size_t>(blockFrames_) * 2);
    thread_ = std::thread([this, name = std::move(threadName)] {
        platform::nameThisThread(name);
        // The file is the air here: above the window thread, like the output it serves.
        const platform::AirThread air;
        run();
    });
}

QueuedFrameWriter::~QueuedFrameWriter() {
    quit_.store(true, std::memory_order_release);
    wake();
    thread_.join();
}

void QueuedFrameWriter::wake() noexcept {
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
}

void QueuedFrameWriter::drain() noexcept {
    wake();
}

bool QueuedFrameWriter::push(const float* stereo, int frames,
                             std::span<const std::int64_t> stamps) noexcept {
    frames = std::min(frames, blockFrames_);
    Block* b = ring_.writeSlot();
    if (!b) {
        dropped_.fetch_add(frames, std::memory_order_relaxed);
        return false;
    }
    toPcm16(stereo, b->data, 2 * static_cast<std::size_t>(frames));
    b->frames = frames;
    b->stampCount = static_cast<int>(std::min<std::size_t>(stamps.size(), kMaxStamps));
    std::copy_n(stamps.begin(), b->stampCount, b->stamps.begin());
    ring_.commitWrite();
    // One wake-up a batch: the writer sleeps through the blocks before it.
    if (ring_.size() == wakeBlocks_)
        wake();
    return true;
}

void QueuedFrameWriter::run() {
    for (;;) {
        const std::uint32_t seen = wakes_.load(std::memory_order_acquire);
        bool wrote = false;
        while (Block* b = ring_.readSlot()) {
            write_(b->data, b->frames,
                   std::span<const std::int64_t>(b->stamps.data(),
                                                 static_cast<std::size_t>(b->stampCount)));
            ring_.commitRead();
            wrote = true;
        }
        if (wrote && batchEnd_)
            batchEnd_();
        // What was queued before the end asked is written: the file holds all the air had.
        if (quit_.load(std::memory_order_acquire) && ring_.size() == 0)
            return;
        // `seen` was read before the ring: a wake-up since has changed the word.
        wakes_.wait(seen, std::memory_order_acquire);
    }
}

} // namespace platform::audio

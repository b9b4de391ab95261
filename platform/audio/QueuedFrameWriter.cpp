#include "platform/audio/QueuedFrameWriter.h"

#include "platform/ThreadName.h"
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

QueuedFrameWriter::QueuedFrameWriter(int blockFrames, int blocks, Write write,
                                     std::string threadName)
    : blockFrames_(blockFrames), write_(std::move(write)),
      ring_(static_cast<std::size_t>(std::max(blocks, 2))) {
    // Unwritten until used: a ring of seconds costs memory only as far as the writer lags.
    samples_ = ring_.attachSamples(static_cast<std::size_t>(blockFrames_) * 2);
    thread_ = std::thread([this, name = std::move(threadName)] {
        platform::nameThisThread(name);
        // The file is the air here: above the window thread, like the output it serves.
        const platform::AirThread air;
        run();
    });
}

QueuedFrameWriter::~QueuedFrameWriter() {
    quit_.store(true, std::memory_order_release);
    pushed_.fetch_add(1, std::memory_order_release);
    pushed_.notify_one();
    thread_.join();
}

bool QueuedFrameWriter::push(const float* stereo, int frames,
                             std::span<const std::int64_t> stamps) noexcept {
    frames = std::min(frames, blockFrames_);
    Block* b = ring_.writeSlot();
    if (!b) {
        dropped_.fetch_add(frames, std::memory_order_relaxed);
        return false;
    }
    std::memcpy(b->data, stereo, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    b->frames = frames;
    b->stampCount = static_cast<int>(std::min<std::size_t>(stamps.size(), kMaxStamps));
    std::copy_n(stamps.begin(), b->stampCount, b->stamps.begin());
    ring_.commitWrite();
    pushed_.fetch_add(1, std::memory_order_release);
    pushed_.notify_one(); // a system call only while the writer sleeps
    return true;
}

void QueuedFrameWriter::run() {
    for (;;) {
        const std::uint32_t seen = pushed_.load(std::memory_order_acquire);
        while (Block* b = ring_.readSlot()) {
            write_(b->data, b->frames,
                   std::span<const std::int64_t>(b->stamps.data(),
                                                 static_cast<std::size_t>(b->stampCount)));
            ring_.commitRead();
        }
        // What was queued before the end asked is written: the file holds all the air had.
        if (quit_.load(std::memory_order_acquire) && ring_.size() == 0)
            return;
        // `seen` was read before the ring: a block pushed since has changed the word.
        pushed_.wait(seen, std::memory_order_acquire);
    }
}

} // namespace platform::audio

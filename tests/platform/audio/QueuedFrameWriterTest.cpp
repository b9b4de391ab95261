// The file output's writer queue: the render thread hands blocks to a writer thread and never
// waits for a disk that stalls.

#include "platform/audio/QueuedFrameWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

using platform::audio::QueuedFrameWriter;

namespace {

constexpr int kBlockFrames = 64;

// A disk that answers only when the test lets it: every write waits for the gate.
struct SlowDisk {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::vector<float> written; // the first sample of each block written
    std::vector<int> frames;

    void write(const float* stereo, int n) {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return open; });
        written.push_back(stereo[0]);
        frames.push_back(n);
    }
    void letThrough() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
};

std::vector<float> blockOf(float first) {
    std::vector<float> b(2 * kBlockFrames, 0.0f);
    b[0] = first;
    return b;
}

} // namespace

// The disk stalls: the pushes return at once; what fits the ring is kept, the rest is dropped
// and counted (never waited for). Once the disk answers, the kept blocks reach it whole and in
// order, and the end writes what is still queued.
TEST(QueuedFrameWriter, AStalledDiskNeverHoldsUpThePusherAndLosesOnlyWhatOverflowed) {
    SlowDisk disk;
    {
        QueuedFrameWriter writer(
            kBlockFrames, 8, [&](const float* s, int n, auto) { disk.write(s, n); }, "test writer");
        const auto started = std::chrono::steady_clock::now();
        int accepted = 0;
        for (int i = 0; i < 20; ++i) {
            const auto b = blockOf(static_cast<float>(i));
            if (writer.push(b.data(), i == 19 ? 10 : kBlockFrames))
                ++accepted;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << "the pushes waited for the disk";
        // Eight blocks fit the ring (the one being written keeps its slot until it is
        // written); the twelve after them are dropped.
        EXPECT_EQ(accepted, 8);
        EXPECT_EQ(writer.framesDropped(), 11 * kBlockFrames + 10);
        disk.letThrough();
    } // the end writes what is queued
    ASSERT_EQ(disk.written.size(), 8U);
    for (std::size_t i = 0; i < disk.written.size(); ++i) {
        EXPECT_EQ(disk.written[i], static_cast<float>(i)) << "in order, from the first";
        EXPECT_EQ(disk.frames[i], kBlockFrames);
    }
}

// Pushed from one thread while written on another, many times round the ring: every block
// arrives once, in order, with the time marks pushed beside it (under the thread sanitizer,
// this is the race check too).
TEST(QueuedFrameWriter, EveryBlockArrivesOnceInOrderWithItsMarksRoundTheRing) {
    std::vector<float> seen;
    std::vector<std::vector<std::int64_t>> marks;
    {
        QueuedFrameWriter writer(
            kBlockFrames, 4,
            [&](const float* s, int, std::span<const std::int64_t> stamps) {
                seen.push_back(s[0]);
                marks.emplace_back(stamps.begin(), stamps.end());
            },
            "test writer");
        for (int i = 0; i < 2000; ++i) {
            const auto b = blockOf(static_cast<float>(i));
            // A mark per block, some blocks two, none on every fifth.
            const std::int64_t stamps[2] = {i * 1000LL, i * 1000LL + 1};
            const std::size_t count = i % 5 == 0 ? 0 : 1 + static_cast<std::size_t>(i % 2);
            while (!writer.push(b.data(), kBlockFrames, std::span(stamps, count)))
                std::this_thread::yield(); // only a test may wait: the ring is small
        }
    }
    ASSERT_EQ(seen.size(), 2000U);
    ASSERT_EQ(marks.size(), 2000U);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i], static_cast<float>(i));
        const std::size_t count = i % 5 == 0 ? 0 : 1 + i % 2;
        ASSERT_EQ(marks[i].size(), count) << i;
        for (std::size_t k = 0; k < count; ++k)
            ASSERT_EQ(marks[i][k],
                      static_cast<std::int64_t>(i) * 1000 + static_cast<std::int64_t>(k));
    }
}

// The file output's writer queue: the render thread hands blocks to a writer thread and never
// waits for a disk that stalls.

#include "platform/audio/QueuedFrameWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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
    std::vector<int> written; // the first sample of each block written
    std::vector<int> frames;

    void write(const std::int16_t* stereo, int n) {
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

// A block whose first sample is `first` as a 16-bit sample (exact: a multiple of 2^-15).
std::vector<float> blockOf(int first) {
    std::vector<float> b(2 * kBlockFrames, 0.0f);
    b[0] = static_cast<float>(first) / 32768.0f;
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
            kBlockFrames, 8, 4, [&](const std::int16_t* s, int n, auto) { disk.write(s, n); },
            nullptr, "test writer");
        const auto started = std::chrono::steady_clock::now();
        int accepted = 0;
        for (int i = 0; i < 20; ++i) {
            const auto b = blockOf(i);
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
        EXPECT_EQ(disk.written[i], static_cast<int>(i)) << "in order, from the first";
        EXPECT_EQ(disk.frames[i], kBlockFrames);
    }
}

// Pushed from one thread while written on another, many times round the ring: every block
// arrives once, in order, with the time marks pushed beside it (under the thread sanitizer,
// this is the race check too).
TEST(QueuedFrameWriter, EveryBlockArrivesOnceInOrderWithItsMarksRoundTheRing) {
    std::vector<int> seen;
    std::vector<std::vector<std::int64_t>> marks;
    {
        QueuedFrameWriter writer(
            kBlockFrames, 4, 2,
            [&](const std::int16_t* s, int, std::span<const std::int64_t> stamps) {
                seen.push_back(s[0]);
                marks.emplace_back(stamps.begin(), stamps.end());
            },
            nullptr, "test writer");
        for (int i = 0; i < 2000; ++i) {
            const auto b = blockOf(i);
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
        ASSERT_EQ(seen[i], static_cast<int>(i));
        const std::size_t count = i % 5 == 0 ? 0 : 1 + i % 2;
        ASSERT_EQ(marks[i].size(), count) << i;
        for (std::size_t k = 0; k < count; ++k)
            ASSERT_EQ(marks[i][k],
                      static_cast<std::int64_t>(i) * 1000 + static_cast<std::int64_t>(k));
    }
}

// The render thread never waits on the kernel for the ring: its pages are all in memory from the
// start, so the first pass round a ring of seconds takes no page faults (a fault is a wait on the
// kernel, tens a second while the ring first fills). The writer wakes once a batch waits, and
// drain() hands it what waits below a batch.
TEST(QueuedFrameWriter, PushesTakeNoPageFaultsAndABatchOrADrainWakesTheWriter) {
    constexpr int kBig = 4410; // a tenth of a second, as the file output queues it
    constexpr int kBlocks = 100;
    std::atomic<int> written{0};
    std::atomic<int> batches{0};
    QueuedFrameWriter writer(
        kBig, kBlocks, 10, [&](const std::int16_t*, int, auto) { written.fetch_add(1); },
        [&] { batches.fetch_add(1); }, "test writer");
    std::vector<float> block(2 * kBig, 0.25f);
    auto faults = [] {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return u.ru_minflt + u.ru_majflt;
    };
    const long before = faults();
    int pushed = 0;
    for (; pushed < kBlocks - 10; ++pushed)
        ASSERT_TRUE(writer.push(block.data(), kBig)) << "the writer keeps up with 100 blocks";
    const long taken = faults() - before;
    // Unwritten pages would fault about 9 times a block here.
    EXPECT_LT(taken, 10) << "the pushes took " << taken << " page faults";

    auto waitFor = [&](int n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (written.load() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return written.load();
    };
    writer.drain();
    ASSERT_EQ(waitFor(pushed), pushed);
    // The ring is empty and the writer asleep: a whole batch wakes it, with no drain.
    for (int i = 0; i < 10; ++i, ++pushed)
        ASSERT_TRUE(writer.push(block.data(), kBig));
    EXPECT_EQ(waitFor(pushed), pushed) << "a whole batch wakes the writer";
    // Three blocks, less than a batch: they wait until drained.
    for (int i = 0; i < 3; ++i, ++pushed)
        ASSERT_TRUE(writer.push(block.data(), kBig));
    writer.drain();
    EXPECT_EQ(waitFor(pushed), pushed);
    EXPECT_GE(batches.load(), 3);
}

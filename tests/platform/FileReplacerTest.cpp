#include "platform/FileReplacer.h"

#include "platform/Files.h"

#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A write the test holds until it lets go, recording what was written in order.
struct HeldWrites {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int started = 0;
    std::vector<std::pair<std::string, std::string>> done;
    bool failing = false;

    platform::BackgroundFileReplacer::Write write() {
        return [this](const fs::path& path, std::string_view bytes) {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
            done.emplace_back(path.filename().string(), std::string(bytes));
            changed.notify_all();
            return !failing;
        };
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Waits (with a generous deadline) for a write to have begun.
    bool waitStarted(int n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return started >= n; });
    }
    // Waits (with a generous deadline) for `n` writes to have ended.
    bool waitDone(std::size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return done.size() >= n; });
    }
};

TEST(BackgroundFileReplacer, TheCallerGoesOnWhileTheDiskHoldsTheWriteAndTheLatestBytesWin) {
    HeldWrites held;
    platform::BackgroundFileReplacer files("test writer", held.write());
    files.replace("/x/RDS Text (64).txt", "first song");
    ASSERT_TRUE(held.waitStarted(1)) << "the writer never began";
    // The first write is held by the disk; the caller is not, and asks for more meanwhile.
    files.replace("/x/Format 1.txt", "a");
    files.replace("/x/RDS Text (128).txt", "b");
    files.replace("/x/Format 1.txt", "c"); // asked again before its write began
    files.replace("/x/RDS Text (64).txt", "second song");
    held.release();
    ASSERT_TRUE(held.waitDone(4));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"RDS Text (64).txt", "first song"},
        {"Format 1.txt", "c"},
        {"RDS Text (128).txt", "b"},
        {"RDS Text (64).txt", "second song"},
    };
    EXPECT_EQ(held.done, expected);
}

TEST(BackgroundFileReplacer, WhatIsAskedIsOnTheDiskWhenItEndsAndAFailureIsToldOnce) {
    testsupport::TempDataRoot temp;
    const fs::path folder = temp.path() / "Streaming Services";
    {
        platform::BackgroundFileReplacer files("test writer");
        for (int i = 0; i < 50; ++i)
            files.replace(folder / ("Format " + std::to_string(i % 5) + ".txt"),
                          "line " + std::to_string(i));
    }
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(platform::readFile(folder / ("Format " + std::to_string(f) + ".txt")),
                  "line " + std::to_string(45 + f));

    HeldWrites held;
    held.release();
    held.failing = true;
    platform::BackgroundFileReplacer failing("test writer", held.write());
    failing.replace(folder / "Triton.txt", "lost");
    // The failure is told once the write has come back: wait for it with a generous deadline.
    bool told = false;
    for (int waited = 0; waited < 30000 && !told; ++waited) {
        told = failing.takeFailure(folder / "Triton.txt");
        if (!told)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(told);
    EXPECT_FALSE(failing.takeFailure(folder / "Triton.txt"));
    EXPECT_FALSE(failing.takeFailure(folder / "Format 1.txt"));
}

} // namespace

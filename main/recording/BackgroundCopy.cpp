/*
 * Runs one file copy at a time on a worker thread: start launches it, and takeResult, polled by
 * the owner, joins it and frees the object for another start.
 */
#include "main/recording/BackgroundCopy.h"

#include "platform/Files.h"
#include "platform/ThreadPriority.h"

namespace kestrane::recording {

BackgroundCopy::~BackgroundCopy() {
    wait();
}

bool BackgroundCopy::start(std::filesystem::path from, std::filesystem::path to) {
    if (started_)
        return false;
    started_ = true;
    done_.store(false, std::memory_order_relaxed);
    error_.clear();
    worker_ = std::thread([this, from = std::move(from), to = std::move(to)] {
        const platform::BackgroundThread below; // a copy never competes with the window
        std::string why;
        if (!platform::copyFileSynced(from, to, &why))
            error_ = why.empty() ? "the copy failed" : why;
        // Stored last, with release order, so that the acquire load in takeResult also sees the
        // finished error_, which has no lock of its own.
        done_.store(true, std::memory_order_release);
    });
    return true;
}

std::optional<std::string> BackgroundCopy::takeResult() {
    if (!started_ || !done_.load(std::memory_order_acquire))
        return std::nullopt;
    if (worker_.joinable())
        worker_.join();
    started_ = false;
    return error_;
}

void BackgroundCopy::wait() {
    if (worker_.joinable())
        worker_.join();
}

} // namespace kestrane::recording

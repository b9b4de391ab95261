/*
 * Replaces whole files in the call or on a worker thread and remembers failed paths until
 * takeFailure() asks. The background kind keeps the latest bytes of each waiting path in pending_
 * and the turns in order_, both guarded by mutex_; run() writes one at a time with the lock
 * released.
 */
#include "platform/FileReplacer.h"

#include "platform/Files.h"
#include "platform/ThreadName.h"

#include <system_error>
#include <utility>

namespace platform {

bool replaceWhole(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return atomicWrite(path, bytes);
}

void DirectFileReplacer::replace(const std::filesystem::path& path, std::string bytes) {
    if (replaceWhole(path, bytes))
        failed_.erase(path);
    else
        failed_.insert(path);
}

bool DirectFileReplacer::takeFailure(const std::filesystem::path& path) {
    return failed_.erase(path) > 0;
}

BackgroundFileReplacer::BackgroundFileReplacer(std::string threadName, Write write)
    : write_(std::move(write)) {
    thread_ = std::thread([this, name = std::move(threadName)] { run(name); });
}

BackgroundFileReplacer::~BackgroundFileReplacer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundFileReplacer::replace(const std::filesystem::path& path, std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        // A path still waiting gets the new bytes but keeps its turn: asking for A, B, A leaves A,
        // B, with A's second bytes.
        const auto [at, added] = pending_.insert_or_assign(path, std::move(bytes));
        if (added)
            order_.push_back(at->first);
    }
    wake_.notify_one();
}

bool BackgroundFileReplacer::takeFailure(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    return failed_.erase(path) > 0;
}

void BackgroundFileReplacer::run(const std::string& threadName) {
    nameThisThread(threadName);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !order_.empty(); });
        if (order_.empty()) {
            // Asked to end and nothing left to write.
            return;
        }
        std::filesystem::path path = std::move(order_.front());
        order_.pop_front();
        // Taken out before the unlock, so a replace() of this path during the write queues a new
        // one.
        const auto node = pending_.extract(path);
        lock.unlock();
        const bool written = write_(path, node.mapped());
        // failed_ is shared with takeFailure(), hence the lock again.
        lock.lock();
        if (written)
            failed_.erase(path);
        else
            failed_.insert(std::move(path));
    }
}

} // namespace platform

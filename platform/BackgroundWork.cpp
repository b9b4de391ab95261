/*
 * Runs one job at a time, inline or on a worker thread. In the threaded form run() starts the
 * worker and the poll timer, the worker sets ended_, and collect() then joins it and calls `done`.
 */
#include "platform/BackgroundWork.h"

#include "platform/ThreadName.h"
#include "platform/ThreadPriority.h"

#include <utility>

namespace platform {

bool InlineWork::run(std::function<void()> work, std::function<void()> done) {
    if (running_)
        return false;
    running_ = true;
    work();
    // Cleared before done(), so `done` may start the next job, while a run() from inside `work` is
    // refused.
    running_ = false;
    done();
    return true;
}

ThreadWork::ThreadWork(TimerService& timers, std::string name) : name_(std::move(name)) {
    poll_ = timers.createTimer(name_, kPollMs, [this] { collect(); });
}

ThreadWork::~ThreadWork() {
    cancel();
}

bool ThreadWork::run(std::function<void()> work, std::function<void()> done) {
    if (done_ || worker_.joinable())
        return false;
    done_ = std::move(done);
    ended_.store(false, std::memory_order_relaxed);
    worker_ = std::thread([this, work = std::move(work)] {
        nameThisThread(name_);
        const BackgroundThread below; // a scan or a copy never competes with the window
        work();
        ended_.store(true, std::memory_order_release);
    });
    poll_->setEnabled(true);
    return true;
}

void ThreadWork::collect() {
    if (!ended_.load(std::memory_order_acquire))
        return;
    poll_->setEnabled(false);
    worker_.join();
    // Taken out first: `done` may start the next job.
    std::function<void()> done = std::move(done_);
    // A moved-from std::function has an unspecified value, and run() refuses jobs while done_ is
    // set.
    done_ = nullptr;
    done();
}

void ThreadWork::cancel() {
    poll_->setEnabled(false);
    // Blocks until `work` returns; nothing interrupts it.
    if (worker_.joinable())
        worker_.join();
    done_ = nullptr;
}

} // namespace platform

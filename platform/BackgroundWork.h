#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Work that reads storage off the window thread: a listing of a large or slow folder, files
// opened and measured. The window thread's timers keep firing meanwhile; the work's result is
// taken on the window thread once the work has ended.
namespace platform {

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    // Runs `work` away from the window thread, then `done` on the window thread. One job at a
    // time: false, and nothing run, while an earlier job's `done` has not run yet.
    virtual bool run(std::function<void()> work, std::function<void()> done) = 0;
    // Waits for the job under way to end and drops its `done`: its owner is going away.
    virtual void cancel() = 0;
};

// The work and its result at once, on the calling thread (test rigs and benchmarks that take a
// job as one step).
class InlineWork final : public BackgroundWork {
public:
    bool run(std::function<void()> work, std::function<void()> done) override;
    void cancel() override {}

private:
    bool running_ = false;
};

// One worker thread per job; a timer of the window thread looks every kPollMs whether it has
// ended and then runs its `done`.
class ThreadWork final : public BackgroundWork {
public:
    static constexpr int kPollMs = 10;

    // `name` names the worker thread and the polling timer.
    ThreadWork(TimerService& timers, std::string name);
    ~ThreadWork() override;
    ThreadWork(const ThreadWork&) = delete;
    ThreadWork& operator=(const ThreadWork&) = delete;

    bool run(std::function<void()> work, std::function<void()> done) override;
    void cancel() override;

private:
    void collect();

    std::string name_;
    std::unique_ptr<Timer> poll_;
    std::thread worker_;
    std::atomic<bool> ended_{false};
    std::function<void()> done_;
};

} // namespace platform

#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

// One file copied on a worker thread, synced to the disk before it counts as done: a take of an
// hour (some 635 MB) that must cross file systems on its way into the library never holds up
// the recorder's timer. The timer looks whether the copy has ended and takes its result.
namespace kestrane::recording {

class BackgroundCopy {
public:
    BackgroundCopy() = default;
    // Waits for a copy under way: a take is never left half copied by the program's own end.
    ~BackgroundCopy();
    BackgroundCopy(const BackgroundCopy&) = delete;
    BackgroundCopy& operator=(const BackgroundCopy&) = delete;

    // Starts copying `from` into the new file `to`; false while an earlier copy is not taken.
    bool start(std::filesystem::path from, std::filesystem::path to);
    // A copy was started and its result not taken yet.
    bool busy() const { return started_; }
    // Once the copy has ended: its result (empty when the copy is whole and synced, else the
    // reason), and the worker is free again. Nullopt while it runs or when none was started.
    std::optional<std::string> takeResult();
    // Waits for the copy under way to end (the program's close); its result is then taken.
    void wait();

private:
    std::thread worker_;
    bool started_ = false;
    std::atomic<bool> done_{false};
    std::string error_;
};

} // namespace kestrane::recording

#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// How long a test waits for a built program to start. It only bounds a hang: a start under the
// sanitizers on a busy two-core machine takes well over a minute.
inline constexpr std::chrono::seconds kStartDeadline{240};
// How long a test waits for a built program to end once asked to: it too only bounds a hang.
inline constexpr std::chrono::seconds kCloseDeadline{90};

// A built program of the station, started as a station PC would start it but in a place of its
// own: the system drive, the lock folder and the current folder lie in the test's temporary
// folder ("drive", "run", "cwd"), no screen. Ends it (SIGTERM, then SIGKILL) when it goes.
class RunningProgram {
public:
    struct Options {
        // $KESTRANE_AUDIO; empty keeps the caller's.
        std::string audio;
        // More NAME=value pairs for its environment.
        std::vector<std::string> environment;
        // Its output goes into a pipe the test reads, rather than into "<tag>.out": a file
        // would share the file-size limit a test may put on the program.
        bool outputToPipe = false;
        // Started without the right to raise its priority (as a station's ordinary user runs
        // it): no CAP_SYS_NICE, even for root, and no nice limit that allows it.
        bool withoutPriorityRights = false;
        // The processors it is started on (as `taskset` starts it); empty: the caller's.
        std::vector<int> cpus;
    };

    // build/bin/<name>; empty when the tests do not know the build folder.
    static std::filesystem::path builtProgram(const std::string& name = "Kestrane-Ombrix");
    // build/tests/<file>, a helper the tests built; empty when unknown.
    static std::filesystem::path builtTestFile(const std::string& file);

    RunningProgram(const std::filesystem::path& program, const std::filesystem::path& temp,
                   const std::string& tag, Options options);
    RunningProgram(const std::filesystem::path& program, const std::filesystem::path& temp,
                   const std::string& tag)
        : RunningProgram(program, temp, tag, Options{}) {}
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running();
    void signal(int sig);
    // The wait status once the process has ended within `limit`.
    std::optional<int> waitExit(std::chrono::milliseconds limit);
    // From now on no file of the running program can grow beyond `bytes`: a write past it fails
    // as on a full disk (the program ignores the signal such a write raises). False when the
    // limit could not be set.
    bool limitFileSize(rlim_t bytes);
    // What it wrote to its standard output and error so far.
    std::string output() const;

private:
    bool reap();

    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path outFile_;
    struct Pipe;
    std::unique_ptr<Pipe> pipe_;
};

// The folders a started program needs in `temp`: its current folder and its lock folder.
void preparePlace(const std::filesystem::path& temp);

// Polls `done` until it is true or `limit` has passed; true when it became true.
template <typename F> bool waitFor(F&& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        ::usleep(5000);
    }
    return true;
}

} // namespace testsupport

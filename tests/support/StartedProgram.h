#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace testsupport {

// A built program of this project (build/bin/<name>); empty when the tests do not know where
// the build is.
std::filesystem::path builtProgram(const std::string& name);

// A program started as a station PC would start it, in its own place: system drive
// (<temp>/drive), lock folder (<temp>/run) and current folder (<temp>/cwd, which must exist) in
// the test's temporary folder, no screen. Its output and errors go to <temp>/<tag>.out. A
// program still running when the object goes is asked to end (SIGTERM), then killed.
class StartedProgram {
public:
    // `audio`: the output $KESTRANE_AUDIO names ("" keeps the caller's).
    StartedProgram(const std::filesystem::path& program, const std::filesystem::path& temp,
                   const std::string& tag, const std::string& audio = "");
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running();
    // The exit status (as waitpid gives it), once the process has ended within `limit`.
    std::optional<int> waitExit(std::chrono::milliseconds limit);

private:
    bool reap();

    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace testsupport

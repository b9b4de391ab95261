/*
 * Starts a program as a child process in the test's own temporary place and follows it until it
 * ends. The constructor forks with a rebuilt environment; reap collects the exit state, and
 * running and waitExit poll it without blocking in waitpid. Once status_ is set the child is gone,
 * and its pid is no longer signalled or waited for.
 */
#include "tests/support/StartedProgram.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace testsupport {

fs::path builtProgram(const std::string& name) {
    const char* build = std::getenv("KESTRANE_BUILD_DIR");
    if (!build || !*build)
        return {};
    return fs::path(build) / "bin" / name;
}

StartedProgram::StartedProgram(const fs::path& program, const fs::path& temp,
                               const std::string& tag, const std::string& audio) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("KESTRANE_SYSTEM_DRIVE=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
            v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            (!audio.empty() && v.rfind("KESTRANE_AUDIO=", 0) == 0))
            continue;
        env.push_back(v);
    }
    if (!audio.empty())
        env.push_back("KESTRANE_AUDIO=" + audio);
    env.push_back("KESTRANE_SYSTEM_DRIVE=" + (temp / "drive").string());
    env.push_back("XDG_RUNTIME_DIR=" + (temp / "run").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    const std::string out = (temp / (tag + ".out")).string();
    const std::string cwd = (temp / "cwd").string();
    const std::string path = program.string();

    std::vector<char*> envp;
    // Pointers into the strings are taken only once env is complete, as a later push_back could
    // move them.
    for (auto& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};

    pid_ = ::fork();
    if (pid_ == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // The child leaves by _exit, so the test's own exit handlers do not run in it; 126 marks a
        // failed chdir, 127 a failed execve.
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
}

StartedProgram::~StartedProgram() {
    // After a failed fork pid_ is -1, and kill would then signal every process the test may reach.
    if (pid_ <= 0 || status_)
        return;
    ::kill(pid_, SIGTERM);
    if (!waitExit(5s)) {
        ::kill(pid_, SIGKILL);
        waitExit(5s);
    }
}

bool StartedProgram::running() {
    return pid_ > 0 && !status_ && !reap();
}

std::optional<int> StartedProgram::waitExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_ && !reap() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    return status_;
}

bool StartedProgram::reap() {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS, not the exit code
    // itself.
    status_ = status;
    return true;
}

} // namespace testsupport

/*
 * Runs a program as a child process with its own environment and working folder, and keeps its
 * output in a file or, through a reader thread, in memory. The constructor prepares all strings
 * before the fork, so that the child has little to do but set its limits and exec. Afterwards
 * reap() alone collects the exit status; running(), waitExit(), signal() and the destructor look
 * at status_ first, because a process can be collected only once.
 */
#include "tests/support/RunningProgram.h"

#include <sched.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

namespace fs = std::filesystem;

namespace testsupport {

// The read end of the program's output, drained by a thread of its own so that the program
// never blocks on a full pipe.
struct RunningProgram::Pipe {
    int readEnd = -1;
    std::thread reader;
    mutable std::mutex mutex;
    std::string text;

    void drain() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // End of file comes once every copy of the write end is closed, those of the program's
            // own children included.
            if (n <= 0)
                break;
            // Locked for the append only, so output() can copy the text while the reader waits for
            // more.
            std::lock_guard lock(mutex);
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // The join needs the end of the output, so the program has to be stopped first: the destructor
    // of RunningProgram does that before its members go.
    ~Pipe() {
        if (reader.joinable())
            reader.join();
        if (readEnd >= 0)
            ::close(readEnd);
    }
};

fs::path RunningProgram::builtProgram(const std::string& name) {
    const char* build = std::getenv("KESTRANE_BUILD_DIR");
    if (!build || !*build)
        return {};
    return fs::path(build) / "bin" / name;
}

fs::path RunningProgram::builtTestFile(const std::string& file) {
    const char* build = std::getenv("KESTRANE_BUILD_DIR");
    if (!build || !*build)
        return {};
    return fs::path(build) / "tests" / file;
}

void preparePlace(const fs::path& temp) {
    fs::create_directories(temp / "cwd");
    fs::create_directories(temp / "run");
    // A runtime folder has to be open to its owner alone; replacing the permissions removes what
    // the umask left to others.
    fs::permissions(temp / "run", fs::perms::owner_all, fs::perm_options::replace);
}

RunningProgram::RunningProgram(const fs::path& program, const fs::path& temp,
                               const std::string& tag, Options options) {
    std::vector<std::string> env;
    // Picks the inherited variables to leave out, so that no name appears twice in the child's
    // environment.
    auto replaced = [&](const std::string& v) {
        for (const char* name : {"KESTRANE_SYSTEM_DRIVE=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="})
            if (v.rfind(name, 0) == 0)
                return true;
        if (!options.audio.empty() && v.rfind("KESTRANE_AUDIO=", 0) == 0)
            return true;
        // Compared up to and including the "=": an extra "A=1" drops an inherited "A=2" but keeps
        // "AB=3".
        for (const auto& extra : options.environment)
            if (v.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0)
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e))
            env.emplace_back(*e);
    if (!options.audio.empty())
        env.push_back("KESTRANE_AUDIO=" + options.audio);
    // The place's own settings, unless the options give one of them (another lock folder: a
    // program of another session).
    const auto given = [&](const std::string& name) {
        for (const auto& extra : options.environment)
            if (extra.rfind(name, 0) == 0)
                return true;
        return false;
    };
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"KESTRANE_SYSTEM_DRIVE=", (temp / "drive").string()},
          {"XDG_RUNTIME_DIR=", (temp / "run").string()},
          {"QT_QPA_PLATFORM=", "offscreen"}})
        if (!given(name))
            env.push_back(name + value);
    for (const auto& extra : options.environment)
        env.push_back(extra);

    outFile_ = temp / (tag + ".out");
    const std::string out = outFile_.string();
    const std::string cwd = (temp / "cwd").string();
    const std::string path = program.string();
    std::vector<char*> envp;
    // These pointers lead into the strings of `env`, which must not change from here until the
    // exec.
    for (auto& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};

    int fds[2] = {-1, -1};
    if (options.outputToPipe && ::pipe2(fds, O_CLOEXEC) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        const int fd =
            options.outputToPipe ? fds[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The copies at 1 and 2 stay open across the exec, while the pipe's own descriptors close
        // there.
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // A write past a file-size limit then fails as on a full disk instead of ending the
        // process (an ignored signal stays ignored across exec).
        std::signal(SIGXFSZ, SIG_IGN);
        if (options.withoutPriorityRights) {
            // Dropped from the bounding set, the capability is not granted again by the exec.
            ::prctl(PR_CAPBSET_DROP, CAP_SYS_NICE, 0, 0, 0);
            const struct rlimit none { 0, 0 };
            ::setrlimit(RLIMIT_NICE, &none);
        }
        if (!options.cpus.empty()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu : options.cpus)
                CPU_SET(cpu, &set);
            // The exit codes tell which step failed in the child: 125 the processor choice, 126
            // the working folder, 127 the exec.
            if (::sched_setaffinity(0, sizeof(set), &set) != 0)
                ::_exit(125);
        }
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // The parent must give up its write end, or the reader would never see the end of the output.
    if (options.outputToPipe) {
        ::close(fds[1]);
        pipe_ = std::make_unique<Pipe>();
        pipe_->readEnd = fds[0];
        if (pid_ > 0)
            pipe_->reader = std::thread([p = pipe_.get()] { p->drain(); });
    }
}

RunningProgram::~RunningProgram() {
    // Asks first and kills after 10 seconds; the second wait collects the killed process.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGTERM);
        if (!waitExit(std::chrono::seconds(10))) {
            ::kill(pid_, SIGKILL);
            waitExit(std::chrono::seconds(10));
        }
    }
}

// False while the program runs, but also when it was collected before, so callers must check
// status_ first.
bool RunningProgram::reap() {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    // The raw wait status, not the exit code: an exit with 3 is stored as 768.
    status_ = status;
    return true;
}

bool RunningProgram::running() {
    return pid_ > 0 && !status_ && !reap();
}

void RunningProgram::signal(int sig) {
    // Once collected, the process number may belong to another process, which must not get the
    // signal.
    if (pid_ > 0 && !status_)
        ::kill(pid_, sig);
}

std::optional<int> RunningProgram::waitExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0)
        return std::nullopt;
    // Past the limit status_ is still empty and so is the result; after an exit, further calls
    // give the same status again.
    waitFor([&] { return status_ || reap(); }, limit);
    return status_;
}

bool RunningProgram::limitFileSize(rlim_t bytes) {
    rlimit old{};
    if (::prlimit(pid_, RLIMIT_FSIZE, nullptr, &old) != 0)
        return false;
    rlimit lim = old;
    // Only the soft limit changes, so a later call can raise it again, up to the hard limit.
    lim.rlim_cur = bytes;
    return ::prlimit(pid_, RLIMIT_FSIZE, &lim, nullptr) == 0;
}

std::string RunningProgram::output() const {
    // From the pipe this is what the reader has taken so far; the file is read afresh at each
    // call, and gives "" if it cannot be opened.
    if (pipe_) {
        std::lock_guard lock(pipe_->mutex);
        return pipe_->text;
    }
    std::ifstream in(outFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport

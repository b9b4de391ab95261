// The process's scheduling as the system applies it: the nice value and the processor mask reach
// every thread, those started before the call included. Each case runs in a child process, so
// that the test program itself keeps its scheduling.

#include "platform/ProcessControl.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Field 19 of /proc/self/task/<tid>/stat: the thread's nice value.
int threadNice(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields after it start behind its ")".
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i) {
    }
    return std::stoi(field);
}

std::uint64_t threadMask(pid_t tid) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(tid, sizeof(set), &set) != 0)
        return 0;
    std::uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= std::uint64_t{1} << cpu;
    return mask;
}

// Runs `body` in a child process with a second thread started first; the child's exit code is
// what `body` returns (0: as expected).
template <typename F> int inChildWithThread(F body) {
    const pid_t child = fork();
    if (child == 0) {
        std::atomic<pid_t> worker{0};
        std::atomic<bool> done{false};
        std::thread t([&] {
            worker = static_cast<pid_t>(syscall(SYS_gettid));
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        while (worker == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int result = body(worker.load());
        done = true;
        t.join();
        _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SystemProcessControl, TheNiceValueReachesEveryThread) {
    // A higher nice value needs no privilege.
    const int code = inChildWithThread([](pid_t worker) {
        platform::SystemProcessControl process;
        std::string error;
        if (!process.setNice(7, &error))
            return 1;
        if (threadNice(static_cast<pid_t>(syscall(SYS_gettid))) != 7)
            return 2;
        if (threadNice(worker) != 7)
            return 3;
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: refused, 2: this thread, 3: the thread started before";
}

TEST(SystemProcessControl, TheProcessorMaskReachesEveryThread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int first = -1;
    for (int cpu = 0; cpu < 64 && first < 0; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            first = cpu;
    ASSERT_GE(first, 0);
    const std::uint64_t mask = std::uint64_t{1} << first;
    const int code = inChildWithThread([mask](pid_t worker) {
        platform::SystemProcessControl process;
        std::string error;
        if (!process.setAffinity(mask, &error))
            return 1;
        if (threadMask(static_cast<pid_t>(syscall(SYS_gettid))) != mask)
            return 2;
        if (threadMask(worker) != mask)
            return 3;
        // A mask of processors the PC does not have is refused, with the system's reason.
        error.clear();
        if (process.setAffinity(std::uint64_t{1} << 63, &error) || error.empty())
            return 4;
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: refused, 2: this thread, 3: the thread started before, 4: no "
                          "refusal of an impossible mask";
}

} // namespace

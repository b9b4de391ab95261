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
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// The processors this test may run on, lowest first.
std::vector<int> allowedProcessors() {
    std::vector<int> out;
    const std::uint64_t mask = threadMask(0);
    for (int cpu = 0; cpu < 64; ++cpu)
        if ((mask >> cpu) & 1U)
            out.push_back(cpu);
    return out;
}

std::uint64_t maskOf(std::initializer_list<int> cpus) {
    std::uint64_t mask = 0;
    for (int cpu : cpus)
        mask |= std::uint64_t{1} << cpu;
    return mask;
}

// A mask counts within the processors the process was given at its start (a service's CPU set,
// taskset): bit 0 is the first of them, whatever the system numbers it. It reaches every thread;
// a mask that names none of them is refused and leaves the process where it was.
TEST(SystemProcessControl, TheMaskCountsWithinTheGivenProcessorsOnEveryThread) {
    const std::vector<int> allowed = allowedProcessors();
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor: no mask to choose";
    // Given all but the first allowed processor when there are three or more, so that the first
    // given one is not the system's first.
    const std::vector<int> given(allowed.begin() + (allowed.size() >= 3 ? 1 : 0), allowed.end());
    std::uint64_t givenMask = 0;
    for (int cpu : given)
        givenMask |= std::uint64_t{1} << cpu;
    struct Case {
        std::uint64_t mask;
        bool applied;
        std::uint64_t expected; // on every thread afterwards
    };
    const Case cases[] = {
        {1, true, maskOf({given[0]})},
        {2, true, maskOf({given[1]})},
        {3, true, maskOf({given[0], given[1]})},
        // Bits past the given processors name none: only the given ones count.
        {(std::uint64_t{1} << given.size()) | 2, true, maskOf({given[1]})},
        {std::uint64_t{1} << given.size(), false, givenMask},
        {std::uint64_t{1} << 63, false, givenMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const int code = inChildWithThread([&](pid_t worker) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu : given)
                CPU_SET(cpu, &set);
            if (sched_setaffinity(0, sizeof(set), &set) != 0 ||
                sched_setaffinity(worker, sizeof(set), &set) != 0)
                return 5;
            platform::SystemProcessControl process;
            if (process.processorCount() != static_cast<int>(given.size()))
                return 6;
            std::string error;
            if (process.setAffinity(c.mask, &error) != c.applied)
                return 1;
            if (!c.applied && error.empty())
                return 4;
            if (threadMask(static_cast<pid_t>(syscall(SYS_gettid))) != c.expected)
                return 2;
            if (threadMask(worker) != c.expected)
                return 3;
            return 0;
        });
        EXPECT_EQ(code, 0) << "1: applied or refused wrongly, 2: this thread, 3: the thread "
                              "started before, 4: a refusal without its reason, 5: the test's "
                              "own mask, 6: the processors it was given";
    }
}

} // namespace

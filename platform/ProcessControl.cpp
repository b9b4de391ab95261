#include "platform/ProcessControl.h"

#include "platform/ThreadPriority.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// Every thread of this process. On Linux a thread's nice value and processor mask are its own:
// setting them for the process id alone leaves the audio, decoding and worker threads started
// before as they were. Threads started afterwards take them from the thread that starts them.
std::vector<pid_t> processThreads() {
    std::vector<pid_t> out = threadsOfThisProcess();
    if (out.empty())
        out.push_back(::getpid());
    return out;
}

// Runs `apply` on every thread; false with the first refusal's reason when one refused. A
// thread that ended in between (ESRCH) is no refusal.
template <typename F> bool onEveryThread(F apply, std::string* error) {
    bool ok = true;
    for (const pid_t tid : processThreads()) {
        errno = 0;
        if (apply(tid) == 0 || errno == ESRCH)
            continue;
        if (ok && error)
            *error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace

bool SystemProcessControl::setNice(int nice, std::string* error) {
    // The threads that feed the air keep the scheduling they took above the window thread;
    // background work stays a step below it.
    return onEveryThread(
        [nice](pid_t tid) {
            switch (threadRoleOf(tid)) {
            case ThreadRole::Air:
                return 0;
            case ThreadRole::Background:
                return ::setpriority(PRIO_PROCESS, tid, std::min(19, nice + kBackgroundNiceStep));
            case ThreadRole::Other:
                break;
            }
            return ::setpriority(PRIO_PROCESS, tid, nice);
        },
        error);
}

SystemProcessControl::SystemProcessControl() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                given_.push_back(cpu);
    }
    if (given_.empty()) {
        // The system would not say: every processor it has.
        const long n = sysconf(_SC_NPROCESSORS_ONLN);
        for (int cpu = 0; cpu < (n < 1 ? 1 : n); ++cpu)
            given_.push_back(cpu);
    }
}

int SystemProcessControl::processorCount() const {
    // What the process was given at its start, not its present mask, which a call narrowed.
    return static_cast<int>(given_.size());
}

bool SystemProcessControl::setAffinity(std::uint64_t mask, std::string* error) {
    cpu_set_t set;
    CPU_ZERO(&set);
    bool any = false;
    for (std::size_t bit = 0; bit < 64 && bit < given_.size(); ++bit)
        if ((mask >> bit) & 1U) {
            CPU_SET(given_[bit], &set);
            any = true;
        }
    if (!any) {
        if (error)
            *error = "the mask names none of the " + std::to_string(given_.size()) +
                     " processors the program was given";
        return false;
    }
    return onEveryThread([&set](pid_t tid) { return ::sched_setaffinity(tid, sizeof(set), &set); },
                         error);
}

} // namespace platform

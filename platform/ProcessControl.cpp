#include "platform/ProcessControl.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool SystemProcessControl::setNice(int nice, std::string* error) {
    errno = 0;
    if (setpriority(PRIO_PROCESS, 0, nice) == 0)
        return true;
    if (error)
        *error = std::strerror(errno);
    return false;
}

int SystemProcessControl::processorCount() const {
    // The system's processors, not this process's present mask, which an earlier call narrowed.
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<int>(n);
}

bool SystemProcessControl::setAffinity(std::uint64_t mask, std::string* error) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64 && cpu < CPU_SETSIZE; ++cpu)
        if ((mask >> cpu) & 1U)
            CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) == 0)
        return true;
    if (error)
        *error = std::strerror(errno);
    return false;
}

} // namespace platform

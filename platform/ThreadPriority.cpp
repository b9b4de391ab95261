/*
 * Decides once how high the sound threads may run, applies that to single threads, and records
 * which threads do air or background work. airScheduling() tries the system calls on a probe
 * thread and caches the result; AirThread and raiseThreadsStartedDuring() apply it and enter the
 * thread id in a mutex-guarded list. threadRoleOf() answers from the lists, then from the thread's
 * name. Entries must be removed again, by a guard's destructor or forgetAirThreads(), because the
 * system can reuse an id.
 */
#include "platform/ThreadPriority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The calls on one thread: the calling one, or another of this process.
class SystemSchedulerCalls final : public SchedulerCalls {
public:
    // On Linux the calls below take a thread id and touch that one thread, not the whole process.
    explicit SystemSchedulerCalls(pid_t tid = ::gettid()) : tid_(tid) {}
    bool setRealTime(int priority, std::string* error) override {
        sched_param p{};
        p.sched_priority = priority;
        // Programs the station starts (a player, a script) do not inherit the class.
        if (::sched_setscheduler(tid_, SCHED_FIFO | SCHED_RESET_ON_FORK, &p) == 0)
            return true;
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    bool setNice(int nice) override { return ::setpriority(PRIO_PROCESS, tid_, nice) == 0; }
    int nice() const override {
        // -1 is a valid nice value as well as getpriority's error result, so only a cleared errno
        // tells them apart. A failed read counts as 0.
        errno = 0;
        const int n = ::getpriority(PRIO_PROCESS, tid_);
        return errno == 0 ? n : 0;
    }

private:
    pid_t tid_;
};

// Gives thread `tid` the decision.
void applyAirScheduling(pid_t tid, int below = 0) {
    // `below` matters only in the real-time class: 10 with a step of 1 gives 9, and 1 is the
    // lowest FIFO priority Linux takes.
    const AirScheduling& s = airScheduling();
    SystemSchedulerCalls calls(tid);
    if (s.kind == AirScheduling::Kind::RealTime)
        calls.setRealTime(std::max(1, s.value - below), nullptr);
    else if (s.kind == AirScheduling::Kind::Nice)
        calls.setNice(s.value);
}

} // namespace

std::vector<pid_t> threadsOfThisProcess() {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const long tid = std::strtol(name.c_str(), &end, 10);
        if (end && *end == '\0' && tid > 0)
            out.push_back(static_cast<pid_t>(tid));
    }
    // raiseThreadsStartedDuring() does a binary search in this list, so it must be sorted.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The threads recorded by the guards. A thread id is reused only after its thread ended, and a
// guard lives as long as its thread's work.
struct Roles {
    std::mutex mutex;
    std::vector<pid_t> air;
    std::vector<pid_t> background;
};

Roles& roles() {
    static Roles r;
    return r;
}

void enter(std::vector<pid_t> Roles::*list, pid_t tid) {
    Roles& r = roles();
    std::lock_guard lock(r.mutex);
    (r.*list).push_back(tid);
}

void leave(std::vector<pid_t> Roles::*list, pid_t tid) {
    Roles& r = roles();
    std::lock_guard lock(r.mutex);
    auto& v = r.*list;
    if (const auto it = std::find(v.begin(), v.end(), tid); it != v.end())
        v.erase(it);
}

// The kernel keeps 15 characters of a thread name, exactly the length of this prefix. If the
// thread has ended, the name stays empty and the answer is false.
bool isQtPooledThread(pid_t tid) {
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.rfind("Thread (pooled)", 0) == 0;
}

} // namespace

std::string AirScheduling::text() const {
    switch (kind) {
    case Kind::RealTime:
        return "Audio threads run in the real-time class (FIFO, priority " + std::to_string(value) +
               ") above the window thread";
    case Kind::Nice:
        return "Audio threads run at nice " + std::to_string(value) +
               " above the window thread: the real-time class was refused (" + refusal + ")";
    case Kind::Unchanged:
        break;
    }
    return "Audio threads run at the program's own priority (nice " + std::to_string(value) +
           "): neither the real-time class nor a higher priority was allowed (" + refusal +
           "); a busy processor can break up the sound";
}

AirScheduling decideAirScheduling(SchedulerCalls& calls) {
    AirScheduling d;
    std::string error;
    if (calls.setRealTime(kAirRealTimePriority, &error)) {
        d.kind = AirScheduling::Kind::RealTime;
        d.value = kAirRealTimePriority;
        return d;
    }
    d.refusal = error.empty() ? "refused" : error;
    const int own = calls.nice();
    // From an own value of 0 this tries -20, -19 and so on to -1; the own value itself would be no
    // gain.
    for (int n = -20; n < own; ++n)
        if (calls.setNice(n)) {
            d.kind = AirScheduling::Kind::Nice;
            d.value = n;
            return d;
        }
    d.value = own;
    return d;
}

const AirScheduling& airScheduling() {
    static AirScheduling decided;
    static std::once_flag once;
    // Callers that arrive together wait here until the join, so none sees a half-made decision.
    std::call_once(once, [] {
        // Tried on a thread of its own: the asking thread (the window thread, a deck) keeps
        // its scheduling until it is meant to change.
        std::thread probe([] {
            SystemSchedulerCalls calls;
            decided = decideAirScheduling(calls);
        });
        probe.join();
    });
    return decided;
}

AirThread::AirThread(int below) : tid_(::gettid()) {
    applyAirScheduling(tid_, below);
    enter(&Roles::air, tid_);
}

std::vector<pid_t> raiseThreadsStartedDuring(const std::function<void()>& start) {
    airScheduling(); // decided before, so that its probe is not taken for the library's
    const std::vector<pid_t> before = threadsOfThisProcess();
    start();
    std::vector<pid_t> started;
    // A thread that entered itself in a list during start() keeps that role. threadRoleOf() has
    // released the mutex before enter() locks it again.
    for (const pid_t tid : threadsOfThisProcess())
        if (!std::binary_search(before.begin(), before.end(), tid) &&
            threadRoleOf(tid) == ThreadRole::Other) {
            applyAirScheduling(tid);
            enter(&Roles::air, tid);
            started.push_back(tid);
        }
    return started;
}

void forgetAirThreads(const std::vector<pid_t>& tids) {
    for (const pid_t tid : tids)
        leave(&Roles::air, tid);
}

AirThread::~AirThread() {
    leave(&Roles::air, tid_);
}

BackgroundThread::BackgroundThread() : tid_(::gettid()) {
    SystemSchedulerCalls calls;
    // A Linux thread starts with its creator's nice value, so the step counts from there: 0
    // becomes 5, and 16 stops at 19.
    calls.setNice(std::min(19, calls.nice() + kBackgroundNiceStep));
    enter(&Roles::background, tid_);
}

BackgroundThread::~BackgroundThread() {
    leave(&Roles::background, tid_);
}

ThreadRole threadRoleOf(pid_t tid) {
    {
        // The lock ends with this block, so reading the name from /proc does not hold up enter()
        // or leave(). An id in both lists counts as air.
        Roles& r = roles();
        std::lock_guard lock(r.mutex);
        if (std::find(r.air.begin(), r.air.end(), tid) != r.air.end())
            return ThreadRole::Air;
        if (std::find(r.background.begin(), r.background.end(), tid) != r.background.end())
            return ThreadRole::Background;
    }
    return isQtPooledThread(tid) ? ThreadRole::Background : ThreadRole::Other;
}

} // namespace platform

// The scheduling of the threads that feed the air: the decision by what the PC allows, and the
// process's priority mode, which leaves those threads above the window thread and keeps
// background work below it.

#include "platform/ThreadPriority.h"
#include "platform/ProcessControl.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A PC that grants the real-time class or not, and nice values down to `lowestNice`.
class FakeScheduler final : public platform::SchedulerCalls {
public:
    bool realTimeAllowed = false;
    int lowestNice = 0;
    int own = 0;
    std::vector<std::string> tried;

    bool setRealTime(int priority, std::string* error) override {
        tried.push_back("rt " + std::to_string(priority));
        if (realTimeAllowed)
            return true;
        if (error)
            *error = "Operation not permitted";
        return false;
    }
    bool setNice(int nice) override {
        tried.push_back("nice " + std::to_string(nice));
        if (nice < lowestNice)
            return false;
        own = nice;
        return true;
    }
    int nice() const override { return own; }
};

pid_t thisThread() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

} // namespace

// Real-time where allowed; else the lowest nice the PC grants; else the program's own, said as
// such. Each case says in its log text what the threads got and why.
TEST(AirScheduling, TakesRealTimeElseTheLowestNiceAllowedElseSaysWhy) {
    using Kind = platform::AirScheduling::Kind;
    struct Case {
        const char* name;
        bool realTime;
        int lowestNice;
        int own;
        Kind kind;
        int value;
        const char* says;
    };
    const Case cases[] = {
        {"real-time allowed", true, -20, 0, Kind::RealTime, platform::kAirRealTimePriority,
         "Audio threads run in the real-time class (FIFO, priority 10) above the window thread"},
        {"a nice limit of -11", false, -11, 0, Kind::Nice, -11,
         "Audio threads run at nice -11 above the window thread: the real-time class was refused "
         "(Operation not permitted)"},
        {"every nice allowed", false, -20, 0, Kind::Nice, -20, "Audio threads run at nice -20"},
        {"nothing allowed", false, 0, 0, Kind::Unchanged, 0,
         "Audio threads run at the program's own priority (nice 0): neither the real-time class "
         "nor a higher priority was allowed (Operation not permitted)"},
        // Started from a lowered window thread that may go no lower: it keeps what it has.
        {"nothing below its own", false, 4, 4, Kind::Unchanged, 4, "(nice 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScheduler pc;
        pc.realTimeAllowed = c.realTime;
        pc.lowestNice = c.lowestNice;
        pc.own = c.own;
        const platform::AirScheduling d = platform::decideAirScheduling(pc);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.value, c.value);
        EXPECT_NE(d.text().find(c.says), std::string::npos) << d.text();
        EXPECT_EQ(pc.tried.front(), "rt " + std::to_string(platform::kAirRealTimePriority));
        if (c.kind == Kind::RealTime) {
            EXPECT_EQ(pc.tried.size(), 1U) << "no nice tried once real-time is had";
        }
    }
}

// In a child process (the test program keeps its scheduling): an air thread and a background
// thread run; the priority mode's nice value reaches this thread (the window thread) and every
// other, leaves the air thread as it was and puts the background thread a step below.
TEST(AirScheduling, ThePriorityModeLeavesAirThreadsAboveAndBackgroundBelow) {
    const pid_t child = fork();
    if (child == 0) {
        std::atomic<pid_t> airTid{0}, backgroundTid{0};
        std::atomic<int> airNiceBefore{0}, airPolicy{-1};
        std::atomic<bool> done{false};
        std::thread air([&] {
            const platform::AirThread guard;
            airPolicy = sched_getscheduler(0);
            airNiceBefore = getpriority(PRIO_PROCESS, static_cast<id_t>(thisThread()));
            airTid = thisThread();
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        std::thread background([&] {
            const platform::BackgroundThread guard;
            backgroundTid = thisThread();
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        while (airTid == 0 || backgroundTid == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int code = 0;
        const auto& decided = platform::airScheduling();
        if (decided.kind == platform::AirScheduling::Kind::RealTime &&
            (airPolicy & ~SCHED_RESET_ON_FORK) != SCHED_FIFO)
            code = 1;
        platform::SystemProcessControl process;
        std::string error;
        if (code == 0 && !process.setNice(7, &error))
            code = 2;
        if (code == 0 && getpriority(PRIO_PROCESS, static_cast<id_t>(thisThread())) != 7)
            code = 3;
        if (code == 0 &&
            getpriority(PRIO_PROCESS, static_cast<id_t>(airTid.load())) != airNiceBefore.load())
            code = 4;
        if (code == 0 && getpriority(PRIO_PROCESS, static_cast<id_t>(backgroundTid.load())) !=
                             7 + platform::kBackgroundNiceStep)
            code = 5;
        if (code == 0 && platform::threadRoleOf(thisThread()) != platform::ThreadRole::Other)
            code = 6;
        done = true;
        air.join();
        background.join();
        // The guards ended with their threads: the ids are no one's any more.
        if (code == 0 && platform::threadRoleOf(airTid) != platform::ThreadRole::Other)
            code = 7;
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: no real-time class though decided, 2: refused, 3: the window thread, 4: the air "
           "thread was moved, 5: background not below, 6: window thread taken for another role, "
           "7: a role outlived its thread";
}

// A library's thread (a sound card's callback thread) started during the call takes the air's
// scheduling from outside and counts as an air thread until forgotten; the caller's thread and
// threads that were there before are left as they were.
TEST(AirScheduling, ALibrarysThreadStartedForTheAirIsRaisedAndForgotten) {
    const pid_t child = fork();
    if (child == 0) {
        std::atomic<pid_t> libraryTid{0};
        std::atomic<bool> done{false};
        std::thread library;
        const int ownNice = getpriority(PRIO_PROCESS, static_cast<id_t>(thisThread()));
        const std::vector<pid_t> raised = platform::raiseThreadsStartedDuring([&] {
            library = std::thread([&] {
                libraryTid = thisThread();
                while (!done)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            while (libraryTid == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        int code = 0;
        if (raised != std::vector<pid_t>{libraryTid.load()})
            code = 1;
        if (code == 0 && platform::threadRoleOf(libraryTid) != platform::ThreadRole::Air)
            code = 2;
        const auto& decided = platform::airScheduling();
        const int policy = sched_getscheduler(libraryTid) & ~SCHED_RESET_ON_FORK;
        if (code == 0 && decided.kind == platform::AirScheduling::Kind::RealTime &&
            policy != SCHED_FIFO)
            code = 3;
        if (code == 0 && decided.kind == platform::AirScheduling::Kind::Nice &&
            getpriority(PRIO_PROCESS, static_cast<id_t>(libraryTid.load())) != decided.value)
            code = 3;
        if (code == 0 && (sched_getscheduler(0) & ~SCHED_RESET_ON_FORK) != SCHED_OTHER)
            code = 4;
        if (code == 0 && getpriority(PRIO_PROCESS, static_cast<id_t>(thisThread())) != ownNice)
            code = 4;
        platform::forgetAirThreads(raised);
        if (code == 0 && platform::threadRoleOf(libraryTid) != platform::ThreadRole::Other)
            code = 5;
        done = true;
        library.join();
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: not found as the library's, 2: not an air thread, 3: not raised, 4: the caller "
           "was moved, 5: not forgotten";
}

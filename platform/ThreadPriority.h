#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// The scheduling of the program's threads by what they do. The threads that feed the air (the
// decks' decoders, the output, the file output's writer) run above the window thread: in the
// real-time class at a modest priority where the PC allows it (RLIMIT_RTPRIO or CAP_SYS_NICE),
// else at the lowest nice value the PC allows. A busy neighbour on the program's processor or a
// slow window then never starves the air. Background work (scans, copies, Qt's pooled threads)
// runs below the window thread. The station's priority mode sets the nice value of the window
// thread and of every other thread; the air threads keep theirs, and background work stays a
// step below (ProcessControl asks threadRoleOf()).
namespace platform {

// What the threads that feed the air run at, decided once for the program's life.
struct AirScheduling {
    enum class Kind { RealTime, Nice, Unchanged };
    Kind kind = Kind::Unchanged;
    int value = 0; // the real-time priority, or the nice value
    // Why real-time (and a higher nice) was not had, for the log.
    std::string refusal;
    // The log's line about it.
    std::string text() const;
};

// The system calls the decision tries, on one thread (tests give their own).
class SchedulerCalls {
public:
    virtual ~SchedulerCalls() = default;
    // The real-time FIFO class at `priority` for the calling thread; false with errno's text.
    virtual bool setRealTime(int priority, std::string* error) = 0;
    // The calling thread's nice value; false when refused.
    virtual bool setNice(int nice) = 0;
    virtual int nice() const = 0;
};

// The real-time priority asked for: above a desktop's ordinary threads, below the kernel's own
// and an audio server's (JACK, PipeWire run at 20 and more).
constexpr int kAirRealTimePriority = 10;
// How far the decks' decoders run below the output in the real-time class: a thread of the FIFO
// class runs until it blocks, and a deck decoding seconds ahead on the output's processor would
// otherwise hold the output up for as long.
constexpr int kDecoderStepBelow = 1;
// How far background work runs below the window thread.
constexpr int kBackgroundNiceStep = 5;

// Tries, on the calling thread, the real-time class, else the lowest nice value from -20 up to
// the thread's own: the first the system grants is the decision. The thread keeps it.
AirScheduling decideAirScheduling(SchedulerCalls& calls);

// The decision for this process: taken once, on a short-lived thread of its own, the first
// time it is asked.
const AirScheduling& airScheduling();

// Each thread that feeds the air calls this as it starts: it takes airScheduling() and is
// recorded as an air thread until the returned guard ends (with the thread).
class AirThread {
public:
    // `below`: real-time priority steps under the output's (the decoders take
    // kDecoderStepBelow, so that a deck filling its buffer never holds up the output).
    explicit AirThread(int below = 0);
    ~AirThread();
    AirThread(const AirThread&) = delete;
    AirThread& operator=(const AirThread&) = delete;

private:
    pid_t tid_;
};

// The threads a library starts for the air while `start` runs (a sound card's callback thread,
// where the mixing happens) take airScheduling() from outside and count as air threads until
// forgetAirThreads(). Threads of this process that appear during the call are taken to be
// the library's. Returns their ids.
std::vector<pid_t> raiseThreadsStartedDuring(const std::function<void()>& start);
void forgetAirThreads(const std::vector<pid_t>& tids);

// Each background worker calls this as it starts: it runs kBackgroundNiceStep below the thread
// that started it, and is recorded as background work until the guard ends.
class BackgroundThread {
public:
    BackgroundThread();
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

private:
    pid_t tid_;
};

// The ids of this process's threads, lowest first (/proc/self/task).
std::vector<pid_t> threadsOfThisProcess();

enum class ThreadRole { Other, Air, Background };
// A thread of this process by the guards above; Qt's pooled threads ("Thread (pooled)") count as
// background work.
ThreadRole threadRoleOf(pid_t tid);

} // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The process's scheduling as the station sets it: its priority (the nice value: 19 idle, 0
// normal, -10 high; the mode never asks for a real-time class, an automation PC must stay usable)
// and the processors it may run on. The processors count within those the process was given
// when it started (a service's or a container's CPU set, `taskset`): processor 1 is the first of
// them, never a processor outside what the operator gave.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // False when the system refuses (raising the priority needs a privilege); `error` tells why.
    virtual bool setNice(int nice, std::string* error = nullptr) = 0;
    // The processors the process was given at its start.
    virtual int processorCount() const = 0;
    // Bit n set: the process may run on the (n+1)th processor it was given. Bits past those
    // processors name none. False, with the processors left as they were, when the system
    // refuses or the mask names no processor the process was given.
    virtual bool setAffinity(std::uint64_t mask, std::string* error = nullptr) = 0;
};

// setpriority() and sched_setaffinity() on every thread of this process. The nice value is the
// window thread's and every other thread's but those that feed the air (they keep theirs, above)
// and background work (a step below): see ThreadPriority.h.
class SystemProcessControl final : public ProcessControl {
public:
    // Reads the processors the process was given (sched_getaffinity); made before any mask is
    // set, at the program's start.
    SystemProcessControl();
    bool setNice(int nice, std::string* error = nullptr) override;
    int processorCount() const override;
    bool setAffinity(std::uint64_t mask, std::string* error = nullptr) override;
    // The system's numbers of the processors the process was given, lowest first.
    const std::vector<int>& givenProcessors() const { return given_; }

private:
    std::vector<int> given_;
};

// Records what was asked; refuses what a test says it refuses.
class FakeProcessControl final : public ProcessControl {
public:
    bool setNice(int nice, std::string* error = nullptr) override {
        if (refuseNice) {
            if (error)
                *error = "Permission denied";
            return false;
        }
        niceValue = nice;
        ++niceCalls;
        return true;
    }
    int processorCount() const override { return processors; }
    bool setAffinity(std::uint64_t mask, std::string* error = nullptr) override {
        const std::uint64_t given =
            processors >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << processors) - 1;
        if (refuseAffinity || (mask & given) == 0) {
            if (error)
                *error = "Invalid argument";
            return false;
        }
        affinity = mask;
        ++affinityCalls;
        return true;
    }

    bool refuseNice = false;
    bool refuseAffinity = false;
    int niceValue = 0;
    int niceCalls = 0;
    int processors = 4;
    std::uint64_t affinity = 0;
    int affinityCalls = 0;
};

} // namespace platform

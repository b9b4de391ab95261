#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The process's scheduling as the station sets it: its priority (the nice value: 19 idle, 0
// normal, -10 high; a real-time class is never asked for, an automation PC must stay usable)
// and the processors it may run on.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // False when the system refuses (raising the priority needs a privilege); `error` tells why.
    virtual bool setNice(int nice, std::string* error = nullptr) = 0;
    // The processors the system has for this process.
    virtual int processorCount() const = 0;
    // Bit n set: the process may run on processor n. False when refused or no processor fits.
    virtual bool setAffinity(std::uint64_t mask, std::string* error = nullptr) = 0;
};

// setpriority() and sched_setaffinity() on every thread of this process.
class SystemProcessControl final : public ProcessControl {
public:
    bool setNice(int nice, std::string* error = nullptr) override;
    int processorCount() const override;
    bool setAffinity(std::uint64_t mask, std::string* error = nullptr) override;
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
        if (refuseAffinity) {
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

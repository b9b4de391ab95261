#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace platform {

// Virtual time for tests: a broadcast day runs in seconds. Due timers fire in a fixed order
// (earliest due first, then creation order), one firing per due period. Civil time moves with
// the monotonic count but can also jump alone. The clock must outlive its timers.
class SimulatedClock final : public Clock, public TimerService {
public:
    explicit SimulatedClock(std::chrono::system_clock::time_point start);
    ~SimulatedClock() override;

    // A wall-clock moment in the machine's local zone (TZ applies), for building start times.
    static std::chrono::system_clock::time_point localDateTime(int year, int month, int day,
                                                               int hour = 0, int minute = 0,
                                                               int second = 0, int ms = 0);

    std::chrono::system_clock::time_point now() const override;
    std::int64_t monotonicMs() const override { return monoMs_; }

    std::unique_ptr<Timer> createTimer(std::string name, int intervalMs,
                                       std::function<void()> handler) override;
    void singleShot(int ms, std::function<void()> step) override;
    std::int64_t nextSecondMs() const override { return platform::nextSecondMs(now(), monoMs_); }

    // Lets `ms` milliseconds pass, firing everything that falls due on the way.
    void advance(std::int64_t ms);
    // Advances until civil time reaches `when` (no-op when it already has).
    void runUntil(std::chrono::system_clock::time_point when);
    // Lets time pass without firing anything: the next advance() finds its timers late.
    void stall(std::int64_t ms);
    // Moves civil time alone, as a time sync or a daylight-saving change does.
    void jumpCivil(std::chrono::milliseconds delta);
    void setCivil(std::chrono::system_clock::time_point when);

    // How many handlers and steps have run; lets tests check that idle work stays idle.
    std::uint64_t firings() const { return firings_; }

private:
    class SimTimer;
    friend class SimTimer;
    struct Step {
        std::uint64_t seq;
        std::function<void()> fn;
    };

    void unregister(SimTimer* timer);
    bool fireNext(std::int64_t limit);

    std::int64_t monoMs_ = 0;
    std::int64_t civilBaseMs_ = 0; // civil ms since the epoch at monotonic 0
    std::uint64_t nextSeq_ = 0;
    std::uint64_t firings_ = 0;
    std::vector<SimTimer*> timers_;
    std::multimap<std::int64_t, Step> steps_;
};

} // namespace platform

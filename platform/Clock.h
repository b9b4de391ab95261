#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Local civil time as the station sees it on its wall clock.
struct CivilTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59
    int millisecond = 0;
    int dayOfWeek = 0; // 1 = Sunday .. 7 = Saturday
    bool daylightSaving = false;

    // Tenths of a second since local midnight (0..863999).
    std::int32_t tenthsOfDay() const {
        return ((hour * 60 + minute) * 60 + second) * 10 + millisecond / 100;
    }
};

// Time of day and elapsed time. Civil time may jump (time sync, daylight saving); the
// monotonic count never does and is 64 bits wide, so it does not wrap in a station's life.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual std::int64_t monotonicMs() const = 0;

    // Local time of now(), by the machine's time-zone rules (the TZ variable applies).
    CivilTime localTime() const;
    static CivilTime toLocal(std::chrono::system_clock::time_point tp);
    // The instant a local civil time names (its date, time and milliseconds); nullopt for a
    // field out of range.
    static std::optional<std::chrono::system_clock::time_point> fromLocal(const CivilTime& local);
};

// The monotonic count at which a civil time read at `monotonicMs` next starts a new second.
std::int64_t nextSecondMs(std::chrono::system_clock::time_point civil, std::int64_t monotonicMs);

// A periodic window-style timer. Semantics kept from the station's original timers:
// - setEnabled(true) on a running timer keeps its phase; on a stopped one it restarts the period;
// - setInterval() on a running timer restarts the period;
// - a change made inside the timer's own handler takes effect at once;
// - a late timer fires once and then continues one period after that firing (no bursts).
//
// A timer whose handler has nothing to do for a while says so with restUntil(): instead of
// waking every period to find nothing to do, it next fires at the given instant and runs on
// with its period from there. Whoever changes something the handler must react to calls
// wake(). So an idle program sleeps between the instants something can change.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setHandler(std::function<void()> handler) = 0;
    virtual const std::string& name() const = 0;
    // A running timer next fires at `monotonicMs` (the clock's monotonic count; the service may
    // round it up to its wake-up grid) and then every period from there. Does nothing to a
    // stopped timer. setEnabled(false), setInterval() and wake() end the rest.
    virtual void restUntil(std::int64_t monotonicMs) = 0;
    // Ends a rest: the timer fires at the next instant its service can wake. A timer that does
    // not rest keeps its phase.
    virtual void wake() = 0;
    virtual bool resting() const = 0;
    // For a timer of a period under a tenth of a second whose work follows tenths (a read-out in
    // tenths, a count of elapsed tenths): in the running program it fires on the one tick the
    // service gives each tenth of the civil second, the first at least its period after its
    // last firing, and so shares its wake-up with the tenth-second timers instead of waking the
    // thread on instants of its own. A simulated service keeps the period as it is.
    virtual void followTenths() {}
};

// Creates timers and one-shot steps. A wait inside an operation ("300 ms later") is a
// singleShot, never a pumped loop: the station's other timers run meanwhile.
class TimerService {
public:
    virtual ~TimerService() = default;
    // The timer starts disabled.
    virtual std::unique_ptr<Timer> createTimer(std::string name, int intervalMs,
                                               std::function<void()> handler) = 0;
    virtual void singleShot(int ms, std::function<void()> step) = 0;
    // The monotonic count at which the civil time next starts a new second: the instant a
    // read-out of whole seconds next changes, and where idle timers rest until, so that they
    // share one wake-up a second.
    virtual std::int64_t nextSecondMs() const;
};

} // namespace platform

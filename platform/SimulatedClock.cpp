/*
 * Runs timers and one-off steps on a count of milliseconds, monoMs_, that moves only as the
 * clock's methods move it; civil time is that count plus civilBaseMs_. advance() calls fireNext()
 * until nothing is due up to its target, and the count stands at an item's due time, or later if
 * it is late, when its handler runs. stall() moves the count without firing, which makes items
 * late. Timers and steps draw their numbers from one counter, so ties between them go by order of
 * creation.
 */
#include "platform/SimulatedClock.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace platform {

class SimulatedClock::SimTimer final : public Timer {
public:
    SimTimer(SimulatedClock& clock, std::string name, int intervalMs, std::function<void()> handler,
             std::uint64_t seq)
        : clock_(clock), name_(std::move(name)), interval_(intervalMs),
          handler_(std::move(handler)), seq_(seq) {}
    ~SimTimer() override { clock_.unregister(this); }

    void setEnabled(bool enabled) override {
        if (enabled == enabled_)
            return; // enabling a running timer keeps its phase
        enabled_ = enabled;
        resting_ = false;
        if (enabled_)
            due_ = clock_.monoMs_ + interval_;
    }
    bool enabled() const override { return enabled_; }
    void setInterval(int ms) override {
        if (ms <= 0)
            throw std::invalid_argument("timer interval must be positive");
        interval_ = ms;
        resting_ = false;
        // A running timer starts a whole new period from now, even when the interval is unchanged.
        if (enabled_)
            due_ = clock_.monoMs_ + interval_;
    }
    int interval() const override { return interval_; }
    void setHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    const std::string& name() const override { return name_; }
    void restUntil(std::int64_t monotonicMs) override {
        if (!enabled_)
            return;
        resting_ = true;
        // A moment already past is lifted to now, so the timer fires at the next advance, even one
        // of 0 ms.
        due_ = std::max(monotonicMs, clock_.monoMs_);
    }
    void wake() override {
        if (!enabled_ || !resting_)
            return;
        resting_ = false;
        // Nothing fires here; the timer only becomes due. The minimum keeps an earlier due time if
        // a stall has already carried the clock past it.
        due_ = std::min(due_, clock_.monoMs_);
    }
    bool resting() const override { return resting_; }

    SimulatedClock& clock_;
    std::string name_;
    int interval_;
    std::function<void()> handler_;
    std::uint64_t seq_;
    bool enabled_ = false;
    bool resting_ = false;
    std::int64_t due_ = 0;
};

SimulatedClock::SimulatedClock(std::chrono::system_clock::time_point start) {
    civilBaseMs_ =
        std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch()).count();
}

SimulatedClock::~SimulatedClock() {
    // Timers still alive must not call back into a dead clock.
    for (SimTimer* t : timers_)
        t->enabled_ = false;
}

std::chrono::system_clock::time_point SimulatedClock::localDateTime(int year, int month, int day,
                                                                    int hour, int minute,
                                                                    int second, int ms) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets the C library find out whether summer time holds on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(t) + std::chrono::milliseconds(ms);
}

std::chrono::system_clock::time_point SimulatedClock::now() const {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(civilBaseMs_ + monoMs_));
}

std::unique_ptr<Timer> SimulatedClock::createTimer(std::string name, int intervalMs,
                                                   std::function<void()> handler) {
    if (intervalMs <= 0)
        throw std::invalid_argument("timer interval must be positive");
    auto timer = std::make_unique<SimTimer>(*this, std::move(name), intervalMs, std::move(handler),
                                            nextSeq_++);
    timers_.push_back(timer.get());
    return timer;
}

void SimulatedClock::singleShot(int ms, std::function<void()> step) {
    // A negative delay counts as 0. Even then the step waits for the next advance instead of
    // running inside this call.
    steps_.emplace(monoMs_ + std::max(ms, 0), Step{nextSeq_++, std::move(step)});
}

void SimulatedClock::unregister(SimTimer* timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

// Fires the one item that is due first (at or before `limit`); false when nothing is due.
bool SimulatedClock::fireNext(std::int64_t limit) {
    SimTimer* best = nullptr;
    for (SimTimer* t : timers_) {
        if (!t->enabled_ || t->due_ > limit)
            continue;
        if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->seq_ < best->seq_))
            best = t;
    }
    auto step = steps_.begin();
    const bool stepDue = step != steps_.end() && step->first <= limit;
    bool takeStep = false;
    if (stepDue) {
        if (!best) {
            takeStep = true;
        } else {
            // Overdue items count as due now, so the lower number wins. With the clock stalled to
            // 100, a step due at 60 with number 2 goes before a timer due at 40 with number 5.
            const std::int64_t tDue = std::max(best->due_, monoMs_);
            const std::int64_t sDue = std::max(step->first, monoMs_);
            takeStep = sDue < tDue || (sDue == tDue && step->second.seq < best->seq_);
        }
    }
    if (takeStep) {
        monoMs_ = std::max(monoMs_, step->first);
        // Taken out of the queue before the call, since the step may schedule others or advance
        // the clock itself.
        auto fn = std::move(step->second.fn);
        steps_.erase(step);
        ++firings_;
        fn();
        return true;
    }
    if (!best)
        return false;
    // A late timer fires once, now, and resumes one period later.
    monoMs_ = std::max(monoMs_, best->due_);
    // With interval 10 and due 10, a stall to 35 gives one firing at 35 and the next at 45. This
    // is set before the handler runs, so a rest or new interval chosen there stands.
    best->due_ = monoMs_ + best->interval_;
    best->resting_ = false;
    ++firings_;
    auto handler = best->handler_; // the handler may destroy its own timer
    if (handler)
        handler();
    return true;
}

void SimulatedClock::advance(std::int64_t ms) {
    const std::int64_t target = monoMs_ + std::max<std::int64_t>(ms, 0);
    while (fireNext(target)) {
    }
    // A handler that stalls may have carried the clock beyond the target; it must not run back.
    monoMs_ = std::max(monoMs_, target);
}

void SimulatedClock::runUntil(std::chrono::system_clock::time_point when) {
    const auto target =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::int64_t nowMs = civilBaseMs_ + monoMs_;
    // The distance is fixed here, so a handler that shifts civil time does not change how long
    // this runs.
    if (target > nowMs)
        advance(target - nowMs);
}

void SimulatedClock::stall(std::int64_t ms) {
    monoMs_ += std::max<std::int64_t>(ms, 0);
}

void SimulatedClock::jumpCivil(std::chrono::milliseconds delta) {
    // Due times are on the monotonic count, so no timer fires earlier or later for this.
    civilBaseMs_ += delta.count();
}

void SimulatedClock::setCivil(std::chrono::system_clock::time_point when) {
    // now() adds monoMs_ again: for 5000 at count 200 the base becomes 4800.
    civilBaseMs_ =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() -
        monoMs_;
}

} // namespace platform

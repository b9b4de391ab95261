#include "platform/QtTimerService.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// One wake-up drives every timer of the thread. Each timer's due times lie on a grid of the
// steady clock whose step divides its interval (20 ms for the usual multiples of 20 ms), so
// timers of 20, 40, 60 and 100 ms fall due at the same instants and share a wake-up instead
// of waking the thread one by one. A wake-up costs far more than the empty tick it serves on
// an idle station, so this is most of the idle cost that timers can save.
//
// A timer fires once per due time. One that is late fires once and resumes one period after
// that firing: missed periods are never fired in a burst. Timers due at the same instant fire
// in the order they were made. A resting timer is due at the grid instant its rest ends, so
// timers resting until the same moment (the next second, say) share that wake-up too.
//
// The wake-up is a timer file descriptor set to the absolute instant of the earliest due time:
// re-arming it is one system call, where a QTimer would be killed and registered with the event
// loop again at every wake-up.
class TickDriver final {
public:
    using Nanos = std::int64_t;

    struct Slot {
        int intervalMs = 1;
        Nanos due = 0;
        bool active = false;
        bool resting = false;
        Nanos firedAt = 0;
        std::uint64_t generation = 0; // counts starts, stops and rests
        std::shared_ptr<const std::function<void()>> handler;
    };

    TickDriver() : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
        if (fd_ < 0)
            throw std::runtime_error("no timer file descriptor for the timer service");
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            std::uint64_t expirations = 0;
            if (::read(fd_, &expirations, sizeof expirations) < 0) {
                // Nothing to read: re-armed since it expired.
            }
            armedFor_ = 0;
            fire();
        });
    }
    ~TickDriver() {
        notifier_.reset();
        ::close(fd_);
    }
    TickDriver(const TickDriver&) = delete;
    TickDriver& operator=(const TickDriver&) = delete;

    bool onOwnThread() const { return QThread::currentThread() == notifier_->thread(); }

    std::uint64_t add(int intervalMs, std::function<void()> handler) {
        const auto id = nextId_++;
        auto& slot = slots_[id];
        slot.intervalMs = intervalMs;
        slot.handler = std::make_shared<const std::function<void()>>(std::move(handler));
        return id;
    }

    void remove(std::uint64_t id) {
        const bool wasActive = slots_.at(id).active;
        slots_.erase(id);
        if (wasActive) {
            std::erase_if(active_, [id](const Active& a) { return a.id == id; });
            arm();
        }
    }

    Slot& slot(std::uint64_t id) { return slots_.at(id); }

    void start(std::uint64_t id) {
        auto& s = slots_.at(id);
        if (!s.active)
            active_.push_back({id, &s});
        s.active = true;
        s.resting = false;
        ++s.generation;
        s.due = firstDue(now(), s.intervalMs);
        arm();
    }

    // The rest takes effect at once: a firing of this dispatch still to come is dropped.
    void rest(std::uint64_t id, Nanos until) {
        auto& s = slots_.at(id);
        if (!s.active)
            return;
        s.resting = true;
        ++s.generation;
        s.due = gridUp(std::max(until, now()));
        arm();
    }

    void wake(std::uint64_t id) {
        auto& s = slots_.at(id);
        if (!s.active || !s.resting)
            return;
        s.resting = false;
        // Woken by a handler: in the same wake-up, unless it fired in it already.
        const bool joins = dispatchAt_ != 0 && s.firedAt != dispatchAt_;
        s.due = std::min(s.due, joins ? dispatchAt_ : gridUp(now()));
        arm();
    }

    void stop(std::uint64_t id) {
        auto& s = slots_.at(id);
        if (!s.active)
            return;
        s.active = false;
        s.resting = false;
        ++s.generation;
        std::erase_if(active_, [id](const Active& a) { return a.id == id; });
        arm();
    }

    static constexpr Nanos kMs = 1'000'000;

private:
    static Nanos now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static constexpr int kGridMs = 20;
    static constexpr int kRoundsPerWake = 4;

    static Nanos gridUp(Nanos t) {
        constexpr Nanos step = kGridMs * kMs;
        return (t + step - 1) / step * step;
    }

    // The first instant on the timer's grid at least one interval from `t`.
    static Nanos firstDue(Nanos t, int intervalMs) {
        const Nanos step = std::gcd(intervalMs, kGridMs) * kMs;
        const Nanos earliest = t + intervalMs * kMs;
        return (earliest + step - 1) / step * step;
    }

    void fire() {
        const Nanos t = now();
        // A timer woken by a handler of this wake-up runs in it too, after the handlers due:
        // a wake-up that something else already paid for is shared.
        const Nanos outerDispatch = dispatchAt_;
        dispatchAt_ = t;
        for (int round = 0; round < kRoundsPerWake && fireDue(t); ++round) {
        }
        dispatchAt_ = outerDispatch;
    }

    // Runs the handlers due at `t`; false when none was.
    bool fireDue(Nanos t) {
        // A precise timer may wake a little before the millisecond it was asked for.
        const Nanos horizon = t + kMs / 2;
        struct Due {
            Nanos when;
            std::uint64_t id;
            std::uint64_t generation;
        };
        std::vector<Due> due;
        for (const auto& [id, slot] : active_) {
            auto& s = *slot;
            if (s.due > horizon)
                continue;
            due.push_back({s.due, id, s.generation});
            s.resting = false;
            s.firedAt = t;
            s.due += s.intervalMs * kMs;
            if (s.due <= t)
                s.due = firstDue(t, s.intervalMs);
        }
        if (due.empty())
            return false;
        std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            return std::tie(a.when, a.id) < std::tie(b.when, b.id);
        });
        // Armed before the handlers run, so a handler that waits in a nested event loop does
        // not hold up the other timers.
        arm();
        for (const auto& d : due) {
            // An earlier handler may have stopped, restarted or destroyed this timer.
            const auto it = slots_.find(d.id);
            if (it == slots_.end() || !it->second.active || it->second.generation != d.generation)
                continue;
            // The handler may destroy this timer or replace its own handler: keep it alive
            // for the length of the call.
            const auto handler = it->second.handler;
            if (*handler)
                (*handler)();
        }
        return true;
    }

    void arm() {
        Nanos next = 0;
        bool any = false;
        for (const auto& [id, slot] : active_) {
            const auto& s = *slot;
            if (!any || s.due < next) {
                next = s.due;
                any = true;
            }
        }
        if (!any)
            next = 0; // disarms
        if (armedFor_ == next)
            return;
        armedFor_ = next;
        itimerspec at{};
        // An instant already past fires at once.
        const Nanos when = any ? std::max<Nanos>(next, 1) : 0;
        at.it_value.tv_sec = static_cast<time_t>(when / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(when % 1'000'000'000);
        ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
    }

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unordered_map<std::uint64_t, Slot> slots_; // every timer made
    struct Active {
        std::uint64_t id;
        Slot* slot; // the map keeps its elements in place
    };
    std::vector<Active> active_; // the enabled ones
    std::uint64_t nextId_ = 1;
    Nanos armedFor_ = 0;   // the instant the descriptor is set to, 0 when disarmed
    Nanos dispatchAt_ = 0; // the wake-up whose handlers run now, 0 between wake-ups
};

namespace {

void checkInterval(int ms) {
    if (ms <= 0)
        throw std::invalid_argument("timer interval must be positive");
}

class DrivenTimer final : public Timer {
public:
    DrivenTimer(std::shared_ptr<TickDriver> driver, std::string name, int intervalMs,
                std::function<void()> handler)
        : driver_(std::move(driver)), name_(std::move(name)) {
        checkInterval(intervalMs);
        id_ = driver_->add(intervalMs, std::move(handler));
    }
    ~DrivenTimer() override { driver_->remove(id_); }

    void setEnabled(bool enabled) override {
        if (enabled == this->enabled())
            return; // a running timer keeps its phase

        if (enabled)
            driver_->start(id_);
        else
            driver_->stop(id_);
    }
    bool enabled() const override { return driver_->slot(id_).active; }
    void setInterval(int ms) override {
        checkInterval(ms);
        driver_->slot(id_).intervalMs = ms;
        if (enabled())
            driver_->start(id_); // restarts the period of a running timer
    }
    int interval() const override { return driver_->slot(id_).intervalMs; }
    void setHandler(std::function<void()> handler) override {
        driver_->slot(id_).handler =
            std::make_shared<const std::function<void()>>(std::move(handler));
    }
    const std::string& name() const override { return name_; }
    void restUntil(std::int64_t monotonicMs) override {
        driver_->rest(id_, monotonicMs * TickDriver::kMs);
    }
    void wake() override { driver_->wake(id_); }
    bool resting() const override { return driver_->slot(id_).resting; }

private:
    std::shared_ptr<TickDriver> driver_;
    std::string name_;
    std::uint64_t id_ = 0;
};

// A timer made on another thread runs on that thread's own event loop.
class QtTimer final : public Timer {
public:
    QtTimer(std::string name, int intervalMs, std::function<void()> handler)
        : name_(std::move(name)),
          handler_(std::make_shared<const std::function<void()>>(std::move(handler))) {
        checkInterval(intervalMs);
        interval_ = intervalMs;
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (offPeriod_) {
                // A rest or a wake-up is over: back to the period.
                offPeriod_ = false;
                resting_ = false;
                timer_.setInterval(interval_);
            }
            const auto handler = handler_;
            if (*handler)
                (*handler)();
        });
    }

    void setEnabled(bool enabled) override {
        if (enabled == timer_.isActive())
            return; // a running timer keeps its phase
        resting_ = offPeriod_ = false;
        timer_.setInterval(interval_);
        if (enabled)
            timer_.start();
        else
            timer_.stop();
    }
    bool enabled() const override { return timer_.isActive(); }
    void setInterval(int ms) override {
        checkInterval(ms);
        interval_ = ms;
        resting_ = offPeriod_ = false;
        timer_.setInterval(ms); // restarts the period of a running timer
    }
    int interval() const override { return interval_; }
    void setHandler(std::function<void()> handler) override {
        handler_ = std::make_shared<const std::function<void()>>(std::move(handler));
    }
    const std::string& name() const override { return name_; }
    void restUntil(std::int64_t monotonicMs) override {
        if (!timer_.isActive())
            return;
        const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        resting_ = offPeriod_ = true;
        timer_.start(static_cast<int>(std::clamp<std::int64_t>(monotonicMs - nowMs, 0, INT32_MAX)));
    }
    void wake() override {
        if (!timer_.isActive() || !resting_)
            return;
        resting_ = false;
        offPeriod_ = true;
        timer_.start(0);
    }
    bool resting() const override { return resting_; }

private:
    std::string name_;
    int interval_ = 1;
    bool resting_ = false;
    bool offPeriod_ = false; // armed for a rest's end or a wake-up, not for the period
    std::shared_ptr<const std::function<void()>> handler_;
    QTimer timer_;
};

} // namespace

QtTimerService::QtTimerService() : driver_(std::make_shared<TickDriver>()) {}
QtTimerService::~QtTimerService() = default;

std::unique_ptr<Timer> QtTimerService::createTimer(std::string name, int intervalMs,
                                                   std::function<void()> handler) {
    if (!driver_->onOwnThread())
        return std::make_unique<QtTimer>(std::move(name), intervalMs, std::move(handler));
    return std::make_unique<DrivenTimer>(driver_, std::move(name), intervalMs, std::move(handler));
}

void QtTimerService::singleShot(int ms, std::function<void()> step) {
    QTimer::singleShot(ms < 0 ? 0 : ms, Qt::PreciseTimer, &context_, std::move(step));
}

} // namespace platform

#include "platform/QtTimerService.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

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
// Timers of one period up to kPhasedMaxMs also share one phase: a timer that starts, or runs on
// after a rest, a wake-up or a late firing, takes the first instant at least a period away that
// lies on its period's common phase, anchored at the civil second. Three 100 ms timers started
// at different moments would otherwise wake the thread on three instants of each tenth; anchored
// at the second, they also share the wake-up of the timers resting until the next second, and a
// read-out of tenths ticks just after each tenth of the clock. A running timer keeps its phase.
//
// A timer of a shorter period whose work follows tenths of a second (Timer::followTenths: the
// system-time timer's 40 ms, the players' 60 ms) fires on the tenths of the civil second, the
// first at least its period after its last firing: ten wake-ups a second shared with the 100 ms
// timers instead of instants of its own between theirs.
//
// A timer fires once per due time. One that is late fires once and resumes one period after
// that firing: missed periods are never fired in a burst. Timers due at the same instant fire
// in the order they were made. A resting timer is due at the grid instant its rest ends, so
// timers resting until the same moment (the next second, say) share that wake-up too.
//
// The wake-up is one precise QTimer set for the earliest due time, in whole milliseconds rounded
// up (never early): the event loop's own timer list keeps it, so setting it costs no system
// call, where a timer file descriptor cost two at every wake-up (one to read it, one to set it
// again). It repeats with the step it was set with, so that while the due times keep that step
// (the tenths of a playing station) it is not set at all. Within a wake-up the handlers start, stop
// and rest timers several times over (the animation wakes the system-time timer, which rests
// again): the wake-up is set once, when the wake-up ends or before the thread handles events again
// in it (a handler's dialog or pumped events), whichever comes first.
class TickDriver final {
public:
    using Nanos = std::int64_t;

    struct Slot {
        int intervalMs = 1;
        Nanos due = 0;
        bool active = false;
        bool resting = false;
        bool offPhase = false;        // due off its period's phase (a rest's end, a wake-up)
        bool tenths = false;          // fires on the tick of each tenth (Timer::followTenths)
        std::uint64_t generation = 0; // counts starts, stops and rests
        std::shared_ptr<const std::function<void()>> handler;
    };

    TickDriver() : timer_(std::make_unique<QTimer>()) {
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            // The timer repeats: it is next due one interval on, or one from now when this
            // wake-up came that late (as the event loop keeps a precise timer). Whether that
            // suits is looked at once the wake-up's handlers have run.
            const Nanos interval = timer_->interval() * kMs;
            const Nanos t = now();
            timerDue_ += interval;
            if (timerDue_ <= t)
                timerDue_ = t + interval;
            armedFor_ = 0;
            armPending_ = true;
            fire();
        });
        // The thread's event dispatcher says when events are handled again inside a wake-up:
        // the wake-up is set first, so a nested loop sees the timers due in it.
        if (auto* dispatcher = QAbstractEventDispatcher::instance(timer_->thread())) {
            deferrable_ = true;
            const auto armPending = [this] { armIfPending(); };
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, timer_.get(),
                             armPending);
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, timer_.get(),
                             armPending);
        }
    }
    ~TickDriver() { timer_.reset(); }
    TickDriver(const TickDriver&) = delete;
    TickDriver& operator=(const TickDriver&) = delete;

    bool onOwnThread() const { return QThread::currentThread() == timer_->thread(); }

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
        s.offPhase = false;
        ++s.generation;
        // Started by a handler: its period counts from the instant that handler was due (one
        // run so late that this has passed counts from now).
        const Nanos period = s.intervalMs * kMs;
        const Nanos t = now();
        Nanos earliest = (dispatchAt_ != 0 ? servedDue_ : t) + period;
        if (earliest <= t)
            earliest = t + period;
        s.due = phasedDue(earliest, s);
        arm();
    }

    // The rest takes effect at once: a firing of this dispatch still to come is dropped.
    void rest(std::uint64_t id, Nanos until) {
        auto& s = slots_.at(id);
        if (!s.active)
            return;
        s.resting = true;
        s.offPhase = true;
        ++s.generation;
        s.due = gridUp(std::max(until, now()));
        arm();
    }

    void followTenths(std::uint64_t id) {
        auto& s = slots_.at(id);
        if (s.tenths || s.intervalMs >= kTenthMs)
            return;
        s.tenths = true;
        if (s.active && !s.resting) {
            s.due = phasedDue(s.due, s);
            arm();
        }
    }

    void wake(std::uint64_t id) {
        auto& s = slots_.at(id);
        if (!s.active || !s.resting)
            return;
        s.resting = false;
        s.offPhase = true;
        // Woken by a handler: in the same wake-up, after the handlers due in it, even when it
        // fired in it already (the change came after it looked). A wake-up of its own would cost
        // more than the second run; the simulated service runs it again at once too.
        s.due = std::min(s.due, dispatchAt_ != 0 ? dispatchAt_ : gridUp(now()));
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

    static constexpr int kPhasedMaxMs = 100;
    static constexpr int kTenthMs = 100;

    // The first instant from `earliest` on the timer's grid: for a period of whole grid steps up
    // to kPhasedMaxMs, on the common phase of that period; for a timer that follows tenths, on
    // the tenths of the civil second.
    static Nanos phasedDue(Nanos earliest, const Slot& s) {
        const int intervalMs = s.tenths ? kTenthMs : s.intervalMs;
        if (intervalMs % kGridMs != 0 || intervalMs > kPhasedMaxMs) {
            const Nanos step = std::gcd(intervalMs, kGridMs) * kMs;
            return (earliest + step - 1) / step * step;
        }
        const Nanos period = intervalMs * kMs;
        const Nanos behind = (secondAnchor() - earliest) % period;
        return earliest + (behind < 0 ? behind + period : behind);
    }

    // The grid instant a civil second starts at (or one of them: only its phase counts), where
    // the timers resting until the next second wake.
    static Nanos secondAnchor() {
        constexpr Nanos second = 1000 * kMs;
        const Nanos steady = now();
        const Nanos civil = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        const Nanos intoSecond = (civil % second + second) % second;
        return gridUp(steady - intoSecond + second);
    }

    void fire() {
        const Nanos t = now();
        // A timer woken by a handler of this wake-up runs in it too, after the handlers due:
        // a wake-up that something else already paid for is shared.
        const Nanos outerDispatch = dispatchAt_;
        const Nanos outerServed = servedDue_;
        dispatchAt_ = t;
        servedDue_ = t;
        for (int round = 0; round < kRoundsPerWake && fireDue(t); ++round) {
        }
        dispatchAt_ = outerDispatch;
        servedDue_ = outerServed;
        armIfPending();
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
            const Nanos period = s.intervalMs * kMs;
            const bool late = s.due + period <= t;
            const Nanos next = late ? t + period : s.due + period;
            // A timer on its phase stays on it; one that fired off it (after a rest or a
            // wake-up, or late) goes back to its period's phase.
            s.due = late || s.offPhase || s.tenths ? phasedDue(next, s) : next;
            s.offPhase = false;
        }
        if (due.empty())
            return false;
        std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            return std::tie(a.when, a.id) < std::tie(b.when, b.id);
        });
        servedDue_ = std::min(t, due.back().when);
        // Armed before the handlers run (at the latest when one of them handles events), so a
        // handler that waits in a nested event loop does not hold up the other timers.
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

    // Sets the wake-up for the earliest due time; inside a wake-up, when the wake-up ends or the
    // thread handles events again.
    void arm() {
        if (dispatchAt_ != 0 && deferrable_) {
            armPending_ = true;
            return;
        }
        armNow();
    }

    void armIfPending() {
        if (!armPending_)
            return;
        armPending_ = false;
        armNow();
    }

    void armNow() {
        Nanos next = 0;
        bool any = false;
        for (const auto& [id, slot] : active_) {
            const auto& s = *slot;
            if (!any || s.due < next) {
                next = s.due;
                any = true;
            }
        }
        if (!any) {
            armedFor_ = 0;
            timer_->stop();
            return;
        }
        armedFor_ = next;
        // The timer repeats with the interval it was set with: while the due times keep that
        // step (the tenths, while the station plays), it is never set again.
        if (timer_->isActive() && timerDue_ >= next && timerDue_ - next < kMs)
            return;
        // Whole milliseconds from now, rounded up: never before the instant; an instant already
        // past fires a millisecond on.
        const Nanos t = now();
        const int ms = next <= t ? 1 : static_cast<int>((next - t + kMs - 1) / kMs);
        timer_->start(ms);
        timerDue_ = t + ms * kMs;
    }

    std::unique_ptr<QTimer> timer_;
    std::unordered_map<std::uint64_t, Slot> slots_; // every timer made
    struct Active {
        std::uint64_t id;
        Slot* slot; // the map keeps its elements in place
    };
    std::vector<Active> active_; // the enabled ones
    std::uint64_t nextId_ = 1;
    Nanos armedFor_ = 0;      // the instant the wake-up is set for, 0 when none is
    Nanos timerDue_ = 0;      // when the Qt timer fires next (or a few microseconds after)
    bool deferrable_ = false; // the thread's dispatcher tells when events are handled again
    bool armPending_ = false; // a wake-up changed what is due; the wake-up is not set yet
    Nanos dispatchAt_ = 0;    // the wake-up whose handlers run now, 0 between wake-ups
    Nanos servedDue_ = 0;     // the latest due instant that wake-up serves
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
    void followTenths() override { driver_->followTenths(id_); }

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

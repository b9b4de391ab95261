#include "platform/QtTimerService.h"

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
// A timer fires once per due time. One that is late fires once and resumes one period after
// that firing: missed periods are never fired in a burst. Timers due at the same instant fire
// in the order they were made.
class TickDriver final {
public:
    using Nanos = std::int64_t;

    struct Slot {
        int intervalMs = 1;
        Nanos due = 0;
        bool active = false;
        std::uint64_t generation = 0; // counts starts and stops
        std::shared_ptr<const std::function<void()>> handler;
    };

    TickDriver() {
        wake_.setSingleShot(true);
        wake_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake_, &QTimer::timeout, [this] { fire(); });
    }

    bool onOwnThread() const { return QThread::currentThread() == wake_.thread(); }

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
        ++s.generation;
        s.due = firstDue(now(), s.intervalMs);
        arm();
    }

    void stop(std::uint64_t id) {
        auto& s = slots_.at(id);
        if (!s.active)
            return;
        s.active = false;
        ++s.generation;
        std::erase_if(active_, [id](const Active& a) { return a.id == id; });
        arm();
    }

private:
    static Nanos now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static constexpr Nanos kMs = 1'000'000;
    static constexpr int kGridMs = 20;

    // The first instant on the timer's grid at least one interval from `t`.
    static Nanos firstDue(Nanos t, int intervalMs) {
        const Nanos step = std::gcd(intervalMs, kGridMs) * kMs;
        const Nanos earliest = t + intervalMs * kMs;
        return (earliest + step - 1) / step * step;
    }

    void fire() {
        const Nanos t = now();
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
            s.due += s.intervalMs * kMs;
            if (s.due <= t)
                s.due = firstDue(t, s.intervalMs);
        }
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
        if (!any) {
            wake_.stop();
            return;
        }
        const Nanos wait = std::max<Nanos>(0, next - now());
        const int ms = static_cast<int>((wait + kMs - 1) / kMs);
        if (wake_.isActive() && armedFor_ == next)
            return;
        armedFor_ = next;
        wake_.start(ms);
    }

    QTimer wake_;
    std::unordered_map<std::uint64_t, Slot> slots_; // every timer made
    struct Active {
        std::uint64_t id;
        Slot* slot; // the map keeps its elements in place
    };
    std::vector<Active> active_; // the enabled ones
    std::uint64_t nextId_ = 1;
    Nanos armedFor_ = 0;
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
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto handler = handler_;
            if (*handler)
                (*handler)();
        });
    }

    void setEnabled(bool enabled) override {
        if (enabled) {
            if (!timer_.isActive())
                timer_.start(); // a running timer keeps its phase
        } else {
            timer_.stop();
        }
    }
    bool enabled() const override { return timer_.isActive(); }
    void setInterval(int ms) override {
        checkInterval(ms);
        timer_.setInterval(ms); // restarts the period of a running timer
    }
    int interval() const override { return timer_.interval(); }
    void setHandler(std::function<void()> handler) override {
        handler_ = std::make_shared<const std::function<void()>>(std::move(handler));
    }
    const std::string& name() const override { return name_; }

private:
    std::string name_;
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

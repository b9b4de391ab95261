#include "platform/QtTimerService.h"

#include <QTimer>

#include <stdexcept>

namespace platform {
namespace {

class QtTimer final : public Timer {
public:
    QtTimer(std::string name, int intervalMs, std::function<void()> handler)
        : name_(std::move(name)),
          handler_(std::make_shared<const std::function<void()>>(std::move(handler))) {
        if (intervalMs <= 0)
            throw std::invalid_argument("timer interval must be positive");
        // A precise timer that is late fires once and resumes one period after that firing;
        // Qt never fires the missed periods in a burst.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The handler may destroy this timer or replace its own handler: keep it alive
            // for the length of the call.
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
        if (ms <= 0)
            throw std::invalid_argument("timer interval must be positive");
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

QtTimerService::QtTimerService() = default;
QtTimerService::~QtTimerService() = default;

std::unique_ptr<Timer> QtTimerService::createTimer(std::string name, int intervalMs,
                                                   std::function<void()> handler) {
    return std::make_unique<QtTimer>(std::move(name), intervalMs, std::move(handler));
}

void QtTimerService::singleShot(int ms, std::function<void()> step) {
    QTimer::singleShot(ms < 0 ? 0 : ms, Qt::PreciseTimer, &context_, std::move(step));
}

} // namespace platform

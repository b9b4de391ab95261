#pragma once

#include "platform/Clock.h"

#include <QObject>

#include <memory>

namespace platform {

class TickDriver;

// Timers of the running program on the Qt event loop of the GUI thread. Keeps the semantics
// documented with platform::Timer: enabling a timer that runs leaves it alone and its phase is
// kept. The service's timers share one wake-up for the ones that fall due together (see
// TickDriver); a timer may outlive the service that made it.
class QtTimerService final : public TimerService {
public:
    QtTimerService();
    ~QtTimerService() override;

    std::unique_ptr<Timer> createTimer(std::string name, int intervalMs,
                                       std::function<void()> handler) override;
    // The step runs on the event loop after `ms`; steps still pending when the service is
    // destroyed are dropped.
    void singleShot(int ms, std::function<void()> step) override;

private:
    std::shared_ptr<TickDriver> driver_;
    QObject context_;
};

} // namespace platform

#pragma once

#include "platform/Clock.h"

#include <QObject>

namespace platform {

// Timers of the running program on the Qt event loop of the GUI thread. Keeps the semantics
// documented with platform::Timer: QTimer::start() would restart a running timer, so enabling
// one that runs leaves it alone and its phase is kept.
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
    QObject context_;
};

} // namespace platform

#pragma once

#include "platform/TerminationSignal.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// A termination request (SIGTERM, SIGINT) closes a program's main window the ordinary way, as
// the operator's own close would, so the program ends in order. Made before the window: a
// request that comes while the program is still being built is handled once the event loop
// runs, when the window is there. Needs the application object.
class ClosesOnTermination {
public:
    ClosesOnTermination();
    ClosesOnTermination(const ClosesOnTermination&) = delete;
    ClosesOnTermination& operator=(const ClosesOnTermination&) = delete;

    // The window a request closes from now on.
    void setWindow(QWidget& window) { window_ = &window; }

private:
    TerminationSignal termination_;
    QPointer<QWidget> window_;
};

} // namespace platform

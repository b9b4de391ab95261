#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// A SIGTERM or SIGINT from the system (a service manager stopping the station, an operator's
// `kill`) handed to the GUI thread's event loop: the signal handler only writes one byte to a
// pipe, and the event loop calls the listener when that byte arrives, so the orderly close runs
// in ordinary program context. The handlers are installed when the object is made, first thing
// in the program, so that a request during the start is held rather than killing the process
// half way; the listener comes once the application object exists. One instance per process;
// it restores the previous handlers when destroyed.
class TerminationSignal {
public:
    TerminationSignal();
    ~TerminationSignal();

    // From now on the event loop calls `onRequest` for the requests; one that came before is
    // delivered at the loop's first turn. Needs the application object.
    void listen(std::function<void()> onRequest);
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // False when the pipe or the handlers could not be set up (the default handling stays).
    bool installed() const { return installed_; }

private:
    void readPending();

    std::function<void()> onRequest_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

} // namespace platform

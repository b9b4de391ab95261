#pragma once

#include "platform/TerminationSignal.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class QtDialogs;

// A box that waits for an answer (a modal box or dialog, an open menu) is closed unanswered.
// False when none was open. The close of a termination request takes it first, so that the work
// that asked goes on to its end; its loop has returned only once the caller's event loop runs
// again.
bool closeWaitingBox();

// A termination request (SIGTERM, SIGINT) ends a program in order, as the main program's own
// close does: a box waiting for an answer (a start-up question, an operator's question, a file
// dialog) is closed unanswered first and no further box is shown, so the work that asked goes on
// to its end instead of waiting; then the program's main window is closed the ordinary way (its
// close saves what it keeps) and the process ends. Made before the window, right after the
// application object: a request that comes while the program is still being built (its start-up
// questions open) is held until the window is there and the program's own event loop runs.
class ClosesOnTermination {
public:
    // `dialogs`: the program's boxes, told that the program is ending.
    explicit ClosesOnTermination(QtDialogs* dialogs = nullptr);
    ClosesOnTermination(const ClosesOnTermination&) = delete;
    ClosesOnTermination& operator=(const ClosesOnTermination&) = delete;

    // The window a request closes from now on.
    void setWindow(QWidget& window);
    // A request came (the program is ending).
    bool requested() const { return requested_; }

private:
    void step();
    // Timers fire only in an event loop: the next step comes once the loop that is running
    // (a box's, or the program's own) gets to it.
    void again();

    TerminationSignal termination_;
    QtDialogs* dialogs_;
    QPointer<QWidget> window_;
    QObject context_;
    bool requested_ = false;
    bool stepping_ = false; // a request is being carried out
};

} // namespace platform

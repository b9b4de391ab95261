#pragma once

#include "platform/TerminationSignal.h"
#include "platform/widgets/OrderlyEnd.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// A termination request (SIGTERM, SIGINT) closes a program's main window the ordinary way, as
// the operator's own close would, and ends the event loop, so the program ends in order from
// whichever of its windows or boxes shows (OrderlyEnd: a box waiting for an answer is closed
// unanswered first). Made before the window: a request that comes while the program is still
// being built is handled once the event loop runs, when the window is there. Needs the
// application object.
class ClosesOnTermination {
public:
    // `waitsForExec`: the program runs its loop through exec() below, and a request ends it
    // from that loop only (a request during the start, while one of its boxes shows, closes the
    // box and waits for the loop). Otherwise a request ends it from the outermost loop with no
    // box open.
    explicit ClosesOnTermination(bool waitsForExec = false);
    ClosesOnTermination(const ClosesOnTermination&) = delete;
    ClosesOnTermination& operator=(const ClosesOnTermination&) = delete;

    // The window a request closes from now on.
    void setWindow(QWidget& window) { window_ = &window; }
    // Runs the program's own event loop (QApplication::exec).
    int exec();

private:
    TerminationSignal termination_;
    QPointer<QWidget> window_;
    OrderlyEnd end_;
};

} // namespace platform

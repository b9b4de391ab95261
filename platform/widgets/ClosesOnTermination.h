#pragma once

#include "platform/TerminationSignal.h"
#include "platform/widgets/OrderlyEnd.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class QtDialogs;

// A termination request (SIGTERM, SIGINT) ends a program in order, as the main program's own
// close does: a box waiting for an answer (a start-up question, an operator's question, a file
// dialog, an open menu) is closed unanswered first and no further box is shown, so the work that
// asked goes on to its end instead of waiting (OrderlyEnd); then the program's main window is
// closed the ordinary way (its close saves what it keeps) and the event loop ends. Made before
// the window, right after the application object: a request that comes while the program is
// still being built is handled once the event loop runs, when the window is there.
class ClosesOnTermination {
public:
    // `dialogs`: the program's boxes, told that the program is ending. `waitsForExec`: the
    // program runs its loop through exec() below, and a request ends it from that loop only (a
    // request during the start, while one of its boxes shows, closes the box and waits for the
    // loop). Otherwise a request ends it from the outermost loop with no box open.
    explicit ClosesOnTermination(QtDialogs* dialogs = nullptr, bool waitsForExec = false);
    ClosesOnTermination(const ClosesOnTermination&) = delete;
    ClosesOnTermination& operator=(const ClosesOnTermination&) = delete;

    // The window a request closes from now on.
    void setWindow(QWidget& window) { window_ = &window; }
    // A request came (the program is ending).
    bool requested() const { return requested_; }
    // Runs the program's own event loop (QApplication::exec).
    int exec();

private:
    TerminationSignal termination_;
    QtDialogs* dialogs_;
    QPointer<QWidget> window_;
    bool requested_ = false;
    OrderlyEnd end_;
};

} // namespace platform

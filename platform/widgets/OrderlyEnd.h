#pragma once

#include <QObject>

#include <functional>

namespace platform {

// Closes the box that waits for an answer (a modal dialog or message box, an open menu)
// unanswered, as its Escape would. True when there was one.
bool closeModalBox();

// An end of the program asked for from outside (a termination request), run only where
// nothing waits to be resumed behind it: from the program's own event loop, once no box waits
// for an answer. A box open when the end is asked for (the window's creation, an operator's
// question, a message) is closed unanswered first, so the work that asked goes on to its end
// instead of resuming after the end and writing behind it; each box it then raises is closed
// the same way. An end that waits for the program's loop runs from that loop only, once it is
// told the loop starts (`loopStarts`): a request during the start waits for it. Otherwise it
// runs from the outermost loop with no box open, or at once where events are processed by hand
// with no loop running (a test); telling it the loop starts makes it wait for that loop from
// then on too.
class OrderlyEnd {
public:
    // `end` returns false when it cannot run yet (what it ends is not built yet): it is tried
    // again a moment later.
    explicit OrderlyEnd(std::function<bool()> end, bool waitsForLoop = false);
    OrderlyEnd(const OrderlyEnd&) = delete;
    OrderlyEnd& operator=(const OrderlyEnd&) = delete;

    // Asks for the end; a second request while the first waits is the same request. Once the
    // end has run, a new request asks for it again.
    void request();
    // The program's own event loop is about to run.
    void loopStarts();
    bool waiting() const { return waiting_; }

private:
    void step();
    void again();
    bool loopIsTheProgramsOwn() const;

    QObject context_; // the retries' timers live as long as this
    std::function<bool()> end_;
    bool waiting_ = false;
    bool waitsForLoop_;
    bool loopRunning_ = false;
};

} // namespace platform

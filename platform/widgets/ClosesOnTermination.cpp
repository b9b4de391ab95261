#include "platform/widgets/ClosesOnTermination.h"

#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QThread>

namespace platform {

ClosesOnTermination::ClosesOnTermination(QtDialogs* dialogs, bool waitsForExec)
    : dialogs_(dialogs), end_(
                             [this] {
                                 // Not before the window is there: the program is still being
                                 // built.
                                 if (!window_)
                                     return false;
                                 // A window that refuses its close (a question its close asks,
                                 // answered No) keeps the program running, as it would for the
                                 // operator. With no loop running (events processed by hand) there
                                 // is no loop to end, and exit() would make the next box's loop
                                 // return at once.
                                 if (window_->close() && QThread::currentThread()->loopLevel() > 0)
                                     QCoreApplication::exit(0);
                                 return true;
                             },
                             waitsForExec) {
    termination_.listen([this] {
        requested_ = true;
        if (dialogs_)
            dialogs_->setClosing();
        end_.request();
    });
}

int ClosesOnTermination::exec() {
    end_.loopStarts();
    return QApplication::exec();
}

} // namespace platform

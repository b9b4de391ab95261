#include "platform/widgets/ClosesOnTermination.h"

#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

namespace platform {

ClosesOnTermination::ClosesOnTermination(QtDialogs* dialogs) : dialogs_(dialogs) {
    termination_.listen([this] {
        requested_ = true;
        if (dialogs_)
            dialogs_->setClosing();
        if (stepping_)
            return; // the close is on its way
        stepping_ = true;
        step();
    });
}

void ClosesOnTermination::setWindow(QWidget& window) {
    window_ = &window;
}

bool closeWaitingBox() {
    if (QWidget* box = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
        return true;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    return false;
}

void ClosesOnTermination::step() {
    if (closeWaitingBox()) {
        again();
        return;
    }
    // Not before the window is there: the program is still being built.
    if (!window_) {
        again();
        return;
    }
    stepping_ = false;
    // The process ends once the window is closed; only a running loop can be left (an exit
    // asked for outside one would end the next loop at its start).
    if (window_->close() && QThread::currentThread()->loopLevel() > 0)
        QApplication::exit(0);
}

void ClosesOnTermination::again() {
    QTimer::singleShot(20, &context_, [this] { step(); });
}

} // namespace platform

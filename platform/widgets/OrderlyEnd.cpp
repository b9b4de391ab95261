#include "platform/widgets/OrderlyEnd.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace platform {

namespace {
// The retry's pause: a box closed now has returned from its loop by then.
constexpr int kRetryMs = 20;
} // namespace

bool closeModalBox() {
    if (QWidget* box = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
        return true;
    }
    // An open menu runs a loop of its own as well.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    return false;
}

OrderlyEnd::OrderlyEnd(std::function<bool()> end, bool waitsForLoop)
    : end_(std::move(end)), waitsForLoop_(waitsForLoop) {}

void OrderlyEnd::request() {
    if (waiting_)
        return;
    waiting_ = true;
    step();
}

void OrderlyEnd::loopStarts() {
    waitsForLoop_ = true;
    loopRunning_ = true;
}

bool OrderlyEnd::loopIsTheProgramsOwn() const {
    const int level = QThread::currentThread()->loopLevel();
    if (waitsForLoop_)
        return loopRunning_ && level <= 1;
    // Events processed by hand (level 0) leave no loop to resume behind the end; a loop inside
    // another one (above 1) would.
    return level <= 1;
}

void OrderlyEnd::step() {
    if (closeModalBox() || !loopIsTheProgramsOwn()) {
        again();
        return;
    }
    if (!end_()) {
        again();
        return;
    }
    waiting_ = false;
}

void OrderlyEnd::again() {
    // Timers fire only in an event loop: the next step comes once the box's loop has returned.
    QTimer::singleShot(kRetryMs, &context_, [this] { step(); });
}

} // namespace platform

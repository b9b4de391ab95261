/*
 * Carries a termination signal through a pipe into a Qt event loop. The handler writes to `gPipe`,
 * the notifier set up by `listen` wakes on the read end, and `readPending` empties the pipe and
 * calls the listener. The pipe and the saved handlers are process-wide because a signal handler
 * receives no object.
 */
#include "platform/TerminationSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The pipe's two ends. Only the signal handler and the one instance touch them.
int gPipe[2] = {-1, -1};
struct sigaction gOldTerm {};
struct sigaction gOldInt {};

extern "C" void onTerminationSignal(int) {
    // The signal may land between a system call and the check of its errno, so the value is put
    // back.
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe: one write to a non-blocking pipe; a full pipe already holds a request.
    [[maybe_unused]] const auto n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignal::TerminationSignal() {
    // An open pipe means another instance is active; this one then stays uninstalled. The pipe
    // must exist before the handlers that write to it.
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    installed_ =
        ::sigaction(SIGTERM, &sa, &gOldTerm) == 0 && ::sigaction(SIGINT, &sa, &gOldInt) == 0;
    if (!installed_) {
        ::sigaction(SIGTERM, &gOldTerm, nullptr);
        ::sigaction(SIGINT, &gOldInt, nullptr);
        ::close(gPipe[0]);
        ::close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
    }
}

void TerminationSignal::listen(std::function<void()> onRequest) {
    onRequest_ = std::move(onRequest);
    // A second call only replaces the listener.
    if (!installed_ || notifier_)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readPending(); });
}

TerminationSignal::~TerminationSignal() {
    if (!installed_)
        return; // another instance, or nothing was installed
    ::sigaction(SIGTERM, &gOldTerm, nullptr);
    ::sigaction(SIGINT, &gOldInt, nullptr);
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    if (gPipe[0] >= 0) {
        ::close(gPipe[0]);
        ::close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
    }
}

void TerminationSignal::readPending() {
    char buffer[64];
    bool any = false;
    // Reads until the non-blocking pipe is empty, so several signals waiting together make one
    // call.
    while (::read(gPipe[0], buffer, sizeof buffer) > 0)
        any = true;
    if (any && onRequest_)
        onRequest_();
}

} // namespace platform

/*
 * Joins a test to the program through a pseudo-terminal: take() and send() work on the master end,
 * the program opens the slave end by its path. The master must be granted and unlocked before the
 * slave can be opened. Both are non-blocking here, so neither call waits for the program.
 */
#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {
namespace {

void makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    // With both at zero a read returns at once with what is there, even nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const char* name = ::ptsname(master_);
    if (!name)
        throw std::runtime_error("no pseudo-terminal name");
    device_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0)
        throw std::runtime_error("the pseudo-terminal cannot be opened");
    makeRaw(master_);
    makeRaw(slave_);
}

PseudoTerminal::~PseudoTerminal() {
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

std::string PseudoTerminal::take() {
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        // An empty terminal ends the loop, as the read then fails instead of waiting.
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

void PseudoTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        // A full buffer throws rather than spins; earlier parts may already be sent.
        if (n <= 0)
            throw std::runtime_error("the pseudo-terminal takes no more bytes");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace testsupport

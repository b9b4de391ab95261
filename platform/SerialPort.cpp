#include "platform/SerialPort.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

std::optional<speed_t> speedOf(int baud) {
    switch (baud) {
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return std::nullopt;
    }
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The errors of a device that is gone, as opposed to one that has nothing to say (EAGAIN) or
// takes no more now.
bool deviceGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

} // namespace

bool isStandardBaudRate(int baud) {
    return speedOf(baud).has_value();
}

SerialPort::SerialPort(TimerService& timers, std::string name) {
    pollTimer_ = timers.createTimer(std::move(name), kPollMs, [this] { poll(); });
}

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::open(const std::filesystem::path& device, int baud, std::string* error) {
    close();
    const auto speed = speedOf(baud);
    if (!speed) {
        if (error)
            *error = "not a baud rate: " + std::to_string(baud);
        return false;
    }
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = systemError(device.c_str());
        return false;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        if (error)
            *error = systemError("not a serial device");
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    t.c_cflag = (t.c_cflag & ~CSIZE) | CS8;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, *speed);
    ::cfsetospeed(&t, *speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        if (error)
            *error = systemError("cannot set the line");
        ::close(fd);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    device_ = device;
    baud_ = baud;
    ++opened_;
    pollTimer_->setEnabled(true);
    return true;
}

void SerialPort::close() {
    pollTimer_->setEnabled(false);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool SerialPort::write(std::string_view bytes) {
    if (fd_ < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (deviceGone(errno))
                fail(systemError("write"));
            return false; // EAGAIN included: the device's queue is full
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SerialPort::flushInput() {
    if (fd_ < 0)
        return;
    ::tcflush(fd_, TCIFLUSH);
    // What the driver had taken in before the flush but the line discipline not yet passed on.
    std::array<char, 4096> buf;
    while (::read(fd_, buf.data(), buf.size()) > 0) {
    }
}

void SerialPort::poll() {
    if (fd_ < 0)
        return;
    // A device that went away shows as a hang-up (a read of it then gives nothing, like a quiet
    // line) or as an I/O error of the read itself.
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, 0) < 0 && errno == EINTR) {
    }
    std::string failure;
    if (p.revents & POLLNVAL)
        failure = "the port's descriptor is no longer valid";
    else if (p.revents & (POLLHUP | POLLERR))
        failure = "the device hung up";
    std::string received;
    if ((p.revents & POLLIN) && failure.empty()) {
        std::array<char, kMostPerPoll> buf;
        for (;;) {
            const ssize_t n = ::read(fd_, buf.data(), kMostPerPoll - received.size());
            if (n > 0) {
                received.append(buf.data(), static_cast<std::size_t>(n));
                // A device that never stops sending is handed over in pieces, so one tick stays
                // short.
                if (received.size() >= kMostPerPoll)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && deviceGone(errno))
                failure = systemError("read");
            break; // nothing more now
        }
    }
    const std::uint64_t polled = opened_;
    if (!received.empty() && handler_)
        handler_(received);
    // The data handler may have closed the port or opened another device meanwhile.
    if (!failure.empty() && fd_ >= 0 && opened_ == polled)
        fail(failure);
}

void SerialPort::fail(const std::string& reason) {
    close();
    if (failureHandler_)
        failureHandler_(device_.string() + ": " + reason);
}

} // namespace platform

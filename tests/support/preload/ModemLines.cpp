// A console on the serial port of the built program, for tests that start it (LD_PRELOAD): a
// pseudo-terminal has no modem-status lines, and no test drives a real port's. Opening the
// device KESTRANE_TEST_MODEM_DEVICE names (one the PC lists, "/dev/ttyS0") opens a fresh
// pseudo-terminal in its place, so nothing reaches the real device; the status lines of every
// such descriptor (TIOCMGET) read as the file KESTRANE_TEST_MODEM_LINES holds at that moment:
// "C" carrier detect, "D" data set ready, "S" clear to send, "R" ring indicator. The outputs
// and the serial settings the program sets on it are taken and ignored. Each opening creates
// the file KESTRANE_TEST_MODEM_OPENED names, when it names one.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kDescriptors = 4096;
// The descriptors opened in the device's place (the interface unit's port search opens it too).
std::atomic<bool> standIn[kDescriptors];

using OpenFn = int (*)(const char*, int, ...);
using IoctlFn = int (*)(int, unsigned long, ...);

bool isDevice(const char* path) {
    const char* device = std::getenv("KESTRANE_TEST_MODEM_DEVICE");
    return device && path && std::strcmp(path, device) == 0;
}

int openStandIn(int flags) {
    static const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
    // The master stays open for the life of the program: the line is never hung up.
    const int master = real("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    const int slave = real(ptsname(master), (flags & ~O_CREAT) | O_NOCTTY);
    if (slave >= 0 && slave < kDescriptors)
        standIn[slave] = true;
    // Told to the test that waits for the port to be open.
    if (const char* opened = std::getenv("KESTRANE_TEST_MODEM_OPENED")) {
        const int marker = real(opened, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (marker >= 0)
            close(marker);
    }
    return slave;
}

int lines() {
    const char* file = std::getenv("KESTRANE_TEST_MODEM_LINES");
    FILE* f = file ? std::fopen(file, "r") : nullptr;
    if (!f)
        return 0;
    char text[16] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    int bits = 0;
    if (std::strchr(text, 'C'))
        bits |= TIOCM_CAR;
    if (std::strchr(text, 'D'))
        bits |= TIOCM_DSR;
    if (std::strchr(text, 'S'))
        bits |= TIOCM_CTS;
    if (std::strchr(text, 'R'))
        bits |= TIOCM_RNG;
    return bits;
}

int openAs(const char* symbol, const char* path, int flags, mode_t mode) {
    if (isDevice(path))
        return openStandIn(flags);
    const auto real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, symbol));
    return real(path, flags, mode);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    return openAs("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    return openAs("open64", path, flags, mode);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (fd >= 0 && fd < kDescriptors && standIn[fd].load()) {
        if (request == TIOCMGET) {
            *static_cast<int*>(arg) = lines();
            return 0;
        }
        if (request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET ||
            request == TIOCGSERIAL || request == TIOCSSERIAL)
            return 0;
    }
    static const auto real = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
    return real(fd, request, arg);
}

} // extern "C"

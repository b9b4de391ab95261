#include "platform/NamedLock.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

std::filesystem::path defaultLockFolder() {
    if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d)
        return d;
    return "/tmp";
}

NamedLock::~NamedLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the only descriptor releases the flock
}

NamedLocks::NamedLocks(std::filesystem::path folder) : folder_(std::move(folder)) {}

NamedLocks::Result NamedLocks::tryAcquire(std::string_view name, std::unique_ptr<NamedLock>& held,
                                          std::string* error) const {
    held.reset();
    if (!isSafeFileName(name)) {
        if (error)
            *error = "not a lock name: " + std::string(name);
        return Result::Error;
    }
    const std::filesystem::path file = folder_ / (std::string(name) + ".lock");
    // Close-on-exec: a program started by this one must not inherit and keep the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Error;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            return Result::HeldElsewhere;
        if (error)
            *error = "cannot lock " + file.string() + ": " + std::strerror(e);
        return Result::Error;
    }
    held.reset(new NamedLock(std::string(name), fd));
    return Result::Acquired;
}

bool NamedLocks::isHeld(std::string_view name) const {
    std::unique_ptr<NamedLock> probe;
    return tryAcquire(name, probe) == Result::HeldElsewhere;
}

} // namespace platform

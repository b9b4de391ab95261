#include "platform/NamedLock.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The whole lock file, for writing. Open-file-description locks: they belong to one open of
// the file (a second open in the same process conflicts, as another process would), they go
// when that open is closed or its process dies, and unlike flock they can be tested without
// being taken, so a probe never makes a starting holder believe the lock is taken.
struct flock wholeFile() {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return fl;
}

} // namespace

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
    struct flock fl = wholeFile();
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EAGAIN || e == EACCES)
            return Result::HeldElsewhere;
        if (error)
            *error = "cannot lock " + file.string() + ": " + std::strerror(e);
        return Result::Error;
    }
    held.reset(new NamedLock(std::string(name), fd));
    return Result::Acquired;
}

bool NamedLocks::isHeld(std::string_view name) const {
    if (!isSafeFileName(name))
        return false;
    const std::filesystem::path file = folder_ / (std::string(name) + ".lock");
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct flock fl = wholeFile();
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace platform

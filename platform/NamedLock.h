#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Named locks between the programs of one PC ("Ombrix", "Halvex", "Corvex", ...): a write lock
// on the whole of "<name>.lock" in the lock folder, held through one open of that file
// (open-file-description locks, which behave like flock). The kernel releases a lock when its
// holder dies, so a crash never leaves a stale lock behind.
namespace platform {

// $XDG_RUNTIME_DIR when set, else /tmp.
std::filesystem::path defaultLockFolder();

// A lock held by this process; released when the object is destroyed (or the process ends).
class NamedLock {
public:
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    const std::string& name() const { return name_; }

private:
    friend class NamedLocks;
    NamedLock(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
    std::string name_;
    int fd_;
};

class NamedLocks {
public:
    enum class Result { Acquired, HeldElsewhere, Error };

    explicit NamedLocks(std::filesystem::path folder = defaultLockFolder());

    // Takes the lock without waiting. Acquired: `held` keeps it until destroyed. HeldElsewhere:
    // another holder (another process, or another holder in this one) has it. Error: the lock
    // file could not be opened (its reason in `error`).
    Result tryAcquire(std::string_view name, std::unique_ptr<NamedLock>& held,
                      std::string* error = nullptr) const;

    // A probe: true when someone holds the lock now. It tests without taking the lock, so a
    // program starting at that moment is never turned away by the probe; false also when the
    // lock file cannot be opened.
    bool isHeld(std::string_view name) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace platform

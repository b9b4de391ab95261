#include "utilities/corvextools/CorvexStart.h"

namespace kestrane::corvextools {

std::optional<std::string> takeStartLock(const platform::NamedLocks& locks,
                                         std::unique_ptr<platform::NamedLock>& held) {
    std::unique_ptr<platform::NamedLock> mine;
    std::string error;
    // A lock file that cannot be opened leaves the tool unguarded rather than unusable.
    if (locks.tryAcquire("Corvex", mine, &error) == platform::NamedLocks::Result::HeldElsewhere)
        return std::string(kSecondInstance);
    if (locks.isHeld("Ombrix"))
        return std::string(kMainProgramOpen);
    if (locks.isHeld("Halvex"))
        return std::string(kEditorOpen);
    held = std::move(mine);
    return std::nullopt;
}

} // namespace kestrane::corvextools

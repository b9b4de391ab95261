#pragma once

#include "platform/NamedLock.h"

#include <memory>
#include <optional>
#include <string>

// The interface-unit test tool runs alone: one copy per user session, and never beside the
// main program or the editor, which would talk to the same unit and sound cards.
namespace kestrane::corvextools {

inline constexpr const char* kSecondInstance =
    "Corvex Tools is already open.\n\rA second instance is not allowed.";
inline constexpr const char* kMainProgramOpen =
    "Ombrix is open and will conflict with Corvex Tools.";
inline constexpr const char* kEditorOpen = "Halvex is open and will conflict with Corvex Tools.";

// Takes the "Corvex" lock into `held` and probes "Ombrix" and "Halvex". The refusal's message
// when the tool must not run (`held` is then empty); nullopt when it may.
std::optional<std::string> takeStartLock(const platform::NamedLocks& locks,
                                         std::unique_ptr<platform::NamedLock>& held);

} // namespace kestrane::corvextools

#pragma once

#include <filesystem>
#include <string>

// The small file helpers every program of the station calls.
//
// There is deliberately no `wait` helper: nothing here pumps the event loop. Code that must
// wait ("300 ms later") schedules its next step with platform::TimerService::singleShot.
namespace common {

// Clears the file's write protection before it is rewritten or deleted; a missing file is left
// alone and nothing is reported.
void SetFileReadOnlyToFalse(const std::filesystem::path& file);

// The process's current folder as the system reports it (no trailing separator except for the
// root); empty when the system cannot tell (the folder was removed, for example).
std::string GetMyCurrentdir();

} // namespace common

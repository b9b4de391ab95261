#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Moves `from` to `to`, replacing `to` in one step. Across file systems the file is copied
// beside the target and renamed over it, and only then is the original removed: a failure
// never leaves the file in neither place, and the old target stays until the new one is whole.
bool moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string* error = nullptr);

} // namespace platform

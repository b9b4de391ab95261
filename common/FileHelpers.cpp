/*
 * Thin wrappers that lift a file's write protection and name the working folder.
 */
#include "common/FileHelpers.h"

#include "platform/Files.h"

namespace common {

void SetFileReadOnlyToFalse(const std::filesystem::path& file) {
    platform::clearReadOnly(file);
}

std::string GetMyCurrentdir() {
    // With an error code passed in, a failed lookup gives empty text, not an exception.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec)
        return std::string();
    std::string text = dir.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace common

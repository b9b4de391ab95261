#include "main/links/NowPlayingTestFile.h"

#include "platform/Files.h"

namespace kestrane::links {

bool NowPlayingTestFile::write(const std::string& text) {
    // A desktop folder that was never made is made (a fresh account may have none).
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Replaced whole or not at all: a failure has written nothing into place.
    if (platform::atomicWrite(file_, text))
        return true;
    dialogs_.message("Error writing fake text file. Line = 0");
    return false;
}

std::optional<std::string> NowPlayingTestFile::read() {
    const auto bytes = platform::readFile(file_);
    if (!bytes) {
        dialogs_.message("Error reading fake text file");
        return std::nullopt;
    }
    dialogs_.message("File size = " + std::to_string(bytes->size()));
    // One list of the bytes rather than a box for each: a line of 64 characters would otherwise
    // take 64 clicks.
    std::string list;
    for (const char c : *bytes) {
        const auto code = static_cast<unsigned char>(c);
        list += std::to_string(code) + " - " +
                (code < 0x20 || code == 0x7F ? std::string(" ") : std::string(1, c)) + "\n";
    }
    if (!list.empty())
        dialogs_.message(list);
    dialogs_.message(*bytes);
    return bytes;
}

} // namespace kestrane::links

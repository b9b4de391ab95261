#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Bytes the tests compare and build: a file's bytes, and the little-endian integers and RIFF
// chunks of the wave files they make by hand.
namespace testsupport {

// The whole file; empty when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& file) {
    return platform::readFile(file).value_or("");
}

// The whole file; "<missing>" when it cannot be read, so that a failed comparison says why.
inline std::string fileText(const std::filesystem::path& file) {
    return platform::readFile(file).value_or("<missing>");
}

// `v` as four bytes, least significant first.
inline std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A RIFF chunk: its four-letter id, the length of its data and the data (no pad byte).
inline std::string riffChunk(const std::string& id, const std::string& data) {
    return id + le32(static_cast<std::uint32_t>(data.size())) + data;
}

} // namespace testsupport

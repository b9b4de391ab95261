#pragma once

#include "platform/Dialogs.h"

#include <filesystem>
#include <optional>
#include <string>

// The now-playing test panel: a text written to a file byte for byte, with no line end added,
// and read back byte by byte, so a station can see exactly what a streaming service reading the
// RDS files gets.
namespace kestrane::links {

class NowPlayingTestFile {
public:
    // The file beside the operator's other files: "Test Fake text file.txt" in `folder`.
    static constexpr const char* kFileName = "Test Fake text file.txt";
    // The panel's text box at start.
    static constexpr const char* kInitialText = "title   artist";

    NowPlayingTestFile(std::filesystem::path folder, platform::Dialogs& dialogs)
        : file_(std::move(folder) / kFileName), dialogs_(dialogs) {}

    // "Write" (`Button177Click`, `WriteBinaryTextFileWithoutCRLF`): the text's bytes replace the
    // file, nothing added. A failure says so and leaves the old file.
    bool write(const std::string& text);
    // "Read" (`Button178Click`, `ReadBinaryTextFileWithoutCRLF`): the file's size, then every
    // byte's code and character in one list, then the whole text. Nullopt when unreadable.
    std::optional<std::string> read();

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    platform::Dialogs& dialogs_;
};

} // namespace kestrane::links

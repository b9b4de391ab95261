#pragma once

#include <filesystem>

namespace testsupport {

// Moves the process into `folder` (created when missing) and back again when destroyed, for
// tests of code that reads the current folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path saved_;
};

} // namespace testsupport

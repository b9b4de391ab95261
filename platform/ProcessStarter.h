#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Starts other programs without waiting for them: a watchdog beside the station, the desktop's
// opener for a folder or a web address. The program and each argument are passed as they are,
// never through a shell, so no text of a setting or a file becomes a command.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts `program` with `arguments` in `workingFolder` (empty: the current one), detached:
    // it outlives this process and leaves no zombie. False when it could not be started.
    virtual bool startDetached(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& workingFolder = {}) = 0;
    // `xdg-open`: the desktop's own program for a folder, a file or a web address.
    bool openWithDesktop(const std::string& target) { return startDetached("xdg-open", {target}); }
};

// The running system (QProcess::startDetached).
class SystemProcessStarter final : public ProcessStarter {
public:
    bool startDetached(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::filesystem::path& workingFolder = {}) override;
};

// A test's record of what would have been started; starts nothing.
class RecordingProcessStarter final : public ProcessStarter {
public:
    struct Start {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        std::filesystem::path workingFolder;
    };
    bool startDetached(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::filesystem::path& workingFolder = {}) override {
        starts.push_back({program, arguments, workingFolder});
        return succeed;
    }
    std::vector<Start> starts;
    bool succeed = true;
};

} // namespace platform

#pragma once

#include "platform/Dialogs.h"
#include "platform/ProcessStarter.h"

#include <filesystem>
#include <ostream>

// The PC setup window's one tool on Linux: "Windows Explorer" opens the system drive's folder
// in the desktop's file manager. (The Windows settings applets and the task manager of the
// original window have no counterpart here and are left out.)
namespace kestrane::tools {

class PcSetup {
public:
    static constexpr const char* kNoFileManager = "The file manager could not be started for ";

    PcSetup(platform::ProcessStarter& launcher, std::filesystem::path systemDrive,
            platform::Dialogs& dialogs, std::ostream& log)
        : launcher_(launcher), systemDrive_(std::move(systemDrive)), dialogs_(dialogs), log_(log) {}

    // `Button1Click` ("Windows Explorer"): the system drive's folder through `xdg-open`. When
    // no file manager starts (none installed, or no desktop), the engineer who clicked is told
    // so in a message, and the log keeps the line.
    bool openFileManager();

    const std::filesystem::path& systemDrive() const { return systemDrive_; }

private:
    platform::ProcessStarter& launcher_;
    std::filesystem::path systemDrive_;
    platform::Dialogs& dialogs_;
    std::ostream& log_;
};

} // namespace kestrane::tools

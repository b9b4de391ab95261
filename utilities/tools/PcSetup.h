#pragma once

#include "platform/ProcessStarter.h"

#include <filesystem>
#include <ostream>

// The PC setup window's one tool on Linux: "Windows Explorer" opens the system drive's folder
// in the desktop's file manager. (The Windows settings applets and the task manager of the
// original window have no counterpart here and are left out.)
namespace kestrane::tools {

class PcSetup {
public:
    PcSetup(platform::ProcessStarter& launcher, std::filesystem::path systemDrive,
            std::ostream& log)
        : launcher_(launcher), systemDrive_(std::move(systemDrive)), log_(log) {}

    // `Button1Click` ("Windows Explorer"): the system drive's folder through `xdg-open`. A
    // failure to start it is logged, as the original ignored it.
    bool openFileManager();

    const std::filesystem::path& systemDrive() const { return systemDrive_; }

private:
    platform::ProcessStarter& launcher_;
    std::filesystem::path systemDrive_;
    std::ostream& log_;
};

} // namespace kestrane::tools

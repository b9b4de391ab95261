#pragma once

#include "utilities/autostart/Autostart.h"

#include <iosfwd>

namespace kestrane::autostart {

// Starts programs detached from the launcher (QProcess::startDetached); a program that cannot
// be started is written to `log` and otherwise passed over, as the launcher ends all the same.
class ProcessLauncher final : public ProgramLauncher {
public:
    explicit ProcessLauncher(std::ostream& log) : log_(log) {}
    void startDetached(const fs::path& program, const fs::path& workingFolder) override;

private:
    std::ostream& log_;
};

// Ends the launcher through the application's event loop with exit code 0. Asked before the
// loop runs (the instructions case), the end waits until it does.
class EventLoopExit final : public LauncherExit {
public:
    void endLauncher() override;
};

} // namespace kestrane::autostart

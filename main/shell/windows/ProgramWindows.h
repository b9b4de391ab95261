#pragma once

#include "main/library/windows/LoadScreenWindow.h"
#include "main/playback/windows/BriselWindow.h"

#include <memory>

namespace kestrane::shell {

class MainWindow;
class StationProgram;

// The windows created hidden with the main window, once the program has built the parts they
// show: the load screen TfrmLoadScreen, which shows the library scans' progress, and the
// audio-engine window TfrmBriselPC, which shows the engine's read-out. Each is attached to its
// part for as long as this lives; it must be destroyed before the program.
class ProgramWindows {
public:
    ProgramWindows(MainWindow& mainWindow, StationProgram& program);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Null when the program has not built the part (no data root was found).
    library::LoadScreenWindow* loadScreen() { return loadScreen_.get(); }
    playback::BriselWindow* engineWindow() { return engineWindow_.get(); }

private:
    StationProgram& program_;
    std::unique_ptr<library::LoadScreenWindow> loadScreen_;
    std::unique_ptr<playback::BriselWindow> engineWindow_;
};

} // namespace kestrane::shell

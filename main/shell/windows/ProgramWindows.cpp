#include "main/shell/windows/ProgramWindows.h"

#include "main/shell/StationProgram.h"
#include "main/shell/windows/MainWindow.h"

namespace kestrane::shell {

ProgramWindows::ProgramWindows(MainWindow& mainWindow, StationProgram& program)
    : program_(program) {
    // In the main window's creation order: TfrmLoadScreen, then TfrmBriselPC; both hidden.
    if (program.scan) {
        loadScreen_ = std::make_unique<library::LoadScreenWindow>();
        program.scan->attachView(*loadScreen_);
    }
    if (program.audioEngine)
        engineWindow_ = std::make_unique<playback::BriselWindow>(*program.audioEngine, &mainWindow);
}

ProgramWindows::~ProgramWindows() {
    if (loadScreen_ && program_.scan)
        program_.scan->detachView();
    // The engine window detaches itself.
}

} // namespace kestrane::shell

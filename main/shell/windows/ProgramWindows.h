#pragma once

#include "main/library/windows/LoadScreenWindow.h"
#include "main/playback/windows/BriselWindow.h"
#include "main/shell/windows/AboutWindow.h"
#include "main/shell/windows/TaggedTextWindow.h"

#include <memory>

namespace kestrane::library {
class MassRenamePanel;
class SearchPanel;
} // namespace kestrane::library

namespace kestrane::shell {

class MainWindow;
class SetupPanel;
class StationProgram;

// The windows created hidden with the main window, once the program has built the parts they
// show: the about window TfrmAbout, the load screen TfrmLoadScreen (the library scans'
// progress), the audio-engine window TfrmBriselPC (the engine's read-out) and the tagged-text
// window TfrmTaggedText. It also hangs the main window on the station: the main window shows
// the display glue, the clocks, automation, the play list, power-up and the start-up log, and
// the library shows its scans, checks and search lines through the main window and the load
// screen. Everything is attached for as long as this lives; it must be destroyed before the
// program.
class ProgramWindows {
public:
    ProgramWindows(MainWindow& mainWindow, StationProgram& program);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Null when the program has not built the part (no data root was found).
    library::LoadScreenWindow* loadScreen() { return loadScreen_.get(); }
    playback::BriselWindow* engineWindow() { return engineWindow_.get(); }
    AboutWindow* about() { return about_.get(); }
    TaggedTextWindow* taggedText() { return taggedText_.get(); }

private:
    class LibraryScreens;

    MainWindow& mainWindow_;
    StationProgram& program_;
    std::unique_ptr<library::LoadScreenWindow> loadScreen_;
    std::unique_ptr<playback::BriselWindow> engineWindow_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<TaggedTextWindow> taggedText_;
    std::unique_ptr<LibraryScreens> library_;
    std::unique_ptr<SetupPanel> setupPanel_;
    std::unique_ptr<library::SearchPanel> searchPanel_;
    std::unique_ptr<library::MassRenamePanel> massRename_;
    bool attached_ = false;
};

} // namespace kestrane::shell

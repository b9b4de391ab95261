#pragma once

#include "main/automation/MusicHistory.h"
#include "main/links/EventLog.h"
#include "main/shell/DataRoot.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/StartUpLog.h"
#include "platform/Dialogs.h"

#include <functional>
#include <string>

// The close of the main program: the operator confirms, every device, port and timer stops,
// the state that must survive is saved, the normal close is logged and the markers that tell
// other programs (and the next start) that the program runs are deleted. A marker that
// survives ("Automation is On") is how the next start knows the last end was improper.
namespace kestrane::shell {

// Calls into windows and subsystems built elsewhere; each is passed over while unset.
struct ShutdownHooks {
    // The about box: closing is refused while it shows.
    std::function<bool()> aboutBoxVisible;
    std::function<void()> closeAboutBox;
    // The deleted-files and audio-library reports for the support archive.
    std::function<void()> CreateZIPReports;
    // The phone-recorder window is hidden once the operator said Yes.
    std::function<void()> hidePhoneRecorder;
    // The rotation flags; false when they could not be saved.
    std::function<bool()> SaveRotationstoDisk;
    // The cart wall.
    std::function<void()> SaveButtonInfo;
    // --- ShutDownEverythingBeforeClosing, in order ----------------------------------------
    // The FTP client: connected, a transfer in progress, abort it, close the connection.
    std::function<bool()> ftpConnected;
    std::function<bool()> ftpTransferInProgress;
    std::function<void()> ftpAbort;
    std::function<void()> ftpDisconnect;
    // The interface unit's record switcher (sends only when the last source sent differs).
    std::function<void(int source)> SetRecordSwitcher;
    // The recorder window: wave input closed, its timer stopped.
    std::function<void()> closeRecorder;
    // The four serial ports closed.
    std::function<void()> closeSerialPorts;
    // The Library Manager: timer, preview mixer input and preview file.
    std::function<void()> stopLibraryManager;
    // The audio-engine window: timer, the four playback inputs and files, the wave output.
    std::function<void()> stopAudioEngine;
    // The main window's timers, in their order (tmrAutoAnime ... fakesattimer), the players'
    // armed flags cleared after their timers.
    std::function<void()> stopMainWindowTimers;
};

namespace shutdownTexts {
extern const char* const kExitQuestion;
extern const char* const kRotationError;
} // namespace shutdownTexts

class Shutdown {
public:
    Shutdown(const StartupPaths& paths, OptionStore& store, SetupFile& setupFile,
             automation::MusicHistory& history, links::EventLog& log, StartUpLog& startUpLog,
             platform::Dialogs& dialogs);

    ShutdownHooks hooks;
    // The screen showing ("Air", "Schedule", "Log", "Recorder", "Library"...), set by the
    // screen buttons.
    std::string currentScreen = "Air";

    // The main window's close query: true when the window may close.
    bool FormCloseQuery();
    // The same close without the question, for a termination request from the system (the
    // service manager or an operator's `kill`): reports, shutdown, phone recorder hidden.
    void closeWithoutQuestion();
    void ShutDownInCanClose();
    void ShutDownEverythingBeforeClosing();

    // The shutdown has run; the program is to end.
    bool shutDown() const { return shutDown_; }

private:
    template <typename F> void guarded(F&& f);
    void reports();

    const StartupPaths& paths_;
    OptionStore& store_;
    SetupFile& setupFile_;
    automation::MusicHistory& history_;
    links::EventLog& log_;
    StartUpLog& startUpLog_;
    platform::Dialogs& dialogs_;
    bool shutDown_ = false;
};

// The name written to "Opening Screen": the screen when it is one of the five main screens,
// else empty.
std::string openingScreenLine(const std::string& screen);

} // namespace kestrane::shell

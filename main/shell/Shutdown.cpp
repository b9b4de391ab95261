#include "main/shell/Shutdown.h"

#include "common/FileHelpers.h"
#include "main/shell/GuardedStep.h"

#include <filesystem>
#include <system_error>

namespace kestrane::shell {
namespace fs = std::filesystem;

namespace shutdownTexts {
const char* const kExitQuestion = "Do you want to EXIT Kestrane-X?";
const char* const kRotationError = "Saving Cart Rotation error";
} // namespace shutdownTexts

std::string openingScreenLine(const std::string& screen) {
    for (const char* name : {"Air", "Schedule", "Log", "Recorder", "Library"})
        if (screen == name)
            return screen;
    return {};
}

Shutdown::Shutdown(const StartupPaths& paths, OptionStore& store, SetupFile& setupFile,
                   automation::MusicHistory& history, links::EventLog& log, StartUpLog& startUpLog,
                   platform::Dialogs& dialogs, ShutdownPorts ports)
    : paths_(paths), store_(store), setupFile_(setupFile), history_(history), log_(log),
      startUpLog_(startUpLog), dialogs_(dialogs), ports_(ports) {}

// Once the operator said Yes nothing may keep the program from closing: every step is
// guarded on its own and a failing one is passed over.

void Shutdown::reports() {
    // Reports of a start cut short would describe an empty library over the last good ones.
    if (!paths_.schedulingPc() && ports_.startUp.poweredUp())
        guarded([&] { ports_.reports.CreateZIPReports(); });
}

bool Shutdown::FormCloseQuery() {
    if (shutDown_)
        return true; // already shut down (a termination request came first)
    if (view_->aboutBoxShowing())
        return false;
    reports();
    if (!dialogs_.ask(shutdownTexts::kExitQuestion))
        return false;
    ShutDownInCanClose();
    guarded([&] { ports_.recorders.hidePhoneRecorder(); });
    return true;
}

void Shutdown::closeWithoutQuestion() {
    if (shutDown_)
        return;
    reports();
    ShutDownInCanClose();
    guarded([&] { ports_.recorders.hidePhoneRecorder(); });
}

void Shutdown::ShutDownInCanClose() {
    if (shutDown_)
        return;
    shutDown_ = true;
    const bool poweredUp = ports_.startUp.poweredUp();
    // Said before the start-up log is saved with the close's first steps.
    if (!poweredUp && !paths_.schedulingPc())
        guarded([&] { startUpLog_.add("Closed before power-up had run: nothing was saved"); });
    guarded([&] { view_->closeAboutBox(); });
    // What the operator typed on an open panel is saved as its close saves it, while the
    // station it is saved into still runs.
    guarded([&] { view_->closePanelsThatSave(); });
    ShutDownEverythingBeforeClosing();
    guarded([&] { store_.remove(OptionFile::OpeningOmbrix); });
    // A scheduling PC works on the air PC's files: it saves and logs nothing of them.
    if (paths_.schedulingPc())
        return;
    // Each of these saves only what this run loaded (a history, the rotation marks, the setup).
    guarded([&] {
        history_.SavePlayedMusicArray();
        history_.SaveScheduledMusicArray();
    });
    guarded([&] {
        // The rotations log the reason themselves.
        if (!ports_.station.SaveRotationstoDisk())
            dialogs_.notify(shutdownTexts::kRotationError);
    });
    guarded([&] { setupFile_.SaveSetupInfo(SetupFile::Caller::Close); });
    // "Automation is On" left by the last run is what the start acts on; until the start has
    // done so, it stays for the next one.
    if (ports_.startUp.startUpFinished())
        guarded([&] { removeMarker(OptionFile::AutomationIsOn); });
    // What power-up loads or writes (the cart wall, the screen shown, the open marker) and the
    // closing line belong to a run that powered up.
    if (!poweredUp)
        return;
    guarded([&] { ports_.cartWall.SaveButtonInfo(); });
    guarded([&] {
        const std::string line = openingScreenLine(currentScreen);
        common::SetFileReadOnlyToFalse(store_.pathOf(OptionFile::OpeningScreen));
        if (!store_.writeLines(OptionFile::OpeningScreen,
                               line.empty() ? std::vector<std::string>{} : std::vector{line}))
            failed("Opening Screen could not be written");
    });
    guarded([&] {
        const fs::path cue = store_.pathOf(OptionFile::CurrentCueChannel);
        std::error_code ec;
        fs::remove(cue, ec);
        if (fs::exists(cue, ec)) {
            common::SetFileReadOnlyToFalse(cue);
            fs::remove(cue, ec);
        }
        common::SetFileReadOnlyToFalse(store_.pathOf(OptionFile::KestraneIsOpen));
        removeMarker(OptionFile::KestraneIsOpen);
    });
    guarded([&] {
        log_.UpdateEventLog("1", "STPPC", "Close Program", "",
                            "The Kestrane-Ombrix program was closed normally");
    });
}

void Shutdown::removeMarker(OptionFile id) {
    if (!store_.remove(id))
        failed(std::string(OptionStore::entry(id).name) + " could not be deleted");
}

void Shutdown::failed(const std::string& logged) {
    log_.UpdateEventLog("X", "STPPC", "Close step failed", "", logged);
}

void Shutdown::ShutDownEverythingBeforeClosing() {
    guarded([&] {
        if (ports_.ftp.connected()) {
            if (ports_.ftp.transferInProgress())
                ports_.ftp.abort();
            ports_.ftp.disconnect();
        }
    });
    guarded([&] { startUpLog_.SaveStartUpLog(); });
    guarded([&] { ports_.serial.SetRecordSwitcher(0); });
    guarded([&] { ports_.recorders.closeRecorder(); });
    guarded([&] { ports_.serial.closeSerialPorts(); });
    guarded([&] { ports_.libraryManager.stopLibraryManager(); });
    guarded([&] { ports_.station.stopAudioEngine(); });
    guarded([&] { ports_.serial.closeSerialPorts(); });
    guarded([&] { ports_.station.stopMainWindowTimers(); });
}

} // namespace kestrane::shell

#pragma once

#include "main/automation/MusicHistory.h"
#include "main/links/EventLog.h"
#include "main/shell/DataRoot.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/ShellPorts.h"
#include "main/shell/StartUpLog.h"
#include "platform/Dialogs.h"

#include <string>

// The close of the main program: the operator confirms, every device, port and timer stops,
// the state that must survive is saved, the markers that tell other programs (and the next
// start) that the program runs are deleted and the normal close is logged, last, so that a
// logged close always means the markers are gone. A marker that survives ("Automation is On")
// is how the next start knows the last end was improper.
//
// A close may come at any moment of the start (a service manager stopping the station): it
// saves only what this run has loaded and deletes only the markers this run has taken over, so
// the stored files of the last run are never replaced by the empty state of a start cut short.
// No failure of the close waits for an answer: each is logged and shown without a box that
// holds the close up.
namespace kestrane::shell {

// What the close asks of the windows: the about box, which refuses the close while it shows,
// and the panels whose own close control saves what the operator typed on them. The program's
// windows attach it.
class ShutdownView {
public:
    virtual ~ShutdownView() = default;
    virtual bool aboutBoxShowing() const = 0;
    virtual void closeAboutBox() = 0;
    // Every open panel whose close saves (the custom commands, the music scheduling's category
    // names, the setup screen's password, the air schedule, the play delays) closed as its own
    // close control closes it, before the close saves the station's state: a close by the
    // system or by the EXIT question loses nothing typed there.
    virtual void closePanelsThatSave() = 0;
};

// What the close asks of the station's running parts.
class ShutdownActions {
public:
    virtual ~ShutdownActions() = default;
    // The rotation flags; false when they could not be saved (nothing is written, and true is
    // returned, while no library load has read them).
    virtual bool SaveRotationstoDisk() = 0;
    // The audio engine: its timer, the four playback inputs and files, the wave output.
    virtual void stopAudioEngine() = 0;
    // The main window's timers, in their order (tmrAutoAnime ... fakesattimer), the players'
    // armed flags cleared after their timers.
    virtual void stopMainWindowTimers() = 0;
};

// The deleted-files and audio-library reports for the support archive (`CreateZIPReports`).
class SupportReports {
public:
    virtual ~SupportReports() = default;
    virtual void CreateZIPReports() = 0;
};

// The recorder and the phone recorder.
class Recorders {
public:
    virtual ~Recorders() = default;
    // The phone-recorder window is hidden once the close is certain.
    virtual void hidePhoneRecorder() = 0;
    // The recorder window: wave input closed, its timer stopped.
    virtual void closeRecorder() = 0;
};

// The FTP client.
class FtpTransfers {
public:
    virtual ~FtpTransfers() = default;
    virtual bool connected() const = 0;
    virtual bool transferInProgress() const = 0;
    virtual void abort() = 0;
    virtual void disconnect() = 0;
};

// The Library Manager: its timer, preview mixer input and preview file.
class LibraryManagerControl {
public:
    virtual ~LibraryManagerControl() = default;
    virtual void stopLibraryManager() = 0;
};

// The collaborators the close calls; each is required.
struct ShutdownPorts {
    ShutdownActions& station;
    const StartUpProgress& startUp;
    CartWallFile& cartWall;
    SerialLink& serial;
    SupportReports& reports;
    Recorders& recorders;
    FtpTransfers& ftp;
    LibraryManagerControl& libraryManager;
};

// The shutdown's way to the reports. The shutdown is built before the PC tools whose report
// writer it reaches, so the writer is connected here once it is built.
class SupportReportsLink final : public SupportReports {
public:
    void connect(SupportReports* reports) { reports_ = reports; }
    void CreateZIPReports() override {
        if (reports_)
            reports_->CreateZIPReports();
    }

private:
    SupportReports* reports_ = nullptr;
};

// The shutdown's way to the FTP client. The shutdown is built before the client, which is
// connected here once it is built.
class FtpTransfersLink final : public FtpTransfers {
public:
    void connect(FtpTransfers* ftp) { ftp_ = ftp; }
    bool connected() const override { return ftp_ && ftp_->connected(); }
    bool transferInProgress() const override { return ftp_ && ftp_->transferInProgress(); }
    void abort() override {
        if (ftp_)
            ftp_->abort();
    }
    void disconnect() override {
        if (ftp_)
            ftp_->disconnect();
    }

private:
    FtpTransfers* ftp_ = nullptr;
};
namespace shutdownTexts {
extern const char* const kExitQuestion;
extern const char* const kRotationError;
} // namespace shutdownTexts

class Shutdown {
public:
    Shutdown(const StartupPaths& paths, OptionStore& store, SetupFile& setupFile,
             automation::MusicHistory& history, links::EventLog& log, StartUpLog& startUpLog,
             platform::Dialogs& dialogs, ShutdownPorts ports);

    void attachView(ShutdownView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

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
    void reports();
    void removeMarker(OptionFile id);
    // A step of the close that failed, logged.
    void failed(const std::string& logged);

    const StartupPaths& paths_;
    OptionStore& store_;
    SetupFile& setupFile_;
    automation::MusicHistory& history_;
    links::EventLog& log_;
    StartUpLog& startUpLog_;
    platform::Dialogs& dialogs_;
    ShutdownPorts ports_;
    // No windows: no about box, no panel.
    class NoWindows final : public ShutdownView {
    public:
        bool aboutBoxShowing() const override { return false; }
        void closeAboutBox() override {}
        void closePanelsThatSave() override {}
    };
    NoWindows noView_;
    ShutdownView* view_ = &noView_;
    bool shutDown_ = false;
};

// The name written to "Opening Screen": the screen when it is one of the five main screens,
// else empty.
std::string openingScreenLine(const std::string& screen);

} // namespace kestrane::shell

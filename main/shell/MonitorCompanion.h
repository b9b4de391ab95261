#pragma once

#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/NamedLock.h"
#include "platform/ProcessStarter.h"

#include <filesystem>
#include <string>

// The companion of the outside watchdog `Ombrix-Monitor`: while the setup folder holds
// "Automation Monitor.txt" and the interface unit answers, the program keeps the watchdog
// running, writes a heartbeat file every 30 main-clock ticks and keeps its state files present
// or absent to mirror the station, and obeys the watchdog's one request, "Close Ombrix
// Gracefully.txt". Every file is one line ended by CR LF, written whole (never appended).
namespace kestrane::shell {

// The station as the watchdog's files mirror it.
class MonitoredStation {
public:
    virtual ~MonitoredStation() = default;
    // `corvexPresent`: the interface unit answers on its serial line.
    virtual bool unitPresent() const = 0;
    // The program switcher's current source, as the unit last reported it, is not "00".
    virtual bool programSwitcherOn() const = 0;
    // The automation's timed-event timer is enabled.
    virtual bool timedEventPending() const = 0;
    // Play-list slot 1 holds no event.
    virtual bool playListEmpty() const = 0;
    // The unit's silence sensor reports silence on the program output.
    virtual bool unitReportsSilence() const = 0;
    // The audio engine hears audio on its program output.
    virtual bool audioPresent() const = 0;
    // `ShutDownEverythingBeforeClosing`: players, switchers, serial ports and timers stopped.
    virtual void ShutDownEverythingBeforeClosing() = 0;
};

// What the companion shows: the lamp `monitorLED`. Nothing until a window attaches.
class MonitorView {
public:
    virtual ~MonitorView() = default;
    virtual void showMonitorLed(bool /*shown*/) {}
};

class MonitorCompanion {
public:
    static constexpr const char* kLockName = "Ombrix-Monitor";
    static constexpr const char* kProgramName = "Ombrix-Monitor";
    static constexpr const char* kMissingMessage = "Error: could not find Ombrix-Monitor.exe";

    struct Places {
        std::filesystem::path setupFolder; // <data root>/KestraneSetup
        std::filesystem::path startDir;    // the folder the program was started in
    };

    MonitorCompanion(Places places, const platform::Clock& clock, MonitoredStation& station,
                     const platform::NamedLocks& locks, platform::ProcessStarter& starter,
                     platform::Dialogs& dialogs, links::EventLog& log);

    void attachView(MonitorView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `OmbrixMonitorRecovery`: the check on every main-clock tick.
    void OmbrixMonitorRecovery();
    // `OpenOmbrixMonitor`: the watchdog started unless it holds its lock already. Its lock is an
    // fcntl (open-file-description) lock on "Ombrix-Monitor.lock" in the lock folder; a flock
    // lock is invisible to the probe.
    void OpenOmbrixMonitor(bool reportMissing);

    bool monitoringActive() const { return active_; }
    // Starts of the watchdog asked of the system in this run.
    int watchdogStarts() const { return starts_; }

private:
    std::filesystem::path file(const char* name) const { return places_.setupFolder / name; }
    // A close request that counts: a regular file of this user in a setup folder no other
    // user can write. Anything else under that name is logged and removed.
    bool closeRequested();
    void writeLine(const char* name, const std::string& line);
    void remove(const char* name);
    void heartbeat();

    Places places_;
    const platform::Clock& clock_;
    MonitoredStation& station_;
    const platform::NamedLocks& locks_;
    platform::ProcessStarter& starter_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    MonitorView noView_;
    MonitorView* view_ = &noView_;
    // The setup folder's files are looked at again only when its entries may have changed,
    // or when monitoring has just ended: an idle tick costs one stat.
    platform::FolderWatch setupWatch_;
    bool markerPresent_ = false;

    bool active_ = false;
    bool firstCheck_ = true;
    bool firstStartAttempt_ = true;
    // 250, not 0: the first start attempt comes some five seconds after monitoring begins.
    int watchdogCounter_ = 250;
    int heartbeatCounter_ = 0;
    int silenceCounter_ = 0;
    int audioCounter_ = 0;
    int starts_ = 0;
};

} // namespace kestrane::shell

#include "main/shell/MonitorCompanion.h"

#include "main/links/EventLogLines.h"
#include "platform/Files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kestrane::shell {
namespace {

constexpr const char* kMarker = "Automation Monitor.txt";
constexpr const char* kCloseRequest = "Close Ombrix Gracefully.txt";
constexpr const char* kRestart = "Restart Ombrix.txt";
constexpr const char* kFrozenTest = "Ombrix is Frozen Test.txt";
constexpr const char* kSwitcherOn = "Switcher On.txt";
constexpr const char* kTimedEventOn = "Timed Event On.txt";
constexpr const char* kPlayListEmpty = "Play List Empty.txt";
constexpr const char* kSilence = "Silence.txt";
constexpr const char* kAudio = "Ombrix Audio.txt";

} // namespace

MonitorCompanion::MonitorCompanion(Places places, const platform::Clock& clock,
                                   MonitoredStation& station, const platform::NamedLocks& locks,
                                   platform::ProcessStarter& starter, platform::Dialogs& dialogs,
                                   links::EventLog& log)
    : places_(std::move(places)), clock_(clock), station_(station), locks_(locks),
      starter_(starter), dialogs_(dialogs), log_(log), setupWatch_(places_.setupFolder) {}

void MonitorCompanion::OmbrixMonitorRecovery() {
    // Files come and go in the setup folder only by a change of its entries; while there is
    // none, the files are as the last look left them: no close request (it was acted on or
    // removed), the marker as it was, no state file while monitoring was off.
    const bool folderChanged = setupWatch_.changed();
    // 1. A restart request left from before this run is stale.
    if (firstCheck_) {
        firstCheck_ = false;
        remove(kRestart);
    }
    // 2. The watchdog asks for everything to stop; the program stays open.
    if (folderChanged && closeRequested()) {
        remove(kCloseRequest);
        log_.UpdateEventLog("1", "MONITOR", "Close requested", "",
                            "Ombrix-Monitor asked Kestrane-Ombrix to stop everything");
        station_.ShutDownEverythingBeforeClosing();
    }
    // 3. Monitoring follows the marker and the interface unit tick by tick.
    if (folderChanged) {
        std::error_code ec;
        markerPresent_ = std::filesystem::exists(file(kMarker), ec);
    }
    const bool wasActive = active_;
    active_ = markerPresent_ && station_.unitPresent();
    view_->showMonitorLed(active_);
    if (!active_) {
        // 8. The watchdog must not read a stale state; the audio file is left as it is.
        if (folderChanged || wasActive)
            for (const char* name :
                 {kFrozenTest, kSwitcherOn, kTimedEventOn, kSilence, kPlayListEmpty})
                remove(name);
        return;
    }
    // 4. The watchdog kept running.
    if (++watchdogCounter_ > 300) {
        watchdogCounter_ = 0;
        OpenOmbrixMonitor(firstStartAttempt_);
        firstStartAttempt_ = false;
    }
    // 5. The heartbeat.
    if (++heartbeatCounter_ >= 30) {
        heartbeatCounter_ = 0;
        heartbeat();
    }
    // 6. Silence heard by the unit.
    if (station_.unitReportsSilence()) {
        if (++silenceCounter_ > 30) {
            silenceCounter_ = 0;
            writeLine(kSilence, links::pcLongTime(clock_.localTime()));
        }
    } else {
        silenceCounter_ = 0;
    }
    // 7. Audio heard by the engine.
    if (station_.audioPresent()) {
        if (++audioCounter_ > 30) {
            audioCounter_ = 0;
            writeLine(kAudio, links::pcLongTime(clock_.localTime()));
        }
    } else {
        audioCounter_ = 0;
    }
}

void MonitorCompanion::OpenOmbrixMonitor(bool reportMissing) {
    if (locks_.isHeld(kLockName))
        return; // the watchdog runs
    const auto program = places_.startDir / kProgramName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0) {
        ++starts_;
        if (!starter_.startDetached(program, {}, places_.startDir))
            log_.UpdateEventLog("X", "MONITOR", "Monitor not started", "",
                                "Ombrix-Monitor could not be started");
    } else if (reportMissing) {
        // Raised on the main clock: a notice, so an unattended station plays on.
        dialogs_.notify(kMissingMessage);
    }
}

bool MonitorCompanion::closeRequested() {
    const auto path = file(kCloseRequest);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    struct stat folder {};
    const bool folderSafe = ::stat(places_.setupFolder.c_str(), &folder) == 0 &&
                            (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && folderSafe)
        return true;
    // Not a request of this user's watchdog: another user could stop the station with it.
    log_.UpdateEventLog("X", "MONITOR", "Close request ignored", "",
                        "\"" + std::string(kCloseRequest) +
                            "\" was not a file of this user in a protected setup folder; it was "
                            "removed and not acted on");
    remove(kCloseRequest);
    return false;
}

void MonitorCompanion::heartbeat() {
    const auto now = clock_.localTime();
    const std::string line = links::pcShortDate(now) + " " + links::pcLongTime(now);
    writeLine(kFrozenTest, line);
    if (station_.programSwitcherOn())
        writeLine(kSwitcherOn, line);
    else
        remove(kSwitcherOn);
    if (station_.timedEventPending())
        writeLine(kTimedEventOn, line);
    else
        remove(kTimedEventOn);
    if (station_.playListEmpty())
        writeLine(kPlayListEmpty, line);
    else
        remove(kPlayListEmpty);
}

void MonitorCompanion::writeLine(const char* name, const std::string& line) {
    // A failure is tried again at the next period.
    platform::writeTextLines(file(name), {line});
}

void MonitorCompanion::remove(const char* name) {
    std::error_code ec;
    std::filesystem::remove(file(name), ec);
}

} // namespace kestrane::shell

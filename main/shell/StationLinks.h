#pragma once

// The ports the station builder makes for the event log, the music log and the play list;
// StationLinks.cpp connects them to what they reach once that is built.

#include "main/automation/AutomationEngine.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/automation/TimedEvents.h"
#include "main/library/CartCheck.h"
#include "main/library/DirectoryInfo.h"
#include "main/links/ConsoleLine.h"
#include "main/links/EventLogService.h"
#include "main/links/InterfaceUnitLink.h"
#include "main/playback/PlayList.h"
#include "main/shell/MainScreen.h"
#include "main/shell/ShellPorts.h"
#include "platform/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::shell {

// The cart lookup of the event log and the music log: the library's `FindDirectory`, which
// repairs an entry whose file moved. The event log is made before the library, so the program
// owns this port from the start and connects it once the library is built, before anything
// logs a play. A lookup while it is not connected is a fault of the builder: it throws (the
// log reports the failed step) rather than logging the play as a cart not found.
class LibraryCartFinder final : public links::CartFinder {
public:
    void connect(library::CartChecker& checker, const library::Directory& directory) {
        checker_ = &checker;
        directory_ = &directory;
    }
    void disconnect() {
        checker_ = nullptr;
        directory_ = nullptr;
    }
    bool connected() const { return checker_ != nullptr; }

    const library::DirectoryInfo* findCart(const std::string& cart) override;

private:
    library::CartChecker* checker_ = nullptr;
    const library::Directory* directory_ = nullptr;
};

// The event log's times. The system time text is the system-time timer's once that timer runs,
// and the clock's own time before (lines logged during power-up never carry a stale midnight);
// the log time is that of the event automation started last. Before the clocks and the engine
// are connected neither exists, so the clock's time and no log time are the true answers.
class StationLogTimes final : public links::LogTimes {
public:
    explicit StationLogTimes(const platform::Clock& clock) : clock_(clock) {}

    void connect(const automation::SystemTime& time, const automation::ClockTimers& clocks,
                 const automation::AutomationEngine& engine) {
        time_ = &time;
        clocks_ = &clocks;
        engine_ = &engine;
    }
    void disconnect() {
        time_ = nullptr;
        clocks_ = nullptr;
        engine_ = nullptr;
    }

    std::string sysTimeText() const override;
    std::string nowPlayingLogTime() const override;

private:
    const platform::Clock& clock_;
    const automation::SystemTime* time_ = nullptr;
    const automation::ClockTimers* clocks_ = nullptr;
    const automation::AutomationEngine* engine_ = nullptr;
};

// The interface unit's link as the shell sees it (the start-up log, the shutdown). Both are made
// before the link, so the program owns this port from the start and connects it once the link
// is built; a call while it is not connected is a fault of the builder and throws (the
// shutdown and the start-up log pass over a failed step).
class UnitSerialLink final : public SerialLink, public UnitStatus {
public:
    // `sourceTitles`: the switcher source titles (entries 1..32) the status hint names.
    void connect(links::InterfaceUnitLink& link, const std::array<std::string, 33>& sourceTitles) {
        link_ = &link;
        titles_ = &sourceTitles;
    }
    // The console line's port, which the close shuts with the unit's ports.
    void connectConsole(links::ConsoleLine& console) { console_ = &console; }
    void disconnect() {
        link_ = nullptr;
        titles_ = nullptr;
        console_ = nullptr;
    }

    // The unit's status on the main window; before the link is built no unit answers.
    bool present() const override { return link_ && link_->corvexPresent(); }
    std::string switcherState() const override {
        return link_ ? link_->corvexSwitcherState() : std::string("00");
    }
    std::string switcherChannel() const override;

    void SetRecordSwitcher(int source) override { link().SetRecordSwitcher(source); }
    // The unit's ports, the RDS and streaming ports, and the console line's port.
    void closeSerialPorts() override;
    std::optional<int> interfaceUnitPort() const override { return link().openPort(); }
    std::vector<std::string> trafficLines() const override { return link().trafficLines(); }
    std::vector<std::string> decodedLines() const override { return link().decodedLines(); }

private:
    links::InterfaceUnitLink& link() const;
    links::InterfaceUnitLink* link_ = nullptr;
    const std::array<std::string, 33>* titles_ = nullptr;
    links::ConsoleLine* console_ = nullptr;
};

// The play list's view of the automation's special events: a deck keeps the special event it
// took from slot 1.
class SpecialEventsLink final : public playback::SpecialEventStatus {
public:
    explicit SpecialEventsLink(const automation::SpecialEvents& events) : events_(events) {}
    bool isPlayableSpecialEvent(std::int32_t dirNumber) const override {
        return events_.isPlayable(dirNumber);
    }

private:
    const automation::SpecialEvents& events_;
};

} // namespace kestrane::shell

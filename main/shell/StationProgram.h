#pragma once

#include "main/automation/MusicHistory.h"
#include "main/links/EventLogService.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/WeekScheduleStore.h"
#include "main/shell/MainWindowCreation.h"
#include "main/shell/OptionStore.h"
#include "main/shell/PowerUp.h"
#include "main/shell/SetupFile.h"
#include "main/shell/Shutdown.h"
#include "main/shell/StartUpLog.h"
#include "main/shell/Station.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NamedLock.h"
#include "platform/PcProfile.h"
#include "platform/Registry.h"

#include <memory>

// The running main program as one object: it owns every subsystem object of the station and
// wires their hooks, from the main window's creation through power-up to the shutdown. The
// program entry builds it on the real clock with the Qt windows; tests build it on the
// simulated clock with scripted dialogs.
namespace kestrane::shell {

class StationProgram {
public:
    // The platform services the program runs on; they outlive it.
    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        const platform::PcProfile& pc;
        const platform::NamedLocks& locks;
        const platform::Registry& registry;
    };

    // `windowHooks`: the main window's share of the creation hooks (its controls).
    StationProgram(Services services, MainWindowCreation::Hooks windowHooks = {});
    ~StationProgram();
    StationProgram(const StationProgram&) = delete;
    StationProgram& operator=(const StationProgram&) = delete;

    // Creates the main window's state (TfrmKestrane.FormCreate) and, once the data root is
    // known, every subsystem object. Power-up follows on the power-up timer's first tick.
    MainWindowCreation::Outcome start();

    // The main window's close query; true when the program may end.
    bool closeQuery();
    // A termination request from the system: the orderly close without the question.
    void terminate();
    bool shutDown() const { return shutdown_ && shutdown_->shutDown(); }

    // The first main-clock tick has handed the library scan and sound set-up over; the sound
    // set-up calls this when it is done.
    void soundSetUpFinished();

    Services services;
    StartupPaths paths;
    StartupValues values;
    std::unique_ptr<Station> station;
    SetupOptions setupOptions;
    automation::SeparationSettings separations;

    // Built once the data root is known (null before start(), and when no root was found).
    std::unique_ptr<OptionStore> options;
    std::unique_ptr<SetupFile> setupFile;
    std::unique_ptr<links::EventLogService> eventLog;
    std::unique_ptr<StartUpLog> startUpLog;
    std::unique_ptr<automation::MusicHistory> musicHistory;
    std::unique_ptr<automation::BackToBackMemo> backToBack;
    std::unique_ptr<schedules::AirSchedule> airSchedule;
    std::unique_ptr<schedules::WeekScheduleStore> weekStore;
    std::unique_ptr<PowerUp> powerUp;
    std::unique_ptr<Shutdown> shutdown_;

    MainWindowCreation& creation() { return *creation_; }
    platform::Timer* tmrClock() const { return tmrClock_.get(); }
    // Main-clock ticks since power-up started it.
    int mainClockTicks() const { return mainClockTicks_; }

private:
    void buildSubsystems();
    void wire();
    void mainClockTick();

    std::unique_ptr<MainWindowCreation> creation_;
    std::unique_ptr<platform::Timer> tmrClock_;
    int mainClockTicks_ = 0;
};

} // namespace kestrane::shell

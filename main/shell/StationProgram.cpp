#include "main/shell/StationProgram.h"

#include "main/library/LibrarySize.h"
#include "platform/SystemPaths.h"

namespace kestrane::shell {

StationProgram::StationProgram(Services s, MainWindowCreation::Hooks windowHooks) : services(s) {
    MainWindowCreation::Hooks hooks = std::move(windowHooks);
    hooks.GetDefaultLibrarySize = [this] {
        return library::GetDefaultLibrarySize({paths.rootDir, platform::systemDrive()});
    };
    hooks.CreateArraysForFormCreate = [this] {
        station = std::make_unique<Station>(values.defaultLibrarySize);
    };
    hooks.poweruptimerTimer = [this] {
        if (powerUp)
            powerUp->poweruptimerTimer();
    };
    creation_ = std::make_unique<MainWindowCreation>(s.dialogs, s.pc, s.locks, s.registry, s.timers,
                                                     paths, values, std::move(hooks));
}

StationProgram::~StationProgram() = default;

MainWindowCreation::Outcome StationProgram::start() {
    const auto outcome = creation_->FormCreate();
    if (outcome == MainWindowCreation::Outcome::Created) {
        buildSubsystems();
        wire();
    }
    return outcome;
}

void StationProgram::buildSubsystems() {
    auto& clock = services.clock;
    auto& dialogs = services.dialogs;
    if (!station)
        station = std::make_unique<Station>(values.defaultLibrarySize);
    options = std::make_unique<OptionStore>(
        OptionPlaces{paths.rootDir, paths.localRootDir, platform::systemDrive(), paths.startDir});
    setupFile = std::make_unique<SetupFile>(*options, dialogs, setupOptions);
    eventLog = std::make_unique<links::EventLogService>(
        clock, dialogs, links::EventLogPlaces{paths.rootDir, paths.localRootDir, paths.pcRole});
    startUpLog = std::make_unique<StartUpLog>(clock, options->pathOf(OptionFile::StartupLog));
    musicHistory = std::make_unique<automation::MusicHistory>(paths.setupDir(), *eventLog);
    backToBack = std::make_unique<automation::BackToBackMemo>(paths.setupDir(), dialogs);
    airSchedule = std::make_unique<schedules::AirSchedule>(paths.rootDir, *eventLog);
    weekStore =
        std::make_unique<schedules::WeekScheduleStore>(paths.rootDir, *eventLog, dialogs, clock);
    powerUp = std::make_unique<PowerUp>(paths, values, *options, setupOptions, *setupFile,
                                        *eventLog, *startUpLog, *musicHistory, *backToBack,
                                        separations, *airSchedule, *weekStore,
                                        station->WeekSchedule, clock, services.timers, dialogs);
    shutdown_ = std::make_unique<Shutdown>(paths, *options, *setupFile, *musicHistory, *eventLog,
                                           *startUpLog, dialogs);
    tmrClock_ = services.timers.createTimer("tmrClock", 100, [this] { mainClockTick(); });
}

void StationProgram::wire() {
    // The start-up steps of the window's creation that failed, for the support technician.
    for (const auto& skipped : values.skippedSteps)
        startUpLog->add("Skipped: " + skipped);

    auto& up = powerUp->hooks;
    up.loadLogsAtStart = [this] { eventLog->loadLogsAtStart(); };
    up.enableMainClock = [this] { tmrClock_->setEnabled(true); };
    up.screenWidth = [this] { return services.pc.screenWidth().value_or(1024); };

    auto& down = shutdown_->hooks;
    down.stopMainWindowTimers = [this] {
        if (tmrClock_)
            tmrClock_->setEnabled(false);
        if (auto* t = creation_->poweruptimer())
            t->setEnabled(false);
    };
}

void StationProgram::mainClockTick() {
    ++mainClockTicks_;
    if (mainClockTicks_ == 1) {
        // The first tick's work: the library scan, which ends with the sound set-up.
        soundSetUpFinished();
    }
    startUpLog->mainClockTick();
    powerUp->serveAutoStartRequest();
}

void StationProgram::soundSetUpFinished() {
    powerUp->StartAutomationifImproperlyShutdown();
}

bool StationProgram::closeQuery() {
    if (!shutdown_)
        return true; // nothing was started: no data root, nothing to save
    return shutdown_->FormCloseQuery();
}

void StationProgram::terminate() {
    if (shutdown_)
        shutdown_->closeWithoutQuestion();
}

} // namespace kestrane::shell

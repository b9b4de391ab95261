// The shell's share of the station builder: options, the setup file, the logs, the week
// schedule store, power-up and the shutdown.

#include "main/shell/StationProgram.h"

#include "common/TimeText.h"
#include "platform/SystemPaths.h"

namespace kestrane::shell {

void StationProgram::buildShell() {
    auto& clock = services.clock;
    auto& timers = services.timers;
    auto& dialogs = services.dialogs;

    options = std::make_unique<OptionStore>(
        OptionPlaces{paths.rootDir, paths.localRootDir, platform::systemDrive(), paths.startDir});
    setupFile = std::make_unique<SetupFile>(*options, dialogs, setupOptions);
    eventLog = std::make_unique<links::EventLogService>(
        clock, dialogs, links::EventLogPlaces{paths.rootDir, paths.localRootDir, paths.pcRole});
    auto& log = *eventLog;
    startUpLog = std::make_unique<StartUpLog>(clock, options->pathOf(OptionFile::StartupLog));
    musicHistory = std::make_unique<automation::MusicHistory>(paths.setupDir(), log);
    backToBack = std::make_unique<automation::BackToBackMemo>(paths.setupDir(), dialogs);
    airSchedule = std::make_unique<schedules::AirSchedule>(paths.rootDir, log);
    weekStore = std::make_unique<schedules::WeekScheduleStore>(paths.rootDir, log, dialogs, clock);
    powerUp = std::make_unique<PowerUp>(paths, values, *options, setupOptions, *setupFile, log,
                                        *startUpLog, *musicHistory, *backToBack, separations,
                                        *airSchedule, *weekStore, station->WeekSchedule, clock,
                                        timers, dialogs);
    shutdown_ = std::make_unique<Shutdown>(paths, *options, *setupFile, *musicHistory, log,
                                           *startUpLog, dialogs);
}

void StationProgram::wireShell() {
    // The start-up steps of the window's creation that failed, for the support technician.
    for (const auto& skipped : values.skippedSteps)
        startUpLog->add("Skipped: " + skipped);
    if (!audioSystem->note().empty())
        eventLog->UpdateEventLog("1", "SOUNDCRD", "Audio output", "", audioSystem->note());

    // The event log.
    auto& logHooks = eventLog->hooks();
    logHooks.findCart = links::inOrderCartLookup(station->state.Directory);
    logHooks.nowPlayingLogTime = [this] { return engine->nowPlayingLogTime; };
    // The system-time timer keeps the time text once it runs (after the first scan); lines
    // logged before that carry the clock's own time, never a stale midnight.
    logHooks.sysTimeText = [this] {
        return clockTimers->sysTimerRunning()
                   ? systemTime.sysTimeText
                   : common::TenthsToRunTime(services.clock.localTime().tenthsOfDay());
    };
    setupFile->hooks.automationMode = [this] { return engine->automationMode; };

    // Power-up.
    auto& up = powerUp->hooks;
    up.seedRandom = [this](std::uint32_t seed) { random.seed(seed); };
    up.loadLogsAtStart = [this] { eventLog->loadLogsAtStart(); };
    up.enableMainClock = [this] { clockTimers->startMainClock(); };
    up.screenWidth = [this] { return services.pc.screenWidth().value_or(1024); };
    up.setRandomPlay = [this](bool on) { clockTimers->setRandomPlay(on); };
    up.requestAutomationStart = [this] { engine->requestAutomaticStart(); };
    up.requestBootStart = [this] { clockTimers->requestBootStart(); };
    up.showOptions = [this] {
        // The values read become the settings their users run on.
        const auto& v = powerUp->values;
        engine->settings.playShortAgain = v.playShortAgain;
        engine->settings.playStopTime = v.playStopTime;
        engine->settings.dontStopAudio = !v.stopAudio;
        engine->settings.testOn = v.testOn;
        engine->settings.airProtect = v.airProtect;
        hourLoader->airProtect = v.airProtect;
        hourLoader->testOn = v.testOn;
        importFolder->importIdleThreshold = v.importAudioTime;
        applyLibrarySettings();
    };

    // Shutdown.
    auto& down = shutdown_->hooks;
    down.SaveRotationstoDisk = [this] { return rotations->SaveRotationstoDisk(); };
    down.stopAudioEngine = [this] { audioEngine->shutdown(); };
    down.stopMainWindowTimers = [this] {
        clockTimers->stopAll();
        for (int p = 1; p <= 3; ++p)
            engine->timers().setEnabled(p, false);
        engine->players[1].armed = false;
        engine->players[2].armed = false;
        timedEvents->setTimerEnabled(false);
        if (auto* t = creation_->poweruptimer())
            t->setEnabled(false);
    };
}

} // namespace kestrane::shell

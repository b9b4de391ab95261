#include "main/shell/StationProgram.h"

#include "common/TimeText.h"
#include "main/library/LibrarySize.h"
#include "platform/SystemPaths.h"

namespace kestrane::shell {
namespace {

// What the clocks, the hour loads and the timed events see of the automation engine.
class EngineLink final : public automation::EngineAccess {
public:
    explicit EngineLink(automation::AutomationEngine& engine) : e_(engine) {}

    playback::DeckTimes& decks() override { return e_.decks; }
    void setAutomationMode(bool on) override { e_.automationMode = on; }
    bool automationMode() const override { return e_.automationMode; }
    bool playerTimerRunning(int p) const override { return e_.timers().enabled(p); }
    bool cuedIsFloating(int p) const override { return player(p).isFloating; }
    bool deckGoNext(int p) const override { return player(p).deckGoNext; }
    bool floatingPlayPressed() const override { return e_.floatingPlayPressed; }
    void setFloatingPlayPressed(bool v) override { e_.floatingPlayPressed = v; }
    bool audioOn(int p) const override { return player(p).audioOn; }
    std::int32_t introLeftTenths(int p) const override { return player(p).introLeftTenths; }
    std::int32_t runtimeTenths(int p) const override { return player(p).runtimeTenths; }
    void setRuntimeTenths(int p, std::int32_t t) override {
        if (p >= 1 && p <= 2)
            e_.players[static_cast<std::size_t>(p)].runtimeTenths = t;
    }
    // The fit into the hour changes the pitch through the players' own pitch setting, which
    // the engine applies; nothing else holds a pitch here.
    double pitchPercent(int) const override { return 0.0; }
    void setPitchPercent(int, double) override {}
    bool loadCartBusy() const override { return e_.loadCartBusy; }
    bool takeSlotBusy() const override { return e_.takeSlotBusy; }
    void PlayAutoEvent(int p) override { e_.PlayAutoEvent(p); }
    // A start by the clock never acts as a second press of the button: automation that runs
    // already is left running.
    bool SetupAutomation() override { return !e_.automationOn() && e_.SetupAutomation(false); }
    void StartAutomationNew(bool manual) override { e_.StartAutomationNew(manual); }
    void StopAutomation(bool manual) override { e_.StopAutomation(manual); }
    int eventsPutBack() const override { return e_.eventsPutBack; }
    void RestartStartAutomation() override { e_.RestartStartAutomation(); }

private:
    const automation::AutoPlayerState& player(int p) const {
        return e_.players[static_cast<std::size_t>(p >= 1 && p <= 2 ? p : 0)];
    }
    automation::AutomationEngine& e_;
};

} // namespace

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

StationProgram::~StationProgram() {
    // Timers and the audio threads stop before the objects their handlers reach.
    clockTimers.reset();
    hourLoader.reset();
    timedEvents.reset();
    engine.reset();
    if (audioEngine)
        audioEngine->shutdown();
    audioEngine.reset();
    audioSystem.reset();
}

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
    auto& timers = services.timers;
    auto& dialogs = services.dialogs;
    if (!station)
        station = std::make_unique<Station>(values.defaultLibrarySize);
    auto& state = station->state;
    auto& directory = state.Directory;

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

    // The library.
    mover = std::make_unique<library::DeletedFilesMover>(paths.rootDir, log);
    naming = std::make_unique<library::AudioFileNaming>(directory, numbers, usedNumbers, *mover,
                                                        inspector, clock, log);
    checker = std::make_unique<library::CartChecker>(directory, *naming, log, clock,
                                                     librarySettings, random);
    views = std::make_unique<library::SearchViews>(
        directory,
        library::SearchViewArrays{state.titleDirectory, state.textdirectory, state.titleListLower,
                                  state.titleListUpper, state.textListLower, state.textListUpper,
                                  state.runTimeList, state.titleList, state.textList},
        librarySettings);
    rotations =
        std::make_unique<library::CartRotations>(directory, *checker, log, librarySettings, random,
                                                 options->pathOf(OptionFile::CartRotations));
    scan = std::make_unique<library::LibraryScan>(
        directory, *views, *checker, *rotations, *naming, numbers, *mover, log, dialogs, clock,
        timers, librarySettings, library::LibraryScan::Places{paths.setupDir()});

    // Audio: the output $KESTRANE_AUDIO names (PortAudio falls back to null and says so).
    audioSystem = platform::audio::createAudioSystem(services.audio,
                                                     {&clock, &timers, services.audioClockDriven});
    audioEngine = std::make_unique<playback::AudioEngine>(*audioSystem, timers, log);
    startTimes = std::make_unique<playback::StartTimes>(station->playList, clock);

    // Automation, the music picks and the clocks.
    specialEvents = std::make_unique<automation::SpecialEvents>(station->playList, interfaceUnit,
                                                                log, clock, paths.rootDir);
    engineAudio = std::make_unique<automation::EngineAudio>(*audioEngine);
    libraryLink = std::make_unique<automation::LibraryLink>(*checker, *rotations, *mover);
    engine = std::make_unique<automation::AutomationEngine>(
        station->playList, *startTimes, *engineAudio, *libraryLink, *specialEvents, interfaceUnit,
        log, dialogs, clock, timers);
    engineAccess = std::make_unique<EngineLink>(*engine);
    categories = std::make_unique<automation::MusicCategoryDirectory>(directory.LibrarySize());
    picks = std::make_unique<automation::CategoryPicks>(directory, *categories, *musicHistory,
                                                        separations, random, clock);
    hourTest = std::make_unique<schedules::HourTest>(*checker, librarySettings, *airSchedule,
                                                     *weekStore, log, dialogs, clock);
    timedEvents = std::make_unique<automation::TimedEvents>(
        station->playList, *startTimes, *engineAccess, *checker, *rotations, librarySettings,
        *airSchedule, systemTime, log, dialogs, timers, random);
    hourLoader = std::make_unique<automation::HourLoader>(
        station->WeekSchedule, station->playList, *weekStore, *hourTest, *checker, *picks,
        *categories, *airSchedule, *engineAccess, *timedEvents, log, dialogs, clock, timers,
        paths.rootDir);
    clockTimers = std::make_unique<automation::ClockTimers>(*hourLoader, *timedEvents,
                                                            *engineAccess, *airSchedule, systemTime,
                                                            log, clock, timers, paths.setupDir());
}

void StationProgram::wire() {
    // The start-up steps of the window's creation that failed, for the support technician.
    for (const auto& skipped : values.skippedSteps)
        startUpLog->add("Skipped: " + skipped);
    if (!audioSystem->note().empty())
        eventLog->UpdateEventLog("1", "SOUNDCRD", "Audio output", "", audioSystem->note());

    auto& state = station->state;
    const bool scheduling = paths.schedulingPc();

    // The event log.
    auto& logHooks = eventLog->hooks();
    logHooks.findCart = links::inOrderCartLookup(state.Directory);
    logHooks.nowPlayingLogTime = [this] { return engine->nowPlayingLogTime; };
    // The system-time timer keeps the time text once it runs (after the first scan); lines
    // logged before that carry the clock's own time, never a stale midnight.
    logHooks.sysTimeText = [this] {
        return clockTimers->sysTimerRunning()
                   ? systemTime.sysTimeText
                   : common::TenthsToRunTime(services.clock.localTime().tenthsOfDay());
    };

    // The options the library reads while it runs.
    librarySettings.startKillDate = [this] { return setupOptions.chkStartKillDate; };
    librarySettings.randomCartRotation = [this] { return setupOptions.chkRandomCartRot; };
    librarySettings.upperCaseSearch = [this] { return setupOptions.chkUpperCase; };
    checker->hooks.scheduleDirNumber = [this](int slot) {
        return slot >= 1 && slot <= playback::PlayList::kSlots
                   ? station->playList.Schedule(slot).DirNumber
                   : 0;
    };
    checker->hooks.setSlot1DirNumber = [this](int d) {
        auto rows = station->playList.Schedule(1);
        rows.DirNumber = d;
        station->playList.setSlotRows(1, rows);
    };
    scan->schedulingPc = scheduling;
    scan->hooks.StartUpLog = [this](const std::string& line) { startUpLog->add(line); };
    scan->hooks.CreateMusicCatDirectory = [this] { categories->rebuild(station->state.Directory); };
    // The first scan ends with the sound set-up: the audio output was opened when the program
    // was built, so the set-up is done once the scan hands over.
    scan->hooks.setUpSoundDevices = [this] { soundSetUpFinished(); };

    // The audio engine and the players.
    audioEngine->onFileLoaded = [this](int deck) { engine->fileLoaded(deck); };
    audioEngine->introLeftTenths = [this](int deck) {
        return deck >= 1 && deck <= 2
                   ? engine->players[static_cast<std::size_t>(deck)].introLeftTenths
                   : engine->timers().play3.introLeftTenths;
    };

    // The automation engine.
    auto& eh = engine->hooks;
    eh.loadCurrentHour = [this](automation::HourLoad how) {
        switch (how) {
        case automation::HourLoad::AsStored:
            hourLoader->Load_KN4_Sched();
            break;
        case automation::HourLoad::FromCurrentTime:
            hourLoader->Load_KN4_Sched2011("CURRENT");
            break;
        case automation::HourLoad::FromStartOfHour:
            hourLoader->Load_KN4_Sched2011("START");
            break;
        }
        return station->playList.Schedulenumber() > 0;
    };
    eh.airSchedHourType = [this] { return airSchedule->airSchedHourType; };
    eh.sysTenths = [this] { return systemTime.sysTenths; };
    eh.timedEventTimer = [this](bool on) { timedEvents->setTimerEnabled(on); };
    eh.automationMarker = [this](bool on) { options->setMarker(OptionFile::AutomationIsOn, on); };
    eh.SaveJinglesDefaultFile = [this] {
        setupFile->SaveJinglesDefaultFile(engine->automationMode, setupOptions.jinglesFilePath);
    };
    engine->settings.schedulingPc = scheduling;
    setupFile->hooks.automationMode = [this] { return engine->automationMode; };

    // The clocks.
    clockTimers->schedulingPc = scheduling;
    clockTimers->modeFileFound = paths.modeFileFound != 0;
    clockTimers->musicHistory = musicHistory.get();
    auto& tasks = clockTimers->tasks;
    tasks.LoadDirectoryAndSorts = [this] {
        scan->libraryDir = setupOptions.libraryDir;
        checker->libraryDir = setupOptions.libraryDir;
        scan->LoadDirectoryAndSorts();
    };
    tasks.directoryLoading = [this] { return scan->directoryLoadRunning(); };
    tasks.SaveStartUpLog = [this] { startUpLog->SaveStartUpLog(); };
    tasks.clearStartupIOCapture = [this] { startUpLog->endCapture(); };
    tasks.TestDelayStopAutomation = [this] { engine->TestDelayStopAutomation(); };
    tasks.TestForAndSetupAirSchedHour = [this] {
        airSchedule->TestForAndSetupAirSchedHour(services.clock.localTime(), satellite, false);
    };

    // Power-up.
    auto& up = powerUp->hooks;
    up.seedRandom = [this](std::uint32_t seed) { random.seed(seed); };
    up.loadLogsAtStart = [this] { eventLog->loadLogsAtStart(); };
    up.enableMainClock = [this] {
        clockTimers->importAudioPeriod = powerUp->values.importAudioTime;
        clockTimers->startMainClock();
    };
    up.screenWidth = [this] { return services.pc.screenWidth().value_or(1024); };
    up.setRandomPlay = [this](bool on) { clockTimers->randomPlayOn = on; };
    up.requestAutomationStart = [this] { engine->requestAutomaticStart(); };
    up.requestBootStart = [this] { clockTimers->bootStartPending = true; };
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

void StationProgram::soundSetUpFinished() {
    powerUp->StartAutomationifImproperlyShutdown();
    // From here the automation button works, and a start asked for at power-up begins.
    engine->setStartupComplete();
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

// The shell's share of the station builder: options, the setup file, the logs, the week
// schedule store, power-up and the shutdown.

#include "main/shell/StationProgram.h"

#include "common/TimeText.h"
#include "platform/SystemPaths.h"

namespace kestrane::shell {
namespace {

// What power-up, the setup file and the shutdown ask of the station's running parts. Every
// call of the shell's share into the automation engine and the clock timers is here.
class ShellStation final : public PowerUpActions,
                           public ShutdownActions,
                           public RunningState,
                           public EventTemplates,
                           public schedules::MusicCategoryNames {
public:
    explicit ShellStation(StationProgram& program) : p_(program) {}

    // --- power-up ----------------------------------------------------------------------------
    void seedRandom(std::uint32_t seed) override { p_.random.seed(seed); }
    void loadLogsAtStart() override { p_.eventLog->loadLogsAtStart(); }
    void logStartNotes() override {
        auto& log = *p_.eventLog;
        // A library size asked for and not given is the operator's to know: the directory may
        // refuse a library folder that does not fit.
        for (const auto& note : p_.values.librarySizeNotes)
            log.UpdateEventLog("X", "LIBSIZE", "Library size", "", note);
        if (!p_.audioSystem->note().empty())
            log.UpdateEventLog("1", "SOUNDCRD", "Audio output", "", p_.audioSystem->note());
        // How the threads that feed the air are scheduled, once a run: where the PC refuses a
        // higher priority, the engineer reads here why a busy PC can break up the sound.
        if (const std::string note = p_.audioSystem->schedulingNote(); !note.empty())
            log.UpdateEventLog("1", "AUDIOTHR", "Audio threads", "", note);
    }
    void startMainClock(int importAudioTime) override {
        // The idle count of the main clock between import runs.
        p_.importFolder->importIdleThreshold = importAudioTime;
        p_.clockTimers->startMainClock();
    }
    void takeValues(const PowerUpValues& v) override {
        p_.engine->settings.dontStopAudio = !v.stopAudio;
        p_.applyLibrarySettings();
        p_.applyScheduleSettings(v);
        p_.applyImportSettings(v);
        p_.applyOnAirSettings();
        p_.applyBallGameSettings(v.minGameOverlap);
        p_.applyNowPlayingSettings(v);
        p_.applyCartWallSettings();
        p_.applyRandomPlaySettings(v);
        // Where the rules compare Windows 6 the unit's port is found by its identity.
        p_.unitLink->applySettings(
            {v.classicComportMode, false, p_.values.serialTraceFlag, p_.values.os.osMajor6});
        p_.closures->settings.fullServiceSatChannels = p_.setupOptions.fullServiceSatChannels;
        // The modes as the files left them, handed to their readers the one way they are
        // whenever they change.
        p_.modes->takeStartValues(v.testOn, v.airProtect, v.eomIntroExtro, v.playShortAgain,
                                  v.playStopTime, v.highPriority);
        p_.applyModes(p_.modes->values());
        p_.timeSync->applySettings({v.timeSync.field1, v.timeSync.field2});
        p_.mainScreen->setTwelveHourClock(v.twelveHourClock);
        // The setup load has set the texture option by now.
        p_.mainScreen->applyTextureOption();
        // Nothing is applied until the first device assignment.
        p_.audioParameters->setCodes(v.audioParameters);
    }
    int CreateMusicDirectory() override { return p_.picks->CreateMusicDirectory(); }
    // The event manager's kinds and the jingle pick table.
    int CreateSpecialEventArray() override { return p_.eventManager->CreateSpecialEventArray(); }
    int CreateJingleDirectory() override { return p_.picks->CreateJingleDirectory(); }
    void setRandomPlay(bool on) override { p_.clockTimers->setRandomPlay(on); }
    void requestAutomationStart() override { p_.engine->requestAutomaticStart(); }
    void requestBootStart() override { p_.clockTimers->requestBootStart(); }

    // --- the setup file ----------------------------------------------------------------------
    bool automationMode() const override { return p_.engine->automationMode(); }
    bool audioEngineShowing() const override {
        return p_.audioEngine && p_.audioEngine->windowShown();
    }

    // --- the air schedule --------------------------------------------------------------------
    // The category names memo as power-up read it from "MusicNames.txt".
    std::vector<std::string> musicNames() const override {
        return p_.powerUp ? p_.powerUp->values.musicNames : std::vector<std::string>{};
    }

    // --- the shutdown ------------------------------------------------------------------------
    bool SaveRotationstoDisk() override { return p_.rotations->SaveRotationstoDisk(); }
    void stopAudioEngine() override { p_.audioEngine->shutdown(); }
    void stopMainWindowTimers() override {
        p_.clockTimers->stopAll();
        p_.engine->stopPlayerTimers();
        p_.timedEvents->setTimerEnabled(false);
        if (auto* t = p_.creation().poweruptimer())
            t->setEnabled(false);
    }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildShell() {
    auto& clock = services.clock;
    auto& timers = services.timers;
    auto& dialogs = services.dialogs;
    auto link = std::make_unique<ShellStation>(*this);
    ShellStation& running = *link;
    shellLink_ = std::move(link);

    options = std::make_unique<OptionStore>(
        OptionPlaces{paths.rootDir, paths.localRootDir, platform::systemDrive(), paths.startDir});
    eventLog = std::make_unique<links::EventLogService>(
        clock, dialogs, links::EventLogPlaces{paths.rootDir, paths.localRootDir, paths.pcRole},
        logCarts, logTimes, id3Reader);
    auto& log = *eventLog;
    buildModes();
    setupFile = std::make_unique<SetupFile>(*options, dialogs, log, setupOptions, *modes, running);
    mainScreen = std::make_unique<MainScreen>(setupOptions, *options, paths.rootDir,
                                              !paths.schedulingPc(), serialLink_, random, timers);
    setupFile->attachView(*mainScreen);
    startUpLog =
        std::make_unique<StartUpLog>(clock, options->pathOf(OptionFile::StartupLog), serialLink_);
    musicHistory = std::make_unique<automation::MusicHistory>(paths.setupDir(), log);
    backToBack = std::make_unique<automation::BackToBackMemo>(paths.setupDir(), dialogs);
    airSchedule = std::make_unique<schedules::AirSchedule>(paths.rootDir, running, log);
    weekStore = std::make_unique<schedules::WeekScheduleStore>(paths.rootDir, hourCompaction_, log,
                                                               dialogs, clock);
    powerUp = std::make_unique<PowerUp>(paths, values, *options, setupOptions, *setupFile, log,
                                        *startUpLog, *musicHistory, *backToBack, separations,
                                        *airSchedule, *weekStore, station->WeekSchedule, clock,
                                        timers, dialogs, services.pc,
                                        PowerUpPorts{running, *cartWallFile_, *modes,
                                                     pcInformationLink_, running, sourceListBoxes});
    shutdown_ = std::make_unique<Shutdown>(
        paths, *options, *setupFile, *musicHistory, log, *startUpLog, dialogs,
        ShutdownPorts{running, *powerUp, *cartWallFile_, serialLink_, supportReportsLink_,
                      recorderLinks_, ftpTransfersLink_, libraryManagerControl()});
}

void StationProgram::wireShell() {
    // The main window's share of the main clock.
    auto& tasks = clockTimers->mainTasks();
    tasks.add("applyHelpOption", [this] { mainScreen->applyHelpOption(); });
    tasks.add("MyStatusLEDS", [this] { mainScreen->MyStatusLEDS(true); });
    tasks.add("showHintLine", [this] { mainScreen->showHintLine(); });
    tasks.add("showTimePanel", [this] {
        mainScreen->showTimePanel(services.clock.localTime(), clockTimers->randomPlayOn());
    });
    // The start-up steps of the window's creation that failed, for the support technician.
    for (const auto& skipped : values.skippedSteps)
        startUpLog->add("Skipped: " + skipped);
    // The event log hears of the library size and the audio output after its opening lines
    // (power-up's logStartNotes).
    for (const auto& note : values.librarySizeNotes)
        startUpLog->add(note);
}

} // namespace kestrane::shell

#include "main/shell/StationProgram.h"

#include "main/library/LibrarySize.h"
#include "main/shell/StartChecks.h"
#include "platform/SystemPaths.h"

#include <algorithm>

namespace kestrane::shell {
namespace {

// The program's share of the window's creation: the library size, the station's arrays and
// the power-up ticks.
class ProgramCreation final : public StationCreation {
public:
    explicit ProgramCreation(StationProgram& program) : p_(program) {}

    std::int32_t GetDefaultLibrarySize() override {
        return library::GetDefaultLibrarySize({p_.paths.rootDir, platform::systemDrive()},
                                              &p_.values.librarySizeNotes);
    }
    void CreateArraysForFormCreate() override {
        p_.station = Station::create(p_.values.defaultLibrarySize, p_.values.librarySizeNotes);
        p_.values.defaultLibrarySize = p_.station->state.LibrarySize;
    }
    void poweruptimerTimer() override {
        if (!p_.powerUp)
            return;
        p_.powerUp->poweruptimerTimer();
        // Once power-up has run, the timer shows the time of day in whole seconds; only a
        // special-event panel on screen counts its ticks.
        if (!p_.powerUp->powerupDue() && !p_.powerUp->countsPanelTicks())
            if (platform::Timer* timer = p_.creation().poweruptimer())
                timer->restUntil(p_.services.timers.nextSecondMs());
    }

private:
    StationProgram& p_;
};

// What the window's creation asks of the PC: the sound cards' playback lines at full level, and
// the "Classic Look" fonts loaded from the data folder when the system lacks them.
class ProgramPcSetUp final : public PcSetUp {
public:
    explicit ProgramPcSetUp(StationProgram& program) : p_(program) {}
    void ResetAudioEndpointVolumes() override {
        shell::ResetAudioEndpointVolumes(p_.services.mixer, p_.services.dialogs, false);
    }
    void AutoTestAndInstallFonts2() override {
        shell::AutoTestAndInstallFonts2(p_.services.fonts, p_.services.dialogs, p_.paths.rootDir);
    }

private:
    StationProgram& p_;
};

// The services as given, with the system's process starter where they bring none.
StationProgram::Services withProcessStarter(StationProgram::Services s,
                                            platform::ProcessStarter& processes) {
    if (!s.processes)
        s.processes = &processes;
    return s;
}

} // namespace

StationProgram::StationProgram(Services s) : services(withProcessStarter(s, systemProcesses_)) {
    creationLink_ = std::make_unique<ProgramCreation>(*this);
    pcSetUp_ = std::make_unique<ProgramPcSetUp>(*this);
    creation_ = std::make_unique<MainWindowCreation>(s.dialogs, s.pc, s.locks, s.registry, s.timers,
                                                     paths, values, *creationLink_, *pcSetUp_);
}

StationProgram::~StationProgram() {
    unbindLinks();
    supportReportsLink_.connect(nullptr);
    ftpTransfersLink_.connect(nullptr);
    if (picks)
        picks->detachView();
    // Timers and the audio threads stop before the objects their handlers reach.
    clockTimers.reset();
    consoleLine.reset();
    hourLoader.reset();
    timedEvents.reset();
    if (station)
        station->playList.detachView();
    cartWall.reset();
    onAir.reset();
    levels.reset();
    engine.reset();
    // The recorder's timer and its audio go before the sound system.
    timedRecorder.reset();
    recorderAudio.reset();
    // So do the phone recorder and its own wave recorder, which holds a shared input.
    phoneRecorder.reset();
    phoneAudio.reset();
    // The sound set-up's tone and listener go before the outputs and inputs they use.
    signalGenerator.reset();
    soundCards.reset();
    testSignals.reset();
    dropLibraryManager();
    if (audioEngine)
        audioEngine->shutdown();
    audioEngine.reset();
    liners.reset();
    gameChain.reset();
    audioSystem.reset();
}

MainWindowCreation::Outcome StationProgram::start(const std::filesystem::path& switchedRoot) {
    paths.switchedRoot = switchedRoot;
    const auto outcome = creation_->FormCreate();
    if (outcome == MainWindowCreation::Outcome::Created)
        build();
    return outcome;
}

void StationProgram::build() {
    // The window's creation made the station unless its arrays step failed; the tables are
    // made here then, again falling back to the smallest size rather than ending the start.
    if (!station) {
        station = Station::create(values.defaultLibrarySize, values.librarySizeNotes);
        values.defaultLibrarySize = station->state.LibrarySize;
    }
    makeCartWallLinks();
    makeLibraryManagerLinks();
    buildShell();
    buildLibrary();
    buildAudio();
    buildNowPlaying();
    buildInterfaceUnit();
    buildSound();
    buildRecording();
    buildAutomation();
    buildRandomPlay();
    buildMusicCategories();
    buildSchedules();
    buildVoiceTracks();
    buildPhoneRecorder();
    buildWeekFiles();
    buildImport();
    buildReports();
    buildPlayback();
    buildCartWall();
    buildTestScreen();
    buildBallGames();
    buildSatellite();
    buildLinks();
    buildSwitcher();
    buildUpkeep();
    buildBackups();
    buildSetupScreen();
    buildOnAirOptions();
    buildLibraryManager();
    wireShell();
    wireAboutLabels();
    wireLibrary();
    wireAutomation();
    wireSound();
    wireSchedules();
    wireWeekFiles();
    wirePlayback();
    wireSwitcher();
    wireNowPlaying();
    wireRecording();
    wireVoiceTracks();
    wirePhoneRecorder();
    wireUpkeep();
    wireBackups();
    wireCartWall();
}

std::vector<std::string> StationProgram::notConnected() const {
    std::vector<std::string> out;
    if (clockTimers) {
        for (const auto& place : clockTimers->sysTasks().unregistered())
            out.push_back("system-time timer: " + place);
        for (const auto& place : clockTimers->mainTasks().unregistered())
            out.push_back("main clock: " + place);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void StationProgram::soundSetUpFinished() {
    powerUp->soundSetUpFinished();
    // From here the automation button works, and a start asked for at power-up begins.
    engine->setStartupComplete();
}

bool StationProgram::closeQuery() {
    if (!shutdown_)
        return true; // nothing was started: no data root, nothing to save
    closingScreen();
    return shutdown_->FormCloseQuery();
}

void StationProgram::terminate() {
    if (!shutdown_)
        return;
    closingScreen();
    shutdown_->closeWithoutQuestion();
}

void StationProgram::closingScreen() {
    // "Opening Screen" names the screen the menu last chose (the library window's too), as the
    // setup screen keeps it.
    if (setupScreen)
        shutdown_->currentScreen = setupScreen->currentScreen();
}

} // namespace kestrane::shell

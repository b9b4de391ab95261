// The air side of the station builder: the audio engine, the automation engine, the music
// picks, the hour loads, the timed events and the clock timers.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// What the clocks ask of the rest of the station. The liners are built after the clocks; until
// then none plays.
class ClockActivity final : public automation::StationActivity {
public:
    explicit ClockActivity(StationProgram& p) : p_(p) {}
    // A recording runs or a timed event waits for its trigger: the hour load waits.
    bool recorderBusy() const override { return p_.timedRecorder->busyForHourLoad(); }
    bool gameHoldsAir() const override {
        return p_.ballGames && p_.ballGames->ballGameOn() && !p_.ballGames->ballGameDelayed();
    }
    bool linerActive() const override { return p_.liners && p_.liners->linerActive(); }
    bool directoryLoading() const override { return p_.scan->directoryLoadRunning(); }
    bool dirChangeRunning() const override { return p_.checker->dirChangeRunning; }
    void playLinerFromTimer(int request) override {
        if (p_.liners)
            p_.liners->PlayLinerFromTimer(request);
    }
    bool upkeepIdle() const override { return p_.upkeepIdle(); }

private:
    StationProgram& p_;
};

// The play list's special events reach the ball games, which are built after them (they play
// on the game chain of the cart wall).
class BallGamesForEvents final : public automation::BallGameState {
public:
    explicit BallGamesForEvents(StationProgram& p) : p_(p) {}
    bool ballGameOn() const override { return p_.ballGames && p_.ballGames->ballGameOn(); }
    bool ballGameDelayed() const override {
        return p_.ballGames && p_.ballGames->ballGameDelayed();
    }
    void EndGameEventInPlaylist() override {
        if (p_.ballGames)
            p_.ballGames->EndGameEventInPlaylist();
    }

private:
    StationProgram& p_;
};

// The play list's "SAT" events reach satellite mode, which is built after the special events
// (it reads the automation players).
class SatelliteForEvents final : public automation::SatelliteControl {
public:
    explicit SatelliteForEvents(StationProgram& p) : p_(p) {}
    void StartSatellite() override {
        if (p_.satelliteMode)
            p_.satelliteMode->StartSatellite();
    }
    void StopSatellite() override {
        if (p_.satelliteMode)
            p_.satelliteMode->StopSatellite();
    }

private:
    StationProgram& p_;
};

// The category directory and the plain pick's table hold Dir#s: every single change of the
// library reaches them through the category picks, as it reaches the play list.
class CategoryPicksListener final : public library::DirectoryListener {
public:
    explicit CategoryPicksListener(automation::CategoryPicks& picks) : picks_(picks) {}
    void onEntryInserted(int pos, const library::DirectoryInfo& entry) override {
        picks_.UpdateMusicCatDirectoryBySingleEvent(pos, library::changetag::kNew, entry);
    }
    void onEntryChanged(int pos, const library::DirectoryInfo& entry) override {
        picks_.UpdateMusicCatDirectoryBySingleEvent(pos, library::changetag::kChanged, entry);
    }
    void onEntryRemoved(int pos, const library::DirectoryInfo& removed) override {
        picks_.UpdateMusicCatDirectoryBySingleEvent(pos, library::changetag::kDeleted, removed);
    }

private:
    automation::CategoryPicks& picks_;
};

// The engine's collaborators in the station: the hour loader, the timed events, the
// system-time timer, the option markers, the clock's animation and the on-air screen that
// takes the manual players' ends. They are built after the engine (they read its players), so
// this reaches them through the program, which has built them all before automation can start.
class EngineSurroundings final : public automation::HourSource,
                                 public automation::BreakControl,
                                 public automation::StationTime,
                                 public automation::AutomationSignals,
                                 public automation::ManualPlayers,
                                 public automation::ListFiller,
                                 public automation::TimedEventView {
public:
    explicit EngineSurroundings(StationProgram& p) : p_(p) {}

    // A waiting timed event's deck line takes a PLAY that starts it early.
    void enablePlayPanel(int player) override {
        if (p_.onAir)
            p_.onAir->enableWaitingPlay(player);
    }

    bool loadCurrentHour(automation::HourLoad how) override {
        switch (how) {
        case automation::HourLoad::AsStored:
            p_.hourLoader->Load_KN4_Sched();
            break;
        case automation::HourLoad::FromCurrentTime:
            p_.hourLoader->Load_KN4_Sched2011("CURRENT");
            break;
        case automation::HourLoad::FromStartOfHour:
            p_.hourLoader->Load_KN4_Sched2011("START");
            break;
        }
        return p_.station->playList.Schedulenumber() > 0;
    }

    void setTimedEventTimer(bool on) override { p_.timedEvents->setTimerEnabled(on); }
    void fitIntoHour(int player) override { p_.timedEvents->Schedule_Pitch_Adjust(player); }
    void AutosizeFloatingBreak() override { p_.timedEvents->AutosizeFloatingBreak(); }
    bool FoundFloatingBreak() override { return p_.timedEvents->FoundFloatingBreak(); }
    void ClearFloatingBreak2() override { p_.timedEvents->ClearFloatingBreak2(); }

    // Until the system-time timer has run, the engine reads the clock itself.
    std::int32_t sysTenths() const override {
        return p_.clockTimers->sysTimeCurrent() ? p_.systemTime.sysTenths
                                                : p_.services.clock.localTime().tenthsOfDay();
    }
    std::string airSchedHourType() const override { return p_.airSchedule->airSchedHourType; }

    void automationMarker(bool on) override {
        p_.options->setMarker(OptionFile::AutomationIsOn, on);
    }
    void SaveJinglesDefaultFile() override {
        p_.setupFile->SaveJinglesDefaultFile(p_.engine->automationMode(),
                                             p_.setupOptions.jinglesFilePath);
    }
    void animation(bool on) override { p_.clockTimers->setAnimationEnabled(on); }
    // `Pitch_Adjust` for an automation start, on the players' own audio (the engine's decks,
    // or the simulated ones of a day's test): the file's length against the cart's runtime.
    // The whole file's, not what is left of it: a segue may have started it on the render
    // thread a few ms before this.
    void applyPlayerPitch(int player) override {
        auto& audio = p_.engine->audio();
        const std::int64_t lengthMs = audio.endPointMs(player) + p_.engine->settings.playShortAgain;
        audio.setPitch(player, playback::PlayerLevels::pitchPercentFor(
                                   lengthMs, p_.engine->runtimeTenths(player)));
    }

    // The manual players' ends and hand-overs: the on-air screen.
    void takeOverManualStarts() override {
        if (p_.onAir)
            p_.onAir->takeOverManualStarts();
    }
    void manualEventEnded(int player, int listCursor, bool automationEvent) override {
        if (p_.onAir)
            p_.onAir->manualEventEnded(player, listCursor, automationEvent);
    }
    void clearAndStop(int player) override {
        if (p_.onAir)
            p_.onAir->clearAndStop(player);
    }
    void play3Ended(automation::Play3End action, int listCursor) override {
        if (!p_.onAir)
            return;
        using E = playback::Play3Ending;
        E ending = E::RowClick;
        switch (action) {
        case automation::Play3End::PanelClick:
            ending = E::PanelClick;
            break;
        case automation::Play3End::Redraw:
            ending = E::Redraw;
            break;
        case automation::Play3End::PreviewClick:
            ending = E::PreviewClick;
            break;
        case automation::Play3End::PreviewLastClick:
            ending = E::PreviewLastClick;
            break;
        case automation::Play3End::PreviewReset:
            ending = E::PreviewReset;
            break;
        case automation::Play3End::PreviewLastReset:
            ending = E::PreviewLastReset;
            break;
        case automation::Play3End::RowClick:
            ending = E::RowClick;
            break;
        }
        p_.onAir->play3Ended(ending, listCursor);
    }
    void endCuePreview() override {
        if (p_.onAir)
            p_.onAir->endCuePreview();
    }
    void showPlayerTime(int player, std::int32_t remaining, std::int32_t introLeft) override {
        if (p_.onAir)
            p_.onAir->showPlayerTime(player, remaining, introLeft);
    }

    // Random play, built after the engine, fills the list without a schedule.
    void cartUnplayable(std::int32_t dir) override {
        if (p_.randomPlayer)
            p_.randomPlayer->cartUnplayable(dir);
    }
    bool fillEmptyList() override { return p_.randomPlayer && p_.randomPlayer->fillEmptyList(); }

private:
    StationProgram& p_;
};

// What the audio engine and the start-time pass ask of the automation players. Both are built
// before the automation engine (it plays through the one and times with the other), so this
// reaches the engine through the program; until the engine exists no deck plays for it.
class EnginePlayers final : public playback::PlayerClock, public playback::DeckTimesSource {
public:
    explicit EnginePlayers(StationProgram& p) : p_(p) {}

    void fileLoaded(int deck) override {
        if (p_.engine)
            p_.engine->fileLoaded(deck);
    }
    int introLeftTenths(int deck) const override {
        if (!p_.engine)
            return 0;
        return deck >= 1 && deck <= 2 ? p_.engine->introLeftTenths(deck)
                                      : p_.engine->timers().play3.introLeftTenths;
    }
    playback::DeckTimes& deckTimes() override { return p_.engine ? p_.engine->decks() : idle_; }

private:
    StationProgram& p_;
    playback::DeckTimes idle_;
};

} // namespace

void StationProgram::buildAudio() {
    auto& clock = services.clock;
    auto& timers = services.timers;
    // The output $KESTRANE_AUDIO names (PortAudio falls back to null and says so).
    audioSystem = platform::audio::createAudioSystem(services.audio,
                                                     {&clock, &timers, services.audioClockDriven});
    auto players = std::make_shared<EnginePlayers>(*this);
    enginePlayers_ = players;
    audioEngine =
        std::make_unique<playback::AudioEngine>(*audioSystem, timers, *eventLog, *players);
    startTimes = std::make_unique<playback::StartTimes>(station->playList, *players, clock);
}

void StationProgram::buildAutomation() {
    auto& clock = services.clock;
    auto& timers = services.timers;
    auto& dialogs = services.dialogs;
    auto& log = *eventLog;
    auto& directory = station->state.Directory;

    auto games = std::make_shared<BallGamesForEvents>(*this);
    auto satellite = std::make_shared<SatelliteForEvents>(*this);
    specialEvents = std::make_unique<automation::SpecialEvents>(
        station->playList, *interfaceUnit, *games, *satellite, log, clock, paths.rootDir);
    noBallGames_ = std::make_shared<
        std::pair<std::shared_ptr<BallGamesForEvents>, std::shared_ptr<SatelliteForEvents>>>(
        games, satellite);
    engineAudio = std::make_unique<automation::EngineAudio>(*audioEngine);
    libraryLink = std::make_unique<automation::LibraryLink>(*checker, *rotations, *mover, *changes);
    automation::AutomationAudio& playerAudio =
        services.playerAudio ? *services.playerAudio : *engineAudio;
    auto surroundings = std::make_unique<EngineSurroundings>(*this);
    auto& s = *surroundings;
    engineSurroundings_ = std::move(surroundings);
    engine = std::make_unique<automation::AutomationEngine>(
        station->playList, *startTimes, playerAudio, *libraryLink, *specialEvents, *interfaceUnit,
        automation::AutomationPorts{s, s, s, s, s, s}, log, dialogs, clock, timers);
    categories = std::make_unique<automation::MusicCategoryDirectory>(directory.LibrarySize());
    picks = std::make_unique<automation::CategoryPicks>(directory, *categories, *musicHistory,
                                                        separations, random, clock);
    categoryListener = std::make_unique<CategoryPicksListener>(*picks);
    changes->addListener(*categoryListener);
    hourTest = std::make_unique<schedules::HourTest>(*checker, librarySettings, *airSchedule,
                                                     *weekStore, log, dialogs, clock);
    timedEvents = std::make_unique<automation::TimedEvents>(
        station->playList, *startTimes, *engine, *checker, *rotations, librarySettings,
        *airSchedule, systemTime, log, dialogs, timers, random);
    timedEvents->attachView(s);
    scheduleStartTimes_ = makeScheduleStartTimes();
    hourLoader = std::make_unique<automation::HourLoader>(
        station->WeekSchedule, station->playList, hourCompaction_, *hourTest, *checker, *picks,
        *categories, *airSchedule, *engine, *timedEvents, *scheduleStartTimes_, s, log, dialogs,
        clock, timers, paths.rootDir);
    clockActivity_ = std::make_unique<ClockActivity>(*this);
    clockTimers = std::make_unique<automation::ClockTimers>(
        *hourLoader, *timedEvents, *engine, *airSchedule, systemTime, *musicHistory,
        *clockActivity_, *interfaceUnit, log, clock, timers, paths.setupDir());
}

void StationProgram::wireAutomation() {
    const bool scheduling = paths.schedulingPc();

    // The automation engine.
    engine->settings.schedulingPc = scheduling;

    // The clocks.
    clockTimers->settings.schedulingPc = scheduling;
    clockTimers->settings.modeFileFound = paths.modeFileFound != 0;
    auto& tasks = clockTimers->mainTasks();
    tasks.add("LoadDirectoryAndSorts", [this] {
        scan->libraryDir = setupOptions.libraryDir;
        checker->libraryDir = setupOptions.libraryDir;
        scan->LoadDirectoryAndSorts();
    });
    // The setup's audio-engine window option takes effect on the first tick, after the scan.
    tasks.add("showEngineWindowAtStart", [this] {
        if (setupOptions.visualizationAtStart == 1)
            audioEngine->setWindowShown(true);
    });
    tasks.add("SaveStartUpLog", [this] { startUpLog->SaveStartUpLog(); });
    tasks.add("clearStartupIOCapture", [this] { startUpLog->endCapture(); });
    tasks.add("TestDelayStopAutomation", [this] { engine->TestDelayStopAutomation(); });
    tasks.add("TestForAndSetupAirSchedHour", [this] {
        // A satellite hour of the air schedule takes over from the play list's satellite mode.
        satellite.playlistSatMode = specialEvents->playlistSatMode;
        airScheduleScreen->currentHourFound(
            airSchedule->TestForAndSetupAirSchedHour(services.clock.localTime(), satellite, false));
        specialEvents->playlistSatMode = satellite.playlistSatMode;
    });
}

} // namespace kestrane::shell

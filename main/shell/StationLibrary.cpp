// The library's share of the station builder: naming, the cart check, the search views, the
// rotations, the scan and the single changes between scans (the change run, the update
// commands and the import folder).

#include "main/shell/StationProgram.h"

namespace kestrane::shell {

namespace {

// The library folder as the scan holds it: the single changes move files into the folder the
// scan lists, wait while it runs, and have it list the folder again.
class ScanFolder final : public library::LibraryFolder {
public:
    explicit ScanFolder(library::LibraryScan& scan) : scan_(scan) {}
    std::filesystem::path libraryDir() const override { return scan_.libraryDir; }
    bool directoryLoadRunning() const override { return scan_.directoryLoadRunning(); }
    void relistLibraryFolder() override { scan_.relistLibraryFolder(); }

private:
    library::LibraryScan& scan_;
};

// Slot 1 and the Dir#s of the on-air play list, as the cart check reads and autofills them.
class PlayListSlots final : public library::ScheduleSlots {
public:
    explicit PlayListSlots(playback::PlayList& list) : list_(list) {}
    int slotDirNumber(int slot) const override {
        return slot >= 1 && slot <= playback::PlayList::kSlots ? list_.Schedule(slot).DirNumber : 0;
    }
    void setSlot1DirNumber(int dirNumber) override {
        auto rows = list_.Schedule(1);
        rows.DirNumber = dirNumber;
        list_.setSlotRows(1, rows);
    }

private:
    playback::PlayList& list_;
};

// The scan notes its steps in the program's start-up log.
class StartUpLogNotes final : public library::StartUpNotes {
public:
    explicit StartUpLogNotes(StartUpLog& log) : log_(log) {}
    void add(const std::string& line) override { log_.add(line); }

private:
    StartUpLog& log_;
};

// The audio engine's directory-load reader (MMAudioFileLoad) lets go of its file: an empty file
// name closes it. The engine is built after the library, before any scan runs.
class EngineLoadReader final : public library::ScanFileReader {
public:
    explicit EngineLoadReader(const std::unique_ptr<playback::AudioEngine>& engine)
        : engine_(engine) {}
    void releaseFile() override { engine_->setFileName(playback::EnginePlayer::FileLoad, ""); }

private:
    const std::unique_ptr<playback::AudioEngine>& engine_;
};

// Every scan voids the Dir#s the music picks hold: the category directory is rebuilt from the
// new Directory, with the artist ring emptied (CreateMusicCatDirectory), and so is the plain
// pick's table. The picks are built with automation, before any scan runs.
class MusicPicksReload final : public library::DirectoryReloadListener {
public:
    explicit MusicPicksReload(const std::unique_ptr<automation::CategoryPicks>& picks)
        : picks_(picks) {}
    void onDirectoryReloaded(const library::Directory&) override { picks_->directoryReloaded(); }

private:
    const std::unique_ptr<automation::CategoryPicks>& picks_;
};

// The first scan ends with the sound set-up, which begins with the interface unit's link: its
// codecs, its saved port or the search. The link is built after the library, before any scan.
class ProgramSoundSetUp final : public library::SoundSetUp {
public:
    explicit ProgramSoundSetUp(StationProgram& program) : program_(program) {}
    void setUpSoundDevices() override { program_.unitLink->startLink(); }

private:
    StationProgram& program_;
};

// Random play runs on the clock timers; the "Random List Play" box keeps what the scan decided
// for the window that shows it.
class ClockRandomPlay final : public library::RandomPlay {
public:
    explicit ClockRandomPlay(StationProgram& program) : program_(program) {}
    void setRandomListPlay(bool ticked, bool randomPlayOn) override {
        program_.randomListPlayTicked = ticked;
        program_.clockTimers->setRandomPlay(randomPlayOn);
    }

private:
    StationProgram& program_;
};

} // namespace

void StationProgram::buildLibrary() {
    auto& clock = services.clock;
    auto& timers = services.timers;
    auto& dialogs = services.dialogs;
    auto& log = *eventLog;
    auto& state = station->state;
    auto& directory = state.Directory;

    mover = std::make_unique<library::DeletedFilesMover>(paths.rootDir, log);
    folderListing = std::make_unique<library::FolderListingTest>(clock, services.dialogs);
    naming = std::make_unique<library::AudioFileNaming>(directory, numbers, usedNumbers, *mover,
                                                        inspector, clock, log);
    scheduleSlots = std::make_unique<PlayListSlots>(station->playList);
    checker = std::make_unique<library::CartChecker>(directory, *naming, *scheduleSlots, log, clock,
                                                     librarySettings, random);
    views = std::make_unique<library::SearchViews>(
        directory,
        library::SearchViewArrays{state.titleDirectory, state.textdirectory, state.titleListLower,
                                  state.titleListUpper, state.textListLower, state.textListUpper,
                                  state.runTimeList, state.titleList, state.textList},
        *checker, librarySettings);
    rotations =
        std::make_unique<library::CartRotations>(directory, *checker, log, librarySettings, random,
                                                 options->pathOf(OptionFile::CartRotations));
    scanNotes = std::make_unique<StartUpLogNotes>(*startUpLog);
    scanFileReader = std::make_unique<EngineLoadReader>(audioEngine);
    musicPicksReload = std::make_unique<MusicPicksReload>(picks);
    soundSetUp = std::make_unique<ProgramSoundSetUp>(*this);
    randomPlay = std::make_unique<ClockRandomPlay>(*this);
    if (!services.libraryWork)
        ownLibraryWork = std::make_unique<platform::ThreadWork>(timers, "library scan");
    platform::BackgroundWork& libraryWork =
        services.libraryWork ? *services.libraryWork : *ownLibraryWork;
    scan = std::make_unique<library::LibraryScan>(
        directory, *views, *checker, *rotations, *naming, numbers, *mover, log, dialogs, clock,
        timers, librarySettings,
        library::LibraryScan::Ports{*scanNotes, *scanFileReader, recorderState_, *scanCartWall_,
                                    *musicPicksReload, *soundSetUp, *randomPlay,
                                    libraryManagerLists(), libraryWork},
        library::LibraryScan::Places{paths.setupDir()});

    libraryFolder = std::make_unique<ScanFolder>(*scan);
    changes = std::make_unique<library::LibraryChanges>(
        directory, *views,
        library::SearchViewArrays{state.titleDirectory, state.textdirectory, state.titleListLower,
                                  state.titleListUpper, state.textListLower, state.textListUpper,
                                  state.runTimeList, state.titleList, state.textList},
        *checker, *rotations, *libraryFolder, recorderState_, libraryManagerLists(), log);
    playListListener =
        std::make_unique<playback::PlayListDirectoryListener>(station->playList, log);
    changes->addListener(*playListListener);
    updateCommands = std::make_unique<library::UpdateCommands>(
        *changes, *naming, directory, *libraryFolder, libraryManagerLists(), log, paths.rootDir);
    importFolder = std::make_unique<library::ImportFolder>(
        *changes, *updateCommands, *naming, *mover, directory, *libraryFolder, recorderState_,
        libraryManagerLists(), log, dialogs, timers, paths.rootDir);
    importFolder->schedulingPc = paths.schedulingPc();
}

void StationProgram::wireLibrary() {
    applyLibrarySettings();
    scan->schedulingPc = paths.schedulingPc();
    // The idle count of the main clock paces the update commands and the import.
    clockTimers->mainTasks().add("libraryIdleCheck", [this] {
        importFolder->mainClockTick(clockTimers->periodsThisTick());
    });
}

void StationProgram::applyLibrarySettings() {
    // The options the library reads while it runs (the console mode comes with the modes).
    librarySettings.startKillDate = setupOptions.chkStartKillDate;
    librarySettings.randomCartRotation = setupOptions.chkRandomCartRot;
    librarySettings.upperCaseSearch = setupOptions.chkUpperCase;
}

} // namespace kestrane::shell

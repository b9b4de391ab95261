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

} // namespace

void StationProgram::buildLibrary() {
    auto& clock = services.clock;
    auto& timers = services.timers;
    auto& dialogs = services.dialogs;
    auto& log = *eventLog;
    auto& state = station->state;
    auto& directory = state.Directory;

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

    libraryFolder = std::make_unique<ScanFolder>(*scan);
    standIn("recorders: the import waits for a recording, the old recorder panel keeps its cart");
    changes = std::make_unique<library::LibraryChanges>(
        directory, *views,
        library::SearchViewArrays{state.titleDirectory, state.textdirectory, state.titleListLower,
                                  state.titleListUpper, state.textListLower, state.textListUpper,
                                  state.runTimeList, state.titleList, state.textList},
        *checker, *rotations, *libraryFolder, noRecorder, log);
    playListListener =
        std::make_unique<playback::PlayListDirectoryListener>(station->playList, log);
    changes->addListener(*playListListener);
    updateCommands = std::make_unique<library::UpdateCommands>(*changes, *naming, directory,
                                                               *libraryFolder, log, paths.rootDir);
    importFolder = std::make_unique<library::ImportFolder>(
        *changes, *updateCommands, *naming, *mover, directory, *libraryFolder, noRecorder, log,
        dialogs, timers, paths.rootDir);
    importFolder->schedulingPc = paths.schedulingPc();
}

void StationProgram::wireLibrary() {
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
    scan->schedulingPc = paths.schedulingPc();
    scan->hooks.StartUpLog = [this](const std::string& line) { startUpLog->add(line); };
    scan->hooks.CreateMusicCatDirectory = [this] { categories->rebuild(station->state.Directory); };
    // The first scan ends with the sound set-up: the audio output was opened when the program
    // was built, so the set-up is done once the scan hands over.
    scan->hooks.setUpSoundDevices = [this] { soundSetUpFinished(); };
    // The idle count of the main clock paces the update commands and the import.
    clockTimers->mainTasks().add("libraryIdleCheck", [this] { importFolder->mainClockTick(); });
}

} // namespace kestrane::shell

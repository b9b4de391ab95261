// The setup screen's share of the station builder: the operating modes (built with the shell,
// which power-up and the setup file reach them through), the menu's and the setup screen's
// operations with the lock, the library search screen's keyboard and the mass rename.

#include "main/shell/StationProgram.h"

#include "main/library/LibrarySize.h"
#include "platform/Files.h"
#include "platform/SystemPaths.h"

namespace kestrane::shell {
namespace {

// Who acts on the modes while the program runs: the values go where power-up's go, the PC-only
// set-up redoes the audio chains, and a re-mapping ends the program the orderly way.
class ModesLink final : public ModeUsers {
public:
    explicit ModesLink(StationProgram& program) : p_(program) {}

    void modesChanged(const ModeValues& v) override { p_.applyModes(v); }
    void pcOnlyAudio() override {
        if (!p_.audioParameters)
            return;
        p_.audioParameters->setCodes({3, 3, 1, 3, 1, 3});
        p_.audioParameters->SetUpAudio(false);
    }
    void endProgram() override {
        p_.terminate();
        if (p_.setupScreen)
            p_.setupScreen->programEnded();
    }

private:
    StationProgram& p_;
};

// The interface unit and the on-air screen as the menu reaches them.
class SetupScreenLink final : public RecordSwitcherQuery,
                              public PlayModeSwitch,
                              public SetupFileChoice,
                              public LibraryEntry {
public:
    explicit SetupScreenLink(StationProgram& program) : p_(program) {}
    void askRecordSwitcherState() override {
        // The answer comes back through the link's replies; a closed port is passed over.
        if (p_.unitLink)
            p_.unitLink->Com1output("!RS ?!");
    }
    bool playListMode() const override { return p_.onAir && p_.onAir->playListMode(); }
    void choosePlayMode(bool playList) override {
        if (p_.onAir)
            p_.onAir->chooseMode(playList);
    }
    bool automationRunning() const override { return p_.engine && p_.engine->automationMode(); }
    void libraryFolderChosen(const std::string& folder) override {
        // The scan lists the new folder twice and loads it; its end unlocks the controls.
        p_.scan->libraryDir = folder;
        p_.checker->libraryDir = folder;
        p_.scan->listTwiceRequest = true;
        p_.scan->LoadDirectory(false);
    }
    void scheduleFileChosen(const std::string& file) override {
        p_.weekStore->setSchedFilePath(file);
        if (p_.weekFiles)
            p_.weekFiles->refresh();
    }
    std::string dialogStartFolder() const override { return p_.paths.programFilesRoot.string(); }
    void enterLibraryManager() override {
        if (p_.libraryManager)
            p_.libraryManager->enterFromScreenButton();
    }
    void reloadLibraryOnRequest() override { p_.scan->reloadDirectoryOnRequest(); }
    int filesInLibrary() const override {
        return library::GetNumberOfFilesInLibrary({p_.paths.rootDir, platform::systemDrive()});
    }

private:
    StationProgram& p_;
};

// The mass rename's reach into the library: the naming, the one door for changes and the
// library folder.
class RenameLink final : public library::RenameLibrary {
public:
    explicit RenameLink(StationProgram& program) : p_(program) {}
    library::DirectoryInfo
    ProcessAudioFileForDirectory(const std::filesystem::path& path) override {
        return p_.naming->ProcessAudioFileForDirectory(path);
    }
    void ZarviksUpdateDirectory(library::ChangeKind kind,
                                const library::DirectoryInfo& entry) override {
        p_.changes->ZarviksUpdateDirectory(kind, false, entry);
    }
    std::filesystem::path libraryDir() const override { return p_.libraryFolder->libraryDir(); }
    std::vector<std::string> libraryFileNames() const override {
        return platform::listRegularFiles(libraryDir());
    }

private:
    StationProgram& p_;
};

// The on-air screen's cart display as the search screen pages it.
class CartDisplayLink final : public library::CartDisplay {
public:
    explicit CartDisplayLink(StationProgram& program) : p_(program) {}
    bool cartDisplayIdle() const override {
        return p_.onAir->line(playback::OnAirScreen::kDirectory).play.idle();
    }
    void showCartDisplayEntry(int dirViewTop) override {
        p_.onAir->showCartDisplay(dirViewTop);
        if (p_.librarySettings.startKillDate)
            p_.checker->CheckStartKillDateDirectory(dirViewTop);
    }

private:
    StationProgram& p_;
};

struct SetupSurroundings {
    explicit SetupSurroundings(StationProgram& p) : screen(p), rename(p), display(p) {}
    SetupScreenLink screen;
    RenameLink rename;
    CartDisplayLink display;
};

} // namespace

void StationProgram::applyModes(const ModeValues& v) {
    // The recorder screen was made before the sound search chose PC-only operation.
    if (v.modePCOnly)
        timedRecorder->offerChoices(recording::kPcOnlyChoices);
    // Console mode: no random play after a scan, the cart search on a quiet reload, no start
    // and kill dates in the schedule reports.
    librarySettings.modeConsole = v.modeConsole;
    // Neither a PC without the unit nor a console station has a satellite receiver to switch to:
    // the air schedule offers no satellite hour.
    airScheduleScreen->settings.satelliteOffered = !v.modePCOnly && !v.modeConsole;
    // The test mode: extra diagnostics, the test schedules, the clock shift.
    timedRecordList->settings.testOn = v.testOn;
    hourLoader->testOn = v.testOn;
    upkeep->settings.testOn = v.testOn;
    closures->settings.testOn = v.testOn;
    auto unit = unitLink->settings();
    unit.testOn = v.testOn;
    unitLink->applySettings(unit);
    auto import = scheduleImport->settings;
    import.testOn = v.testOn;
    import.airProtect = v.airProtect;
    scheduleImport->applySettings(import);
    // On Air Protection: the hours loaded are tested.
    hourLoader->airProtect = v.airProtect;
    scheduleGrid->settings.airProtect = v.airProtect;
    eventManager->settings.airProtect = v.airProtect;
    // The automation engine reads the test mode, the protection and the two delays.
    auto& e = engine->settings;
    e.testOn = v.testOn;
    e.airProtect = v.airProtect;
    e.playShortAgain = v.playShortAgain;
    e.playStopTime = v.playStopTime;
    // The segue rule.
    startTimes->eomIntroExtro = v.eomIntroExtro == 1;
    voiceTracks->settings.classicIntroExtro = v.eomIntroExtro == 1;
    // Every player cuts the play-short time from the end of what it plays.
    scheduleGrid->settings.playShortAgainMs = v.playShortAgain;
    onAir->settings.playShortAgain = v.playShortAgain;
    ballGames->settings.playShortAgain = v.playShortAgain;
    liners->playShortAgain = v.playShortAgain;
    libraryManager->settings.playShortAgain = v.playShortAgain;
}

void StationProgram::buildModes() {
    auto link = std::make_shared<ModesLink>(*this);
    modesSurroundings_ = link;
    platform::ProcessControl& process = services.process ? *services.process : unsetProcess_;
    modes = std::make_unique<ModeSwitches>(
        *options, setupOptions, services.dialogs, *eventLog, process, *link,
        ModeSwitches::Places{paths.pcRole, values.os.osModern, platform::systemDrive(),
                             paths.localRootDir});
}

void StationProgram::buildSetupScreen() {
    auto surroundings = std::make_shared<SetupSurroundings>(*this);
    setupSurroundings_ = surroundings;
    setupScreen = std::make_unique<SetupScreen>(
        setupOptions, *options, *setupFile, *mainScreen, surroundings->screen, surroundings->screen,
        surroundings->screen, surroundings->screen, services.dialogs);
    setupScreen->settings = readSetupLockSettings(*options);
    searchKeyboard = std::make_unique<library::SearchKeyboard>(
        station->state.Directory, *views, *checker, librarySettings, surroundings->display);
    // A new day may put carts out of their dates: the marks are set again.
    clockTimers->sysTasks().add("chkStartKillDateClick",
                                [this] { searchKeyboard->applyDateMarks(); });
    massRename = std::make_unique<library::MassRename>(surroundings->rename, usedNumbers, *eventLog,
                                                       services.dialogs, services.timers);
}

} // namespace kestrane::shell

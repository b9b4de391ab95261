// The Library Manager in the station builder: the library it edits through the one door for
// directory changes, the music log's last-played look-ups, the main program's exit request and
// screen switch, and its preview player, a player of one deck of its own on the device
// the sound set-up assigns.

#include "main/shell/StationProgram.h"

#include "main/playback/OneDeckPlayer.h"
#include "platform/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace kestrane::shell {

// LibraryManagerLinks, which StationProgram.h declares, holds the classes below: they stay out
// of the anonymous namespace, as a class other files can name holds no type only this file can.

// The library as the manager reaches it.
class ManagerLibraryLink final : public librarymanager::ManagerLibrary {
public:
    explicit ManagerLibraryLink(StationProgram& p) : p_(p) {}

    const library::Directory& directory() const override { return p_.station->state.Directory; }
    std::filesystem::path libraryDir() const override { return p_.libraryFolder->libraryDir(); }
    library::DirectoryInfo
    ProcessAudioFileForDirectory(const std::filesystem::path& path) override {
        return p_.naming->ProcessAudioFileForDirectory(path);
    }
    library::DirectoryInfo AutoNameNewAudioFile(const std::filesystem::path& path) override {
        return p_.naming->AutoNameNewAudioFile(path);
    }
    // The manager looks a cart up right after it renamed or deleted the cart's file: the
    // look-up must not take that for a lost file to search the folder for.
    int FindDirectory(const std::string& cart) const override {
        const int pos = p_.checker->FindDirectoryEntry(cart);
        return pos >= 1 && pos <= p_.station->state.Directory.DirectoryCount ? pos : 0;
    }
    // The manager keeps its own lists in step after each change, so the change run leaves the
    // file lists alone, as the mass rename's does.
    void ZarviksUpdateDirectory(library::ChangeKind kind,
                                const library::DirectoryInfo& entry) override {
        p_.changes->ZarviksUpdateDirectory(kind, false, entry);
    }
    // A cart that shows on one of the on-air screen's player lines and is not idle there.
    bool cartOnAir(const std::string& cart) const override {
        if (!p_.onAir)
            return false;
        for (int k = 0; k < playback::OnAirScreen::kLines; ++k) {
            const auto& line = p_.onAir->line(k);
            if (!line.play.idle() && platform::trim(line.cart) == cart)
                return true;
        }
        return false;
    }

private:
    StationProgram& p_;
};

namespace {

// Days since 30 December 1899 (the music log's date-time) as "mm/dd/yyyy" and "hh:mm:ss".
librarymanager::LastPlay lastPlayOf(const automation::LastPlayed& found) {
    librarymanager::LastPlay out;
    out.songsAgo = found.recordsBack;
    if (found.recordsBack <= 0)
        return out;
    using namespace std::chrono;
    const double whole = std::floor(found.dateTime);
    const sys_days day = sys_days(year(1899) / December / 30) + days(static_cast<int>(whole));
    const year_month_day ymd(day);
    auto seconds = static_cast<long>(std::lround((found.dateTime - whole) * 86400.0));
    seconds = std::min<long>(seconds, 86399);
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    char time[16];
    std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", seconds / 3600 % 100, seconds / 60 % 60,
                  seconds % 60);
    out.date = date;
    out.time = time;
    return out;
}

} // namespace

class ManagerHistory final : public librarymanager::PlayHistory {
public:
    explicit ManagerHistory(StationProgram& p) : p_(p) {}
    librarymanager::LastPlay SongLastPlayed(const std::string& cart) override {
        return lastPlayOf(p_.musicLog->SongLastPlayed(cart));
    }
    librarymanager::LastPlay ArtistLastPlayed(const std::string& artist) override {
        return lastPlayOf(p_.musicLog->ArtistLastPlayed(artist));
    }

private:
    StationProgram& p_;
};

// What a cart picked in the library picker reaches: the new-event panel's boxes while it
// shows, else the scheduler's event manager, whose boxes are the ones the play-log display
// shows; and the on-air play list. The picker learns from each screen choice whether the
// play-log display shows (every screen but the air screen).
class PickerLinks final : public librarymanager::PickerTargets, public ScreenChoiceListener {
public:
    explicit PickerLinks(StationProgram& p) : p_(p) {}
    void fillEventManager(const schedules::EventFields& fields) override {
        if (p_.eventManager)
            p_.eventBoxes().fillExistingCart(fields);
    }
    void fillLogDisplay(const schedules::EventFields& fields) override {
        if (p_.eventManager)
            p_.eventManager->fillExistingCart(fields);
    }
    void screenChosen(const std::string& screen) override {
        if (p_.libraryPicker)
            p_.libraryPicker->setLogDisplayOpen(screen != "Air");
    }
    playback::EventTexts eventManagerEvent() const override {
        if (!p_.eventManager)
            return {};
        return schedules::eventTexts(p_.eventBoxes().fields);
    }
    bool loadEventAtSelectedLine(const playback::EventTexts& event) override {
        return p_.onAir && p_.onAir->loadEventAtLastLine(event);
    }

private:
    StationProgram& p_;
};

// The main program as the manager's menu and close request reach it. The exit request is
// answered on the main clock's next tick, which asks the exit question.
class LibraryManagerShell final : public librarymanager::ManagerShell {
public:
    explicit LibraryManagerShell(StationProgram& p) : p_(p) {}
    void requestExit() override {
        exitRequested = true;
        p_.clockTimers->wakeMainClock();
    }
    bool consoleMode() const override { return p_.modes->consoleMode(); }
    void showMainScreen(librarymanager::MainScreenChoice screen) override {
        p_.setupScreen->returnToMainWindow(screenName(screen));
    }
    static std::string screenName(librarymanager::MainScreenChoice screen) {
        switch (screen) {
        case librarymanager::MainScreenChoice::OnAir:
            return "Air";
        case librarymanager::MainScreenChoice::Scheduler:
            return "Schedule";
        case librarymanager::MainScreenChoice::Recorder:
            return "Recorder";
        case librarymanager::MainScreenChoice::Log:
            return "Log";
        }
        return "Air";
    }
    bool exitRequested = false;

private:
    StationProgram& p_;
};

// The preview: a player of one deck of its own.
class LibraryPreview final : public librarymanager::PreviewPlayer {
public:
    LibraryPreview(platform::audio::AudioSystem& system, platform::TimerService& timers)
        : player_(system, 20, &timers) {}

    bool load(const std::filesystem::path& file, std::function<void(bool)> done) override {
        return player_.load(file, std::move(done));
    }
    void unload() override { player_.unload(); }
    std::int64_t lengthMs() const override { return player_.lengthMs(); }
    void setEndBeforeEnd(std::int64_t ms) override { player_.setEndBeforeEndMs(ms); }
    void playFrom(std::int64_t ms) override { player_.playFrom(ms); }
    void playFromBeforeEnd(std::int64_t ms) override { player_.playFromBeforeEnd(ms); }
    void stop() override { player_.stop(); }
    bool playing() const override { return player_.playing(); }
    std::int64_t positionMs() const override { return player_.positionMs(); }

    bool setDevice(int device) { return player_.setDevice(device); }
    void close() { player_.close(); }

private:
    playback::OneDeckPlayer player_;
};

// The preview's device, which the sound set-up's player devices hand on (the other players are
// the sound set-up's own), the shutdown's stop of the manager and the library's reload of its
// lists. Made before the sound set-up, the shutdown and the library that hold it; the preview
// is made with the manager, once the audio system exists.
class LibraryManagerLinks final : public PlayerDevices,
                                  public LibraryManagerControl,
                                  public library::LibraryManagerLists {
public:
    explicit LibraryManagerLinks(StationProgram& p)
        : library(p), history(p), shell(p), picker(p), p_(p) {}

    bool setMainPlayerDevice(int) override { return true; }
    bool setPcInformationPlayerDevice(int) override { return true; }
    bool setPreviewPlayerDevice(int device) override {
        return !preview || preview->setDevice(device);
    }
    bool setPhonePlayerDevice(int) override { return true; }
    void stopLibraryPreview() override {
        if (p_.libraryManager)
            p_.libraryManager->CloseEditor();
        if (preview)
            preview->unload();
    }
    // Nothing is listed before the manager is built (the first scan comes later, on the main
    // clock's first tick).
    void reloadLibraryFileList() override { p_.reloadLibraryManagerLists(); }
    void stopLibraryManager() override {
        if (p_.libraryManager)
            p_.libraryManager->stop();
        if (preview)
            preview->close();
    }

    ManagerLibraryLink library;
    ManagerHistory history;
    LibraryManagerShell shell;
    PickerLinks picker;
    std::unique_ptr<LibraryPreview> preview;

private:
    StationProgram& p_;
};

void StationProgram::makeLibraryManagerLinks() {
    auto links = std::make_shared<LibraryManagerLinks>(*this);
    libraryManagerLinks_ = links.get();
    libraryManagerSurroundings_ = std::move(links);
}

PlayerDevices& StationProgram::playerDevices() {
    return *libraryManagerLinks_;
}

LibraryManagerControl& StationProgram::libraryManagerControl() {
    return *libraryManagerLinks_;
}

library::LibraryManagerLists& StationProgram::libraryManagerLists() {
    return *libraryManagerLinks_;
}

void StationProgram::buildLibraryManager() {
    auto& s = *libraryManagerLinks_;
    s.preview = std::make_unique<LibraryPreview>(*audioSystem, services.timers);
    libraryManager = std::make_unique<librarymanager::LibraryManager>(
        s.library, s.history, s.shell, *s.preview, *eventLog, services.dialogs, paths.rootDir,
        usedNumbers);
    libraryManager->settings.modeFileFound = paths.modeFileFound != 0;
    libraryPicker = std::make_unique<librarymanager::LibraryPicker>(station->state.Directory,
                                                                    s.picker, services.dialogs);
    mainScreen->addScreenListener(s.picker);
    // The manager's close asks for the exit; the main clock's next tick asks the question and,
    // on Yes, ends the program after its shutdown.
    clockTimers->mainTasks().add("exitRequested", [this] {
        auto& shell = libraryManagerLinks_->shell;
        if (!shell.exitRequested)
            return;
        shell.exitRequested = false;
        if (closeQuery() && setupScreen)
            setupScreen->programEnded();
    });
}

void StationProgram::dropLibraryManager() {
    libraryPicker.reset();
    libraryManager.reset();
    if (libraryManagerLinks_)
        libraryManagerLinks_->preview.reset();
}

void StationProgram::reloadLibraryManagerLists() {
    if (libraryPicker)
        libraryPicker->refresh();
    if (!libraryManager)
        return;
    libraryManager->audioFilesFolder = libraryFolder->libraryDir();
    libraryManager->reloadLists();
}

} // namespace kestrane::shell

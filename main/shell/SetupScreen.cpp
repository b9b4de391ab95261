#include "main/shell/SetupScreen.h"

#include "main/shell/PowerUp.h"
#include "platform/Text.h"

#include <filesystem>

namespace kestrane::shell {

namespace setupTexts {
const char* const kHelpQuestion =
    "MESSAGE\n\r\n\rWould you like to go to the Help Center on the Velmora website ?\n\r\n\r"
    "Support includes the Operations Manual, Application notes,\n\rVideo tutorials and much "
    "more.\n\r\n\r";

std::string aboutText() {
    return std::string("ABOUT KESTRANE-OMBRIX\n\r\n\r") + kVersionText +
           "\n\rDate: " + kVersionDate +
           "\n\r\n\r"
           "Kestrane-Ombrix on-air automation.\n\r"
           "Copyright Velmora. All rights reserved.\n\r"
           "This program is licensed to the station it is installed at.\n\r"
           "Support: the Help Center on the Velmora website.\n\r\n\r";
}
} // namespace setupTexts

SetupLockSettings readSetupLockSettings(const OptionStore& store) {
    SetupLockSettings s;
    std::vector<std::string> lines =
        store.readLines(OptionFile::SetupMasterCodes)
            .value_or(OptionStore::defaultLines(OptionFile::SetupMasterCodes));
    for (const std::string& line : lines) {
        // Only hash forms count: a plain line would be a password in clear text.
        const SetupPassword code = SetupPassword::fromStored(line);
        if (code.locked() && !code.needsRewrite())
            s.masterCodes.push_back(code);
    }
    s.helpAddress = store.readText(OptionFile::HelpAddress);
    return s;
}

SetupScreen::SetupScreen(SetupOptions& options, OptionStore& store, SetupFile& setupFile,
                         MainScreen& screen, RecordSwitcherQuery& unit, PlayModeSwitch& playMode,
                         SetupFileChoice& folderChoice, LibraryEntry& library,
                         platform::Dialogs& dialogs)
    : options_(options), store_(store), setupFile_(setupFile), screen_(screen), unit_(unit),
      playMode_(playMode), folderChoice_(folderChoice), library_(library), dialogs_(dialogs) {}

void SetupScreen::loadDirectoryLabel() {
    library_.reloadLibraryOnRequest();
}

void SetupScreen::changeAudioDirectory() {
    const auto file =
        dialogs_.chooseFile("Change Audio Directory", folderChoice_.dialogStartFolder());
    if (!file) {
        dialogs_.message("No File Selected!");
        return;
    }
    // The whole folder that holds the file, whatever its name holds (a "." included).
    const std::string folder = std::filesystem::path(*file).parent_path().string();
    options_.libraryDir = folder;
    options_.libraryDirCopy = folder;
    showLibraryFolder();
    folderChoice_.libraryFolderChosen(folder);
}

void SetupScreen::browseScheduleFile() {
    const auto file = dialogs_.chooseFile("Browse", folderChoice_.dialogStartFolder());
    if (!file) {
        dialogs_.message("No File Selected!");
        return;
    }
    options_.schedFilePath = *file;
    options_.schedFilePathCopy = *file;
    view_->showSchedulePath(*file);
    folderChoice_.scheduleFileChosen(*file);
}

void SetupScreen::chooseScreen(const std::string& screen) {
    view_->showMainMenu(false);
    if (screen == "Recorder") {
        unit_.askRecordSwitcherState();
        // The start-up is over once the operator leaves for the recorder.
        store_.remove(OptionFile::OpeningOmbrix);
    }
    currentScreen_ = screen;
    // The air screen is never written: the file keeps the last other screen.
    screen_.screenChosen(screen);
}

void SetupScreen::returnToMainWindow(const std::string& screen) {
    // The main window makes the choice as its screen buttons do; with no window attached (a
    // program without screens) the choice is made here.
    if (view_ == &noView_)
        chooseScreen(screen);
    else
        view_->showMainWindowOn(screen);
}

void SetupScreen::openLibrary() {
    currentScreen_ = "Library";
    store_.remove(OptionFile::OpeningOmbrix);
    view_->showMainMenu(false);
    library_.enterLibraryManager();
    view_->showLibraryWindow();
}

void SetupScreen::showAbout() {
    view_->showMainMenu(false);
    dialogs_.message(setupTexts::aboutText());
}

void SetupScreen::offerHelp() {
    view_->showMainMenu(false);
    if (dialogs_.ask(setupTexts::kHelpQuestion) && !settings.helpAddress.empty())
        view_->openAddress(settings.helpAddress);
}

void SetupScreen::showLibraryFolder() {
    view_->showLibraryFolder(options_.libraryDir,
                             "[" + std::to_string(platform::utf8Length(options_.libraryDir)) + "]");
}

void SetupScreen::reportLibraryPath() {
    dialogs_.message(
        "Path to Audio Directory: " + options_.libraryDir + "\n\r" +
        "Length of Path: " + std::to_string(platform::utf8Length(options_.libraryDir)) + "\n\r");
}

void SetupScreen::reportLibraryFileCount() {
    dialogs_.message("The number of audio files in the Library = " +
                     std::to_string(library_.filesInLibrary()));
}

void SetupScreen::setupButtonPressed() {
    view_->showMainMenu(false);
    if (options_.setupPassword.locked()) {
        passwordPanelShown_ = true;
        view_->showPasswordPanel(true);
    } else {
        openSetupScreen();
    }
    showLibraryFolder();
    view_->showSchedulePath(options_.schedFilePath);
}

void SetupScreen::openSetupScreen() {
    passwordPanelShown_ = false;
    view_->showPasswordPanel(false);
    setupShown_ = true;
    view_->showPasswordBox(options_.setupPassword.locked());
    view_->showPlayModeCaption(playModeCaption());
    view_->showSetupScreen(true);
}

bool SetupScreen::passwordByPicture(std::string_view typed) {
    const bool accepted = !options_.setupPassword.locked() || options_.setupPassword.matches(typed);
    if (accepted) {
        openSetupScreen();
        return true;
    }
    // The key that closes the message must not reach the password box again.
    view_->focusHiddenButton();
    dialogs_.message(setupTexts::kIncorrectByPicture);
    passwordPanelShown_ = false;
    view_->showPasswordPanel(false);
    return false;
}

bool SetupScreen::passwordByEnter(std::string_view typed) {
    bool accepted = !options_.setupPassword.locked() || options_.setupPassword.matches(typed);
    for (const SetupPassword& code : settings.masterCodes)
        accepted = accepted || code.matches(typed);
    if (accepted) {
        openSetupScreen();
        return true;
    }
    // The panel stays open for another try; its box is emptied. The focus leaves the box first:
    // the Enter that closes the message would otherwise be taken as another wrong password.
    view_->focusHiddenButton();
    dialogs_.message(setupTexts::kIncorrectByEnter);
    view_->showPasswordPanel(true);
    return false;
}

void SetupScreen::closeSetup(const PasswordBoxEntry& box, SetupFile::Caller caller) {
    setupShown_ = false;
    view_->showSetupScreen(false);
    if (box.edited) {
        options_.setupPassword = SetupPassword::fromTyped(box.text);
        // The operator's choice replaces a password file that was refused as damaged.
        options_.setupPasswordRefused = false;
    }
    view_->showPasswordBox(options_.setupPassword.locked());
    // A failure is the setup file's to report; the screen closes anyway.
    setupFile_.SaveSetupInfo(caller);
}

std::string SetupScreen::playModeCaption() const {
    // The button names the mode a click switches to.
    return playMode_.playListMode() ? "CART MACHINES" : "PLAY LIST";
}

void SetupScreen::togglePlayMode() {
    if (playMode_.automationRunning())
        return;
    const bool toList = !playMode_.playListMode();
    options_.radManualList = toList;
    options_.radManualLoad = !toList;
    playMode_.choosePlayMode(toList);
    view_->showPlayModeCaption(playModeCaption());
}

} // namespace kestrane::shell

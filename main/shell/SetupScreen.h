#pragma once

#include "main/shell/MainScreen.h"
#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "main/shell/SetupPassword.h"
#include "platform/Dialogs.h"

#include <string>
#include <string_view>
#include <vector>

// The main menu's operations and the way into the setup screen pnlOptions: the screen buttons
// (which remember the screen in "Opening Screen"), LIBRARY, ABOUT, HELP, the play-mode button,
// and SETUP with its password lock. The lock is kept only as a salted hash; the two master
// codes of the maker's support are hashes in the settings too, so no password stands in clear
// text anywhere.
namespace kestrane::shell {

// What the lock and the menu read of the options: the master codes (hash forms), accepted
// through the Enter key only, and the address of the maker's online help page.
struct SetupLockSettings {
    std::vector<SetupPassword> masterCodes;
    std::string helpAddress;
};
// From "Setup Master Codes" and "Help Address.txt" (their catalogue defaults when missing).
SetupLockSettings readSetupLockSettings(const OptionStore& store);

// The interface unit as the screen change reaches it: the record switcher's state asked for
// ("!RS ?!") when the recorder screen opens. A failure is passed over.
class RecordSwitcherQuery {
public:
    virtual ~RecordSwitcherQuery() = default;
    virtual void askRecordSwitcherState() = 0;
};

// The play mode as the on-air screen holds it, and whether automation runs (the mode stays
// while it does).
class PlayModeSwitch {
public:
    virtual ~PlayModeSwitch() = default;
    virtual bool playListMode() const = 0;
    virtual void choosePlayMode(bool playList) = 0;
    virtual bool automationRunning() const = 0;
};

// The setup screen's password box enterpasswordbox as the operator left it. It never shows the
// password: while locked it is empty with a placeholder, so a box closed untouched keeps the
// lock, an emptied box removes it and a typed text becomes the new password.
struct PasswordBoxEntry {
    bool edited = false;
    std::string text;
};

// What the setup screen's file dialogs choose: the library folder, which the scan takes and
// loads again (once loaded, the main controls unlock), and the week-schedule file that loads
// and saves then use.
class SetupFileChoice {
public:
    virtual ~SetupFileChoice() = default;
    virtual void libraryFolderChosen(const std::string& folder) = 0;
    virtual void scheduleFileChosen(const std::string& file) = 0;
    // The folder the file dialog starts in.
    virtual std::string dialogStartFolder() const = 0;
};

// The Library Manager as the LIBRARY buttons open it: its search emptied and every cart listed.
// The setup screen's "Load Directory" label: asked first, then the library folder reloaded
// quietly (`LoadOnlyDirectory`).
class LibraryEntry {
public:
    virtual ~LibraryEntry() = default;
    virtual void enterLibraryManager() = 0;
    virtual void reloadLibraryOnRequest() = 0;
    // The number of files in the folder "Path to Library.txt" names; -1 when that file is
    // missing or the folder cannot be listed.
    virtual int filesInLibrary() const = 0;
};

// What the menu and the setup screen show. Does nothing until the main window attaches.
class SetupScreenView {
public:
    virtual ~SetupScreenView() = default;
    virtual void showMainMenu(bool /*shown*/) {}
    // The password panel passwordpnl, with its box passwordbox emptied.
    virtual void showPasswordPanel(bool /*shown*/) {}
    // The setup screen pnlOptions on its page "Basic Setup".
    virtual void showSetupScreen(bool /*shown*/) {}
    // audiofiledirmemo and dirlengthpnl ("[" + length + "]").
    virtual void showLibraryFolder(const std::string& /*folder*/,
                                   const std::string& /*lengthText*/) {}
    // schedpathmemo: the week-schedule file.
    virtual void showSchedulePath(const std::string& /*file*/) {}
    // enterpasswordbox: empty, with a placeholder while `locked`.
    virtual void showPasswordBox(bool /*locked*/) {}
    // The caption of the play-mode button pnlOptionsPlayList.
    virtual void showPlayModeCaption(const std::string& /*caption*/) {}
    // The library window in front in place of the main window and the recorder screen, the
    // opening panel hidden.
    virtual void showLibraryWindow() {}
    // The main window shown in front on one of its screens ("Air", "Schedule", "Log",
    // "Recorder"), chosen as its own screen buttons choose it.
    virtual void showMainWindowOn(const std::string& /*screen*/) {}
    // The maker's online help page opened in the desktop's browser.
    virtual void openAddress(const std::string& /*address*/) {}
    // The program has run its shutdown steps and is to end (a scheduling PC re-mapped).
    virtual void programEnded() {}
    // The keyboard focus moved to the hidden button focusbtn, away from the password box.
    virtual void focusHiddenButton() {}
};

namespace setupTexts {
inline constexpr const char* kIncorrectByPicture = "Incorrect password.";
inline constexpr const char* kIncorrectByEnter =
    "Incorrect password. Please enter the password again";
extern const char* const kHelpQuestion;
std::string aboutText();
} // namespace setupTexts

class SetupScreen {
public:
    SetupScreen(SetupOptions& options, OptionStore& store, SetupFile& setupFile, MainScreen& screen,
                RecordSwitcherQuery& unit, PlayModeSwitch& playMode, SetupFileChoice& folderChoice,
                LibraryEntry& library, platform::Dialogs& dialogs);

    void attachView(SetupScreenView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    SetupLockSettings settings;

    // `currentScreen`: "Air", "Schedule", "Log", "Recorder" or "Library".
    const std::string& currentScreen() const { return currentScreen_; }
    bool setupShown() const { return setupShown_; }
    bool passwordPanelShown() const { return passwordPanelShown_; }

    // schedpnlbtnClick: "Air", "Schedule", "Log" or "Recorder" chosen. Every screen but the
    // air screen is remembered in "Opening Screen"; the recorder asks the unit for the record
    // switcher and the start-up marker goes.
    void chooseScreen(const std::string& screen);
    // Back from the Library Manager: the main window shown on that screen.
    void returnToMainWindow(const std::string& screen);
    // exitpnlbtnClick, and the recorder screen's LIBRARY: to the library window, its list of
    // every cart.
    void openLibrary();
    // aboutpnlbtnClick.
    void showAbout();
    // helppnlbtnClick: the help page opened when the operator says so.
    void offerHelp();
    // setuppnlbtnClick: the setup screen, or the password panel while locked.
    void setupButtonPressed();
    // Image28Click: the typed text against the stored password only.
    bool passwordByPicture(std::string_view typed);
    // passwordboxKeyUp with Enter: the stored password or one of the master codes.
    bool passwordByEnter(std::string_view typed);
    // Image18Click: the setup screen closes, the password box decides the lock, and the setup
    // is saved. The program's own close (`caller` Close) shows a failure without waiting.
    void closeSetup(const PasswordBoxEntry& box,
                    SetupFile::Caller caller = SetupFile::Caller::Operator);
    // pnlOptionsPlayListClick: the other play mode, unless automation runs.
    void togglePlayMode();
    std::string playModeCaption() const;
    // The folder of the library shown.
    void showLibraryFolder();
    // A click on the library folder (audiofiledirmemoClick): the folder and its length told.
    void reportLibraryPath();
    // A click on the library size (Label662Click): the files the library folder holds now.
    void reportLibraryFileCount();
    // "Change Audio Directory" (pnlKN4SchedPathClick): the folder of a file the operator picks
    // becomes the library folder and the library is loaded again.
    void changeAudioDirectory();
    // The setup screen's "Load Directory" label (Label792Click): asked, then reloaded quietly.
    void loadDirectoryLabel();
    // The schedule path's "Browse" (pnlKN4SchedPathClick): the file the operator picks becomes
    // the week-schedule file (and the import window's copy of its name).
    void browseScheduleFile();
    // The shutdown has run: the window ends the program.
    void programEnded() { view_->programEnded(); }

private:
    void openSetupScreen();

    SetupOptions& options_;
    OptionStore& store_;
    SetupFile& setupFile_;
    MainScreen& screen_;
    RecordSwitcherQuery& unit_;
    PlayModeSwitch& playMode_;
    SetupFileChoice& folderChoice_;
    LibraryEntry& library_;
    platform::Dialogs& dialogs_;
    SetupScreenView noView_;
    SetupScreenView* view_ = &noView_;
    std::string currentScreen_ = "Air";
    bool setupShown_ = false;
    bool passwordPanelShown_ = false;
};

} // namespace kestrane::shell

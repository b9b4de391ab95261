/*
 * Drives the setup screen against fakes and a temporary data folder, and checks the password lock,
 * the remembered screen, the play mode, help and the audio directory. The fixture builds the setup
 * file, the main screen and the setup screen over one shared options object and one option store,
 * so an effect can be read back from the options, the view, the dialogs or the files on disk. A
 * test first sets the stored state or queues dialog answers, then calls the screen, then looks at
 * those records. With a lock set, the button press must come before the password, which then opens
 * the screen.
 */
#include "main/shell/SetupScreen.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <random>

namespace setupscreentest {

namespace {

namespace fs = std::filesystem;
using namespace kestrane::shell;
using testsupport::TempDataRoot;

// One object stands in for seven interfaces, so the setup file, the main screen and the setup
// screen all see the same state. Calls a test cares about are kept in lists or counters, and the
// others do nothing or return a fixed value.
struct Station final : OperatingModes,
                       RunningState,
                       UnitStatus,
                       RecordSwitcherQuery,
                       PlayModeSwitch,
                       SetupFileChoice,
                       LibraryEntry {
    void SetupForCompileOption(int) override {}
    void SetupForTest(int) override {}
    void SetApplicationPriority(int) override {}
    bool consoleMode() const override { return false; }
    // Shares its flag with automationRunning(), so a test turns automation on for both interfaces
    // with one assignment.
    bool automationMode() const override { return automating; }
    bool audioEngineShowing() const override { return false; }
    bool present() const override { return false; }
    std::string switcherState() const override { return {}; }
    std::string switcherChannel() const override { return {}; }
    void askRecordSwitcherState() override { sent.push_back("!RS ?!"); }
    bool playListMode() const override { return playList; }
    // Stores the mode that playListMode() returns, so a second toggle starts from the result of
    // the first.
    void choosePlayMode(bool list) override { playList = list; }
    bool automationRunning() const override { return automating; }

    void libraryFolderChosen(const std::string& folder) override { folders.push_back(folder); }
    void scheduleFileChosen(const std::string& file) override { scheduleFiles.push_back(file); }
    std::string dialogStartFolder() const override { return "/start"; }
    void enterLibraryManager() override { ++libraryEntries; }
    void reloadLibraryOnRequest() override { ++reloads; }
    int filesInLibrary() const override { return libraryFiles; }

    bool automating = false;
    bool playList = true;
    std::vector<std::string> folders;
    std::vector<std::string> scheduleFiles;
    std::vector<std::string> sent;
    int libraryEntries = 0;
    int reloads = 0;
    int libraryFiles = -1;
};

// The flags keep just the latest call, while the opened addresses pile up. Assigning an empty View
// clears the records in place, so the screen stays attached to the same object.
struct View final : SetupScreenView {
    void showPasswordPanel(bool shown) override { passwordPanel = shown; }
    void showSetupScreen(bool shown) override { setup = shown; }
    void showPasswordBox(bool locked) override { boxLocked = locked; }
    void openAddress(const std::string& a) override { opened.push_back(a); }
    bool passwordPanel = false, setup = false, boxLocked = false;
    std::vector<std::string> opened;
};

class SetupScreenTest : public ::testing::Test {
protected:
    // The folders must exist before the empty setup file can be written, and that file is there
    // before LoadSetupInfo runs. The view is attached last, so the tests start from a fully set up
    // screen.
    SetupScreenTest() {
        fs::create_directories(store.setupFolder());
        fs::create_directories(tmp.dataRoot() / "Library");
        TempDataRoot::writeFile(store.pathOf(OptionFile::SetupFile), "");
        setupFile.LoadSetupInfo({});
        screen.settings = readSetupLockSettings(store);
        screen.attachView(view);
    }
    // The stored password as power-up would load it.
    void store_password(const std::string& plain) {
        // Changes the options in memory and writes no file, so a password file found later in a
        // test comes from closeSetup().
        options.setupPassword = SetupPassword::fromTyped(plain, 1000);
    }
    // Every file under the temporary folder, as bytes.
    std::string allFiles() const {
        // The line break after each file keeps the end of one and the start of the next from
        // forming a match that neither holds. A file that cannot be read adds an empty line.
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
            if (e.is_regular_file())
                all += platform::readFile(e.path()).value_or("") + "\n";
        return all;
    }

    // Members are built in this order and destroyed in reverse: the folder comes before the store
    // that takes its paths, and the screen comes last because it is built from nearly all the
    // others.
    TempDataRoot tmp;
    OptionStore store{{tmp.dataRoot(), tmp.dataRoot(), tmp.systemDrive(), tmp.path()}};
    SetupOptions options;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 10, 9, 0, 0)};
    std::mt19937 random{1};
    Station station;
    SetupFile setupFile{store, dialogs, log, options, station, station};
    MainScreen main{options, store, tmp.dataRoot(), true, station, random, clock};
    View view;
    SetupScreen screen{options, store,   setupFile, main,   station,
                       station, station, station,   dialogs};
};

TEST_F(SetupScreenTest, BlankPasswordOpensAtOnce) {
    // Three spaces count as no password, the same as an empty text.
    for (const char* stored : {"", "   "}) {
        options.setupPassword = SetupPassword::fromTyped(stored, 1000);
        // Without the reset, the second pass could succeed on the flag left by the first.
        view = {};
        screen.setupButtonPressed();
        EXPECT_TRUE(view.setup) << "'" << stored << "'";
        EXPECT_FALSE(view.passwordPanel);
        EXPECT_TRUE(screen.setupShown());
    }
}

TEST_F(SetupScreenTest, PasswordsComparedTrimmedAndUpperCasedMasterCodesByEnterOnly) {
    // byEnter selects passwordByEnter() or passwordByPicture(). An empty shown means that no
    // dialog may appear.
    struct Case {
        const char* typed;
        bool byEnter;
        bool opens;
        const char* shown; // "" nothing
    };
    const Case cases[] = {
        {"ABC", false, true, ""},
        {"ABC", true, true, ""},
        {" abc", true, true, ""},
        {"abd", false, false, setupTexts::kIncorrectByPicture},
        {"abd", true, false, setupTexts::kIncorrectByEnter},
        {"wolk", true, true, ""},
        {"wolk", false, false, setupTexts::kIncorrectByPicture},
        {"porv927", true, true, ""},
        {"PORV927 ", false, false, setupTexts::kIncorrectByPicture},
    };
    // The trailing space is deliberate: the typed " abc" and "ABC" must both match it, so trimming
    // and upper-casing apply to the stored and the typed side alike.
    store_password("abc ");
    for (const auto& c : cases) {
        dialogs.shown.clear();
        view = {};
        screen.setupButtonPressed();
        // Fatal on failure, because the password calls below mean nothing unless the panel is up
        // and the setup screen still closed.
        ASSERT_TRUE(view.passwordPanel) << c.typed;
        ASSERT_FALSE(view.setup);
        const bool opened =
            c.byEnter ? screen.passwordByEnter(c.typed) : screen.passwordByPicture(c.typed);
        EXPECT_EQ(opened, c.opens) << c.typed << (c.byEnter ? " Enter" : " picture");
        EXPECT_EQ(view.setup, c.opens) << c.typed;
        if (*c.shown)
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.shown}) << c.typed;
        else
            EXPECT_TRUE(dialogs.shown.empty()) << c.typed;
        // A wrong password by Enter leaves the panel open for another try; by the picture it
        // closes.
        if (!c.opens) {
            EXPECT_EQ(view.passwordPanel, c.byEnter) << c.typed;
        }
        // The master codes never become the password.
        EXPECT_TRUE(options.setupPassword.matches("ABC"));
    }
}

// The first value given to closeSetup() tells whether the box was touched, and the second is its
// text. That flag separates {false, ""}, which keeps the lock, from {true, ""}, which removes it.
TEST_F(SetupScreenTest, PasswordBoxUntouchedKeepsTheLockEmptiedRemovesItTypedSetsIt) {
    store_password("abc");
    screen.setupButtonPressed();
    ASSERT_TRUE(screen.passwordByEnter("abc"));
    EXPECT_TRUE(view.boxLocked) << "the box shows a placeholder, never the password";
    screen.closeSetup({false, ""});
    EXPECT_TRUE(options.setupPassword.matches("abc"));
    // The file holds the stored form, so it is read back through fromStored() and compared by
    // matches(), never as plain text.
    const std::string kept = *store.readFirstLine(OptionFile::SetupPassword);
    EXPECT_TRUE(SetupPassword::fromStored(kept).matches("ABC"));

    screen.setupButtonPressed();
    ASSERT_TRUE(screen.passwordByPicture("ABC"));
    screen.closeSetup({true, ""});
    EXPECT_FALSE(options.setupPassword.locked());
    // The fallback "?" tells a missing file from one whose first line is blank: removing the lock
    // must leave the file there with an empty line.
    EXPECT_EQ(store.readFirstLine(OptionFile::SetupPassword).value_or("?"), "");
    view = {};
    screen.setupButtonPressed();
    EXPECT_TRUE(view.setup) << "no lock: the screen opens at once";

    // The new password is typed in mixed case and matched below in lower case, so the form written
    // to the file keeps the case-blind comparison.
    screen.closeSetup({true, "Studio7"});
    EXPECT_TRUE(view.boxLocked);
    EXPECT_TRUE(SetupPassword::fromStored(*store.readFirstLine(OptionFile::SetupPassword))
                    .matches("studio7"));
    // No file holds a password in clear text.
    const std::string files = allFiles();
    // find() is case-sensitive, so the new password is looked for both as typed and upper-cased.
    for (const char* clear : {"Studio7", "STUDIO7", "WOLK", "PORV927", "ABC"})
        EXPECT_EQ(files.find(clear), std::string::npos) << clear;
}

TEST_F(SetupScreenTest, ScreenButtonsRememberEveryScreenButTheAirScreen) {
    struct Case {
        const char* screen;
        const char* written; // "Opening Screen" afterwards
    };
    const Case cases[] = {
        {"Schedule", "Schedule"}, {"Air", "Schedule"},      {"Log", "Log"},
        {"Air", "Log"},           {"Recorder", "Recorder"},
    };
    // The rows share one store and depend on their order: "Air" leaves the name written by the row
    // before it, "Schedule" the first time and "Log" the second.
    for (const auto& c : cases) {
        screen.chooseScreen(c.screen);
        EXPECT_EQ(screen.currentScreen(), c.screen);
        EXPECT_EQ(store.readFirstLine(OptionFile::OpeningScreen).value_or("<none>"), c.written)
            << c.screen;
    }
    // Only the recorder asks the unit for the record switcher.
    EXPECT_EQ(station.sent, std::vector<std::string>{"!RS ?!"});
}

TEST_F(SetupScreenTest, RecorderAndLibraryEndTheStartUpMarker) {
    // The marker is set first, so that its absence after openLibrary() shows a removal and not a
    // file that was never there.
    ASSERT_TRUE(store.setMarker(OptionFile::OpeningOmbrix, true));
    screen.openLibrary();
    EXPECT_EQ(screen.currentScreen(), "Library");
    EXPECT_EQ(station.libraryEntries, 1) << "the Library Manager lists every cart again";
    EXPECT_FALSE(store.exists(OptionFile::OpeningOmbrix));
    EXPECT_FALSE(store.exists(OptionFile::OpeningScreen)) << "the shutdown writes it";
}

// The caption names the mode a press would switch to: with the play list active it reads "CART
// MACHINES", and after the toggle "PLAY LIST". The manual load and manual list options follow the
// mode.
TEST_F(SetupScreenTest, PlayModeTogglesOnlyWhileAutomationIsOff) {
    EXPECT_EQ(screen.playModeCaption(), "CART MACHINES");
    screen.togglePlayMode();
    EXPECT_FALSE(station.playList);
    EXPECT_TRUE(options.radManualLoad);
    EXPECT_EQ(screen.playModeCaption(), "PLAY LIST");
    station.automating = true;
    // With automation on, the press leaves the mode as it was, so playList is still false from the
    // first toggle.
    screen.togglePlayMode();
    EXPECT_FALSE(station.playList);
    station.automating = false;
    screen.togglePlayMode();
    EXPECT_TRUE(station.playList);
    EXPECT_TRUE(options.radManualList);
}

TEST_F(SetupScreenTest, HelpOpensTheAddressOfTheSettingsOnYes) {
    // The answers are used up in order: No for the first offer, Yes for the second.
    dialogs.answers = {false, true};
    screen.offerHelp();
    EXPECT_TRUE(view.opened.empty());
    screen.offerHelp();
    EXPECT_EQ(view.opened, std::vector<std::string>{"https://www.velmora.example/help-center"});
    EXPECT_EQ(dialogs.texts().back(), setupTexts::kHelpQuestion);
    screen.showAbout();
    // rfind() with position 0 can match just at the start, so this checks how the text begins and
    // leaves its rest open.
    EXPECT_EQ(dialogs.texts().back().rfind("ABOUT KESTRANE-OMBRIX\n\r\n\rVer 2.00.1\n\rDate: "
                                           "9-21-2017\n\r\n\r",
                                           0),
              0u);
}

TEST_F(SetupScreenTest, ChangeAudioDirectoryTakesTheWholeFolderOfTheChosenFile) {
    // The first entry is a cancelled file choice. The second has a dot and a space in its folder
    // name, so cutting the path at the first dot or blank would give a wrong folder.
    dialogs.files = {std::nullopt, std::string("/music/v1.2 library/song.wav")};
    screen.changeAudioDirectory();
    EXPECT_EQ(dialogs.texts().back(), "No File Selected!");
    EXPECT_TRUE(station.folders.empty());
    screen.changeAudioDirectory();
    EXPECT_EQ(options.libraryDir, "/music/v1.2 library");
    EXPECT_EQ(station.folders, std::vector<std::string>{"/music/v1.2 library"});
}

} // namespace

} // namespace setupscreentest

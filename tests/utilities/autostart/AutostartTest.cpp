/*
 * Checks the autostart launcher on a simulated clock and a temporary system drive: which mode a
 * folder gives, what is started and when, and what the operator reads if the launcher lies
 * elsewhere. The recording classes take the place of the process starter, the exit and the view
 * and keep what they are told, so no program is really started. The fixture's open() builds an
 * Autostart on them, attaches the view and opens it; the tests on timing then move the clock and
 * read the recorders.
 */
#include "utilities/autostart/Autostart.h"

#include "platform/SimulatedClock.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace kestrane::autostart;
namespace fs = std::filesystem;

namespace {

// The mode's name, so that a failed comparison says which mode it found.
std::string_view modeName(LaunchMode mode) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a mode is added. None breaks out to the last return, which also serves a value outside
    // the enum.
    switch (mode) {
    case LaunchMode::Ombrix:
        return "Ombrix";
    case LaunchMode::Halvern:
        return "Halvern";
    case LaunchMode::Dunmir:
        return "Dunmir";
    case LaunchMode::None:
        break;
    }
    return "None";
}

class RecordingLauncher final : public ProgramLauncher {
public:
    void startDetached(const fs::path& program, const fs::path& workingFolder) override {
        started.emplace_back(program, workingFolder);
    }
    std::vector<std::pair<fs::path, fs::path>> started; // program, working folder
};

class RecordingExit final : public LauncherExit {
public:
    void endLauncher() override { ++ends; }
    // A count rather than a flag, so that a second call shows as 2.
    int ends = 0;
};

class RecordingView final : public AutostartView {
public:
    void showCaption(const std::string& c) override { caption = c; }
    void showStarting(const std::string& t) override { label = t; }
    std::string caption;
    // Differs from every label the tests expect, so a comparison can only pass after showStarting
    // was called.
    std::string label = "(design)";
};

// A system drive holding the launcher's three places, and the launcher on the simulated clock.
class AutostartTest : public ::testing::Test {
protected:
    AutostartTest() : clock(platform::SimulatedClock::localDateTime(2026, 12, 11, 6, 0, 0)) {
        // The places have to exist on disk before a mode is chosen, since a place that is missing
        // matches nothing.
        for (const char* folder :
             {"Velmora/Ombrix/KestraneSetup", "Halvern/Applications", "Dunmir/Applications"})
            fs::create_directories(drive() / folder);
    }

    fs::path drive() const { return temp.systemDrive(); }

    Autostart& open(const fs::path& launcherFolder) {
        // On a second call in one test the new Autostart is built first and the old one is
        // destroyed by the assignment, so both exist for a moment on the same clock and recorders.
        autostart = std::make_unique<Autostart>(Autostart::Services{clock, dialogs, launcher, exit},
                                                launcherFolder, drive());
        // The view goes on before open(), because the tests read the caption and label right after
        // it without moving the clock.
        autostart->attachView(view);
        autostart->open();
        return *autostart;
    }

    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    RecordingExit exit;
    RecordingView view;
    // Declared last and so destroyed first, while the clock, dialogs, recorders and view it was
    // given still exist.
    std::unique_ptr<Autostart> autostart;
};

TEST_F(AutostartTest, ModeIsTheFolderTheLauncherLiesInExactly) {
    // Folders that look like a place but are not it.
    fs::create_directories(drive() / "velmora/ombrix/kestranesetup");
    // The same last three names under another root: matching the end of the path alone would give
    // Ombrix here.
    fs::create_directories(temp.path() / "copy/Velmora/Ombrix/KestraneSetup");
    // Serves two cases: the folder itself lies below the place and gives None, while "Old/.."
    // leads back to the place and gives Ombrix.
    fs::create_directories(drive() / "Velmora/Ombrix/KestraneSetup/Old");
    // The link lies outside the drive under a name of its own, so comparing path texts could not
    // give Halvern.
    fs::create_directory_symlink(drive() / "Halvern/Applications", temp.path() / "link");

    // Of the two rows that differ in case alone, one names a folder that exists and the other one
    // that was never made; both give None. This needs a file system that tells upper from lower
    // case.
    const struct {
        fs::path folder;
        LaunchMode mode;
    } cases[] = {
        {drive() / "Velmora/Ombrix/KestraneSetup", LaunchMode::Ombrix},
        {drive() / "Velmora/Ombrix/KestraneSetup/", LaunchMode::Ombrix},
        {drive() / "Velmora/Ombrix/KestraneSetup/Old/..", LaunchMode::Ombrix},
        {drive() / "Halvern/Applications", LaunchMode::Halvern},
        {drive() / "Dunmir/Applications", LaunchMode::Dunmir},
        // The same folder reached through a link is still that folder.
        {temp.path() / "link", LaunchMode::Halvern},
        {drive() / "velmora/ombrix/kestranesetup", LaunchMode::None},
        {drive() / "Velmora/Ombrix/Kestranesetup", LaunchMode::None},
        {temp.path() / "copy/Velmora/Ombrix/KestraneSetup", LaunchMode::None},
        {drive() / "Velmora/Ombrix", LaunchMode::None},
        {drive() / "Velmora/Ombrix/KestraneSetup/Old", LaunchMode::None},
        {drive(), LaunchMode::None},
        {fs::path(), LaunchMode::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modeName(chooseMode(c.folder, drive())), modeName(c.mode)) << c.folder;

    // A place that does not exist on this drive matches nothing, not even itself.
    fs::remove_all(drive() / "Dunmir");
    EXPECT_EQ(chooseMode(drive() / "Dunmir/Applications", drive()), LaunchMode::None);
}

TEST_F(AutostartTest, FirstTickStartsTheProgramInItsFolderAndTheThirdEndsTheLauncher) {
    // In each row the working folder is the program's parent, and the label is "Starting " and the
    // program's file name.
    const struct {
        const char* launcherFolder;
        const char* program;
        const char* workingFolder;
        const char* label;
    } cases[] = {
        {"Velmora/Ombrix/KestraneSetup", "Velmora/Kestrane-Ombrix", "Velmora",
         "Starting Kestrane-Ombrix"},
        {"Halvern/Applications", "Halvern/Halvern", "Halvern", "Starting Halvern"},
        {"Dunmir/Applications", "Dunmir/Kestrane-Sarvo", "Dunmir", "Starting Kestrane-Sarvo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launcherFolder);
        // The recorders live as long as the fixture, so the row before has to be cleared, or its
        // start and end would be counted again.
        launcher.started.clear();
        exit.ends = 0;
        open(drive() / c.launcherFolder);
        EXPECT_EQ(view.caption, "Autostart Velmora Automation  (8-31-2017)");
        EXPECT_EQ(view.label, c.label);
        EXPECT_TRUE(dialogs.shown.empty());

        // Ticks are a second apart: nothing may start at 999 ms, and the program starts at 1000
        // ms.
        clock.advance(999);
        EXPECT_TRUE(launcher.started.empty());
        clock.advance(1);
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0].first, drive() / c.program);
        EXPECT_EQ(launcher.started[0].second, drive() / c.workingFolder);

        // This reaches 2999 ms, one short of the third tick; the next step makes it 3000 ms and
        // the launcher ends.
        clock.advance(1999);
        EXPECT_EQ(exit.ends, 0);
        clock.advance(1);
        EXPECT_EQ(exit.ends, 1);
        EXPECT_EQ(autostart->ticks(), 3);

        // Ended: whatever time passes before the process goes, nothing more happens.
        clock.advance(10000);
        EXPECT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(exit.ends, 1);
    }
}

TEST_F(AutostartTest, ElsewhereItShowsTheInstructionsByteForByteEndsAndStartsNothing) {
    // This folder is never created, so the test also covers a launcher folder that cannot be found
    // on disk.
    open(temp.path() / "Downloads");
    EXPECT_EQ(autostart->mode(), LaunchMode::None);

    // The folders as they are on this PC, inside the box's own words.
    const std::string drive = temp.systemDrive().string();
    const std::string expected =
        "OPENING VELMORA AUTOMATION ON STARTUP\n\r"
        "\n\r"
        "KESTRANE-OMBRIX\n\r"
        "To open Kestrane-Ombrix on startup, place this application in the '" +
        drive +
        "/Velmora/Ombrix/KestraneSetup' folder and then place a shortcut to this ap in the "
        "Windows Startup folder.\n\r"
        "\n\r"
        "HALVERN\n\r"
        "To open Halvern on startup, place this application in the '" +
        drive +
        "/Halvern/Applications' folder and then place a shortcut to this ap in the Windows "
        "Startup folder.\n\r"
        "\n\r"
        "KESTRANE-SARVO\n\r"
        "To open Kestrane-Sarvo on startup, place this application in the '" +
        drive +
        "/Dunmir/Applications' folder and then place a shortcut to this ap in the Windows "
        "Startup folder.\n\r" +
        std::string(34, '-') +
        "\n\r"
        "WINDOWS 10 ALL USERS STARTUP FOLDER\n\r"
        "/etc/xdg/autostart\n\r";
    // Asserted, not expected, because the next lines read the first entry.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Message);
    EXPECT_EQ(dialogs.shown[0].text, expected);
    // The label keeps its design text; the end is asked for at once.
    EXPECT_EQ(view.label, "Starting Velmora Automation");
    EXPECT_EQ(exit.ends, 1);

    // Well past the 1000 ms at which a launcher in one of its places starts its program.
    clock.advance(5000);
    EXPECT_TRUE(launcher.started.empty());
}

} // namespace

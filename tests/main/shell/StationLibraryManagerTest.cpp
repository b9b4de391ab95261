#include "main/shell/StationProgram.h"

#include "tests/support/AudioFixtures.h"
#include "tests/support/StationOnSimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

// The Library Manager as the station builds it: its close asks for the exit on the main clock,
// and its preview is the one the shutdown stops.
namespace {

namespace fs = std::filesystem;

struct ManagerStation : testsupport::StationOnSimulatedPc {
    ManagerStation() : StationOnSimulatedPc(100) {} // power-up runs on its timer
    fs::path openMarker() const { return setup("Kestrane Is Open.txt"); }
    // After the first scan: a one-second tone under the coded `name` in the library folder and
    // its "NEW-" update command, which another program would leave.
    void addAnnouncedFile(const std::string& name) {
        pc.clock.advance(3000);
        testsupport::ToneSpec tone;
        tone.sampleRate = 8000;
        tone.channels = 1;
        testsupport::writeToneWav(program.libraryFolder->libraryDir() / name, tone);
        testsupport::TempDataRoot::writeFile(program.updateCommands->folder() / ("NEW-" + name),
                                             "");
    }
};

TEST(StationLibraryManager, TheCloseRequestAsksTheExitQuestionOnTheMainClock) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        ManagerStation s;
        ASSERT_TRUE(s.program.libraryManager);
        ASSERT_TRUE(s.program.powerUp->poweredUp());
        const bool markerBefore = fs::exists(s.openMarker());
        s.pc.dialogs.shown.clear();
        s.pc.dialogs.answers = {yes};

        s.program.libraryManager->closeRequest();
        // Nothing is asked by the close itself: the main clock asks on its next tick.
        EXPECT_TRUE(s.pc.dialogs.shown.empty());
        s.pc.clock.advance(1000);

        int questions = 0;
        for (const auto& shown : s.pc.dialogs.shown)
            if (shown.text == kestrane::shell::shutdownTexts::kExitQuestion)
                ++questions;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(s.program.shutDown(), yes);
        if (!yes) { // "No": the program runs on and its open marker stays
            EXPECT_EQ(fs::exists(s.openMarker()), markerBefore);
        }
        // The request was answered once: later ticks ask nothing more.
        s.pc.dialogs.shown.clear();
        s.pc.clock.advance(1000);
        for (const auto& shown : s.pc.dialogs.shown)
            EXPECT_NE(shown.text, kestrane::shell::shutdownTexts::kExitQuestion);
    }
}

TEST(StationLibraryManager, TheShutdownClosesTheOpenPreview) {
    ManagerStation s;
    auto& manager = *s.program.libraryManager;
    manager.togglePreview(false);
    ASSERT_TRUE(manager.previewOpen());
    s.program.terminate();
    EXPECT_TRUE(s.program.shutDown());
    EXPECT_FALSE(manager.previewOpen());
}

TEST(StationLibraryManager, TheReloadListsTheLibraryFolderAndEveryCart) {
    ManagerStation s;
    s.pc.clock.advance(3000); // the main clock's first tick scans the library folder
    const fs::path folder = s.program.libraryFolder->libraryDir();
    ASSERT_FALSE(folder.empty());
    fs::create_directories(folder);
    testsupport::TempDataRoot::writeFile(folder / "loose file.wav", "x");
    s.program.reloadLibraryManagerLists();
    const auto& names = s.program.libraryManager->allFiles();
    EXPECT_NE(std::find(names.begin(), names.end(), "loose file.wav"), names.end());
    EXPECT_EQ(s.program.libraryManager->audioFilesFolder, folder);
}

// With no window open, a file another program announces reaches both of the manager's lists:
// the update command lists the folder again, the change run lists the carts.
TEST(StationLibraryManager, AnUpdateCommandRefreshesTheListsWithoutAWindow) {
    ManagerStation s;
    const std::string name =
        "4321+Morning Theme+Station+00.0+00.0+J+12_31_2000+12_31_2099+0+00_01_0+.wav";
    s.addAnnouncedFile(name);
    const auto& manager = *s.program.libraryManager;
    auto listed = [&] {
        for (const auto& line : manager.libraryList().lines())
            if (line.find("4321") != std::string::npos &&
                line.find("Morning Theme") != std::string::npos)
                return true;
        return false;
    };
    ASSERT_FALSE(listed());

    s.program.updateCommands->CheckLibraryUpdateCommands();
    const auto& names = manager.allFiles();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    for (int i = 0; i < 20 && !listed(); ++i)
        s.pc.clock.advance(500); // the change run's timer
    EXPECT_TRUE(listed());
}

// A cart picked in the library picker fills the scheduler's event manager, and its double-click
// puts that event into the play list at the selected line; the selection steps on.
TEST(StationLibraryManager, ThePickersDoubleClickLoadsThePickedCartAtTheSelectedLine) {
    ManagerStation s;
    s.addAnnouncedFile(
        "2468+Evening News+Newsroom+00.0+00.0+N+12_31_2000+12_31_2099+0+00_01_0+.wav");
    s.program.updateCommands->CheckLibraryUpdateCommands();
    auto& picker = *s.program.libraryPicker;
    std::optional<std::size_t> row;
    for (int i = 0; i < 20 && !row; ++i) {
        s.pc.clock.advance(500); // the change run lists the picker again
        for (std::size_t r = 0; r < picker.lines().size(); ++r)
            if (picker.lines()[r].find("2468") != std::string::npos)
                row = r;
    }
    ASSERT_TRUE(row);

    picker.setEventManagerOpen(true);
    picker.lineClicked(*row);
    EXPECT_EQ(s.program.eventManager->kind(), kestrane::schedules::kExistingAudio);
    EXPECT_EQ(s.program.eventManager->fields.cart, "2468    ");
    EXPECT_EQ(s.program.eventManager->fields.title, "Evening News              ");

    // The play list is empty: line 4 is the one line of it an operator can select.
    auto& onAir = *s.program.onAir;
    onAir.lineClicked(4);
    ASSERT_EQ(onAir.lastSelectedLine(), 4);
    picker.lineDoubleClicked();
    EXPECT_EQ(onAir.line(4).cart, "2468");
    EXPECT_EQ(onAir.lastSelectedLine(), 5) << "the selection steps on to the next line";
    EXPECT_EQ(onAir.Selectedplay(), 5);
}

} // namespace

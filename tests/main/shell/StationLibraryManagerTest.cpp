#include "main/shell/StationProgram.h"

#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

// The Library Manager as the station builds it: its close asks for the exit on the main clock,
// and its preview is the one the shutdown stops.
namespace {

using kestrane::shell::MainWindowCreation;
using kestrane::shell::StationProgram;
namespace fs = std::filesystem;

struct ManagerStation {
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc pc{temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0)};
    StationProgram program{pc.services()};

    ManagerStation() {
        EXPECT_EQ(program.start(), MainWindowCreation::Outcome::Created);
        pc.clock.advance(100); // power-up runs on its timer
    }
    fs::path openMarker() const {
        return temp.dataRoot() / "KestraneSetup" / "Kestrane Is Open.txt";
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

} // namespace

// The setup screen's operations, the operating modes and the mass rename in the station as the
// one builder makes it: what reaches the running parts, the serial line and the library.

#include "tests/support/StationScenario.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

using namespace kestrane;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

TEST(SetupScenario, TheDelaysAndSwitchesReachTheRunningStation) {
    StationScenario s;
    auto& p = *s.program;
    // Typing only fills the box; the checks on the running parts come after the matching save
    // call. The sign differs by place: a typed 7 is held in the engine as -7 but written to the
    // option file as "7".
    p.modes->typePlayStop("7");
    p.modes->SavePlayStop();
    // One above the limit: 1001 is cut to 1000 in the box itself, before the save, so the engine
    // and the on-air screen both receive 1000.
    p.modes->typePlayShort("1001");
    EXPECT_EQ(p.modes->playShortBox(), "1000");
    p.modes->SavePlayshort();
    EXPECT_EQ(p.engine->settings.playStopTime, -7);
    EXPECT_EQ(p.engine->settings.playShortAgain, 1000);
    EXPECT_EQ(p.onAir->settings.playShortAgain, 1000);
    EXPECT_EQ(platform::readFile(p.options->pathOf(shell::OptionFile::PlayStopTime)), "7\r\n");
    // A single click has to reach three separate copies of the flag, in the engine, the hour
    // loader and the schedule grid.
    p.modes->airTestClicked();
    EXPECT_TRUE(p.engine->settings.airProtect);
    EXPECT_TRUE(p.hourLoader->airProtect);
    EXPECT_TRUE(p.scheduleGrid->settings.airProtect);
    // The play mode follows the setup screen's button, and the on-air screen with it.
    p.setupScreen->togglePlayMode();
    EXPECT_FALSE(p.onAir->playListMode());
    p.setupScreen->togglePlayMode();
    EXPECT_TRUE(p.onAir->playListMode());
}

TEST(SetupScenario, RecorderScreenAsksTheUnitForTheRecordSwitcher) {
    StationScenario::Options o;
    o.unit = true;
    StationScenario s(o);
    // The clock has to be running before the wait, and the link must be up before the baseline
    // count, so that queries sent while connecting are not credited to the screen change.
    s.program->clockTimers->startMainClock();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.link->corvexRS232Connected(); }, 15000));
    const int before = s.unit->count("!RS ?!");
    // Going to Air first means Recorder is entered from a different screen.
    s.program->setupScreen->chooseScreen("Air");
    s.program->setupScreen->chooseScreen("Recorder");
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.unit->count("!RS ?!") > before; }, 2000));
    // The wait ends on any increase, so this equality is what catches a query sent twice.
    EXPECT_EQ(s.unit->count("!RS ?!"), before + 1);
    EXPECT_EQ(platform::readFile(s.program->options->pathOf(shell::OptionFile::OpeningScreen)),
              "Recorder\r\n");
}

TEST(SetupScenario, MassRenameAnnouncesEachFileToTheDirectory) {
    StationScenario s;
    s.addCart({"100"});
    s.addCart({"101"});
    s.scanLibrary();
    auto& p = *s.program;
    std::vector<std::string> names;
    // The directory is counted from 1 up to and including DirectoryCount. Entries whose path is
    // not on disk are skipped, which must leave just the two carts added above.
    for (int i = 1; i <= p.station->state.Directory.DirectoryCount; ++i) {
        const auto path = fs::path(p.station->state.Directory[i].Path.str());
        if (fs::exists(path))
            names.push_back(path.filename().string());
    }
    ASSERT_EQ(names.size(), 2u);
    p.massRename->boxes.type = "S";
    // The scripted answer is set before the rename starts, so it is ready for a dialog raised
    // along the way.
    s.dialogs.answers = {true};
    ASSERT_TRUE(p.massRename->renameList(names));
    // A true return from renameList only means the rename was accepted; simulated time must
    // advance until running() turns false before the results are read.
    ASSERT_TRUE(advanceUntil(
        s, [&] { return !p.massRename->running(); }, 5000));
    int spots = 0;
    for (int i = 1; i <= p.station->state.Directory.DirectoryCount; ++i)
        spots += p.station->state.Directory[i].Type.str() == "S" ? 1 : 0;
    // The library is not scanned again, so both entries can show type "S" only if the rename
    // itself updated the directory in memory.
    EXPECT_EQ(spots, 2);
    EXPECT_TRUE(s.dialogs.sawText("Auto rename is complete."));
}

} // namespace

namespace {

TEST(SetupScenario, CartDisplayPagesAndADateMarkedDisplayIgnoresClicks) {
    StationScenario s;
    s.addCart({"100"});
    s.addCart({"101"});
    s.scanLibrary();
    auto& p = *s.program;
    auto& onAir = *p.onAir;
    // Paging wraps at the ends: back lands on the last entry, and forward from there returns to 1.
    p.searchKeyboard->pageBack();
    EXPECT_EQ(onAir.cartDisplay(), p.station->state.Directory.DirectoryCount);
    p.searchKeyboard->pageForward();
    EXPECT_EQ(onAir.cartDisplay(), 1);
    // The same click is made twice with only the mark changed in between, so the mark alone
    // accounts for the different outcome.
    onAir.setCartDisplayDateMark("AFTER KILL DATE");
    onAir.cartDisplayClicked();
    EXPECT_FALSE(onAir.cartDisplaySelected());
    onAir.setCartDisplayDateMark("");
    onAir.cartDisplayClicked();
    EXPECT_TRUE(onAir.cartDisplaySelected());
}

} // namespace

namespace {

// The schedule path's Browse: cancelled, nothing changes; a chosen file is the week file that
// the next save writes, and the setup keeps its name for the import window.
TEST(SetupScenario, BrowsedScheduleFileIsTheOneSavesWrite) {
    StationScenario s;
    auto& p = *s.program;
    const fs::path before = p.weekStore->schedFilePath();
    const fs::path chosen = s.dataRoot() / "Other Week" / "PCSched.kst";
    // Only the folder is created, not the file, so the file's existence at the end shows that the
    // save wrote it.
    fs::create_directories(chosen.parent_path());
    // One entry for each browse below, in order: first a cancelled dialog, then the chosen path.
    s.dialogs.files = {std::nullopt, chosen.string()};

    p.setupScreen->browseScheduleFile();
    EXPECT_TRUE(s.dialogs.sawText("No File Selected!"));
    EXPECT_EQ(p.weekStore->schedFilePath(), before);

    p.setupScreen->browseScheduleFile();
    EXPECT_EQ(p.weekStore->schedFilePath(), chosen);
    EXPECT_EQ(p.setupOptions.schedFilePath, chosen.string());
    EXPECT_EQ(p.setupOptions.schedFilePathCopy, chosen.string());
    EXPECT_EQ(p.weekStore->SaveKN4Sched(s.program->station->WeekSchedule), 0);
    EXPECT_TRUE(fs::exists(chosen));
}

} // namespace

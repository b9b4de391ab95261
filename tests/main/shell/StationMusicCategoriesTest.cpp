/*
 * Each test powers up its own simulated station, puts files into that station's folders, then
 * calls the program's parts directly and compares what they give back. The files are written after
 * power-up, so a test has to call the loading method itself before the names in them can show.
 */
#include "main/shell/StationProgram.h"

#include "platform/Files.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/StationOnSimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

// The music categories' parts as the station builds them: the air schedule lists the format
// clocks the files hold, the category names come from their file, and the random next song is
// drawn from the library folder without touching the Library Manager's edit panel.
namespace {

namespace fs = std::filesystem;

struct MusicStation : testsupport::StationOnSimulatedPc {
    MusicStation() : StationOnSimulatedPc(3000) {} // power-up, then the main clock's first tick
};

// Stands in for the screen: it keeps the lines of the latest call, each call replacing the ones
// before.
struct ClockListView : kestrane::schedules::AirScheduleView {
    std::vector<std::string> clocks;
    void showClockNames(const std::vector<std::string>& lines) override { clocks = lines; }
};

TEST(StationMusicCategories, TheAirScheduleListsTheClocksTheFilesName) {
    MusicStation s;
    // The eighth line, "01) A", is the first category entry; the check on categories[0] below
    // expects the part before the bracket, "01".
    ASSERT_TRUE(platform::writeTextLines(s.setup("ClockA"),
                                         {"MORNING GOLD", "Y", "5", "5", "5", "5", "5", "01) A"}));
    // This file stops after two lines, and its clock is expected as "not named" although its first
    // line holds a name.
    ASSERT_TRUE(platform::writeTextLines(s.setup("ClockC"), {"SHORT", "Y"}));
    ClockListView view;
    s.program.airScheduleScreen->attachView(view);
    s.program.airScheduleScreen->LoadClockNames();
    ASSERT_EQ(view.clocks.size(), 20u);
    EXPECT_EQ(view.clocks[0], "A = MORNING GOLD");
    EXPECT_EQ(view.clocks[1], "B = not named");
    EXPECT_EQ(view.clocks[2], "C = not named");
    EXPECT_EQ(s.program.formatClocks->clockArray()[0].categories[0], "01");
    // The view is declared after the station and so destroyed before it; detaching keeps the
    // screen from holding a view that is gone.
    s.program.airScheduleScreen->detachView();
}

TEST(StationMusicCategories, MissingCategoryNamesShowTheirNumber) {
    MusicStation s;
    ASSERT_TRUE(platform::writeTextLines(s.setup("Categories"), {"Gold", "", "Recurrent"}));
    auto& manager = *s.program.libraryManager;
    manager.loadCategoryNames();
    const auto& names = manager.categoryNames();
    EXPECT_EQ(names[0], "Gold");
    EXPECT_EQ(names[1], "Category 02");
    EXPECT_EQ(names[2], "Recurrent");
    // n counts from 1 and the names from 0: n = 4 reads names[3], "Category 04", while n = 10
    // needs no added zero.
    for (int n = 4; n <= 20; ++n)
        EXPECT_EQ(names[static_cast<std::size_t>(n - 1)],
                  std::string("Category ") + (n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(manager.combinedCategoryLines()[2], "03) Recurrent");

    // The number given counts from 1, so category 4 lands in (*saved)[3].
    ASSERT_TRUE(manager.saveCategoryName(4, "Power"));
    const auto saved = platform::readTextLines(s.setup("Categories"));
    ASSERT_TRUE(saved);
    // Saving one name writes all 20 lines, the numbered names included, though the file held three
    // before.
    ASSERT_EQ(saved->size(), 20u);
    EXPECT_EQ((*saved)[3], "Power");
    EXPECT_EQ((*saved)[19], "Category 20");
}

TEST(StationMusicCategories, TheNextSongComesFromTheLibraryFolderAndLeavesTheEditPanel) {
    MusicStation s;
    const fs::path library = s.program.libraryFolder->libraryDir();
    const fs::path browsed = s.temp.path() / "browsed";
    fs::create_directories(library);
    fs::create_directories(browsed);
    const auto song = [](const std::string& cart) {
        return cart + "+Song " + cart + "+Artist+05.0+04.0+M+12_31_2000+12_31_2099+0+02_30_5+.wav";
    };
    const testsupport::ToneSpec longTone{150.5, 8000, 1, 8, 440.0, 0.3};
    testsupport::writeToneWav(library / song("LIB1"), longTone);
    testsupport::writeToneWav(browsed / song("ELSE1"), longTone);

    auto& manager = *s.program.libraryManager;
    // The panel browses a folder with a song of its own, so a pick taken from there would give
    // ELSE1 instead of LIB1.
    manager.audioFilesFolder = browsed;
    manager.UpdateDeleteaudiofilelist();
    manager.boxes[common::VelmoraField::Title] = "Typed by the operator";
    manager.boxes.songCard = "03K-MB4";
    const auto boxesBefore = manager.boxes.box;

    const auto pick = s.program.nextSong->GetNextSong();
    EXPECT_EQ(pick.path, (library / song("LIB1")).string());
    // The file name's seconds come back in tenths: "05.0" gives 50 and, below, "04.0" gives 40.
    EXPECT_EQ(pick.inTimeToVoice, 50);
    EXPECT_EQ(pick.endOfMessage, 40);
    EXPECT_EQ(manager.boxes.box, boxesBefore);
    EXPECT_EQ(manager.boxes.songCard, "03K-MB4");
    EXPECT_EQ(manager.audioFilesFolder, browsed);
    // The only song is the newest pick now.
    EXPECT_TRUE(s.program.nextSong->GetNextSong().path.empty());
}

TEST(StationMusicCategories, TheSongCardPanelAssignsItsCardToTheEditPanel) {
    MusicStation s;
    auto& panel = *s.program.songCardPanel;
    panel.open("12-MB", s.program.powerUp->values.musicNames);
    // Typing replaces the part before the dash and keeps the rest: "12-MB" becomes "12K-MB".
    panel.typeCategories("12K");
    s.program.libraryManager->assignSongCard(panel.GetSongCardString());
    EXPECT_EQ(s.program.libraryManager->boxes.songCard, "12K-MB");
}

} // namespace

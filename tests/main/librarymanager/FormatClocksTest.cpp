/*
 * Checks the reading, editing and saving of format clocks, and the packing of a song's numbered
 * categories into bytes. A clock is a text file with seven rule lines followed by category lines.
 * ViewClock fills the edit boxes and returns a record with shortened values, while SaveClock
 * writes from the boxes, so what is saved depends on the clock viewed or edited last. Each fixture
 * test works in its own temporary data folder.
 */
#include "main/librarymanager/FormatClocks.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::librarymanager;
namespace fs = std::filesystem;

struct ClocksFixture : ::testing::Test {
    testsupport::TempDataRoot temp;
    // Built from the folder above, so the two members must stay in this order.
    FormatClocks clocks{temp.path()};

    void SetUp() override { fs::create_directories(temp.path() / "KestraneSetup"); }
    // Takes the path without asking whether there is one, so it may be called only with the letter
    // of an existing clock, A to T.
    fs::path file(char letter) const { return *clockFile(temp.path(), letter); }
    void writeClock(char letter, const std::vector<std::string>& lines) const {
        ASSERT_TRUE(platform::writeTextLines(file(letter), lines));
    }
    static std::vector<std::string> heading() {
        // Seven lines are the least a clock file needs. The third and fourth are the artist and
        // song separation, and the last is the texture.
        return {"ROCK HOUR", "Y", "3", "9", "2", "1", "4"};
    }
};

TEST_F(ClocksFixture, TwentyFiveCategoryLinesGiveTwentySlotsAndAllAreSavedBack) {
    auto lines = heading();
    for (int k = 1; k <= 25; ++k)
        lines.push_back(combinedCategoryLine((k - 1) % 20 + 1, "Name " + std::to_string(k)));
    writeClock('C', lines);
    const auto before = platform::readFile(file('C'));

    const ClockRecord record = clocks.ViewClock('C');
    EXPECT_EQ(record.name, "ROCK HOUR");
    EXPECT_EQ(record.opener, "Y");
    EXPECT_EQ(record.songSeparation, "9");
    EXPECT_EQ(record.texture, "4");
    EXPECT_EQ(record.categories[0], "01");
    EXPECT_EQ(record.categories[19], "20");
    // The record stops at 20 slots but the boxes keep all 25 lines, and the boxes are what gets
    // saved.
    EXPECT_EQ(clocks.boxes.categories.size(), 25u);

    // With the file gone, equal bytes afterwards can only come from the save.
    fs::remove(file('C'));
    ASSERT_TRUE(clocks.SaveClock('C'));
    EXPECT_EQ(platform::readFile(file('C')), before);
}

TEST_F(ClocksFixture, ShortOrMissingFilesReadAsEmptyClocks) {
    // One line short of the seven rules, so nothing of it is taken over, not even the name.
    writeClock('B', {"HALF", "Y", "5", "5", "5", "5"}); // six lines
    EXPECT_EQ(clocks.ViewClock('B'), ClockRecord{});
    EXPECT_TRUE(clocks.boxes.categories.empty());
    EXPECT_EQ(clocks.boxes.rules[0], "");
    EXPECT_EQ(clocks.ViewClock('D'), ClockRecord{}); // no file
    EXPECT_EQ(clocks.ViewClock('U'), ClockRecord{}); // no such clock
}

TEST_F(ClocksFixture, SlotsKeepTwoCharactersAndRulesOne) {
    // Slots take the first two characters as they stand, so "7) Gold" gives "7)" and not a number.
    // Rules after the name take one, so "12" becomes "1", and a blank rule stays blank.
    auto lines = std::vector<std::string>{"Gold", "Yes", "12", "", "5", "5", "5", "7) Gold", "3"};
    writeClock('A', lines);
    const auto record = clocks.ViewClock('A');
    EXPECT_EQ(record.opener, "Y");
    EXPECT_EQ(record.artistSeparation, "1");
    EXPECT_EQ(record.songSeparation, "");
    EXPECT_EQ(record.categories[0], "7)");
    EXPECT_EQ(record.categories[1], "3");
    EXPECT_EQ(record.categories[2], "");
}

TEST_F(ClocksFixture, LoadClockArrayReadsAllTwentyAndLeavesClockAShown) {
    writeClock('A', heading());
    auto t = heading();
    t[0] = "LAST";
    writeClock('T', t);
    clocks.LoadClockArray();
    EXPECT_EQ(clocks.clockArray()[0].name, "ROCK HOUR");
    EXPECT_EQ(clocks.clockArray()[1].name, "");
    EXPECT_EQ(clocks.clockArray()[19].name, "LAST");
    // Reading the array ends with clock A in the boxes, although T is the last clock in it.
    EXPECT_EQ(clocks.boxes.rules[0], "ROCK HOUR");
}

TEST_F(ClocksFixture, EditorOperations) {
    std::array<std::string, kNumberedCategories> names;
    for (int n = 1; n <= kNumberedCategories; ++n)
        names[static_cast<std::size_t>(n - 1)] = defaultCategoryName(n);
    names[1] = "Gold";

    // A default clock gets the first three categories under their current names, which is why the
    // renamed second one shows as Gold.
    clocks.setDefault('E', names);
    EXPECT_EQ(clocks.boxes.rules,
              (std::array<std::string, 7>{"Clock E", "Y", "5", "5", "5", "5", "5"}));
    EXPECT_EQ(clocks.boxes.categories,
              (std::vector<std::string>{"01) Category 01", "02) Gold", "03) Category 03"}));

    clocks.addLine("12) Category 12");
    clocks.selectLine(1);
    // The new line goes in before the selected one, so 07 lands between 01 and 02.
    clocks.insertLine("07) Category 07");
    EXPECT_EQ(clocks.boxes.categories,
              (std::vector<std::string>{"01) Category 01", "07) Category 07", "02) Gold",
                                        "03) Category 03", "12) Category 12"}));
    clocks.selectLine(0);
    // Removing a line also drops the selection. A second call therefore leaves the list alone
    // until another line is selected.
    clocks.clearLine();
    EXPECT_EQ(clocks.boxes.categories.front(), "07) Category 07");
    EXPECT_EQ(clocks.boxes.categories.size(), 4u);
    clocks.clearLine(); // nothing selected now: nothing goes
    EXPECT_EQ(clocks.boxes.categories.size(), 4u);

    ASSERT_TRUE(clocks.SaveClock('E'));
    // Lines end in carriage return and line feed, the last one included.
    EXPECT_EQ(platform::readFile(file('E')),
              "Clock E\r\nY\r\n5\r\n5\r\n5\r\n5\r\n5\r\n07) Category 07\r\n02) Gold\r\n"
              "03) Category 03\r\n12) Category 12\r\n");
    EXPECT_EQ(clocks.ViewClock('E').categories[1], "02");

    clocks.clearAll();
    EXPECT_TRUE(clocks.boxes.categories.empty());
    EXPECT_FALSE(clocks.SaveClock('Z'));
}

struct SwitchView : FormatClocksView {
    std::vector<bool> shown;
    void showMusicSchedulingControls(bool s) override { shown.push_back(s); }
};

TEST_F(ClocksFixture, MusicSchedulingControlsHideAtTheFirstTickAndStayHidden) {
    SwitchView view;
    clocks.attachView(view);
    clocks.tick();
    clocks.tick();
    // The view is told at the first tick and after that only when the setting changes: two ticks
    // give one call.
    EXPECT_EQ(view.shown, std::vector<bool>{false});
    clocks.settings.musicScheduling = true;
    clocks.tick();
    EXPECT_EQ(view.shown, (std::vector<bool>{false, true}));
}

TEST(Daypart, CreatedFromSortedLinesAndDecodedBack) {
    SongCategories song;
    song.add("12) Category 12");
    song.add("03) Oldies");
    song.add("01) Category 01");
    // Lines are kept sorted, and two-figure numbers make text order the same as number order.
    EXPECT_EQ(song.assigned.front(), "01) Category 01");
    const std::string daypart = CreateDaypart(song.assigned);
    // One byte for each category, holding its number: 1, 3 and 12 become 01, 03 and 0c in
    // hexadecimal.
    EXPECT_EQ(daypart, std::string("\x01\x03\x0c"));
    EXPECT_EQ(daypartData(daypart), "1-3-12");

    std::array<std::string, kNumberedCategories> names{};
    names[2] = "Oldies";
    // Blanks between the codes are skipped. Categories whose name is empty are shown under their
    // default name.
    const auto decoded = DisplayDaypart(" \x01\x03 \x0c", names);
    EXPECT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.lines,
              (std::vector<std::string>{"01) Category 01", "03) Oldies", "12) Category 12"}));

    // A code outside 1..20 ends the decoding; what came before stays.
    const auto broken = DisplayDaypart(std::string("\x02\x15\x01"), names);
    EXPECT_FALSE(broken.complete);
    EXPECT_EQ(broken.lines, std::vector<std::string>{"02) Category 02"});

    song.deleteLine(0);
    EXPECT_EQ(CreateDaypart(song.assigned), std::string("\x03\x0c"));
    song.clear();
    EXPECT_EQ(CreateDaypart(song.assigned), "");
}

} // namespace

/*
 * Drives the song card panel without a window: scripted dialogs take its messages and a temporary
 * data root holds its names files. A test opens the panel with a card, changes it by typing,
 * adding or selecting, and reads the result through GetSongCardString. Renaming writes the names
 * files, which a panel opened later reads back. Two groups of tests need no panel, because the
 * category filter, the list count and the merging of names rows are free functions.
 */
#include "main/librarymanager/SongCardPanel.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using kestrane::library::SongCardList;
using namespace kestrane::librarymanager;
namespace fs = std::filesystem;

// When a code repeats, the earlier one goes, so "99K1" ends as "9K1" and the order follows the
// last occurrences.
TEST(SongCardCategories, TypedBoxKeepsValidCodesLastOccurrenceAndEightAtMost) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"99K1", "9K1"},
        {"LMS", ""},
        {"3A33", "3"},                  // "A" is no category; the repeated 3 leaves one
        {"K1K", "1K"},                  // the later K stays
        {"0123456789", "01234567"},     // ten codes typed, eight kept
        {"01234567IJKNOP", "01234567"}, // nothing after the tenth character counts
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterCategoryCodes(c.typed), c.kept) << c.typed;
}

TEST(SongCardCategories, EnabledListsShrinkAsCategoriesGrow) {
    // The index is the number of categories. The count is seven less that number, held between 0
    // and 6: two categories give 5, seven give 0, and both 0 and 1 give 6.
    const int expected[] = {6, 6, 5, 4, 3, 2, 1, 0, 0};
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(enabledSongCardLists(k), expected[k]) << k;
}

struct PanelFixture : ::testing::Test {
    testsupport::TempDataRoot temp;
    platform::ScriptedDialogs dialogs;
    // Declared after temp and dialogs because it is built from both and must be destroyed before
    // them.
    SongCardPanel panel{dialogs, temp.path()};

    void SetUp() override { fs::create_directories(temp.path() / "KestraneSetup"); }
    fs::path setup(const std::string& name) const { return temp.path() / "KestraneSetup" / name; }
};

TEST_F(PanelFixture, SongCardFromCodesAndEnabledSelections) {
    panel.open("", {});
    panel.typeCategories("03K");
    panel.select(SongCardList::Gender, 0);  // Male (M)
    panel.select(SongCardList::Tempo, 1);   // Medium (B)
    panel.select(SongCardList::Texture, 4); // Texture 5 (4)
    // Three codes leave four lists enabled. The one left at "None" adds nothing, so three picks
    // give three characters after the "-".
    EXPECT_EQ(panel.GetSongCardString(), "03K-MB4");

    // All "None": the codes alone, no "-".
    panel.open("12", {});
    EXPECT_EQ(panel.GetSongCardString(), "12");

    // Two categories leave five lists: the sound list's pick does not reach the card.
    panel.open("12-M", {});
    panel.select(SongCardList::Sound, 1); // Sound 2 (O)
    EXPECT_EQ(panel.enabledLists(), 5);
    EXPECT_EQ(panel.GetSongCardString(), "12-M");
    // The sound pick outlives the time its list was disabled: one category enables six lists
    // again, and the O joins the card.
    panel.typeCategories("1");
    EXPECT_EQ(panel.GetSongCardString(), "1-MO");
}

TEST_F(PanelFixture, OpeningDecodesTheEditPanelsCard) {
    panel.open("03K-MB4", {});
    EXPECT_EQ(panel.categoryBox(), "03K");
    EXPECT_EQ(panel.enabledLists(), 4);
    EXPECT_EQ(panel.GetSongCardString(), "03K-MB4");
}

TEST_F(PanelFixture, AddingACategoryRefusesANinthAndARepeat) {
    panel.open("01234567", {});
    // K is new here, so the refusal comes from the eight codes already in the box.
    EXPECT_FALSE(panel.addCategory('K'));
    EXPECT_EQ(panel.categoryBox(), "01234567");
    panel.typeCategories("0K");
    EXPECT_FALSE(panel.addCategory('K'));
    EXPECT_EQ(panel.categoryBox(), "0K");
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{kTooManyCategories, kCategoryAlreadyAssigned}));
    EXPECT_TRUE(panel.addCategory('Z'));
    EXPECT_EQ(panel.categoryBox(), "0KZ");
    // Adding does not recompute the enabled lists; typing does.
    EXPECT_EQ(panel.enabledLists(), 5);
}

TEST_F(PanelFixture, RenameDropsIllegalCharactersKeepsTheCodeAndSavesAllThreeLists) {
    panel.open("", {});
    panel.openRename();
    // Item 2 carries code 2 but is named "Texture 3". The rename box gets the name without its
    // code.
    ASSERT_TRUE(panel.chooseRenameItem(SongCardList::Texture, 2));
    EXPECT_EQ(panel.renameBox(), "Texture 3");
    ASSERT_TRUE(panel.rename("Warm/Soft"));
    EXPECT_EQ(panel.items(SongCardList::Texture)[2], "WarmSoft (2)");

    const auto bytes = platform::readFile(setup("Texture names.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "Texture 1 (0)\r\nTexture 2 (1)\r\nWarmSoft (2)\r\nTexture 4 (3)\r\n"
                      "Texture 5 (4)\r\nNone\r\n");
    // Only a texture was renamed, yet the mood and sound files are written as well.
    EXPECT_TRUE(fs::exists(setup("Mood names.txt")));
    EXPECT_TRUE(fs::exists(setup("Sound names.txt")));

    // Another panel reads the renamed item back.
    SongCardPanel again(dialogs, temp.path());
    again.open("2-2", {});
    EXPECT_EQ(again.items(SongCardList::Texture)[2], "WarmSoft (2)");
    // The card holds the code and not the name, so the rename leaves "2-2" unchanged.
    EXPECT_EQ(again.GetSongCardString(), "2-2");
}

TEST_F(PanelFixture, NoneCannotBeRenamed) {
    panel.open("", {});
    panel.openRename();
    EXPECT_FALSE(panel.chooseRenameItem(SongCardList::Mood, 5));
    // The refused choice leaves nothing to rename, so this call gives the same message a second
    // time.
    EXPECT_FALSE(panel.rename("Calm"));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kCannotRenameNone, kCannotRenameNone}));
    EXPECT_FALSE(fs::exists(setup("Mood names.txt")));
}

TEST(SongCardNamesFile, RowsOnlyRenameTheBuiltInItems) {
    // A code typed into the file never replaces the row's own; rows the file lacks stay.
    const auto items = namesFileItems(SongCardList::Texture, {"Dense (Z)", "  Airy  ", "Lush (0)"});
    // Rows match items by position: the third row's "(0)" becomes "(2)", and the spaces around
    // "Airy" are trimmed.
    EXPECT_EQ(items, (std::vector<std::string>{"Dense (0)", "Airy (1)", "Lush (2)", "Texture 4 (3)",
                                               "Texture 5 (4)", "None"}));
    const auto sound =
        namesFileItems(SongCardList::Sound, {"a", "b", "c", "d", "e", "Renamed none", "extra row"});
    // The sixth row falls on "None", which keeps its name, and the seventh has no item to rename.
    EXPECT_EQ(sound.back(), "None");
    EXPECT_EQ(sound.size(), 6u);
}

TEST_F(PanelFixture, NamesFileCodeNeverReachesTheCard) {
    // Must be written before open(): the panel already exists, and the test counts on the file
    // being taken up from here on.
    ASSERT_TRUE(platform::writeTextLines(setup("Texture names.txt"), {"Dense (Z)"}));
    panel.open("5", {});
    panel.select(SongCardList::Texture, 0);
    EXPECT_EQ(panel.items(SongCardList::Texture)[0], "Dense (0)");
    EXPECT_EQ(panel.GetSongCardString(), "5-0");
}

} // namespace

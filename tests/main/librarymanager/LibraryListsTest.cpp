/*
 * Checks the library's cart list with its sorting and searching, the artist and type reports, and
 * the picker that finds a directory entry from a displayed line. The lists are lines of fixed
 * columns, and much of the code works from those columns: sort keys, artist look-up and the picker
 * all cut their values out of the text. A change of column width therefore touches several
 * functions at once.
 */
#include "main/librarymanager/LibraryLists.h"
#include "main/library/PseudoCarts.h"
#include "main/librarymanager/LibraryPicker.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::librarymanager;
using kestrane::library::Directory;

// Fills one entry and leaves the directory's count alone. A test that needs the count sets it
// itself.
void put(Directory& d, int i, const char* cart, const char* title, const char* text,
         const char* type, const char* runtime = "03:00.0") {
    d[i].Cart = cart;
    d[i].Title = title;
    d[i].Text = text;
    d[i].Type = type;
    d[i].Runtime = runtime;
    d[i].Path = std::string("/lib/") + cart + "+x.wav";
}

TEST(LibraryLists, TypeListsLeaveOutThePseudoCarts) {
    Directory d(20);
    put(d, 1, "100", "One", "A", "M");
    put(d, 2, "200", "Two", "B", "S");
    put(d, 3, "END GAME", "", "", "M");
    put(d, 4, "BREAK", "", "", "M");
    d[4].Path = "";
    // The console mode puts its "SONG" before "BREAK".
    d.DirectoryCount = 4;
    ASSERT_TRUE(kestrane::library::insertSongBeforeBreak(d));
    ASSERT_EQ(platform::trim(d[4].Cart.str()), "SONG");
    const auto all = LoadFilenametype(d, "");
    // The two real carts remain. END GAME is left out although its type is M, and the M list below
    // leaves it out as well.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0],
              "100       One                         A                                  M ");
    EXPECT_EQ(LoadFilenametype(d, "M").size(), 1u);
    EXPECT_EQ(typeOfButton("Spots (S)"), "S");
    EXPECT_EQ(typeOfButton("All"), "");
    EXPECT_EQ(libraryListHeader().size(), 77u);
}

TEST(LibraryLists, SortingTheSameColumnAgainDoesNothing) {
    LibraryList list;
    list.fill({"3         Bravo", "1         Alpha", "2         Charlie"});
    EXPECT_TRUE(list.sortBy(SortColumn::Title));
    EXPECT_EQ(list.lines().front(), "1         Alpha");
    // Refused because Title was the last column sorted. Sorting by Cart in between would make
    // Title sort again.
    EXPECT_FALSE(list.sortBy(SortColumn::Title));
    EXPECT_TRUE(list.sortBy(SortColumn::Cart));
    EXPECT_EQ(list.lines().front(), "1         Alpha");
    EXPECT_EQ(list.lines().back(), "3         Bravo");
}

TEST(LibraryLists, EqualKeysKeepTheirOrderOnlyAsLineNumbersCompareAsText) {
    // Line 10 carries "Same" as line 9 does: its key "Same    10" sorts before "Same    9".
    std::vector<std::string> lines;
    // The filler brings the cart part to ten characters, where the title begins: one for "c", one
    // or two figures, and blanks for the rest.
    for (int n = 0; n < 11; ++n)
        lines.push_back("c" + std::to_string(n) +
                        std::string(10 - 1 - std::to_string(n).size(), ' ') +
                        (n >= 9 ? "Same" : "Zed"));
    LibraryList list;
    list.fill(lines);
    list.sortBy(SortColumn::Title);
    // Line numbers in the key count from 0. Counted from 1, the two lines would be 10 and 11 and
    // would keep their order.
    EXPECT_EQ(list.lines()[0].substr(0, 3), "c10");
    EXPECT_EQ(list.lines()[1].substr(0, 2), "c9");
}

TEST(LibraryLists, SearchFindsTheFirstLineNotLessThanTheText) {
    LibraryList list;
    list.fill({"100       Alpha", "200       Bravo", "300       Delta"});
    list.sortBy(SortColumn::Title);
    // No title begins with "c", so the search stops at Delta, the first one that sorts after it.
    // Case is ignored, and a text past the last title finds nothing.
    EXPECT_EQ(list.search("c"), 2u);
    EXPECT_EQ(list.search("br"), 1u);
    EXPECT_FALSE(list.search("zz"));
}

TEST(LibraryLists, UnnamedFilesCarryAutomaticNumbers) {
    // The two kept names have a full five-figure number from 90000 up. Four figures, a letter
    // among them, a low number or no number at all keep a name out.
    const auto u = unnamedFiles(
        {"99999+x.wav", "90000+y.mp3", "9000+z.wav", "9000A+w.wav", "1234+song.wav", "plain.wav"});
    EXPECT_EQ(u, (std::vector<std::string>{"99999+x.wav", "90000+y.mp3"}));
}

TEST(LibraryLists, ArtistReportCountsSongsAndALongArtistFindsNone) {
    Directory d(20);
    put(d, 1, "1", "A", "Band[12]", "M");
    put(d, 2, "2", "B", "Band[3]", "M");
    put(d, 3, "3", "C", "Solo", "M");
    put(d, 4, "4", "D", "Spot Voice", "S");
    const std::string longArtist = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"; // 28 characters
    put(d, 5, "5", "E", longArtist.c_str(), "M");
    const auto report = artistReport(d);
    // Three artists remain from five entries: the bracketed categories are cut off, which joins
    // the two Band songs, and the spot is not counted. The artist entered last comes first, so the
    // report is sorted by name.
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], longArtist + "   (1 song)");
    // Names are filled up to 30 characters before the count: 4 for "Band" and 26 blanks.
    EXPECT_EQ(report[1], std::string("Band") + std::string(26, ' ') + " (2 songs)");
    EXPECT_EQ(LoadArtistSongs(d, report[1]).size(), 2u);
    // Only the first 25 characters of a report line name the artist.
    EXPECT_TRUE(LoadArtistSongs(d, report[0]).empty());
}

TEST(LibraryLists, TypeReportCountsEachType) {
    Directory d(20);
    put(d, 1, "1", "A", "x", "M");
    put(d, 2, "2", "B", "y", "M");
    put(d, 3, "3", "C", "z", "S");
    const auto r = typeReport(d, 5, 1);
    ASSERT_EQ(r.size(), 7u);
    // The label has 21 characters and 19 blanks follow, so the counts begin at column 40.
    EXPECT_EQ(r[4], std::string("Files of Audio type: ") + std::string(19, ' ') + "M= 2");
    EXPECT_EQ(r[6].substr(40), "S= 1");
}

TEST(LibraryPicker, EachSortKeyFindsTheCartAtItsColumns) {
    Directory d(10);
    put(d, 1, "1234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Some Artist", "M"); // 26-character title
    put(d, 2, "55", "Other", "Other Artist", "S");
    // Each order puts its own field first and so moves the cart to another column. The title of 26
    // characters tests that a long value does not push the cart out of place.
    for (PickerSort s :
         {PickerSort::Cartno, PickerSort::Title, PickerSort::Text, PickerSort::Runtime}) {
        const auto lines = audioEventLines(d, s);
        ASSERT_EQ(lines.size(), 2u);
        const PickerColumns c = pickerColumns(s);
        for (const auto& line : lines) {
            const auto entry = pickerEntry(d, line, s);
            ASSERT_TRUE(entry) << sortKeyName(s) << ": " << line;
            // Picker columns count from 1, string positions from 0.
            EXPECT_EQ(line.substr(c.cart - 1, 8).find(d[*entry].Cart.str()), 0u);
        }
    }
    EXPECT_EQ(pickerColumns(PickerSort::Cartno).title, 13u);
    EXPECT_EQ(pickerColumns(PickerSort::Title).cart, 31u);
    EXPECT_EQ(pickerColumns(PickerSort::Text).cart, 28u);
    EXPECT_EQ(pickerColumns(PickerSort::Runtime).cart, 12u);
    EXPECT_FALSE(pickerEntry(d, "  9999    nothing", PickerSort::Cartno));
}

TEST(LibraryPicker, SearchComparesFromThirdCharacter) {
    const std::vector<std::string> lines = {"  XY line", "  ABc line", "  ab other"};
    EXPECT_EQ(pickerSearch(lines, "ab"), 1u);
    EXPECT_EQ(pickerSearch(lines, " xy "), 0u);
    EXPECT_FALSE(pickerSearch(lines, "q"));
}

} // namespace

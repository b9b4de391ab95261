/*
 * Checks the music category directory on small in-memory cart libraries: converting category
 * characters to numbers and back, building one record per music cart, patching records after
 * single changes, and making report texts. The directory tests fill a Directory with
 * musictest::putCart, size a MusicCategoryDirectory from it and call rebuild, because the records
 * and counts come from that walk. Records are read from index 1, and a record's dirNumber leads
 * back to its cart. Updates are then checked against the state the rebuild left.
 */
#include "main/automation/MusicCategoryDirectory.h"

#include "platform/Files.h"
#include "tests/main/automation/MusicTestLibrary.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrane::automation;
using kestrane::library::Directory;

TEST(MusicCategoryDirectoryTest, CategoryCharactersAndNumbers) {
    // Digits stand for themselves and letters count on from I = 10, so N is 10 + 5 = 15 and Z is
    // 27. Having a number and being valid are separate: L, M and S convert to 13, 14 and 20 but
    // are refused as categories. Lower case, empty text and text of two characters give -1.
    const struct {
        const char* text;
        int number;
        bool valid;
    } cases[] = {{"0", 0, true},   {"9", 9, true},   {"I", 10, true},  {"K", 12, true},
                 {"L", 13, false}, {"M", 14, false}, {"N", 15, true},  {"S", 20, false},
                 {"T", 21, true},  {"Z", 27, true},  {"A", -1, false}, {"i", -1, false},
                 {"", -1, false},  {"12", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CatChartoInt(c.text), c.number);
        EXPECT_EQ(TestforValidCatChar(c.text), c.valid);
        if (c.number >= 0) {
            EXPECT_EQ(CatInttoChar(c.number), c.text);
        }
    }
    EXPECT_EQ(CatInttoChar(-1), "");
    EXPECT_EQ(CatInttoChar(28), "");
    // The 28 numbers 0 to 27 less those of L, M and S leave 25.
    EXPECT_EQ(validCategoryNumbers().size(), 25u);
}

// A song's categories are the category characters of the first bracket of its text, up to
// "]" or "-" (or a field's "+" when the bracket is cut short); others are passed over.
TEST(MusicCategoryDirectoryTest, CategoriesComeFromTheFirstBracket) {
    const struct {
        const char* text;
        std::vector<int> categories;
    } cases[] = {{"ELVIS [12-MB3]", {1, 2}},
                 {"ELVIS [1LZ?]", {1, 27}},
                 {"ELVIS", {}},
                 {"1+T+ELVIS [I+02.0+03.0+M+01_01_2024", {10}}};
    Directory dir(10);
    int index = 0;
    for (const auto& c : cases) {
        ++index;
        musictest::putCart(dir, index, "100" + std::to_string(index), "Song", c.text, "M");
    }
    MusicCategoryDirectory cats(dir.LibrarySize());
    ASSERT_EQ(cats.rebuild(dir), 4);
    // Case i sits in record i + 1, since directory entries and records both start at 1. The
    // pairing holds because every cart here is of type M and gets a record.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::vector<int> in;
        for (int n = 0; n < kCategorySlots; ++n)
            if (cats.musicCatArray[i + 1].inCategory(n))
                in.push_back(n);
        EXPECT_EQ(in, cases[i].categories) << cases[i].text;
    }
}

namespace {

// Carts 1, 3 and 5 become category records. Cart 2 has a category in its text but is of type S,
// and cart 4 is of type M but has an empty path and no bracket; neither gets a record. The room up
// to 40 lets a test add carts later.
Directory smallLibrary() {
    Directory dir(40);
    musictest::putCart(dir, 1, "1001", "One", "ART A [1]", "M");
    musictest::putCart(dir, 2, "S001", "Spot", "SPONSOR [1]", "S");
    musictest::putCart(dir, 3, "1003", "Three", "ART B [12]", "M");
    musictest::putCart(dir, 4, "SONG", "random song", "", "M");
    dir[4].Path = "";
    musictest::putCart(dir, 5, "1005", "Five", "ART C [2-F]", "M");
    return dir;
}

} // namespace

TEST(MusicCategoryDirectoryTest, RebuildTakesMusicCartsInOrder) {
    const Directory dir = smallLibrary();
    MusicCategoryDirectory cats(dir.LibrarySize());
    EXPECT_EQ(cats.rebuild(dir), 3);
    EXPECT_EQ(cats.musicCatArray[1].dirNumber, 1);
    EXPECT_EQ(cats.musicCatArray[2].dirNumber, 3);
    EXPECT_EQ(cats.musicCatArray[3].dirNumber, 5);
    EXPECT_TRUE(cats.musicCatArray[4].blank());
    // A song counts once in each of its categories: "[1]" and "[12]" make two for category 1,
    // "[12]" and "[2-F]" two for category 2. The counts therefore add up to 4 for 3 songs.
    EXPECT_EQ(cats.catSongCount[1], 2);
    EXPECT_EQ(cats.catSongCount[2], 2);
    EXPECT_EQ(cats.GetNumberOfSongsByCategory("1"), 2);
    EXPECT_EQ(cats.GetNumberOfSongsByCategory("M"), 0);
    // Counting over the whole array also catches a stray record outside the four looked at above.
    EXPECT_EQ(std::count_if(cats.musicCatArray.begin(), cats.musicCatArray.end(),
                            [](const MusicCatRecord& r) { return !r.blank(); }),
              3);
}

TEST(MusicCategoryDirectoryTest, ChangesPatchTheRecordsAndBlanksAreSkipped) {
    Directory dir = smallLibrary();
    MusicCategoryDirectory cats(dir.LibrarySize());
    cats.rebuild(dir);

    // Dir# 3 leaves the library: its record is blanked, later Dir#s close the gap, and the
    // song behind the blank still counts.
    cats.UpdateMusicCatDirectoryBySingleEvent(3, kDeletedTag, dir[3]);
    EXPECT_TRUE(cats.musicCatArray[2].blank());
    // This record held Dir# 5. The deletion lowers it to 4 in the category records alone; the
    // test's own library is not shifted.
    EXPECT_EQ(cats.musicCatArray[3].dirNumber, 4);
    EXPECT_EQ(cats.membersOf(2).size(), 1u);
    EXPECT_EQ(cats.membersOf(2)[0]->dirNumber, 4);
    EXPECT_EQ(cats.GetNumberOfSongsByCategory("1"), 1);

    // A new song goes in directory order; the blank gives its place up.
    musictest::putCart(dir, 6, "1006", "Six", "ART D [2]", "M");
    cats.UpdateMusicCatDirectoryBySingleEvent(6, kNewRecordTag, dir[6]);
    // The records went from 1, blank, 4 to 1, 4, 6: the blank is squeezed out, so the new song
    // does not need a further place.
    EXPECT_EQ(cats.musicCatArray[2].dirNumber, 4);
    EXPECT_EQ(cats.musicCatArray[3].dirNumber, 6);
    EXPECT_EQ(cats.GetNumberOfSongsByCategory("2"), 2);

    // A changed song takes its categories from its new text.
    musictest::putCart(dir, 1, "1001", "One", "ART A [9]", "M");
    cats.UpdateMusicCatDirectoryBySingleEvent(1, kChangedTag, dir[1]);
    EXPECT_FALSE(cats.musicCatArray[1].inCategory(1));
    EXPECT_TRUE(cats.musicCatArray[1].inCategory(9));
    EXPECT_EQ(cats.catSongCount[9], 1);

    // A song changed to a spot leaves the category directory.
    musictest::putCart(dir, 1, "1001", "One", "ART A [9]", "S");
    cats.UpdateMusicCatDirectoryBySingleEvent(1, kChangedTag, dir[1]);
    EXPECT_TRUE(cats.musicCatArray[1].blank());
    EXPECT_EQ(cats.GetNumberOfSongsByCategory("9"), 0);

    // A change of a cart it did not know is a new song to it.
    musictest::putCart(dir, 2, "S001", "Now music", "ART E [K]", "M");
    cats.UpdateMusicCatDirectoryBySingleEvent(2, kChangedTag, dir[2]);
    // The step before blanked record 1, and Dir# 2 sorts ahead of Dir# 4, so the new song lands at
    // index 1.
    EXPECT_EQ(cats.musicCatArray[1].dirNumber, 2);
    EXPECT_EQ(cats.GetNumberOfSongsByCategory("K"), 1);
}

TEST(MusicCategoryDirectoryTest, ReportLines) {
    MusicCatRecord r;
    r.dirNumber = 1;
    r.path = "/library/" + musictest::songFileName("1001", "One", "ART [0Z]");
    r.member[0] = 1;
    r.member[27] = 1;
    const std::string line = ConvertCategoryRecordToString(r);
    // The flags run past their width of 56 and the name past its 40: nothing is cut.
    EXPECT_EQ(line, " (1-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-1) " +
                        musictest::songFileName("1001", "One", "ART [0Z]"));
    MusicCatRecord shortName;
    shortName.path = "/library/a.wav";
    // 28 flags joined by 27 dashes are 55 characters, and the leading blank and two brackets make
    // 58. One blank and the name padded to 40 follow, 99 in all.
    EXPECT_EQ(ConvertCategoryRecordToString(shortName).size(), 58u + 1 + 40);
    // L, M and S show as dashes so that the later letters stay above their flags. The part before
    // the names is 2 + 55 + 2 = 59 wide, the same as the flags and their blank in a record's line.
    EXPECT_EQ(categoryListHeading(), "  0-1-2-3-4-5-6-7-8-9-I-J-K-----N-O-P-Q-R---T-U-V-W-X-Y-Z  "
                                     "SONG FILENAMES                          ");

    std::array<int, kCategorySlots> counts{};
    counts[0] = 7;
    counts[27] = 2;
    const std::string text = DisplayNoOfSongsInCategories(counts);
    EXPECT_EQ(text.substr(0, 43), "SONGS IN CATEGORIES\n\r\n\rCat 0 = 7\n\rCat 1 = 0");
    EXPECT_NE(text.find("Cat Z = 2\n\r"), std::string::npos);
    // Categories without songs are listed with 0, but letters that are no category are left out.
    EXPECT_EQ(text.find("Cat L"), std::string::npos);
}

TEST(MusicCategoryDirectoryTest, SongListAndKindTitlesUseTheNamesMemo) {
    testsupport::TempDataRoot root;
    const Directory dir = smallLibrary();
    MusicCategoryDirectory cats(dir.LibrarySize());
    cats.rebuild(dir);
    // The titles of categories 0 and 1 come from the sixth and seventh names, so the order of this
    // list matters.
    std::vector<std::string> names = {"Rot D", "Rot E", "Rot F",    "Rot G",
                                      "Rot H", "Gold",  "Recurrent"};

    ASSERT_TRUE(SaveSongListByCategoryToFile(root.path() / "songs", cats, names));
    // The name was given without an extension; the save adds ".txt".
    const auto lines = platform::readTextLines(root.path() / "songs.txt");
    ASSERT_TRUE(lines);
    ASSERT_GE(lines->size(), 8u);
    EXPECT_EQ((*lines)[0], "LIST OF MUSIC (TYPE M) BY CATEGORY");
    EXPECT_EQ((*lines)[1], "");
    // Category 0 has no songs but still gets its heading and an empty line. The name is put in
    // upper case.
    EXPECT_EQ((*lines)[2], "CATEGORY: 0  GOLD");
    EXPECT_EQ((*lines)[3], "");
    EXPECT_EQ((*lines)[4], "CATEGORY: 1  RECURRENT");
    EXPECT_EQ((*lines)[5], "  " + musictest::songFileName("1001", "One", "ART A [1]"));

    // Kinds run one ahead of categories: kind 0 is all music, kind 1 is category 0 and kind 3 is
    // category 2.
    EXPECT_EQ(songKindTitle(0, names), "All type (M) audio files");
    EXPECT_EQ(songKindTitle(1, names), "Gold");
    EXPECT_EQ(songKindTitle(3, names), "Music Category 2 song");
}

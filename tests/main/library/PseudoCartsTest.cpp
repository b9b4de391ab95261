/*
 * Checks the made-up entries END GAME, BREAK and SONG that are placed in a directory beside real
 * carts. The create functions write to the row numbered DirectoryCount, so the tests raise the
 * count before each call. Inserting a song later has to shift BREAK down, because BREAK must
 * remain the last entry.
 */
#include "main/library/PseudoCarts.h"

#include <gtest/gtest.h>

namespace {

using kestrane::library::Directory;
using kestrane::library::DirectoryInfo;

// Where a lookup of a cart number finds it: the entry whose trimmed cart number matches,
// "BREAK" always at DirectoryCount.
int findCart(const Directory& d, const std::string& cart) {
    for (int i = 1; i <= d.DirectoryCount; ++i) {
        std::string c = d[i].Cart.str();
        // Some carts are stored padded, such as "BREAK   ", and would not match the plain name
        // otherwise.
        while (!c.empty() && c.back() == ' ')
            c.pop_back();
        if (c == cart)
            return i;
    }
    // Rows are numbered from 1, so 0 can stand for not found.
    return 0;
}

TEST(PseudoCarts, ScanEndsWithEndGameThenBreakExactly) {
    Directory d(4000);
    d.DirectoryCount = 1;
    ASSERT_TRUE(kestrane::library::createENDGAME(d));
    d.DirectoryCount = 2;
    ASSERT_TRUE(kestrane::library::createBREAK(d));

    const DirectoryInfo& endGame = d[1];
    EXPECT_EQ(endGame.Cart, "END GAME");
    EXPECT_EQ(endGame.Title.str(), std::string(14, ' '));
    EXPECT_EQ(endGame.Text.str(), std::string(35, ' '));
    EXPECT_EQ(endGame.Runtime, "00:01.0");
    EXPECT_EQ(endGame.Intro, "00.0");
    EXPECT_EQ(endGame.Extro, "00.0");
    EXPECT_EQ(endGame.Type, "O");
    EXPECT_EQ(endGame.StartDate.str(), std::string(8, ' '));
    EXPECT_EQ(endGame.KillDate.str(), std::string(8, ' '));
    EXPECT_TRUE(endGame.Path.empty());
    EXPECT_TRUE(endGame.Flag.empty());

    const DirectoryInfo& brk = d[2];
    EXPECT_EQ(brk.Cart, "BREAK   ");
    EXPECT_EQ(brk.Title, "Stopset Break             ");
    // "Stopset Break" has 13 characters and is padded with 13 blanks; the length is pinned
    // separately.
    EXPECT_EQ(brk.Title.size(), 26u);
    EXPECT_EQ(brk.Runtime, "00:00.0");
    EXPECT_EQ(brk.Type, "O");
    EXPECT_EQ(findCart(d, "BREAK"), d.DirectoryCount);
    EXPECT_TRUE(d[3].blank());
}

TEST(PseudoCarts, CreateLeavesPathAndFlagAsTheyAre) {
    Directory d(10);
    d.DirectoryCount = 4;
    // Filled beforehand to show that creating an entry overwrites cart, title, runtime and type
    // but not these two, so a reused row keeps its old path and flag.
    d[4].Path = "/lib/old.wav";
    d[4].Flag = "1";
    ASSERT_TRUE(kestrane::library::createSONG(d));
    EXPECT_EQ(d[4].Cart, "SONG");
    EXPECT_EQ(d[4].Title, "random song             ");
    EXPECT_EQ(d[4].Title.size(), 24u);
    EXPECT_EQ(d[4].Runtime, "03:00.0");
    EXPECT_EQ(d[4].Type, "M");
    EXPECT_EQ(d[4].Path, "/lib/old.wav");
    EXPECT_EQ(d[4].Flag, "1");
}

// With ten rows, counts 0 and 11 lie just outside either end; both calls must report failure, and
// the last row stays blank.
TEST(PseudoCarts, CreateOutsideTheRowWritesNothing) {
    Directory d(10);
    d.DirectoryCount = 0;
    EXPECT_FALSE(kestrane::library::createBREAK(d));
    d.DirectoryCount = 11;
    EXPECT_FALSE(kestrane::library::createENDGAME(d));
    EXPECT_TRUE(d[10].blank());
}

TEST(PseudoCarts, ConsoleSongGoesBeforeBreakSoBreakStaysLast) {
    Directory d(4000);
    d[1].Cart = "1001";
    d.DirectoryCount = 2;
    kestrane::library::createENDGAME(d);
    d.DirectoryCount = 3;
    kestrane::library::createBREAK(d);

    // Before the call the rows are 1001, END GAME, BREAK. SONG takes row 3, BREAK moves to row 4
    // and the count grows from 3 to 4.
    ASSERT_TRUE(kestrane::library::insertSongBeforeBreak(d));
    EXPECT_EQ(d.DirectoryCount, 4);
    EXPECT_EQ(d[2].Cart, "END GAME");
    EXPECT_EQ(d[3].Cart, "SONG");
    EXPECT_EQ(d[4].Cart, "BREAK   ");
    EXPECT_EQ(findCart(d, "BREAK"), d.DirectoryCount);
    EXPECT_EQ(findCart(d, "SONG"), 3);
}

// Covers both refusals, each leaving the count unchanged, and then the fullest directory that
// still accepts a song.
TEST(PseudoCarts, ConsoleSongRefusedWithoutBreakOrRoom) {
    Directory d(5);
    d.DirectoryCount = 1;
    kestrane::library::createENDGAME(d);
    EXPECT_FALSE(kestrane::library::insertSongBeforeBreak(d)); // last entry is not BREAK
    EXPECT_EQ(d.DirectoryCount, 1);

    // Count 4 of 5: one more would leave no spare element past the last entry.
    d.DirectoryCount = 4;
    kestrane::library::createBREAK(d);
    EXPECT_FALSE(kestrane::library::insertSongBeforeBreak(d));
    EXPECT_EQ(d.DirectoryCount, 4);
    d.DirectoryCount = 3;
    // Removes the BREAK left from the refused attempt. With BREAK now in row 3 the insert brings
    // the count to 4 of 5, which keeps one spare row and is accepted.
    d[4].clear();
    kestrane::library::createBREAK(d);
    EXPECT_TRUE(kestrane::library::insertSongBeforeBreak(d));
    EXPECT_EQ(d.DirectoryCount, 4);
}

} // namespace

/*
 * Checks two separate ways of finding a free cart number. AutoCartNumberTable works in the range
 * 90000 to 99999: rebuild fills it from file names, and Get90000CartNo hands out the lowest free
 * number, which then counts as taken. UsedCartNumbers keeps a list of numbers as text, and
 * autoassigncartno takes the first one missing from the range its boxes describe and appends it to
 * that list. Each answer changes the next, so the order of calls matters.
 */
#include "main/library/AutoCartNumbers.h"

#include <gtest/gtest.h>

namespace {

using kestrane::library::AutoCartNumberTable;
using kestrane::library::CartNumberBoxes;
using kestrane::library::Directory;
using kestrane::library::UsedCartNumbers;

TEST(AutoCartNumbersTest, FullLoadHandsOutTheLowestFreeNumbersInTurn) {
    AutoCartNumberTable table;
    // The blank in "90003 " is ignored, so 90000, 90001 and 90003 are taken. 9000A is no number
    // and 123456789 has nine figures, so neither blocks anything, which leaves 90002, 90004 and
    // 90005.
    table.rebuild(
        {"90000+Song+x.wav", "90001+B.wav", "90003 +C.mp3", "9000A+D.wav", "123456789+E.wav"});
    Directory dir(10);
    EXPECT_EQ(table.Get90000CartNo(dir, true), "90002");
    EXPECT_EQ(table.Get90000CartNo(dir, true), "90004");
    EXPECT_EQ(table.Get90000CartNo(dir, true), "90005");
}

TEST(AutoCartNumbersTest, NameWithoutPlusCountsWithTheNumberTheDirectoryGivesIt) {
    AutoCartNumberTable table;
    Directory dir(10);
    // "90000.wav" becomes cart 90000 in the directory: handing 90000 out again would make
    // two carts of one number.
    table.rebuild({"90000.wav", "9000A+x.wav", "900000001.wav"});
    EXPECT_EQ(table.Get90000CartNo(dir, true), "90001");
}

TEST(AutoCartNumbersTest, OutsideALoadTheDirectoryDecidesAndNumbersAreRemembered) {
    AutoCartNumberTable table;
    table.rebuild({});
    Directory dir(10);
    dir[1].Cart = "90000";
    dir[2].Cart = " 90001 ";
    dir[3].Cart = "9000X";
    dir[4].Cart = "90003";
    EXPECT_EQ(table.Get90000CartNo(dir, false), "90002");
    // The directory has not learnt of 90002 yet; the next file still gets another number.
    EXPECT_EQ(table.Get90000CartNo(dir, false), "90004");
    // A full load forgets what was handed out and starts from the names again.
    table.rebuild({"90000+A.wav"});
    EXPECT_EQ(table.Get90000CartNo(dir, true), "90001");
}

TEST(AutoCartNumbersTest, NothingWhenEveryNumberIsTaken) {
    AutoCartNumberTable table;
    std::vector<std::string> names;
    for (int n = 90000; n <= 99999; ++n)
        names.push_back(std::to_string(n) + "+x.wav");
    table.rebuild(names);
    Directory dir(1);
    // Running out is reported as an empty optional, not as a number outside the range.
    EXPECT_EQ(table.Get90000CartNo(dir, true), std::nullopt);
    names.pop_back();
    table.rebuild(names);
    EXPECT_EQ(table.Get90000CartNo(dir, true), "99999");
    EXPECT_EQ(table.Get90000CartNo(dir, true), std::nullopt);

    Directory full(10000);
    // Entries count from 1, so entry 1 gets 90000 and entry 10000 gets 99999.
    for (int i = 1; i <= 10000; ++i)
        full[i].Cart = std::to_string(89999 + i);
    table.rebuild({});
    EXPECT_EQ(table.Get90000CartNo(full, false), std::nullopt);
}

TEST(AutoCartNumbersTest, CartNumbersOfFileNamesForTheUsedList) {
    using kestrane::library::getcartno;
    EXPECT_EQ(getcartno("10000+Song+A.wav"), "10000");
    // The blank before the plus is kept, while more than 8 characters before the plus or the
    // extension give an empty number.
    EXPECT_EQ(getcartno("abc +Song"), "abc ");
    EXPECT_EQ(getcartno("123456789+Song"), "");
    EXPECT_EQ(getcartno("10005.wav"), "10005");
    EXPECT_EQ(getcartno("My Long Song.wav"), "");
}

struct AssignCase {
    std::vector<std::string> used;
    CartNumberBoxes boxes;
    std::string number;
    std::string shownStart, shownWidth;
};

TEST(AutoCartNumbersTest, AssignsTheFirstFreeNumberOfTheChosenRange) {
    // The range begins at start times 10 to the power of width minus 1: 12 with width 5 gives 12 x
    // 10000 = 120000. Used numbers compare by value, so "1" blocks 00001. A width below 3 is
    // raised to 3.
    const AssignCase cases[] = {
        {{"10000", "10001"}, {"1", "5"}, "10002", "1", "5"},
        {{"10000", "abc", "10001 "}, {"x", "y"}, "10002", "1", "5"},
        {{}, {"5", "5"}, "50000", "5", "5"},
        {{"500"}, {"5", "2"}, "501", "5", "3"},
        {{"00000", "1"}, {"0", "5"}, "00002", "0", "5"},
        // Start is read as a whole number, not as its first figure.
        {{}, {"12", "5"}, "120000", "12", "5"},
        {{"50000000"}, {"5000", "5"}, "50000001", "5000", "5"},
        {{}, {"-5", "5"}, "10000", "1", "5"},
        // Past 8 figures no cart number is left.
        {{}, {"12", "12"}, "", "12", "8"},
        {{}, {"99999", "5"}, "", "99999", "5"},
    };
    for (const auto& c : cases) {
        UsedCartNumbers used;
        for (const auto& u : c.used)
            used.add(u);
        // The call corrects the boxes in place, so it works on a copy of the constant case.
        CartNumberBoxes boxes = c.boxes;
        EXPECT_EQ(used.autoassigncartno(boxes), c.number);
        EXPECT_EQ(boxes.start, c.shownStart);
        EXPECT_EQ(boxes.width, c.shownWidth);
        // The result is appended even when it is empty.
        EXPECT_EQ(used.list().back(), c.number);
    }
}

TEST(AutoCartNumbersTest, AssignedNumbersAreNotGivenTwiceAndAFullRangeGivesNothing) {
    UsedCartNumbers used;
    used.SetUpCartnosForAutoassign({"10001+B.wav", "10000+A.wav", "123456789+C.wav", "x.wav"});
    EXPECT_EQ(used.list(), (std::vector<std::string>{"10000", "10001", "x"}));
    CartNumberBoxes boxes;
    EXPECT_EQ(used.autoassigncartno(boxes), "10002");
    EXPECT_EQ(used.autoassigncartno(boxes), "10003");

    UsedCartNumbers full;
    for (int n = 300; n <= 399; ++n)
        full.add(std::to_string(n));
    CartNumberBoxes three{"3", "3"};
    // Start 3 with width 3 covers 300 to 399 only; the search does not run on into 400.
    EXPECT_EQ(full.autoassigncartno(three), "");
    EXPECT_EQ(full.list().back(), "");
}

} // namespace

/*
 * Checks how "#KEYWORD value" text near the end of an audio file becomes the fields of a GoldDisk
 * record. Two tests hand parseGoldDisk an 8192-byte tail built in memory; the last goes through
 * GetGoldDriveData, which takes the tail from a real file and can also append a printed listing.
 */
#include "common/GoldDisk.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using common::GoldDiskField;

// An 8192-byte tail whose last bytes are `block`.
std::string tailEndingWith(const std::string& block) {
    // The filler has no '#', so it cannot start a keyword. `block` must not exceed 8192 bytes, or
    // the unsigned subtraction wraps.
    return std::string(8192 - block.size(), '\x11') + block;
}

TEST(GoldDisk, ValuesFromTheEndOfTheTail) {
    // The blank after the keyword counts toward the 31 characters read: one blank plus 30 of the
    // 40 v's.
    const struct {
        const char* what;
        std::string tail;
        GoldDiskField field;
        const char* value;
    } cases[] = {
        {"title", tailEndingWith("#TITLE My Song #ARTIST Someone #"), GoldDiskField::Title,
         "My Song"},
        {"artist", tailEndingWith("#TITLE My Song #ARTIST Someone #"), GoldDiskField::Artist,
         "Someone"},
        {"value of 31", tailEndingWith("#TITLE " + std::string(40, 'v') + "#"),
         GoldDiskField::Title, "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"}, // 31 read, 30 kept
        {"no closing #", tailEndingWith("#ISRC US-ABC \x01\x02 rest of the block and more"),
         GoldDiskField::Isrc, "US-ABC \x01\x02 rest of the block an"},
        {"value at the buffer's end", tailEndingWith("#BPM 120"), GoldDiskField::Bpm, "120"},
        {"later one wins", tailEndingWith("#TITLE One#TITLE Two#"), GoldDiskField::Title, "Two"},
        {"keyword at the very end", tailEndingWith("#REM"), GoldDiskField::Remark, ""},
    };
    for (const auto& c : cases) {
        const auto r = common::parseGoldDisk(common::bytesOf(c.tail));
        EXPECT_TRUE(r.found) << c.what;
        // Control bytes inside a value become blanks.
        std::string want = c.value;
        for (char& ch : want)
            if (ch > 0 && ch < 32)
                ch = ' ';
        EXPECT_EQ(r[c.field], want) << c.what;
    }
}

TEST(GoldDisk, OnlyTheLast4193BytesAreSearched) {
    // The search starts at 8192 - 4193 = 3999, so a '#' at 3998 leaves just "TITLE" in view.
    std::string tail(8192, ' ');
    tail.replace(3998, 12, "#TITLE Early"); // starts one byte before the searched part
    tail.replace(4100, 13, "#ARTIST Later");
    const auto r = common::parseGoldDisk(common::bytesOf(tail));
    EXPECT_EQ(r[GoldDiskField::Title], "");
    EXPECT_EQ(r[GoldDiskField::Artist], "Later");
    // Moves the '#' to 3999 and overwrites the blank at 4004, so the value now follows its keyword
    // directly.
    tail.replace(3999, 6, "#TITLE");
    EXPECT_EQ(common::parseGoldDisk(common::bytesOf(tail))[GoldDiskField::Title], "Early");
    EXPECT_FALSE(common::parseGoldDisk(common::bytesOf(std::string(8192, '#'))).found);
    EXPECT_FALSE(common::parseGoldDisk(common::bytesOf(std::string("#TITLE x"))).found);
}

TEST(GoldDisk, ListingAndFileLayer) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "song.wav";
    testsupport::TempDataRoot::writeFile(file, std::string(20000, 'a') + "#TITLE My Song #END #");
    std::vector<std::string> list{"x"};
    const auto r = common::GetGoldDriveData(file, &list);
    EXPECT_EQ(r[GoldDiskField::Title], "My Song");
    // The line already there stays; a blank line, the heading and 18 more follow: 1 + 1 + 1 + 18 =
    // 21. Labels fill 12 columns.
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "TM CENTURY GOLDDISK");
    EXPECT_EQ(list[3], "FILEID      ");
    EXPECT_EQ(list[5], "TITLE       My Song");
    // A file shorter than 8192 bytes gives nothing.
    testsupport::TempDataRoot::writeFile(file, "#TITLE Short #");
    std::vector<std::string> none;
    EXPECT_FALSE(common::GetGoldDriveData(file, &none).found);
    EXPECT_TRUE(none.empty());
}

} // namespace

// The jingle banks' file: its fixed columns, what a short, long or partial file leaves in the
// banks, and a byte-exact round trip.

#include "main/playback/JingleBanks.h"

#include "platform/Files.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kestrane::playback::JingleBanks;
using kestrane::playback::JingleSlot;

namespace {

// A slot whose every field names where it stood: the test tells kept slots from filled ones.
JingleSlot marker(int bank, int row) {
    const std::string id = std::to_string(bank) + "-" + std::to_string(row);
    return {"M" + id, "kept " + id, "00:01.0", "old text " + id};
}

} // namespace

// A slot with an empty runtime is written with seven blanks in columns 35-41, its text in
// 42-76; the file reads back into the same banks and writes the same bytes again.
TEST(JingleBanks, RoundTripKeepsEveryByteAndAnEmptyRuntimeIsSevenBlanks) {
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "KestraneJingles.kst";
    JingleBanks banks;
    banks.save(1, 1, {"ID01", "Station ID", "", "Morning voice"});
    banks.save(3, 30, {"J123", "Sweeper", "00:07.5", "Drive time"});
    banks.save(10, 30, {"12345678", std::string(26, 'T'), "59:59.9", std::string(35, 'x')});
    ASSERT_TRUE(banks.write(file));

    const auto bytes = platform::readFile(file);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 300u * 78u) << "300 lines of 76 columns and CR LF";
    const std::string first = bytes->substr(0, 78);
    EXPECT_EQ(first.substr(0, 8), "ID01    ");
    EXPECT_EQ(first.substr(34, 7), "       ");
    EXPECT_EQ(first.substr(41, 35), "Morning voice" + std::string(22, ' '));
    EXPECT_EQ(first.substr(76), "\r\n");
    EXPECT_EQ(bytes->substr(78, 78), std::string(76, ' ') + "\r\n") << "an empty slot";

    JingleBanks again;
    ASSERT_EQ(again.read(file), 300);
    EXPECT_EQ(again.slot(1, 1).text, "Morning voice" + std::string(22, ' '));
    EXPECT_EQ(again.slot(1, 1).runtime, "       ");
    EXPECT_EQ(again.slot(10, 30).cart, "12345678");
    const auto second = temp.path() / "again.kst";
    ASSERT_TRUE(again.write(second));
    EXPECT_EQ(platform::readFile(second), bytes);
}

// A jingles file that an older installation wrote in Windows-1252 reads as text and is saved
// byte for byte as it was: every line stays 76 bytes and CR LF.
TEST(JingleBanks, AWindows1252FileComesBackByteForByte) {
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "KestraneJingles.kst";
    std::string original;
    for (int i = 0; i < 300; ++i) {
        std::string line(76, ' ');
        if (i == 0)
            line = "J001    Caf\xE9 Ol\xE9" + std::string(18, ' ') + "00:05.0" + "\xC4rzte & Co" +
                   std::string(25, ' ');
        else if (i == 31)
            line = "J\xFC\x80     \x93Quoted\x94 \x96 dash" + std::string(11, ' ') + "00:12.3" +
                   std::string(35, '\xE9');
        ASSERT_EQ(line.size(), 76u) << i;
        original += line + "\r\n";
    }
    platform::atomicWrite(file, original);

    JingleBanks banks;
    ASSERT_EQ(banks.read(file), 300);
    EXPECT_EQ(banks.slot(1, 1).title, "Caf\xC3\xA9 Ol\xC3\xA9" + std::string(18, ' '));
    EXPECT_EQ(banks.slot(1, 1).text, "\xC3\x84rzte & Co" + std::string(25, ' '));
    EXPECT_EQ(banks.slot(2, 2).cart, "J\xC3\xBC\xE2\x82\xAC     ");
    ASSERT_TRUE(banks.write(file));
    EXPECT_EQ(platform::readFile(file), original);
}

// What the operator put on the wall is held to the file's columns: a control character is a
// blank, a character Windows-1252 lacks is "?", and the line stays 76 bytes.
TEST(JingleBanks, SavedSlotsKeepTheColumnsInWindows1252) {
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "KestraneJingles.kst";
    JingleBanks banks;
    banks.save(1, 1,
               {"J\t1", "Caf\xC3\xA9 Ol\xC3\xA9\r\nline two", "00:05.0",
                "\xC3\x84rzte & Co \xE6\x97\xA5\xF0\x9F\x8E\xB5"});
    ASSERT_TRUE(banks.write(file));
    const auto bytes = platform::readFile(file);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 300u * 78u);
    EXPECT_EQ(bytes->substr(0, 78), "J 1     Caf\xE9 Ol\xE9  line two" + std::string(8, ' ') +
                                        "00:05.0\xC4rzte & Co ??" + std::string(22, ' ') + "\r\n");
}

// A file of 100 lines fills banks 1-3 and slots 1-10 of bank 4; every later slot keeps what
// it held.
TEST(JingleBanks, APartialFileFillsItsSlotsAndTheRestKeepTheirContents) {
    JingleBanks banks;
    for (int b = 1; b <= 10; ++b)
        for (int r = 1; r <= 30; ++r)
            banks.slot(b, r) = marker(b, r);
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i)
        lines.push_back(JingleBanks::lineOfSlot(
            {"F" + std::to_string(i), "from file", "00:02.0", "line " + std::to_string(i)}));
    EXPECT_EQ(banks.fill(lines), 100);

    EXPECT_EQ(banks.slot(1, 1).trimmedCart(), "F1");
    EXPECT_EQ(banks.slot(3, 30).trimmedCart(), "F90");
    EXPECT_EQ(banks.slot(4, 10).trimmedCart(), "F100");
    EXPECT_EQ(banks.slot(4, 11), marker(4, 11));
    EXPECT_EQ(banks.slot(5, 1), marker(5, 1));
    EXPECT_EQ(banks.slot(10, 30), marker(10, 30));
}

// Lines are cut into their columns by characters: a short line leaves the later fields empty,
// columns past 76 are skipped, and a Windows-1252 byte is one character.
TEST(JingleBanks, LinesAreCutIntoColumnsByCharacters) {
    const std::string title26 = "Title of twenty six chars.";
    ASSERT_EQ(title26.size(), 26u);
    struct Case {
        const char* name;
        std::string line;
        JingleSlot expected;
    } cases[] = {
        {"a 38-character line", "J001    " + title26 + "03:2", {"J001    ", title26, "03:2", ""}},
        {"a line of only a cart", "ABC", {"ABC", "", "", ""}},
        {"columns past 76 are skipped",
         "J002    " + title26 + "00:10.0" + std::string(35, 'y') + "OVERFLOW",
         {"J002    ", title26, "00:10.0", std::string(35, 'y')}},
        {"an accented title counts characters",
         "J003    " + std::string("Caf\xC3\xA9") + std::string(22, ' ') + "00:05.0Text",
         {"J003    ", "Caf\xC3\xA9" + std::string(22, ' '), "00:05.0", "Text"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JingleBanks::slotOfLine(c.line), c.expected) << c.name;

    // The same accented line in Windows-1252 from an older installation.
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "old.kst";
    platform::atomicWrite(file, "J003    Caf\xE9" + std::string(22, ' ') + "00:05.0Text\r\n");
    JingleBanks banks;
    ASSERT_EQ(banks.read(file), 1);
    EXPECT_EQ(banks.slot(1, 1).title, "Caf\xC3\xA9" + std::string(22, ' '));
    EXPECT_EQ(banks.slot(1, 1).runtime, "00:05.0");
}

// A missing file leaves the banks as they are.
TEST(JingleBanks, AMissingFileChangesNothing) {
    testsupport::TempDataRoot temp;
    JingleBanks banks;
    banks.slot(2, 5) = marker(2, 5);
    EXPECT_FALSE(banks.read(temp.path() / "missing.kst"));
    EXPECT_EQ(banks.slot(2, 5), marker(2, 5));
}

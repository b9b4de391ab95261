/*
 * Checks how BSI chunks and AudioVault entries are read from the tail of an audio file. window()
 * puts blanks before a short tail to reach a chosen size, so each case spells out just the bytes
 * that matter. Tables run the parsers on such buffers in memory, and a last test sends the same
 * kind of buffer through the file functions, which turn down short files. The return value and the
 * fields are checked separately, because a parser can fill a field and still report nothing found.
 */
#include "common/BsiAudioVault.h"
#include "tests/support/Bytes.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using testsupport::le32;

using testsupport::riffChunk;

// end must not be longer than size: the subtraction is unsigned and would wrap to a huge count.
std::string window(const std::string& end, std::size_t size) {
    return std::string(size - end.size(), ' ') + end;
}

TEST(Bsi, Conversions) {
    // Tenths are cut, not rounded, and stop at 59.9: 99 ms gives 00.0 and 75000 gives 59.9. Text
    // that yields no usable number gives 00.0.
    const struct {
        const char* text;
        const char* seconds;
    } ms[] = {{"8500", "08.5"},  {"75000", "59.9"}, {"x", "00.0"},
              {"", "00.0"},      {"-500", "00.0"},  {"99999999999999999999", "00.0"},
              {"59999", "59.9"}, {"99", "00.0"}};
    for (const auto& c : ms)
        EXPECT_EQ(common::bsiMillisecondsToSeconds(c.text), c.seconds) << c.text;
    // The month stays as written while the day is filled to two figures. Absent parts stay empty,
    // but both slashes remain.
    const struct {
        const char* text;
        const char* date;
    } dates[] = {{"2004/5/7", "5/07/2004"},
                 {"2004/05/12", "05/12/2004"},
                 {"2004/5", "5//2004"},
                 {"2004", "//2004"},
                 {"2004/5/", "5//2004"}};
    for (const auto& c : dates)
        EXPECT_EQ(common::bsiDate(c.text), c.date) << c.text;
}

TEST(Bsi, ChunksAtTheEndOfTheFile) {
    // 16 characters and 240 zeros fill the 256 bytes of the description, so "Originator" belongs
    // to the next field and must stay out of the title.
    const std::string bext =
        riffChunk("bext", "Description text" + std::string(240, '\0') + "Originator");
    const struct {
        const char* what;
        std::string end;
        bool found;
        const char* title;
        const char* artist;
        const char* intro;
        const char* start;
    } cases[] = {
        {"all",
         bext + riffChunk("IART", "Singer\0") + riffChunk("ISRF", "8500") +
             riffChunk("IGNR", "2004/5/7"),
         true, "Description text", "Singer", "08.5", "5/07/2004"},
        {"bext alone does not count", bext, false, "Description text", "", "", ""},
        {"BEXT any case", riffChunk("BeXt", "Upper"), false, "Upper", "", "", ""},
        {"bext of length 512", riffChunk("bext", "Long" + std::string(508, '\0')), false, "Long",
         "", "", ""},
        {"twice joined", riffChunk("IART", "One") + riffChunk("IART", "Two"), true, "", "OneTwo",
         "", ""},
        {"length past the buffer", "IART" + le32(0x80000000u) + "Cut off", true, "", "Cut off", "",
         ""},
        {"length field cut off",
         "IA"
         "RT\x05",
         false, "", "", "", ""},
        {"lower-case iart", riffChunk("iart", "x"), false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        common::BSIRecord r;
        EXPECT_EQ(common::parseBsi(common::bytesOf(window(c.end, 2000)), r), c.found) << c.what;
        EXPECT_EQ(r.title, c.title) << c.what;
        EXPECT_EQ(r.artist, c.artist) << c.what;
        EXPECT_EQ(r.intro, c.intro) << c.what;
        EXPECT_EQ(r.startDate, c.start) << c.what;
        EXPECT_TRUE(r.cartNumber.empty());
    }
}

// The text starts after the byte 0x04. The explicit count of 3 builds the string from exactly
// those control bytes.
std::string entry(const std::string& marker, const std::string& text) {
    return marker + std::string("\x01\x02\x04", 3) + text + std::string(5, '\0');
}

TEST(AudioVault, EntriesAfterFact) {
    // Entries count only after "fact". Text that runs to the end of the buffer without zeros loses
    // its last three characters: "Endless" gives "Endl".
    const struct {
        const char* what;
        std::string end;
        bool found;
        const char* title;
        const char* artist;
    } cases[] = {
        {"title and artist", "fact" + entry("MUF", "Singer") + entry("ALL", "Song"), true, "Song",
         "Singer"},
        {"FM title", "fact" + entry("FM", " Song "), true, "Song", ""},
        {"two artists joined", "fact" + entry("MUF", "One") + entry("MUF", "Two"), true, "",
         "OneTwo"},
        {"no fact before", entry("MUF", "Singer") + entry("ALL", "Song") + "fact", false, "", ""},
        {"marker without text byte", "fact" + std::string("MUF"), false, "", ""},
        {"text to the end", "fact" + std::string("MUF\x04") + "Endless", true, "", "Endl"},
    };
    for (const auto& c : cases) {
        std::string title, artist;
        EXPECT_EQ(common::parseAudioVault(common::bytesOf(window(c.end, 1000)), title, artist),
                  c.found)
            << c.what;
        EXPECT_EQ(title, c.title) << c.what;
        EXPECT_EQ(artist, c.artist) << c.what;
    }
}

TEST(BsiAudioVault, ShortFilesGiveNothing) {
    testsupport::TempDataRoot root;
    const auto file = root.path() / "a.wav";
    // The chunk is the same in both writes; just the file size decides, 1999 bytes failing and
    // 3000 passing.
    testsupport::TempDataRoot::writeFile(file, window(riffChunk("IART", "Singer"), 1999));
    common::BSIRecord r;
    EXPECT_FALSE(common::GetBSIData(file, r));
    testsupport::TempDataRoot::writeFile(file, window(riffChunk("IART", "Singer"), 3000));
    EXPECT_TRUE(common::GetBSIData(file, r));
    EXPECT_EQ(r.artist, "Singer");
    std::string title, artist;
    testsupport::TempDataRoot::writeFile(file, window("fact" + entry("ALL", "Song"), 999));
    EXPECT_FALSE(common::GetAudiovaultData(file, title, artist));
    testsupport::TempDataRoot::writeFile(file, window("fact" + entry("ALL", "Song"), 1500));
    EXPECT_TRUE(common::GetAudiovaultData(file, title, artist));
    EXPECT_EQ(title, "Song");
}

} // namespace

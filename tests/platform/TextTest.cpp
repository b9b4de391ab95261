#include "platform/Text.h"

#include <gtest/gtest.h>

#include <utility>

using namespace platform;

namespace {

TEST(Text, BytesThatAreNotUtf8AreTakenAsWindows1252) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"plain", "plain"},
        {"Caf\xE9", "Caf\xC3\xA9"},   // é
        {"\x80 5", "\xE2\x82\xAC 5"}, // the euro sign
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x81", "\xC2\x81"},                             // unassigned: the C1 control
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},                   // valid UTF-8 stays as it is
        {"\xC3\x28", "\xC3\x83("},                        // a broken sequence: all of it 1252
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // a surrogate is not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUtf8Lenient(c.bytes), c.utf8) << c.bytes;
}

TEST(Text, Windows1252RoundTripsAndUnknownCharactersBecomeQuestionMarks) {
    const std::string all1252 = "\x80\x8A\x9F\xA0\xE9\xFF";
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all1252)), all1252);
    EXPECT_EQ(utf8ToCp1252("\xE6\x97\xA5 \xE2\x82\xAC"), "? \x80"); // 日 has no place
}

TEST(Text, LineFieldsHoldNoControlsAndOneWindows1252ByteACharacter) {
    const struct {
        std::string text;
        std::string field; // UTF-8
        std::string bytes; // in Windows-1252
    } cases[] = {
        {"Plain title", "Plain title", "Plain title"},
        {"a\nb\rc\td", "a b c d", "a b c d"},
        {std::string("nul\0x", 5), "nul x", "nul x"},
        {"\x1B[2J\x7F", " [2J ", " [2J "},
        {"Caf\xC3\xA9 Ol\xC3\xA9", "Caf\xC3\xA9 Ol\xC3\xA9", "Caf\xE9 Ol\xE9"},
        {"\xC3\x84rzte & Co", "\xC3\x84rzte & Co", "\xC4rzte & Co"},
        {"Caf\xE9", "Caf\xC3\xA9", "Caf\xE9"},           // Windows-1252 in
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5", "\x80 5"},  // the euro sign is held
        {"\xE6\x97\xA5\xF0\x9F\x8E\xB5.", "??.", "??."}, // 日 and 🎵 are not
        {"\xC2\x85next\xC2\x81", " next ", " next "},    // C1 controls
    };
    for (const auto& c : cases) {
        const std::string field = lineFieldText(c.text);
        EXPECT_EQ(field, c.field) << c.text;
        EXPECT_EQ(utf8ToCp1252(field), c.bytes) << c.text;
        EXPECT_EQ(utf8Length(field), c.bytes.size()) << c.text;
    }
}

// A log line carries printable text: a field that holds binary bytes (a damaged file quoted)
// keeps its printable ASCII, its controls as blanks and the rest as "?", while text, Windows-1252
// letters and signs included, is kept as it is.
TEST(Text, LogFieldsCarryPrintableTextOnly) {
    const struct {
        std::string in;
        std::string out;
        bool binary;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x80\xA6 \xC3\xBF", "Caf\xC3\xA9 \xE2\x80\xA6 \xC3\xBF", false},
        {"Caf\xE9", "Caf\xC3\xA9", false}, // Windows-1252, as older files hold it
        {"two\n\rlines\ttab", "two  lines tab", false},
        {"ab\x01\xFF\x85"
         "cd",
         "ab ??cd", true},
        {std::string("Bj\xC3\xB6rk\0\0", 8), "Bj\xC3\xB6rk  ", false}, // a padded field
        {"x\x1B[0m\xC3\xA9", "x [0m?", true},
        {"\x81junk\xE9", " junk?", true}, // a byte Windows-1252 does not define
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holdsBinaryBytes(c.in), c.binary) << c.in;
        EXPECT_EQ(logFieldText(c.in), c.out) << c.in;
        if (c.binary) {
            for (const char b : utf8ToCp1252(logFieldText(c.in)))
                EXPECT_LT(static_cast<unsigned char>(b), 0x80) << c.in;
        }
    }
}

TEST(Text, CutsNeverSplitACharacter) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5z"; // a é € 🎵 z
    EXPECT_EQ(utf8Length(text), 5u);
    EXPECT_EQ(cutChars(text, 2), "a\xC3\xA9");
    EXPECT_EQ(cutChars(text, 10), text);
    const struct {
        std::size_t maxBytes;
        std::string kept;
    } bytes[] = {{0, ""},
                 {1, "a"},
                 {2, "a"},
                 {3, "a\xC3\xA9"},
                 {5, "a\xC3\xA9"},
                 {6, "a\xC3\xA9\xE2\x82\xAC"},
                 {9, "a\xC3\xA9\xE2\x82\xAC"},
                 {10, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5"},
                 {99, text}};
    for (const auto& c : bytes)
        EXPECT_EQ(cutBytes(text, c.maxBytes), c.kept) << c.maxBytes;
    EXPECT_EQ(fitChars("\xC3\xA9t\xC3\xA9", 5), "\xC3\xA9t\xC3\xA9  ");
    EXPECT_EQ(fitChars("abcdef", 3), "abc");
    // Outside text quoted in a message: whole up to its limit, else cut and counted.
    EXPECT_EQ(shortened(text, 5), text);
    EXPECT_EQ(shortened(text, 3), "a\xC3\xA9\xE2\x82\xAC... (5 characters in all)");
    EXPECT_EQ(shortened("", 0), "");
}

TEST(Text, CaseAndBlanks) {
    EXPECT_TRUE(equalsIgnoreCase("PCSched.KST", "pcsched.kst"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
    EXPECT_EQ(trim("  \t x y \r\n"), "x y");
    EXPECT_EQ(toUpperAscii("corvex \xC3\xA9"), "CORVEX \xC3\xA9");
}

TEST(Text, TwoFiguresPadToTwoAndKeepWhatIsWider) {
    const std::pair<int, const char*> cases[] = {
        {0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}, {100, "100"}, {2026, "2026"}, {-1, "-1"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(twoFigures(n), text) << n;
    EXPECT_EQ(lastTwoFigures(2026), "26");
    EXPECT_EQ(lastTwoFigures(-1), "99");
}

} // namespace

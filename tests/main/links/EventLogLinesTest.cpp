/*
 * Pins the exact text of the log lines built from already prepared fields: no file, clock or
 * service takes part, so a failure here points at the formatting itself. Run times become
 * four-digit seconds, a civil time becomes date and time texts, and a set of fields becomes an
 * event line, from which the music line is derived, or a spot line. The fixed-width lines are
 * checked by column, so moving one column breaks whatever reads the ones after it.
 */
#include "main/links/EventLogLines.h"

#include <gtest/gtest.h>

namespace eventloglinestest {

namespace {

using namespace kestrane::links;

platform::CivilTime at(int y, int mo, int d, int h, int mi, int s) {
    platform::CivilTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

// Code and title are already padded to 8 and 24 characters, as the columns need. The time is 10 19
// 45, so a test that passes another scheduled time can tell the two apart.
LogFields sampleFields() {
    return {"S",  "SP100   ", "Car Dealer 30           ", "0030", "12", "08", "05", "10",
            "19", "45"};
}

TEST(EventLogLines, SecondsRoundHalfToEven) {
    const struct {
        const char* runtime;
        const char* text;
    } cases[] = {
        {"03:25.5", "0206"}, {"03:24.5", "0204"}, {"03:24.6", "0205"}, {"03:24.4", "0204"},
        {"00:00.0", "0000"}, {"00:00.5", "0000"}, {"00:01.5", "0002"}, {"99:59.9", "6000"},
        {"", "0000"},        {"3:25.5", "0000"},  {"ab:cd.e", "0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondsText(c.runtime), c.text) << c.runtime;
}

// Month, day and hour carry no leading zero, minutes and seconds do. Hour 0 shows as 12 AM and
// hour 12 as 12 PM.
TEST(EventLogLines, PcDateAndTimeTexts) {
    EXPECT_EQ(pcShortDate(at(2005, 12, 8, 0, 0, 0)), "12/8/2005");
    EXPECT_EQ(pcShortDate(at(2024, 1, 31, 0, 0, 0)), "1/31/2024");
    const struct {
        int h, m, s;
        const char* text;
    } cases[] = {{10, 19, 45, "10:19:45 AM"},
                 {0, 5, 7, "12:05:07 AM"},
                 {12, 0, 0, "12:00:00 PM"},
                 {23, 59, 59, "11:59:59 PM"},
                 {13, 1, 2, "1:01:02 PM"}};
    for (const auto& c : cases)
        EXPECT_EQ(pcLongTime(at(2005, 1, 1, c.h, c.m, c.s)), c.text) << c.text;
}

TEST(EventLogLines, EventLineMatchesTheTestToolLine) {
    const LogFields f{"M",  "10003   ", "I Want You Test event   ", "0000", "12", "08", "05", "10",
                      "19", "45"};
    const std::string line = eventLogLine(f);
    // The 76 characters are 3 for the type, 8 for the code, 24 for the title, 4 for the seconds, 8
    // each for date, time and the dashes, 5 for the last zeros, and the separators. The music line
    // swaps the first three characters for "03 " and keeps the rest.
    EXPECT_EQ(line, " M 10003    I Want You Test event    0000 - 12 08 05 10 19 45 -- -- -- 00 00");
    EXPECT_EQ(line.size(), 76u);
    EXPECT_EQ(musicLogLine(line),
              "03 10003    I Want You Test event    0000 - 12 08 05 10 19 45 -- -- -- 00 00");
}

TEST(EventLogLines, SpotLineColumns) {
    const std::string line = spotLogLine(sampleFields(), "141500");
    ASSERT_EQ(line.size(), 129u);
    EXPECT_EQ(line.substr(0, 3), "02 ");
    EXPECT_EQ(line.substr(3, 8), "SP100   ");
    EXPECT_EQ(line.substr(12, 24), "Car Dealer 30           ");
    EXPECT_EQ(line.substr(37, 4), "0030");
    EXPECT_EQ(line.substr(41, 3), " - ");
    EXPECT_EQ(line.substr(44, 8), "12 08 05");
    EXPECT_EQ(line.substr(53, 8), "14 15 00"); // scheduled
    EXPECT_EQ(line.substr(62, 8), "-- -- --");
    EXPECT_EQ(line.substr(71, 5), "00 00");
    EXPECT_EQ(line.substr(77, 1), "-");
    EXPECT_EQ(line.substr(79, 8), "--------");
    EXPECT_EQ(line.substr(88, 8), "--------");
    EXPECT_EQ(line.substr(97, 20), std::string(20, '-'));
    EXPECT_EQ(line.substr(118, 8), "10 19 45"); // actual
    EXPECT_EQ(line.substr(126), " \n\r");
}

// Blank text and a single "0" mean no scheduled time, but "000000" is midnight and is shown. A
// short time such as "0930" is padded to the column's 8 characters.
TEST(EventLogLines, SpotLineScheduledTimeFallsBackToActual) {
    const struct {
        const char* scheduled;
        const char* shown;
    } cases[] = {{"", "10 19 45"},       {"   ", "10 19 45"},  {"0", "10 19 45"},
                 {"000000", "00 00 00"}, {"0930", "09 30   "}, {"235959", "23 59 59"}};
    for (const auto& c : cases)
        EXPECT_EQ(spotLogLine(sampleFields(), c.scheduled).substr(53, 8), c.shown)
            << '"' << c.scheduled << '"';
}

TEST(EventLogLines, PlainLineForPlayAndTypedCall) {
    const auto now = at(2005, 12, 8, 10, 19, 45);
    // The date fills 12 columns and the time 13, so the type stays in line when either is shorter.
    // With the flag true the trimmed title goes before the message; with false it is left out.
    EXPECT_EQ(plainLogLine(now, "M", true, "I Want You              ", "Cart number: 10003 played"),
              "12/8/2005   10:19:45 AM  M  I Want You : Cart number: 10003 played");
    EXPECT_EQ(plainLogLine(at(2005, 1, 2, 9, 5, 1), "X", false, "ignored", "Lost contact"),
              "1/2/2005    9:05:01 AM   X  Lost contact");
}

TEST(EventLogLines, Id3LineWidthsAreMinimumWidths) {
    const auto now = at(2005, 12, 8, 10, 19, 45);
    Id3Fields id3{"10003", "I Want You", "The Band", "Best Of", "A comment longer than twelve"};
    const std::string line = id3MusicLogLine(now, id3);
    EXPECT_EQ(line, "12/8/2005 10:19:45 AM   10003     " + std::string("I Want You") +
                        std::string(20, ' ') + "  The Band" + std::string(22, ' ') + "  Best Of" +
                        std::string(23, ' ') + "  A comment lo" + std::string(18, ' '));
    // Only the comment is cut, to 12 characters before its padding to 30. A title of 35 is written
    // whole and pushes the artist to the right.
    id3.title = std::string(35, 'T');
    EXPECT_NE(id3MusicLogLine(now, id3).find(std::string(35, 'T') + "  The Band"),
              std::string::npos);
}

TEST(EventLogLines, TrimUnprintableKeepsPrintableAscii) {
    std::string s = "  Best\tOf\x01 \xC3\xA9t\xC3\xA9 \r\n";
    // The tab vanishes without leaving a blank, as do the bytes of the accented letters. Blanks
    // inside the text stay, those at its ends go.
    EXPECT_TRUE(TrimUnprintableCharsFromString(s));
    EXPECT_EQ(s, "BestOf t");
}

} // namespace

} // namespace eventloglinestest

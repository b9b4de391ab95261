/*
 * Feeds hand-built import lines to the loader, the parser and the file type check, and compares
 * what comes back field by field. Lines come from ImportLine or mondayLine when their columns
 * matter and from literals when shortness or odd endings matter. importLinesFromText splits and
 * filters the raw text first, and its lines then go to ParseImportLines, which fills fixed-width
 * records and lists lines with bad dates. Line order matters to the parser, because a short line
 * borrows values from the line before it.
 */
#include "main/schedules/ImportLines.h"

#include "tests/main/schedules/ImportLine.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::schedules;
using testsupport::ImportLine;
using testsupport::mondayLine;

// Parses a line that has no predecessor, so nothing can be carried over into its record. The size
// check does not stop the test; at(0) then throws if no record came back, rather than reading past
// the end.
ImportRecord parseOne(const std::string& line, bool codes = false) {
    const auto parsed = ParseImportLines({line}, codes);
    EXPECT_EQ(parsed.records.size(), 1u);
    return parsed.records.at(0);
}

// The second line ends long before the date columns, so its date, time, weekday, intro and extro
// all have to come from the first record. Type, cart and title are its own.
TEST(ImportLines, AShortCommandLineTakesDateAndTimeFromTheLineBefore) {
    ImportLine full;
    full.cart = "A100";
    full.title = "Spot one";
    full.run = "60";
    full.month = "03";
    full.day = "16"; // Monday
    full.year = "26";
    full.hour = "06";
    full.minute = "15";
    full.second = "30";
    full.intro = "05";
    full.extro = "12";
    // Columns 1-2 hold "2 ", 4-8 hold BREAK and 13-15 hold 120, so the 120 is read as the title
    // and not as a run time.
    const std::string shortLine = "2  BREAK    120";
    ASSERT_EQ(shortLine.size(), 15u);
    const auto parsed = ParseImportLines({full.text(), shortLine}, false);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_TRUE(parsed.badDateLines.empty());
    const ImportRecord& r = parsed.records[1];
    EXPECT_EQ(r.recordType, "2 ");
    EXPECT_EQ(r.cart, "BREAK");
    EXPECT_EQ(r.title, "120");
    // The run time is not carried over: the line before has 60, yet the short line gets the blank
    // value "0000". A run time that is present keeps its column width instead, so "60" is stored
    // as "60  ".
    EXPECT_EQ(r.runSeconds, "0000");
    EXPECT_EQ(r.month, "03");
    EXPECT_EQ(r.day, "16");
    EXPECT_EQ(r.year, "26");
    EXPECT_EQ(r.hour, "06");
    EXPECT_EQ(r.minute, "15");
    EXPECT_EQ(r.second, "30");
    EXPECT_EQ(r.dayOfWeek, "2");
    EXPECT_EQ(r.intro, "05");
    EXPECT_EQ(r.extro, "12");
    EXPECT_EQ(parsed.records[0].runSeconds, "60  ");
}

// No line stands before this one, so blank groups fall back to fixed values. A blank date is no
// bad date here: it gives weekday "0", while an impossible date gives an empty weekday.
TEST(ImportLines, BlankGroupsTakeTheirReplacementValues) {
    ImportLine blank;
    blank.cart = "A100";
    blank.title = std::string(24, ' ');
    const ImportRecord r = parseOne(blank.text());
    EXPECT_EQ(r.month, "00");
    EXPECT_EQ(r.day, "00");
    EXPECT_EQ(r.year, "55");
    EXPECT_EQ(r.hour, "00");
    EXPECT_EQ(r.minute, "00");
    EXPECT_EQ(r.second, "00");
    EXPECT_EQ(r.dayOfWeek, "0");
    EXPECT_EQ(r.title, "EMPTY TITLE");
    EXPECT_EQ(r.runSeconds, "0000");

    ImportLine lead;
    lead.cart = "A100";
    lead.title = "   indented";
    lead.run = "35";
    const ImportRecord l = parseOne(lead.text());
    // Leading blanks belong to the title and the full 24 columns are kept: 11 characters of "
    // indented" and 13 blanks. Only a title that is blank throughout is replaced.
    EXPECT_EQ(l.title, "   indented" + std::string(13, ' '));
    EXPECT_EQ(l.runSeconds, "35  ");
}

TEST(ImportLines, TwoFigureYearsAndImpossibleDates) {
    // Weekdays count from Sunday as "1" to Saturday as "7". The century depends on the two
    // figures: 95 is read as 1995, but 90 as 2090 and 09 as 2009, so the change lies above 90 and
    // no later than 95.
    const struct {
        const char *month, *day, *year;
        int fullYear;
        const char* weekday;
    } cases[] = {
        {"01", "02", "95", 1995, "2"}, // Monday 2 January 1995
        {"01", "02", "09", 2009, "6"}, // Friday
        {"01", "02", "10", 2010, "7"}, // Saturday
        {"01", "02", "90", 2090, "2"}, // Monday
        {"03", "15", "26", 2026, "1"}, // Sunday
    };
    for (const auto& c : cases) {
        ImportLine l;
        l.cart = "A1";
        l.month = c.month;
        l.day = c.day;
        l.year = c.year;
        const auto parsed = ParseImportLines({l.text()}, false);
        EXPECT_TRUE(parsed.badDateLines.empty()) << c.year;
        EXPECT_EQ(parsed.records[0].fullYear, c.fullYear) << c.year;
        EXPECT_EQ(parsed.records[0].dayOfWeek, c.weekday) << c.year;
    }
    // 29 February 2013 does not exist; nor does month 13 or a day that is no number.
    const struct {
        const char *month, *day, *year;
    } bad[] = {{"02", "29", "13"}, {"13", "01", "26"}, {"01", "xx", "26"}, {"01", "32", "26"}};
    for (const auto& c : bad) {
        ImportLine l;
        l.cart = "A1";
        l.month = c.month;
        l.day = c.day;
        l.year = c.year;
        // The same bad line is given twice to show that bad lines are numbered from 1 and that
        // each one is listed, not just the first. The record itself is still delivered, with an
        // empty weekday.
        const auto parsed = ParseImportLines({l.text(), l.text()}, false);
        EXPECT_EQ(parsed.badDateLines, (std::vector<int>{1, 2})) << c.month << c.day;
        EXPECT_EQ(parsed.records[0].dayOfWeek, "") << c.month << c.day;
    }
}

TEST(ImportLines, NumericCodesBecomeWordsOnlyWithTheMarker) {
    // Codes are translated only when the flag is set: 9900 stays 9900 without it and becomes BREAK
    // with it. Codes between or past the ranges, such as 9927 and 9955, pass through, and so does
    // the five-figure 99051, so the whole cart must match and not just its start. SOURCE 1 and
    // SOURCE16 both fill eight characters. A blank cart becomes EMPTY whatever the codes are.
    const struct {
        const char* cart;
        bool codes;
        const char* expected;
    } cases[] = {
        {"9905", true, "SPOT"},     {"9927", true, "9927"},     {"9900", false, "9900"},
        {"9900", true, "BREAK"},    {"9907", true, "SAT STOP"}, {"9910", true, "SOURCE 1"},
        {"9925", true, "SOURCE16"}, {"9930", true, "SONG0"},    {"9940", true, "SONGI"},
        {"9954", true, "SONGZ"},    {"9955", true, "9955"},     {"99051", true, "99051"},
        {"", false, "EMPTY"},
    };
    for (const auto& c : cases) {
        ImportLine l;
        l.cart = c.cart;
        // A line with blank cart columns is loaded by no file; the parser still names it.
        EXPECT_EQ(parseOne(l.text(), c.codes).cart, c.expected) << c.cart;
    }
}

TEST(ImportLines, LoadingSkipsBlankCartsDecodesOldTextAndKeepsTheBufferBounded) {
    // CR LF, a lone LF and a lone CR each end a line; a line without cart never arrives; a
    // Windows-1252 byte is a character of its own column.
    const std::string text = mondayLine("A1", "Caf\xe9 spot", "30", "05", "00", "00") + "\r\n" +
                             std::string(40, ' ') + "\n" +
                             mondayLine("A2", "Second", "30", "05", "01", "00") + "\r" + "2  BRK";
    // Four lines go in and three come out: A1, A2 and BRK. The 40 blanks have nothing in the cart
    // columns and are dropped before parsing, so they take up no record.
    const auto loaded = importLinesFromText(text);
    ASSERT_EQ(loaded.lines.size(), 3u);
    const auto parsed = ParseImportLines(loaded.lines, false);
    // The single byte E9 fills one column but becomes two bytes in UTF-8. "Café spot" is 9
    // characters, so 15 blanks complete the 24 columns, and the run time behind it is still found
    // in its place.
    EXPECT_EQ(parsed.records[0].title, "Caf\xc3\xa9 spot" + std::string(15, ' '));
    EXPECT_EQ(parsed.records[0].runSeconds, "30  ");
    EXPECT_EQ(parsed.records[2].cart, "BRK");
    // BRK is too short to hold a time and takes 05:01 from A2, the kept line before it.
    EXPECT_EQ(parsed.records[2].hour, "05");
    EXPECT_EQ(parsed.records[2].minute, "01");

    // Characters past the 128th are not read.
    const auto longLine = importLinesFromText(std::string(4, ' ') + "A1" + std::string(300, 'x'));
    // The line has 4 blanks, A1 and 300 letters, 306 characters in all. It is cut to 128 and not
    // refused.
    ASSERT_EQ(longLine.lines.size(), 1u);
    EXPECT_EQ(longLine.lines[0].size(), 128u);

    // Each line has a cart, so the limit alone decides what stays. The five surplus lines are
    // counted in linesLeftOut, so the caller can report them.
    std::string many;
    for (int k = 0; k < kImportRecords + 5; ++k)
        many += "2  A1\r\n";
    const auto bounded = importLinesFromText(many);
    EXPECT_EQ(bounded.lines.size(), static_cast<std::size_t>(kImportRecords));
    EXPECT_EQ(bounded.linesLeftOut, 5);

    testsupport::TempDataRoot temp;
    // A file that can't be read is reported through readError with an empty line list, not by an
    // exception.
    const auto missing = LoadImportFile(temp.path() / "none.txt");
    EXPECT_FALSE(missing.readError.empty());
    EXPECT_TRUE(missing.lines.empty());
}

// Each kept line knows its line of the file, also after lines without a cart were skipped; a
// UTF-8 byte-order mark is no column of the first line, whatever ends the lines.
TEST(ImportLines, LinesKeepTheirFileLineNumbersAndAByteOrderMarkIsDropped) {
    const std::string a1 = mondayLine("A1", "First", "30", "05", "00", "00");
    const std::string a2 = mondayLine("A2", "Second", "30", "05", "01", "00");
    const std::string blank(40, ' ');
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string text;
        std::vector<int> fileLines;
    } cases[] = {
        {"plain", a1 + "\r\n" + a2 + "\r\n", {1, 2}},
        {"mark, CR LF", bom + a1 + "\r\n" + a2 + "\r\n", {1, 2}},
        {"mark, LF", bom + a1 + "\n" + a2 + "\n", {1, 2}},
        {"mark, blank lines", bom + blank + "\r\n" + a1 + "\r\n\r\n" + blank + "\r\n" + a2, {2, 5}},
        {"mark on an empty first line", bom + "\r\n" + a1 + "\r\n" + a2, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = importLinesFromText(c.text);
        ASSERT_EQ(loaded.lines.size(), 2u);
        // A mark left in place would push each column of the first line to the right, so cart,
        // weekday and hour are checked after parsing as well.
        EXPECT_EQ(loaded.lines[0], a1) << "no mark before column 1";
        EXPECT_EQ(loaded.fileLines, c.fileLines);
        const auto parsed = ParseImportLines(loaded.lines, false);
        EXPECT_EQ(parsed.records[0].cart, "A1");
        EXPECT_EQ(parsed.records[0].dayOfWeek, "2");
        EXPECT_EQ(parsed.records[0].hour, "05");
    }
}

TEST(ImportLines, TheSecondLineTellsTheFileType) {
    // Only the first two columns of the second line decide, and the figure may stand in either of
    // them. The first line is ignored: "3  A1" followed by " 2 A2" is a traffic file. With fewer
    // than two lines there is nothing to judge by, so the type is the unknown one.
    const struct {
        std::vector<std::string> lines;
        const char* type;
    } cases[] = {
        {{"3  A1", " 2 A2"}, "Traffic File"},
        {{" 2 A1", "3  A2"}, "Music File"},
        {{"x", "23 A2"}, "Music File"}, // a "3" wins over a "2"
        {{" 2 A1"}, "Non-Kestrane formated File"},
        {{"2  A1", "x  A2"}, "Non-Kestrane formated File"},
        {{}, "Non-Kestrane formated File"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(importFileType(c.lines), c.type) << c.lines.size();
}

} // namespace

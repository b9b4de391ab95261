/*
 * Follows a schedule hour from grid rows to fixed-width export lines, into a file and back through
 * the import's parser, then checks how KN3 clock data is listed. Line tests call the builders on
 * hand-made rows, while panel tests use ExportRig and read the outcome from the file, the dialogs
 * and the log. The KN3 tests feed filled byte strings to the listing function, where exact
 * positions matter, and then drive the viewer against a page that records what it is told to show.
 */
#include "main/schedules/ScheduleExport.h"
#include "main/schedules/ImportLines.h"
#include "main/schedules/KN3ClockData.h"
#include "main/schedules/KN3ClockViewer.h"
#include "tests/main/schedules/GridRig.h"

#include <gtest/gtest.h>

namespace gridtest {
namespace {

// The lines print this date as "03 05 24", with a two-digit year. dayOfWeek counts from Sunday as
// 1, which makes this Tuesday 3.
platform::CivilTime fifthOfMarch2024() {
    platform::CivilTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.dayOfWeek = 3;
    return t;
}

// Fills cells by column index and leaves cell 6 unset; the type reaches the line builder as a
// separate argument. Cell 7 holds a word, "Timed", or nothing.
schedules::GridRow row(const std::string& start, const std::string& cart, const std::string& title,
                       const std::string& run, const std::string& intro = "00.0",
                       const std::string& extro = "00.0", bool timed = false) {
    schedules::GridRow g;
    g.cells[0] = start;
    g.cells[1] = cart;
    g.cells[2] = title;
    g.cells[3] = run;
    g.cells[4] = intro;
    g.cells[5] = extro;
    g.cells[7] = timed ? "Timed" : "";
    return g;
}

// --- the line builder ----------------------------------------------------------------------

TEST(ScheduleExportLine, EveryColumnStandsWhereTheImportReadsIt) {
    struct Case {
        schedules::GridRow row;
        char type;
        std::string line;
    };
    // Counted from 0, the cart takes 8 characters from 3, the title 24 from 12 and the run time 4
    // from 37. 03:25.4 becomes 3 x 60 + 25 = 205, right-aligned. Tenths are cut, not rounded:
    // 59:59.9 gives 3599 and an extro of 02.5 gives 02.
    const std::vector<Case> cases = {
        {row("14:03:00.0", "SONG3", "Rock Hour", "03:25.4", "05.0", "02.5"), '3',
         " 3 SONG3    Rock Hour                 205 - 03 05 24 14 03 00 -- -- -- 05 02"},
        // An empty run time is "0000"; one that does not read is 0 seconds.
        {row("09:00:00.0", "AD12", "Spot", ""), '2',
         " 2 AD12     Spot                     0000 - 03 05 24 09 00 00 -- -- -- 00 00"},
        {row("09:00:00.0", "AD12", "Spot", "ab:cd.e"), '2',
         " 2 AD12     Spot                        0 - 03 05 24 09 00 00 -- -- -- 00 00"},
        // Cart and title are cut to their columns.
        {row("23:59:59.9", "LONGCART99", "A title far longer than its twenty-four", "59:59.9"), '2',
         " 2 LONGCART A title far longer than  3599 - 03 05 24 23 59 59 -- -- -- 00 00"},
    };
    for (const auto& c : cases) {
        const std::string line =
            schedules::ConvertSchedulegridtoImportformat(c.row, c.type, fifthOfMarch2024());
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.size(), schedules::kExportLineWidth);
    }
}

// Three rows are timed but two markers come out. Row 2 gets none because DROP stands before it;
// row 3 gets one although the row before it is timed too. The blank rows after AD1 add no lines.
TEST(ScheduleExportLine, ATimedRowGetsItsMarkerUnlessItFollowsADrop) {
    schedules::GridRows rows{};
    rows[0] = row("10:00:00.0", "ID1", "Legal ID", "00:10.0", "00.0", "00.0", true);
    rows[1] = row("10:00:10.0", "DROP", "", "");
    rows[2] = row("10:15:00.0", "NEWS", "News", "05:00.0", "00.0", "00.0", true);
    rows[3] = row("10:20:00.0", "AD1", "Spot", "00:30.0", "00.0", "00.0", true);
    const auto lines = schedules::exportLines(rows, '2', fifthOfMarch2024());
    std::vector<std::string> carts;
    for (const auto& l : lines)
        carts.push_back(platform::trim(l.substr(3, 8)));
    EXPECT_EQ(carts, (std::vector<std::string>{"TIMED", "ID1", "DROP", "NEWS", "TIMED", "AD1"}));
    EXPECT_EQ(lines[0], schedules::kTimedMarkerLine);
}

// The blank row 2 must come out as a placeholder line, so that SONG5 stays the fourth record.
// Blank rows after the last event are dropped, which leaves 4 lines.
TEST(ScheduleExportLine, TheImportReadsBackTheSameCartsAndTitles) {
    schedules::GridRows rows{};
    rows[0] = row("14:00:00.0", "SONG3", "Rock Hour", "03:25.4");
    rows[1] = row("14:03:25.4", "AD77", "Hardware Store", "00:30.0");
    rows[3] = row("14:04:00.0", "SONG5", "Oldies", "02:58.0"); // row 2 is a gap
    const auto lines = schedules::exportLines(rows, '2', fifthOfMarch2024());
    ASSERT_EQ(lines.size(), 4u);
    const auto parsed = schedules::ParseImportLines(lines, false);
    ASSERT_EQ(parsed.records.size(), 4u);
    EXPECT_TRUE(parsed.badDateLines.empty());
    const std::vector<std::pair<std::string, std::string>> expected = {{"SONG3", "Rock Hour"},
                                                                       {"AD77", "Hardware Store"},
                                                                       {"EMPTY", "EMPTY TITLE"},
                                                                       {"SONG5", "Oldies"}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(parsed.records[k].cart, expected[k].first) << k;
        EXPECT_EQ(platform::trim(parsed.records[k].title), expected[k].second) << k;
        EXPECT_EQ(parsed.records[k].month, "03");
        EXPECT_EQ(parsed.records[k].day, "05");
    }
    EXPECT_EQ(platform::trim(parsed.records[0].runSeconds), "205");
}

// Numbers outside 1 to 7 go to the nearer end, so 0 becomes 1 and 9 becomes 7. Text that is no
// number and an empty box give 1, and blanks around a digit are ignored.
TEST(ScheduleExportLine, TheDayOfWeekBoxHoldsADayNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3", "3"}, {"0", "1"}, {"9", "7"}, {"x", "1"}, {"", "1"}, {" 5 ", "5"}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(schedules::checkedDayOfWeek(typed), kept) << typed;
}

// --- the export panel ----------------------------------------------------------------------

struct ExportRig : GridRig {
    // setHour() counts hours from 0 and select() from 1, so 14 and 15 both mean 2 PM. The timed
    // start is in tenths of a second since midnight: 14 x 36000 = 504000.
    ExportRig() : exporter(grid, store, lib.clock, lib.log, lib.dialogs) {
        setHour(3, 14, {event("SONG3", "03:25.4", "Rock Hour"), timed(event("AD1"), 504000)});
        saveWeek();
        select(3, 15);
    }
    schedules::ScheduleExport exporter;
};

TEST(ScheduleExport, TheHourGoesToTheScheduleFolderAndSuccessIsShownAfterTheWrite) {
    ExportRig rig;
    rig.exporter.fileName = "Tuesday Export";
    ASSERT_TRUE(rig.exporter.makeImportFile());
    const fs::path file = rig.lib.root.dataRoot() / "KestraneSchdl" / "Tuesday Export.kst";
    const auto lines = platform::readTextLines(file);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u); // SONG3, the marker, AD1
    EXPECT_EQ((*lines)[1], schedules::kTimedMarkerLine);
    EXPECT_EQ((*lines)[0].substr(0, 11), " 2 SONG3   ");
    EXPECT_TRUE(rig.lib.dialogs.sawText("Export Successful to: \n\r\n\r   " + file.string()));
}

TEST(ScheduleExport, AFailedWriteShowsTheErrorAndNoSuccess) {
    ExportRig rig;
    // A folder where the file should be: the write cannot replace it.
    fs::create_directories(rig.lib.root.dataRoot() / "KestraneSchdl" / "Blocked.kst");
    rig.exporter.fileName = "Blocked";
    EXPECT_FALSE(rig.exporter.makeImportFile());
    EXPECT_TRUE(rig.lib.dialogs.sawText("Error writing File to disk"));
    for (const auto& text : rig.lib.dialogs.texts())
        EXPECT_EQ(text.find("Export Successful"), std::string::npos);
}

// Covers names with a path separator and names that are empty or blank. From the schedule folder,
// ../Escape would land in the data root, which is where the test looks for it. A new rig per name
// keeps one refusal's log entry from counting for the next.
TEST(ScheduleExport, ATypedNameThatLeavesTheFolderIsRefused) {
    for (const std::string name : {"../Escape", "a/b", "", "  "}) {
        ExportRig rig;
        rig.exporter.fileName = name;
        EXPECT_FALSE(rig.exporter.makeImportFile()) << name;
        EXPECT_FALSE(fs::exists(rig.lib.root.dataRoot() / "Escape.kst"));
        EXPECT_FALSE(rig.lib.log.entries.empty()) << name;
    }
}

// --- the KN3 clock-data viewer -------------------------------------------------------------

TEST(KN3ClockData, TheFileSizeDecidesTheClockBlock) {
    // The limit lies between 19999 and 20000 bytes. The headings count positions from 1. A
    // 20000-byte file ends before its block at 21601 begins, and the heading is listed all the
    // same.
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {19999, "Primary Sat Channels: 7201"},
        {20000, "Primary Sat Channels: 21601"},
        {30000, "Primary Sat Channels: 21601"}};
    for (const auto& [size, heading] : cases) {
        const std::string data(size, '\x01');
        const auto listing = schedules::LoadKN3Clockdata(data, size, false);
        ASSERT_FALSE(listing.sections.empty());
        EXPECT_EQ(listing.sections.front(), heading);
        EXPECT_TRUE(listing.bytes.empty());
    }
}

TEST(KN3ClockData, SectionsStandAtTheirPositions) {
    std::string data(19999, '\0');
    // Counted from 0, the channels are 7200 to 7239, the passwords 7241 to 7555 (45 of 7 bytes),
    // the assignments 7551 to 8222 (168 of 4 bytes) and the names start at 8224. The step back of
    // 5 makes the assignments begin inside the last password. Headings count from 1 and so read
    // one higher.
    const std::size_t base = 7200; // 0-based index of the first channel byte
    data[base] = 12;               // channel 1
    // Jock name 1 starts after the channels, a skipped byte, the passwords, 5 back, the
    // assignments and a skipped byte.
    const std::size_t name1 = base + 40 + 1 + 315 - 5 + 672 + 1;
    // These 17 characters fill one name's slot; the listing shows the first 16 with their padding
    // and leaves out the X.
    const std::string name = "Morning Mike    X";
    data.replace(name1, name.size(), name);
    // The assignment of day 7, hour 24 is the last one.
    data[name1 - 1 - 4] = 0;
    // The second of the four bytes is the clock letter. The last two give the jock number, here 1
    // x 255 + 3 = 258.
    data[name1 - 1 - 3] = 'B';
    data[name1 - 1 - 2] = 1;
    data[name1 - 1 - 1] = 3;
    const auto s = schedules::LoadKN3Clockdata(data, data.size(), false).sections;
    // Four headings, their 40, 45, 168 and 40 entries, and the total line make 298. The indices
    // below follow from this, such as 1 + 40 + 1 + 45 = 87 for the assignment heading.
    ASSERT_EQ(s.size(), 1u + 40 + 1 + 45 + 1 + 168 + 1 + 40 + 1);
    EXPECT_EQ(s[1], "1: 12");
    EXPECT_EQ(s[41], "Passwords: 7242");
    EXPECT_EQ(s[87], "Clock-Jock Assignments: 7552");
    EXPECT_EQ(s[87 + 168], "Day: 7, Hour: 24... Clock: B, Jock: 258");
    EXPECT_EQ(s[256], "Jock Names: 8225");
    EXPECT_EQ(s[257], "Jock name 1:Morning Mike    ");
    // This is the position after the last name, counted from 1: 8225 + 40 x 17 = 8905.
    EXPECT_EQ(s.back(), "Total Bytes Processed: 8905");
}

TEST(KN3ClockData, NoPasswordCharacterIsShownAnywhere) {
    // With 'a' in the other bytes and no capital Q in the headings, a Q in either list would have
    // to come from a password.
    std::string data(19999, 'a');
    const std::size_t from = 7200 + 41;
    for (std::size_t k = 0; k < 315; ++k)
        data[from + k] = 'Q';
    const auto listing = schedules::LoadKN3Clockdata(data, data.size(), true);
    ASSERT_EQ(listing.bytes.size(), data.size());
    for (const auto* list : {&listing.sections, &listing.bytes})
        for (const auto& line : *list)
            EXPECT_EQ(line.find('Q'), std::string::npos) << line;
    EXPECT_EQ(listing.sections[42], "1: ******");
    EXPECT_EQ(listing.bytes[from], std::to_string(from + 1) + ": *");
}

// The first two assignments lie in the last password's bytes, as the file lays them out: they
// are listed with their clock and jock like every other; the password list and the byte list
// still show none of those bytes. An assignment past the file's end reads "-".
TEST(KN3ClockData, AssignmentsInsideTheLastPasswordAreListedWithTheirValues) {
    std::string data(19999, '\0');
    data.replace(7200 + 41, 315, std::string(315, 'Q'));
    const std::size_t first = 7551; // 0-based: Day 1, Hour 1 starts 5 bytes before the end
    // Built from a list of characters because a string literal would end at its first zero byte.
    // The jock numbers are 0 x 255 + 7 = 7 and 1 x 255 + 2 = 257.
    const std::string assignments = {0, 'C', 0, 7, 0, 'D', 1, 2};
    data.replace(first, assignments.size(), assignments);
    const auto listing = schedules::LoadKN3Clockdata(data, data.size(), true);
    const auto& s = listing.sections;
    ASSERT_EQ(s[87], "Clock-Jock Assignments: 7552");
    EXPECT_EQ(s[88], "Day: 1, Hour: 1... Clock: C, Jock: 7");
    // Days run faster than hours: day d of hour h stands at 88 + 7 x (h - 1) + d - 1.
    EXPECT_EQ(s[89], "Day: 2, Hour: 1... Clock: D, Jock: 257");
    EXPECT_EQ(s[86], "45: ******");
    for (std::size_t k = first; k < 7200 + 41 + 315; ++k)
        EXPECT_EQ(listing.bytes[k], std::to_string(k + 1) + ": *");

    // A file that ends inside the first assignment.
    const auto cut = schedules::LoadKN3Clockdata(data.substr(0, first + 2), first + 2, false);
    // The cut file has 7553 bytes and ends with the clock letter, so both jock bytes are gone.
    EXPECT_EQ(cut.sections[88], "Day: 1, Hour: 1... Clock: C, Jock: -");
    EXPECT_EQ(cut.sections[89], "Day: 2, Hour: 1... Clock: -, Jock: -");
}

// The file ends long before the channels at 7200. Missing channels read "-" and missing passwords
// six dashes, unlike the stars of a present one. The total stays 8905 because it comes from the
// layout, while the byte list follows the real length.
TEST(KN3ClockData, AShortFileIsListedWithoutReadingPastItsEnd) {
    const std::string data(100, 'z');
    const auto listing = schedules::LoadKN3Clockdata(data, data.size(), true);
    EXPECT_EQ(listing.bytes.size(), 100u);
    EXPECT_EQ(listing.sections[1], "1: -");
    EXPECT_EQ(listing.sections[42], "1: ------");
    EXPECT_EQ(listing.sections.back(), "Total Bytes Processed: 8905");
}

// What the viewer's page would show.
struct KN3Shown : schedules::KN3ClockView {
    void showSections(const std::vector<std::string>& l) override { sections = l; }
    void showBytes(const std::vector<std::string>& l) override { bytes = l; }
    void showByteLineAtTop(std::size_t index) override { top = index; }
    void clearLineNumber() override { ++cleared; }
    void showBusy(bool b) override { busy = b; }
    std::vector<std::string> sections, bytes;
    // Empty until the viewer asks for a line, so a call that never came cannot pass for index 0.
    std::optional<std::size_t> top;
    int cleared = 0;
    bool busy = false;
};

// The page is built after the viewer, so it is attached in the constructor body, when both exist.
struct KN3Rig : GridRig {
    KN3Rig() : viewer(lib.log, lib.dialogs, lib.root.dataRoot()) {
        // A 19999-byte file whose 45 passwords are all "Q".
        std::string data(19999, 'a');
        data.replace(7200 + 41, 315, std::string(315, 'Q'));
        testsupport::TempDataRoot::writeFile(file, data);
        viewer.attachView(shown);
    }
    fs::path file = lib.root.dataRoot() / "Clock Data.kn3";
    schedules::KN3ClockViewer viewer;
    KN3Shown shown;
};

TEST(KN3ClockViewer, FindListsTheSectionsAndYesAndNoSwitchTheByteView) {
    KN3Rig rig;
    // Two choices are queued so that find() and viewByByte() can each take one.
    rig.lib.dialogs.files = {rig.file.string(), rig.file.string()};
    ASSERT_TRUE(rig.viewer.find());
    ASSERT_FALSE(rig.shown.sections.empty());
    EXPECT_EQ(rig.shown.sections.front(), "Primary Sat Channels: 7201");
    EXPECT_TRUE(rig.shown.bytes.empty()); // "No" is down at start
    EXPECT_FALSE(rig.shown.busy);

    ASSERT_TRUE(rig.viewer.viewByByte());
    EXPECT_EQ(rig.shown.bytes.size(), 19999u);
    // The box counts from 1 and the list from 0, so 250 becomes index 249 and 99999 is cut to
    // 19998. Valid numbers leave the box alone; the word is what clears it.
    rig.viewer.goToLine("250");
    EXPECT_EQ(rig.shown.top, 249u);
    rig.viewer.goToLine("99999"); // past the end: the last byte
    EXPECT_EQ(rig.shown.top, 19998u);
    rig.viewer.goToLine("two");
    EXPECT_TRUE(rig.lib.dialogs.sawText("Please enter a number only"));
    EXPECT_EQ(rig.shown.cleared, 1);

    rig.viewer.viewSectionsOnly();
    EXPECT_TRUE(rig.shown.bytes.empty());
    EXPECT_FALSE(rig.viewer.byByte());
}

TEST(KN3ClockViewer, TheSavedSectionsHoldNoPassword) {
    KN3Rig rig;
    rig.lib.dialogs.files = {rig.file.string()};
    // No find() comes first, so viewByByte() has to ask for the file itself.
    ASSERT_TRUE(rig.viewer.viewByByte());
    const fs::path saved = rig.lib.root.dataRoot() / "KN3 Listing.txt";
    rig.lib.dialogs.saveFiles = {saved.string()};
    ASSERT_TRUE(rig.viewer.saveSections());
    const auto lines = platform::readTextLines(saved);
    ASSERT_TRUE(lines);
    // The save writes the section list line for line and adds no byte lines, although the byte
    // view is on.
    EXPECT_EQ(*lines, rig.shown.sections);
    const std::vector<std::string>& shownBytes = rig.shown.bytes;
    for (const std::vector<std::string>* list : {&*lines, &shownBytes})
        for (const auto& line : *list)
            EXPECT_EQ(line.find('Q'), std::string::npos) << line;
}

TEST(KN3ClockViewer, CancelledAndUnreadableFilesLeaveEmptyListsAndSaySo) {
    KN3Rig rig;
    rig.lib.dialogs.files = {rig.file.string()};
    // Uses up the one queued choice, so the next find() meets an empty queue and counts as
    // cancelled.
    ASSERT_TRUE(rig.viewer.find());

    // A cancelled choice keeps what is listed and says nothing.
    EXPECT_FALSE(rig.viewer.find());
    EXPECT_FALSE(rig.shown.sections.empty());
    EXPECT_TRUE(rig.lib.dialogs.shown.size() == 2u); // the two file dialogs

    const fs::path missing = rig.lib.root.dataRoot() / "Gone.kn3";
    rig.lib.dialogs.files = {missing.string()};
    // Unlike a cancel, a failed read empties the old listing, so the page does not go on showing
    // another file's sections. The busy sign must come down on this path too.
    EXPECT_FALSE(rig.viewer.find());
    EXPECT_TRUE(rig.shown.sections.empty());
    EXPECT_FALSE(rig.shown.busy);
    EXPECT_TRUE(
        rig.lib.dialogs.sawText("The KN3 clock-data file could not be read: " + missing.string()));
    ASSERT_FALSE(rig.lib.log.entries.empty());
    EXPECT_EQ(rig.lib.log.entries.back().title, "KN3 Clock");

    // A save into a folder that does not exist is shown and logged.
    rig.lib.dialogs.saveFiles = {(rig.lib.root.dataRoot() / "no such" / "x.txt").string()};
    // The sections are empty by now, but the save still tries to write and reports the failure.
    EXPECT_FALSE(rig.viewer.saveSections());
    EXPECT_TRUE(rig.lib.dialogs.sawText("Error writing File to disk"));
}

} // namespace
} // namespace gridtest

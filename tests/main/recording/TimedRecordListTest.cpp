/*
 * Exercises a timed record schedule held in a TimedRecordList and in a text file with one
 * fixed-width line per event. Entries go in as strings through add, which either shows a message
 * and returns false or puts the event in the list and rewrites the file; some tests write the file
 * themselves and call LoadTRArray to go the other way. Scripted dialogs supply the answers and
 * keep what was shown, and a recording log catches complaints about the file. Shown dialogs pile
 * up within a test, so they are cleared before a step that counts them or reads the first.
 */
#include "main/recording/TimedRecordList.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TimedRecordLine.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrane::recording;
namespace fs = std::filesystem;

// Builds the strings a user would choose or type. The day runs from 1 (Sunday) to 7 (Saturday) and
// is turned into a zero-based index, so 3 picks "3-Tuesday"; a 0 would wrap to a huge index.
// Source and trigger are fixed, leaving time, length and names as what the cases vary.
EventEntry entry(int day, const std::string& hh, const std::string& mm, const std::string& ss,
                 const std::string& length, const std::string& cart = "CART1",
                 const std::string& title = "Feed", const std::string& type = "O") {
    EventEntry e;
    e.day = kDayEntries[static_cast<std::size_t>(day - 1)];
    e.hour = hh;
    e.minute = mm;
    e.second = ss;
    e.source = "02";
    e.trigger = kTriggerEntries[0];
    e.length = length;
    e.cart = cart;
    e.title = title;
    e.type = type;
    return e;
}

// Gives each test its own empty data root, log and dialogs, so no schedule carries over from one
// test to the next.
class TimedRecordListTest : public ::testing::Test {
protected:
    fs::path file() const { return temp.path() / "KestraneTimeRec.kst"; }
    std::string fileBytes() const { return platform::readFile(file()).value_or("<none>"); }

    testsupport::TempDataRoot temp;
    testsupport::RecordingEventLog log;
    platform::ScriptedDialogs dialogs;
    // Must stay the last member: its initialiser calls file(), which needs temp already built, and
    // it is handed log and dialogs, which are built before it and destroyed after it.
    TimedRecordList list{file(), log, dialogs};
};

// Pins the file layout, since LoadTRArray reads the columns by position. The widths are 15 for the
// day, 11 for the time, 8 for the source, 17 for the trigger, 8 for the length, 10 for the cart,
// 28 for the title and 15 for the type, together 112.
TEST_F(TimedRecordListTest, TheLineIs112CharactersInItsColumns) {
    ASSERT_TRUE(list.add(entry(3, "14", "00", "00", "00:30", "NEWS1", "Noon feed", "O")));
    const std::string line = "3-Tuesday      14:00:00   02      0-Timed (T)      00:30   "
                             "NEWS1     Noon feed                   O              ";
    ASSERT_EQ(line.size(), 112u);
    EXPECT_EQ(fileBytes(), line + "\r\n");
    const trrecord& r = list.event(1);
    EXPECT_EQ(r.day, 3);
    EXPECT_EQ(r.startSecond(), 14 * 3600);
    EXPECT_EQ(r.source, 2);
    EXPECT_EQ(r.trigger, 0);
    EXPECT_EQ(r.length, 30);
    EXPECT_EQ(r.cart.str(), "NEWS1");
    EXPECT_EQ(r.title.str(), "Noon feed");
    EXPECT_EQ(r.type.str(), "O");
    // Turning the parsed record back into text must give the same line, so nothing is lost on the
    // way in.
    EXPECT_EQ(testsupport::lineOfRecord(r), line);
}

// Each entry breaks one rule only, so the message shown identifies the check that refused it. A
// cart or type of a single blank counts as empty, and a length needs the full five characters, so
// "3:00" is refused where "03:00" has the right form.
TEST_F(TimedRecordListTest, AddRefusesWhatWouldMakeABadEvent) {
    struct Case {
        const char* name;
        EventEntry e;
        const char* message; // the start of the message shown
    };
    const Case cases[] = {
        {"no cart", entry(2, "10", "00", "00", "00:30", " "), "Please enter a Cart number"},
        {"no title", entry(2, "10", "00", "00", "00:30", "C1", ""), "Please enter a Cart number"},
        {"no type", entry(2, "10", "00", "00", "00:30", "C1", "T", " "),
         "Please enter a Cart number"},
        {"slash in the title", entry(2, "10", "00", "00", "00:30", "C1", "AC/DC"),
         "A filename cannot contain"},
        {"colon in the cart", entry(2, "10", "00", "00", "00:30", "C:1"),
         "A filename cannot contain"},
        // "+" separates the fields of the file name: it would shift them.
        {"plus in the title", entry(2, "10", "00", "00", "00:30", "C1", "News + Weather"),
         "A filename cannot contain"},
        {"plus in the type", entry(2, "10", "00", "00", "00:30", "C1", "T", "+"),
         "A filename cannot contain"},
        {"length 00:00", entry(2, "10", "00", "00", "00:00"), "The Length field is not correct"},
        {"letter in the length", entry(2, "10", "00", "00", "0a:30"),
         "The Length field is not correct"},
        {"short length", entry(2, "10", "00", "00", "3:00"), "The Length field is not correct"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        EXPECT_FALSE(list.add(c.e));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(dialogs.shown[0].text.rfind(c.message, 0), 0u) << dialogs.shown[0].text;
    }
    EXPECT_FALSE(fs::exists(file())) << "a refused event writes nothing";
    EXPECT_EQ(list.lineCount(), 0);

    dialogs.shown.clear();
    EXPECT_FALSE(list.add(entry(2, "10", "00", "00", "00:30", "C1", "AC/DC")));
    EXPECT_EQ(dialogs.shown[0].text,
              "A filename cannot contain any of the following characters\n\r\n\r" +
                  std::string(17, ' ') +
                  "\\ / : * ? \" < > | + _\n\r\n\rThis event can not be added to the timed "
                  "record schedule.");
}

// Both ends of an event count as occupied: with one running 14:00:00 to 14:00:30, a start at
// 14:00:30 conflicts and 14:00:31 is the first free second. Time is compared round the whole week,
// so Saturday 23:59:00 plus two minutes blocks Sunday up to 00:01:00.
TEST_F(TimedRecordListTest, ConflictsAreTrueOverlapsInWeekTime) {
    // Tuesday 14:00:00 for 30 s (to 14:00:30), Tuesday 00:00:20 for 30 s, Saturday 23:59:00
    // for 2 minutes (into Sunday).
    ASSERT_TRUE(list.add(entry(3, "14", "00", "00", "00:30", "A")));
    ASSERT_TRUE(list.add(entry(3, "00", "00", "20", "00:30", "D")));
    ASSERT_TRUE(list.add(entry(7, "23", "59", "00", "02:00", "B")));
    struct Case {
        const char* name;
        EventEntry e;
        bool accepted;
    };
    const Case cases[] = {
        {"start inside", entry(3, "14", "00", "15", "00:30"), false},
        {"end inside", entry(3, "13", "59", "45", "00:30"), false},
        // The saved length counts: 13:59:00 for two minutes covers the whole event.
        {"covers it", entry(3, "13", "59", "00", "02:00"), false},
        {"starts as it ends", entry(3, "14", "00", "30", "00:30"), false},
        {"one second later", entry(3, "14", "00", "31", "00:30"), true},
        {"ends as it starts", entry(3, "13", "59", "30", "00:30"), false},
        {"another day", entry(4, "14", "00", "00", "00:30"), true},
        // Across midnight: Monday 23:59:50 for a minute reaches into Tuesday's first event.
        {"across midnight", entry(2, "23", "59", "50", "01:00", "C"), false},
        {"before midnight", entry(2, "23", "59", "00", "00:30", "C"), true},
        // Across the end of the week: Saturday's event runs on into Sunday 00:01:00.
        {"early sunday", entry(1, "00", "00", "30", "00:30"), false},
        {"after it on sunday", entry(1, "00", "01", "01", "00:30"), true},
    };
    // Accepted cases stay in the list and can conflict with later ones, so the order of the table
    // matters when a case is added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        EXPECT_EQ(list.add(c.e), c.accepted);
        if (!c.accepted) {
            ASSERT_FALSE(dialogs.shown.empty());
            EXPECT_EQ(dialogs.shown.back().text, "There is a conflicting Event !!!");
            EXPECT_GE(list.selectedLine(), 1) << "the conflicting event is selected";
        }
    }
}

// Events are added out of order to show that add sorts by day and then by time: the two Sunday
// events come first, 06:30 before 23:00, although Thursday was entered before them.
TEST_F(TimedRecordListTest, TheFileIsInWeekOrderAndRecordNIsLineN) {
    ASSERT_TRUE(list.add(entry(5, "09", "00", "00", "01:00", "THU")));
    ASSERT_TRUE(list.add(entry(1, "23", "00", "00", "01:00", "SUNL")));
    ASSERT_TRUE(list.add(entry(1, "06", "30", "00", "01:00", "SUNE")));
    ASSERT_TRUE(list.add(entry(7, "00", "00", "00", "01:00", "SAT")));
    const auto lines = platform::readTextLines(file());
    ASSERT_TRUE(lines && lines->size() == 4);
    const char* order[] = {"SUNE", "SUNL", "THU", "SAT"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(list.event(n).cart.str(), order[n - 1]);
        // Events are numbered from 1 while both line vectors start at 0, hence the n - 1.
        EXPECT_EQ((*lines)[static_cast<std::size_t>(n - 1)], list.lines()[n - 1]);
    }
    EXPECT_TRUE(list.event(5).blank());
}

// An unreadable line keeps its place as a blank record. Were it dropped, C6 would move up to
// number 5 and record numbers would no longer match the lines of the file.
TEST_F(TimedRecordListTest, ABadLineIsBlankAndLoggedAndLaterLinesStillRecord) {
    std::vector<std::string> lines;
    for (int h = 1; h <= 6; ++h)
        lines.push_back(TRentryToLine(
            entry(3, "0" + std::to_string(h), "00", "00", "00:30", "C" + std::to_string(h))));
    // The day takes columns 0 to 14 and the hour 15 and 16, so the minutes begin at 18, after the
    // colon.
    lines[4].replace(18, 2, "xx"); // letters in the minute columns of line 5
    ASSERT_TRUE(platform::writeTextLines(file(), lines));
    list.LoadTRArray();
    EXPECT_EQ(list.lineCount(), 6) << "the list shows every line";
    for (int n : {1, 2, 3, 4, 6})
        EXPECT_EQ(list.event(n).cart.str(), "C" + std::to_string(n));
    EXPECT_TRUE(list.event(5).blank());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "T");
    EXPECT_EQ(log.entries[0].code, "TR-LIST");
    EXPECT_NE(log.entries[0].message.find("Line 5"), std::string::npos);
}

// A failed read must not wipe the schedule in memory, and an overlong file is cut at the limit
// with a log entry instead of being rejected whole.
TEST_F(TimedRecordListTest, AMissingFileKeepsTheListAndTheFirst2500LinesAreTaken) {
    ASSERT_TRUE(list.add(entry(2, "10", "00", "00", "00:30")));
    fs::remove(file());
    list.LoadTRArray();
    EXPECT_EQ(list.lineCount(), 1);

    std::vector<std::string> lines;
    for (int n = 0; n < 2501; ++n) {
        // Gives 2501 distinct times in week order, two minutes apart within an hour: 400 a day, 20
        // an hour. For n = 2499 that is day 7, 04:38, the last line taken; n = 2500 is day 7,
        // 05:00, the one left out.
        const int day = n / 400 + 1, hour = n / 20 % 20, minute = n % 20 * 2;
        // Twelve bytes hold any 32-bit int with its sign and the terminator.
        char hh[12], mm[12];
        std::snprintf(hh, sizeof hh, "%02d", hour);
        std::snprintf(mm, sizeof mm, "%02d", minute);
        lines.push_back(TRentryToLine(entry(day, hh, mm, "00", "00:30", "N" + std::to_string(n))));
    }
    ASSERT_TRUE(platform::writeTextLines(file(), lines));
    list.LoadTRArray();
    EXPECT_EQ(list.lineCount(), kMaxTimedEvents);
    EXPECT_FALSE(list.event(kMaxTimedEvents).blank());
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().code, "TR-LIST");

    // A 2501st event is refused whatever its time.
    dialogs.shown.clear();
    // Saturday 23:00 is free, as the generated hours stop at 19, so the refusal can come only from
    // the count and not from a conflict.
    EXPECT_FALSE(list.add(entry(7, "23", "00", "00", "00:30", "LAST")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("2500"), std::string::npos);
    EXPECT_EQ(platform::readTextLines(file())->size(), 2501u) << "the file is left as it was";
}

TEST_F(TimedRecordListTest, DeleteFindNextAndShowAnEvent) {
    ASSERT_TRUE(list.add(entry(3, "14", "00", "00", "00:30", "NEWS1", "Noon feed", "O")));
    ASSERT_TRUE(list.add(entry(3, "16", "00", "00", "05:00", "NEWS2", "Drive", "S")));
    platform::CivilTime now;
    now.dayOfWeek = 3;
    now.hour = 14;
    now.minute = 0;
    now.second = 1;
    list.GoToNowInList(now);
    EXPECT_EQ(list.selectedLine(), 2);
    const auto shown = list.displayTR();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->day, "3-Tuesday");
    EXPECT_EQ(shown->hour, "16");
    EXPECT_EQ(shown->length, "05:00");
    EXPECT_EQ(shown->cart, "NEWS2");
    EXPECT_EQ(shown->type, "S");

    now.hour = 23;
    now.minute = 59;
    now.second = 59;
    list.GoToNowInList(now);
    EXPECT_TRUE(dialogs.sawText("There are no more timed record events in this day"));

    list.select(1);
    // Deleting asks first, and a "no" leaves both events in place.
    dialogs.answers = {false};
    list.deleteSelected();
    EXPECT_EQ(list.lineCount(), 2);
    dialogs.answers = {true};
    list.deleteSelected();
    EXPECT_EQ(list.lineCount(), 1);
    EXPECT_EQ(list.event(1).cart.str(), "NEWS2");
    list.deleteSelected(); // nothing selected: nothing goes
    EXPECT_EQ(list.lineCount(), 1);
    dialogs.answers = {true};
    list.deleteAll();
    EXPECT_EQ(list.lineCount(), 0);
    // Deleting everything leaves an empty file behind, not a missing one.
    EXPECT_EQ(fileBytes(), "");
}

// The argument is the spacing in minutes over a week of 10080 minutes: 5 gives 2016 events and 12
// gives 840, the last starting on Saturday at 23:55 and 23:48. The second schedule replaces the
// first; added to it, the count would be 2856.
TEST_F(TimedRecordListTest, TestSchedulesAreWrittenOnceInTestModeOnly) {
    dialogs.defaultAnswer = true;
    list.makeTestSchedule(5);
    EXPECT_FALSE(fs::exists(file())) << "not in test mode";
    list.settings.testOn = true;
    list.makeTestSchedule(5);
    EXPECT_EQ(list.lineCount(), 2016);
    EXPECT_EQ(list.event(1).cart.str(), "TestR 1");
    EXPECT_EQ(list.event(2016).startSecond(), 23 * 3600 + 55 * 60);
    EXPECT_EQ(list.event(2016).day, 7);
    list.makeTestSchedule(12);
    EXPECT_EQ(list.lineCount(), 840);
    EXPECT_EQ(list.event(840).startSecond(), 23 * 3600 + 48 * 60);
    EXPECT_EQ(list.event(840).length, 15);
}

// The heading must start each title where its column starts in the event lines, for example CART
// at 59 and the last TYPE at 97. Only the final column is left unpadded.
TEST(TimedRecordLine, HeadingLineUsesTheColumnWidths) {
    EXPECT_EQ(headingLine(), "DAY            HH:MM:SS   SOURCE  TYPE             LENGTH  CART      "
                             "TITLE                       TYPE");
}

} // namespace

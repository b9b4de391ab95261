/*
 * Runs the hour test over tables of hours and compares the resulting hour, log lines, counts and
 * report with exact expectations. Mode LOAD corrects the buffer it is given and logs each change,
 * while mode TEST fills the buffer from the saved week file, shows a report and logs nothing. LOAD
 * cases therefore pass the hour in directly, and TEST cases must save it first. The small builders
 * at the top make both input and expected records, so the tables show only what differs.
 */
#include "main/schedules/HourTest.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/WeekScheduleStore.h"
#include "tests/main/library/LibraryRig.h"
#include "tests/main/schedules/WeekDays.h"
#include "tests/support/KeepWeekAsIs.h"
#include "tests/support/NoMusicNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hourtesttest {

namespace {

namespace fs = std::filesystem;
using namespace kestrane;
using schedules::HourSchedArray;
using schedules::SchedRecord;

using weekdays::kTuesday; // 10 March 2026

// Shared ending of most clearing reasons. As a plain character pointer it can only be appended to
// a std::string, hence the explicit strings in the tables.
constexpr const char* kLoading = " while loading an hour to the play list";
// Expected for a timed cart such as 1001 too, not just for a TBREAK. It also replaces the usual
// reason when the moved event is then cleared.
constexpr const char* kMoved =
    "a TBREAK as the 1st event in the 12AM hour is not allowed. It was moved to 11:59:59.0";
// Reports are compared character by character, so the order of \n and \r matters here and in every
// expected line.
constexpr const char* kReportHead = "ERROR:  THE FOLLOWING ACTIONS WOULD BE TAKEN TO CORRECT THIS "
                                    "HOUR'S SCHEDULE WHEN LOADING TO PLAY\n\r\n\r";

// An untimed event still gets the start text "0", not an empty one.
SchedRecord event(const std::string& cart, const std::string& timed = "", int startTenths = 0) {
    SchedRecord r;
    r.cartNo = cart;
    r.title = cart;
    r.runTime = "03:00.0";
    r.eventType = "M";
    r.timedFlag = timed;
    r.startTenths = std::to_string(startTenths);
    return r;
}

// 863990 tenths is 23:59:59.0: 828000 for 23 hours, 35400 for 59 minutes and 590 for 59 seconds.
// Only the start changes; the timed flag stays.
SchedRecord movedToMidnight(SchedRecord r) {
    r.startTenths = "863990";
    return r;
}

// Applied to an empty record this gives a line with a title but no cart, which the first
// correcting case expects to vanish unlogged after the last event.
SchedRecord titled(SchedRecord r, const std::string& title) {
    r.title = title;
    return r;
}

// An hour whose only event stands in its last position.
std::vector<SchedRecord> lastOnly(const SchedRecord& r) {
    // The vector has one blank record per position, so its last element lands in position
    // kHourEvents.
    std::vector<SchedRecord> hour(schedules::kHourEvents);
    hour.back() = r;
    return hour;
}

// The pair an emptied automated or satellite hour becomes.
std::vector<SchedRecord> breakForStationId(int hour) {
    // Ten seconds before the hour ends: for hour 5, 180000 + 35900 = 215900 tenths, or 5:59:50.
    // Both records carry this start, but only the TBREAK is flagged as timed.
    const std::string start = std::to_string(hour * 36000 + 35900);
    SchedRecord tbreak;
    tbreak.cartNo = "TBREAK";
    tbreak.title = "Timed Break";
    tbreak.timedFlag = "T";
    tbreak.eventType = "?";
    tbreak.startTenths = start;
    SchedRecord id;
    id.cartNo = "ID";
    id.title = "station ID";
    id.eventType = "I";
    id.startTenths = start;
    return {tbreak, id};
}

// The part of a log entry these tests compare. All five texts must match, so a changed wording
// fails a case.
struct Line {
    std::string type, code, title, scope, message;
    friend bool operator==(const Line&, const Line&) = default;
};

// Lets GoogleTest print readable lines when a comparison fails. It must stay in the namespace of
// Line to be found.
std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "{" << l.type << "|" << l.code << "|" << l.title << "|" << l.scope << "|"
               << l.message << "}";
}

// Opens the block of changes for one hour, with a title such as "Day:3 Hour:11". It is expected
// only when something changed; an hour left alone logs neither this nor the tail.
Line head(int day, int hour) {
    const std::string dh = "Day:" + std::to_string(day) + " Hour:" + std::to_string(hour);
    return {"X", "LOADHOUR", dh, "",
            "CHANGED EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (" + dh + ")"};
}
// Closes the block after the last change. Its title is fixed, so day and hour appear only in the
// message.
Line tail(int day, int hour) {
    const std::string dh = "Day:" + std::to_string(day) + " Hour:" + std::to_string(hour);
    return {"X", "ENDLDHR", "end test while loading hour", "",
            "END CHANGING EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (" + dh + ")"};
}
// `cart` is the name shown in the log, which need not be the scheduled number: a missing cart is
// logged as NOTEXIST with its number in the reason, while a blank line and a file moved out of the
// library have an empty name.
Line cleared(const std::string& cart, const std::string& reason) {
    return {"X", "CLREVENT", cart + " cleared in load", "", reason};
}

// The library rig (library folder, checker and naming on a simulated clock) with the on-air
// week file, the air schedule and the hour test over them. Tuesday 10 March 2026, 10:00.
struct HourTestRig {
    HourTestRig()
        : store(lib.root.dataRoot(), keepWeekAsIs, lib.log, lib.dialogs, lib.clock),
          air(lib.root.dataRoot(), noMusicNames, lib.log),
          test(lib.checker, lib.settings, air, store, lib.log, lib.dialogs, lib.clock) {
        fs::create_directories(lib.root.dataRoot() / "KestraneSchdl");
        // The hour matters as well as the day: at 10:00 today's hour 9 has begun and hour 11 is
        // still to come, which the dating test relies on.
        lib.clock.setCivil(platform::SimulatedClock::localDateTime(2026, 3, 10, 10, 0, 0));
        // 1001 and 1002 are plain carts that exist. 500-1 is there so that the event "500" is
        // found as a rotation.
        lib.setRow({lib.entry("1001"), lib.entry("1002"), lib.entry("500-1")});
    }

    // The index counts from 1 and the table from 0, hence the subtraction. The cases use "L" for
    // live, "S" for satellite and "A" for automated hours. Only the table in memory changes.
    void setAirType(int day, int hour, const std::string& type) {
        air.airSchedTypeTable[static_cast<std::size_t>(schedules::airSchedIndex(day, hour) - 1)] =
            type;
    }
    // A library file that plays only on the day `offset` days from today.
    void addCartForOneDay(const std::string& cart, int offset) {
        // The same date is passed twice, as first and last day. An offset of -1 gives a cart that
        // ended yesterday.
        const std::string day = lib.dateText(lib.today() + offset);
        lib.add(librarytest::coded(cart, "Title", "Artist", "M", "03_00_0", day, day));
    }
    static HourSchedArray hourOf(const std::vector<SchedRecord>& events) {
        // Positions count from 1, and those beyond the list stay blank. Comparing against such a
        // buffer therefore also proves that nothing is left behind the expected events.
        HourSchedArray buffer;
        for (std::size_t k = 0; k < events.size(); ++k)
            buffer[static_cast<int>(k) + 1] = events[k];
        return buffer;
    }
    // Saves the hour as the only one of the on-air week file.
    void saveHour(int day, int hour, const std::vector<SchedRecord>& events) {
        schedules::WeekSchedule week;
        for (std::size_t k = 0; k < events.size(); ++k)
            week.at(day, hour, static_cast<int>(k) + 1) = events[k];
        ASSERT_EQ(store.SaveKN4Sched(week), 0);
    }
    // Keeps the order in which entries were written, so comparing whole lists catches missing,
    // extra and swapped lines.
    std::vector<Line> lines() const {
        std::vector<Line> out;
        for (const auto& e : lib.log.entries)
            out.push_back({e.type, e.code, e.title, e.scope, e.message});
        return out;
    }

    librarytest::LibraryRig lib;
    testsupport::KeepWeekAsIs keepWeekAsIs;
    schedules::WeekScheduleStore store;
    testsupport::NoMusicNames noMusicNames;
    schedules::AirSchedule air;
    schedules::HourTest test;
};

// --- correcting mode ---------------------------------------------------------------------

struct CorrectCase {
    const char* name;
    std::string airType;
    int hour;
    // Switches date checking on; while it is off, a cart outside its dates still counts as
    // present.
    bool startKillDate;
    std::vector<SchedRecord> events;
    std::vector<SchedRecord> expected; // the hour after the test
    std::vector<Line> log;             // every log line, in order
    // Counts logged clearings, not positions gained. With one event in the last position the count
    // is 1, although the event travels over all the blanks to position 1. Moving a start time does
    // not count.
    int cleared;
    // True for a move as well as a clearing. The station ID pair put into an hour that was already
    // empty does not set it.
    bool changed;
};

TEST(HourTestCorrecting, EachRuleCorrectsTheHourAndLogsItsChange) {
    // The satellite case needs two passes. The first clears BREAK, leaving FBREAK, TBREAK, 1001
    // and three TBREAKs. The second removes each break directly followed by another: FBREAK, then
    // two of the three at the end. The last break has nothing behind it and stays, so TBREAK,
    // 1001, TBREAK remain and 4 events were cleared.
    const int d = kTuesday;
    const std::vector<CorrectCase> cases = {
        {"a live hour keeps BREAK and clears FBREAK, a missing cart and a blank before an event",
         "L",
         11,
         false,
         {event("1001"), event("BREAK"), event("FBREAK"), SchedRecord{}, event("7777"),
          event("1002"), titled(SchedRecord{}, "a title only"), SchedRecord{}},
         {event("1001"), event("BREAK"), event("1002")},
         {head(d, 11),
          cleared("FBREAK", "cleared an FBREAK event in a non-SAT hour while loading an hour to "
                            "the play list"),
          cleared("", "cleared a BLANK line while loading an hour to the play list"),
          cleared("NOTEXIST", std::string("cleared non-existing cart number: 7777") + kLoading),
          tail(d, 11)},
         3,
         true},
        {"a satellite hour clears BREAK, keeps FBREAK and empties every break before a break",
         "S",
         11,
         false,
         {event("BREAK"), event("FBREAK"), event("TBREAK"), event("1001"), event("TBREAK"),
          event("TBREAK"), event("TBREAK")},
         {event("TBREAK"), event("1001"), event("TBREAK")},
         {head(d, 11),
          cleared("BREAK", "cleared a manual BREAK event in a SAT hour while loading an hour to "
                           "the play list"),
          cleared("FBREAK", std::string("removed an empty FBREAK") + kLoading),
          cleared("TBREAK", std::string("removed an empty TBREAK") + kLoading),
          cleared("TBREAK", std::string("removed an empty TBREAK") + kLoading), tail(d, 11)},
         4,
         true},
        {"with start and kill dates an out-of-date cart goes; special events and rotations are "
         "not dated",
         "L",
         11,
         true,
         {event("3003"), event("NOTE"), event("500"), event("1001"), event("7777")},
         {event("NOTE"), event("500"), event("1001")},
         {head(d, 11),
          cleared("3003", std::string("cleared out of date cart number: 3003") + kLoading),
          cleared("NOTEXIST", std::string("cleared non-existing cart number: 7777") + kLoading),
          tail(d, 11)},
         2,
         true},
        {"a library file the naming moves out is no cart to air",
         "L",
         11,
         false,
         {event("7001"), event("1001")},
         {event("1001")},
         {{"F", "MOVEFILE", "Bad ext2= .TXT: 7001.txt", "",
           "Moved the file 7001.txt to the Deleted files folder (Bad ext2= .TXT)"},
          head(d, 11),
          cleared("", std::string("cleared non-existing cart number: 7001") + kLoading),
          tail(d, 11)},
         1,
         true},
        {"a timed first event of midnight moves to the second before",
         "L",
         0,
         false,
         {event("1001", "T", 0), event("1002", "T", 600)},
         {movedToMidnight(event("1001", "T", 0)), event("1002", "T", 600)},
         {head(d, 0), {"X", "CHGEVENT", "1001 changed in load", "", kMoved}, tail(d, 0)},
         0,
         true},
        {"a timed first event of midnight that is cleared is logged with the move's reason",
         "L",
         0,
         false,
         {event("7777", "T", 0), event("1001")},
         {event("1001")},
         {head(d, 0), cleared("NOTEXIST", kMoved), tail(d, 0)},
         1,
         true},
        {"only the first event of midnight moves, and only when timed",
         "L",
         0,
         false,
         {event("1001"), event("1002", "T", 0)},
         {event("1001"), event("1002", "T", 0)},
         {},
         0,
         false},
        {"a timed first event of another hour stays",
         "L",
         1,
         false,
         {event("1001", "T", 36000)},
         {event("1001", "T", 36000)},
         {},
         0,
         false},
        {"an emptied satellite hour breaks for the station ID",
         "S",
         5,
         false,
         {event("7777")},
         breakForStationId(5),
         {head(d, 5),
          cleared("NOTEXIST", std::string("cleared non-existing cart number: 7777") + kLoading),
          tail(d, 5)},
         1,
         true},
        {"an empty automated hour breaks for the station ID without a change logged",
         "A",
         23,
         false,
         {},
         breakForStationId(23),
         {},
         0,
         false},
        {"only the blank right before an event is cleared, up to the hour's last position",
         "L",
         11,
         false,
         lastOnly(event("1001")),
         {event("1001")},
         {head(d, 11), cleared("", "cleared a BLANK line while loading an hour to the play list"),
          tail(d, 11)},
         1,
         true},
        {"an emptied live hour stays empty",
         "L",
         11,
         false,
         {event("7777")},
         {},
         {head(d, 11),
          cleared("NOTEXIST", std::string("cleared non-existing cart number: 7777") + kLoading),
          tail(d, 11)},
         1,
         true},
    };

    for (const CorrectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that log, library and dialogs start fresh and the exact
        // comparisons below hold.
        HourTestRig rig;
        rig.setAirType(d, c.hour, c.airType);
        rig.lib.startKillDate = c.startKillDate;
        // Present in every case, but it matters only where the hour schedules 3003 with date
        // checking on.
        rig.addCartForOneDay("3003", -1);
        // The naming rejects this extension. The MOVEFILE line is expected only in the case that
        // schedules 7001, and ahead of the head line, because the file is moved when that cart is
        // looked up.
        rig.lib.add("7001.txt");
        HourSchedArray buffer = HourTestRig::hourOf(c.events);

        // The buffer is both input and result. No week file is saved here, as LOAD works on what
        // it is handed.
        const auto result = rig.test.TestOneHourSchedulearray("LOAD", buffer, d, c.hour);

        EXPECT_EQ(buffer, HourTestRig::hourOf(c.expected));
        EXPECT_EQ(rig.lines(), c.log);
        EXPECT_EQ(result.cleared, c.cleared);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_TRUE(result.report.empty());
        EXPECT_TRUE(rig.lib.dialogs.shown.empty()) << "no message stops a load";
    }
}

TEST(HourTestCorrecting, ADayOrHourOutOfRangeChangesNothing) {
    HourTestRig rig;
    // The missing cart and the FBREAK would both be cleared in a valid live hour, so an untouched
    // buffer shows that the range check came first.
    const HourSchedArray hour = HourTestRig::hourOf({event("7777"), event("FBREAK")});
    // The values just outside days 1 to 7 and hours 0 to 23.
    for (const auto& [day, h] :
         std::vector<std::pair<int, int>>{{0, 11}, {8, 11}, {3, -1}, {3, 24}}) {
        HourSchedArray buffer = hour;
        // Both modes share one buffer, since neither may alter it. For TEST this means the range
        // is checked before the buffer is filled from the week file.
        for (const char* mode : {"LOAD", "TEST"}) {
            const auto result = rig.test.TestOneHourSchedulearray(mode, buffer, day, h);
            EXPECT_FALSE(result.changed) << day << " " << h;
            EXPECT_EQ(result.cleared, 0);
            EXPECT_TRUE(result.report.empty());
            EXPECT_EQ(buffer, hour);
        }
    }
    EXPECT_TRUE(rig.lib.log.entries.empty());
    // Even TEST, which otherwise shows its report, stays silent for a day or hour out of range.
    EXPECT_TRUE(rig.lib.dialogs.shown.empty());
}

// --- report mode ---------------------------------------------------------------------------

struct ReportCase {
    const char* name;
    // Written as " Test ", "test" and "TEST" in the table: outer blanks and case must not matter.
    std::string mode;
    std::string airType;
    int day, hour;
    std::vector<SchedRecord> events;
    std::string report;
    // Tells whether loading the hour would change it; the report itself changes nothing.
    bool changed;
};

TEST(HourTestReporting, TheReportListsTheLinesOfBothPassesAndChangesNothing) {
    const std::vector<ReportCase> cases = {
        {"both passes, numbered by the position each pass sees",
         " Test ",
         "S",
         4,
         0,
         {event("TBREAK", "T", 0), event("BREAK"), event("FBREAK"), event("TBREAK"), event("7777")},
         std::string(kReportHead) +
             "   Line: 2)  cleared a manual BREAK event in a SAT hour while loading an hour to "
             "the play list\n\r"
             "   Line: 5)  cleared non-existing cart number: 7777" +
             kLoading + "\n\r\n\r" + "   Line: 1)  removed an empty TBREAK" + kLoading + "\n\r" +
             "   Line: 2)  removed an empty FBREAK" + kLoading + "\n\r\n\r",
         true},
        {"a move alone is a change without a line",
         "test",
         "L",
         1,
         0,
         {event("1001", "T", 0)},
         std::string(kReportHead) + "\n\r\n\r",
         true},
        {"the station ID break of an empty satellite hour is no error",
         "TEST",
         "S",
         2,
         7,
         {},
         "NO ERRORS FOUND TESTING THIS HOUR",
         false},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        HourTestRig rig;
        rig.setAirType(c.day, c.hour, c.airType);
        rig.saveHour(c.day, c.hour, c.events);
        // Starts with an unrelated cart, so the later comparison proves that the buffer was
        // overwritten with the saved hour.
        HourSchedArray buffer = HourTestRig::hourOf({event("1002")});

        const auto result = rig.test.TestOneHourSchedulearray(c.mode, buffer, c.day, c.hour);

        EXPECT_EQ(result.report, c.report);
        EXPECT_EQ(result.changed, c.changed);
        // Fatal on purpose: the next checks read the first dialog and need it to exist.
        ASSERT_EQ(rig.lib.dialogs.shown.size(), 1u);
        EXPECT_EQ(rig.lib.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Message);
        EXPECT_EQ(rig.lib.dialogs.shown[0].text, c.report);
        EXPECT_EQ(buffer, HourTestRig::hourOf(c.events)) << "the hour as the week file holds it";
        // The same findings would be logged in LOAD mode; a report must leave no trace in the log.
        EXPECT_TRUE(rig.lib.log.entries.empty());
    }
}

// The dates of a reported hour are those of its next airing: later this week, next week when
// its day is past or its hour has begun.
TEST(HourTestReporting, CartsAreDatedByTheNextDayTheHourAirs) {
    // Days count from Sunday as 1, so today is 3. Wednesday is 4 - 3 = 1 day on, and Sunday is 1 -
    // 3 + 7 = 5 days on. Today's hour 9 has begun and waits the full 7 days. The last digit of
    // each cart is the offset of the one day it may play.
    struct Case {
        int day, hour;
        std::string onlyPassing;
    };
    // Tuesday 10:00: today's hour 11, tomorrow, Sunday (five days on), today's 9 o'clock (a
    // week on).
    const std::vector<Case> cases = {
        {kTuesday, 11, "6000"}, {4, 11, "6001"}, {1, 11, "6005"}, {kTuesday, 9, "6007"}};
    // One rig serves all the cases, because every saveHour replaces the whole week file.
    HourTestRig rig;
    // Without this the dates would be ignored and all four carts would pass in every hour.
    rig.lib.startKillDate = true;
    for (int offset : {0, 1, 5, 7})
        rig.addCartForOneDay("600" + std::to_string(offset), offset);
    for (const Case& c : cases) {
        for (const std::string cart : {"6000", "6001", "6005", "6007"}) {
            rig.saveHour(c.day, c.hour, {event(cart)});
            HourSchedArray buffer;
            // Of the four carts just one may pass for each hour. Dating every hour by today would
            // let 6000 through each time, and three of the four cases would fail.
            EXPECT_EQ(rig.test.TestOneHourSchedulearray("TEST", buffer, c.day, c.hour).changed,
                      cart != c.onlyPassing)
                << "day " << c.day << " hour " << c.hour << " cart " << cart;
        }
    }
}

} // namespace

} // namespace hourtesttest

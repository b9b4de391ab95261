/*
 * Checks the report that walks the week's slots and names carts that are not in the directory or
 * are out of date on the day they air. Each test fills a WeekSchedule and a small Directory, picks
 * the scope through a request and compares the report's lines and save name. The day numbers are
 * relative to one fixed Monday, so results don't depend on the clock. A further test holds the
 * lookup index against a plain walk through the directory, and the last one covers the file
 * extension helper of the text reports.
 */
#include "main/schedules/MissingFilesReport.h"

#include "common/TextReports.h"
#include "main/library/CartCheck.h"
#include "platform/Text.h"
#include "tests/support/CartWalk.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kestrane::library::Directory;
using namespace kestrane::schedules;

// Monday 16 March 2026.
const int kToday = kestrane::library::dayNumberOf({2026, 3, 16, 0, 0, 0});

// The dates are text, as the directory holds them: a day number in figures, or empty for no limit.
// They are strings so that a test can also pass blanks or words.
struct Cart {
    const char* number;
    std::string start;
    std::string kill;
};

// Entries are numbered from 1, so the index is raised before use. The directory has ten entries
// more than the carts need, and DirectoryCount marks where the used ones end.
Directory directoryOf(const std::vector<Cart>& carts) {
    Directory d(static_cast<int>(carts.size()) + 10);
    int i = 0;
    for (const auto& c : carts) {
        auto& e = d[++i];
        e.Cart = c.number;
        e.StartDate = c.start;
        e.KillDate = c.kill;
    }
    d.DirectoryCount = i;
    return d;
}

// Asks for the entire week as seen from the fixed Monday. Dates are ignored unless the caller
// turns them on, so tests about absent carts need none.
MissingFilesRequest week(bool testDates = false) {
    MissingFilesRequest r;
    r.scope = MissingFilesScope::Week;
    r.today = kToday;
    r.testDates = testDates;
    return r;
}

TEST(MissingFilesReport, LinesNameDayHourAndFault) {
    // Each hour has 100 slots and each day 2400. Slot 100 is thus still Sunday midnight, 2400 is
    // the last slot of Sunday 11 PM, and 16800 = 7 * 2400 is the last of Saturday. The report
    // trims the cart number but keeps its case, as lost1 shows.
    WeekSchedule w;
    w[1].cartNo = "9999";
    w[100].cartNo = " lost1";  // the 100th event of Sunday midnight
    w[2400].cartNo = "LOST2";  // Sunday 11 PM
    w[16800].cartNo = "LOST3"; // the week's last slot
    w[16801].cartNo = "LOST4"; // past the week's days: never walked
    const auto r = missingFilesReport(w, directoryOf({{"1000", "", ""}}), week());
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "Sun 12AM : 9999 does not exist", "Sun 12AM : lost1 does not exist",
                           "Sun 11PM : LOST2 does not exist", "Sat 11PM : LOST3 does not exist"}));
    EXPECT_EQ(r.saveName, "Missing or Out of Date files for the Entire week");
}

TEST(MissingFilesReport, SpecialEventsAreNeverCarts) {
    // The directory is empty, so a name wrongly taken for a cart would appear as a line of its
    // own. The list covers names with a number behind them and one in small letters.
    WeekSchedule w;
    const char* specials[] = {"BREAK", "FBREAK", "TBREAK", "SOURCE 3", "NOTE",     "COMMAND1",
                              "DROP",  "SAT ON", "SONG3",  "song",     "END GAME", "LONG"};
    int slot = 1;
    for (const char* s : specials)
        w[slot++].cartNo = s;
    const auto r = missingFilesReport(w, directoryOf({}), week());
    EXPECT_EQ(r.lines, std::vector<std::string>{kAllFilesExist});
}

TEST(MissingFilesReport, RotationFindsItsFirstMemberAndItsDatesDecide) {
    WeekSchedule w;
    // The airing day is the next one with that weekday, counted from today. Sunday is therefore 22
    // March and not the day before, and a cart killed on the 15th is out of date in both slots.
    w[1].cartNo = "ABC";    // Sunday: six days ahead of Monday
    w[2401].cartNo = "abc"; // Monday: today
    // ABC-1 comes first in the directory; its kill date (yesterday) decides, not ABC-2's.
    const auto d = directoryOf(
        {{"XYZ", "", ""}, {"ABC-1", "", std::to_string(kToday - 1)}, {"ABC-2", "", ""}});
    EXPECT_EQ(missingFilesReport(w, d, week(false)).lines,
              std::vector<std::string>{kAllFilesExist});
    EXPECT_EQ(
        missingFilesReport(w, d, week(true)).lines,
        (std::vector<std::string>{"Sun 12AM : ABC out of date", "Mon 12AM : abc out of date"}));
}

TEST(MissingFilesReport, DatesAgainstTheDayEachSlotAirs) {
    struct Case {
        const char* what;
        std::string start, kill;
        bool outToday, outTomorrow;
    };
    // The kill date is the last day a cart may air: with a kill date of today it is fine on Monday
    // and out on Tuesday. The start date is the first such day. Empty or blank dates set no limit,
    // while a date that is no number, even "12x", counts as out of date.
    const std::vector<Case> cases = {
        {"killed yesterday", "", std::to_string(kToday - 1), true, true},
        {"starts tomorrow", std::to_string(kToday + 1), "", true, false},
        {"kill date today", "", std::to_string(kToday), false, true},
        {"empty dates", "", "", false, false},
        {"blank dates", "   ", " ", false, false},
        {"start no number", "soon", "", true, true},
        {"kill no number", "", "12x", true, true},
    };
    for (const auto& c : cases) {
        // The same cart stands in a slot of today and one of tomorrow, so one report shows both
        // sides of each date limit.
        WeekSchedule w;
        w.at(2, 4, 1).cartNo = "C1"; // Monday (today), 4 AM
        w.at(3, 4, 1).cartNo = "C1"; // Tuesday (tomorrow)
        const auto r = missingFilesReport(w, directoryOf({{"C1", c.start, c.kill}}), week(true));
        std::vector<std::string> expected;
        if (c.outToday)
            expected.push_back("Mon 04AM : C1 out of date");
        if (c.outTomorrow)
            expected.push_back("Tue 04AM : C1 out of date");
        if (expected.empty())
            expected.push_back(kAllFilesExist);
        EXPECT_EQ(r.lines, expected) << c.what;
    }
}

TEST(MissingFilesReport, HourAndDayScopesWalkTheGridSelection) {
    WeekSchedule w;
    w.at(3, 13, 1).cartNo = "GONE1";   // Tuesday 1 PM, first event
    w.at(3, 13, 100).cartNo = "GONE2"; // its 100th
    w.at(3, 14, 1).cartNo = "GONE3";   // Tuesday 2 PM
    w.at(4, 13, 1).cartNo = "GONE4";   // Wednesday
    MissingFilesRequest r = week();
    r.schedDay = 3;
    // schedHour counts from 1, so 14 selects the slots stored under hour 13. The day scope then
    // ignores the hour and finds GONE3 as well, but not GONE4, which is on Wednesday.
    r.schedHour = 14; // clock hour 13
    r.scope = MissingFilesScope::Hour;
    auto hour = missingFilesReport(w, directoryOf({}), r);
    EXPECT_EQ(hour.lines, (std::vector<std::string>{"Tue 01PM : GONE1 does not exist",
                                                    "Tue 01PM : GONE2 does not exist"}));
    EXPECT_EQ(hour.saveName, "Missing or Out of Date files for Tue 01PM");
    r.scope = MissingFilesScope::Day;
    auto day = missingFilesReport(w, directoryOf({}), r);
    EXPECT_EQ(day.lines.size(), 3u);
    EXPECT_EQ(day.saveName, "Missing or Out of Date files for Tue");

    r.schedDay = 1; // a clean hour: the one line, and no day or hour in the name
    r.scope = MissingFilesScope::Hour;
    auto clean = missingFilesReport(w, directoryOf({}), r);
    EXPECT_EQ(clean.lines, std::vector<std::string>{kAllFilesExist});
    EXPECT_EQ(clean.saveName, "Missing or Out of Date files for ");
}

TEST(MissingFilesReport, IndexGivesTheWalksFirstMatch) {
    // The seed is fixed, so each run sees the same numbers. One to three characters out of only
    // four make duplicates and rotation members with a dash frequent, and that is where an index
    // and a walk could choose different entries.
    std::mt19937 random(20260316);
    auto number = [&] {
        std::string n;
        const int len = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < len; ++i)
            n += "AB1-"[random() % 4];
        // Some numbers get a blank in front, and some get small letters and a blank behind, so the
        // index has to match in spite of both.
        if (random() % 5 == 0)
            n = " " + n;
        if (random() % 5 == 0)
            n = platform::toLowerAscii(n) + " ";
        return n;
    };
    for (int round = 0; round < 20; ++round) {
        Directory d(300);
        for (int i = 1; i <= 300; ++i)
            d[i].Cart = number();
        d.DirectoryCount = 250; // entries past the count are never matched
        const MissingFilesIndex index(d);
        for (int k = 0; k < 200; ++k) {
            // The key is trimmed and in capitals before either search. Keys are random too, so
            // some of them match nothing and the two must agree on that as well.
            const std::string key = platform::toUpperAscii(platform::trim(number()));
            EXPECT_EQ(index.find(key), testsupport::findCartByWalk(d, key)) << key;
        }
    }
}

TEST(TextReports, TextExtensionAddedOnlyWhenMissing) {
    // Only the very end of the name counts, in any case: LIST.TXT stays as it is, while
    // week.txt.bak gets a second ending.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"list.txt", "list.txt"},
        {"list", "list.txt"},
        {"LIST.TXT", "LIST.TXT"},
        {"week.txt.bak", "week.txt.bak.txt"},
        {"a.tx", "a.tx.txt"}};
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(common::withTextExtension(chosen), written) << chosen;
}

} // namespace

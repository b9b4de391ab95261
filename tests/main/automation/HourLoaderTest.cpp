/*
 * Checks how hours of the weekly schedule reach the on-air play list, through the hourly load at
 * second 20 and through the loads at automation start. A test fills the week in memory with
 * setHour, writes it with saveWeek, sets the simulated time, and then lets the running main clock
 * trigger the load or calls the loader directly. Saving comes before loading because a load reads
 * the week file, not the week in memory. Results are read back from the play list, row 4 of the
 * directory and the log. The last tests run the hour test alone, in report mode.
 */
#include "tests/main/automation/ClockRig.h"

#include <gtest/gtest.h>

namespace clocktest {
namespace {

using schedules::SchedRecord;

// Days count from Sunday as 1, so Tuesday is 3, Wednesday 4 and Saturday 7.
constexpr int kTuesday = 3; // 10 March 2026

// Start times are text holding tenths of a second since midnight, 36000 to the hour and 600 to the
// minute: hourStart(10, 20) gives 360000 + 12000 = "372000".
std::string hourStart(int hour, int minute = 0) {
    return std::to_string(hour * 36000 + minute * 600);
}

// Tuesday 10 March 2026, the clock started ten seconds before 10:00.
struct HourLoadFixture : ::testing::Test {
    ClockRig rig;
    void SetUp() override {
        rig.library({rig.lib.entry("1001", "Song One"), rig.lib.entry("1002", "Song Two"),
                     rig.lib.entry("1003", "Song Three")});
        rig.setTime(2026, 3, 10, 9, 59, 50);
        // The time is set before the clock starts, so the run crosses 10:00 and reaches the load
        // at 10:00:20. Tests can still write their week after this, because the file is read at
        // the load.
        rig.clock.startMainClock();
    }
};

// Each of the first four events breaks a different rule of the protected load: 7777 is in no
// library, a manual BREAK and an FBREAK do not belong in an "A" hour, and the TBREAK at 11:15 is
// empty because another TBREAK follows it directly. The TBREAK at 11:30 has 1001 behind it and
// stays, so two of six events reach the list.
TEST_F(HourLoadFixture, ProtectedLoadClearsMissingCartAndWrongBreaksAndLogsEachChange) {
    rig.loader.airProtect = true;
    rig.setAirType(kTuesday, 11, "A");
    rig.setHour(kTuesday, 11,
                {event("7777", "Missing"), event("BREAK"), event("FBREAK", "120"),
                 event("TBREAK", "60", "T", 11 * 36000 + 9000),
                 event("TBREAK", "60", "T", 11 * 36000 + 18000), event("1001")});
    rig.saveWeek();

    rig.runUntil(2026, 3, 10, 10, 0, 19, 900);
    EXPECT_EQ(rig.list.Schedulenumber(), 0) << "the next hour loads at second 20";
    rig.runUntil(2026, 3, 10, 10, 0, 20, 100);

    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"TBREAK", "1001"}));
    const auto& first = rig.list.Schedule(1);
    // The top-of-hour mark goes to the first event that survives the test, not to the first line
    // of the schedule, which was 7777.
    EXPECT_EQ(first.TofH, 1);
    EXPECT_EQ(first.Timd, 1);
    EXPECT_EQ(first.TimedTime, 11 * 36000 + 18000);
    EXPECT_EQ(rig.list.Schedule(2).TofH, 0);
    EXPECT_EQ(rig.lib.dir().at(4, 1).Text.str(), "") << "a break is no missing cart";

    struct Line {
        std::string code, title, message;
    };
    // The order counts here: the changes are framed by LOADHOUR and ENDLDHR, stand in schedule
    // order, and come before the LOADSCHD1 line that closes the load.
    const std::vector<Line> expected = {
        {"LOADHOUR", "Day:3 Hour:11",
         "CHANGED EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (Day:3 Hour:11)"},
        {"CLREVENT", "NOTEXIST cleared in load",
         "cleared non-existing cart number: 7777 while loading an hour to the play list"},
        {"CLREVENT", "BREAK cleared in load",
         "cleared a manual BREAK event in a SAT hour while loading an hour to the play list"},
        {"CLREVENT", "FBREAK cleared in load",
         "cleared an FBREAK event in a non-SAT hour while loading an hour to the play list"},
        {"CLREVENT", "TBREAK cleared in load",
         "removed an empty TBREAK while loading an hour to the play list"},
        {"ENDLDHR", "end test while loading hour",
         "END CHANGING EVENTS WHILE LOADING AN HOUR TO THE PLAY LIST (Day:3 Hour:11)"},
        {"LOADSCHD1", "Auto-load next hour",
         "The next hour was auto-loaded to the automation play list"},
    };
    // CHGEVENT is collected although none is expected, so an event that was changed instead of
    // cleared would make the count differ.
    std::vector<Line> got;
    for (const auto& e : rig.lib.log.entries)
        if (e.code == "LOADHOUR" || e.code == "CLREVENT" || e.code == "ENDLDHR" ||
            e.code == "LOADSCHD1" || e.code == "CHGEVENT")
            got.push_back({e.code, e.title, e.message});
    // This has to be an ASSERT, since the loop below indexes got by the positions of expected.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(got[k].code, expected[k].code) << k;
        EXPECT_EQ(got[k].title, expected[k].title) << k;
        EXPECT_EQ(got[k].message, expected[k].message) << k;
    }
}

// Both events are cleared, which would leave an automated hour with nothing to play. The load puts
// in a timed break and a station ID instead. The break is timed ten seconds before the hour ends:
// 35900 tenths are 59 minutes 50 seconds, so 396000 + 35900 = 431900 is 11:59:50.0.
TEST_F(HourLoadFixture, AnAutomatedHourTheTestEmptiesBecomesTimedBreakAndStationId) {
    rig.loader.airProtect = true;
    rig.setAirType(kTuesday, 11, "A");
    rig.setHour(kTuesday, 11, {event("7777"), event("BREAK")});
    rig.saveWeek();
    rig.runUntil(2026, 3, 10, 10, 0, 21);

    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"TBREAK", "ID"}));
    EXPECT_EQ(rig.list.Schedule(1).Timd, 1);
    EXPECT_EQ(rig.list.Schedule(1).TimedTime, 11 * 36000 + 35900) << "11:59:50.0";
    EXPECT_EQ(rig.list.Schedule(2).Timd, 0);
    EXPECT_EQ(rig.lib.dir().at(4, 1).Title.str(), "Timed Break");
    EXPECT_EQ(rig.lib.dir().at(4, 2).Title.str(), "station ID");
    // No cart "ID" is in this library, so its row 4 entry carries the text for a missing cart. The
    // TBREAK in the test above has an empty text there, as a break is not a cart that could be
    // missing.
    EXPECT_EQ(rig.lib.dir().at(4, 2).Text.str(), "Cart is not in your Directory");
}

// The filling with a timed break and an ID belongs to "A" hours. The same emptying in an "L" hour
// leaves the play list empty.
TEST_F(HourLoadFixture, ALiveHourThatTheTestEmptiesStaysEmpty) {
    rig.loader.airProtect = true;
    rig.setAirType(kTuesday, 11, "L");
    rig.setHour(kTuesday, 11, {event("7777")});
    rig.saveWeek();
    rig.runUntil(2026, 3, 10, 10, 0, 21);
    EXPECT_TRUE(rig.carts().empty());
}

TEST_F(HourLoadFixture, TimedFirstEventOfMidnightMovesToTheSecondBefore) {
    rig.loader.airProtect = true;
    rig.setAirType(4, 0, "A");
    rig.setHour(4, 0, {event("TBREAK", "60", "T", 0), event("1002")});
    rig.saveWeek();
    // The fixture has already started the clock at 9:59:50, so this jumps to just before 23:00.
    // The load at 23:00:20 then takes hour 0 of the next day, Wednesday.
    rig.setTime(2026, 3, 10, 22, 59, 50);
    rig.runUntil(2026, 3, 10, 23, 0, 21);

    ASSERT_EQ(rig.carts(), (std::vector<std::string>{"TBREAK", "1002"}));
    // A day has 864000 tenths, so a start of 0 moved back by one second becomes 864000 - 10 =
    // 863990, which is 23:59:59.0 of the day before.
    EXPECT_EQ(rig.list.Schedule(1).TimedTime, 863990);
    const auto* moved = rig.find("CHGEVENT");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->title, "TBREAK changed in load");
    EXPECT_EQ(moved->message, "a TBREAK as the 1st event in the 12AM hour is not allowed. It was "
                              "moved to 11:59:59.0");
    EXPECT_NE(rig.find("LOADHOUR", "Day:4 Hour:0"), nullptr);
    EXPECT_NE(rig.find("ENDLDHR"), nullptr);
}

// The next hour after Saturday 23 is day 1, hour 0, so both the day and the week wrap. Each load
// is checked just before and just after second 20, except the last, and each appends to the list
// without removing what earlier loads left there.
TEST(HourLoad, NextHourLoadsAtSecondTwentyFromSaturdayIntoSunday) {
    ClockRig rig;
    rig.library({rig.lib.entry("1100"), rig.lib.entry("1200"), rig.lib.entry("1300"),
                 rig.lib.entry("1400")});
    rig.setHour(7, 23, {event("1100")});
    rig.setHour(1, 0, {event("1200"), event("1201")});
    rig.setHour(1, 1, {event("1300")});
    rig.setHour(1, 2, {event("1400")});
    rig.saveWeek();
    rig.setTime(2026, 3, 14, 22, 59, 50); // a Saturday
    rig.clock.startMainClock();

    rig.runUntil(2026, 3, 14, 23, 0, 19, 900);
    EXPECT_TRUE(rig.carts().empty());
    rig.runUntil(2026, 3, 14, 23, 0, 20, 100);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1200", "1201"}));
    // A library cart has its own directory number, but 1201 is not in the library. Its event gets
    // a number above twice the library size, which keeps it distinct from the numbers of real
    // carts.
    EXPECT_EQ(rig.list.Schedule(2).DirNumber > 2 * rig.list.librarySize(), true)
        << "a cart missing from the library is kept apart";
    rig.runUntil(2026, 3, 15, 0, 0, 19, 900);
    EXPECT_EQ(rig.carts().size(), 2u);
    rig.runUntil(2026, 3, 15, 0, 0, 20, 100);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1200", "1201", "1300"}));
    EXPECT_EQ(rig.list.Schedule(3).TofH, 1);
    rig.runUntil(2026, 3, 15, 1, 0, 21);
    EXPECT_EQ(rig.carts().back(), "1400");
    EXPECT_EQ(rig.count("LOADSCHD1"), 3);
}

// The play list stops at 500 events. With 450 already there, an hour of 100 events gets 50 in and
// the rest are dropped, in the protected and the unprotected load alike. Event 451 is the first
// one appended and must carry the top-of-hour mark.
TEST(HourLoad, AListOfFourHundredFiftyTakesOnlyFiftyEvents) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001")});
    std::vector<SchedRecord> hour;
    for (int k = 0; k < 100; ++k)
        hour.push_back(event("1001"));
    rig.setHour(kTuesday, 11, hour);
    rig.saveWeek();
    platform::ScriptedDialogs dialogs;
    for (int k = 0; k < 450; ++k)
        ASSERT_TRUE(rig.list.appendEvent(playback::NewEvent::owned(1), dialogs, rig.lib.log));
    rig.setTime(2026, 3, 10, 10, 5, 0);

    for (bool protect : {false, true}) {
        // The second pass needs the same 450 events as the first, so the 50 just loaded are
        // deleted from the end, which leaves the numbers of the events before them unchanged.
        while (rig.list.Schedulenumber() > 450)
            rig.list.ScheduleDelete(rig.list.Schedulenumber());
        rig.loader.airProtect = protect;
        if (protect)
            rig.loader.LoadSchedToPlaylist2011(2);
        else
            rig.loader.LoadSchedToPlaylist(2);
        EXPECT_EQ(rig.list.Schedulenumber(), 500) << protect;
        EXPECT_EQ(rig.list.Schedule(451).TofH, 1) << protect;
    }
}

// Both the store's path and the week in memory are switched to a future week, while the week on
// air stays in the default file. Each load must read that default file and must leave the week in
// memory as it was. The second load appends to the first, hence 1001 twice.
TEST(HourLoad, TheLoadReadsTheWeekOnAirNotAFutureWeekTheGridHasOpen) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001"), rig.lib.entry("9999")});
    rig.setHour(kTuesday, 11, {event("1001")});
    rig.saveWeek();
    // The grid opens a future week: its file and its events in memory.
    rig.store.setSchedFilePath(
        schedules::futureWeekFilePath(rig.lib.root.dataRoot(), "03/15/2026"));
    rig.setHour(kTuesday, 11, {event("9999")});
    rig.setTime(2026, 3, 10, 10, 0, 30);

    rig.loader.LoadSchedToPlaylist2011(2);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001"}));
    rig.loader.LoadSchedToPlaylist(2);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001", "1001"}));
    EXPECT_EQ(rig.week.at(kTuesday, 11, 1).cartNo.str(), "9999") << "the grid's week is kept";
}

// The file holds 1001 and the memory holds 9999. A load that used the memory would air the unsaved
// edit, and one that read the file into that memory would lose it. Checking both the list and
// rig.week rules out either mistake, and the start load at the end is held to the same rule.
TEST(HourLoad, TheGridsUnsavedEditIsNeitherAiredNorLostByALoad) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001"), rig.lib.entry("9999")});
    rig.setHour(kTuesday, 11, {event("1001")});
    rig.saveWeek();
    rig.setHour(kTuesday, 11, {event("9999")}); // edited in the grid, not saved yet
    rig.setTime(2026, 3, 10, 10, 0, 30);
    for (bool protect : {true, false}) {
        rig.list.ClearOnAirPlaylistWithoutMessage();
        rig.loader.airProtect = protect;
        protect ? rig.loader.LoadSchedToPlaylist2011(2) : rig.loader.LoadSchedToPlaylist(2);
        EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001"})) << protect;
        EXPECT_EQ(rig.week.at(kTuesday, 11, 1).cartNo.str(), "9999") << protect;
    }
    rig.list.ClearOnAirPlaylistWithoutMessage();
    rig.loader.Load_KN4_Sched2011("START");
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001"})) << "the start loads the file too";
}

// The first try at 10:00:20 fails and arms a retry every ten seconds, counted by one "Error" entry
// for each failed try. Up to 10:02:01 these are the tries at 20, 30, 40 and 50 seconds, six in the
// next minute and one at 10:02:00, which makes 11.
TEST(HourLoad, AFailedRereadIsRetriedTenSecondsLaterOnItsOwnTimer) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001"), rig.lib.entry("1002")});
    rig.setHour(kTuesday, 11, {event("1001")});
    rig.setHour(kTuesday, 12, {event("1002")});
    const fs::path file = schedules::defaultSchedFilePath(rig.lib.root.dataRoot());
    testsupport::TempDataRoot::writeFile(file, "truncated");
    rig.setTime(2026, 3, 10, 9, 59, 50);
    rig.clock.startMainClock();

    rig.runUntil(2026, 3, 10, 10, 0, 21);
    EXPECT_TRUE(rig.carts().empty());
    EXPECT_TRUE(rig.loader.retryArmed());
    EXPECT_EQ(rig.count("Error"), 1);
    rig.runUntil(2026, 3, 10, 10, 0, 31);
    EXPECT_EQ(rig.count("Error"), 2) << "retried 10 s later";
    EXPECT_TRUE(rig.lib.dialogs.shown.empty()) << "no message box stops an unattended station";

    // The file stays unreadable past the end of the minute and the hour: the retries go on
    // across minutes, and the load of the next hour still happens at its second 20.
    rig.runUntil(2026, 3, 10, 10, 2, 1);
    EXPECT_EQ(rig.count("Error"), 11) << "every 10 s, across the minute";
    rig.runUntil(2026, 3, 10, 11, 0, 5);
    // The file becomes readable at 11:00:05, but the list has to stay empty until second 20. The
    // load then takes hour 12, the next hour at that time, and the missed hour 11 is not made up.
    // A successful load also disarms the retry.
    rig.saveWeek();
    rig.runUntil(2026, 3, 10, 11, 0, 19, 900);
    EXPECT_TRUE(rig.carts().empty()) << "the new hour's load waits for its second";
    rig.runUntil(2026, 3, 10, 11, 0, 20, 100);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1002"}));
    EXPECT_EQ(rig.loader.hourLoadSecond, 20);
    EXPECT_FALSE(rig.loader.retryArmed());
}

// Tries fall at 10:00:20, 10:00:30 and 10:00:40. The file is repaired at 10:00:35, so the third
// try is the first that can succeed. Running on to 10:05 shows that the retry stops after it, as
// another load would append 1001 again.
TEST(HourLoad, ARetrySucceedsOnceTheFileCanBeReadAgain) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001")});
    rig.setHour(kTuesday, 11, {event("1001")});
    const fs::path file = schedules::defaultSchedFilePath(rig.lib.root.dataRoot());
    testsupport::TempDataRoot::writeFile(file, "truncated");
    rig.setTime(2026, 3, 10, 9, 59, 50);
    rig.clock.startMainClock();
    rig.runUntil(2026, 3, 10, 10, 0, 35);
    rig.saveWeek();
    rig.runUntil(2026, 3, 10, 10, 0, 39, 900);
    EXPECT_TRUE(rig.carts().empty());
    rig.runUntil(2026, 3, 10, 10, 0, 40, 500);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001"}));
    rig.runUntil(2026, 3, 10, 10, 5, 0);
    EXPECT_EQ(rig.carts().size(), 1u) << "loaded once";
}

// With an empty library neither the category pick SONG5 nor the plain pick SONG finds a song. Both
// are skipped and logged under different codes, SONGCAT and SONGNONE. The note between them still
// loads and takes the top-of-hour mark, although it is the second line of the schedule.
TEST(HourLoad, ASongPickThatFindsNoSongIsSkippedAndLogged) {
    ClockRig rig;
    rig.library({});
    rig.setHour(kTuesday, 11, {event("SONG5"), event("NOTE", "Talk"), event("SONG")});
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 30);
    for (bool protect : {true, false}) {
        rig.list.ClearOnAirPlaylistWithoutMessage();
        // The log is emptied for each pass, otherwise find could return the entry of the pass
        // before.
        rig.lib.log.entries.clear();
        rig.loader.airProtect = protect;
        protect ? rig.loader.LoadSchedToPlaylist2011(2) : rig.loader.LoadSchedToPlaylist(2);
        EXPECT_EQ(rig.carts(), (std::vector<std::string>{"NOTE"})) << protect;
        EXPECT_EQ(rig.list.Schedule(1).TofH, 1) << "the first appended event opens the hour";
        const auto* cat = rig.find("SONGCAT");
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->title, "SONG5 has no songs");
        EXPECT_EQ(cat->message, "SONG5: this Music category has NO songs so it was not added "
                                "to the automation the play list");
        EXPECT_NE(rig.find("SONGNONE"), nullptr) << protect;
    }
}

// The "[5]" in the song's Text makes it a member of category 5, so SONG5 is replaced by cart 2001
// while the hour loads. SONGL is not resolved at this point and goes into the list under its own
// name.
TEST(HourLoad, ACategorySongResolvesToALibrarySong) {
    ClockRig rig;
    auto song = rig.lib.entry("2001", "Hit");
    song.Text = "Band [5]";
    rig.library({song});
    rig.setHour(kTuesday, 11, {event("SONG5"), event("SONGL")});
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 30);
    rig.loader.LoadSchedToPlaylist2011(2);
    ASSERT_EQ(rig.carts(), (std::vector<std::string>{"2001", "SONGL"}));
    EXPECT_EQ(rig.list.Schedule(1).DirNumber, 1);
}

// Row 4 has room for five entries here. The seven SOURCE events need one each, so the last two are
// skipped with a ROW4FULL entry apiece. The final loop makes sure the first five entries were not
// overwritten to make room, since events in the list still refer to them.
TEST(HourLoad, AFullRowFourStoreSkipsTheEventAndKeepsEntriesInUse) {
    ClockRig rig(5);
    rig.library({});
    std::vector<SchedRecord> hour;
    for (int k = 1; k <= 7; ++k)
        hour.push_back(event("SOURCE " + std::to_string(k)));
    rig.setHour(kTuesday, 11, hour);
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 30);
    rig.loader.LoadSchedToPlaylist(2);

    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"SOURCE 1", "SOURCE 2", "SOURCE 3", "SOURCE 4",
                                                     "SOURCE 5"}));
    EXPECT_EQ(rig.count("ROW4FULL"), 2);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(rig.lib.dir().at(4, k).Cart.str(), "SOURCE " + std::to_string(k));
}

// The schedule names a rotation by its number alone, and the library holds its members as 500-1
// and 500-2. One member is enough for 500 to pass, and the event points at the first one. The file
// of 600-1 is removed before the load, so 600 counts as a cart that does not exist.
TEST(HourLoad, ARotationWithAMemberInTheLibraryPassesTheProtectedLoad) {
    ClockRig rig;
    rig.library({rig.lib.entry("500-1"), rig.lib.entry("500-2")});
    rig.setAirType(kTuesday, 11, "A");
    rig.setHour(kTuesday, 11, {event("500"), event("600")});
    rig.saveWeek();
    rig.lib.add(librarytest::coded("600-1", "Gone"));
    fs::remove(rig.lib.library / librarytest::coded("600-1", "Gone"));
    rig.setTime(2026, 3, 10, 10, 0, 30);
    rig.loader.airProtect = true;
    rig.loader.LoadSchedToPlaylist2011(2);

    ASSERT_EQ(rig.list.Schedulenumber(), 1);
    EXPECT_EQ(rig.list.Schedule(1).Rota, 1);
    EXPECT_EQ(rig.list.Schedule(1).DirNumber, 1);
    EXPECT_NE(rig.find("CLREVENT", "NOTEXIST cleared in load"), nullptr) << "600 has no member";
}

TEST(HourLoad, NotesTakeANoteTextAndTimedEventsTheirStart) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001")});
    auto timed = event("1001", "", "T", 11 * 36000 + 600);
    timed.logTime = "110100";
    rig.setHour(kTuesday, 11, {event("NOTE", "Read the weather"), timed, event("1001", "", "T")});
    // The text "soon" cannot be read as a number. The event still loads, but without a timed
    // start, rather than being dropped or timed at 0. It is written into the week directly, before
    // saveWeek, so that it reaches the file.
    rig.week.at(kTuesday, 11, 3).startTenths = "soon";
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 30);
    rig.loader.LoadSchedToPlaylist2011(2);

    ASSERT_EQ(rig.carts(), (std::vector<std::string>{"NOTE", "1001", "1001"}));
    EXPECT_EQ(*rig.list.noteOf(rig.list.Schedule(1).DirNumber), "Read the weather");
    EXPECT_EQ(rig.list.Schedule(1).TofH, 1);
    EXPECT_EQ(rig.list.Schedule(2).TofH, 0);
    EXPECT_EQ(rig.list.Schedule(2).Timd, 1);
    EXPECT_EQ(rig.list.Schedule(2).TimedTime, 11 * 36000 + 600);
    EXPECT_EQ(rig.list.ScheduleLogTime(2), "110100");
    EXPECT_EQ(rig.list.Schedule(3).Timd, 0) << "an unreadable start is no timed start";
}

// Clearing a line must not make the load skip or cut off the lines behind it. Four lines are
// blank, three before 1002 and one before 1003, yet two CLREVENT entries are expected, one for
// each run of blanks. Their title starts with a space because the cart number in front of it is
// empty.
TEST(HourLoad, BlankLinesBetweenEventsAreClearedWithoutLosingLaterEvents) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001"), rig.lib.entry("1002"), rig.lib.entry("1003")});
    rig.setHour(kTuesday, 11,
                {event("1001"), SchedRecord{}, SchedRecord{}, SchedRecord{}, event("1002"),
                 SchedRecord{}, event("1003")});
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 30);
    rig.loader.airProtect = true;
    rig.loader.LoadSchedToPlaylist2011(2);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(rig.count("CLREVENT"), 2) << "the blank before each event";
    EXPECT_NE(rig.find("CLREVENT", " cleared in load"), nullptr);
}

// The result is (day - 1) * 2400 + hour * 100 + 1, and minutes do not count. Tuesday 13:59:59
// gives 4800 + 1300 + 1 = 6101, and Saturday 23:00 gives 14400 + 2300 + 1 = 16701.
TEST(HourLoad, FindHourCountsFromSundayMidnight) {
    ClockRig rig;
    rig.setTime(2026, 3, 8, 0, 10, 0); // Sunday
    EXPECT_EQ(rig.loader.FindHour(), 1);
    rig.setTime(2026, 3, 10, 13, 59, 59);
    EXPECT_EQ(rig.loader.FindHour(), 2 * 2400 + 1 + 1300);
    rig.setTime(2026, 3, 14, 23, 0, 0);
    EXPECT_EQ(rig.loader.FindHour(), 16701);
}

// --- automation-start loads ---------------------------------------------------------------

// An event that starts at h:m.
SchedRecord at(const std::string& cart, int h, int m) {
    auto r = event(cart);
    // This sets the planned start without the "T" that timed events are given. The start loads use
    // it to tell which events are already past.
    r.startTenths = hourStart(h, m);
    return r;
}

struct StartLoadFixture : ::testing::Test {
    ClockRig rig;
    void SetUp() override {
        rig.library({rig.lib.entry("1001"), rig.lib.entry("1002"), rig.lib.entry("1003"),
                     rig.lib.entry("1101"), rig.lib.entry("1102")});
        rig.setHour(kTuesday, 10, {at("1001", 10, 0), at("1002", 10, 20), at("1003", 10, 40)});
        rig.setHour(kTuesday, 11, {at("1101", 11, 0), at("1102", 11, 3)});
        rig.setHour(kTuesday, 12, {at("1001", 12, 0)});
        rig.saveWeek();
        // The main clock is not started here, so the list changes only through the loads a test
        // calls itself.
        rig.setTime(2026, 3, 10, 10, 30, 0);
    }
};

// At 10:30 the events of 10:00 and 10:20 are past, so 1003 comes first. It carries no top-of-hour
// mark because it does not open its hour, while 1101 does. Hour 12 is left to the hourly load.
TEST_F(StartLoadFixture, CurrentSkipsWhatIsPastAndLoadsTheNextHour) {
    EXPECT_EQ(rig.loader.Load_KN4_Sched2011("CURRENT"), 1);
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1003", "1101", "1102"}));
    EXPECT_EQ(rig.list.Schedule(1).TofH, 0);
    EXPECT_EQ(rig.list.Schedule(2).TofH, 1);
    EXPECT_TRUE(rig.engine.mode);
    EXPECT_EQ(rig.loader.autoStartLoadTime, 10 * 36000 + 30 * 600);
    EXPECT_TRUE(rig.loader.topOfHourPending) << "the next hourly load opens an hour";
}

TEST_F(StartLoadFixture, StartLoadsTheWholeCurrentHour) {
    rig.loader.Load_KN4_Sched2011("START");
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1001", "1002", "1003", "1101", "1102"}));
}

// Nothing of hour 10 is left at 10:50, so the list begins with hour 11 and its first event has the
// mark. The lower-case "current" must work like "CURRENT", and the unprotected load must give the
// same list.
TEST_F(StartLoadFixture, AnHourAllPastLoadsOnlyTheNextHour) {
    rig.setTime(2026, 3, 10, 10, 50, 0);
    rig.loader.Load_KN4_Sched2011("current");
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1101", "1102"}));
    EXPECT_EQ(rig.list.Schedule(1).TofH, 1);
    rig.list.ClearOnAirPlaylistWithoutMessage();
    rig.loader.Load_KN4_Sched();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1101", "1102"}));
    EXPECT_EQ(rig.list.Schedule(1).TofH, 1);
}

TEST_F(StartLoadFixture, UnprotectedStartSkipsPastEventsAndStopsAfterTheNextHour) {
    rig.engine.d.player[1].playing = 1;
    // The time still to play counts towards what is past: 10:30 is 378000, plus 6001 makes 384001,
    // one tenth beyond the 384000 of 10:40. Once the player is not playing, its remaining time is
    // ignored and 1003 loads again.
    rig.engine.d.player[1].remainingTenths = 6001; // ten minutes still to play: 10:40 is past
    rig.loader.Load_KN4_Sched();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1101", "1102"}));
    rig.list.ClearOnAirPlaylistWithoutMessage();
    rig.engine.d.player[1].playing = 0;
    rig.loader.Load_KN4_Sched();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1003", "1101", "1102"}));
    EXPECT_EQ(rig.list.Schedule(2).TofH, 1);
}

TEST_F(StartLoadFixture, AStartOnAnUnreadableOrMissingWeekFileLoadsTheWeekLastRead) {
    rig.loader.Load_KN4_Sched2011("START");
    const std::vector<std::string> first = rig.carts();
    // Pinning the first list to known carts keeps the later comparisons meaningful, as two empty
    // lists would also be equal.
    ASSERT_EQ(first, (std::vector<std::string>{"1001", "1002", "1003", "1101", "1102"}));
    const fs::path file = schedules::defaultSchedFilePath(rig.lib.root.dataRoot());

    rig.list.ClearOnAirPlaylistWithoutMessage();
    testsupport::TempDataRoot::writeFile(file, "truncated");
    rig.loader.Load_KN4_Sched2011("START");
    EXPECT_EQ(rig.carts(), first) << "a damaged file: the week last read";

    rig.list.ClearOnAirPlaylistWithoutMessage();
    fs::remove(file);
    rig.loader.Load_KN4_Sched2011("START");
    EXPECT_EQ(rig.carts(), first) << "no file: the week last read";

    // A good file again is read as it is on disk at the load.
    rig.list.ClearOnAirPlaylistWithoutMessage();
    rig.setHour(kTuesday, 10, {event("1003")});
    rig.saveWeek();
    rig.loader.Load_KN4_Sched2011("START");
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1003", "1101", "1102"}));
}

// The start load has to wrap from day 7, hour 23 to day 1, hour 0. 1001 at 23:10 is past at 23:30,
// and 1201 lies one hour beyond the next, so neither is loaded.
TEST(StartLoad, AnUnprotectedStartInSaturdaysLastHourGoesOnIntoSunday) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001"), rig.lib.entry("1002"), rig.lib.entry("1101"),
                 rig.lib.entry("1102"), rig.lib.entry("1201")});
    rig.setHour(7, 23, {at("1001", 23, 10), at("1002", 23, 40)});
    rig.setHour(1, 0, {at("1101", 0, 0), at("1102", 0, 30)});
    rig.setHour(1, 1, {at("1201", 1, 0)});
    rig.saveWeek();
    rig.setTime(2026, 3, 14, 23, 30, 0); // a Saturday
    rig.loader.Load_KN4_Sched();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"1002", "1101", "1102"}));
    EXPECT_EQ(rig.list.Schedule(2).TofH, 1);
}

// --- the hour test in report mode -----------------------------------------------------------

TEST(HourTestReport, ReportsWhatALoadWouldChangeWithoutLogging) {
    ClockRig rig;
    rig.library({rig.lib.entry("1001")});
    rig.setAirType(kTuesday, 11, "L");
    rig.setHour(kTuesday, 11,
                {event("1001"), event("7777"), event("FBREAK"), event("TBREAK"), event("1001")});
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 0);
    schedules::HourSchedArray buffer;
    const auto result = rig.hourTest.TestOneHourSchedulearray("test", buffer, kTuesday, 11);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.report,
              "ERROR:  THE FOLLOWING ACTIONS WOULD BE TAKEN TO CORRECT THIS HOUR'S SCHEDULE WHEN "
              "LOADING TO PLAY\n\r\n\r"
              "   Line: 2)  cleared non-existing cart number: 7777 while loading an hour to the "
              "play list\n\r"
              "   Line: 3)  cleared an FBREAK event in a non-SAT hour while loading an hour to "
              "the play list\n\r\n\r\n\r");
    EXPECT_TRUE(rig.lib.dialogs.sawText(result.report));
    EXPECT_EQ(rig.count("CLREVENT"), 0);
    EXPECT_EQ(buffer[2].cartNo.str(), "7777") << "the report changes nothing";

    rig.setHour(kTuesday, 11, {event("1001")});
    rig.saveWeek();
    EXPECT_EQ(rig.hourTest.TestOneHourSchedulearray("TEST", buffer, kTuesday, 11).report,
              "NO ERRORS FOUND TESTING THIS HOUR");
}

// The same cart is scheduled for Tuesday and Wednesday, and its coded name gives tomorrow as the
// start date. The check has to use the date of the tested day: judged by today's date, both days
// would fail.
TEST(HourTestReport, OutOfDateCartsAreClearedByTheDayTheHourAirs) {
    ClockRig rig;
    // Airs from Wednesday on: tested for Wednesday it passes, for today it does not.
    auto e = rig.lib.entry("1001");
    rig.library({e});
    // The undated file goes first, so that the dated one added below is the file left for cart
    // 1001.
    fs::remove(e.Path.str());
    const int tomorrow = rig.lib.today() + 1;
    const std::string dated = librarytest::coded("1001", "Title", "Artist", "M", "03_00_0",
                                                 rig.lib.dateText(tomorrow), "12_31_2099");
    rig.lib.add(dated);
    rig.lib.startKillDate = true;
    rig.setHour(kTuesday, 11, {event("1001")});
    rig.setHour(4, 11, {event("1001")});
    rig.saveWeek();
    rig.setTime(2026, 3, 10, 10, 0, 0);
    schedules::HourSchedArray buffer;
    EXPECT_TRUE(rig.hourTest.TestOneHourSchedulearray("TEST", buffer, kTuesday, 11).changed);
    EXPECT_FALSE(rig.hourTest.TestOneHourSchedulearray("TEST", buffer, 4, 11).changed);
}

} // namespace
} // namespace clocktest

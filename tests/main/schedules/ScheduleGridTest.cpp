/*
 * Exercises the schedule grid from its start-time arithmetic up to the operator's buttons. The
 * first tests run the timing pass on a bare week; later ones put events into a GridRig's week in
 * memory, work the grid as clicks would, and compare the memory, the recorded page and the week
 * read back from the file. Which of these has changed is often the point, since some actions write
 * the file at once and others just mark the week as changed. Two hour counts meet here: week.at()
 * and setHour() start at 0, the grid's own calls at 1. Starts and ends are tenths of a second
 * since midnight.
 */
#include "tests/main/schedules/GridRig.h"
#include "tests/main/schedules/WeekDays.h"

#include <gtest/gtest.h>

namespace gridtest {
namespace {

using weekdays::kMonday;
using weekdays::kSaturday;
using weekdays::kSunday;
using weekdays::kTuesday;

// The adjacent literals join into one text, which has to match the grid's message including the
// \n\r order of its line breaks.
constexpr const char* kChangedQuestion = "The schedule has been changed.\n\rYou will lose the "
                                         "changes if you continue.\n\rWould you like to save "
                                         "changes?";

// --- the start-time pass ---------------------------------------------------------------------

SchedRecord withSegue(SchedRecord r, const std::string& intro, const std::string& extro) {
    // r is a copy, so the record passed in stays as it was. Both values are seconds with one
    // decimal, such as 03.0.
    r.intro = intro;
    r.extro = extro;
    return r;
}

TEST(ScheduleStartTimes, UntimedEventsFollowWithTheirSegueAndTimedOnesKeepTheirStart) {
    ClassicOverlap overlap;
    schedules::WeekSchedule week;
    // Hour 11 (10 AM).
    week.at(kTuesday, 10, 1) = withSegue(GridRig::event("A", "03:00.0"), "00.0", "05.0");
    week.at(kTuesday, 10, 2) = withSegue(GridRig::event("B", "02:00.0"), "03.0", "00.0");
    week.at(kTuesday, 10, 3) = GridRig::timed(GridRig::event("C", "01:00.0"), 370000);
    week.at(kTuesday, 10, 4) = GridRig::event("D", "00:30.0");
    week.at(kTuesday, 10, 6) = GridRig::event("after a gap"); // not reached: a free position ends
                                                              // the hour

    const std::int32_t total = schedules::FindKN4SchedStartTimes(week, kTuesday, 11, overlap);

    // A runs 1800 tenths from 360000. B would start at 361800 but moves up by 30, the length of
    // its intro, and ends at 361770 + 1200 = 362970. C takes its own 370000 wherever B ended, and
    // D, with no segue, starts at C's end.
    const struct {
        int n;
        std::string start, end, text;
    } expected[] = {
        {1, "360000", "361800", "10:00:00.0"},
        {2, "361770", "362970", "10:02:57.0"}, // 3.0 s into A's 5.0 s extro
        {3, "370000", "370600", "10:16:40.0"}, // its own start
        {4, "370600", "370900", "10:17:40.0"},
    };
    for (const auto& e : expected) {
        const SchedRecord& r = week.at(kTuesday, 10, e.n);
        EXPECT_EQ(r.startTenths.str(), e.start) << e.n;
        EXPECT_EQ(r.endTenths.str(), e.end) << e.n;
        EXPECT_EQ(r.startText.str(), e.text) << e.n;
    }
    EXPECT_EQ(week.at(kTuesday, 10, 6).startTenths.str(), "0") << "untouched";
    // The total runs from the start of the hour to the last end, so the gap before C counts as
    // well. It comes to 10900 tenths, or 18:10, while the four run times alone add up to 3900.
    EXPECT_EQ(total, 370900 - 360000);
    EXPECT_EQ(schedules::hourTotalTimeText(total), "00:18:10.0");
}

TEST(ScheduleStartTimes, AnEndPastMidnightWrapsAndTheTotalStaysPositive) {
    ClassicOverlap overlap;
    schedules::WeekSchedule week;
    // A ends at 828000 + 35000 = 863000. B's end of 864800 passes the 864000 tenths of a day and
    // becomes 800, and C starts from that wrapped value.
    week.at(kSaturday, 23, 1) = GridRig::event("A", "58:20.0"); // 23:00:00.0 .. 23:58:20.0
    week.at(kSaturday, 23, 2) = GridRig::event("B", "03:00.0"); // .. 00:01:20.0
    week.at(kSaturday, 23, 3) = GridRig::event("C", "03:00.0");

    const std::int32_t total = schedules::FindKN4SchedStartTimes(week, kSaturday, 24, overlap);

    EXPECT_EQ(week.at(kSaturday, 23, 2).startTenths.str(), "863000");
    EXPECT_EQ(week.at(kSaturday, 23, 2).endTenths.str(), "800");
    EXPECT_EQ(week.at(kSaturday, 23, 3).startTenths.str(), "800");
    EXPECT_EQ(week.at(kSaturday, 23, 3).startText.str(), "00:01:20.0");
    // C's wrapped end, 2600, is smaller than the hour's start, so one day is added back. That
    // gives 38600 tenths, or 3860 seconds.
    EXPECT_EQ(total, 2600 - 828000 + 864000);
    EXPECT_EQ(schedules::hourTotalTimeText(total), "01:04:20.0");
}

TEST(ScheduleGrid, TheRefreshShowsTheHoursRunningTimeAndCompletesCartsFromTheLibrary) {
    GridRig rig;
    // Three kinds of cart are needed: 1001 is in the library under its own number, 500 is found
    // through its member 500-1, and 7777 is in neither form.
    rig.library.add("1001", "Library title", "02:30.0", "M", "Band [5]", "04.0", "03.0");
    rig.library.add("500-1", "Rotation member", "01:00.0", "S");
    rig.setHour(kSunday, 0, {rig.event("1001"), rig.event("500"), rig.event("7777")});
    // No hour is selected before this, so the refresh works on the rig's starting selection,
    // Sunday hour 1.
    rig.grid.KN4SchedRefresh();

    const SchedRecord& found = rig.grid.record(0);
    EXPECT_EQ(found.title.str(), "Library title");
    EXPECT_EQ(found.runTime.str(), "02:30.0") << "the library's run time, as the store holds it";
    EXPECT_EQ(found.intro.str(), "04.0");
    EXPECT_EQ(rig.grid.record(1).cartNo.str(), "500") << "a rotation keeps its name";
    EXPECT_EQ(rig.grid.record(1).title.str(), "Rotation member");
    EXPECT_TRUE(rig.grid.missingRow(2));
    EXPECT_EQ(rig.grid.record(2).title.str(), "Title 7777") << "a missing cart is left alone";
    EXPECT_EQ(rig.view.rows[0].look, schedules::RowLook::Music);
    EXPECT_EQ(rig.view.rows[1].look, schedules::RowLook::Spot);
    EXPECT_EQ(rig.view.rows[2].look, schedules::RowLook::Music) << "its type decides first";
    EXPECT_EQ(rig.view.rows[1].cells[0], "00:02:30.0") << "a 3.0 s extro, no intro: no segue";
    // 2:30 and 1:00 come from the library. The remaining 3:00 is the run time the missing cart's
    // event already had.
    EXPECT_EQ(rig.view.total, "00:06:30.0");
    EXPECT_EQ(rig.grid.schedHourTotalTime(), "00:06:30.0");
}

// Showing an hour completes its events from the library, but a Save after it stores each run
// time in the form the event had: mm:ss.t as placed, or with the import's second decimal.
TEST(ScheduleGrid, ShowingAnHourKeepsTheFormOfItsStoredRunTimes) {
    // In all five cases the library gives 00:06.0, and the stored text decides just how many
    // decimals are kept. 03:25.40 has two, so the record reads 00:06.00; an empty run time takes
    // the one-decimal form.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"00:04.0", "00:06.0"},
                 {"00:04.00", "00:06.00"},
                 {"", "00:06.0"},
                 {"04:00.0", "00:06.0"},
                 {"03:25.40", "00:06.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        GridRig rig;
        rig.library.add("1001", "Library title", "00:06.0", "M");
        rig.setHour(kSunday, 0, {rig.event("1001", c.stored)});
        rig.grid.KN4SchedRefresh();
        EXPECT_EQ(rig.grid.record(0).runTime.str(), c.shown);
        EXPECT_EQ(rig.view.rows[0].cells[3], "00:06.0") << "the grid shows mm:ss.t";
        ASSERT_TRUE(rig.grid.save());
        EXPECT_EQ(rig.fileWeek().at(kSunday, 0, 1).runTime.str(), c.shown);
    }
}

// --- choosing, stepping, copying -----------------------------------------------------------

TEST(ScheduleGrid, SteppingCrossesDaysAndTheEndOfTheWeek) {
    // An hour step past 1 or 24 also changes the day, and Saturday and Sunday meet at the ends of
    // the week. A day step keeps the hour. The bare 4 is Wednesday.
    const struct {
        int day, hour;
        bool byHour;
        int direction;
        int toDay, toHour;
    } cases[] = {
        {kSaturday, 24, true, +1, kSunday, 1},  {kSunday, 1, true, -1, kSaturday, 24},
        {kTuesday, 24, true, +1, 4, 1},         {kTuesday, 1, true, -1, kMonday, 24},
        {kTuesday, 12, true, +1, kTuesday, 13}, {kSaturday, 5, false, +1, kSunday, 5},
        {kSunday, 5, false, -1, kSaturday, 5},
    };
    for (const auto& c : cases) {
        GridRig rig;
        rig.select(c.day, c.hour);
        if (c.byHour)
            rig.grid.stepHour(c.direction);
        else
            rig.grid.stepDay(c.direction);
        EXPECT_EQ(rig.grid.schedDay(), c.toDay) << c.day << "/" << c.hour;
        EXPECT_EQ(rig.grid.schedHour(), c.toHour) << c.day << "/" << c.hour;
    }
    GridRig rig;
    rig.select(kSaturday, 24);
    rig.grid.stepHour(+1);
    // Captions use clock hours, so the grid's hour 1 reads 12AM and its hour 24 reads 11PM.
    EXPECT_EQ(rig.view.selection, "(SUN 12AM)");
    rig.grid.stepHour(-1);
    EXPECT_EQ(rig.view.selection, "(SAT 11PM)");
}

TEST(ScheduleGrid, AnHourPastedTwoHoursLaterMovesItsTimedStartsOnly) {
    GridRig rig;
    const SchedRecord untimed = rig.event("1001", "02:00.0", "Morning song");
    const SchedRecord timedEvent = rig.timed(rig.event("1002"), 225000); // 6:15:00.0
    // Index 6 is the same hour as the 7 that is selected below.
    rig.setHour(kMonday, 6, {untimed, timedEvent, rig.event("1003")});
    rig.saveWeek();

    rig.select(kMonday, 7); // 6 AM
    rig.grid.copyOrEndPaste();
    EXPECT_TRUE(rig.view.paste);
    EXPECT_TRUE(rig.lib.dialogs.sawText(
        "You have just copied the selected Hour to the Paste buffer. \n\rClick on one or more "
        "other Hours to paste the selected Hour to the other Hour. \n\rWhen finished, click on "
        "this button again to exit the Paste mode."));
    // In paste mode a click on an hour pastes there and writes the file, which is why the week can
    // be read back without a save() call.
    rig.grid.chooseHour(9); // 8 AM

    const schedules::WeekSchedule file = rig.fileWeek();
    // From index 6 to index 8 is two hours, or 72000 tenths, so the timed start goes from 225000
    // to 297000.
    const SchedRecord& movedTimed = file.at(kMonday, 8, 2);
    EXPECT_EQ(movedTimed.timedFlag.str(), "T");
    EXPECT_EQ(movedTimed.startTenths.str(), "297000") << "8:15:00.0";
    const SchedRecord& pasted = file.at(kMonday, 8, 1);
    EXPECT_EQ(pasted.cartNo, untimed.cartNo);
    EXPECT_EQ(pasted.title, untimed.title);
    EXPECT_EQ(pasted.runTime, untimed.runTime);
    EXPECT_EQ(pasted.timedFlag.str(), "");
    EXPECT_EQ(pasted.startTenths.str(), "288000") << "timed by the pass, not moved by the paste";
    // The third event follows the moved timed one: 297000 plus its 1800 tenths of run time.
    EXPECT_EQ(file.at(kMonday, 8, 3).startTenths.str(), "298800");
    EXPECT_EQ(file.at(kMonday, 6, 2).startTenths.str(), "225000") << "the copied hour stays";
    EXPECT_TRUE(rig.grid.pasteMode()) << "more hours can take the paste";
    rig.grid.copyOrEndPaste();
    EXPECT_FALSE(rig.grid.pasteMode());
}

TEST(ScheduleGrid, ADayPastedOnItselfWritesNothingAndOnAnotherDayCopiesIt) {
    GridRig rig;
    rig.setHour(kTuesday, 10, {rig.event("1001"), rig.event("1002")});
    rig.saveWeek();
    const auto before = rig.fileBytes();
    ASSERT_TRUE(before);

    // What copyOrEndPaste() copies depends on the last choice made, so a day has to be chosen
    // before a day can be copied.
    rig.grid.chooseDay(kTuesday);
    rig.grid.copyOrEndPaste();
    rig.grid.chooseDay(kTuesday);
    // The file is compared byte for byte. Paste mode stays on after this click, so the next day
    // chosen takes the paste.
    EXPECT_EQ(rig.fileBytes(), before);

    rig.grid.chooseDay(5);
    const schedules::WeekSchedule file = rig.fileWeek();
    EXPECT_EQ(file.at(5, 10, 1).cartNo.str(), "1001");
    EXPECT_EQ(file.at(5, 10, 2).cartNo.str(), "1002");
    EXPECT_EQ(file.at(kTuesday, 10, 1).cartNo.str(), "1001");
}

TEST(ScheduleGrid, APasteOfTheOtherKindIsRefusedAndEndsThePasteMode) {
    GridRig rig;
    // select() leaves an hour as the last choice, and so the first copy below takes an hour.
    rig.select(kMonday, 5);
    rig.grid.copyOrEndPaste(); // an hour
    rig.grid.chooseDay(kTuesday);
    EXPECT_TRUE(rig.lib.dialogs.sawText("You can NOT paste from an Hour to a Day"));
    EXPECT_EQ(rig.grid.schedDay(), kMonday) << "the selection stays";
    EXPECT_FALSE(rig.grid.pasteMode());

    // The refusal has ended paste mode, so the same click that was turned down above now selects
    // the day.
    rig.grid.chooseDay(kTuesday);
    rig.grid.copyOrEndPaste(); // a day
    rig.grid.chooseHour(3);
    EXPECT_TRUE(rig.lib.dialogs.sawText("You can NOT paste from a Day to an Hour"));
    // 5 is the hour selected at the top; neither the day choice nor the refused click has moved
    // it.
    EXPECT_EQ(rig.grid.schedHour(), 5);
    EXPECT_FALSE(rig.view.paste);
}

TEST(ScheduleGrid, TheStartShowsTheWeekItLoadedWithoutReadingTheFileAgain) {
    GridRig rig;
    // The file is made unreadable while the week in memory holds 1001. If showing the hour went to
    // the file, a message would appear and the row could not match.
    testsupport::TempDataRoot::writeFile(rig.store.schedFilePath(), "damaged");
    rig.setHour(kSunday, 0, {rig.event("1001")});
    rig.grid.showHourInMemory(kSunday, 1);
    EXPECT_TRUE(rig.lib.dialogs.shown.empty()) << "no message waits for an operator";
    EXPECT_EQ(rig.view.rows[0].cells[1], "1001");
    EXPECT_EQ(rig.view.selection, "(SUN 12AM)");
    EXPECT_EQ(rig.grid.schedEventPos(), 0);
}

TEST(ScheduleGrid, AnUnsavedChangeIsOfferedForSavingBeforeTheFileIsReadAgain) {
    for (bool yes : {true, false}) {
        GridRig rig;
        rig.saveWeek();
        rig.select(kMonday, 2);
        // The edit goes straight into the week in memory, past the grid, so markScheduleChanged()
        // has to tell the grid about it. Without that call there would be no question to answer.
        rig.week.at(kMonday, 1, 1) = rig.event("EDIT");
        rig.grid.markScheduleChanged();
        rig.lib.dialogs.answers = {yes};
        rig.grid.chooseHour(3);
        EXPECT_TRUE(rig.lib.dialogs.sawText(kChangedQuestion));
        // The flag falls after either answer: Yes has saved the edit and No has given it up.
        EXPECT_FALSE(rig.grid.schedChanged());
        EXPECT_EQ(rig.fileWeek().at(kMonday, 1, 1).cartNo.str(), yes ? "EDIT" : "") << yes;
    }
}

// --- editing ---------------------------------------------------------------------------------

std::vector<SchedRecord> sixEvents() {
    // Each cart is named after its starting position, so a plain list of carts shows what moved
    // where.
    std::vector<SchedRecord> out;
    for (int k = 1; k <= 6; ++k)
        out.push_back(GridRig::event("E" + std::to_string(k)));
    return out;
}

TEST(ScheduleGrid, MoveTakesTheMarkedEventToTheNextRowClicked) {
    GridRig rig;
    rig.setHour(kSunday, 0, sixEvents());
    rig.grid.KN4SchedRefresh();
    // Row 5 to row 2 (rows 4 and 1 counted from 0).
    rig.grid.selectRow(4);
    // Arms the move for the marked row. The next row clicked is then taken as the target instead
    // of a new mark, and the move disarms itself afterwards.
    rig.grid.pressMove();
    EXPECT_TRUE(rig.view.move);
    rig.grid.selectRow(1);
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"E1", "E5", "E2", "E3", "E4", "E6"}));
    // The mark follows the event to its new row, which lets the second move start without another
    // click.
    EXPECT_EQ(rig.grid.schedEventPos(), 1);
    EXPECT_FALSE(rig.grid.moveArmed());
    EXPECT_TRUE(rig.grid.schedChanged());
    // And down again.
    rig.grid.pressMove();
    // Going down, the row clicked is the event's final row: E5 leaves row 1, E2 to E4 close up,
    // and E5 goes in at row 4.
    rig.grid.selectRow(4);
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"E1", "E2", "E3", "E4", "E5", "E6"}));
    // Move is armed only with a row marked; a click on the marked row unmarks it.
    rig.grid.selectRow(4);
    EXPECT_EQ(rig.grid.schedEventPos(), schedules::kNoRowMarked);
    rig.grid.pressMove();
    EXPECT_FALSE(rig.grid.moveArmed());
    rig.grid.selectRow(20);
    EXPECT_EQ(rig.grid.schedEventPos(), schedules::kNoRowMarked) << "an empty row marks nothing";
}

TEST(ScheduleGrid, TheLeftClearDeletesTheMarkedEventInMemoryTheRightOneTheHourAndSaves) {
    GridRig rig;
    // Clearing an event with one of these two carts also deletes the cart from the library. 1001
    // and 1002 must not turn up in the deleted list.
    rig.library.add("VT01");
    rig.library.add("VT02");
    rig.setHour(kSunday, 0,
                {rig.event("1001"), rig.event("VT01"), rig.event("1002"), rig.event("VT02")});
    rig.saveWeek();
    rig.grid.showSelectedHour();
    const auto file = rig.fileBytes();

    rig.grid.selectRow(1);
    rig.grid.clearMarkedEvent();
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"1001", "1002", "VT02"}));
    EXPECT_EQ(rig.library.deleted, (std::vector<std::string>{"VT01"}));
    EXPECT_EQ(rig.fileBytes(), file) << "the left Clear writes nothing";
    EXPECT_TRUE(rig.grid.schedChanged());

    // After a No the hour keeps the three events left by the single delete above.
    rig.lib.dialogs.answers = {false};
    rig.grid.clearHour();
    EXPECT_EQ(rig.hourCarts().size(), 3u);
    rig.lib.dialogs.answers = {true};
    rig.grid.clearHour();
    EXPECT_TRUE(rig.lib.dialogs.sawText("Do you want to clear the entire hour?"));
    EXPECT_TRUE(rig.hourCarts().empty());
    // VT01 is listed once, because its event was already gone when the hour was cleared.
    EXPECT_EQ(rig.library.deleted, (std::vector<std::string>{"VT01", "VT02"}));
    EXPECT_TRUE(rig.fileWeek().at(kSunday, 0, 1).isFree()) << "the right Clear saves";
    EXPECT_FALSE(rig.grid.schedChanged());
}

TEST(ScheduleGrid, SaveTakesTheTriggerColumnAndTestsTheFileItWroteNotTheOnAirWeek) {
    GridRig rig;
    rig.library.add("1001");
    rig.lib.setRow({rig.lib.entry("1001")});
    // The on-air week holds a clean hour; the grid works on a future week.
    rig.setHour(kTuesday, 10, {rig.event("1001")});
    rig.saveWeek();
    rig.store.setSchedFilePath(
        schedules::futureWeekFilePath(rig.lib.root.dataRoot(), "03/15/2026"));
    // 366000 is 10:10:00.0. The cart 7777 is not in the library and stands second, which gives the
    // "Line: 2" in the warning.
    rig.setHour(kTuesday, 10, {rig.timed(rig.event("1001"), 366000), rig.event("7777")});
    rig.select(kTuesday, 11);
    // Switches on the test that follows the write. save() still returns true, since a finding is
    // shown to the operator and does not undo the save.
    rig.grid.settings.airProtect = true;
    ASSERT_TRUE(rig.grid.save());

    const auto& shown = rig.lib.dialogs.shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().text.starts_with("ERROR:  THE FOLLOWING ACTIONS"))
        << shown.back().text;
    EXPECT_NE(shown.back().text.find("Line: 2)"), std::string::npos) << shown.back().text;
    const schedules::WeekSchedule future = rig.fileWeek();
    EXPECT_EQ(future.at(kTuesday, 10, 1).timedFlag.str(), "T");
    EXPECT_EQ(future.at(kTuesday, 10, 1).startTenths.str(), "366000");
    EXPECT_EQ(future.at(kTuesday, 10, 2).startTenths.str(), "")
        << "an untimed event keeps no start of its own";
}

TEST(ScheduleGrid, TheAirButtonAppendsTheHourAsItIsAndLogsIt) {
    GridRig rig;
    rig.setHour(kMonday, 6, {rig.event("1001"), rig.event("1002"), rig.event("1003")});
    rig.saveWeek();
    rig.select(kMonday, 7);

    // A No must leave no trace, neither in the play list nor in the log.
    rig.lib.dialogs.answers = {false};
    rig.grid.sendHourToAir();
    EXPECT_TRUE(rig.feed.carts.empty());
    EXPECT_TRUE(rig.lib.log.entries.empty());

    rig.lib.dialogs.answers = {true};
    // There is room for two of the three events, so 1003 is left out. The log line is written all
    // the same and speaks of the whole hour.
    rig.feed.room = 2;
    rig.grid.sendHourToAir();
    EXPECT_TRUE(rig.lib.dialogs.sawText(
        "Would you like to add the above Scheduled files to the current On Air play list?"));
    ASSERT_EQ(rig.lib.log.entries.size(), 1u);
    const auto& line = rig.lib.log.entries[0];
    EXPECT_EQ(line.type, "X");
    EXPECT_EQ(line.code, "To Air");
    EXPECT_EQ(line.title, "Sched to Air (Mon-6am)");
    EXPECT_EQ(line.scope, "All");
    EXPECT_EQ(line.message, "The hour schedule (Mon-6am)was loaded from the scheduling screen to "
                            "the On Air play list");
    EXPECT_EQ(rig.feed.carts, (std::vector<std::string>{"1001", "1002"})) << "until it is full";
    // The list is prepared and redrawn once for the whole hour, not once for each event.
    EXPECT_EQ(rig.feed.prepared, 1);
    EXPECT_EQ(rig.feed.redraws, 1);
}

TEST(ScheduleGrid, CaptionsNameTheDaysAndTheHoursOfTheClock) {
    // The clock hour is the grid's hour less one. 1, 12, 13 and 24 are the edges where AM turns to
    // PM or the count starts over.
    const std::pair<int, const char*> hours[] = {{1, "12AM"},  {2, "1AM"},  {12, "11AM"},
                                                 {13, "12PM"}, {14, "1PM"}, {24, "11PM"}};
    for (const auto& [hour, caption] : hours)
        EXPECT_EQ(schedules::ScheduleGrid::hourCaption(hour), caption);
    EXPECT_EQ(schedules::ScheduleGrid::dayCaption(kSunday), "SUN");
    EXPECT_EQ(schedules::ScheduleGrid::dayCaption(kSaturday), "SAT");
}

// --- the break-length panel, previews, recordings --------------------------------------------

std::vector<SchedRecord> breakFollowedBy(const std::string& planned, const std::string& first,
                                         const std::string& second) {
    // TBREAK carries its planned length in seconds as its title, S1 and S2 are what it holds, and
    // FBREAK closes it. The 1002 behind FBREAK must not be counted, or its 3:00 would spoil the
    // sums. 369000 is 10:15:00.0.
    SchedRecord tbreak = GridRig::timed(GridRig::event("TBREAK", "00:00.0", planned), 369000);
    tbreak.eventType = "9";
    SchedRecord a = GridRig::event("S1", first);
    a.eventType = "S";
    SchedRecord b = GridRig::event("S2", second);
    b.eventType = "S";
    SchedRecord next = GridRig::event("FBREAK", "00:00.0", "Floating Break");
    return {GridRig::event("1001"), tbreak, a, b, next, GridRig::event("1002")};
}

TEST(ScheduleGrid, TheBreakPanelComparesAPlannedBreakWithWhatItHolds) {
    // Against a planned 120 seconds, 50 + 60 = 110 is 10 short, 60 + 70 = 130 is 10 long, and 60 +
    // 60 fits. A title that is no number gives no plan to compare with, so just the 110 seconds
    // held are shown.
    const struct {
        std::string planned, first, second, text;
    } cases[] = {
        {"120", "00:50.0", "01:00.0",
         "BREAK SHORT BY:   00:10.0    (10 secs)          Break= 02:00.0    (120 secs),          "
         "Actual= 01:50.0    (110 secs)"},
        {"120", "01:00.0", "01:10.0",
         "BREAK LONG BY:   00:10.0    (10 secs)          Break= 02:00.0    (120 secs),          "
         "Actual= 02:10.0    (130 secs)"},
        {"120", "01:00.0", "01:00.0", "BREAK IS PERFECTLY SIZED"},
        {"Timed Break", "00:50.0", "01:00.0", "Break= 01:50.0    (110 secs),    "},
    };
    for (const auto& c : cases) {
        GridRig rig;
        rig.setHour(kTuesday, 10, breakFollowedBy(c.planned, c.first, c.second));
        rig.select(kTuesday, 11);
        // Row 1, counted from 0, is the TBREAK; the song 1001 stands before it.
        rig.grid.selectRow(1);
        EXPECT_EQ(rig.view.breakLengths, c.text) << c.first << " " << c.second;
    }
}

TEST(ScheduleGrid, OtherRowsShowTheArtistsThatMeet) {
    GridRig rig;
    // The panel drops the bracketed part of an artist and puts both names in capitals, so the two
    // entries differ in exactly these points.
    rig.library.add("1001", "One", "03:00.0", "M", "First Band [1]");
    rig.library.add("1002", "Two", "03:00.0", "M", "second band");
    rig.setHour(kSunday, 0, {rig.event("1001"), rig.event("1002")});
    rig.grid.KN4SchedRefresh();
    rig.grid.selectRow(1);
    EXPECT_EQ(rig.view.breakLengths, "FIRST BAND  >>>  SECOND BAND");
    rig.grid.selectRow(0);
    // The first row has no event before it, so dashes take that side. The second click on the same
    // row unmarks it and brings back the panel's hint.
    EXPECT_EQ(rig.view.breakLengths, "-------  >>>  FIRST BAND");
    rig.grid.selectRow(0);
    EXPECT_EQ(rig.view.breakLengths, "Displays length of breaks & song artists");
}

TEST(ScheduleGrid, TaggedTextsAreReadOnlyForCartNumbersThatNameAFileInTheirFolder) {
    GridRig rig;
    const fs::path root = rig.lib.root.dataRoot();
    testsupport::TempDataRoot::writeFile(root / "KestraneTagText" / "VT01.rtf", "{\\rtf1 Read}");
    // This is where ../VT01 would lead from the tag folder. Because the file exists, an empty text
    // shows that the cart number was refused, not that nothing was found.
    testsupport::TempDataRoot::writeFile(root / "VT01.rtf", "outside the folder");
    rig.setHour(kSunday, 0, {rig.event("VT01"), rig.event("../VT01")});
    rig.grid.KN4SchedRefresh();
    // Row 1 is marked and row 0 comes before it, so one click covers the refused cart and the
    // accepted one.
    rig.grid.selectRow(1);
    EXPECT_EQ(rig.view.taggedMarked, "");
    EXPECT_EQ(rig.view.taggedPrevious, "{\\rtf1 Read}");
}

TEST(ScheduleGrid, TheImportedLogTimeOfTheMarkedEventIsShown) {
    GridRig rig;
    SchedRecord imported = rig.event("1001");
    // The six digits are read in pairs as hour, minute and second: 14, 25 and 30.
    imported.logTime = "142530";
    rig.setHour(kSunday, 0, {imported, rig.event("1002")});
    rig.grid.KN4SchedRefresh();
    rig.grid.selectRow(1);
    EXPECT_FALSE(rig.view.importTime) << "the blank record's 0 is no log time";
    rig.grid.selectRow(0);
    EXPECT_EQ(rig.view.importTime, "Import Scheduled Hour = 14, Minute = 25, Second = 30");
}

TEST(ScheduleGrid, CuePreviewsPlayTheStartOrTheLastTenSecondsAndToggle) {
    GridRig rig;
    rig.library.files["1001"] = rig.lib.root.dataRoot() / "Library" / "1001+x.wav";
    rig.setHour(kSunday, 0, {rig.event("1001"), rig.event("1002")});
    rig.grid.KN4SchedRefresh();
    // This margin comes off the end of a preview: 65000 - 30 = 64970 ms.
    rig.grid.settings.playShortAgainMs = 30;

    ASSERT_EQ(rig.grid.schedEventPos(), 0) << "the first row is marked";
    rig.grid.cueFromStart();
    EXPECT_EQ(rig.grid.cuePlaying(), schedules::GridCue::FromStart);
    rig.grid.cueNearEnd();
    EXPECT_EQ(rig.grid.cuePlaying(), schedules::GridCue::NearEnd);
    // Both previews stop at 64970. The second starts at 65000 - 10000 = 55000, ten seconds before
    // the full length and not before the shortened end.
    const std::vector<std::pair<std::int64_t, std::int64_t>> played{{0, 64970}, {55000, 64970}};
    EXPECT_EQ(rig.preview.played, played);
    EXPECT_EQ(rig.preview.stops, 1) << "the other preview stops first";
    // Pressing the button of the preview that is playing stops it and starts nothing new, so the
    // stop count rises to 2.
    rig.grid.cueNearEnd();
    EXPECT_EQ(rig.grid.cuePlaying(), schedules::GridCue::None);
    EXPECT_EQ(rig.preview.stops, 2);

    rig.grid.selectRow(1);
    rig.grid.cueFromStart();
    EXPECT_TRUE(rig.lib.dialogs.sawText("This audio file can not be found in the library"));
    EXPECT_EQ(rig.grid.cuePlaying(), schedules::GridCue::None);
}

TEST(ScheduleGrid, TheRotateButtonsRotateTheSelectedHourOrDay) {
    GridRig rig;
    rig.select(4, 15);
    rig.grid.rotateHourSongs();
    rig.grid.rotateDaySongs();
    // The grid's hour 15 reaches the song rotation as 14, counted from 0, while the day is passed
    // on unchanged.
    EXPECT_EQ(rig.songs.calls, (std::vector<std::string>{"hour 4 14", "day 4"}));
}

TEST(ScheduleGrid, TheFloatingBreakStripDeletesEveryFbreakOfTheHourAndSaves) {
    GridRig rig;
    // Two of the FBREAKs are neighbours. When the first is deleted the other moves into its
    // position, so a pass that simply stepped on would miss it.
    rig.setHour(kSunday, 0,
                {rig.event("FBREAK"), rig.event("1001"), rig.event("FBREAK"), rig.event("FBREAK"),
                 rig.event("1002")});
    rig.grid.KN4SchedRefresh();
    rig.grid.deleteFloatingBreaksAndSave();
    EXPECT_EQ(rig.hourCarts(), (std::vector<std::string>{"1001", "1002"}));
    // There is no save() call here, so the week in the file shows that the strip saved by itself.
    // 1002 has closed up to position 2.
    EXPECT_EQ(rig.fileWeek().at(kSunday, 0, 2).cartNo.str(), "1002");
}

TEST(ScheduleGrid, TheTextListHasAHeadingAndALinePerEventAndMarksTheLineClicked) {
    GridRig rig;
    rig.setHour(kSunday, 0, {rig.event("1001"), rig.event("1002")});
    rig.grid.KN4SchedRefresh();
    const auto lines = rig.grid.DisplayScheduleArray();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "START       CART NO   TITLE                       RUNTIME     INTRO  "
                        "EXTRO  TYP START   STOP    ");
    // The start takes 12 characters and the cart 10, so 22 cover both columns. 3:00 is where the
    // first event ends.
    EXPECT_EQ(lines[2].substr(0, 22), "00:03:00.0  1002      ");
    rig.grid.selectTextLine(2);
    EXPECT_EQ(rig.grid.schedEventPos(), 1);
    rig.grid.selectTextLine(0);
    EXPECT_EQ(rig.grid.schedEventPos(), 0);
}

} // namespace
} // namespace gridtest

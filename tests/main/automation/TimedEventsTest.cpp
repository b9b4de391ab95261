/*
 * Checks when a timed event counts as due and what the station does about it: starting it,
 * dropping events ahead of a floating break, filling breaks with autofill carts, fitting run times
 * by pitch, and counting down on the read-outs. The first test calls the time comparison directly,
 * and the rest share a fixture around a clock rig. A test sets the rig's decks and play list by
 * hand, then its clock, and then calls the timed events' code, which reads all three. Results come
 * back through the rig's engine (players started, stops, restarts, pitch, run time), the play list
 * and the log. Clock times and run times are compared in tenths of a second.
 */
#include "tests/main/automation/ClockRig.h"

#include "common/TimeText.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace clocktest {
namespace {

using automation::sysTimeBiggerThan;

// Converts clock text to the tenths the comparison and the decks use, so "06:00:00.0" becomes 6 ×
// 36000 = 216000.
std::int32_t at(const std::string& text) {
    return common::RunTimeToTenths(text);
}

// A time is due from the moment the clock shows it until half a day later, never while it lies
// ahead. Past midnight the list may still hold the last events of the evening before: those stay
// due for two hours, and an earlier start of the evening lies ahead, that evening.
TEST(SysTimeBiggerThan, ATimeIsDueForHalfADayFromItsTimeAndNeverBefore) {
    struct Case {
        const char* start;
        const char* now;
        bool reached;
    };
    // Two limits are at work. On one day a start stays due for less than 12 hours; once midnight
    // lies between start and clock, for less than 2 hours. That is why 13:00 looked at 00:59:59.9
    // is not due although only 11:59:59.9 have passed, while 23:00 at the same moment, 1:59:59.9
    // late, still is. The rows sit a tenth of a second either side of these edges.
    const Case cases[] = {
        {"06:00:00.0", "05:59:59.9", false},
        {"06:00:00.0", "06:00:00.0", true},
        {"06:00:00.0", "06:00:00.1", true},
        {"06:00:00.0", "17:59:59.9", true},  // less than half a day late
        {"06:00:00.0", "18:00:00.0", false}, // half a day late: the next morning's
        {"11:59:59.0", "12:00:01.0", true},  // across noon
        {"12:00:00.0", "11:59:59.9", false},
        {"13:00:00.0", "13:00:00.0", true},
        {"13:00:00.0", "00:59:59.9", false}, // twelve hours ahead
        {"13:00:00.0", "01:00:00.0", false},
        {"20:00:00.0", "07:00:00.0", false}, // thirteen hours ahead
        // Across midnight.
        {"00:30:00.0", "20:00:00.0", false}, // cued in the evening: after midnight
        {"00:30:00.0", "23:59:59.9", false},
        {"00:30:00.0", "00:00:00.0", false},
        {"00:30:00.0", "00:30:00.0", true},
        {"00:00:00.0", "23:59:59.9", false},
        {"00:00:00.0", "00:00:00.0", true},
        {"23:59:59.0", "23:59:59.0", true},
        {"23:59:55.0", "00:00:01.0", true},  // the evening's last event, first looked at now
        {"23:00:00.0", "00:59:59.9", true},  // still the evening before
        {"23:00:00.0", "01:00:00.0", false}, // two hours late past midnight: that evening's
        {"22:00:00.0", "00:00:00.0", false},
        {"23:59:55.0", "11:59:54.9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sysTimeBiggerThan(at(c.start), at(c.now)), c.reached)
            << c.start << " at " << c.now;
    // A cue's start counted past midnight is that time of the next day.
    EXPECT_FALSE(sysTimeBiggerThan(at("24:00:10.0"), at("23:59:59.9")));
    // The start is 864100 tenths, 100 past a full day of 864000, so just after midnight it has to
    // be compared as 00:00:10.0.
    EXPECT_FALSE(sysTimeBiggerThan(at("24:00:10.0"), at("00:00:09.9")));
    EXPECT_TRUE(sysTimeBiggerThan(at("24:00:10.0"), at("00:00:10.0")));
}

// A play list over a small library, the engine's decks set by the test.
struct TimedFixture : ::testing::Test {
    ClockRig rig;
    platform::ScriptedDialogs dialogs;

    // Directory numbers follow the order of this list, from 1: the song is 1, the autofill carts
    // of type "A" are 2 to 4, and "Short" and "Longer" are 5 and 6. The tests pass these numbers
    // to appendCart, so a new entry belongs at the end.
    void SetUp() override {
        rig.library({rig.lib.entry("1001", "Song", "M", "03:00.0"),
                     rig.lib.entry("2001", "Fill 40", "A", "00:40.0"),
                     rig.lib.entry("2002", "Fill 30 a", "A", "00:30.0"),
                     rig.lib.entry("2003", "Fill 30 b", "A", "00:30.0"),
                     rig.lib.entry("3001", "Short", "M", "00:30.0"),
                     rig.lib.entry("3002", "Longer", "M", "00:50.0")});
    }
    // A failed ASSERT in a helper leaves only the helper, not the test that called it, so later
    // checks may fail as a consequence of the first.
    void appendCart(int dir) {
        ASSERT_TRUE(rig.list.appendEvent(playback::NewEvent::owned(dir), dialogs, rig.lib.log));
    }
    void appendBreak(const std::string& cart, const std::string& title) {
        library::DirectoryInfo e;
        e.Cart = cart;
        e.Title = title;
        ASSERT_TRUE(rig.list.appendEvent(playback::NewEvent::nonLibrary(e), dialogs, rig.lib.log));
    }
    // A song, then the first event of the next hour starting at `start`.
    void appendTopOfHour(const std::string& start) {
        appendCart(1);
        playback::NewEvent e = playback::NewEvent::owned(1);
        e.rows.TofH = 1;
        ASSERT_TRUE(rig.list.appendEvent(e, dialogs, rig.lib.log));
        rig.list.setScheduleAutoTime(2, start);
    }
    // Sets the clock both as a number and as text, so the two agree, then calls the timer's
    // handler directly. The handler therefore runs even in tests that never enabled the timer.
    void tick(const std::string& now) {
        rig.time.sysTenths = at(now);
        rig.time.sysTimeText = now;
        rig.timed.TimedEventtimerTimer();
    }
};

TEST_F(TimedFixture, TheTimerStartsATimedEventOnTheFirstTickAtItsTime) {
    auto& d = rig.engine.d;
    d.player[2].cued = 1;
    d.player[2].cuedIsTimed = true;
    d.player[2].cuedStart = at("06:00:00.0");
    rig.timed.setTimerEnabled(true);
    tick("05:59:59.9");
    EXPECT_TRUE(rig.engine.played.empty());
    tick("06:00:00.0");
    EXPECT_EQ(rig.engine.played, (std::vector<int>{2}));
    // Starting the event uses up its timed mark; with no other timed event waiting, the timer
    // stops too.
    EXPECT_FALSE(d.player[2].cuedIsTimed);
    EXPECT_FALSE(rig.timed.timerRunning());
}

TEST_F(TimedFixture, ATimedEventJustBeforeMidnightFirstCheckedAfterItStartsAtOnce) {
    auto& d = rig.engine.d;
    d.player[1].cued = 1;
    d.player[1].cuedIsTimed = true;
    d.player[1].cuedStart = at("23:59:55.0");
    rig.timed.setTimerEnabled(true);
    // Six seconds late across midnight, well inside the two-hour limit, so the first tick starts
    // it.
    tick("00:00:01.0");
    EXPECT_EQ(rig.engine.played, (std::vector<int>{1}));
}

TEST_F(TimedFixture, AnAfterMidnightEventCuedInTheEveningWaitsForMidnight) {
    auto& d = rig.engine.d;
    d.player[1].cued = 1;
    d.player[1].cuedIsTimed = true;
    d.player[1].cuedStart = at("00:30:00.0");
    rig.timed.setTimerEnabled(true);
    // Seen from 21:00 the start lies 20.5 hours back, beyond the half day, so it counts as still
    // ahead; from midnight on it is ahead by plain comparison.
    for (const char* t : {"21:00:00.0", "23:59:59.9", "00:00:00.0", "00:29:59.9"})
        tick(t);
    EXPECT_TRUE(rig.engine.played.empty());
    tick("00:30:00.0");
    EXPECT_EQ(rig.engine.played.size(), 1u);
}

TEST_F(TimedFixture, TheTimerWaitsWhileACartCheckOrDirectoryChangeRuns) {
    auto& d = rig.engine.d;
    d.player[1].cued = 1;
    d.player[1].cuedIsTimed = true;
    d.player[1].cuedStart = at("06:00:00.0");
    rig.lib.checker.dirChangeRunning = true;
    tick("06:00:00.0");
    EXPECT_TRUE(rig.engine.played.empty());
    // The blocked tick leaves the event cued and timed, so the next free tick starts it, here a
    // tenth late.
    rig.lib.checker.dirChangeRunning = false;
    tick("06:00:00.1");
    EXPECT_EQ(rig.engine.played.size(), 1u);
}

TEST_F(TimedFixture, AFloatingBreakGoesInSatelliteHoursAndAfterPlayInLiveHoursOnly) {
    struct Case {
        const char* hourType;
        bool playPressed;
        bool starts;
    };
    for (const Case c : {Case{"S", false, true}, Case{"L", false, false}, Case{"L", true, true},
                         Case{"A", false, false}, Case{"A", true, false}}) {
        // All cases share one rig, and a started break has changed the deck, so the deck is cued
        // afresh and the record of started players emptied each time.
        rig.engine.played.clear();
        auto& d = rig.engine.d;
        d.player[1].cued = 1;
        d.player[1].cuedIsTimed = true;
        d.player[1].cuedStart = at("10:00:00.0");
        rig.engine.floating[1] = true;
        rig.engine.playPressed = c.playPressed;
        rig.air.airSchedHourType = c.hourType;
        // The break is already five seconds overdue, so only the hour type and the play button
        // decide whether it starts.
        tick("10:00:05.0");
        EXPECT_EQ(!rig.engine.played.empty(), c.starts) << c.hourType << c.playPressed;
        if (c.starts) {
            // The start consumes the button press; left set, it would let the next floating break
            // of a live hour go without the operator.
            EXPECT_FALSE(rig.engine.playPressed);
        }
    }
}

TEST_F(TimedFixture, WithNothingTimedTheTimerSwitchesItselfOff) {
    rig.timed.setTimerEnabled(true);
    tick("10:00:00.0");
    EXPECT_FALSE(rig.timed.timerRunning());
}

TEST_F(TimedFixture, SkippingToAFloatingBreakLogsEveryDroppedEventAndRestarts) {
    for (int k = 0; k < 4; ++k)
        appendCart(1);
    appendBreak("FBREAK", "120");
    appendCart(1);
    rig.engine.d.automationOn = true;
    // Must match the number of events onStop inserts below: they push the break from slot 5 to
    // slot 7, and the clearing has to reach that far.
    rig.engine.putBack = 2;
    rig.engine.onStop = [&] {
        // The two cued events go back to the head of the list.
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE(
                rig.list.insertEvent(1, playback::NewEvent::owned(5), dialogs, rig.lib.log));
    };

    EXPECT_TRUE(rig.timed.FoundFloatingBreak());
    rig.timed.ClearFloatingBreak2();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"FBREAK", "1001"}));
    // The two events put back and the four songs are each logged; the break and the song after it
    // stay.
    EXPECT_EQ(rig.count("DropFBrk"), 6);
    const auto* line = rig.find("DropFBrk");
    EXPECT_EQ(line->type, "5");
    EXPECT_EQ(line->scope, "All");
    EXPECT_EQ(line->title, "3001, Short                       ");
    EXPECT_EQ(line->message, "A Floating break was cleared from the automation play list");
    EXPECT_EQ(rig.engine.stops, 1);
    EXPECT_EQ(rig.engine.restarts, 1);
}

// The break sits in slot 22, one past the search. Nothing is found, so the clearing must neither
// shorten the list nor stop the engine.
TEST_F(TimedFixture, ABreakBeyondSlotTwentyOneIsNotFound) {
    for (int k = 0; k < 21; ++k)
        appendCart(1);
    appendBreak("TBREAK", "60");
    EXPECT_FALSE(rig.timed.FoundFloatingBreak());
    rig.timed.ClearFloatingBreak2();
    EXPECT_EQ(rig.list.Schedulenumber(), 22);
    EXPECT_EQ(rig.engine.stops, 0);
}

TEST_F(TimedFixture, TheBreakSizingFillsTheGapWithAutofillCarts) {
    appendBreak("FBREAK", "120");
    appendCart(5); // 30 s
    appendCart(6); // 50 s
    appendBreak("FBREAK", "60");
    // The carts up to the next break last 30 + 50 = 80 s of the 120 s, and the 40 s left are
    // exactly the length of 2001, which goes in just ahead of that break.
    rig.timed.AutosizeFloatingBreak();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"FBREAK", "3001", "3002", "2001", "FBREAK"}));
    EXPECT_EQ(rig.lib.dir().at(4, 1).Title.str(), "Auto-tested");
    EXPECT_FALSE(rig.timed.autosizeStopped);

    rig.timed.AutosizeFloatingBreak();
    EXPECT_TRUE(rig.timed.autosizeStopped) << "a sized break is not sized again";
    EXPECT_EQ(rig.list.Schedulenumber(), 5);
}

TEST_F(TimedFixture, AGapWithoutAnAutofillOfItsLengthTakesUnitCarts) {
    appendBreak("TBREAK", "90");
    appendCart(5); // 30 s: a 60 s gap, no 60 s autofill, two 30 s units
    // No second break follows here, so the end of the list closes the section to be filled.
    rig.timed.AutosizeFloatingBreak();
    EXPECT_EQ(rig.carts(), (std::vector<std::string>{"TBREAK", "3001", "2002", "2003"}));
}

TEST_F(TimedFixture, TwoAutofillCartsOfOneLengthAreUsedInTurn) {
    std::vector<int> picks;
    for (int k = 0; k < 8; ++k) {
        // Each insert goes into slot 1, so that slot shows the latest pick. 300 tenths fit both 30
        // s carts, 2002 and 2003, which must alternate.
        ASSERT_TRUE(rig.timed.InsertAutofillIntoSchedule(1, 300));
        picks.push_back(rig.list.Schedule(1).DirNumber);
    }
    for (std::size_t k = 1; k < picks.size(); ++k)
        EXPECT_NE(picks[k], picks[k - 1]);
    // No autofill cart lasts 12.3 s, and the insert reports that by returning false.
    EXPECT_FALSE(rig.timed.InsertAutofillIntoSchedule(1, 123));
}

TEST_F(TimedFixture, AMissingCartBeforeABreakIsReplacedAndItsEntryReleased) {
    appendBreak("FBREAK", "300");
    library::DirectoryInfo missing;
    missing.Cart = "7777";
    missing.Runtime = "00:40.0";
    missing.Text = "Cart is not in your Directory";
    ASSERT_TRUE(
        rig.list.appendEvent(playback::NewEvent::nonLibrary(missing), dialogs, rig.lib.log));
    // The missing cart holds an entry outside the library. Counting the free ones before and after
    // shows that replacing the cart gives its entry back; otherwise the entries would run out over
    // time.
    const int freeBefore = rig.list.freeRow4Entries();
    rig.timed.AutosizeFloatingBreak();
    EXPECT_EQ(rig.carts().at(1), "2001") << "an autofill of the same length";
    EXPECT_EQ(rig.list.freeRow4Entries(), freeBefore + 1);
}

TEST_F(TimedFixture, TheTimeFitOfTheExampleCapsThePitchAtThreePercent) {
    // 12:55:00.0: a 3:00.0 song starts in Play 1; the next hour's first event is due at
    // 13:00:45.0, 3450 tenths later.
    appendTopOfHour("13:00:45.0");
    rig.time.sysTenths = at("12:55:00.0");
    rig.time.sysTimeText = "12:55:00.0";
    rig.engine.d.player[1].playing = 1;
    rig.engine.runtime[1] = 1800;
    // The event comes 450 tenths after the hour and the song's share is 1800 / 3450 × 450, about
    // 235 tenths or 13 %. That is cut to 3 %, so the run time loses only 54 tenths.
    rig.timed.Schedule_Pitch_Adjust(1);
    EXPECT_EQ(rig.engine.pitch[1], 3.0);
    EXPECT_EQ(rig.engine.runtime[1], 1746);
}

TEST_F(TimedFixture, ASmallTimeFitSetsThePitchItNeeds) {
    // 1:00.0 late spread over a 3:00.0 song with 30:00.0 to go: 1800 / 18000 × 600 = 60
    // tenths, 60 / 1800 = 3.33 % less 1 % already set.
    appendTopOfHour("13:01:00.0");
    rig.time.sysTenths = at("12:31:00.0");
    rig.time.sysTimeText = "12:31:00.0";
    rig.engine.d.player[2].playing = 1;
    rig.engine.runtime[2] = 1800;
    rig.engine.pitch[2] = -1.0;
    rig.timed.Schedule_Pitch_Adjust(2);
    // The limit applies to the resulting pitch of about 2.33 %, not to the 3.33 % step, which
    // alone would exceed 3 %. The run time drops by the full 60 tenths.
    EXPECT_NEAR(rig.engine.pitch[2], 60.0 / 1800.0 * 100.0 - 1.0, 1e-9);
    EXPECT_EQ(rig.engine.runtime[2], 1740);
}

// The read-outs count down only while a player or the timed events' timer runs, or a timed
// cart waits; otherwise they stand still from one tenth to the next, and the clock may leave
// them to its next second.
TEST_F(TimedFixture, TheReadOutsCountDownOnlyWhileSomethingTimedIsComing) {
    // Gathers every read-out for one moment, so a single comparison covers them all. Each call
    // sets its own time first, so the order in which a comparison evaluates its two sides does not
    // matter.
    const auto readouts = [&](const std::string& time) {
        rig.time.sysTenths = at(time);
        const auto led = rig.timed.DislayMainTimer();
        return std::make_tuple(led.nextEventHint, led.ledTenths,
                               rig.timed.DisplayTimedToNextTimedEvent(),
                               rig.timed.DisplayTimedEventsInPanelStack());
    };
    appendCart(1); // an untimed cart, nothing playing
    rig.list.setSchedulemark(-2);
    EXPECT_FALSE(rig.timed.readoutsCountDown());
    EXPECT_EQ(readouts("10:20:00.0"), readouts("10:20:00.1"));
    EXPECT_EQ(readouts("10:20:00.0"), readouts("10:20:07.5"));

    const std::function<void(bool)> states[] = {
        [&](bool on) { rig.engine.timerRunning[1] = on; },
        [&](bool on) { rig.engine.timerRunning[2] = on; },
        [&](bool on) { rig.engine.timerRunning[3] = on; },
        [&](bool on) { rig.timed.setTimerEnabled(on); },
        [&](bool on) { rig.engine.d.player[1].cuedIsTimed = on; },
        [&](bool on) { rig.engine.d.player[2].cuedIsTimed = on; },
    };
    // Each state is switched off again before the next, which proves that each one is enough by
    // itself and that none hides another.
    for (std::size_t k = 0; k < std::size(states); ++k) {
        states[k](true);
        EXPECT_TRUE(rig.timed.readoutsCountDown()) << "state " << k;
        states[k](false);
        EXPECT_FALSE(rig.timed.readoutsCountDown()) << "state " << k;
    }

    playback::NewEvent timed = playback::NewEvent::owned(1);
    timed.rows.Timd = 1;
    timed.rows.TimedTime = at("10:30:00.0");
    ASSERT_TRUE(rig.list.appendEvent(timed, dialogs, rig.lib.log));
    EXPECT_TRUE(rig.timed.readoutsCountDown()) << "a timed cart in the list";
    EXPECT_NE(readouts("10:20:00.0"), readouts("10:20:00.1"));
}

TEST_F(TimedFixture, TheReadOutsFindTheNextTimedEventOrBreak) {
    EXPECT_EQ(rig.timed.DislayMainTimer().nextEventHint,
              "Displays time to Timed Events, Break events, or End of list");
    rig.engine.timerRunning[1] = true;
    appendCart(1);
    playback::NewEvent timed = playback::NewEvent::owned(1);
    timed.rows.Timd = 1;
    timed.rows.TimedTime = at("10:30:00.0");
    ASSERT_TRUE(rig.list.appendEvent(timed, dialogs, rig.lib.log));
    rig.time.sysTenths = at("10:20:00.0");
    const auto r = rig.timed.DislayMainTimer();
    EXPECT_EQ(r.nextEventHint, "Displays time to Timed event");
    // The untimed cart in front is passed over: 10:20 to the timed cart's 10:30 is 600 s, or 6000
    // tenths.
    EXPECT_EQ(r.ledTenths, 6000);
    EXPECT_EQ(rig.timed.DisplayTimedToNextTimedEvent(), "00:10:00.0");

    rig.list.setSchedulemark(-2);
    rig.engine.d.player[2].cuedIsTimed = true;
    const auto marks = rig.timed.DisplayTimedEventsInPanelStack();
    EXPECT_EQ(marks, (std::array<bool, 6>{false, true, false, false, true, false}));

    // The event cued on player 2 now takes precedence over the one in the list: five minutes, 3000
    // tenths, instead of ten.
    rig.engine.d.player[2].cuedStart = at("10:25:00.0");
    EXPECT_EQ(rig.timed.DislayMainTimer().ledTenths, 3000);
}

} // namespace
} // namespace clocktest

/*
 * Checks the start-time calculation against a simulated clock set to ten in the morning, a play
 * list of made-up carts and deck states that the tests fill in by hand. A typical test arranges
 * carts and decks, runs the pass or its clock check, and reads the results back from the list's
 * slots, the decks' cued starts and the total length. The fixture is itself the source of deck
 * state, so a change to `decks` reaches the next pass with no further call. Event times are in
 * tenths of a second, while the clock is advanced in milliseconds.
 */
#include "main/playback/StartTimes.h"
#include "common/TimeText.h"
#include "platform/SimulatedClock.h"
#include "tests/main/playback/PlayListFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using kestrane::playback::DeckTimes;
using kestrane::playback::DeckTimesSource;
using kestrane::playback::NewEvent;
using kestrane::playback::StartTimes;
using platform::SimulatedClock;

namespace {

constexpr std::int32_t kNow = 360000; // 10:00:00.0

// The fixture stands for the automation players: `decks` is what the pass reads and writes.
class StartTimesTest : public ::testing::Test, public DeckTimesSource {
protected:
    // `times` is given the list, this object and the clock, so it is declared after `f`, `clock`
    // and `decks`: members are built in declaration order, whatever the order of this initializer
    // list.
    StartTimesTest()
        : clock(SimulatedClock::localDateTime(2026, 3, 1, 10)), times(f.list, *this, clock) {}

    DeckTimes& deckTimes() override { return decks; }

    // [A, note, B, C] with overlaps that differ between classic and end-of-message timing.
    void eventsWithANote() {
        // The arguments after the title are length, intro and extro. The overlap between two
        // events pairs the extro of the earlier with the intro of the later, so A's 8.0 meets B's
        // 10.0 across the note.
        a = f.addCart("A", "03:00.0", "05.0", "08.0");
        b = f.addCart("B", "02:00.0", "10.0", "04.0");
        c = f.addCart("C", "01:00.0", "03.0", "00.0");
        f.append(NewEvent::owned(a));
        f.append(NewEvent::note("talk over the intro"));
        f.append(NewEvent::owned(b));
        f.append(NewEvent::owned(c));
    }

    // Both ends are included and slots count from 1, so autoTimes(1, 6) gives six strings.
    std::vector<std::string> autoTimes(int from, int to) const {
        std::vector<std::string> out;
        for (int k = from; k <= to; ++k)
            out.push_back(f.list.ScheduleAutoTime(k));
        return out;
    }

    testsupport::PlayListFixture f;
    SimulatedClock clock;
    DeckTimes decks;
    StartTimes times;
    int a = 0, b = 0, c = 0;
};

TEST_F(StartTimesTest, CompareTakesTheClassicOrTheEndOfMessageOverlap) {
    struct Case {
        const char* intro;
        const char* extro;
        int classic;
        int eom;
    };
    // Classic takes the smaller of the two values, and end-of-message takes the whole extro even
    // when the intro is shorter: 5.0 against 8.0 gives 50 or 80. A zero on either side means no
    // overlap in both modes, which is why an intro of 00.0 before an extro of 08.0 gives 0 and not
    // 80.
    for (const auto& k : std::vector<Case>{{"05.0", "08.0", 50, 80},
                                           {"08.0", "05.0", 50, 50},
                                           {"06.5", "06.5", 65, 65},
                                           {"00.0", "08.0", 0, 0},
                                           {"05.0", "00.0", 0, 0}}) {
        SCOPED_TRACE(std::string(k.intro) + " / " + k.extro);
        // The flag reads the other way round from its name: true selects the classic overlap,
        // false the end-of-message one.
        times.eomIntroExtro = true;
        EXPECT_EQ(times.Compare(k.intro, k.extro), k.classic);
        times.eomIntroExtro = false;
        EXPECT_EQ(times.Compare(k.intro, k.extro), k.eom);
    }
}

TEST_F(StartTimesTest, WithNoDeckPlayingTheListStartsNowAndNotesTakeTheNextStart) {
    eventsWithANote();
    decks.automationOn = true;
    struct Case {
        bool classic;
        std::vector<std::string> expected; // slots 1..6, then 501
        const char* listEnd;
    };
    // Traced for classic: A starts now, B follows at 180.0 - 8.0 = 172.0 s, the note shares B's
    // start because it takes up no time, and C comes at 172.0 + 120.0 - 3.0 = 289.0 s. C's 60.0 s
    // then end the list at 349.0 s, or 00:05:49.0.
    for (const auto& k : std::vector<Case>{
             // A ends 8.0 s over B's 10.0 s intro (overlap 8.0 classic and EOM); B's 4.0 s
             // extro over C's 3.0 s intro: 3.0 classic, 4.0 EOM.
             {true,
              {"10:00:00.0", "10:02:52.0", "10:02:52.0", "10:04:49.0", "10:05:49.0", "10:05:49.0",
               "10:05:49.0"},
              "00:05:49.0"},
             {false,
              {"10:00:00.0", "10:02:52.0", "10:02:52.0", "10:04:48.0", "10:05:48.0", "10:05:48.0",
               "10:05:48.0"},
              "00:05:48.0"}}) {
        SCOPED_TRACE(k.classic ? "classic" : "end of message");
        times.eomIntroExtro = k.classic;
        times.FindStartTimes();
        auto got = autoTimes(1, 6);
        // Slots behind the last event hold the time the list ends, so 5, 6 and 501 agree here.
        got.push_back(f.list.ScheduleAutoTime(501));
        EXPECT_EQ(got, k.expected);
        EXPECT_EQ(common::TenthsToRunTime(times.listEndTenths()), k.listEnd);
    }
}

TEST_F(StartTimesTest, WithAutomationOffOnlyTheListLengthIsKept) {
    eventsWithANote();
    // The marker text goes into every slot the test looks at, so a pass that wrote or cleared one
    // of them would show.
    for (int k = 1; k <= 501; ++k)
        f.list.setScheduleAutoTime(k, "old");
    times.FindStartTimes();
    // 3:00 + 2:00 + 1:00 less the overlaps 8.0 and 3.0.
    EXPECT_EQ(common::TenthsToRunTime(times.listEndTenths()), "00:05:49.0");
    EXPECT_EQ(autoTimes(1, 5), std::vector<std::string>(5, "old"));
    EXPECT_EQ(f.list.ScheduleAutoTime(501), "old");
}

// With nothing in the list, slot 1 shows where the chain of decks ends. For classic the cued event
// starts at 360000 + 300 - 50 = 360250, and its 1800 tenths bring the end to 362050, which is
// 10:03:25.0.
TEST_F(StartTimesTest, ACuedDeckStartsAtTheSegueOfThePlayingOne) {
    const int playing = f.addCart("P", "04:00.0", "00.0", "08.0");
    const int cued = f.addCart("Q", "03:00.0", "05.0", "02.0");
    decks.automationOn = true;
    decks.player[1].playing = playing;
    decks.player[1].remainingTenths = 300;
    decks.player[2].cued = cued;
    struct Case {
        bool classic;
        std::int32_t p2start;
        const char* firstSlot;
    };
    // Classic: the smaller of intro 5.0 and extro 8.0; EOM: the extro.
    for (const auto& k : std::vector<Case>{{true, kNow + 300 - 50, "10:03:25.0"},
                                           {false, kNow + 300 - 80, "10:03:22.0"}}) {
        times.eomIntroExtro = k.classic;
        times.FindStartTimes();
        EXPECT_EQ(decks.player[2].cuedStart, k.p2start);
        // The empty list starts when the cued event ends (its extro meets no intro).
        EXPECT_EQ(f.list.ScheduleAutoTime(1), k.firstSlot);
    }

    // The case of the station's own notes: 30.0 s left, extro 2.0 over intro 5.0.
    f.directory.at(1, playing).Extro = "02.0";
    times.eomIntroExtro = true;
    times.FindStartTimes();
    EXPECT_EQ(decks.player[2].cuedStart, kNow + 300 - 20);
}

TEST_F(StartTimesTest, WithBothDecksPlayingTheLaterEndingOneLeads) {
    const int p1 = f.addCart("P1", "04:00.0", "00.0", "01.0");
    const int p2 = f.addCart("P2", "04:00.0", "00.0", "03.0");
    a = f.addCart("A", "03:00.0", "05.0", "08.0");
    f.append(NewEvent::owned(a));
    decks.automationOn = true;
    decks.player[1].playing = p1;
    decks.player[2].playing = p2;
    decks.player[1].remainingTenths = 100;
    decks.player[2].remainingTenths = 400;
    // Deck 2 has 40.0 s left against 10.0 s, so A overlaps P2. A's 5.0 s intro is longer than the
    // 3.0 s extro, the overlap is 3.0 s, and slot 2 is A's end 180.0 s later.
    times.FindStartTimes();
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "10:00:37.0"); // 40.0 s less P2's 3.0 s extro
    EXPECT_EQ(f.list.ScheduleAutoTime(2), "10:03:37.0");

    // The different extros reveal which deck leads: following P1 at the tie would give 10:00:39.0.
    decks.player[1].remainingTenths = 400; // a tie goes to deck 2
    times.FindStartTimes();
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "10:00:37.0");
    decks.player[1].remainingTenths = 500;
    times.FindStartTimes();
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "10:00:49.0"); // 50.0 s less P1's 1.0 s extro
}

TEST_F(StartTimesTest, ATimedFirstSlotStartsAtTheLaterOfItsTimeAndTheComputedStart) {
    const int t = f.addCart("T", "01:00.0", "00.0", "00.0");
    a = f.addCart("A", "03:00.0", "00.0", "00.0");
    decks.automationOn = true;
    struct Case {
        const char* what;
        std::int32_t timed;
        std::vector<std::string> expected;
    };
    // Intros and extros are zero, so no overlap blurs the sums. A time already passed does not
    // pull the start back before now, while one 300.0 s ahead moves the whole list to 10:05:00.0.
    for (const auto& k : std::vector<Case>{
             {"time passed", kNow - 600, {"10:00:00.0", "10:01:00.0", "10:04:00.0"}},
             {"a tie is timed", kNow, {"10:00:00.0", "10:01:00.0", "10:04:00.0"}},
             {"time ahead", kNow + 3000, {"10:05:00.0", "10:06:00.0", "10:09:00.0"}}}) {
        SCOPED_TRACE(k.what);
        // The list is emptied for each case, since otherwise the events of the previous case would
        // still stand in the first slots.
        f.list.ClearOnAirPlaylistWithoutMessage();
        NewEvent timed = NewEvent::owned(t);
        timed.rows.Timd = 1;
        timed.rows.TimedTime = k.timed;
        f.append(timed);
        f.append(NewEvent::owned(a));
        times.FindStartTimes();
        EXPECT_EQ(autoTimes(1, 3), k.expected);
    }
}

TEST_F(StartTimesTest, ATimedSlotInTheListStartsAtItsTimeAndTheRestFollowIt) {
    eventsWithANote();
    // The first call removes the note, the second removes B, which has then moved up to slot 2. B
    // returns below as a timed event between A and C.
    f.list.ScheduleDelete(2); // [A, B, C]
    f.list.ScheduleDelete(2);
    NewEvent timedB = NewEvent::owned(b);
    timedB.rows.Timd = 1;
    timedB.rows.TimedTime = 396000; // 11:00:00.0
    ASSERT_TRUE(f.list.insertEvent(2, timedB, f.dialogs, f.log));
    decks.automationOn = true;
    times.FindStartTimes();
    // A would end at 10:03:00.0, but B waits for its own time. C then follows at 11:00:00.0 +
    // 120.0 s - 3.0 s, and the list length runs from now to the end, gap included.
    EXPECT_EQ(autoTimes(1, 4),
              (std::vector<std::string>{"10:00:00.0", "11:00:00.0", "11:01:57.0", "11:02:57.0"}));
    EXPECT_EQ(common::TenthsToRunTime(times.listEndTenths()), "01:02:57.0");
}

TEST_F(StartTimesTest, TimedCuedEventsFixTheDeckStarts) {
    const int p1 = f.addCart("T1", "02:00.0", "00.0", "02.0");
    const int p2 = f.addCart("Q", "03:00.0", "05.0", "01.0");
    a = f.addCart("A", "01:00.0", "04.0", "00.0");
    f.append(NewEvent::owned(a));
    decks.automationOn = true;
    decks.timedEventTimerEnabled = true;
    decks.player[1].cued = p1;
    decks.player[1].cuedIsTimed = true;
    decks.player[1].cuedTimedStart = 378000; // 10:30:00.0
    decks.player[2].cued = p2;
    times.FindStartTimes();
    // Deck 1 takes its fixed time as it stands. Deck 2 follows after T1's 1200 tenths less the
    // smaller of extro 2.0 and intro 5.0, at 379180; adding 1800 and taking off 10 gives 380970
    // for slot 1.
    EXPECT_EQ(decks.player[1].cuedStart, 378000);
    EXPECT_EQ(decks.player[2].cuedStart, 378000 + 1200 - 20);
    // The list follows deck 2's event, overlapping its 1.0 s extro with A's 4.0 s intro.
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "10:34:57.0");
}

TEST_F(StartTimesTest, CheckTimeRecomputesAndRedrawsWhenTheClockJumps) {
    struct CountingView final : kestrane::playback::PlayListView {
        int redraws = 0;
        void redrawList() override { ++redraws; }
    } view;
    f.list.attachView(view);
    const int& redraws = view.redraws;
    f.append(NewEvent::owned(f.addCart("A", "03:00.0", "00.0", "00.0")));
    decks.automationOn = true;
    times.CheckTime();
    // A step of 300 ms between checks passes as ordinary running, while the 400 ms step further
    // down counts as a jump. Changing either step can move it across the limit.
    clock.advance(300);
    times.CheckTime();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "") << "no jump: nothing computed";
    clock.advance(400);
    times.CheckTime();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "10:00:00.7") << "the redraw shows fresh times";
    // A step backwards counts as a jump too, and the new start is taken from the changed wall
    // time.
    clock.jumpCivil(std::chrono::seconds(-5));
    times.CheckTime();
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(f.list.ScheduleAutoTime(1), "09:59:55.7");
    // With automation off even a jump of a minute causes no redraw.
    decks.automationOn = false;
    clock.jumpCivil(std::chrono::seconds(60));
    times.CheckTime();
    EXPECT_EQ(redraws, 2);
}

TEST_F(StartTimesTest, TheTimeLeftCountsDownFromTheLastComputation) {
    eventsWithANote();
    decks.automationOn = true;
    times.FindStartTimes();
    // 5:49.0 is 3490 tenths. Ten seconds on the clock take off 100 without a new pass, and after a
    // further hour the result stops at zero instead of going negative.
    EXPECT_EQ(times.timeLeftTenths(), 3490);
    clock.advance(10'000);
    EXPECT_EQ(times.timeLeftTenths(), 3390);
    clock.advance(3'600'000);
    EXPECT_EQ(times.timeLeftTenths(), 0);
}

} // namespace

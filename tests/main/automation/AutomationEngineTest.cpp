// The engine's rules: taking slot 1, the player timers' end and time tests, failures.

#include "tests/support/StationScenario.h"

#include "common/TimeText.h"
#include "main/automation/AutomationEngine.h"
#include "main/automation/PlayerTimers.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kestrane;
using automation::AutomationEngine;
using testsupport::CartSpec;
using testsupport::StationScenario;

// Blanks, tabs and line ends around the name and its case do not count. The result is compared
// with its three trailing blanks, so they are part of what callers get.
TEST(AutomationRules, TestBreakCartNamesTheBreakCarts) {
    for (const char* c :
         {"BREAK", " fbreak ", "TBREAK", "SONG", "END GAME", "end game", "\tSong\r\n"})
        EXPECT_EQ(automation::testBREAKcart(c), "BREAK   ") << c;
    // The whole name has to match: a longer word such as "BREAKS" is no break cart, and blanks
    // inside count, so "END  GAME" with two of them fails where "END GAME" passes.
    for (const char* c : {"SONG1", "BREAKS", "", "1234", "END  GAME", "B REAK"})
        EXPECT_EQ(automation::testBREAKcart(c), "NOT BREAKcart") << c;
}

TEST(AutomationRules, TimeReachedAcrossNoonAndMidnight) {
    struct Case {
        std::int32_t t, sys;
        bool reached;
    };
    // Times are tenths of a second since midnight: noon is 432000 and a full day 864000. So 50 is
    // five seconds past midnight, and at 500000 (13:53:20) it means the coming midnight and is not
    // yet reached. Likewise 864100 lies ten seconds into the next day and is not due at 863999.
    const Case cases[] = {
        {431990, 431989, false},
        {431990, 431990, true},
        {431990, 432000, true},
        // A time just before noon looked at just after it is due (not half a day later).
        {431990, 432001, true},
        {50, 500000, false},
        {50, 50, true},
        {864100, 863999, false},
        {500000, 600000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(automation::sysTimeBiggerThan(c.t, c.sys), c.reached) << c.t << " at " << c.sys;
}

// The setting counts in tenths and a negative one lengthens the event, so -10 adds a second. The
// end can only fall on a tick: 180000 ms is tick 3000 exactly, but 181000 lies between tick 3016
// (180960) and tick 3017 (181020), so the event still plays at 181000 and ends at 181020.
TEST(AutomationRules, EventEndsAtPlayStopTime) {
    struct Case {
        int playStopTime;
        std::int64_t stillPlayingMs, endedMs;
    };
    // A 03:00.0 event ends on the first 60 ms tick at which 180 s (181 s with -10) elapsed.
    for (const Case& c : {Case{0, 179990, 180000}, Case{-10, 181000, 181020}}) {
        SCOPED_TRACE(c.playStopTime);
        StationScenario s;
        s.scanLibrary();
        s.appendRow4("TBREAK", "Timed Break", "03:00.0");
        s.engine->settings.playStopTime = c.playStopTime;
        s.startAutomation();
        // SchedulePlaying gives the playing event's number, and 0 when nothing plays. Without this
        // check the test for 0 at the end would also pass for an event that never started.
        ASSERT_NE(s.engine->SchedulePlaying(1), 0);
        s.advance(c.stillPlayingMs);
        EXPECT_NE(s.engine->SchedulePlaying(1), 0);
        // The clock adds up, so only the difference to the end time is advanced: 10 ms in the
        // first case, 20 ms in the second.
        s.advance(c.endedMs - c.stillPlayingMs);
        EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
        EXPECT_FALSE(s.engine->timers().enabled(1));
        // The special event's entry went back when it ended.
        EXPECT_EQ(s.playList.freeRow4Entries(), StationScenario::kLibrarySize);
    }
}

TEST(AutomationRules, TakeClearsNotesWithoutCountingThem) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    s.appendNote("Read the weather");
    s.appendCart("A100");

    s.engine->LoadCartFromScheduleToPlay(1);

    EXPECT_EQ(s.engine->LoadSchedule(1), s.dirOf("A100"));
    EXPECT_EQ(s.engine->eventsClearedCount(), 0);
    const auto cleared = s.log->withCode("Cleared");
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].message, "Cart number: NOTE is not a valid cart and has been cleared "
                                  "from line 1 in the on air play list");
    EXPECT_EQ(s.playList.freeNotes(), StationScenario::kLibrarySize);
}

// The missing spot is listed with a length of ten seconds, and the only autofill cart lasts the
// same ten. The take puts that cart in slot 1 instead of clearing the line, so no "Cleared" entry
// may appear in the log.
TEST(AutomationRules, MissingCartIsReplacedByAnAutofillCartOfItsLength) {
    StationScenario s;
    s.addCart(CartSpec("AF1", 10.0).withType("A"));
    s.scanLibrary();
    s.appendRow4("GONE42", "Missing spot", "00:10.0", false);

    s.engine->LoadCartFromScheduleToPlay(1);

    EXPECT_EQ(s.engine->LoadSchedule(1), s.dirOf("AF1"));
    EXPECT_TRUE(s.log->withCode("Cleared").empty());
    // The missing cart's entry is given back, not left behind.
    EXPECT_EQ(s.playList.freeRow4Entries(), StationScenario::kLibrarySize);
}

TEST(AutomationRules, RotationMemberIsTakenAndAnEmptyRotationIsCleared) {
    StationScenario s;
    const auto r1 = s.addCart(CartSpec("R7-1", 5.0));
    const auto r2 = s.addCart(CartSpec("R7-2", 5.0));
    s.scanLibrary();
    s.appendCart("R7", true);
    s.engine->LoadCartFromScheduleToPlay(1);
    const int member = s.engine->LoadSchedule(1);
    // Either member is right, since the test does not fix which one the rotation picks.
    EXPECT_TRUE(member == s.dirOf("R7-1") || member == s.dirOf("R7-2"));
    EXPECT_TRUE(s.engine->player(1).isRotation);

    // No member can play: the slot goes with " (1" in its log title.
    std::filesystem::remove(r1);
    // With both files gone the members are still in the scanned library but cannot be loaded, so
    // the rotation runs out of candidates and slot 2 stays empty.
    std::filesystem::remove(r2);
    s.appendCart("R7", true);
    s.engine->LoadCartFromScheduleToPlay(2);
    EXPECT_EQ(s.engine->LoadSchedule(2), 0);
    const auto cleared = s.log->withCode("Cleared");
    ASSERT_EQ(cleared.size(), 1u);
    // Just the start of the title is compared; what follows " (1" is left open.
    EXPECT_EQ(cleared[0].title.substr(0, 5), "R7 (1");
}

TEST(AutomationRules, FloatingBreaksInSeriesKeepOnlyTheFirst) {
    StationScenario s;
    s.addCart(CartSpec("A100", 5.0));
    s.scanLibrary();
    s.appendRow4("FBREAK", "120");
    const int second = s.appendRow4("FBREAK", "120");
    s.setTimed(second, 700000);
    s.appendCart("A100");
    s.playList.setScheduleAutoTime(2, "19:30:00.0");

    s.engine->LoadCartFromScheduleToPlay(1);
    // The series rule depends on slot 1 holding a floating break when slot 2 is filled, so the
    // rest of the test means nothing without this.
    ASSERT_TRUE(s.engine->player(1).isFloating);
    s.engine->LoadCartFromScheduleToPlay(2);

    // The second take drops the second break, puts the cart after it in slot 2 and hands the
    // dropped break's times to Play 1: 19:30:00.0, which is 702000 tenths, and the timed start of
    // 700000.
    EXPECT_EQ(s.engine->LoadSchedule(2), s.dirOf("A100"));
    EXPECT_EQ(s.engine->LoadStart(1), common::RunTimeToTenths("19:30:00.0"));
    EXPECT_EQ(s.engine->LoadTimedStart(1), 700000);
    const auto f = s.log->withCode("P1Float");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].type, "F");
    EXPECT_EQ(f[0].title, "reset variable");
    EXPECT_EQ(f[0].message, "Delete to FBREAK events in series in the on air play list (Play 1)");
    // The first break stays with Play 1, the second's entry went back.
    EXPECT_EQ(s.playList.freeRow4Entries(), StationScenario::kLibrarySize - 1);
}

namespace {

// The engine's audio with a program output that cannot start.
class DeadOutput final : public automation::AutomationAudio {
public:
    void releaseFile(int) override {}
    std::optional<int> loadCart(int, const std::string&, int) override { return -1; }
    // The one answer that makes the start fail; the other members do nothing or give fixed values,
    // so no sound device is needed.
    bool startPlayer(int) override { return false; }
    void closePlayer(int) override {}
    bool playing(int) const override { return false; }
    std::int64_t msToEndPoint(int) const override { return 0; }
    std::int64_t endPointMs(int) const override { return 0; }
    void playOut(int, int) override {}
    void setPitch(int, double) override {}
    double pitch(int) const override { return 0.0; }
    bool showDeck(int) override { return true; }
    void showTimes(int, std::int32_t, std::int32_t) override {}
};

} // namespace

TEST(AutomationRules, FailedStartStopsAutomationAndNotifiesWithoutBlocking) {
    // Declared before the scenario, which is given a pointer to it, so that it is destroyed after
    // the scenario.
    DeadOutput dead;
    StationScenario::Options options;
    options.playerAudio = &dead;
    StationScenario s(options);
    s.addCart(CartSpec("1234", 5.0));
    s.addCart(CartSpec("B200", 5.0));
    s.scanLibrary();
    s.appendCart("1234");
    s.appendCart("B200");

    s.startAutomation();
    // The engine is busy starting: the stop is carried out on the next main-clock tick.
    EXPECT_TRUE(s.engine->stopAutomationRequested());
    s.advance(100);

    EXPECT_FALSE(s.engine->automationOn());
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    // A notification, not a question: an unattended station must not wait for somebody to answer
    // it.
    EXPECT_EQ(s.dialogs.shown[0].kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    EXPECT_EQ(s.dialogs.shown[0].text, "autoPlay1 Failed! 1234");
    EXPECT_EQ(s.log->withMessage("autoPlay1 Failed! 1234").size(), 1u);
    // A cart that never sounded must not be logged as played.
    EXPECT_TRUE(s.log->withMessage("Cart number: 1234 played in play list").empty());
    // The cued event went back to the list.
    EXPECT_EQ(s.playList.Schedule(1).DirNumber, s.dirOf("B200"));
}

TEST(AutomationRules, GoToNextEndsThePlayingEventAndTheNextStarts) {
    StationScenario s;
    s.addCart(CartSpec("A100", 30.0));
    s.addCart(CartSpec("B200", 10.0));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendCart("B200");
    s.startAutomation();
    // Two seconds into a 30 second cart, so it cannot have ended by itself when the next one
    // starts.
    s.advance(2000);

    s.engine->GoToNextEvent();
    // Asking for the next event does not switch at once; 120 ms give the player timers two of
    // their 60 ms ticks to end one event and start the other.
    s.advance(120);

    EXPECT_EQ(s.engine->SchedulePlaying(1), 0);
    EXPECT_EQ(s.engine->SchedulePlaying(2), s.dirOf("B200"));
    // The request is taken back once it has been carried out, so it does not stay set on player 1
    // for a later event.
    EXPECT_FALSE(s.engine->player(1).deckGoNext);
}

// The special events on their own: a play list, a recording interface unit and log.

#include "main/automation/NonLibraryEvents.h"
#include "platform/SimulatedClock.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

using namespace kestrane;
using automation::SpecialEvents;

namespace {

// Ball games and satellite mode as the test sets and reads them.
struct FakeGames final : automation::BallGameState, automation::SatelliteControl {
    // The two queries answer from plain flags and the three actions only count their calls, so
    // starting or stopping satellite mode never changes what the queries say.
    bool ballGameOn() const override { return on; }
    bool ballGameDelayed() const override { return delayed; }
    void EndGameEventInPlaylist() override { ++gamesEnded; }
    void StartSatellite() override { ++satelliteStarts; }
    void StopSatellite() override { ++satelliteStops; }
    bool on = false, delayed = false;
    int gamesEnded = 0, satelliteStarts = 0, satelliteStops = 0;
};

// One complete set of collaborators for each test. `list` is built from `directory` and `notes`,
// and `special` from nearly everything above it, so the declaration order must be kept. `games` is
// passed twice, once as the ball game state and once as the satellite control.
struct SpecialRig {
    testsupport::TempDataRoot root;
    // The ball game file name and the satellite log line in the tests below are built from this
    // date and hour.
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 19, 5)};
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    library::Directory directory{20};
    std::vector<std::string> notes;
    playback::PlayList list{directory, notes};
    testsupport::RecordingInterfaceUnit unit;
    FakeGames games;
    SpecialEvents special{list, unit, games, games, log, clock, root.dataRoot()};

    // Allocates a row-4 entry with a ten-second run time and returns its Dir#. `isSpecial` is set
    // apart from the name, so a test can also make an ordinary entry that merely has an event's
    // name. The result is dereferenced at once, so the allocation has to succeed.
    std::int32_t add(const std::string& cart, const std::string& title = "",
                     bool isSpecial = true) {
        library::DirectoryInfo e;
        e.Cart = cart;
        e.Title = title;
        e.Runtime = "00:10.0";
        return *list.allocateRow4(e, dialogs, log, isSpecial);
    }
};

} // namespace

TEST(SpecialEvents, PlayableKindsInPhaseZero) {
    SpecialRig r;
    struct Case {
        const char* cart;
        bool special;
        bool playable;
    };
    // The last three rows repeat playable names without the special mark: the name alone does not
    // make an entry playable.
    const Case cases[] = {
        {"END GAME", true, true},   {"TBREAK", true, true},     {"FBREAK", true, true},
        {"DROP", true, false},      {"SOURCE 5", true, true},   {"SAT01-01", true, true},
        {"SAT-STOP", true, true},   {"COM12345", true, true},   {"CUSTOM", true, true},
        {"NOTE", true, false},      {"SONG5", true, false},     {"LONG", true, false},
        {"COM12345", false, false}, {"SAT01-01", false, false}, {"SOURCE 5", false, false},
    };
    for (const Case& c : cases) {
        const auto d = r.add(c.cart, "", c.special);
        EXPECT_EQ(r.special.special_play_event(d, 0), c.playable) << c.cart << " " << c.special;
        EXPECT_EQ(r.special.isPlayable(d), c.playable) << c.cart;
        r.list.NoteNonExistDelete(d);
    }
    // A Dir# that is no row-4 entry is the unreadable "SE ERROR".
    EXPECT_FALSE(r.special.special_play_event(3, 1));
    // An unreadable entry still yields texts, with the number that was asked for in the title.
    EXPECT_EQ(r.special.entryTexts(3).cart, "SE ERROR");
    EXPECT_EQ(r.special.entryTexts(3).title, "Dir #:3");
    EXPECT_TRUE(r.unit.sources.empty());
}

// The allocation and the handler read the same names: whatever name the handler would carry
// out enters the play list as a special event, whichever way the name arrives ("COM12345" is
// the serial-string event's own template, "COMMAND" the event manager's name for it).
TEST(SpecialEvents, EveryNameTheHandlerRunsIsAllocatedAsSpecial) {
    SpecialRig r;
    // Finds no cart under any name, so what enters the play list depends on the typed texts alone.
    struct NoLibrary final : playback::CartLookup {
        int findCart(std::string_view) const override { return 0; }
        bool cartCheck(std::string_view, std::string_view, int) override { return false; }
    } noLibrary;
    struct Case {
        const char* cart;
        bool special;  // allocated as a special event
        bool playable; // phase 0 of the handler
    };
    // Special and playable are separate answers: "BREAK" and "CUSTOMX" are allocated as special
    // yet cannot be run, while "C0M1", with a zero for the letter, is not special at all.
    const Case cases[] = {
        {"COM12345", true, true}, {"COMMAND", true, true},  {"COM2", true, true},
        {"END GAME", true, true}, {"TBREAK", true, true},   {"FBREAK", true, true},
        {"SOURCE 5", true, true}, {"SAT01-01", true, true}, {"SAT-STOP", true, true},
        {"CUSTOM", true, true},   {"DROP", true, false},    {"NOTE", true, false},
        {"SONG5", true, false},   {"LONG", true, false},    {"BREAK", true, false},
        {"CUSTOMX", true, false}, {"1234", false, false},   {"C0M1", false, false},
    };
    for (const Case& c : cases) {
        playback::EventTexts typed;
        typed.cart = c.cart;
        typed.title = "Title";
        typed.runtime = "00:10.0";
        const auto slot =
            r.list.LoadSpecialEventToStack(1, typed, false, noLibrary, r.dialogs, r.log);
        // The slot is dereferenced below, so a failed load has to end the test here.
        ASSERT_TRUE(slot) << c.cart;
        // The load returns a place in the play list; the handler needs the Dir# stored there.
        const auto d = r.list.Schedule(*slot).DirNumber;
        EXPECT_EQ(r.list.isSpecialEntry(d), c.special) << c.cart;
        EXPECT_EQ(playback::CartnoISSpecialEvent(c.cart), c.special) << c.cart;
        EXPECT_EQ(r.special.isPlayable(d), c.playable) << c.cart;
        r.list.ScheduleDelete(*slot);
    }
}

// The number is read from the two characters after "SOURCE", where a leading blank counts as zero:
// " 5" and "05" both give 5. A single figure is too short, and "-1" is refused, not read as a
// negative number.
TEST(SpecialEvents, SourceNumberIsTwoFigures) {
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE 5"), 5);
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE05"), 5);
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE12"), 12);
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE5"), std::nullopt);
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE/."), std::nullopt);
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE.."), std::nullopt);
    EXPECT_EQ(SpecialEvents::sourceNumber("SOURCE-1"), std::nullopt);
}

TEST(SpecialEvents, SourceWithoutANumberSwitchesOff) {
    SpecialRig r;
    const auto d = r.add("SOURCE/.");
    EXPECT_FALSE(r.special.special_play_event(d, 1));
    // With no number to read, source 0 is sent to the unit, and the event neither counts as on nor
    // reports an action.
    EXPECT_EQ(r.unit.sources, std::vector<int>{0});
    EXPECT_FALSE(r.special.sourceEventOn);
}

TEST(SpecialEvents, BallGameFileTakesTheSourceOver) {
    SpecialRig r;
    // The name joins the two-figure source, the date as month-day-year and the hour: 14 March 2026
    // at 19:05 gives "03-14-26-19". "SOURCE 5" therefore has to be rewritten as "SOURCE05" to
    // match.
    testsupport::TempDataRoot::writeFile(
        r.root.dataRoot() / "SpecialEvents" / "SOURCE05-03-14-26-19", "");
    const auto d = r.add("SOURCE 5");
    EXPECT_FALSE(r.special.special_play_event(d, 1));
    EXPECT_EQ(r.special.gameFileCart, "SOURCE05");
    EXPECT_TRUE(r.unit.sources.empty());
}

TEST(SpecialEvents, SourceDuringABallGameWaitsForTheGameToEnd) {
    SpecialRig r;
    r.games.on = true;
    const auto d = r.add("SOURCE12");
    EXPECT_FALSE(r.special.special_play_event(d, 1));
    EXPECT_TRUE(r.unit.sources.empty());
    // The switch is put off, not lost: the number is kept here until it is asked for.
    EXPECT_EQ(r.special.midEventSource, 12);

    // `games.on` is still true at this point, so this call switches the source without asking
    // about the game; when to call it is up to the caller.
    r.special.StartSourceMidEventIfChannelNotZero();
    EXPECT_EQ(r.unit.sources, std::vector<int>{12});
    EXPECT_TRUE(r.special.sourceEventOn);
    EXPECT_EQ(r.special.pgmSourceInProgress, 12);
}

TEST(SpecialEvents, SatelliteStartReadsChannelJockVarianceAndMode) {
    struct Case {
        const char* title;
        int seconds;
        int order;
    };
    // The letter after "Sat-" picks the order mode, R for 1 and S for 0. The three characters
    // after it are minutes: "010" gives 600 seconds, "000" a whole day of 86400, and "XXX", which
    // is no number, 300.
    for (const Case& c :
         {Case{"Start Sat-R-XXX-Unistar", 300, 1}, Case{"Start Sat-S-000-Unistar", 86400, 0},
          Case{"Start Sat-R-010-Unistar", 600, 1}}) {
        // A new rig for each case keeps the counts of log lines at one.
        SpecialRig r;
        const auto d = r.add("SAT03-07", c.title);
        EXPECT_TRUE(r.special.special_play_event(d, 1)) << c.title;
        EXPECT_TRUE(r.special.playlistSatMode);
        EXPECT_TRUE(r.special.satActive);
        EXPECT_EQ(r.special.satChannel, 3);
        EXPECT_EQ(r.special.satSetting2, 7);
        EXPECT_EQ(r.special.satDurationSec, c.seconds) << c.title;
        EXPECT_EQ(r.special.satOrderMode, c.order);
        ASSERT_EQ(r.log.entries.size(), 1u);
        EXPECT_EQ(r.log.entries[0].code, "MANULSAT");
        EXPECT_EQ(r.log.entries[0].message,
                  "The SAT mode was started in the play list: Ch=3, Jock=7");
        ASSERT_EQ(r.special.satlog.size(), 1u);
        // Index 10 of the title is the mode letter, right after "Start Sat-".
        EXPECT_EQ(r.special.satlog[0],
                  "19:05:00    , Start Sat, Ch=3, Jock=7, Var=" + std::to_string(c.seconds) +
                      ", Mode=" + std::string(1, c.title[10]));
    }
}

TEST(SpecialEvents, SatelliteStopLeavesSatelliteMode) {
    SpecialRig r;
    r.special.special_play_event(r.add("SAT01-01", "Start Sat-R-XXX-Unistar"), 1);
    EXPECT_TRUE(r.special.special_play_event(r.add("SAT-STOP"), 1));
    EXPECT_FALSE(r.special.playlistSatMode);
    EXPECT_FALSE(r.special.satActive);
    EXPECT_EQ(r.special.satChannel, 0);
    EXPECT_EQ(r.special.satDurationSec, 300);
    // Mode 2 is neither of the values a start sets from R or S, so a stopped state can be told
    // from both.
    EXPECT_EQ(r.special.satOrderMode, 2);
    EXPECT_EQ(r.special.lastActionText, "Stopped Satellite mode");
    EXPECT_EQ(r.log.entries.back().message, "The Play List SAT mode was stopped in the Play list");
}

TEST(SpecialEvents, SerialStringIsSentInPhaseOneOnly) {
    SpecialRig r;
    const auto d = r.add("COM12345", "<CR>PLAY 3<CR>");
    // Phase 2 is tried first; had it sent anything, the unit would hold two strings after phase 1.
    EXPECT_FALSE(r.special.special_play_event(d, 2));
    EXPECT_TRUE(r.special.special_play_event(d, 1));
    // Each "<CR>" in the title becomes a line feed followed by a carriage return, in that order.
    EXPECT_EQ(r.unit.sent, std::vector<std::string>{"\n\rPLAY 3\n\r"});
    ASSERT_EQ(r.log.entries.size(), 1u);
    EXPECT_EQ(r.log.entries[0].code, "COM2OUT");
    EXPECT_EQ(r.log.entries[0].message, "A com event was outputed from COM2: \n\rPLAY 3\n\r");

    // An empty string sends nothing and reports no action.
    const auto empty = r.add("COM2", "   ");
    // A title of blanks alone counts as empty.
    EXPECT_FALSE(r.special.special_play_event(empty, 1));
    EXPECT_EQ(r.unit.sent.size(), 1u);

    // A port that fails is logged, not reported as sent.
    r.unit.portWorks = false;
    // The entry that was sent before now reports no action, so the result depends on the port and
    // not only on the entry.
    EXPECT_FALSE(r.special.special_play_event(d, 1));
    EXPECT_EQ(r.log.entries.back().type, "E");
}

TEST(SpecialEvents, CustomShowsItsTextEvenInPhaseZero) {
    SpecialRig r;
    const auto d = r.add("CUSTOM", "Open the mic relay");
    // Phase 0 is not free of effects for this event: asking whether it is playable already sets
    // the action text.
    EXPECT_TRUE(r.special.special_play_event(d, 0));
    EXPECT_EQ(r.special.lastActionText, "Executed special command Open the mic relay");
}

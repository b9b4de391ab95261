/*
 * Drives the automation test screen against a fake engine and a recording view, with a real play
 * list and library directory behind it. Each rig-based test changes the engine's fields, the list
 * or the cursor, calls a screen method, then checks the screen's readouts or what the view
 * recorded. List lines and readouts are refreshed by LoadTestScreen, which reads nothing while the
 * screen is hidden, so the rig shows the screen first. The panel drag and the directory viewer are
 * separate paths with their own calls.
 */
#include "main/automation/AutomationTestScreen.h"

#include "tests/support/RecordingEventLog.h"

#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kestrane::automation::AutomationTestScreen;
using kestrane::playback::NewEvent;

// Stands in for the engine: queries return plain fields that a test sets before a refresh, and the
// two commands only count their calls, so a test can tell that a button reached the engine exactly
// once. Player numbers index the arrays directly, and the tests use 1 upwards, leaving index 0
// idle.
class FakeEngine final : public kestrane::automation::EngineInspection {
public:
    const kestrane::playback::DeckTimes& deckTimes() const override { return decks; }
    bool cuedIsFloating(int p) const override { return floating[static_cast<std::size_t>(p)]; }
    std::int32_t elapsedTenths(int p) const override { return 10 * p; }
    bool playerTimerRunning(int p) const override { return running[static_cast<std::size_t>(p)]; }
    bool timedEventTimerRunning() const override { return timedTimer; }
    std::int32_t sysTenths() const override { return now; }
    int selectedPlay() const override { return 2; }
    void findStartTimesForTest() override { ++startTimeRuns; }
    void endEventNow() override { ++endNowRequests; }
    const std::deque<std::string>& satelliteLog() const override { return satlog; }
    void clearSatelliteLog() override { satlog.clear(); }
    std::deque<std::string> satlog;

    kestrane::playback::DeckTimes decks;
    std::array<bool, 4> floating{};
    std::array<bool, 4> running{};
    bool timedTimer = false;
    std::int32_t now = 1000;
    int startTimeRuns = 0;
    int endNowRequests = 0;
};

// Keeps what the screen sends: the last list shown, the number of redraws, and each panel position
// in order. The redraw count is separate from the text because redrawing identical lines would
// otherwise go unnoticed.
class RecordingView final : public kestrane::automation::AutomationTestView {
public:
    void showList(const std::vector<std::string>& lines) override {
        ++listRedraws;
        shown = lines;
    }
    // An empty optional means the window cannot tell where the mouse is, which the screen must
    // treat as "do not move".
    std::optional<kestrane::automation::PanelPoint> cursorPosition() const override {
        return cursor;
    }
    void placePanel(kestrane::automation::PanelPoint topLeft) override {
        placed.push_back(topLeft);
    }
    void showDragCursor(bool dragging) override { handCursor = dragging; }
    int listRedraws = 0;
    std::vector<std::string> shown;
    std::optional<kestrane::automation::PanelPoint> cursor;
    std::vector<kestrane::automation::PanelPoint> placed;
    bool handCursor = false;
};

// Member order matters here: members are built in declaration order, so the directory and notes
// must precede the list, and the screen comes last because it is given the list, directory, engine
// and dialogs. Destruction runs in reverse, so the screen goes first.
struct ScreenRig {
    ScreenRig()
        : directory(kSize), list(directory, notes), screen(list, directory, engine, dialogs) {
        // Library entries count from 1, so the carts run from C1 to C6.
        for (int i = 1; i <= kSize; ++i) {
            directory[i].Cart = "C" + std::to_string(i);
            directory[i].Title = "Title " + std::to_string(i);
        }
        screen.attachView(view);
        screen.setShown(true);
    }
    static constexpr int kSize = 6;
    kestrane::library::Directory directory;
    std::vector<std::string> notes;
    kestrane::playback::PlayList list;
    FakeEngine engine;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    RecordingView view;
    AutomationTestScreen screen;
};

TEST(AutomationTestScreen, SlotLinesCarryTheRowsPaddedAndTheStartTime) {
    // The row values fill four characters: 12345 is cut to "1234" and 1 is padded to "1   ". Times
    // are in tenths of a second, so 36000 reads 01:00:00.0, and the text 01:00:10.5 becomes 3610.5
    // s, or 36105.
    kestrane::playback::ScheduleSlot slot{12345, 1, 0, 1, 36000};
    EXPECT_EQ(AutomationTestScreen::slotLine(slot, "01:00:10.5"),
              "1- 1234, 2- 1   , 3- 0   , 4- 1   , 5- 01:00:00.0 ||| T- 01:00:10.5, 36105");
}

TEST(AutomationTestScreen, TheListRedrawsOnlyWhenALineChanged) {
    ScreenRig rig;
    // Hidden: nothing is read.
    rig.screen.setShown(false);
    rig.screen.LoadTestScreen();
    EXPECT_EQ(rig.screen.listChanges(), 0);
    rig.screen.setShown(true);

    // The first refresh counts once, with an empty list showing no line.
    rig.screen.LoadTestScreen();
    EXPECT_EQ(rig.screen.listChanges(), 1);
    // The first refresh counts as a change even though there is nothing to show, so the counter
    // cannot be read as a number of lines.
    EXPECT_TRUE(rig.view.shown.empty());
    rig.screen.LoadTestScreen();
    rig.screen.LoadTestScreen();
    EXPECT_EQ(rig.screen.listChanges(), 1) << "an unchanged empty list does not count";
    EXPECT_EQ(rig.view.listRedraws, 1);

    rig.list.appendEvent(NewEvent::owned(3), rig.dialogs, rig.log);
    rig.screen.LoadTestScreen();
    EXPECT_EQ(rig.screen.listChanges(), 2);
    ASSERT_EQ(rig.view.shown.size(), 1u);
    EXPECT_EQ(rig.view.shown[0].substr(0, 7), "1- 3   ");
    EXPECT_EQ(rig.screen.readouts().eventsPlayed, "No of Events Played 2");

    // A change past the first empty slot (a start time of slot 300) counts and redraws, and
    // the list still stops at the first empty slot.
    const_cast<kestrane::playback::PlayList&>(rig.list).setScheduleAutoTime(300, "00:10:00.0");
    rig.screen.LoadTestScreen();
    EXPECT_EQ(rig.screen.listChanges(), 3);
    // Count and redraws move together: one for the first refresh, one for the appended event, one
    // for the far slot.
    EXPECT_EQ(rig.view.listRedraws, 3);
    EXPECT_EQ(rig.view.shown.size(), 1u);
}

// The readout is the cued start of the player that is to follow, less the engine's time of 1000
// tenths: 1500 gives 500, and 800 gives -200, as a start already past is shown negative.
TEST(AutomationTestScreen, TimeToNextEventFollowsThePlayingPlayers) {
    struct Case {
        int playing1, playing2;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {7, 0, "Time to next event = 500"},  // Play 2's cued start 1500
        {0, 7, "Time to next event = -200"}, // Play 1's cued start 800
        {7, 8, "Time to next event = -200"}, // both: Play 1's cued start wins
        {0, 0, "kept"},
    };
    for (const auto& c : cases) {
        ScreenRig rig;
        rig.engine.decks.player[1] = {c.playing1, 3, false, 0, 0, 800};
        rig.engine.decks.player[2] = {c.playing2, 4, true, 1234, 0, 1500};
        rig.screen.LoadTestScreen();
        const std::string shown = rig.screen.readouts().timeToNextEvent;
        // With no player playing, the refresh leaves the readout alone. It is still empty in a new
        // rig, and "kept" only labels that case in the table.
        EXPECT_EQ(shown.empty() ? "kept" : shown, c.expected) << c.playing1 << "," << c.playing2;
    }
}

TEST(AutomationTestScreen, PlayerVariablesAndTimerPanels) {
    ScreenRig rig;
    rig.engine.decks.player[1] = {0, 3, false, 0, 0, 800};
    rig.engine.decks.player[2] = {9, 0, true, 1234, 0, 1500};
    // The first three timer panels show players 1 to 3, one index lower than here, and the fourth
    // shows the timed-event timer. That timer is off in the fake, so the last panel is pink
    // although player 3 runs.
    rig.engine.running = {false, false, true, true};
    rig.engine.floating = {false, true, false, false};
    rig.screen.LoadTestScreen();
    const auto& r = rig.screen.readouts();
    EXPECT_EQ(r.timers[0].text, "Loaded");
    EXPECT_EQ(r.timers[0].colour, AutomationTestScreen::kPink);
    EXPECT_EQ(r.timers[1].text, "Playing");
    EXPECT_EQ(r.timers[1].colour, AutomationTestScreen::kAqua);
    EXPECT_EQ(r.timers[2].colour, AutomationTestScreen::kAqua);
    EXPECT_EQ(r.timers[3].colour, AutomationTestScreen::kPink);
    // Five values for player 1, five for player 2, then the floating state of each. The third of
    // each five is the cued start, and the fifth is 1234 for the timed player.
    EXPECT_EQ(r.players,
              (std::array<std::string, 12>{"0", "3", "800", "Not Timed", "0", "9", "0", "1500",
                                           "Timed", "1234", "Floating", "Not Floating"}));
    EXPECT_EQ(r.sysTime, "SysTime (in tenths) = 1000");
    EXPECT_EQ(r.selectedPlay, 2);

    rig.screen.computeStartTimes();
    rig.screen.endPlayingEventNow();
    EXPECT_EQ(rig.engine.startTimeRuns, 1);
    EXPECT_EQ(rig.engine.endNowRequests, 1);
}

// Between a press and a release on the panel every clock step puts the panel's corner 15 left
// of and 35 above the mouse cursor, with the hand-point cursor; after the release, or once the
// panel is hidden, it stays where it is and the cursor is the default one.
TEST(AutomationTestScreen, ThePanelFollowsTheMouseOnlyWhileTheButtonIsHeld) {
    using kestrane::automation::PanelPoint;
    ScreenRig rig;
    rig.view.cursor = PanelPoint{300, 200};
    rig.screen.followMouse();
    EXPECT_TRUE(rig.view.placed.empty()) << "not pressed: the panel stays";
    EXPECT_FALSE(rig.view.handCursor);

    rig.screen.customeventpnlMouseDown();
    rig.screen.followMouse();
    rig.view.cursor = PanelPoint{10, 20}; // near the host's corner: the panel goes past it
    rig.screen.followMouse();
    rig.view.cursor.reset(); // a window that cannot tell leaves the panel in place
    rig.screen.followMouse();
    // Three clock steps give two positions, since the step without a cursor adds none: 300-15 and
    // 200-35, then 10-15 and 20-35. Negative corners are passed on without clamping.
    EXPECT_EQ(rig.view.placed, (std::vector<PanelPoint>{{285, 165}, {-5, -15}}));
    EXPECT_TRUE(rig.view.handCursor);

    rig.screen.customeventpnlMouseUp();
    EXPECT_FALSE(rig.screen.testPanelDragging());
    EXPECT_FALSE(rig.view.handCursor);
    rig.view.cursor = PanelPoint{400, 400};
    rig.screen.followMouse();
    EXPECT_EQ(rig.view.placed.size(), 2u);

    // Closed while held: the release never reaches the panel, the drag ends with it.
    rig.screen.customeventpnlMouseDown();
    rig.screen.followMouse();
    rig.screen.setShown(false);
    EXPECT_FALSE(rig.screen.testPanelDragging());
    EXPECT_FALSE(rig.view.handCursor);
    rig.screen.followMouse();
    // The one added position comes from the step made while the button was held; the step after
    // hiding adds nothing.
    EXPECT_EQ(rig.view.placed.size(), 3u);
}

TEST(AutomationTestScreen, ThePositionStaysWithinTheLibrary) {
    ScreenRig rig;
    rig.screen.previousEntry();
    EXPECT_EQ(rig.screen.dirViewPos(), 1);
    EXPECT_EQ(rig.screen.entryShown().fields[1], "C1") << "shown again at 1";
    // Ten steps are more than the six entries, so the last ones must hold at the end rather than
    // wrap or run past it.
    for (int n = 0; n < 10; ++n)
        rig.screen.nextEntry();
    EXPECT_EQ(rig.screen.dirViewPos(), ScreenRig::kSize);
    EXPECT_EQ(rig.screen.entryShown().fields[1], "C6");
}

TEST(AutomationTestScreen, SavingWritesTheEntryShownFromARow4Line) {
    ScreenRig rig;
    kestrane::library::DirectoryInfo special;
    special.Cart = "SOURCE05";
    special.Title = "Game feed";
    const int slot =
        *rig.list.appendEvent(NewEvent::nonLibrary(special, true), rig.dialogs, rig.log);
    // A slot's DirNumber runs on across the directory rows, so a row 4 event lies two library
    // sizes above its entry: with six entries, DirNumber 13 is entry 1.
    const int entry = rig.list.Schedule(slot).DirNumber - 2 * ScreenRig::kSize;
    // Moves the viewer away from the entry, so that a save using the viewer's position instead of
    // the entry shown would land elsewhere and be caught.
    rig.screen.nextEntry();
    rig.screen.nextEntry();
    ASSERT_NE(entry, rig.screen.dirViewPos()) << "the entry must differ from the viewer's position";
    rig.screen.showSlotEntry(slot);
    EXPECT_EQ(rig.screen.dirViewRow(), 4);
    EXPECT_EQ(rig.screen.entryShown().fields[1], "SOURCE05");

    auto fields = rig.screen.entryShown().fields;
    fields[2] = "A much longer title than twenty-six characters";
    // Saving asks first, and the scripted dialog answers "Yes" here.
    rig.dialogs.answers = {true};
    ASSERT_TRUE(rig.screen.saveDirectoryRecord(fields));
    // The title is cut to 26 characters on its way into the record.
    EXPECT_EQ(rig.directory.at(4, entry).Title.str(), "A much longer title than t");
    EXPECT_TRUE(rig.directory.at(4, rig.screen.dirViewPos()).blank())
        << "the viewer's position is untouched";
    EXPECT_TRUE(rig.dialogs.sawText("Would you like to change the Event in \r\nDirectory " +
                                    std::to_string(entry) +
                                    ", Field 4\r\nto the data in the text "
                                    "boxes?"));

    // No changes nothing.
    fields[2] = "Other";
    rig.dialogs.answers = {false};
    EXPECT_FALSE(rig.screen.saveDirectoryRecord(fields));
    EXPECT_EQ(rig.directory.at(4, entry).Title.str(), "A much longer title than t");
}

} // namespace

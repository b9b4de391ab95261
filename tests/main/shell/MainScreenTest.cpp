/*
 * Drives the main screen's display logic without a real window and checks what it tells its view,
 * what it writes back to the options and what it leaves on disk. The screen works on the fixture's
 * options, store, unit and clock, so a test changes one of these, calls the screen and reads the
 * recording view. Locks on the controls are counted, and both the message panel and the shared
 * hints depend on that count. The time panel and the unit status are passed on only when they
 * differ from what was last shown. Timed effects move only when a test advances the simulated
 * clock.
 */
#include "main/shell/MainScreen.h"

#include "platform/SimulatedClock.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace kestrane::shell;
namespace fs = std::filesystem;

namespace {

// A window that records what the display glue shows.
class RecordingScreen final : public MainScreenView {
public:
    // Kept as a list, since the tests check how often and in which order the controls were
    // switched and not just how they ended.
    void showMainControlsEnabled(bool enabled) override { controls.push_back(enabled); }
    void showMessagePanel(const std::string& text, int style) override {
        message = text;
        messageStyle = style;
        messageShown = true;
    }
    // Leaves the text and style in place, so a test can still read them after the panel has
    // closed.
    void hideMessagePanel() override { messageShown = false; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void showCaption(const std::string& text) override { caption = text; }
    void showHelpPanel(bool shown) override { helpPanel = shown; }
    void focusMainPanel() override { ++focused; }
    void ledRowChanged(int row) override { rows.push_back(row); }
    void showUnitStatus(const std::string& text, ColourValue colour) override {
        unitText = text;
        unitColour = colour;
        ++unitShown;
    }
    // The counter beside the last value reveals a panel sent again with the same content.
    void showTimePanel(const TimePanel& panel) override {
        time = panel;
        ++timeShown;
    }
    void showPlayerColours(const std::array<ColourValue, 3>& c) override { players = c; }
    void showListRowColours(const std::array<ColourValue, 30>& c) override { ripple.push_back(c); }
    void showTextures(bool shown) override { textures = shown; }
    void toggleEngineWindow() override { engine = !engine; }
    bool engineWindowShown() const override { return engine; }
    void showHelpTopic(const std::string& c, const std::optional<std::string>& text) override {
        helpCaption = c;
        helpText = text;
    }

    std::vector<bool> controls;
    std::string message;
    int messageStyle = 0;
    bool messageShown = false;
    std::vector<std::string> notices;
    std::string caption;
    // Optional, so "never told" differs from "told to hide"; the help modes rely on that
    // difference.
    std::optional<bool> helpPanel;
    int focused = 0;
    std::vector<int> rows;
    std::string unitText;
    ColourValue unitColour = 0;
    int unitShown = 0;
    TimePanel time;
    int timeShown = 0;
    std::array<ColourValue, 3> players{};
    std::vector<std::array<ColourValue, 30>> ripple;
    std::optional<bool> textures;
    bool engine = false;
    std::string helpCaption;
    std::optional<std::string> helpText;
};

// Starts absent with state "00". Presence and state are set apart from each other, which allows
// the case of a unit that is there but has nothing to report.
class FakeUnit final : public UnitStatus {
public:
    bool present() const override { return isPresent; }
    std::string switcherState() const override { return state; }
    std::string switcherChannel() const override { return {}; }
    bool isPresent = false;
    std::string state = "00";
};

struct MainScreenTest : ::testing::Test {
    MainScreenTest() {
        // The folder has to exist before a test toggles the clock mode, which creates its marker
        // file.
        fs::create_directories(store.setupFolder());
        // Done in the constructor's body because view is declared after screen and does not exist
        // while screen is being built.
        screen.attachView(view);
    }
    testsupport::TempDataRoot temp;
    OptionStore store{{temp.dataRoot(), temp.dataRoot(), temp.systemDrive(), temp.path() / "cwd"}};
    SetupOptions options;
    FakeUnit unit;
    // A fixed seed makes any random choice the same on every run.
    std::mt19937 random{1};
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0)};
    // Members are built in the order they are declared, so this has to stay below everything it is
    // given. The fourth argument is true for an air PC and false for a scheduling PC.
    MainScreen screen{options, store, temp.dataRoot(), true, unit, random, clock};
    RecordingScreen view;
};

TEST_F(MainScreenTest, NestedLocksKeepTheControlsLockedUntilTheOuterOneEnds) {
    EXPECT_TRUE(screen.panelsEnabled());
    {
        // The returned object is the lock: it counts one for as long as it lives or until it is
        // released.
        auto outer = screen.lockPanels();
        EXPECT_FALSE(screen.panelsEnabled());
        {
            auto inner = screen.lockPanels();
            // Released by hand and then destroyed at the end of the block. The count of 1 after
            // the block shows that the destructor does not give the lock back a second time.
            inner.release(); // the inner operation's PanelsEnable
            EXPECT_FALSE(screen.panelsEnabled()) << "the outer operation still runs";
        }
        EXPECT_EQ(screen.panelLocks(), 1);
    }
    EXPECT_TRUE(screen.panelsEnabled());
    // The view heard only of the first lock and the last release; the inner lock changed the count
    // but nothing on screen.
    EXPECT_EQ(view.controls, (std::vector<bool>{false, true})) << "shown once each way";

    // A caller that says "locked" twice and "unlocked" once holds one lock.
    MainScreen::PanelsHold scan(screen);
    scan.set(true);
    scan.set(true);
    EXPECT_EQ(screen.panelLocks(), 1);
    scan.set(false);
    EXPECT_TRUE(screen.panelsEnabled());
    scan.set(false);
    EXPECT_EQ(screen.panelLocks(), 0) << "an unlock without a lock is no lock taken away";
}

TEST_F(MainScreenTest, TheMessageLocksTheControlsUntilItCloses) {
    // The message takes a lock of its own, separate from any lock of the operation that raised it.
    screen.Shadow("Cart is not in your Directory", 1);
    EXPECT_TRUE(view.messageShown);
    EXPECT_EQ(view.messageStyle, 1);
    EXPECT_FALSE(screen.messageInScript()) << "style 1 is plain: it stays 4 s";
    EXPECT_FALSE(screen.panelsEnabled());
    // The cart check's own lock around the message ends; the message still holds its own.
    { auto check = screen.lockPanels(); }
    EXPECT_FALSE(screen.panelsEnabled());
    screen.closeMessage();
    EXPECT_FALSE(view.messageShown);
    EXPECT_TRUE(screen.panelsEnabled());

    screen.Shadow("File does not exist!", 3);
    EXPECT_TRUE(screen.messageInScript()) << "style 3 is the script face: it stays 2 s";
    // Raised while the style 3 message is still open: it replaces the text and must not take
    // another lock.
    screen.Shadow("again", 7);
    EXPECT_TRUE(screen.messageInScript()) << "an unknown style keeps the look";
    EXPECT_EQ(screen.panelLocks(), 1) << "one message holds one lock";
    // One close has to free the controls after two messages; a second lock taken above would keep
    // them disabled here.
    screen.closeMessageAfterItsTime();
    EXPECT_TRUE(screen.panelsEnabled());

    screen.ShowMyMessage("Automation auto-started");
    EXPECT_EQ(view.notices, std::vector<std::string>{"Automation auto-started"});
    EXPECT_TRUE(screen.panelsEnabled()) << "a notice locks nothing";
}

TEST_F(MainScreenTest, TheFirstTickSetsTheHelpModeFromTheSetupFile) {
    // Option 0 says nothing to the view about the help panel, 1 hides it and 2 shows it. Only when
    // the panel shows does the main panel not get the focus. The last row fixes that 7, a number
    // beyond the three modes, is treated like 2.
    const struct {
        int option;
        CheckState state;
        std::optional<bool> helpPanel;
        int focused;
    } cases[] = {
        {0, CheckState::Unchecked, std::nullopt, 1},
        {1, CheckState::Checked, false, 1},
        {2, CheckState::Grayed, true, 0},
        {7, CheckState::Grayed, true, 0},
    };
    for (const auto& c : cases) {
        // A new view for each row starts with no help panel call and a focus count of 0, so
        // nothing is left over from the row before.
        RecordingScreen fresh;
        // fresh ends with this round, which is why the fixture's own view has to be attached again
        // after the loop.
        screen.attachView(fresh);
        options.helpOption = c.option;
        screen.applyHelpOption();
        EXPECT_EQ(options.chkHelp, c.state) << c.option;
        EXPECT_EQ(fresh.helpPanel, c.helpPanel) << c.option;
        EXPECT_EQ(fresh.focused, c.focused) << c.option;
    }
    // Its heading closes the help panel and leaves the shared hints off.
    screen.attachView(view);
    screen.closeHelpPanel();
    EXPECT_EQ(options.chkHelp, CheckState::Unchecked);
}

TEST_F(MainScreenTest, HintsWaitForTheFirstTickAndShowInTheCaption) {
    // This snapshot stays the same through the whole test while the answers change, so help mode,
    // first tick and locks are taken from the screen itself and not from what the caller passes.
    HintScreen s;
    s.players[0].caption = "PLAY";
    // Setting the option alone opens nothing; it takes effect in applyHelpOption, further down.
    options.helpOption = 1;
    screen.mouseOver("pnlPlay1", s);
    EXPECT_EQ(screen.hints().hintText(), "") << "before the first tick nothing is worked out";
    screen.mouseOver("pnlClock", s);
    EXPECT_EQ(screen.hints().hintText(), "displays Time of Day clock");
    screen.applyHelpOption();
    screen.mouseOver("pnlPlay1", s);
    EXPECT_EQ(screen.hints().hintText(), "Click or hold down to PLAY (YOU HAVE TO LOAD A CART)");
    screen.showHintLine();
    EXPECT_EQ(view.caption,
              "Kestrane-Ombrix                  Help: Click or hold down to PLAY (YOU HAVE TO "
              "LOAD A CART)");
    // Help off: the clock still explains itself, the players do not.
    screen.closeHelpPanel();
    // A shared hint with help off gives no new text, so the line keeps the one from the player
    // panel.
    screen.mouseOver("lblCart2", s);
    EXPECT_EQ(screen.hints().hintText(), "Click or hold down to PLAY (YOU HAVE TO LOAD A CART)");
    screen.mouseOver("pnlClock", s);
    EXPECT_EQ(screen.hints().hintText(), "displays Time of Day clock");
    // While a lock holds the controls the shared hints wait.
    options.chkHelp = CheckState::Checked;
    // Help is on again, so the lock is the only thing that can hold back the player's hint below.
    auto lock = screen.lockPanels();
    screen.mouseOver("pnlPlay1", s);
    EXPECT_EQ(screen.hints().hintText(), "displays Time of Day clock");
}

TEST_F(MainScreenTest, TheClockModeIsKeptInItsMarkerFile) {
    // The file's existence is the setting: there for the twelve-hour clock, absent for the 24-hour
    // one.
    const fs::path marker = store.pathOf(OptionFile::TwelveHourClock);
    EXPECT_TRUE(screen.clockIs24Hour());
    screen.toggleClockMode();
    EXPECT_FALSE(screen.clockIs24Hour());
    EXPECT_TRUE(fs::exists(marker));
    screen.toggleClockMode();
    EXPECT_TRUE(screen.clockIs24Hour());
    EXPECT_FALSE(fs::exists(marker)) << "two clicks leave the marker as it was";

    platform::CivilTime t;
    t.hour = 13;
    t.minute = 5;
    t.second = 9;
    // Blanks at the ends and everything from the dash on are dropped, so this shows as KXYZ.
    options.callletterbox = "  KXYZ-FM ";
    screen.showTimePanel(t, true);
    EXPECT_EQ(view.time.time, "13:05:09");
    EXPECT_EQ(view.time.callLetters, "KXYZ");
    EXPECT_TRUE(view.time.randomShown);
    screen.setTwelveHourClock(true);
    screen.showTimePanel(t, false);
    EXPECT_EQ(view.time.time, "1:05:09 PM");
    // Midnight is the edge case of the twelve-hour clock: hour 0 must read 12 AM and not 0.
    t.hour = 0;
    EXPECT_EQ(timeOfDayText(t, false), "12:05:09 AM");
    // The clock LED follows the mode.
    screen.showClockTime(13 * 36000 + 5 * 600 + 90);
    std::string clock;
    for (int p = 1; p <= 6; ++p)
        clock += static_cast<char>('0' + screen.leds().digit(kLedClockRow, p).value);
    EXPECT_EQ(clock, "010509");
}

TEST_F(MainScreenTest, TheUnitStatusShowsWhileTheUnitReportsAState) {
    // With no unit present the status falls back to "00" in silver.
    screen.MyStatusLEDS(true);
    EXPECT_EQ(view.unitText, "00");
    EXPECT_EQ(view.unitColour, kSilver);
    unit.isPresent = true;
    screen.MyStatusLEDS(true);
    EXPECT_EQ(view.unitText, "00") << "present, but its status is 00";
    EXPECT_EQ(view.unitColour, kSilver);
    unit.state = "A3";
    screen.MyStatusLEDS(true);
    EXPECT_EQ(view.unitText, "A3");
    EXPECT_EQ(view.unitColour, kYellow);
    // False blanks the text even though the unit still reports A3.
    screen.MyStatusLEDS(false);
    EXPECT_EQ(view.unitText, "");
}

// The clock asks for both on every tick; the window hears of them only when they change.
TEST_F(MainScreenTest, TheTimePanelAndTheUnitStatusAreShownAgainOnlyWhenTheyChange) {
    platform::CivilTime t;
    t.hour = 13;
    t.minute = 5;
    t.second = 9;
    options.callletterbox = "KXYZ";
    // Repeats both calls ten times with the same input, as a running clock would, so a missing
    // comparison shows up as ten displays instead of one.
    auto tick = [&](int times = 10) {
        for (int i = 0; i < times; ++i) {
            screen.showTimePanel(t, false);
            screen.MyStatusLEDS(true);
        }
    };
    tick();
    EXPECT_EQ(view.timeShown, 1);
    EXPECT_EQ(view.unitShown, 1);
    // One change and what the panel must show after the ticks that follow it.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::string time;
        std::string callLetters;
        bool random;
    };
    // The rows build on each other, since t, the options and the clock mode are not put back. The
    // new second from the first row is therefore still in the time expected by the last.
    const Change changes[] = {
        {"the second", [&] { t.second = 10; }, "13:05:10", "KXYZ", false},
        {"the call letters", [&] { options.callletterbox = "WABC-FM"; }, "13:05:10", "WABC", false},
        {"random play", [&] { screen.showTimePanel(t, true); }, "13:05:10", "WABC", true},
        {"the clock mode", [&] { screen.setTwelveHourClock(true); }, "1:05:10 PM", "WABC", false},
        // Another millisecond of the same second shows the same.
        {"nothing shown", [&] { t.millisecond = 500; }, "1:05:10 PM", "WABC", false},
    };
    // Runs 2, 3, 5, 6, 6 over the five rows. The random row adds two: its own call shows the mark,
    // and the next tick, which passes false, takes it away.
    int shown = 1;
    for (const Change& c : changes) {
        c.make();
        tick();
        if (std::string(c.what) != "nothing shown")
            ++shown;
        if (c.random)
            ++shown; // and back without it on the next tick
        EXPECT_EQ(view.timeShown, shown) << c.what;
        EXPECT_EQ(view.time.time, c.time) << c.what;
        EXPECT_EQ(view.time.callLetters, c.callLetters) << c.what;
        EXPECT_FALSE(view.time.randomShown) << c.what;
    }
    unit.isPresent = true;
    unit.state = "A3";
    tick();
    // The unit status has its own comparison: the time panel's changes above did not show it
    // again, and ten ticks with A3 add one.
    EXPECT_EQ(view.unitShown, 2);
    EXPECT_EQ(view.unitText, "A3");
    unit.state = "00";
    tick();
    EXPECT_EQ(view.unitShown, 3);
    EXPECT_EQ(view.unitColour, kSilver);
    // A window attached anew is shown everything at the next tick.
    RecordingScreen other;
    // Attaching a view makes the screen forget what it last showed; otherwise the new window would
    // stay blank until something changed.
    screen.attachView(other);
    tick(1);
    EXPECT_EQ(other.timeShown, 1);
    EXPECT_EQ(other.unitShown, 1);
    EXPECT_EQ(other.time.time, "1:05:10 PM");
}

TEST_F(MainScreenTest, TheSetupsColoursMakeThePlayerColoursUnique) {
    // Sets up both kinds of clash: player 1 has the colour of its own panel, and players 2 and 3
    // share one.
    options.player1Color = 0x000080; // the first panel colour below
    options.player2Color = 0x9494FE;
    options.player3Color = 0x9494FE;
    screen.ButtonsColorSet(0x000080, 0xC08000);
    // The panel keeps the colour it was given; it is the player's colour that gives way.
    EXPECT_EQ(screen.playerPanelColours()[0], 0x000080u);
    // The new colours are written back to the options, so later readers of the setup get the
    // changed values.
    EXPECT_NE(options.player1Color, 0x000080u);
    EXPECT_NE(options.player2Color, options.player3Color);
    EXPECT_EQ(view.players[0], options.player1Color);
    // The moved players' indicator digits take their new colour.
    const int row = kLedPlayer1Ind;
    EXPECT_EQ(screen.leds().digit(row, 4).background, options.player1Color);
}

TEST_F(MainScreenTest, PagingTheWallRipplesTheRowColoursForThreeTicks) {
    std::array<ColourValue, 30> rows{};
    // Each row's colour is its own number, so a colour in the result tells which row it came from.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<ColourValue>(i + 1);
    // Back: the block's colours rotate one way, forward the other; the third tick restores.
    const struct {
        int direction, step;
        std::array<ColourValue, 3> firstBlock;
    } cases[] = {{0, 0, {2, 3, 1}}, {0, 1, {3, 1, 2}}, {0, 2, {1, 2, 3}},
                 {1, 0, {3, 1, 2}}, {1, 1, {2, 3, 1}}, {1, 2, {1, 2, 3}}};
    for (const auto& c : cases) {
        // For direction 0 and step 0 the block 1, 2, 3 becomes 2, 3, 1: each row takes the colour
        // of the one below and the last takes the first's. Step 1 gives 3, 1, 2, and step 2 is the
        // starting order again.
        const auto out = MainScreen::rippleColours(rows, c.direction, c.step);
        EXPECT_EQ((std::array<ColourValue, 3>{out[0], out[1], out[2]}), c.firstBlock)
            << c.direction << " " << c.step;
        // Index 27 opens the last block of three, whose colours are 27 higher than the first's:
        // for direction 0 and step 0, 2 + 27 = 29.
        EXPECT_EQ(out[27], c.firstBlock[0] + 27) << "every block alike";
    }
    // With the colour shift off, paging changes no colours.
    options.chkColorShift = false;
    screen.startListRipple(1);
    // The same second that is enough for a whole ripple further down, so an empty list means that
    // none was started.
    clock.advance(1000);
    EXPECT_TRUE(view.ripple.empty());
    options.chkColorShift = true;
    screen.startListRipple(0);
    EXPECT_TRUE(screen.listRippleRunning());
    clock.advance(1000);
    // ASSERT, because reading the last element below needs a list that is not empty.
    ASSERT_EQ(view.ripple.size(), 3u) << "three ticks, then the timer stops itself";
    EXPECT_FALSE(screen.listRippleRunning());
    // The last ripple step puts back the wall's own colours, so paging leaves no lasting change.
    EXPECT_EQ(view.ripple.back(), screen.cartWallColours());
}

TEST_F(MainScreenTest, HelpTopicsComeFromTheHelpFolder) {
    // No help file has been written yet, so the caption comes from the topic itself and the text
    // from the fallback.
    screen.openHelpTopic(HelpTopic::Logs);
    EXPECT_EQ(view.helpCaption, "All About Logs in Kestrane");
    EXPECT_EQ(view.helpText, std::optional<std::string>("The help file, Logs.rtf, was not found!"))
        << "missing: the panel says which file it lacks";
    testsupport::TempDataRoot::writeFile(temp.dataRoot() / "KestraneHelp" / "Scheduling.rtf",
                                         "{\\rtf1 Hours}");
    // The file's content reaches the view unchanged, RTF codes included; the screen does not
    // interpret it.
    screen.openHelpTopic(HelpTopic::Scheduling);
    EXPECT_EQ(view.helpCaption, "All About Scheduling in Kestrane");
    EXPECT_EQ(view.helpText, std::optional<std::string>("{\\rtf1 Hours}"));
    EXPECT_STREQ(helpTopicOf(HelpTopic::Recording).caption, "How to Record in Kestrane");
}

// The about panel names the air mode on every air PC, with or without its text; a scheduling PC
// changes neither its caption nor its text, even where the air PC's text lies in its folder.
TEST_F(MainScreenTest, TheAboutPanelNamesTheAirModeOnEveryAirPc) {
    const std::optional<std::string> airCaption("About Kestrane-Ombrix (Air mode)");
    MainScreen::AboutPanel about = screen.aboutPanel();
    EXPECT_EQ(about.caption, airCaption);
    EXPECT_EQ(about.richText, std::nullopt) << "no text: the panel keeps its own line";
    testsupport::TempDataRoot::writeFile(store.pathOf(OptionFile::AboutOmbrixAir),
                                         "{\\rtf1 On air}");
    // The same screen picks up a file written after its first answer, so the text is read at each
    // call and not kept from the start.
    about = screen.aboutPanel();
    EXPECT_EQ(about.caption, airCaption);
    EXPECT_EQ(about.richText, std::optional<std::string>("{\\rtf1 On air}"));

    // Differs from the fixture's screen only in the fourth argument and uses the same store, where
    // the text written above still lies.
    MainScreen scheduling{options, store, temp.dataRoot(), false, unit, random, clock};
    about = scheduling.aboutPanel();
    EXPECT_EQ(about.caption, std::nullopt);
    EXPECT_EQ(about.richText, std::nullopt);
}

// (The engine window's option is the audio engine's: the built program's setup round trip
// shows it opening on the first tick and saved again.)
TEST_F(MainScreenTest, TheSetupsTextureOptionIsApplied) {
    options.chkTexture = false;
    screen.applyTextureOption();
    // textures is optional, so this also proves that the view was told; a call that never came
    // would leave it unset and fail.
    EXPECT_EQ(view.textures, false);
}

} // namespace

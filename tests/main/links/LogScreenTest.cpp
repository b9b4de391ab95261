/*
 * Checks how the log screen loads, filters, sorts, selects and exports the event log, using a
 * simulated clock and scripted dialogs instead of real time and message boxes. Entries go through
 * a real event log service, which writes the files in a temporary data root and tells the screen
 * about new events through a small adapter. Loading runs in steps: the first inside the show call,
 * later ones on the clock's timers. A test must therefore advance the clock until loading ends
 * before it counts lines, unless the unfinished load is what it examines.
 */
#include "main/links/LogScreen.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "platform/Text.h"
#include "tests/support/EventLogStandIns.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace kestrane::links;
using Mode = LogScreen::Mode;

// The event log's live list, as the station hands it to the log screen.
class LiveList final : public DetachedEventLogView {
public:
    // The adapter keeps no list of its own. Every call goes on to the screen, so the log service
    // always sees the screen's current view and line count.
    explicit LiveList(LogScreen& screen) : screen_(screen) {}
    Shown shown() const override { return screen_.liveShown(); }
    std::size_t lineCount() const override { return screen_.liveLineCount(); }
    void addLine(const std::string& line) override { screen_.addLiveLine(line); }
    void clear() override { screen_.clearLive(); }
    void recentEventAdded() override { screen_.recentEventAdded(); }

private:
    LogScreen& screen_;
};

// Member order matters here, because members are built in declaration order and destroyed in
// reverse. The clock, dialogs and lookups must exist before the log that is given them, the log
// before the screen, and the screen before the live adapter that refers to it.
class LogScreenTest : public ::testing::Test {
protected:
    LogScreenTest()
        : clock(platform::SimulatedClock::localDateTime(2014, 3, 5, 10, 0, 0)), directory(20),
          carts(directory), times(clock),
          log(clock, dialogs, {root.dataRoot(), root.dataRoot(), "Sat"}, carts, times, id3),
          screen(log, clock, dialogs), live(screen) {
        fs::create_directories(root.dataRoot() / "KestraneLogs");
        // The view is attached in the body because the log and the screen need each other: the
        // screen is built from the log, and the adapter from the screen.
        log.reportFaultsTo(faults);
        log.attachView(live);
        screen.settings.rootDir = root.dataRoot();
    }

    // Type and code are the parts that vary, so a test recognises its entries by these two.
    void entry(const std::string& type, const std::string& code) {
        log.UpdateEventLog(type, code, "title", "", "message");
    }
    // Lets the timers run until the load is done (a generous bound, never a fixed wait).
    void finishLoading() {
        for (int i = 0; i < 100000 && screen.loading(); ++i)
            clock.advance(1);
        // A fatal assertion in a helper ends the helper, not the calling test, which goes on with
        // its own checks.
        ASSERT_FALSE(screen.loading());
    }

    struct Faults : LogFaults {
        void reportFault(const std::string& text) override { seen.push_back(text); }
        std::vector<std::string> seen;
    } faults;
    testsupport::TempDataRoot root;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    kestrane::library::Directory directory;
    testsupport::InOrderCartLookup carts;
    testsupport::ClockLogTimes times;
    FileId3Reader id3;
    EventLogService log;
    LogScreen screen;
    LiveList live;
};

// Of the four entries, X1, X2 and X3 carry the letter in either case and M1 does not, hence 3
// lines for "x" and 4 without a filter.
TEST_F(LogScreenTest, FilterIsTheTypeLetter) {
    entry("X", "X1");
    entry("M", "M1");
    entry("X", "X2");
    entry("x", "X3");
    struct Case {
        const char* filter;
        std::size_t lines;
    };
    // "x" and "X" list the three X lines (letter case aside); blanks list all; a trailing blank
    // is no type letter.
    const std::vector<Case> cases = {{"x", 3}, {"X", 3}, {"", 4}, {"  ", 4}, {"x ", 0}, {"Q", 0}};
    for (const auto& c : cases) {
        screen.setFilter(c.filter);
        screen.showTotalLog();
        finishLoading();
        EXPECT_EQ(screen.lines().size(), c.lines) << '"' << c.filter << '"';
        // The conversion to a string compares the text; two plain character pointers would compare
        // addresses.
        if (std::string(c.filter) == "x") {
            for (const auto& line : screen.lines()) {
                EXPECT_EQ(platform::toUpperAscii(line.substr(0, 2)), " X") << line;
            }
        }
        EXPECT_EQ(screen.countText(), std::to_string(c.lines) + " events");
    }
    EXPECT_EQ(screen.pathText(), (root.dataRoot() / "KestraneLogs" / "PCLog.kst").string());
    EXPECT_TRUE(screen.selectionToolsShown());
    EXPECT_EQ(screen.listColour(), 0xBBFFFFu);
}

// With 1000 entries at 100 a step, the show call loads 100 and one millisecond on the timers
// brings the list to 200, where the stop freezes it.
TEST_F(LogScreenTest, StopMidLoadKeepsWhatWasLoaded) {
    for (int i = 0; i < 1000; ++i)
        entry("M", "C" + std::to_string(i));
    screen.settings.linesPerStep = 100;
    screen.showTotalLog();
    EXPECT_TRUE(screen.loading());
    EXPECT_EQ(screen.lines().size(), 100u); // the first step
    clock.advance(1);                       // one more step on the timers
    const std::size_t loaded = screen.lines().size();
    EXPECT_EQ(loaded, 200u);
    EXPECT_LT(loaded, 1000u);
    EXPECT_GT(screen.progressWidth(), 0);
    screen.stopLoading();
    EXPECT_FALSE(screen.loading());
    EXPECT_EQ(screen.countText(), std::to_string(loaded) + " events");
    clock.advance(1000); // no step of the stopped load runs
    EXPECT_EQ(screen.lines().size(), loaded);
    EXPECT_EQ(screen.lines().front().substr(0, 10), log.playLog().front().substr(0, 10));
}

// The switch comes after the first step of 50 lines. The count text then speaks of all 600 events,
// not of the lines loaded so far.
TEST_F(LogScreenTest, RecentViewEndsALoad) {
    for (int i = 0; i < 600; ++i)
        entry("M", "C" + std::to_string(i));
    screen.settings.linesPerStep = 50;
    screen.showTotalLog();
    screen.showRecentLog();
    EXPECT_FALSE(screen.loading());
    EXPECT_EQ(screen.mode(), Mode::Recent);
    const std::size_t loaded = screen.lines().size();
    clock.advance(1000);
    EXPECT_EQ(screen.lines().size(), loaded);
    EXPECT_EQ(screen.countText(), "600 events");
    // In the recent view no live line goes to the hidden list.
    entry("M", "NEW");
    EXPECT_EQ(screen.lines().size(), loaded);
}

TEST_F(LogScreenTest, NewEntryAppearsLiveInTheTotalView) {
    entry("M", "A");
    entry("M", "B");
    screen.showTotalLog();
    finishLoading();
    ASSERT_EQ(screen.lines().size(), 2u);
    entry("X", "LIVE");
    ASSERT_EQ(screen.lines().size(), 3u);
    EXPECT_NE(screen.lines().back().find("LIVE"), std::string::npos);
}

TEST_F(LogScreenTest, EqualSelectedLinesGiveOneAndExportAddsTxtOnlyWhenMissing) {
    screen.openLogFile(root.path() / "missing.kst"); // unreadable: an empty list
    EXPECT_TRUE(screen.lines().empty());
    const fs::path file = root.path() / "some.kst";
    ASSERT_TRUE(platform::writeTextLines(file, {"same", "other", "same", "last"}));
    screen.openLogFile(file);
    EXPECT_EQ(screen.listColour(), 0xFFFF80u);
    // Index 2 and index 0 both hold "same", so it is kept once; index 1 adds "other", and 9 lies
    // past the four lines and is dropped.
    screen.viewSelection({2, 0, 1, 9});
    EXPECT_EQ(screen.selection(), (std::vector<std::string>{"same", "other"}));
    EXPECT_TRUE(screen.selectionShown());
    // The count still describes the whole list of four lines, not the two selected.
    EXPECT_EQ(screen.countText(), "4 events");

    struct Case {
        std::string chosen, written;
    };
    for (const Case& c : {Case{"sel.txt", "sel.txt"}, Case{"sel2", "sel2.txt"}}) {
        ASSERT_TRUE(screen.exportSelection((root.path() / c.chosen).string()));
        EXPECT_EQ(platform::readFile(root.path() / c.written), "same\r\nother\r\n");
    }
    EXPECT_FALSE(fs::exists(root.path() / "sel.txt.txt"));
    // A folder that cannot take the file: a message, no crash.
    const fs::path blocked = root.path() / "plainfile";
    // A plain file stands where the folder should be, so no file can be created beneath it.
    ASSERT_TRUE(platform::writeTextLines(blocked, {"x"}));
    EXPECT_FALSE(screen.exportSelection((blocked / "sel.txt").string()));
    ASSERT_FALSE(dialogs.shown.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the message's
    // prefix.
    EXPECT_EQ(dialogs.shown.back().text.rfind("Could not save ", 0), 0u);
}

TEST_F(LogScreenTest, SpotLineIsOneEntryAndTheFileShowsTwoEmptyLinesAfterIt) {
    entry("S", "SP100");
    entry("S", "SP050");
    screen.showSpotLog();
    finishLoading();
    ASSERT_EQ(screen.lines().size(), 2u);
    EXPECT_EQ(screen.lines()[0].substr(0, 8), "02 SP100");
    EXPECT_EQ(screen.lines()[0].substr(screen.lines()[0].size() - 2), "\n\r");
    // Sorting by cart is checked at once, whereas the return to date order below is waited for
    // like a load.
    screen.sortSpotLogByCart();
    EXPECT_EQ(screen.lines()[0].substr(0, 8), "02 SP050");
    entry("S", "SP070"); // a live line goes to its sorted place
    ASSERT_EQ(screen.lines().size(), 3u);
    EXPECT_EQ(screen.lines()[1].substr(0, 8), "02 SP070");
    screen.sortSpotLogByDate();
    finishLoading();
    EXPECT_EQ(screen.lines()[0].substr(0, 8), "02 SP100");

    screen.openLogFile(root.dataRoot() / "KestraneLogs" / "SpotLog.kst");
    ASSERT_EQ(screen.lines().size(), 9u);
    EXPECT_EQ(screen.lines()[0].substr(0, 8), "02 SP100");
    EXPECT_EQ(screen.lines()[1], "");
    EXPECT_EQ(screen.lines()[2], "");
    EXPECT_EQ(screen.lines()[3].substr(0, 8), "02 SP050");
}

TEST_F(LogScreenTest, PlainLogAndItsMissingFile) {
    // Removing the file first makes the load fail with a message and an empty list; the entries
    // logged afterwards create it again.
    fs::remove(root.dataRoot() / "KestraneLogs" / "PCPlainLog.kst");
    screen.showPlainLog();
    finishLoading();
    EXPECT_TRUE(dialogs.sawText("Error loading KestraneLogs/PCPlainLog.kst"));
    EXPECT_EQ(screen.countText(), "0 events");
    entry("M", "P1");
    entry("M", "P2");
    screen.showPlainLog();
    finishLoading();
    EXPECT_EQ(screen.lines().size(), 2u);
    EXPECT_EQ(screen.listColour(), 0xFFFFFFu);
    screen.countEvents();
    EXPECT_EQ(screen.countText(), "2 events in log");
    // The plain view is not live.
    entry("M", "P3");
    EXPECT_EQ(screen.lines().size(), 2u);
}

// The inner block destroys a second screen after 10 of its 100 lines, with timer steps still due.
TEST_F(LogScreenTest, ScreenGoneBeforeItsStepDoesNothing) {
    for (int i = 0; i < 100; ++i)
        entry("M", "C" + std::to_string(i));
    // A view that outlives the screen: a step run after the screen went would show through it.
    struct CountingView final : DetachedLogScreenView {
        void showList() override { ++shown; }
        void showLineAdded(std::size_t) override { ++shown; }
        void showRecent() override { ++shown; }
        void showState() override { ++shown; }
        int shown = 0;
    } view;
    {
        LogScreen other(log, clock, dialogs);
        other.settings.linesPerStep = 10;
        other.attachView(view);
        other.showTotalLog();
        ASSERT_TRUE(other.loading()) << "steps are still due when the screen goes";
    }
    // The count is taken after the screen is destroyed, so calls made while it loaded or closed do
    // not matter.
    const int before = view.shown;
    clock.advance(100); // the pending step finds the screen gone
    EXPECT_EQ(view.shown, before) << "a step ran for a screen that was gone";
    // The timers go on serving the screen that stays.
    screen.settings.linesPerStep = 10;
    screen.showTotalLog();
    finishLoading();
    EXPECT_GE(screen.lines().size(), 100u);
}

} // namespace

// The demo player in the station as the one builder makes it: a demonstration file's steps on
// the main clock, what a start does to automation and the play list, the end and the stop.

#include "tests/support/StationScenario.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <set>

using namespace kestrane;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

// Every call is appended to one list as text, so a test can check order, arguments and the absence
// of extra calls in a single comparison. Moves succeed whatever the coordinates, while pressKey
// and operate can be made to refuse.
class RecordingDemoView final : public shell::DemoView {
public:
    void setScreensToAir() override { calls.push_back("air"); }
    void showPointerCentred() override { calls.push_back("pointer"); }
    void hidePointer() override { calls.push_back("hide"); }
    bool movePointer(int x, int y) override {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool pressKey(int key) override {
        calls.push_back("key " + std::to_string(key));
        // 999 plays the part of a key the view cannot press; returning false is how the player
        // learns of it.
        return key != 999;
    }
    shell::DemoStepOutcome operate(const shell::DemoScriptStep& step) override {
        // Recorded before the lookup in missing, so a refused control still appears in calls.
        calls.push_back(std::string("operate ") + step.control);
        return missing.count(step.control) ? shell::DemoStepOutcome::NoControl
                                           : shell::DemoStepOutcome::Done;
    }
    std::vector<std::string> calls;
    std::set<std::string> missing; // controls this screen does not have
};

// A step line in the file's fixed columns.
std::string line(int tenths, const std::string& kind, int a, int b = 0) {
    // Each field takes ten characters, so the time starts at column 0, the kind at 10 and the two
    // numbers at 20 and 30. line(12, "Move", 300, 40) gives 12, Move, 300 and 40 at those places.
    return platform::padChars(std::to_string(tenths), 10) + platform::padChars(kind, 10) +
           platform::padChars(std::to_string(a), 10) + platform::padChars(std::to_string(b), 10);
}

class DemoScenario : public ::testing::Test {
protected:
    DemoScenario() { s.program->demo->attachView(view); }
    // The body of the destructor runs before the members go, and view goes before s. Detaching
    // here keeps the program in s from holding a view that no longer exists while it shuts down.
    ~DemoScenario() override { s.program->demo->detachView(); }

    // Returns the path so that a test can queue it as the answer of the file dialog. The name is
    // fixed, so a second call in one test replaces the first file.
    fs::path demoFile(const std::vector<std::string>& lines) {
        const fs::path file = s.dataRoot() / "DemoMacros" / "Tour.txt";
        fs::create_directories(file.parent_path());
        platform::writeTextLines(file, lines);
        return file;
    }
    // Advances in steps of 10 until the main clock has counted once more, so a test need not know
    // where in its period the clock stands. After 100 steps without a tick it gives up quietly,
    // and the expectations that follow have to catch that.
    void tick() {
        const int t = s.mainClockTicks();
        for (int i = 0; i < 100 && s.mainClockTicks() == t; ++i)
            s.advance(10);
    }
    // Counts exact matches instead of answering yes or no, so a message raised twice fails a test
    // that expects 1.
    int shown(const std::string& text) const {
        int n = 0;
        for (const auto& d : s.dialogs.shown)
            n += d.text == text;
        return n;
    }

    StationScenario s;
    RecordingDemoView view;
};

TEST_F(DemoScenario, StartingStopsAutomationAndEmptiesThePlayList) {
    s.addCart(testsupport::CartSpec("100001", 600.0));
    s.addCart(testsupport::CartSpec("100002", 600.0));
    s.scanLibrary();
    s.appendCart("100001");
    s.appendCart("100002");
    s.startAutomation();
    s.advance(1000);
    // Automation has to be running first; otherwise the check that the start stopped it would pass
    // without proving anything.
    ASSERT_TRUE(s.engine->automationOn());
    // The answer must be queued before PlayADemo, which asks for the file during the call.
    s.dialogs.files = {demoFile({line(0, "Move", 10, 20)}).string()};
    s.program->demo->PlayADemo("Start");
    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_EQ(s.playList.Schedulenumber(), 0);
    EXPECT_TRUE(s.program->demo->playing());
    // The move due at time 0 is not here yet: starting only prepares the screen, and steps are
    // performed on clock ticks.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"air", "pointer"}));
    // The open-file dialog looked in the demonstrations' folder.
    EXPECT_EQ(s.dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::FileDialog);
}

TEST_F(DemoScenario, AThreeLineFilePerformsThreeStepsThenEndsOnTheNextTick) {
    s.scanLibrary();
    s.dialogs.files = {
        demoFile({line(0, "Move", 100, 200), line(0, "Key", 112), line(0, "Mouse", 5, 5)})
            .string()};
    s.program->demo->PlayADemo("Start");
    // Drops the calls made by the start, so the comparison below holds nothing but the steps.
    view.calls.clear();
    tick();
    tick();
    tick();
    EXPECT_EQ(s.program->demo->performedSteps(), 3);
    // One step is performed on each tick, even though all three are due at 0. The Mouse line
    // becomes an operate call for the next control of the built-in script, and its 5, 5 does not
    // appear.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"move 100,200", "key 112", "operate D1PNLBTN"}));
    // The last step does not end the demo; the fourth tick finds no line left and does.
    EXPECT_TRUE(s.program->demo->playing());
    EXPECT_EQ(shown(shell::DemoPlayer::kComplete), 0);
    tick();
    EXPECT_FALSE(s.program->demo->playing());
    EXPECT_EQ(view.calls.back(), "hide");
    ASSERT_EQ(shown(shell::DemoPlayer::kComplete), 1);
    // Raised on the main clock: a notice, never a box that holds the station.
    EXPECT_EQ(s.dialogs.shown.back().kind, platform::ScriptedDialogs::Shown::Kind::Notify);
    // Only the Mouse line moved the script on; the Move and Key lines leave its position alone.
    EXPECT_EQ(s.program->demo->scriptStep(), 1);
}

TEST_F(DemoScenario, StepsWaitForTheirTime) {
    s.scanLibrary();
    s.dialogs.files = {demoFile({line(0, "Key", 65), line(15, "Key", 66)}).string()};
    s.program->demo->PlayADemo("Start");
    view.calls.clear();
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"key 65"});
    // With the five ticks above this makes at most 13, short of the 15 tenths on the second line.
    for (int i = 0; i < 8 && view.calls.size() < 2; ++i)
        tick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"key 65"}); // 1.5 s not reached yet
    // Allows up to 23 ticks in all and stops at the first that brings the second key, so the test
    // does not depend on the exact tick.
    for (int i = 0; i < 10 && view.calls.size() < 2; ++i)
        tick();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"key 65", "key 66"}));
}

TEST_F(DemoScenario, AKeyWithoutCounterpartIsReportedAndTheDemoGoesOn) {
    s.scanLibrary();
    s.dialogs.files = {demoFile({line(0, "Key", 999), line(0, "Key", 13)}).string()};
    s.program->demo->PlayADemo("Start");
    tick();
    tick();
    EXPECT_EQ(shown(shell::DemoPlayer::kKeyError), 1);
    // The refused key counts as performed too, so the total is 2 and not 1.
    EXPECT_EQ(s.program->demo->performedSteps(), 2);
}

TEST_F(DemoScenario, StopEndsTheDemoAtOnce) {
    s.scanLibrary();
    // The second key is due at 600 tenths, one minute in, so it is still waiting when the stop
    // comes.
    s.dialogs.files = {demoFile({line(0, "Key", 65), line(600, "Key", 66)}).string()};
    s.program->demo->PlayADemo("Start");
    tick();
    s.program->demo->PlayADemo("Stop");
    EXPECT_FALSE(s.program->demo->playing());
    EXPECT_EQ(shown(shell::DemoPlayer::kStopped), 1);
    // 700 ticks run past the 600 at which the waiting key was due; a demo still alive would have
    // pressed it or reported its end.
    for (int i = 0; i < 700; ++i)
        tick();
    EXPECT_EQ(s.program->demo->performedSteps(), 1);
    EXPECT_EQ(shown(shell::DemoPlayer::kComplete), 0);
}

TEST_F(DemoScenario, F1RunsTheNextScriptStepOnlyWhileADemoPlays) {
    s.scanLibrary();
    s.program->demo->f1Released();
    EXPECT_EQ(s.program->demo->scriptStep(), 0);
    // Nothing in the file falls due during this test, so the recorded calls come from F1 alone.
    s.dialogs.files = {demoFile({line(600, "Key", 65)}).string()};
    s.program->demo->PlayADemo("Start");
    view.calls.clear();
    s.program->demo->f1Released();
    s.program->demo->f1Released();
    EXPECT_EQ(s.program->demo->scriptStep(), 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"operate D1PNLBTN", "operate D2PNLBTN"}));
}

// A click the screen cannot perform does not stop the demo, but it is not silent either: the
// event log names the step, its window and control, and why it was passed over.
TEST_F(DemoScenario, AStepThatFindsNoControlIsLoggedAndTheScriptGoesOn) {
    s.scanLibrary();
    view.missing = {"D2PNLBTN"};
    s.dialogs.files = {demoFile({line(600, "Key", 65)}).string()};
    s.program->demo->PlayADemo("Start");
    s.program->demo->f1Released();
    EXPECT_TRUE(s.log->withCode("DEMO").empty()) << "a step performed leaves no line";
    s.program->demo->f1Released();
    s.program->demo->f1Released();
    // The position moves on for the missing control as well: three releases give 3 although the
    // second found nothing.
    EXPECT_EQ(s.program->demo->scriptStep(), 3);
    EXPECT_EQ(view.calls.back(), "operate eventsbtnpnl");
    const auto lines = s.log->withCode("DEMO");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, "X");
    EXPECT_EQ(lines[0].title, shell::DemoPlayer::kPassedOverTitle);
    // The number in the message counts from zero: D2PNLBTN is the second control of the script and
    // is logged as step 1.
    EXPECT_EQ(lines[0].message,
              "Screen demo step 1 (TfrmKestrane D2PNLBTN) passed over: no such control");
}

TEST(DemoScript, HasSixtyFiveStepsEachNamingAControl) {
    EXPECT_EQ(shell::kDemoScript.size(), 65u);
    for (const auto& step : shell::kDemoScript) {
        // Checked with ASSERT because building a std::string from a null pointer below would be
        // undefined.
        ASSERT_NE(step.window, nullptr);
        ASSERT_NE(step.control, nullptr);
        EXPECT_FALSE(std::string(step.control).empty());
    }
    // Fixed positions inside and at the end of the table (64 is the last of 65) reveal a step
    // inserted, dropped or moved even if the total still fits.
    EXPECT_STREQ(shell::kDemoScript[22].control, "pnlAutomation");
    EXPECT_STREQ(shell::kDemoScript[64].control, "airpnlbtn");
}

TEST(DemoStepLine, FixedColumns) {
    const auto move = shell::parseDemoStep(line(12, "Move", 300, 40));
    EXPECT_EQ(move.tenths, 12);
    EXPECT_EQ(move.kind, shell::DemoStep::Kind::Move);
    EXPECT_EQ(move.x, 300);
    EXPECT_EQ(move.y, 40);
    const auto key = shell::parseDemoStep(line(7, "Key", 112));
    EXPECT_EQ(key.kind, shell::DemoStep::Kind::Key);
    EXPECT_EQ(key.key, 112);
    const auto bad = shell::parseDemoStep("abc       Move      x");
    EXPECT_EQ(bad.tenths, 0); // an unreadable time is due at once
    // A coordinate that cannot be read stays unset; a 0 would pass for a real position.
    EXPECT_FALSE(bad.x);
}

} // namespace

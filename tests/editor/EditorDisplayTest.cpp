/*
 * Drives the editor's display through a program running on a test clock and checks what reaches
 * the attached view: title, hints, help pages and the flash panel. Display starts the program and
 * attaches the view, after which runMs moves time in ticks of 100 ms. Title and countdown are
 * therefore read after a run, while help changes show at once. The last test uses the same setup
 * to check the level commands on a real audio file.
 */
#include "editor/EditorDisplay.h"

#include "editor/LevelTools.h"
#include "tests/editor/HalvexOnClock.h"
#include "tests/support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace editordisplaytest {

namespace {

using halvex::EditMode;
using halvex::HintTarget;

// Hints are kept as a list in order of arrival, so a test can tell which label each one went to;
// the title, help and flash hold just their latest state.
struct Shown final : halvex::DisplayView {
    void showTitle(const std::string& t) override { title = t; }
    void showHint(HintTarget target, const std::string& hint) override {
        hints.emplace_back(target, hint);
    }
    void showHelp(bool shown, const halvex::HelpPage& page) override {
        helpShown = shown;
        helpTitle = page.title;
        helpText = page.text;
    }
    void showFlash(const halvex::FlashState& f) override { flash = f; }
    std::string title;
    std::vector<std::pair<HintTarget, std::string>> hints;
    bool helpShown = false;
    std::string helpTitle;
    std::string helpText;
    halvex::FlashState flash;
};

// The view is attached after start(), because it hangs on the running program's display. Attaching
// also hands over the current flash state: the flash test finds the panel shown before any time
// has passed.
struct Display : testsupport::HalvexOnClock {
    Display() {
        start();
        program->display().attachView(shown);
    }
    halvex::EditorDisplay& display() { return program->display(); }
    Shown shown;
};

TEST(EditorDisplay, TheTitleRepeatsTheModeAndTheEditorsHintOnTheNextTick) {
    Display h;
    h.runMs(100);
    EXPECT_EQ(h.shown.title, " Halvex-pro  (Edit mode)...   Help: ");
    h.program->splice().selectSpliceMode();
    h.display().hover(HintTarget::Editor, "click to play the entire block list");
    // A library or mass-conversion hint goes to its own label and leaves the title alone.
    h.display().hover(HintTarget::Library,
                      "type into this box to find a cart (left string search)");
    h.runMs(100);
    // The library hint came last, yet the title still carries the editor's one, so the two targets
    // are kept apart.
    EXPECT_EQ(h.shown.title,
              "  Halvex-pro  (Splice mode)...   Help: click to play the entire block list");
    // An assertion rather than an expectation, since the next line reads the second element.
    ASSERT_EQ(h.shown.hints.size(), 2u);
    EXPECT_EQ(h.shown.hints[1].first, HintTarget::Library);
}

TEST(EditorDisplay, HelpShowsThePageOfTheCurrentModeAndTogglesThePanel) {
    const struct {
        void (halvex::SpliceBlocks::*select)();
        const char* title;
    } cases[] = {
        {&halvex::SpliceBlocks::selectEditMode, "Using the Edit-mode"},
        {&halvex::SpliceBlocks::selectSpliceMode, "Using the Splice-mode"},
        {&halvex::SpliceBlocks::selectMixMode, "Using the Mix-mode"},
    };
    for (const auto& c : cases) {
        // A fresh program for each mode, so no help panel or mode is carried over from the case
        // before.
        Display h;
        (h.program->splice().*c.select)();
        h.display().toggleHelp();
        EXPECT_TRUE(h.shown.helpShown) << c.title;
        EXPECT_EQ(h.shown.helpTitle, c.title);
        EXPECT_FALSE(h.shown.helpText.empty()) << c.title;
        h.display().toggleHelp();
        EXPECT_FALSE(h.shown.helpShown) << c.title;
        // The display's own answer is checked too, as it must agree with what the view was told.
        EXPECT_FALSE(h.display().helpShown()) << c.title;
    }
}

TEST(EditorDisplay, InstallHelpSwitchesTheModeAndShowsTheInstallationEvenWhenHelpWasOpen) {
    Display h;
    h.display().toggleHelp();
    ASSERT_EQ(h.shown.helpTitle, "Using the Edit-mode");
    // Help is already open here, so this must replace the page; a plain toggle would close the
    // panel instead.
    h.display().installHelp();
    EXPECT_EQ(h.program->splice().mode(), EditMode::Install);
    EXPECT_TRUE(h.shown.helpShown);
    EXPECT_EQ(h.shown.helpTitle, "Installing Halvex-pro");
    // Closing the panel leaves the mode alone, which is why the toggle below finds the
    // installation page again.
    h.display().closeHelp();
    EXPECT_FALSE(h.shown.helpShown);
    // Help again, still in the Install mode: the installation page.
    h.display().toggleHelp();
    EXPECT_EQ(h.shown.helpTitle, "Installing Halvex-pro");
}

TEST(EditorDisplay, TheFlashPanelCountsDownSeventeenSecondsTurningItsPagesThenHides) {
    Display h;
    EXPECT_TRUE(h.shown.flash.shown);
    h.runMs(100); // the first tick starts the period
    EXPECT_EQ(h.shown.flash.countdown, "17 seconds");
    EXPECT_EQ(h.shown.flash.page, 0);
    // Pages turn every 30 ticks and stop at page 4, so tick 170 still shows it. The countdown runs
    // from the first tick and rounds up: at tick 30, 2.9 seconds have passed, 14.1 remain, and 15
    // is shown.
    const struct {
        int tick; // ticks of the period so far
        int page;
        const char* countdown;
    } steps[] = {{29, 0, "15 seconds"}, {30, 1, "15 seconds"}, {59, 1, "12 seconds"},
                 {60, 2, "12 seconds"}, {90, 3, "9 seconds"},  {120, 4, "6 seconds"},
                 {170, 4, "1 seconds"}};
    // Starts at 1 because the run above already used the first tick. The first step then runs (29
    // - 1) * 100 = 2800 ms.
    int ticks = 1;
    for (const auto& s : steps) {
        h.runMs((s.tick - ticks) * 100);
        ticks = s.tick;
        EXPECT_TRUE(h.shown.flash.shown) << s.tick;
        EXPECT_EQ(h.shown.flash.page, s.page) << s.tick;
        EXPECT_EQ(h.shown.flash.countdown, s.countdown) << s.tick;
    }
    h.runMs(100); // 17 seconds after the first tick
    EXPECT_FALSE(h.shown.flash.shown);
    EXPECT_FALSE(h.shown.flash.countdownShown);
    EXPECT_EQ(h.shown.flash.page, 0);
    // Pinned from the menu it stays up past the next period's end, its pages turning on; a
    // click hides it.
    h.display().pinFlash();
    EXPECT_TRUE(h.shown.flash.shown);
    // 30 ticks after pinning, page 1 is up, so the page count began again from 0. The further 17
    // seconds take the total to 20, beyond the point where an unpinned panel hides.
    h.runMs(3000);
    EXPECT_EQ(h.shown.flash.page, 1);
    h.runMs(17000);
    EXPECT_TRUE(h.shown.flash.shown);
    EXPECT_FALSE(h.shown.flash.countdownShown);
    h.display().hideFlash();
    EXPECT_FALSE(h.shown.flash.shown);
    // Longer than a whole period, to show that a hidden panel does not come back by itself.
    h.runMs(20000);
    EXPECT_FALSE(h.shown.flash.shown);
}

// Hints are looked up by control name, and each result carries both the text and the label it
// belongs to.
TEST(EditorDisplay, ControlsGiveTheirHintsToTheirOwnLabel) {
    const struct {
        const char* control;
        const char* hint;
        HintTarget target;
    } cases[] = {
        {"BitBtn7", "click to move the edit point to the left in the file", HintTarget::Editor},
        {"BitBtn8", "click to move the edit point to the right in the file", HintTarget::Editor},
        {"Button16", "click to automatically Normalize the audio level on the file",
         HintTarget::Editor},
        {"MaskEdit2", "enter 0 for max level, another number for dB below max level (ie- 10)",
         HintTarget::Editor},
        {"Panel32", "select a line in the list, click this button, and then click another line",
         HintTarget::Editor},
        {"FileListBox1", "double click on a line to open the file into the edit window",
         HintTarget::Library},
        {"Edit2", "type into this box to find a cart (left string search)", HintTarget::Library},
        {"Panel18", "", HintTarget::MassConvert},
        {"Image4", "", HintTarget::Editor},
    };
    for (const auto& c : cases) {
        const auto hint = halvex::fixedHint(c.control);
        ASSERT_NE(hint.text, nullptr) << c.control;
        EXPECT_STREQ(hint.text, c.hint) << c.control;
        EXPECT_EQ(hint.target, c.target) << c.control;
    }
    // A null text marks a name that has no entry, so a caller must test for it before using the
    // text.
    EXPECT_EQ(halvex::fixedHint("NoSuchControl").text, nullptr);
    EXPECT_EQ(halvex::cartBoxHint(false),
              "You can NOT change the cart number while renaming a file!");
    EXPECT_EQ(halvex::formatLabelHint("MPEG Layer-3, 128 kBit/s"),
              "displays the ACM save audio format. Click to change the ACM format. (MPEG "
              "Layer-3, 128 kBit/s)");
}

// The norm box's level: a whole number in dB below full scale; anything else is refused with
// its message before the file is touched. The peak read-out names the open file's peak.
TEST(LevelCommands, TheNormBoxTakesWholeNumbersAndThePeakIsShownAsANumber) {
    Display h;
    const auto take = h.root.path() / "take.wav";
    testsupport::writeToneWav(take, {.seconds = 1.0, .amplitude = 0.25});
    h.program->editor().displaySelectedFile(take);
    // Loading finishes some time after the call, so the test waits. With a file loaded, the
    // refusals below come from the box text and not from a missing file.
    ASSERT_TRUE(h.runUntil([&] { return h.program->editor().isLoaded(); }));
    auto& levels = h.program->levelCommands();
    // The whole text has to be a number: a decimal point, a lone minus sign or even the space
    // after the 6 is enough to refuse it.
    for (const char* box : {"", "abc", "1.5", "-", "6 "}) {
        // Emptied on each round so that the count of one belongs to this box text alone.
        h.dialogs.shown.clear();
        EXPECT_FALSE(levels.normalizeToBox(box)) << '"' << box << '"';
        ASSERT_EQ(h.dialogs.shown.size(), 1u) << '"' << box << '"';
        EXPECT_EQ(h.dialogs.shown[0].text, halvex::LevelCommands::kNotANumber);
    }
    h.dialogs.shown.clear();
    levels.showPeak();
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    // stoi throws if the message does not begin with a number, so this also checks its form. An
    // amplitude of 0.25 gives a peak near 32767 / 4 = 8191.
    const int before = std::stoi(h.dialogs.shown[0].text);
    EXPECT_NEAR(before, 32767 / 4, 40);

    // 6 dB below full scale: the peak ends near half of it.
    ASSERT_TRUE(levels.normalizeToBox("6"));
    auto& editor = h.program->editor();
    // normalizeToBox returns before the work is done. The file may be measured once the tool is
    // idle and the editor has loaded it again.
    ASSERT_TRUE(h.runUntil([&] { return !editor.levelToolBusy() && editor.isLoaded(); }));
    EXPECT_NEAR(halvex::peakLevel(take), 14640, 200);
    // "0": full scale.
    ASSERT_TRUE(levels.normalizeToBox("0"));
    ASSERT_TRUE(h.runUntil([&] { return !editor.levelToolBusy() && editor.isLoaded(); }));
    EXPECT_NEAR(halvex::peakLevel(take), 32767, 40);
}

} // namespace

} // namespace editordisplaytest

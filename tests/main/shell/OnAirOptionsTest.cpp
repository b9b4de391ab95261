// The on-air options of the stack's OPTIONS side on a running station: each option a click
// turns over reaches the parts that read it and is kept at once where the setup keeps it.

#include "main/shell/OnAirOptions.h"

#include "platform/Files.h"
#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace kestrane;
using shell::OnAirOption;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

// The station with its setup file loaded (an empty one: every option at its default), as
// power-up leaves it.
struct Options {
    Options() : options(*s.program->onAirOptions) {
        testsupport::TempDataRoot::writeFile(setupFile(), "");
        EXPECT_TRUE(s.setupFile->LoadSetupInfo({}));
        options.attachView(view);
    }
    fs::path setupFile() const { return s.dataRoot() / "KestraneSetup" / "KestraneSetup.kst"; }
    std::string line(int n) const {
        const auto lines =
            platform::readTextLines(setupFile()).value_or(std::vector<std::string>{});
        return static_cast<int>(lines.size()) >= n ? lines[static_cast<std::size_t>(n - 1)] : "";
    }
    struct CountingView : shell::OnAirOptionsView {
        void optionsChanged() override { ++changes; }
        int changes = 0;
    };

    StationScenario s;
    shell::OnAirOptions& options;
    CountingView view;
};

// Each option of the setup file turns over, takes effect in the parts that read it, and is
// written to its line at once; a second click turns it back.
TEST(OnAirOptions, SetupFileOptionsToggleTakeEffectAndAreWrittenAtOnce) {
    Options o;
    auto& p = *o.s.program;
    struct Case {
        OnAirOption option;
        int line;
        std::function<bool()> inEffect;
    };
    const Case cases[] = {
        {OnAirOption::StartKillDate, 14,
         [&] {
             return p.librarySettings.startKillDate && p.cartWall->settings.startKillDate &&
                    p.eventManager->settings.startKillDate;
         }},
        {OnAirOption::CartRotation, 12,
         [&] { return p.onAir->settings.cartRotation && p.eventManager->settings.cartRotation; }},
        {OnAirOption::RandomRotation, 13, [&] { return p.librarySettings.randomCartRotation; }},
        {OnAirOption::PlayMarkers, 18, [&] { return p.onAir->settings.playMarkers; }},
        {OnAirOption::ClearOnceDone, 5, [&] { return p.onAir->settings.clearOnceDone; }},
        {OnAirOption::ColourShift, 3, [&] { return p.cartWall->settings.colorShift; }},
        {OnAirOption::RandomColours, 19, [&] { return p.cartWall->settings.randomColour; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shell::kOnAirOptionInfo[static_cast<std::size_t>(c.option)].caption);
        ASSERT_TRUE(o.options.enabled(c.option));
        for (const bool want : {true, false}) {
            ASSERT_NE(o.options.checked(c.option), want);
            ASSERT_TRUE(o.options.toggle(c.option));
            EXPECT_EQ(o.options.checked(c.option), want);
            EXPECT_EQ(c.inEffect(), want);
            EXPECT_EQ(o.line(c.line), want ? "1" : "0");
        }
    }
    EXPECT_GT(o.view.changes, 0);
}

// "Keyboard search" and "Uppercase Search" come checked from every setup load; a click turns
// either off for the run, in the parts that read it and on its line, and the next load checks
// them again.
TEST(OnAirOptions, KeyboardAndUpperCaseSearchAreCheckedAtEachLoadAndToggle) {
    Options o;
    auto& p = *o.s.program;
    struct Case {
        OnAirOption option;
        int line;
        std::function<bool()> inEffect;
    };
    const Case cases[] = {
        {OnAirOption::KeyboardSearch, 1, [&] { return p.cartWall->settings.keyboardSearch; }},
        {OnAirOption::UpperCaseSearch, 11, [&] { return p.librarySettings.upperCaseSearch; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shell::kOnAirOptionInfo[static_cast<std::size_t>(c.option)].caption);
        EXPECT_TRUE(o.options.checked(c.option));
        ASSERT_TRUE(o.options.enabled(c.option));
        ASSERT_TRUE(o.options.toggle(c.option));
        EXPECT_FALSE(o.options.checked(c.option));
        EXPECT_FALSE(c.inEffect());
        EXPECT_EQ(o.line(c.line), "0");
        EXPECT_TRUE(o.s.setupFile->LoadSetupInfo({}));
        EXPECT_TRUE(o.options.checked(c.option));
    }
}

// "Random List Play" is kept in its marker: unticked, random play stops and the marker goes;
// ticked, the marker is written and random play waits for the next scan to start.
TEST(OnAirOptions, RandomListPlayIsKeptInItsMarker) {
    Options o;
    auto& p = *o.s.program;
    const fs::path marker = o.s.dataRoot() / "KestraneSetup" / "Random Enabled.txt";
    p.randomListPlayTicked = true;
    p.randomPlayer->setOn(true);
    testsupport::TempDataRoot::writeFile(marker, "");

    ASSERT_TRUE(o.options.toggle(OnAirOption::RandomListPlay));
    EXPECT_FALSE(o.options.checked(OnAirOption::RandomListPlay));
    EXPECT_FALSE(p.randomPlayer->on());
    EXPECT_FALSE(fs::exists(marker));

    ASSERT_TRUE(o.options.toggle(OnAirOption::RandomListPlay));
    EXPECT_TRUE(o.options.checked(OnAirOption::RandomListPlay));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(p.randomPlayer->on()) << "the next scan switches it on";
    EXPECT_TRUE(o.s.dialogs.shown.empty());
}

// "Time Adjust" turns automation's pitch fit and the list's hour marks on and off; no file
// keeps it.
TEST(OnAirOptions, TimeAdjustReachesAutomationAndTheList) {
    Options o;
    auto& p = *o.s.program;
    const auto before = platform::readFile(o.setupFile());
    ASSERT_TRUE(o.options.toggle(OnAirOption::TimeAdjust));
    EXPECT_TRUE(p.engine->settings.timeSS);
    EXPECT_TRUE(p.onAir->settings.timeAdjust);
    ASSERT_TRUE(o.options.toggle(OnAirOption::TimeAdjust));
    EXPECT_FALSE(p.engine->settings.timeSS);
    EXPECT_EQ(platform::readFile(o.setupFile()), before);
}

// OPTIONS/STACK shows and hides the options; a way out of them brings the stack back.
TEST(OnAirOptions, TheStackButtonSwitchesBetweenOptionsAndTheStack) {
    Options o;
    EXPECT_FALSE(o.options.shown());
    o.options.toggleShown();
    EXPECT_TRUE(o.options.shown());
    o.options.showStack();
    EXPECT_FALSE(o.options.shown());
    const int changes = o.view.changes;
    o.options.showStack();
    EXPECT_EQ(o.view.changes, changes) << "already the stack: nothing to show";
    o.options.toggleShown();
    o.options.toggleShown();
    EXPECT_FALSE(o.options.shown());
}

} // namespace

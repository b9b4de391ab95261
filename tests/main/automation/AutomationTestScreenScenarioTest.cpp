// The automation test screen in the station as its builder makes it: refreshed by the main clock
// while shown, reading the engine's players as automation plays.

#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

TEST(AutomationTestScreenScenario, TheMainClockRefreshesItWhileShown) {
    StationScenario s;
    s.addCart(CartSpec("A100", 20.0));
    s.addCart(CartSpec("B200", 20.0));
    s.addCart(CartSpec("C300", 20.0));
    s.scanLibrary();
    auto& screen = *s.program->testScreen;
    s.appendCart("A100");
    s.appendCart("B200");
    s.advance(500);
    EXPECT_EQ(screen.listChanges(), 0) << "hidden, the screen is not refreshed";

    screen.setShown(true);
    s.advance(300);
    ASSERT_EQ(screen.listShown().size(), 2u);
    EXPECT_EQ(screen.listShown()[0].substr(0, 3 + 4),
              "1- " + std::to_string(s.dirOf("A100")) +
                  std::string(4 - std::to_string(s.dirOf("A100")).size(), ' '));
    const int changes = screen.listChanges();
    s.advance(500);
    EXPECT_EQ(screen.listChanges(), changes) << "nothing moved";

    s.startAutomation();
    s.advance(2000);
    EXPECT_GT(screen.listChanges(), changes);
    EXPECT_EQ(screen.readouts().timers[0].text, "Playing");
    EXPECT_EQ(screen.readouts().players[0], std::to_string(s.dirOf("A100")));
    EXPECT_NE(screen.readouts().timeToNextEvent.find("Time to next event = "), std::string::npos);
}

} // namespace

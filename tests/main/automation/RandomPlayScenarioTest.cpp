// Random play in the station as its builder makes it: the fill on the main clock, the switch the
// clocks keep, the template panel's file in the option store.

#include "tests/support/StationScenario.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

std::string typeOfSlot(StationScenario& s, int slot) {
    const int d = s.program->station->playList.Schedule(slot).DirNumber;
    return d == 0 ? std::string() : s.directory[d].Type.str();
}

TEST(RandomPlayScenario, TheStoredTemplateFillsTheListOnTheMainClock) {
    StationScenario s;
    s.addCart(CartSpec("J100", 5.0).withType("J"));
    s.addCart(CartSpec("S100", 5.0).withType("S"));
    s.addCart(CartSpec("M100", 5.0));
    s.scanLibrary();
    s.program->randomPlayer->applySettings({"SJ"});
    auto& list = s.program->station->playList;
    ASSERT_EQ(list.Schedulenumber(), 0);

    s.program->randomPlayer->setOn(true);
    EXPECT_TRUE(s.program->clockTimers->randomPlayOn()) << "the clocks keep the switch";
    s.advance(300);
    ASSERT_EQ(list.Schedulenumber(), 2);
    EXPECT_EQ(typeOfSlot(s, 1), "S");
    EXPECT_EQ(typeOfSlot(s, 2), "J");

    // Switched off, an emptied list stays empty.
    s.program->randomPlayer->setOn(false);
    list.ClearOnAirPlaylistWithoutMessage();
    s.advance(300);
    EXPECT_EQ(list.Schedulenumber(), 0);
}

TEST(RandomPlayScenario, TheTemplatePanelWritesAndDeletesTheTemplateFile) {
    StationScenario s;
    s.scanLibrary();
    const auto file = s.dataRoot() / "KestraneSetup" / "Random Play Template.txt";
    auto& random = *s.program->randomPlayer;
    EXPECT_TRUE(random.saveTemplateFromPanel(" MMJ ", false));
    EXPECT_EQ(platform::readFirstLine(file).value_or(""), "MMJ");
    EXPECT_TRUE(s.program->clockTimers->randomPlayOn());

    s.dialogs.answers = {true};
    EXPECT_TRUE(random.saveTemplateFromPanel("", false));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(random.templateText(), "JMMM");
}

} // namespace

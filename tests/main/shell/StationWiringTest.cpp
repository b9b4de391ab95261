#include "main/shell/StationProgram.h"

#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kestrane::shell::MainWindowCreation;
using kestrane::shell::StationProgram;
namespace fs = std::filesystem;

// What the built program leaves unconnected because its subsystem is not built yet. Each entry
// names the capability; the change that builds it connects it and takes its entry off. A port or
// clock task that is built but left unconnected, or a stand-in this list does not know, fails.
const std::vector<std::string> kNotBuiltYet = {};

TEST(StationWiring, OnlyPartsNotBuiltYetAreLeftUnconnected) {
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
    StationProgram program(pc.services());
    ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);

    std::vector<std::string> expected = kNotBuiltYet;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(program.notConnected(), expected);
}

// Every start's root search sets the mode flag, with or without "Mode.txt": the parts that read
// it are given it (the Library Manager's simpler edit panel among them).
TEST(StationWiring, TheModeFlagOfEveryStartReachesThePartsThatReadIt) {
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
    StationProgram program(pc.services());
    ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(program.paths.modeFileFound, 1);
    EXPECT_TRUE(program.libraryManager->settings.modeFileFound);
    EXPECT_TRUE(program.clockTimers->settings.modeFileFound);
    EXPECT_TRUE(program.cartWall->settings.modeFileFound);
}

// Random play takes its template from the option store at power-up.
TEST(StationWiring, PowerUpGivesRandomPlayTheStoredTemplate) {
    struct Case {
        const char* file; // nullptr: no template file
        std::string expected;
    };
    for (const Case& c : {Case{"SJ\r\n", "SJ"}, Case{nullptr, "JMMM"}, Case{"  \r\n", "JMMM"}}) {
        testsupport::TempDataRoot temp;
        if (c.file)
            testsupport::TempDataRoot::writeFile(
                temp.dataRoot() / "KestraneSetup" / "Random Play Template.txt", c.file);
        testsupport::SimulatedPc pc(temp.path(),
                                    platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
        StationProgram program(pc.services());
        ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);
        pc.clock.advance(100); // power-up runs on its timer
        ASSERT_TRUE(program.powerUp->poweredUp());
        EXPECT_EQ(program.randomPlayer->templateText(), c.expected);
    }
}

// Power-up lists the event manager's kinds; its type button opens that list. The library is
// scanned after power-up, so the jingle pick table starts empty.
TEST(StationWiring, PowerUpListsTheEventKindsAndBuildsTheJingleTable) {
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
    StationProgram program(pc.services());
    ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);
    auto& events = *program.eventManager;
    EXPECT_TRUE(events.specialEventKinds().empty());
    pc.clock.advance(100); // power-up runs on its timer
    ASSERT_TRUE(program.powerUp->poweredUp());
    EXPECT_EQ(program.powerUp->values.specialEventCount, 14);
    ASSERT_EQ(events.specialEventKinds().size(), 14u);
    EXPECT_EQ(events.specialEventKinds().front(), "Audio Event (existing)");
    EXPECT_EQ(events.specialEventKinds().back(), "END GAME");
    events.typeButtonClicked();
    EXPECT_EQ(events.openList(), kestrane::schedules::OpenList::Kinds);
    EXPECT_EQ(program.powerUp->values.jingleCount, 0);
    EXPECT_TRUE(program.picks->jingleTable().empty());
}

} // namespace

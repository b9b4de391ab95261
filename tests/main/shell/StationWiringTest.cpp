#include "main/shell/StationProgram.h"

#include "platform/ClockSetter.h"
#include "platform/ModemPort.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessStarter.h"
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

// The optional services given to the builder are the ones the program runs on: the process
// control above all, which power-up's priority, the setup screen's priority box and the about
// window's affinity use. A fake that records every call stands for the process.
TEST(StationWiring, TheProcessControlGivenIsTheOnePriorityAndAffinityUse) {
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0));
    testsupport::TempDataRoot::writeFile(temp.dataRoot() / "KestraneSetup" / "Affinity.txt",
                                         "6\r\n");
    struct NoRestarts final : kestrane::shell::StationRestarts {
        void restartOnDataRoot(const fs::path&) override {}
    } restarts;
    platform::FakeProcessControl process;
    platform::RecordingProcessStarter starter;
    platform::NoClockSetter clockSetter;
    platform::NoModemPort consolePort;
    auto services = pc.services();
    services.process = &process;
    services.processes = &starter;
    services.clockSetter = &clockSetter;
    services.consolePort = &consolePort;
    services.restarts = &restarts;
    StationProgram program(services);
    EXPECT_EQ(program.services.process, &process);
    EXPECT_EQ(program.services.processes, &starter);
    EXPECT_EQ(program.services.clockSetter, &clockSetter);
    EXPECT_EQ(program.services.consolePort, &consolePort);
    EXPECT_EQ(program.services.restarts, &restarts);
    ASSERT_EQ(program.start(), MainWindowCreation::Outcome::Created);

    // Power-up without "NormalPriority": high.
    pc.clock.advance(100);
    ASSERT_TRUE(program.powerUp->poweredUp());
    ASSERT_GE(process.niceCalls, 1);
    EXPECT_EQ(process.niceValue, -10);
    // The about window's creation applies "Affinity.txt".
    program.modes->SetProcessorAffinity();
    EXPECT_EQ(process.affinityCalls, 1);
    EXPECT_EQ(process.affinity, 6u);
    // "Hi Windows Priority" cleared on the setup screen: normal at once.
    program.modes->priorityClicked();
    EXPECT_EQ(process.niceValue, 0);
}

} // namespace

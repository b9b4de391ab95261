// The console in the station as the one builder makes it: the start-up's choice between the
// interface unit, console operation and the PC's own sound cards, and the console's CTS input
// starting and stopping the station's automation through a fake port's modem lines.

#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;

namespace {

const char* const kLocalCard = "HDA Intel PCH: ALC892 Analog (hw:0,0)";

TEST(ConsoleScenario, TheStartUpChoosesTheUnitTheConsoleOrTheSoundCardsByTheCodecsFound) {
    struct Case {
        const char* name;
        bool unit;
        std::vector<std::string> play;
        std::vector<std::string> record;
        bool defeat;
        bool consoleMode;
        int programDevice;
        int cueDevice;
    };
    const Case cases[] = {
        {"the unit's two codecs: no console test", true, {}, {}, false, false, 1, 0},
        {"one codec and a sound card: console mode",
         false,
         {StationScenario::kCodec1, kLocalCard},
         {kLocalCard, StationScenario::kCodec1},
         false,
         true,
         0,
         1},
        {"the codec alone: console mode on it",
         false,
         {StationScenario::kCodec1},
         {},
         false,
         true,
         0,
         0},
        {"the console defeated: the PC's sound cards",
         false,
         {StationScenario::kCodec1, kLocalCard},
         {},
         true,
         false,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StationScenario::Options o;
        o.unit = c.unit;
        o.playDevices = c.play;
        o.recordDevices = c.record;
        if (c.defeat)
            o.setupFiles = {{"Defeat Zevra console mode.txt", ""}};
        StationScenario s(o);
        s.scanLibrary();
        const auto& startUp = *s.program->consoleStartUp;
        EXPECT_EQ(startUp.modeConsoleAlt(), c.consoleMode);
        EXPECT_EQ(s.audioEngine->waveOut().device(), c.programDevice);
        EXPECT_EQ(s.program->gameChain->output().device(), c.programDevice);
        EXPECT_EQ(s.audioEngine->waveOutQ().device(), c.cueDevice);
        // Console mode plays a little shorter and offers the "SONG" pseudo cart.
        EXPECT_EQ(s.engine->settings.playShortAgain, c.consoleMode ? 100 : 10);
        EXPECT_EQ(s.dirOf("SONG") != 0, c.consoleMode);
        if (c.consoleMode) {
            EXPECT_EQ(s.program->soundCards->recordCardIndex1(), c.record.empty() ? -1 : 1);
        }
    }
}

TEST(ConsoleScenario, TheSavedPositionOpensThatPortOfTheSortedListAndCtsRunsAutomation) {
    testsupport::FakeModemPort port;
    port.ports = {"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyS0", "/dev/ttyS2"};
    StationScenario::Options o;
    o.consolePort = &port;
    o.setupFiles = {{"Zevra Comport.txt", "2\r\n38400\r\n"}};
    StationScenario s(o);
    EXPECT_EQ(port.openDevice, "/dev/ttyS2");
    EXPECT_EQ(port.openBaud, 38400);

    for (const char* cart : {"C1", "C2", "C3"})
        s.addCart(CartSpec(cart, 60.0));
    s.scheduleInCurrentHour({"C1", "C2", "C3"});
    s.scanLibrary();
    ASSERT_FALSE(s.engine->automationOn());

    port.state.clearToSend = true;
    s.advance(200);
    EXPECT_TRUE(s.engine->automationOn()) << "the console asked for automation";
    s.advance(5000);
    EXPECT_NE(s.engine->SchedulePlaying(1), 0);

    port.state.clearToSend = false;
    // Stopped at once or, when a take is busy, by the deferred stop within its 50 ticks.
    for (int waited = 0; waited < 10000 && s.engine->automationOn(); waited += 100)
        s.advance(100);
    EXPECT_FALSE(s.engine->automationOn());
    EXPECT_EQ(s.program->consoleLine->zevraLineStatus(), "0000");
}

TEST(ConsoleScenario, ThePortStaysOpenUntilTheProgramCloses) {
    testsupport::FakeModemPort port;
    port.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    StationScenario::Options o;
    o.consolePort = &port;
    o.setupFiles = {{"Zevra Comport.txt", "1\r\n38400\r\n"}};
    StationScenario s(o);
    s.scanLibrary();
    s.advance(60000);
    ASSERT_EQ(port.openDevice, "/dev/ttyUSB0");

    // The operator's close: the shutdown step shuts the console's port with the unit's, while
    // the program (and the line) still exist.
    s.dialogs.answers.push_back(true);
    ASSERT_TRUE(s.program->closeQuery());
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(s.program->consoleLine->isOpen());
    // The inputs are no longer read: a CTS edge now starts nothing.
    port.state.clearToSend = true;
    s.advance(500);
    EXPECT_EQ(s.program->consoleLine->zevraLineStatus(), "0000");
}

} // namespace

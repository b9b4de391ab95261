// The operator's controls around the interface unit in the station as the one builder makes it:
// the program-source picker, the satellite panel's output pulses, the serial test panel's
// terminal and its port "Set", with the simulated unit on a pseudo-terminal mapped as COM 3.

#include "tests/support/StationScenario.h"

#include "common/CorvexFraming.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

using namespace kestrane;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// A station whose start-up has linked the unit and set its switchers to source 0.
struct UnitStation {
    UnitStation() : s(options()) {
        s.scanLibrary();
        s.advance(500);
        from = s.unit->commands().size();
    }
    static StationScenario::Options options() {
        StationScenario::Options o;
        o.unit = true;
        return o;
    }
    // What the unit was sent since the start-up, keep-alive polls left out.
    Texts sent() const {
        Texts out;
        for (const auto& c : s.unit->commandTexts(from))
            if (c != "!PG ?!")
                out.push_back(c);
        return out;
    }
    std::string lastMessage() const {
        return s.dialogs.shown.empty() ? std::string() : s.dialogs.shown.back().text;
    }

    StationScenario s;
    std::size_t from = 0;
};

TEST(SwitcherControlsScenario, ThePickerPutsTheChosenSourceOnTheAirAndOffTurnsItOff) {
    UnitStation u;
    ASSERT_TRUE(u.s.link->corvexPresent());
    auto& picker = *u.s.program->sourcePicker;
    u.s.setupOptions.sourceTitles[5] = "Network";
    const std::size_t shownBefore = u.s.dialogs.shown.size();

    picker.switcherIndicatorClicked();
    ASSERT_TRUE(picker.shown());
    ASSERT_EQ(picker.lines().size(), 17u);
    EXPECT_EQ(picker.lines()[0], "OFF");
    EXPECT_EQ(picker.lines()[1], "Source 1 name");
    EXPECT_EQ(picker.lines()[5], "Network");
    picker.startSource(5);
    EXPECT_FALSE(picker.shown());
    picker.switcherIndicatorClicked();
    picker.startSource(0);
    u.s.advance(100);
    EXPECT_EQ(u.sent(),
              (Texts{"!PG 05!", "!ST 05+!", "!ST 00-!", "!PG 00!", "!ST 00+!", "!ST 05-!"}))
        << "each change with its tallies";
    // A second click on the indicator closes the picker without a change.
    picker.switcherIndicatorClicked();
    picker.switcherIndicatorClicked();
    EXPECT_FALSE(picker.shown());
    // Outside ball-game mode a double click chooses nothing.
    picker.switcherIndicatorClicked();
    picker.itemDoubleClicked(3);
    u.s.advance(100);
    EXPECT_TRUE(picker.shown());
    EXPECT_EQ(u.sent().size(), 6u);
    EXPECT_EQ(u.s.dialogs.shown.size(), shownBefore);
}

TEST(SwitcherControlsScenario, ThePickerRefusesInASatelliteHourAndWithoutTheUnit) {
    {
        UnitStation u;
        u.s.program->satellite.satActive = 1;
        u.s.program->sourcePicker->switcherIndicatorClicked();
        EXPECT_FALSE(u.s.program->sourcePicker->shown());
        EXPECT_EQ(u.lastMessage().rfind("MESSAGE\n\r\n\rThe source switcher channel can NOT be "
                                        "manually changed when SATELLITE mode is on.",
                                        0),
                  0u);
    }
    {
        StationScenario s;
        s.scanLibrary();
        s.program->sourcePicker->switcherIndicatorClicked();
        EXPECT_FALSE(s.program->sourcePicker->shown());
        ASSERT_FALSE(s.dialogs.shown.empty());
        EXPECT_EQ(s.dialogs.shown.back().text,
                  "Sources are not active if a Corvex is not connected");
    }
}

TEST(SwitcherControlsScenario, TheSatellitePanelsButtonsPulseOutputsTwoToSix) {
    UnitStation u;
    const std::string off = common::corvex::outputCommand(0);
    for (int button = 0; button < 5; ++button) {
        SCOPED_TRACE(button);
        const std::size_t before = u.sent().size();
        u.s.program->satellitePlayer->pulseCue(button);
        u.s.advance(400);
        const Texts sent = u.sent();
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(sent[before], common::corvex::outputCommand(1u << (button + 1)));
        EXPECT_EQ(sent[before + 1], off);
    }
}

TEST(SwitcherControlsScenario, TheTerminalSendsAsTypedAndKeepsTheClosuresWaitingOnThePort) {
    UnitStation u;
    u.s.engine->setStartupComplete();
    // A live-break closure (bank 7, input 5) is on its way when the operator sends.
    u.s.unit->send("CL=710");
    EXPECT_TRUE(u.s.link->sendFromTerminal("!ID!"));
    EXPECT_TRUE(u.s.link->sendFromTerminal("hello"));
    u.s.advance(200);
    EXPECT_NE(u.s.unit->received().find("!ID!hello"), std::string::npos);
    const Texts traffic = u.s.link->trafficLines();
    EXPECT_NE(std::find(traffic.begin(), traffic.end(), "OUT >>> !ID!"), traffic.end());
    EXPECT_NE(std::find(traffic.begin(), traffic.end(), "IN  <<< CL=710"), traffic.end())
        << "the closure behind the Send was taken";
}

TEST(SwitcherControlsScenario, PortSetRefusesAnUnmappedNumberAndSavesOnlyAPortThatOpened) {
    UnitStation u;
    const fs::path saved = u.s.dataRoot() / "KestraneSetup" / "CorvexComport.txt";
    for (const char* box : {"abc", "0", "-2", "7"}) {
        SCOPED_TRACE(box);
        u.s.link->setComPortFromBox(box);
        EXPECT_EQ(u.lastMessage().rfind("Error: port not available", 0), 0u);
        EXPECT_EQ(u.s.link->openPort(), std::optional<int>(3)) << "the unit's port stays open";
        EXPECT_EQ(platform::readTextLines(saved), (Texts{"3"}));
    }
    // A device that is there but is no serial port does not open: the old port comes back.
    const fs::path plain = u.s.root.path() / "not-a-port";
    testsupport::TempDataRoot::writeFile(plain, "");
    u.s.registry.setSerialPortDevice(8, plain);
    u.s.link->setComPortFromBox("8");
    EXPECT_EQ(u.lastMessage(), "Error: port not available");
    EXPECT_EQ(u.s.link->openPort(), std::optional<int>(3));
    EXPECT_EQ(platform::readTextLines(saved), (Texts{"3"}));

    u.s.registry.setSerialPortDevice(4, u.s.unit->device());
    u.s.link->setComPortFromBox(" 4 ");
    EXPECT_EQ(u.s.link->openPort(), std::optional<int>(4));
    EXPECT_EQ(platform::readTextLines(saved), (Texts{"4"}));
    EXPECT_EQ(u.lastMessage(), "MESSAGE\n\r\n\rThe Corvex comport has been saved as number 4 !\n\r"
                               "Please close and then reopen this software to complete\n\rthe "
                               "changes.\n\r\n\r");
}

} // namespace

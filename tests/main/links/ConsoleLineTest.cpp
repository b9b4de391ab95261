// The console line on its own: the fake port's modem lines read every 40 ms on the simulated
// clock, a small system-time timer that processes the latest state on its 40 ms tick, and fakes
// of automation and the phone recorder that record what the inputs asked of them.

#include "main/links/ConsoleLine.h"

#include "platform/Files.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace consolelinetest {

using namespace kestrane::links;
using testsupport::FakeModemPort;

namespace {

using Texts = std::vector<std::string>;

struct Surroundings final : ConsoleSignal, ConsoleAutomation, PhoneRecorder {
    bool changed = false;
    bool started = true;
    bool on = false;
    bool listLoads = true;
    bool stopAllowed = true;
    Texts calls;

    void consoleLineSignalled() override { changed = true; }
    bool startUpFinished() const override { return started; }
    bool automationOn() const override { return on; }
    bool SetupAutomation() override { return listLoads; }
    void StartAutomationNew() override {
        on = true;
        calls.push_back("start");
    }
    bool StopAutomationOK() const override { return stopAllowed; }
    void stopAutomationNow() override {
        on = false;
        calls.push_back("stop");
    }
    void requestDeferredStop() override { calls.push_back("deferred stop"); }
    void startPhoneRecording() override { calls.push_back("record"); }
    void stopAndSavePhoneRecording(const std::string& cart) override {
        calls.push_back("save " + cart);
    }
};

struct Rig {
    // `atOpen`: the inputs as the port reads them when it opens.
    explicit Rig(platform::ModemLines atOpen = {}) {
        port.state = atOpen;
        port.ports = {"/dev/ttyS1", "/dev/ttyS0"};
        testsupport::TempDataRoot::writeFile(temp.path() / "Zevra Comport.txt", "0\r\n38400\r\n");
        line.openAtStart();
        sysTimer = clock.createTimer("tmrSysTenths", 40, [this] {
            if (s.changed) {
                s.changed = false;
                line.ProcessZevraCommands();
            }
        });
        sysTimer->setEnabled(true);
    }
    // The lines set now and left for the next reads.
    void set(bool dsr, bool cts) {
        port.state.dataSetReady = dsr;
        port.state.clearToSend = cts;
        clock.advance(100);
    }

    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 16, 10, 0)};
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    FakeModemPort port;
    Surroundings s;
    ConsoleLine line{{s, s, s, log}, temp.path(), port, clock, dialogs};
    std::unique_ptr<platform::Timer> sysTimer;
};

TEST(ConsoleLine, CtsStartsAndStopsAutomationOnItsEdges) {
    struct Step {
        bool cts;
        bool automationBefore; // an operator started or stopped automation meanwhile
        bool stopAllowed;
        Texts calls; // what this step asked
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"up starts, down stops", {{true, false, true, {"start"}}, {false, true, true, {"stop"}}}},
        {"up while automation runs: no second start; down stops it",
         {{true, true, true, {}}, {false, true, true, {"stop"}}}},
        {"down without up: nothing", {{false, true, true, {}}}},
        {"down when a stop must wait: the deferred stop",
         {{true, false, true, {"start"}}, {false, true, false, {"deferred stop"}}}},
        {"down after the operator stopped: nothing",
         {{true, false, true, {"start"}}, {false, false, true, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        for (const auto& step : c.steps) {
            r.s.on = step.automationBefore;
            r.s.stopAllowed = step.stopAllowed;
            r.s.calls.clear();
            r.set(false, step.cts);
            EXPECT_EQ(r.s.calls, step.calls);
            // A level that stays asks nothing more.
            r.s.calls.clear();
            r.clock.advance(400);
            EXPECT_TRUE(r.s.calls.empty());
        }
    }
}

TEST(ConsoleLine, DsrRecordsOnceAndSavesTheTakeSilentlyWhenItFalls) {
    Rig r;
    r.set(true, false);
    r.set(true, false);
    EXPECT_EQ(r.s.calls, (Texts{"record"}));
    EXPECT_TRUE(r.line.phoneRecording());
    r.set(false, false);
    EXPECT_EQ(r.s.calls, (Texts{"record", "save ZTEMPREC"}));
    EXPECT_TRUE(r.dialogs.shown.empty());
    r.set(false, false);
    EXPECT_EQ(r.s.calls.size(), 2u);
}

TEST(ConsoleLine, AnInputThatTogglesBackBetweenTwoReadsCausesNothing) {
    Rig r;
    r.clock.advance(40);
    // Up and down again within one read period.
    r.port.state.clearToSend = true;
    r.clock.advance(10);
    r.port.state.clearToSend = false;
    r.clock.advance(200);
    EXPECT_TRUE(r.s.calls.empty());
    EXPECT_EQ(r.line.zevraLineStatus(), "0000");
}

TEST(ConsoleLine, TheStatusFollowsEachInputAndCarrierAndRingOnlyShow) {
    Rig r;
    r.port.state = {true, false, false, true};
    r.clock.advance(100);
    EXPECT_EQ(r.line.zevraLineStatus(), "1001");
    EXPECT_TRUE(r.line.carrierDetect());
    EXPECT_TRUE(r.line.ring());
    EXPECT_TRUE(r.s.calls.empty());
    r.port.state = {false, true, true, false};
    r.clock.advance(100);
    EXPECT_EQ(r.line.zevraLineStatus(), "0110");
    EXPECT_EQ(r.s.calls, (Texts{"record", "start"}));
}

// Inputs already on when the port opens are where they stand: the lamps show them and nothing
// acts; each acts once it has been off, and the others act on their own changes meanwhile.
TEST(ConsoleLine, InputsOnWhenThePortOpensActOnlyOnceTheyHaveBeenOff) {
    Rig r({true, true, true, false});
    EXPECT_EQ(r.line.zevraLineStatus(), "1110");
    r.clock.advance(400);
    EXPECT_TRUE(r.s.calls.empty());
    EXPECT_FALSE(r.line.automationRequested());
    ASSERT_EQ(r.log.entries.size(), 1u);
    EXPECT_EQ(r.log.entries[0].message,
              "The console's inputs Carrier detect, Data Set Ready, Clear to Send were on when "
              "its port opened: they act at their next change");

    // CTS falls: it never rose, so nothing stops; DSR, still on since the open, asks nothing.
    r.set(true, false);
    EXPECT_TRUE(r.s.calls.empty());
    r.set(true, true);
    EXPECT_EQ(r.s.calls, (Texts{"start"}));
    r.set(false, true);
    r.set(true, true);
    EXPECT_EQ(r.s.calls, (Texts{"start", "record"}));
}

// Changes that come before the start-up has finished ask nothing then; once it has, the latest
// state is acted on, once.
TEST(ConsoleLine, NothingActsBeforeTheStartUpHasFinished) {
    Rig r;
    r.s.started = false;
    r.set(true, true);
    r.clock.advance(2000);
    EXPECT_TRUE(r.s.calls.empty());
    EXPECT_EQ(r.line.zevraLineStatus(), "0110");
    r.s.started = true;
    r.clock.advance(200);
    EXPECT_EQ(r.s.calls, (Texts{"record", "start"}));
    r.clock.advance(400);
    EXPECT_EQ(r.s.calls.size(), 2u);
}

TEST(ConsoleLine, TheSavedPositionNamesThePortInTheSortedListAndSetSavesOnlyAnOpenPort) {
    Rig r;
    EXPECT_EQ(r.line.ports(), (Texts{"/dev/ttyS0", "/dev/ttyS1"}));
    EXPECT_EQ(r.port.openDevice, "/dev/ttyS0");
    const auto file = r.temp.path() / "Zevra Comport.txt";

    struct Case {
        int selected;
        const char* baud;
        Texts messages;
        Texts saved;
    };
    r.port.refuse = {"/dev/ttyS0"};
    const Case cases[] = {
        {1,
         "x9600",
         {"Error: incorrect baud rate.\r\n\r\n Typical = 2400,..., 9600, 19200, 28800, 38400",
          "Com port not set due to Error"},
         {"0", "38400"}},
        {5,
         "9600",
         {"Error: incorrect port number", "Com port not set due to Error"},
         {"0", "38400"}},
        {0, "9600", {"Error: designated port not available"}, {"0", "38400"}},
        {1, "19200", {}, {"1", "19200"}},
    };
    for (const auto& c : cases) {
        r.dialogs.shown.clear();
        r.line.setPort(c.selected, c.baud);
        Texts messages;
        for (const auto& m : r.dialogs.shown)
            messages.push_back(m.text);
        EXPECT_EQ(messages, c.messages) << c.selected << " " << c.baud;
        EXPECT_EQ(platform::readTextLines(file), c.saved);
    }
    EXPECT_EQ(r.port.openDevice, "/dev/ttyS1");
    EXPECT_EQ(r.port.openBaud, 19200);
}

TEST(ConsoleLine, TheTerminalSendsAsTypedAndKeepsAtMost500Lines) {
    Rig r;
    EXPECT_TRUE(r.line.send("AT\r"));
    EXPECT_EQ(r.port.written, "AT\r");
    std::string many;
    for (int i = 0; i < 501; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    r.port.incoming = many;
    r.clock.advance(40);
    EXPECT_GT(r.line.terminal().size(), 500u);
    r.port.incoming = "next";
    r.clock.advance(40);
    EXPECT_EQ(r.line.terminal(), (Texts{"next"}));
    r.line.setRequestToSend(true);
    r.line.setDataTerminalReady(true);
    EXPECT_TRUE(r.port.rts);
    EXPECT_TRUE(r.port.dtr);
    r.line.closePort();
    EXPECT_FALSE(r.line.send("x"));
}

} // namespace

} // namespace consolelinetest

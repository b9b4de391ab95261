// The serial port on a pseudo-terminal: the simulated unit's terminal is a device like any COM
// port, and the simulated clock drives the port's poll.

#include "platform/SerialPort.h"
#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

struct PortRig {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 10, 0)};
    testsupport::SimulatedUnit unit{clock, clock};
    platform::SerialPort port{clock, "test port"};
    std::string received;
    int deliveries = 0;

    PortRig() {
        port.setDataHandler([this](std::string_view bytes) {
            received.append(bytes);
            ++deliveries;
        });
    }
};

TEST(SerialPort, WritesReachTheDeviceAndReceivedBytesArriveOnThePoll) {
    PortRig r;
    std::string error;
    ASSERT_TRUE(r.port.open(r.unit.device(), 38400, &error)) << error;
    EXPECT_TRUE(r.port.isOpen());
    EXPECT_EQ(r.port.baud(), 38400);

    EXPECT_TRUE(r.port.write("!PG ?!"));
    EXPECT_EQ(r.received, "");
    // The unit reads the command at its poll and answers at once; the port hands the answer
    // over at its own next poll, in one piece.
    r.clock.advance(2 * platform::SerialPort::kPollMs);
    EXPECT_EQ(r.unit.commandTexts(), std::vector<std::string>{"!PG ?!"});
    EXPECT_EQ(r.received, "PG=00\n\r");
    EXPECT_EQ(r.deliveries, 1);
    r.clock.advance(100);
    EXPECT_EQ(r.deliveries, 1);
}

TEST(SerialPort, AClosedPortNeitherWritesNorDelivers) {
    PortRig r;
    ASSERT_TRUE(r.port.open(r.unit.device(), 38400));
    r.port.close();
    EXPECT_FALSE(r.port.isOpen());
    EXPECT_FALSE(r.port.write("!PG ?!"));
    r.unit.send("CL=180");
    r.clock.advance(100);
    EXPECT_EQ(r.received, "");
    EXPECT_TRUE(r.unit.commands().empty());
}

TEST(SerialPort, OpeningDropsWhatWaitedAndFlushDropsWhatArrived) {
    PortRig r;
    // Bytes the device held before the port was opened are no answer to anything sent now.
    ASSERT_TRUE(r.port.open(r.unit.device(), 38400));
    r.port.close();
    r.unit.send("PG=07");
    ASSERT_TRUE(r.port.open(r.unit.device(), 38400));
    r.clock.advance(20);
    EXPECT_EQ(r.received, "");

    r.unit.send("CL=180");
    r.port.flushInput();
    r.clock.advance(20);
    EXPECT_EQ(r.received, "");
    r.unit.send("SL=A");
    r.clock.advance(20);
    EXPECT_EQ(r.received, "SL=A\n\r");
}

// A device that goes away under the open port (an adapter pulled out; here the terminal's
// other end closed): the port closes itself at its next poll and says so once, so no dead
// descriptor is polled for ever; the device back, the port opens on it again.
TEST(SerialPort, ADeviceThatGoesAwayClosesThePortAndSaysSoOnce) {
    PortRig r;
    std::vector<std::string> failures;
    r.port.setFailureHandler([&](const std::string& why) { failures.push_back(why); });
    ASSERT_TRUE(r.port.open(r.unit.device(), 38400));
    const std::string device = r.unit.device().string();

    r.unit.unplug();
    r.clock.advance(platform::SerialPort::kPollMs);
    EXPECT_FALSE(r.port.isOpen());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], device + ": the device hung up");
    r.clock.advance(1000);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(r.port.write("!PG ?!"));

    r.unit.plugIn();
    ASSERT_TRUE(r.port.open(r.unit.device(), 38400));
    EXPECT_TRUE(r.port.write("!PG ?!"));
    r.clock.advance(2 * platform::SerialPort::kPollMs);
    EXPECT_EQ(r.received, "PG=00\n\r");

    // A write that meets the hang-up before a poll does finds it as well.
    r.unit.unplug();
    EXPECT_FALSE(r.port.write("!PG ?!"));
    EXPECT_FALSE(r.port.isOpen());
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[1].find("write: "), std::string::npos) << failures[1];
}

TEST(SerialPort, DevicesThatCannotBeOpenedSayWhy) {
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10, 0));
    platform::SerialPort port(clock, "test port");
    std::string error;
    EXPECT_FALSE(port.open(temp.path() / "no-such-port", 38400, &error));
    EXPECT_NE(error.find("no-such-port"), std::string::npos) << error;

    // A plain file is no serial device.
    testsupport::TempDataRoot::writeFile(temp.path() / "plain", "x");
    error.clear();
    EXPECT_FALSE(port.open(temp.path() / "plain", 38400, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(port.isOpen());

    testsupport::SimulatedUnit unit(clock, clock);
    error.clear();
    EXPECT_FALSE(port.open(unit.device(), 28800, &error));
    EXPECT_EQ(error, "not a baud rate: 28800");
    EXPECT_TRUE(platform::isStandardBaudRate(9600));
    EXPECT_FALSE(platform::isStandardBaudRate(28800));
}

} // namespace

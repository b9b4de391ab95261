// The RDS and streaming outputs as the built program runs them: the interface unit's link sets
// their ports up when it finds the unit, every play the event log logs reaches the files and the
// ports, and the program switcher shows the call letters through them.

#include "platform/Files.h"
#include "tests/support/Bytes.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

namespace {

using testsupport::StationScenario;
namespace fs = std::filesystem;

using testsupport::fileText;

// A station with the interface unit on COM 3 and the streaming port on a pseudo-terminal as
// COM 4; cart 10003 is "Blue Sky" by "The Band [12]", 03:25.5. The unit has been found.
class NowPlayingStation {
public:
    NowPlayingStation(const std::string& rdsSetup, const std::vector<std::string>& markers)
        : s(options()) {
        s.registry.setSerialPortDevice(4, streaming.device());
        s.addCart(testsupport::CartSpec("10003", 1.0));
        const fs::path services = s.dataRoot() / "Streaming Services";
        testsupport::TempDataRoot::writeFile(services / "RDS Encoder Comport Setup.txt", rdsSetup);
        testsupport::TempDataRoot::writeFile(services / "Streaming Comport Setup.txt",
                                             "4\r\n9600\r\n");
        for (const auto& m : markers)
            testsupport::TempDataRoot::writeFile(services / m, "");
        s.setupOptions.callletterbox = "wkst";
        s.program->applyNowPlayingSettings(kestrane::shell::PowerUpValues{});
        s.scanLibrary();
        for (int i = 0; i < 1000 && !s.link->corvexPresent(); ++i)
            s.advance(10);
        EXPECT_TRUE(s.link->corvexPresent());
        const int d = s.dirOf("10003");
        EXPECT_GT(d, 0);
        s.directory[d].Title = "Blue Sky";
        s.directory[d].Text = "The Band [12]";
        s.directory[d].Runtime = "03:25.5";
    }
    static StationScenario::Options options() {
        StationScenario::Options o;
        o.unit = true;
        return o;
    }
    fs::path services() const { return s.dataRoot() / "Streaming Services"; }
    void play() { s.eventLog->UpdateEventLog("", "10003", "", "", ""); }

    testsupport::PseudoTerminal streaming;
    StationScenario s;
};

TEST(NowPlayingScenario, APlayReachesTheFilesAndTheStreamingPort) {
    NowPlayingStation n("3\r\n9600\r\n", {"Format 1 enabled.txt"});
    // The RDS setup names the unit's own port: nothing is opened on it.
    EXPECT_FALSE(n.s.program->nowPlayingOutputs->rdsPortReady());
    EXPECT_EQ(n.s.program->nowPlayingOutputs->rdsStatus(), "Error: RBDS assigned to Corvex port!");
    ASSERT_TRUE(n.s.program->nowPlayingOutputs->streamingPortReady());
    const std::size_t unitBytes = n.s.unit->received().size();
    n.streaming.take();

    n.play();
    const std::string text = "Blue Sky   The Band";
    EXPECT_EQ(fileText(n.services() / "RDS Text (64).txt"),
              text + std::string(63 - text.size(), ' '));
    EXPECT_EQ(fileText(n.services() / "Format 1.txt"), "^Blue Sky~The Band~03:25~M~10003|\r\n");
    EXPECT_EQ(fileText(n.services() / "Format 2.txt"), "M|3:25|Blue Sky|The Band\r\n");
    EXPECT_EQ(fileText(n.services() / "Format 3.txt"), "^The Band~Blue Sky~03:25~M~10003|\r\n");
    EXPECT_EQ(fileText(n.services() / "Format 6.txt"), "Song~The Band~Blue Sky~~~206\r\n");
    EXPECT_EQ(n.streaming.take(), "^Blue Sky~The Band~03:25~M~10003|\r");
    EXPECT_EQ(n.s.unit->received().size(), unitBytes) << "the unit's port heard nothing of it";

    // A system message leaves the RDS and streaming outputs alone but empties Format 6.
    n.s.eventLog->UpdateEventLog("X", "TEST", "A system note", "", "note");
    EXPECT_EQ(fileText(n.services() / "Format 6.txt"), "empty~~~~~\r\n");
    EXPECT_EQ(fileText(n.services() / "RDS Text (all).txt"), text);
    EXPECT_EQ(fileText(n.services() / "Format 1.txt"), "^Blue Sky~The Band~03:25~M~10003|\r\n");
    EXPECT_EQ(n.streaming.take(), "");
}

TEST(NowPlayingScenario, ALiveSourceShowsTheCallLettersAndShutdownClosesThePorts) {
    NowPlayingStation n("3\r\n9600\r\n", {"Format 1 enabled.txt", "Format 2 enabled.txt"});
    n.streaming.take();
    n.s.link->SetPgmSwitcher(5);
    EXPECT_EQ(fileText(n.services() / "RDS Text (all).txt"), "WKST");
    EXPECT_EQ(n.streaming.take(), "^~~~O~|\rO|||\r\n");
    n.s.link->closeSerialPorts();
    EXPECT_FALSE(n.s.program->nowPlayingOutputs->streamingPortReady());
    n.play();
    EXPECT_EQ(n.streaming.take(), "");
}

} // namespace

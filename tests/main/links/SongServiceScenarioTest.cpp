// The song service as the built program runs it: power-up reads "Tune Genie.txt", a play of a
// song logged by the event log leaves its request waiting, the main clock sends it with libcurl
// to an HTTP server on the loopback interface, and the answer comes back to the GUI thread.

#include "main/shell/StationProgram.h"

#include "common/CartFileName.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <QByteArray>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace songservicescenariotest {

namespace {

using kestrane::shell::MainWindowCreation;
using kestrane::shell::StationProgram;
using testsupport::LoopbackHttpServer;
namespace fs = std::filesystem;

// The GUI thread's event loop, which the HTTP client's answers are posted to.
QCoreApplication& application() {
    // QCoreApplication refers to argc and argv for its whole life, so these are static rather than
    // locals that would be gone after the first call.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Made once for the test program and kept: Qt allows one per process.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

// The main program on the simulated clock, started on a station PC whose data root holds cart
// 10003 "Blue Sky" by "The Band [12]" (03:25.5) and the song service's files.
class Station {
public:
    // The files are written first and the program is started last, because power-up reads the song
    // service's files and the library. The service's ini file lies on the system drive, outside
    // the data root.
    Station(const std::string& tuneGenie, const std::string& serviceIni)
        : machine(temp.path(), platform::SimulatedClock::localDateTime(2014, 3, 5, 10, 19, 0)) {
        application();
        const fs::path root = temp.dataRoot();
        for (const char* folder : {"KestraneSetup", "KestraneLogs", "Library"})
            fs::create_directories(root / folder);
        testsupport::TempDataRoot::writeFile(root / "Streaming Services" / "Tune Genie.txt",
                                             tuneGenie);
        testsupport::TempDataRoot::writeFile(temp.systemDrive() / "Velmora" / "songservice.ini",
                                             serviceIni);
        kestrane::library::DirectoryInfo e;
        e.Cart = "10003";
        e.Title = "Blue Sky";
        e.Text = "The Band [12]";
        e.Runtime = "03:25.5";
        e.Intro = "00.0";
        e.Extro = "00.0";
        e.Type = "M";
        e.StartDate = std::to_string(common::kDefaultStartDay);
        e.KillDate = std::to_string(common::kDefaultKillDay);
        e.Flag = "0";
        e.Path = (root / "Library" / "cart.wav").string();
        // The entry reaches the library through the WAV's file name, which is built from the
        // fields above. The title, artist and runtime expected in the requests come from there.
        testsupport::writeToneWav(root / "Library" / common::DirinfoToFilename(e), {});

        program = std::make_unique<StationProgram>(machine.services());
        EXPECT_EQ(program->start(), MainWindowCreation::Outcome::Created);
        // Start-up runs on simulated time, so the clock is stepped until it reports the end. The
        // limit of 200 steps of 100 ms, 20 simulated seconds, turns a start-up that never ends
        // into a failed check instead of an endless loop.
        for (int i = 0; i < 200 && !program->powerUp->startUpFinished(); ++i)
            clock.advance(100);
        EXPECT_TRUE(program->powerUp->startUpFinished());
    }
    ~Station() { program.reset(); }

    // Brings the clock to hh:mm:ss.000 of the same day.
    void timeIs(int hour, int minute, int second) {
        // The clock only moves forward: a time already past fails the check and leaves it alone.
        // From 10:19:03.200 to 10:19:45 the step is 45000 - 3200 = 41800 ms, so the milliseconds
        // land on zero.
        const auto now = clock.localTime();
        const std::int64_t ms =
            ((hour * 60 + minute) * 60 + second) * 1000LL -
            (((now.hour * 60 + now.minute) * 60 + now.second) * 1000LL + now.millisecond);
        ASSERT_GE(ms, 0);
        clock.advance(ms);
    }
    // A play of the cart, as the players log it.
    void play(const std::string& cart = "10003") {
        // Only the cart number is given, yet the request carries title and artist, so these are
        // looked up from the library.
        program->eventLog->UpdateEventLog("", cart, "", "", "");
    }
    kestrane::links::SongService& service() { return *program->songService; }
    // Lets the GUI thread's event loop deliver what the HTTP client posted, until `done` or
    // a generous deadline.
    template <typename Done> bool deliverUntil(Done done) {
        // The HTTP exchange runs in real time, so the deadline is taken from the steady clock. The
        // simulated clock stands still in this loop, and no further ticks happen.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::yield();
        }
        return true;
    }
    // This is also true at once when no request is running, so the tests first wait until the
    // server has seen the request.
    bool answered() {
        return deliverUntil([&] { return !program->songServiceHttp->busy(); });
    }

    // Declaration order carries the lifetimes: the machine is built on the temporary folder, the
    // clock is a reference into the machine, and the program, which uses the machine's services,
    // comes last and so is destroyed first.
    testsupport::TempDataRoot temp;
    testsupport::SimulatedPc machine;
    platform::SimulatedClock& clock = machine.clock;
    std::unique_ptr<StationProgram> program;
};

// Both hosts name the same server, so a test tells the accounts apart by station and credentials.
// Extra lines land in the [SongService] section, as CaFile does below.
std::string serviceIni(const std::string& host, const std::string& extra = "") {
    return "[SongService]\r\nHost=" + host + "\r\nTestHost=" + host +
           "\r\nTestStation=VLMR\r\nTestUser=velmora\r\nTestPassword=q7vent2x\r\nTestSource=R\r\n" +
           extra;
}

std::string basic(const std::string& user, const std::string& password) {
    return "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

TEST(SongServiceScenario, APlayedSongIsReportedOnTheTwentiethTick) {
    LoopbackHttpServer server({false, 200, "Song inserted"});
    Station s("abcd\r\nuser2\r\nsecret3\r\nR\r\n", serviceIni(server.base()));
    s.timeIs(10, 19, 45);
    s.play();
    s.clock.advance(1900); // 19 ticks: still waiting
    EXPECT_FALSE(s.service().waitingRequest().empty());
    EXPECT_FALSE(s.program->songServiceHttp->busy());
    EXPECT_EQ(s.service().status(), "Looking for data...");
    s.clock.advance(100);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(s.answered());
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.version, "HTTP/1.0");
    // The station was lower case in the file. Length is 3 * 60 + 25 = 205 with the half second
    // dropped, "[12]" is cut from the artist, and the colons of the time are sent as %3A.
    EXPECT_EQ(request.target,
              "/m2g-web/ws/InsertSong?stationId=ABCD&songName=Blue%20Sky&artistName=The%20Band"
              "&timestamp=2014-03-05%3A10%3A19%3A45&length=205&source=R");
    EXPECT_EQ(request.header("Authorization"), basic("user2", "secret3"));
    EXPECT_EQ(s.service().status(), "Accepted = Song inserted");
    // The event log was not told, and holds no password.
    const auto plain = platform::readFile(s.temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->find("secret3"), std::string::npos);
}

TEST(SongServiceScenario, TwoSongsASecondApartSendTheSecondOnly) {
    LoopbackHttpServer server;
    Station s("ABCD\r\nuser2\r\nsecret3\r\nR\r\n", serviceIni(server.base()));
    s.play();
    s.clock.advance(1000);
    s.program->eventLog->UpdateEventLog("M", "10004", "Red Rain", "", "");
    // The second song has replaced the first before its twentieth tick. These 2 seconds get it
    // sent, and the 5 more below show that nothing follows.
    s.clock.advance(2000);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(s.answered());
    s.clock.advance(5000);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].target.find("songName=Red%20Rain"), std::string::npos);
}

TEST(SongServiceScenario, NothingIsSentWithoutAPasswordAndTestModeUsesTheTestAccount) {
    {
        LoopbackHttpServer server;
        // The password and source lines are absent. The play then leaves no waiting request at
        // all, rather than one that fails on sending.
        Station s("ABCD\r\nuser2\r\n", serviceIni(server.base()));
        s.play();
        s.clock.advance(5000);
        EXPECT_TRUE(s.service().waitingRequest().empty());
        EXPECT_FALSE(s.program->songServiceHttp->busy());
        EXPECT_TRUE(server.requests().empty());
    }
    {
        LoopbackHttpServer server;
        // The word "test" in place of a station switches to test mode; station, user and source
        // then come from the ini file's Test keys.
        Station s("test\r\n", serviceIni(server.base()));
        s.play();
        s.clock.advance(2000);
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(s.answered());
        const auto request = server.requests().at(0);
        EXPECT_EQ(request.target.rfind("/m2g-web/ws/InsertSong?stationId=VLMR&", 0), 0u);
        EXPECT_NE(request.target.find("&source=R"), std::string::npos);
        EXPECT_EQ(request.header("Authorization"), basic("velmora", "q7vent2x"));
    }
}

TEST(SongServiceScenario, AStoppedServerIsNoInternetConnection) {
    std::string base;
    {
        // A server made only to be destroyed gives an address where nobody listens any more, so
        // connecting fails.
        LoopbackHttpServer gone;
        base = gone.base();
    }
    Station s("ABCD\r\nuser2\r\nsecret3\r\nR\r\n", serviceIni(base));
    s.play();
    s.clock.advance(2000);
    ASSERT_TRUE(s.deliverUntil([&] { return s.service().status().rfind("Error", 0) == 0; }));
    EXPECT_EQ(s.service().status(), "Error = no internet connection");
}

TEST(SongServiceScenario, TheClockTicksOnWhileTheServerDelays) {
    LoopbackHttpServer server;
    server.hold();
    Station s("ABCD\r\nuser2\r\nsecret3\r\nR\r\n", serviceIni(server.base()));
    s.play();
    s.clock.advance(2000);
    ASSERT_TRUE(server.waitForRequests(1));
    const auto ticks = s.program->clockTimers->mainClockTicks();
    s.clock.advance(5000);
    // 5000 ms at 100 ms a tick are 50 ticks, all run while the request is still open, so sending
    // does not block the main clock.
    EXPECT_EQ(s.program->clockTimers->mainClockTicks(), ticks + 50);
    EXPECT_TRUE(s.program->songServiceHttp->busy());
    // A song logged meanwhile waits for the next round.
    s.play();
    // Twenty ticks pass, enough to send, but the held request keeps the client busy and the new
    // one goes on waiting. After the release it goes out within the next 2 seconds.
    s.clock.advance(2000);
    EXPECT_EQ(server.requests().size(), 1u);
    server.release();
    ASSERT_TRUE(s.answered());
    EXPECT_EQ(s.service().status(), "Accepted = OK");
    s.clock.advance(2000);
    EXPECT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(s.answered());
}

TEST(SongServiceScenario, ASelfSignedServerIsRefusedUnlessItsCertificateIsTrusted) {
    LoopbackHttpServer server({true, 200, "OK"});
    {
        Station s("ABCD\r\nuser2\r\nsecret3\r\nR\r\n", serviceIni(server.base()));
        s.play();
        s.clock.advance(2000);
        // The client gives up during the TLS handshake, before any HTTP is sent, so there is a
        // refusal to wait for and no request.
        ASSERT_TRUE(server.waitForRefusals(1));
        ASSERT_TRUE(s.answered());
        EXPECT_TRUE(server.requests().empty()) << "no request, no password, went out";
        // The status is the same as for a stopped server; lastFailure is what names the
        // certificate.
        EXPECT_EQ(s.service().status(), "Error = no internet connection");
        EXPECT_NE(s.service().lastFailure().find("certificate"), std::string::npos)
            << s.service().lastFailure();
    }
    {
        // Trusted, the same server is accepted: the refusal was the verification's.
        Station s(
            "ABCD\r\nuser2\r\nsecret3\r\nR\r\n",
            serviceIni(server.base(), "CaFile=" + server.certificateFile().string() + "\r\n"));
        s.play();
        s.clock.advance(2000);
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(s.answered());
        EXPECT_EQ(s.service().status(), "Accepted = OK");
    }
}

} // namespace

} // namespace songservicescenariotest

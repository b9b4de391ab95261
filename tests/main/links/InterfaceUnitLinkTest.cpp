// The interface unit's link on its own: the link with small fakes of the station parts it
// reaches, the simulated unit on a pseudo-terminal, and a main clock that calls the link's
// tasks in the main clock's order on the simulated clock.

#include "main/links/InterfaceUnitLink.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ClosureStandIns.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace interfaceunitlinktest {

using namespace kestrane::links;
using testsupport::SimulatedUnit;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

const char* const kCodec = "Speakers (USB Audio CODEC )";

// The station parts the link reaches, as fakes that record what the link asks of them.
struct Surroundings final : StartUpProgress,
                            UnitSoundSetUp,
                            NowPlayingPorts,
                            SourceEventClaim,
                            LinkStartDelay,
                            BallGame,
                            EventLogOutputs,
                            ClosureView {
    Texts startUp;
    Texts devices{kCodec, kCodec};
    int localSetUps = 0, soundCardSetUps = 0, sensorReports = 0;
    int portsOpened = 0, portsClosed = 0, callLetters = 0;
    bool linkStartRequested = false;
    std::optional<int> sourceEvent;
    bool linerHold = false, modeA = false, modeB = false, playersFinished = true;
    int gameSource = 0;
    Texts hints;
    InterfaceUnitLink* link = nullptr;

    void add(const std::string& line) override { startUp.push_back(line); }
    std::vector<std::string> playDeviceNames() const override { return devices; }
    bool consoleMode() const override { return false; }
    bool TestForAndSetupForZevraConsole() override { return false; }
    void SetupForLocalSoundCards() override { ++localSetUps; }
    void SetupSoundCards() override {
        ++soundCardSetUps;
        link->zeroSwitchers();
    }
    void silenceSensorReported() override { ++sensorReports; }
    void openPorts() override { ++portsOpened; }
    void closePorts() override { ++portsClosed; }
    std::optional<int> sourceEventChannel() const override { return sourceEvent; }
    void requestLinkStart() override { linkStartRequested = true; }
    bool gameModeA() const override { return modeA; }
    bool gameModeB() const override { return modeB; }
    int gameChannel() const override { return gameSource; }
    void setGameChannel(int source) override { gameSource = source; }
    bool gameClosuresOn() const override { return false; }
    bool gameLinerHold() const override { return linerHold; }
    bool gamePlayersFinished() const override { return playersFinished; }
    void startGameFromClosure() override {}
    void gameBreakButton() override {}
    void autoButtonFromClosure() override {}
    void gameButtonFromClosure() override {}
    void stopGameFromClosure(bool) override {}
    void RBDSOut(const std::string& mode, const std::string&, const std::string&,
                 const std::string&, const std::string&, const std::string&) override {
        if (mode == "callletters")
            ++callLetters;
    }
    void showHint(const std::string& t) override { hints.push_back(t); }

    bool startUpHas(const std::string& line) const {
        return std::find(startUp.begin(), startUp.end(), line) != startUp.end();
    }
};

// What the link shows, recorded.
struct View final : InterfaceUnitView {
    bool panel = false;
    std::function<void(const std::string&)> onStatus;
    Texts traffic, decoded, recorderSwitcher, status;
    int trafficUpdates = 0; // calls of trafficAdded: the panel's redraws
    std::vector<LinkStatus> links;
    bool trafficPanelShown() const override { return panel; }
    void trafficAdded(const std::vector<std::string>& lines) override {
        ++trafficUpdates;
        traffic.insert(traffic.end(), lines.begin(), lines.end());
    }
    void decodedAdded(const std::vector<std::string>& lines) override {
        decoded.insert(decoded.end(), lines.begin(), lines.end());
    }
    void trafficCleared() override {
        traffic.clear();
        decoded.clear();
    }
    void showRecorderSwitcher(const std::string& s) override { recorderSwitcher.push_back(s); }
    void showStatusText(const std::string& t) override {
        status.push_back(t);
        if (onStatus)
            onStatus(t);
    }
    void showLinkStatus(const LinkStatus& s) override { links.push_back(s); }
};

struct Rig {
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 10, 0)};
    platform::Registry registry{temp.path() / "registry.ini"};
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    SimulatedUnit unit{clock, clock};
    Surroundings s;
    testsupport::NoClosureRecorder recorder;
    testsupport::NoLinerPlayer liners;
    testsupport::NoProgramMute mute;
    testsupport::NoTimeMark timeMark;
    struct NoAutomation final : ClosureAutomation, SatelliteHour {
        void StartBreak() override {}
        void GoToNextEvent() override {}
        void LivePlay() override {}
        bool satActive() const override { return false; }
        int satChannel() const override { return 0; }
    } automation;
    ClosureActions closures{
        ClosurePorts{automation, automation, recorder, s, liners, mute, timeMark}, log};
    SecondPort second{clock, registry, dialogs, setup() / "Comport Two.txt"};
    InterfaceUnitLink link{InterfaceUnitLink::Ports{log, s, s, s, s, s, s, s, closures, second},
                           InterfaceUnitLink::Places{setup()},
                           clock,
                           clock,
                           registry,
                           dialogs};
    View view;
    std::unique_ptr<platform::Timer> mainClock;
    int linkStartTicks = -1;
    int ticks = 0;

    explicit Rig(int unitPort = 3) {
        fs::create_directories(setup());
        unit.mapAs(registry, unitPort, temp.path() / "nowhere");
        s.link = &link;
        link.attachView(view);
        closures.attachView(s);
        // The main clock's calls, in its order: the link start 30 ticks after it was asked
        // for, the status labels, the port test and search, the keep-alive, the port labels.
        mainClock = clock.createTimer("tmrClock", 100, [this] {
            ++ticks;
            if (s.linkStartRequested) {
                s.linkStartRequested = false;
                linkStartTicks = 0;
            }
            if (linkStartTicks >= 0 && ++linkStartTicks >= 30) {
                linkStartTicks = -1;
                link.linkStart();
            }
            link.statusTick();
            link.presenceTick();
            link.keepAliveTick();
            link.portLabelsTick();
        });
        mainClock->setEnabled(true);
    }

    fs::path setup() const { return temp.path() / "KestraneSetup"; }
    void savePort(const std::string& line) {
        testsupport::TempDataRoot::writeFile(setup() / "CorvexComport.txt", line + "\r\n");
    }
    // Advances in 10 ms steps until `done` holds; false when `limitMs` passed first.
    template <typename F> bool advanceUntil(F done, std::int64_t limitMs = 60000) {
        for (std::int64_t t = 0; t < limitMs; t += 10) {
            if (done())
                return true;
            clock.advance(10);
        }
        return done();
    }
    // Linked on the saved port and past the link start.
    void linkUp() {
        savePort("3");
        link.startLink();
        ASSERT_TRUE(advanceUntil([&] { return link.corvexRS232Connected(); }, 2000));
        ASSERT_TRUE(advanceUntil([&] { return unit.count("!RS 00!") > 0; }, 5000));
        // The unit's answers to the link start have come in.
        clock.advance(50);
    }
    // Commands the unit received from `from` on, without the keep-alive's polls.
    Texts sentSince(std::size_t from) const {
        Texts out;
        for (const auto& c : unit.commandTexts(from))
            if (c != "!PG ?!")
                out.push_back(c);
        return out;
    }
};

TEST(InterfaceUnitLink, StartsOnTheUnitsTwoCodecsOnly) {
    struct Case {
        Texts devices;
        bool unit;
    };
    const Case cases[] = {
        {{}, false},
        {{kCodec}, false},
        {{kCodec, "HDA Intel PCH"}, false},
        {{kCodec, kCodec}, true},
        {{"HDA Intel PCH", kCodec, kCodec}, true},
        {{kCodec, kCodec, kCodec}, false},
    };
    for (const Case& c : cases) {
        Rig r;
        r.s.devices = c.devices;
        testsupport::TempDataRoot::writeFile(r.setup() / "Zevra console mode.txt", "");
        r.link.startLink();
        EXPECT_EQ(r.link.corvexUSBConnected(), c.unit) << c.devices.size();
        EXPECT_EQ(r.s.localSetUps, c.unit ? 0 : 1);
        EXPECT_EQ(r.s.startUpHas("No Corvex USB found, set up local sound"), !c.unit);
        EXPECT_EQ(r.s.startUpHas("Corvex USB found"), c.unit);
        // The unit's codecs end any console mode.
        EXPECT_EQ(fs::exists(r.setup() / "Zevra console mode.txt"), !c.unit);
    }
}

TEST(InterfaceUnitLink, ProgramSwitcherResolvesItsClaimsAndSendsChangesOnce) {
    Rig r;
    r.linkUp();
    std::size_t from = r.unit.commands().size();

    r.link.SetPgmSwitcher(5);
    r.link.SetPgmSwitcher(5);
    r.clock.advance(20);
    EXPECT_EQ(r.sentSince(from), (Texts{"!PG 05!", "!ST 05+!", "!ST 00-!"}));
    EXPECT_EQ(r.s.callLetters, 2);

    // Sent again after the un-mute, an unchanged source keeps its tally on.
    from = r.unit.commands().size();
    r.link.requestSwitcherResend();
    r.link.SetPgmSwitcher(5);
    r.clock.advance(20);
    EXPECT_EQ(r.sentSince(from), (Texts{"!PG 05!", "!ST 05+!"}));

    // While muted nothing is sent, but the source is remembered.
    from = r.unit.commands().size();
    r.link.setProgramMuted(true);
    r.link.SetPgmSwitcher(7);
    r.link.setProgramMuted(false);
    r.link.SetPgmSwitcher(7);
    EXPECT_EQ(r.link.lastProgramSource(), 7);
    // A source event holds the switcher on its source.
    r.s.sourceEvent = 9;
    r.link.SetPgmSwitcher(0);
    r.s.sourceEvent.reset();
    // In game mode the game's source once its players have finished, else off.
    r.s.modeA = true;
    r.s.gameSource = 12;
    r.s.playersFinished = false;
    r.link.SetPgmSwitcher(4);
    r.s.playersFinished = true;
    r.link.SetPgmSwitcher(4);
    // A game liner holds the switcher off whatever is asked; asked again, nothing more goes out.
    r.s.linerHold = true;
    r.link.SetPgmSwitcher(3);
    r.link.SetPgmSwitcher(3);
    r.clock.advance(20);
    EXPECT_EQ(r.sentSince(from), (Texts{"!PG 09!", "!ST 09+!", "!ST 07-!", "!PG 00!", "!ST 00+!",
                                        "!ST 09-!", "!PG 12!", "!ST 12+!", "!ST 00-!", "!PG 00!"}));
    EXPECT_EQ(r.link.lastProgramSource(), 0);
}

TEST(InterfaceUnitLink, RecordSwitcherSendsOnlyChangesThroughOnePath) {
    Rig r;
    r.linkUp();
    std::size_t from = r.unit.commands().size();
    // The last record source starts at 0 and the link start set it to 0.
    r.link.SetRecordSwitcher(0);
    r.link.SetRecordSwitcher(3);
    r.link.SetRecordSwitcher(3);
    r.link.SetRecordSwitcher(0);
    r.clock.advance(20);
    EXPECT_EQ(r.sentSince(from), (Texts{"!RS 03!", "!RS 00!"}));
    // The sound-card set-up's reset goes out whatever was last, and is remembered.
    r.link.SetRecordSwitcher(4);
    r.clock.advance(20);
    from = r.unit.commands().size();
    r.link.zeroSwitchers();
    r.link.SetRecordSwitcher(0);
    r.clock.advance(20);
    EXPECT_EQ(r.sentSince(from), (Texts{"!PG 00!", "!QU 00!", "!RS 00!"}));
}

TEST(InterfaceUnitLink, PulsesShareOneOutputMask) {
    Rig r;
    r.linkUp();
    const std::size_t from = r.unit.commands().size();
    r.link.PulseOutputLogic(1);
    r.clock.advance(100);
    r.link.PulseOutputLogic(2);
    r.clock.advance(250);
    EXPECT_EQ(r.link.outputMask(), 0x2u);
    r.clock.advance(100);
    r.link.PulseOutputLogic(8);
    r.clock.advance(400);
    EXPECT_EQ(r.sentSince(from),
              (Texts{"!OU 01!", "!OU 03!", "!OU 02!", "!OU 00!", "!OU 80!", "!OU 00!"}));
    const auto& cmds = r.unit.commands();
    auto at = [&](const std::string& c, int nth) {
        int seen = 0;
        for (std::size_t i = from; i < cmds.size(); ++i)
            if (cmds[i].text == c && seen++ == nth)
                return cmds[i].atMs;
        return std::int64_t{-1};
    };
    EXPECT_EQ(at("!OU 02!", 0) - at("!OU 01!", 0), 300);
}

TEST(InterfaceUnitLink, RepliesAreDispatchedByTheirPrefix) {
    Rig r;
    r.linkUp();
    r.unit.send("QU=05");
    r.unit.send("RS=07");
    r.unit.send("SL=A");
    r.clock.advance(20);
    EXPECT_EQ(platform::readTextLines(r.setup() / "CurrentCueChannel.txt"), Texts{"QU=05"});
    EXPECT_EQ(r.view.recorderSwitcher.back(), "07");
    // "SL=A": the unit hears audio.
    EXPECT_TRUE(r.link.unitHearsAudio());
    const int reports = r.s.sensorReports;
    r.unit.send("SL=B");
    r.unit.send("ST=05+");
    r.unit.send("ZZ=nonsense");
    r.clock.advance(20);
    EXPECT_FALSE(r.link.unitHearsAudio());
    EXPECT_EQ(r.s.sensorReports, reports + 1);
    r.unit.send("PG=04");
    r.clock.advance(20);
    EXPECT_EQ(r.link.corvexSwitcherState(), "04");
    EXPECT_TRUE(r.link.switcherOn());
}

TEST(InterfaceUnitLink, ClosuresRightBehindASwitcherReplyAreKept) {
    Rig r;
    // Test mode shows the reply in the status text before it is dispatched.
    r.link.applySettings({false, true, false});
    r.linkUp();
    // The closure reaches the device while the switcher reply is being handled.
    r.view.onStatus = [&](const std::string& text) {
        if (text == "serial port received: PG=")
            r.unit.send("CL=780");
    };
    r.unit.send("PG=02");
    r.clock.advance(30);
    ASSERT_FALSE(r.s.hints.empty());
    EXPECT_EQ(r.s.hints.back(), "Port Received: Closure= C7/P8, ");
}

TEST(InterfaceUnitLink, NoiseWithoutALineEndIsDroppedAndLoggedOnce) {
    Rig r;
    r.linkUp();
    // Twice over the cap before a line end comes.
    for (int i = 0; i < 4; ++i) {
        r.unit.sendRaw(std::string(3000, 'x'));
        r.clock.advance(20);
    }
    const auto discarded =
        std::count_if(r.log.entries.begin(), r.log.entries.end(),
                      [](const auto& e) { return e.title == "Serial input discarded"; });
    EXPECT_EQ(discarded, 1);
    // Once a line end has come, the next reply comes through whole (the noise still waiting in
    // the device is taken first, a bounded piece a poll).
    r.unit.sendRaw("\n\r");
    r.unit.send("CL=720");
    r.clock.advance(100);
    ASSERT_FALSE(r.s.hints.empty());
    EXPECT_EQ(r.s.hints.back(), "Port Received: Closure= C7/P6, Mute play list");
}

TEST(InterfaceUnitLink, ClassicModeCutsOnlyAtAWholeEnd) {
    Rig r;
    r.linkUp();
    r.link.applySettings({true, false, false});
    const auto hints = r.s.hints.size();
    r.unit.sendRaw("CL=7");
    r.clock.advance(20);
    r.unit.sendRaw("80\n\rCL=7");
    r.clock.advance(20);
    EXPECT_EQ(r.s.hints.size(), hints);
    r.unit.sendRaw("40\n\r");
    r.clock.advance(20);
    EXPECT_EQ(r.s.hints.size(), hints + 2);
}

TEST(InterfaceUnitLink, MonitorListsTraceTheLineWhileCapturing) {
    Rig r;
    r.link.applySettings({false, true, true});
    r.linkUp();
    r.unit.send("CL=180");
    r.clock.advance(20);
    const Texts decoded = r.link.decodedLines();
    EXPECT_NE(std::find(decoded.begin(), decoded.end(), "Buffer received = CL=180/#10//#13/"),
              decoded.end());
    EXPECT_NE(std::find(decoded.begin(), decoded.end(), "Line received = CL=180"), decoded.end());
    // The hidden panel is given nothing meanwhile.
    EXPECT_TRUE(r.view.decoded.empty());
    // Test mode shows replies other than closures in the status text.
    r.unit.send("QU=03");
    r.clock.advance(20);
    EXPECT_EQ(r.link.statusText(), "serial port received: QU=");

    // After the start-up capture the lists fill only while the test panel shows.
    r.link.endStartupCapture();
    const auto traffic = r.link.trafficLines().size();
    r.link.Com1output("!QU ?!");
    EXPECT_EQ(r.link.trafficLines().size(), traffic);
    r.view.panel = true;
    r.link.Com1output("!QU ?!");
    EXPECT_EQ(r.link.trafficLines().back(), "OUT >>> !QU ?!");
    // The polls can be hidden.
    r.link.setShowPollTraffic(0);
    r.link.Com1output("!PG ?!");
    EXPECT_EQ(r.link.trafficLines().back(), "OUT >>> !QU ?!");
    // The decoded list keeps its last 300 lines.
    for (int i = 0; i < 400; ++i)
        r.unit.send("SH=0040");
    r.clock.advance(100);
    EXPECT_EQ(r.link.decodedLines().size(), InterfaceUnitLink::kDecodedLines);
}

// A unit that talks at its full line rate (about 500 replies a second) while the test panel
// shows: the panel is given every line, but together, once a monitor tick, and never more lines
// than it shows; the lists stay bounded.
TEST(InterfaceUnitLink, AChatteringUnitCostsTheOpenPanelOneUpdateATick) {
    Rig r;
    r.linkUp();
    r.view.panel = true;
    r.link.trafficPanelOpened();
    const int updatesBefore = r.view.trafficUpdates;
    constexpr int kSeconds = 12;
    for (int ms = 0; ms < kSeconds * 1000; ms += 10) {
        for (int i = 0; i < 5; ++i)
            r.unit.send("ST=01+");
        r.clock.advance(10);
    }
    r.clock.advance(InterfaceUnitLink::kMonitorMs);
    const int updates = r.view.trafficUpdates - updatesBefore;
    EXPECT_LE(updates, kSeconds * 1000 / InterfaceUnitLink::kMonitorMs + 1);
    EXPECT_GE(updates, kSeconds * 1000 / InterfaceUnitLink::kMonitorMs / 2);
    EXPECT_EQ(std::count(r.view.traffic.begin(), r.view.traffic.end(), "IN  <<< ST=01+"),
              kSeconds * 500);
    EXPECT_EQ(r.link.trafficLines().size(), InterfaceUnitLink::kTrafficLines);
    EXPECT_EQ(r.link.trafficLines().back(), "IN  <<< ST=01+");

    // Hidden, the panel is given nothing; shown again, the last lines of the list at once.
    r.view.panel = false;
    r.view.traffic.clear();
    r.unit.send("SH=0040");
    r.clock.advance(200);
    EXPECT_TRUE(r.view.traffic.empty());
    r.view.panel = true;
    r.link.trafficPanelOpened();
    EXPECT_EQ(r.view.traffic.size(), InterfaceUnitLink::kShownLines);
    EXPECT_EQ(r.view.traffic.back(), "IN  <<< SH=0040");
}

// A flood faster than any serial line (a pseudo-terminal, a driver gone wrong) is taken a bounded
// piece a poll, so no poll holds the other timers up; nothing of it is lost.
TEST(InterfaceUnitLink, AFloodIsTakenABoundedPieceAPoll) {
    Rig r;
    r.linkUp();
    const auto inLines = [&] {
        const Texts lines = r.link.trafficLines();
        return std::count(lines.begin(), lines.end(), "IN  <<< SH=0040");
    };
    const auto before = inLines(); // the link start's own answer
    std::string flood;
    for (int i = 0; i < 800; ++i)
        flood += "SH=0040\n\r";
    r.unit.sendRaw(flood);
    r.clock.advance(platform::SerialPort::kPollMs);
    EXPECT_GT(inLines() - before, 0);
    EXPECT_LE(std::size_t(inLines() - before), platform::SerialPort::kMostPerPoll / 9 + 1);
    r.clock.advance(200);
    EXPECT_EQ(inLines() - before, 800);
}

TEST(InterfaceUnitLink, SavedPortAnsweringLateLeadsToTheSearch) {
    Rig r;
    r.unit.replyDelayMs = 1200;
    r.savePort("3");
    r.link.startLink();
    EXPECT_TRUE(r.link.portTestWaiting());
    EXPECT_TRUE(
        r.advanceUntil([&] { return r.s.startUpHas("Corvex not found on Saved com port"); }, 1200));
    EXPECT_TRUE(r.s.startUpHas("Auto-find: start com port search"));
    EXPECT_TRUE(r.s.startUpHas("Auto-find: Valid Ports: 3,"));
}

TEST(InterfaceUnitLink, SavedPortThatCannotBeOpenedOrReadLeadsToTheSearch) {
    for (const std::string saved : {"9", "three"}) {
        Rig r;
        r.savePort(saved);
        r.link.startLink();
        EXPECT_TRUE(r.s.startUpHas("Auto-find: start com port search")) << saved;
        EXPECT_TRUE(r.link.portSearchRunning());
        // The search finds the unit on COM 3.
        EXPECT_TRUE(r.advanceUntil([&] { return r.link.corvexRS232Connected(); }, 1000));
        EXPECT_EQ(platform::readFirstLine(r.setup() / "CorvexComport.txt"), "3");
    }
}

TEST(InterfaceUnitLink, SearchProbesEveryMappedPortInTurn) {
    // COM 2 is a silent device, COM 3 the unit: both below 6.
    Rig r;
    SimulatedUnit silent(r.clock, r.clock);
    silent.answers = false;
    r.registry.setSerialPortDevice(2, silent.device());
    r.link.startLink();
    EXPECT_TRUE(r.s.startUpHas("Auto-search for Corvex Comport"));
    EXPECT_TRUE(r.s.startUpHas("Auto-find: Valid Ports: 2,3,"));
    ASSERT_TRUE(r.advanceUntil([&] { return r.link.corvexRS232Connected(); }, 10000));
    // COM 2 had its slot of 3 s first.
    ASSERT_EQ(silent.commandTexts(), Texts{"!PG ?!"});
    EXPECT_GE(r.unit.commands().front().atMs - silent.commands().front().atMs, 3000);
    EXPECT_TRUE(r.s.startUpHas("Comport found on 3"));
    EXPECT_EQ(platform::readFirstLine(r.setup() / "CorvexComport.txt"), "3");
    EXPECT_EQ(r.s.portsOpened, 1);
    // The link start follows 30 ticks later, with the sound-card set-up.
    ASSERT_TRUE(r.advanceUntil([&] { return r.s.soundCardSetUps == 1; }, 3500));
}

TEST(InterfaceUnitLink, GivenUpSearchFindsTheUnitWhenTheSavedPortAnswersLater) {
    Rig r;
    r.unit.answers = false;
    r.savePort("3");
    r.link.startLink();
    // The saved port's test (1 s), then one slot for the one valid port (3 s).
    ASSERT_TRUE(
        r.advanceUntil([&] { return r.s.startUpHas("Auto-find: could not find com port"); }, 5000));
    EXPECT_EQ(r.s.soundCardSetUps, 1);
    EXPECT_EQ(r.link.openPort(), 3);
    EXPECT_FALSE(r.link.corvexRS232Connected());

    // The unit comes to life: the keep-alive's next poll is answered, and that is the find.
    r.unit.answers = true;
    ASSERT_TRUE(r.advanceUntil([&] { return r.link.corvexRS232Connected(); }, 4000));
    EXPECT_TRUE(r.s.startUpHas("Comport found on 3"));
    EXPECT_EQ(r.s.portsOpened, 1);
    const std::size_t from = r.unit.commands().size();
    r.clock.advance(3100);
    const Texts after = r.sentSince(from);
    EXPECT_NE(std::find(after.begin(), after.end(), "!SH 0040!"), after.end());
    // The sound-card set-up ran at the give-up; the late find does not repeat it.
    EXPECT_EQ(r.s.soundCardSetUps, 1);
}

TEST(InterfaceUnitLink, WithoutAUnitTheKeepAliveLosesContactOnceOnTheFortyFourthTick) {
    Rig r;
    r.s.devices = {};
    r.link.startLink();
    r.clock.advance(60000);
    ASSERT_EQ(r.log.entries.size(), 1u);
    EXPECT_EQ(r.log.entries[0].title, "No contact with Corvex");
    EXPECT_FALSE(r.link.openPort());

    Rig again;
    again.s.devices = {};
    again.link.startLink();
    again.clock.advance(4390);
    EXPECT_TRUE(again.log.entries.empty());
    EXPECT_EQ(again.ticks, 43);
    again.clock.advance(100);
    EXPECT_EQ(again.log.entries.size(), 1u);
}

TEST(InterfaceUnitLink, StatusPanelAndPortIndicatorFollowTheLink) {
    Rig r;
    r.clock.advance(100);
    ASSERT_FALSE(r.view.links.empty());
    EXPECT_EQ(r.view.links.back().usb, "Corvex USB disconnected");
    EXPECT_EQ(r.view.links.back().rs232Colour, linkcolour::kRed);
    EXPECT_EQ(r.link.portIndicatorText(), "Com closed, Com number: 0, Baud: 38400");
    r.linkUp();
    EXPECT_EQ(r.view.links.back().usb, "Corvex USB connected");
    EXPECT_EQ(r.view.links.back().rs232, "Corvex RS232 port connected");
    EXPECT_EQ(r.view.links.back().usbColour, linkcolour::kAqua);
    EXPECT_TRUE(r.view.links.back().connected);
    EXPECT_EQ(r.link.portIndicatorText(), "Com open: Com number: 3, Baud: 38400");

    r.link.closeSerialPorts();
    EXPECT_FALSE(r.link.openPort());
    EXPECT_EQ(r.s.portsClosed, 1);
}

TEST(InterfaceUnitLink, ClassicModeFollowsItsMarkerFile) {
    Rig r;
    r.link.toggleClassicComport();
    EXPECT_TRUE(r.link.settings().classicComport);
    EXPECT_EQ(platform::readFirstLine(r.setup() / "Classic Comport.txt"),
              "Classic comport enabled");
    EXPECT_EQ(r.dialogs.texts().back(), linkTexts::kClassicOn);
    r.link.toggleClassicComport();
    EXPECT_FALSE(r.link.settings().classicComport);
    EXPECT_FALSE(fs::exists(r.setup() / "Classic Comport.txt"));
    EXPECT_EQ(r.dialogs.texts().back(), linkTexts::kClassicOff);
}

TEST(InterfaceUnitLink, UsbRetestCountsTheCodecsASecondLater) {
    Rig r;
    r.linkUp();
    r.s.devices = {kCodec};
    r.link.retestUsb();
    EXPECT_FALSE(r.link.corvexUSBConnected());
    r.s.devices = {kCodec, kCodec};
    r.clock.advance(999);
    EXPECT_FALSE(r.link.corvexUSBConnected());
    r.clock.advance(1);
    EXPECT_TRUE(r.link.corvexUSBConnected());
}

} // namespace

} // namespace interfaceunitlinktest

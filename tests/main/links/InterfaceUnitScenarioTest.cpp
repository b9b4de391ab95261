// The interface unit in the station as the one builder makes it: the simulated unit on a
// pseudo-terminal mapped as COM 3, the station on the simulated clock. What goes over the line,
// what reaches the logs and what goes on air.

#include "tests/support/StationScenario.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrane;
using testsupport::CartSpec;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

StationScenario::Options unitOptions(bool savedPort = true) {
    StationScenario::Options o;
    o.unit = true;
    o.savedPort = savedPort;
    return o;
}

bool has(const Texts& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The times at which the unit read `command`.
std::vector<std::int64_t> timesOf(const StationScenario& s, const std::string& command) {
    std::vector<std::int64_t> out;
    for (const auto& c : s.unit->commands())
        if (c.text == command)
            out.push_back(c.atMs);
    return out;
}

TEST(InterfaceUnitScenario, SavedPortLinksWithinASecondThenTheLinkStartAndThePolls) {
    StationScenario s(unitOptions());
    s.program->clockTimers->startMainClock();
    // The first scan hands over to the link after its two-second wait: the saved port's probe.
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.link->portTestWaiting(); }, 10000));
    const std::int64_t probe = s.clock.monotonicMs();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.link->corvexRS232Connected(); }, 1000));
    const std::int64_t linked = s.clock.monotonicMs();
    EXPECT_LE(linked - probe, 1000);
    const Texts& startUp = s.program->startUpLog->lines();
    EXPECT_TRUE(has(startUp, "Searching for Saved comport on 3"));
    EXPECT_TRUE(has(startUp, "Comport found on 3"));
    EXPECT_FALSE(has(startUp, "Auto-find: start com port search"));

    // Three seconds later the link-start commands, then the sound-card set-up's switchers.
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.engine->startupComplete(); }, 4000));
    s.advance(100);
    Texts afterProbe;
    for (const auto& c : s.unit->commandTexts(1))
        if (c != "!PG ?!")
            afterProbe.push_back(c);
    EXPECT_EQ(afterProbe, (Texts{"!SH 0040!", "!SL +!", "!PG 00!", "!QU 00!", "!RS 00!"}));
    const auto sh = timesOf(s, "!SH 0040!");
    ASSERT_EQ(sh.size(), 1u);
    EXPECT_GE(sh[0] - linked, 2900);
    EXPECT_LE(sh[0] - linked, 3100);

    // Then a poll every three seconds, each answered.
    s.advance(10000);
    const auto polls = timesOf(s, "!PG ?!");
    ASSERT_GE(polls.size(), 4u);
    for (std::size_t i = 2; i < polls.size(); ++i)
        EXPECT_EQ(polls[i] - polls[i - 1], 3000);
    EXPECT_TRUE(s.link->corvexRS232Connected());
    EXPECT_TRUE(s.log->withCode("CORVEX").empty());
    EXPECT_EQ(platform::readFirstLine(s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"), "3");
}

TEST(InterfaceUnitScenario, SilentUnitLosesContactOnceAndItsReturnIsLogged) {
    StationScenario s(unitOptions());
    s.scanLibrary();
    s.advance(3000);
    ASSERT_TRUE(s.link->corvexRS232Connected());

    s.unit->answers = false;
    const std::size_t pollsBefore = timesOf(s, "!PG ?!").size();
    s.advance(20000);
    const auto polls = timesOf(s, "!PG ?!");
    ASSERT_GT(polls.size(), pollsBefore);
    const auto lost = s.log->withMessage("Ombrix lost RS232 comport contact with the Corvex");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].title, "No contact with Corvex");
    EXPECT_EQ(lost[0].type, "X");
    // About 1.4 s after the first unanswered poll (the unit read it within 10 ms of its send).
    const std::int64_t sincePoll = lost[0].atMs - polls[pollsBefore];
    EXPECT_GE(sincePoll, 1390);
    EXPECT_LE(sincePoll, 1400);
    EXPECT_FALSE(s.link->corvexRS232Connected());
    EXPECT_TRUE(s.link->corvexContactLost());

    // The unit answers again: the next poll brings the link back with the link-start commands.
    s.unit->answers = true;
    const std::size_t from = s.unit->commands().size();
    s.advance(3500);
    const auto back = s.log->withCode("CORVEX");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].title, "Regained contact w Corvex");
    EXPECT_EQ(back[1].scope, "All");
    Texts after;
    for (const auto& c : s.unit->commandTexts(from))
        if (c != "!PG ?!")
            after.push_back(c);
    EXPECT_EQ(after, (Texts{"!QU 00!", "!SH 0040!", "!SL +!"}));
    EXPECT_TRUE(s.link->corvexRS232Connected());
    EXPECT_EQ(s.link->statusText(), "Found Com port from PG command");
}

TEST(InterfaceUnitScenario, AnAnswerTwelveHundredMillisecondsLateStillKeepsTheLink) {
    StationScenario s(unitOptions());
    s.scanLibrary();
    s.unit->replyDelayMs = 1200;
    s.advance(20000);
    EXPECT_TRUE(s.log->withCode("CORVEX").empty());
    EXPECT_TRUE(s.link->corvexRS232Connected());
}

TEST(InterfaceUnitScenario, SplitAndJoinedRepliesAreEachDispatchedOnce) {
    StationScenario s(unitOptions());
    s.scanLibrary();
    struct Hints final : links::ClosureView {
        Texts shown;
        void showHint(const std::string& t) override { shown.push_back(t); }
    } hints;
    s.program->closures->attachView(hints);
    // The unit's own answers to the keep-alive say the same source.
    s.unit->programSource = 3;

    // Joined: two replies in one read.
    s.unit->sendRaw("PG=03\n\rCL=180\n\r");
    s.advance(20);
    // Split: one reply over two reads.
    s.unit->sendRaw("CL=1");
    s.advance(20);
    EXPECT_EQ(hints.shown.size(), 1u);
    s.unit->sendRaw("40\n\r");
    s.advance(20);
    EXPECT_EQ(hints.shown,
              (Texts{"Port Received: Closure= C1/P8, ", "Port Received: Closure= C1/P7, "}));
    EXPECT_EQ(s.link->corvexSwitcherState(), "03");
    // Each line reached the traffic list once.
    const Texts traffic = s.link->trafficLines();
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), "IN  <<< CL=180"), 1);
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), "IN  <<< CL=140"), 1);

    // Answers split by the unit itself arrive whole as well.
    s.unit->splitReplies = true;
    s.advance(6100);
    EXPECT_TRUE(s.link->corvexRS232Connected());
    EXPECT_TRUE(s.log->withCode("CORVEX").empty());
}

TEST(InterfaceUnitScenario, GoToNextClosureEndsTheCartOnAir) {
    StationScenario s(unitOptions());
    s.addCart(CartSpec("A100", 20.0));
    s.addCart(CartSpec("B200", 20.0));
    s.scanLibrary();
    s.appendCart("A100");
    s.appendCart("B200");
    s.startAutomation();
    s.advance(2000);
    ASSERT_TRUE(s.log->withMessage("Cart number: B200 played in play list").empty());

    // Bank 7, input 2: "Go to next".
    s.unit->send("CL=702");
    s.advance(1000);
    EXPECT_EQ(s.log->withMessage("Cart number: B200 played in play list").size(), 1u);
}

TEST(InterfaceUnitScenario, ProgramSourceSentOnceAndTheRecordSwitcherOnlyWhenItChanges) {
    StationScenario s(unitOptions());
    s.scanLibrary();
    s.advance(100);
    const std::size_t from = s.unit->commands().size();
    // Automation's port to the unit, as a source event uses it.
    s.program->interfaceUnit->setProgramSource(5);
    s.program->interfaceUnit->setProgramSource(5);
    s.program->unitLink->SetRecordSwitcher(0);
    s.advance(100);
    Texts sent;
    for (const auto& c : s.unit->commandTexts(from))
        if (c != "!PG ?!")
            sent.push_back(c);
    EXPECT_EQ(sent, (Texts{"!PG 05!", "!ST 05+!", "!ST 00-!"}));
    EXPECT_EQ(s.unit->programSource, 5);
}

TEST(InterfaceUnitScenario, RemoteCommandFilesGoOutSortedWithinHalfASecond) {
    StationScenario s(unitOptions());
    s.scanLibrary();
    s.advance(100);
    const fs::path folder = s.dataRoot() / "RemoteComCommands";
    for (const char* name : {"!QU 05!", "!PG 03!", "!OU 01!", "notes.txt"})
        testsupport::TempDataRoot::writeFile(folder / name, "\r\n");
    const std::size_t from = s.unit->commands().size();
    s.advance(500);
    Texts sent;
    for (const auto& c : s.unit->commandTexts(from))
        if (c != "!PG ?!")
            sent.push_back(c);
    EXPECT_EQ(sent, (Texts{"!OU 01!", "!PG 03!", "!QU 05!"}));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(s.unit->received().find("notes"), std::string::npos);
    EXPECT_EQ(s.log->withCode("RemCom").size(), 4u);
}

TEST(InterfaceUnitScenario, StartUpLogShowsThePortsTrafficUnderItsHeadings) {
    StationScenario s(unitOptions());
    s.scanLibrary();
    s.advance(5000);
    const Texts lines = s.program->startUpLog->composeLines();
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_EQ(lines[2], "COMPORT OPEN: and talking to Corvex on port 3");
    const auto traffic = at("COMPORT I/O TRAFFIC LOG");
    const auto decoded = at("LOG OF DECODED COMPORT INPUT");
    ASSERT_LT(traffic, decoded);
    ASSERT_LT(decoded, static_cast<std::ptrdiff_t>(lines.size()));
    const Texts section(lines.begin() + traffic + 1, lines.begin() + decoded);
    EXPECT_TRUE(has(section, "   OUT >>> !SH 0040!"));
    EXPECT_TRUE(has(section, "   OUT >>> !SL +!"));
    EXPECT_TRUE(has(section, "   OUT >>> !PG ?!"));
    EXPECT_TRUE(has(section, "   IN  <<< PG=00"));
    EXPECT_TRUE(has(s.program->startUpLog->lines(), "Comport found on 3"));
}

TEST(InterfaceUnitScenario, UnitFoundBySearchWhenNoPortWasSaved) {
    StationScenario s(unitOptions(false));
    s.scanLibrary();
    EXPECT_TRUE(has(s.program->startUpLog->lines(), "Auto-search for Corvex Comport"));
    EXPECT_TRUE(has(s.program->startUpLog->lines(), "Auto-find: Valid Ports: 3,"));
    EXPECT_TRUE(s.link->corvexRS232Connected());
    EXPECT_EQ(platform::readFirstLine(s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"), "3");
}

// Where the rules compare Windows 6 (Linux counts as such) the unit's port is found by its
// identity: the saved port is asked "!ID!", the unit's answer finds it on the next tick, and the
// link is taken there with the link start and the polls as after the other search.
TEST(InterfaceUnitScenario, WindowsSixFindsTheSavedPortByTheUnitsIdentity) {
    StationScenario::Options o = unitOptions();
    o.windows6 = true;
    StationScenario s(o);
    s.scanLibrary();
    const Texts& startUp = s.program->startUpLog->lines();
    EXPECT_TRUE(has(startUp, "Saved: COM3"));
    EXPECT_TRUE(has(startUp, "Found on: COM3"));
    EXPECT_TRUE(has(startUp, "Comport found on 3"));
    EXPECT_FALSE(has(startUp, "Searching for Saved comport on 3"));
    ASSERT_TRUE(s.link->corvexRS232Connected());
    const Texts sent = s.unit->commandTexts();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "!ID!");
    s.advance(4000);
    EXPECT_GT(timesOf(s, "!SH 0040!").size(), 0u);
    EXPECT_GT(timesOf(s, "!PG ?!").size(), 0u);
    EXPECT_EQ(platform::readFirstLine(s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"), "3");

    // The RS232 "Test" asks the unit again and finds it, the link taken up again.
    s.link->retestRs232();
    EXPECT_FALSE(s.link->corvexRS232Connected());
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.link->corvexRS232Connected(); }, 2000));
    const Texts again = s.unit->commandTexts();
    EXPECT_EQ(std::count(again.begin(), again.end(), "!ID!"), 2);
}

// Without a saved port every port of the PC is asked in turn, 11 ticks each: a silent COM 2
// first, then the unit on COM 3.
TEST(InterfaceUnitScenario, WindowsSixAsksEveryPortInTurnWhenNoneWasSaved) {
    StationScenario::Options o = unitOptions(false);
    o.windows6 = true;
    StationScenario s(o);
    testsupport::SimulatedUnit silent(s.clock, s.clock);
    silent.answers = false;
    s.registry.setSerialPortDevice(2, silent.device());
    s.scanLibrary();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.link->corvexRS232Connected(); }, 10000));
    const Texts& startUp = s.program->startUpLog->lines();
    EXPECT_TRUE(has(startUp, "Testing: COM2"));
    EXPECT_TRUE(has(startUp, "Testing: COM2 (11)"));
    EXPECT_TRUE(has(startUp, "Found on: COM3"));
    EXPECT_EQ(silent.commandTexts(), Texts{"!ID!"});
    EXPECT_EQ(platform::readFirstLine(s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"), "3");
}

// A saved port that stays silent for 11 ticks is forgotten and the list asked from its first
// port; with no unit anywhere the search says so, and the PC's own sound cards serve.
TEST(InterfaceUnitScenario, WindowsSixForgetsASilentSavedPortAndGivesUpWithoutAUnit) {
    StationScenario::Options o = unitOptions();
    o.windows6 = true;
    StationScenario s(o);
    s.unit->answers = false;
    s.scanLibrary();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return has(s.program->startUpLog->lines(), "Could not find Corvex!"); }, 10000));
    const Texts& startUp = s.program->startUpLog->lines();
    EXPECT_TRUE(has(startUp, "Saved: COM3 (11)"));
    EXPECT_TRUE(has(startUp, "Testing: COM3 (11)"));
    EXPECT_FALSE(fs::exists(s.dataRoot() / "KestraneSetup" / "CorvexComport.txt"));
    EXPECT_TRUE(
        s.dialogs.sawText("MESSAGE\n\r\n\rCould not find Corvex Com port! \n\r\n\rTested Com "
                          "ports... COM3, \n\r"));
    EXPECT_FALSE(s.link->corvexRS232Connected());
}

// A USB adapter re-enumerating; here the unit's terminal is closed and made again under the
// same name. The loss is logged at once and the port closed (no dead descriptor is polled);
// every tick of the main clock looks for the device again, and the tick after it is back
// opens and polls it: "Regained contact w Corvex" and the link-start commands follow well
// within the polls' 3 s rhythm.
TEST(InterfaceUnitScenario, AVanishedDeviceIsOpenedAgainAtThePollAfterItCameBack) {
    StationScenario::Options o = unitOptions();
    o.unitStableName = true;
    StationScenario s(o);
    s.scanLibrary();
    s.advance(3000);
    ASSERT_TRUE(s.link->corvexRS232Connected());
    ASSERT_EQ(s.link->openPort(), 3);

    s.unit->unplug();
    const std::int64_t pulled = s.clock.monotonicMs();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.link->corvexContactLost(); }, 200));
    EXPECT_FALSE(s.link->corvexRS232Connected());
    EXPECT_FALSE(s.link->openPort());
    // Away for twenty seconds: the loss is logged once, however many polls find nothing.
    s.advance(20000);
    const auto away = s.log->withCode("CORVEX");
    ASSERT_EQ(away.size(), 2u);
    EXPECT_EQ(away[0].title, "Corvex port went away");
    EXPECT_EQ(away[1].title, "No contact with Corvex");
    EXPECT_EQ(away[1].message, "Ombrix lost RS232 comport contact with the Corvex");
    EXPECT_LE(away[1].atMs - pulled, 200);
    EXPECT_FALSE(s.link->openPort());

    s.unit->plugIn();
    const std::int64_t back = s.clock.monotonicMs();
    const std::size_t from = s.unit->commands().size();
    ASSERT_TRUE(advanceUntil(
        s, [&] { return s.log->withCode("CORVEX").size() == 3; }, 4000));
    const auto regained = s.log->withCode("CORVEX")[2];
    EXPECT_EQ(regained.title, "Regained contact w Corvex");
    EXPECT_EQ(regained.scope, "All");
    // Opened and polled at the next tick; the answer comes at the port's next polls.
    EXPECT_LE(regained.atMs - back, 100 + 50);
    s.advance(100);
    EXPECT_EQ(s.unit->commandTexts(from), (Texts{"!PG ?!", "!QU 00!", "!SH 0040!", "!SL +!"}));
    EXPECT_TRUE(s.link->corvexRS232Connected());
    EXPECT_EQ(s.link->openPort(), 3);
    EXPECT_EQ(s.plainLogLines("The Corvex lost RS232 contact with the PC but has now "
                              "reestablished contact with the PC")
                  .size(),
              1u);

    // Linked again: the polls go on, each answered.
    s.advance(10000);
    EXPECT_EQ(s.log->withCode("CORVEX").size(), 3u);
    EXPECT_TRUE(s.link->corvexRS232Connected());
}

TEST(InterfaceUnitScenario, StationWithoutTheUnitLogsNoContactOnceOnTheFortyFourthTick) {
    StationScenario s;
    s.program->clockTimers->startMainClock();
    const std::int64_t start = s.clock.monotonicMs();
    s.advance(60000);
    const auto lost = s.log->withMessage("Ombrix lost RS232 comport contact with the Corvex");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].atMs - start, 44 * 100);
    EXPECT_TRUE(has(s.program->startUpLog->lines(), "No Corvex USB found, set up local sound"));
    EXPECT_FALSE(s.link->openPort());
}

} // namespace

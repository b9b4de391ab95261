// The operating modes reach every part that reads them: at power-up as the files left them, and
// at once when the operator switches one while the program runs. The station is the one the
// program's builder makes, started on the simulated PC; the readers are its parts' own values.

#include "main/shell/StationProgram.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace modereaderstest {

using namespace kestrane::shell;

namespace {

// What each reader holds of one mode, by the reader's name.
struct Reading {
    std::string reader;
    int value;
};

std::vector<Reading> testModeReaders(StationProgram& p) {
    return {{"automation engine", p.engine->settings.testOn},
            {"hour loader", p.hourLoader->testOn},
            {"PC upkeep (clock shift)", p.upkeep->settings.testOn},
            {"timed-record list", p.timedRecordList->settings.testOn},
            {"interface-unit link", p.unitLink->settings().testOn},
            {"closures", p.closures->settings.testOn},
            {"schedule import", p.scheduleImport->settings.testOn}};
}

std::vector<Reading> airProtectReaders(StationProgram& p) {
    return {{"automation engine", p.engine->settings.airProtect},
            {"hour loader", p.hourLoader->airProtect},
            {"schedule grid", p.scheduleGrid->settings.airProtect},
            {"event manager", p.eventManager->settings.airProtect},
            {"schedule import", p.scheduleImport->settings.airProtect}};
}

std::vector<Reading> classicSegueReaders(StationProgram& p) {
    return {{"start times", p.startTimes->eomIntroExtro},
            {"voice tracks", p.voiceTracks->settings.classicIntroExtro}};
}

std::vector<Reading> playShortReaders(StationProgram& p) {
    return {{"automation engine", p.engine->settings.playShortAgain},
            {"on-air screen", p.onAir->settings.playShortAgain},
            {"ball games", p.ballGames->settings.playShortAgain},
            {"liners", p.liners->playShortAgain},
            {"library manager", p.libraryManager->settings.playShortAgain},
            {"schedule grid", p.scheduleGrid->settings.playShortAgainMs}};
}

std::vector<Reading> playStopReaders(StationProgram& p) {
    return {{"automation engine", p.engine->settings.playStopTime}};
}

// Every reader of every mode holds what the modes hold.
void expectEveryReaderFollows(StationProgram& p) {
    const ModeValues& m = p.modes->values();
    const struct {
        const char* mode;
        std::vector<Reading> readings;
        int expected;
    } modes[] = {
        {"test mode", testModeReaders(p), m.testOn},
        {"On Air Protection", airProtectReaders(p), m.airProtect},
        {"classic segues", classicSegueReaders(p), m.eomIntroExtro == 1},
        {"play short", playShortReaders(p), m.playShortAgain},
        {"play stop", playStopReaders(p), m.playStopTime},
    };
    for (const auto& mode : modes)
        for (const Reading& r : mode.readings)
            EXPECT_EQ(r.value, mode.expected) << mode.mode << " in the " << r.reader;
}

class ModeReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto setup = temp.dataRoot() / "KestraneSetup";
        for (const char* answered : {"Windows 10 Selection.txt", "DoNotMessage.txt",
                                     // Not a PC-only station: the setup screen offers every
                                     // mode, and the delays stay as stored.
                                     "Defeat Zevra console mode.txt"})
            testsupport::TempDataRoot::writeFile(setup / answered, "");
        testsupport::TempDataRoot::writeFile(setup / "AirProtect", "");
        testsupport::TempDataRoot::writeFile(setup / "PlayShortAgain.txt", "40\r\n");
        pc = std::make_unique<testsupport::SimulatedPc>(
            temp.path(), platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 30, 0));
        program = std::make_unique<StationProgram>(pc->services());
        ASSERT_EQ(program->start(), MainWindowCreation::Outcome::Created);
        for (int i = 0; i < 100 && !program->powerUp->startUpFinished(); ++i)
            pc->clock.advance(100);
        ASSERT_TRUE(program->powerUp->startUpFinished());
    }

    testsupport::TempDataRoot temp;
    std::unique_ptr<testsupport::SimulatedPc> pc;
    std::unique_ptr<StationProgram> program;
};

} // namespace

// The start hands every reader the modes the files hold; each switch on the setup screen then
// reaches every reader at once, not only some of them (the clock shift, read by the PC upkeep,
// among them).
TEST_F(ModeReadersTest, AModeSwitchedWhileRunningReachesEveryReader) {
    StationProgram& p = *program;
    ASSERT_FALSE(p.modes->values().modePCOnly);
    EXPECT_TRUE(p.modes->values().airProtect);
    EXPECT_EQ(p.modes->values().playShortAgain, 40);
    {
        SCOPED_TRACE("as the start left them");
        expectEveryReaderFollows(p);
    }
    const struct {
        const char* name;
        std::function<void()> switchIt;
    } switches[] = {
        {"test mode on",
         [&] {
             pc->dialogs.answers.push_back(true);
             p.modes->testModeClicked(true);
         }},
        {"On Air Protection off", [&] { p.modes->airTestClicked(); }},
        {"end-of-message segues", [&] { p.modes->classicInOutClicked(); }},
        {"play short 250 ms",
         [&] {
             p.modes->typePlayShort("250");
             p.modes->SavePlayshort();
         }},
        {"play stop 7 tenths",
         [&] {
             p.modes->typePlayStop("7");
             p.modes->SavePlayStop();
         }},
        {"test mode off", [&] { p.modes->testModeClicked(false); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        const ModeValues before = p.modes->values();
        s.switchIt();
        EXPECT_FALSE(before.testOn == p.modes->values().testOn &&
                     before.airProtect == p.modes->values().airProtect &&
                     before.eomIntroExtro == p.modes->values().eomIntroExtro &&
                     before.playShortAgain == p.modes->values().playShortAgain &&
                     before.playStopTime == p.modes->values().playStopTime)
            << "the switch changed a mode";
        expectEveryReaderFollows(p);
    }
}

// The test mode switched on while the program runs lets the operator shift the clock, as the
// test mode restored at the start does.
TEST_F(ModeReadersTest, TheClockShiftWorksOnceTheTestModeIsSwitchedOnWhileRunning) {
    StationProgram& p = *program;
    EXPECT_FALSE(p.upkeep->Changetime(10)) << "not in the test mode";
    EXPECT_TRUE(pc->clockSetter.requests.empty());
    pc->dialogs.answers.push_back(true);
    p.modes->testModeClicked(true);
    const auto before = pc->clock.localTime();
    ASSERT_TRUE(p.upkeep->Changetime(10));
    ASSERT_EQ(pc->clockSetter.requests.size(), 1u);
    const auto after = pc->clock.localTime();
    EXPECT_EQ((after.minute * 60 + after.second) - (before.minute * 60 + before.second), 10);
}

} // namespace modereaderstest

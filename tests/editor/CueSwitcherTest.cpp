/*
 * Checks the two ways a cue input choice can travel, as bytes to a serial port or as a command
 * file in the main program's remote folder, and how replies reach the label. The rig supplies
 * temporary folders, a pseudo-terminal and a simulated clock; a test whose start depends on files
 * or paths prepares them before make(). Time moves when a test advances the clock, so replies and
 * lamp changes are looked at after an advance. The view and the scripted dialogs record what the
 * switcher shows.
 */
#include "editor/CueSwitcher.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cueswitchertest {

namespace {

namespace fs = std::filesystem;
using halvex::CueLamp;
using halvex::CueSwitcher;

// Keeps the latest lamp and label but the whole run of identities, so a test can count identity
// replies as well as read them.
struct Seen final : halvex::CueSwitcherView {
    void showLamp(CueLamp l) override { lamp = l; }
    void showLabel(const std::string& t) override { label = t; }
    void showIdentity(const std::string& r) override { identities.push_back(r); }
    CueLamp lamp = CueLamp::Red;
    std::string label;
    std::vector<std::string> identities;
};

// The editor's setup folder and a main program's data root in a temporary drive; COM4 is a
// pseudo-terminal standing in for the interface unit.
struct Rig {
    // Port number 4 is mapped to the pseudo-terminal's device, so setPort("4") or a port file
    // holding 4 opens it. The remote folder has to be made here, because the switcher does not
    // create it when sending a command.
    Rig() : clock(platform::SimulatedClock::localDateTime(2026, 3, 17, 10)) {
        paths.setup = temp.path() / "Halvex" / "KestraneSetup";
        paths.updateCommands = temp.path() / "Ombrix" / "UpdateCommands";
        fs::create_directories(paths.setup);
        fs::create_directories(remote());
        fs::create_directories(mainSetup());
        registry.setSerialPortDevice(4, unit.device());
    }
    // Separate from the constructor so that a test can write the port file, clear a path or set
    // the marker before the switcher exists.
    CueSwitcher& make() {
        cue = std::make_unique<CueSwitcher>(clock, dialogs, registry, paths);
        cue->attachView(seen);
        return *cue;
    }
    // Two poll periods pass after the bytes are sent, so the port has been polled by the time the
    // caller checks the label or the buffer.
    void reply(std::string_view bytes) {
        unit.send(bytes);
        clock.advance(platform::SerialPort::kPollMs * 2);
    }
    fs::path remote() const { return temp.path() / "Ombrix" / "RemoteComCommands"; }
    fs::path mainSetup() const { return temp.path() / "Ombrix" / "KestraneSetup"; }
    // The main program counts as open while this marker file exists. Closing works even when no
    // marker was ever written, since removing an absent file is not an error.
    void mainProgramOpen(bool open) {
        const fs::path marker = mainSetup() / "Kestrane Is Open.txt";
        std::error_code ec;
        if (open)
            platform::writeMarker(marker);
        else
            fs::remove(marker, ec);
    }
    // The names come in the unspecified order of directory_iterator, which does not matter to
    // callers that expect one name or none.
    std::vector<std::string> remoteFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(remote()))
            names.push_back(e.path().filename().string());
        return names;
    }
    // Member order matters: the registry's initializer calls temp.path(), so temp must be built
    // first. The switcher comes last and is therefore destroyed first, while the clock, dialogs,
    // registry and view it was given still exist.
    testsupport::TempDataRoot temp;
    testsupport::PseudoTerminal unit;
    platform::SimulatedClock clock;
    platform::Registry registry{temp.path() / "registry.ini"};
    platform::ScriptedDialogs dialogs;
    halvex::EditorPaths paths;
    Seen seen;
    std::unique_ptr<CueSwitcher> cue;
};

TEST(CueSwitcher, TheSetPortIsOpenedAtStartAndTheInputsAreSent) {
    Rig rig;
    platform::writeTextLines(rig.paths.setup / CueSwitcher::kPortFile, {"4"});
    auto& cue = rig.make();
    cue.openAtStart();
    ASSERT_TRUE(cue.isOpen());
    // Opening the port sends input 00 at once, the same bytes as the Off caption. The later take()
    // calls expect just the bytes sent since the one before.
    EXPECT_EQ(rig.unit.take(), "!QU 00!");
    const struct {
        const char* caption;
        const char* sent;
    } cases[] = {{"Off", "!QU 00!"}, {"07", "!QU 07!"}, {"16", "!QU 16!"}};
    for (const auto& c : cases) {
        cue.selectInput(c.caption);
        EXPECT_EQ(rig.unit.take(), c.sent);
    }
    cue.identify();
    EXPECT_EQ(rig.unit.take(), "!ID!");
    rig.clock.advance(100);
    EXPECT_EQ(cue.lamp(), CueLamp::Aqua);
    EXPECT_NE(cue.lampHint().find("Port # 4"), std::string::npos);
    // With a port open the commands go out as bytes, so no command file appears although the
    // remote folder exists.
    EXPECT_TRUE(rig.remoteFiles().empty());
}

TEST(CueSwitcher, OnlyRepliesEndingInLineFeedThenReturnAreTaken) {
    Rig rig;
    auto& cue = rig.make();
    ASSERT_TRUE(cue.setPort("4"));
    EXPECT_EQ(platform::readFirstLine(rig.paths.setup / CueSwitcher::kPortFile), "4");
    // The cases share one switcher and run in order, each building on the bytes and label left
    // before it. After the second case the buffer holds QU=09\r\n; the third adds \n\r, the end is
    // now right, and the label becomes 09.
    const struct {
        const char* bytes;
        const char* label;
    } cases[] = {
        {"QU=05\n\r", "SW: 05"},
        {"QU=09\r\n", "SW: 05"}, // the wrong order: the buffer waits for more
        {"\n\r", "SW: 09"},      // ... and is taken whole once the right end comes
        {"xxxxQU=12\n\r", "SW: 12"},
        {"QU=", "SW: 12"}, // a reply in pieces is taken once its end arrives
        {"03\n\r", "SW: 03"},
        {"RS=04\n\r", "SW: 03"}, // other replies change nothing
    };
    for (const auto& c : cases) {
        rig.reply(c.bytes);
        EXPECT_EQ(cue.label(), c.label) << c.bytes;
    }
    EXPECT_TRUE(cue.pendingReply().empty());
    rig.reply("QU=05\r\n");
    EXPECT_EQ(cue.pendingReply(), "QU=05\r\n");
}

TEST(CueSwitcher, IdentityRepliesAreShownWholeAndNoiseIsCapped) {
    Rig rig;
    auto& cue = rig.make();
    ASSERT_TRUE(cue.setPort("4"));
    rig.reply("ID=Corvex 4.2\n\r");
    rig.reply("abcdID=second\n\r");
    ASSERT_EQ(rig.seen.identities.size(), 2u);
    EXPECT_EQ(rig.seen.identities[0], "ID=Corvex 4.2\n\r");
    EXPECT_EQ(rig.seen.identities[1], "abcdID=second\n\r");
    // A line that never ends is dropped at 4 KB rather than kept growing.
    for (int i = 0; i < 5; ++i)
        rig.reply(std::string(1000, 'x'));
    // Four rounds leave 4000 bytes waiting; the fifth brings the total to 5000, past the limit,
    // and the buffer is emptied. The next reply therefore arrives without any leading x.
    EXPECT_TRUE(cue.pendingReply().empty());
    rig.reply("ID=late\n\r");
    ASSERT_EQ(rig.seen.identities.size(), 3u);
    EXPECT_EQ(rig.seen.identities[2], "ID=late\n\r");
    rig.reply("QU=07\n\r");
    EXPECT_EQ(cue.label(), "SW: 07");
}

TEST(CueSwitcher, WithoutAPortTheCommandGoesToARunningMainProgram) {
    Rig rig;
    auto& cue = rig.make();
    rig.mainProgramOpen(true);
    cue.selectInput("03");
    ASSERT_EQ(rig.remoteFiles(), std::vector<std::string>{"!QU 03!"});
    // The command is carried by the file's name; its content is just an empty line.
    EXPECT_EQ(platform::readFile(rig.remote() / "!QU 03!"), "\r\n");
    EXPECT_FALSE(rig.dialogs.sawText(CueSwitcher::kRemoteClosed));
    // Nothing is left beside the folder either.
    for (const auto& e : fs::directory_iterator(rig.temp.path() / "Ombrix"))
        EXPECT_TRUE(e.is_directory()) << e.path();

    // Clears the first command away, so the empty folder expected below proves that the second one
    // wrote nothing.
    fs::remove(rig.remote() / "!QU 03!");
    rig.mainProgramOpen(false);
    cue.selectInput("Off");
    EXPECT_TRUE(rig.remoteFiles().empty());
    EXPECT_TRUE(rig.dialogs.sawText(CueSwitcher::kRemoteClosed));

    // Without the folder, or without a path to the main program, nothing happens at all.
    const auto shown = rig.dialogs.shown.size();
    fs::remove(rig.remote());
    cue.selectInput("05");
    EXPECT_FALSE(fs::exists(rig.remote()));
    rig.paths.updateCommands.clear();
    cue.selectInput("05");
    EXPECT_EQ(rig.dialogs.shown.size(), shown);
}

// Without a port the lamp is Red for no path, Yellow for a running main program and Blue for a
// closed one. The label takes its number from the channel file, but the last case shows that a
// closed main program wins over a file holding QU=05.
TEST(CueSwitcher, TheLampShowsWhichWayTheCommandsGo) {
    const struct {
        bool path;
        bool mainOpen;
        const char* channelFile; // nullptr: none
        CueLamp lamp;
        const char* label;
    } cases[] = {
        {false, false, nullptr, CueLamp::Red, "SW: no path"},
        {true, true, "QU=05", CueLamp::Yellow, "SW: 05"},
        {true, true, nullptr, CueLamp::Yellow, "SW: ---"},
        {true, false, "QU=05", CueLamp::Blue, "SW: Ombrix closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Rig rig;
        if (!c.path)
            rig.paths.updateCommands.clear();
        rig.mainProgramOpen(c.mainOpen);
        if (c.channelFile)
            platform::writeTextLines(rig.mainSetup() / "CurrentCueChannel.txt", {c.channelFile});
        auto& cue = rig.make();
        rig.clock.advance(100);
        EXPECT_EQ(cue.lamp(), c.lamp);
        EXPECT_EQ(rig.seen.lamp, c.lamp);
        EXPECT_EQ(cue.label(), c.label);
        EXPECT_EQ(rig.seen.label, c.label);
    }
}

TEST(CueSwitcher, APortThatWillNotOpenIsReportedAndLeftUnset) {
    Rig rig;
    rig.registry.setSerialPortDevice(6, rig.temp.path() / "no-such-device");
    auto& cue = rig.make();
    EXPECT_FALSE(cue.setPort("6"));
    EXPECT_FALSE(cue.setPort("x"));
    EXPECT_EQ(rig.dialogs.shown.size(), 2u);
    // rfind with position 0 tests for a prefix, so the message may go on after the fixed text.
    EXPECT_EQ(rig.dialogs.shown[0].text.rfind(CueSwitcher::kSelectError, 0), 0u);
    EXPECT_FALSE(fs::exists(rig.paths.setup / CueSwitcher::kPortFile));
    EXPECT_FALSE(cue.isOpen());
    cue.test();
    EXPECT_TRUE(rig.dialogs.sawText(CueSwitcher::kTestError));

    // "Remove Com port" deletes the file but leaves an open port open.
    ASSERT_TRUE(cue.setPort("4"));
    cue.removePort();
    EXPECT_FALSE(fs::exists(rig.paths.setup / CueSwitcher::kPortFile));
    EXPECT_TRUE(cue.isOpen());
}

} // namespace

} // namespace cueswitchertest

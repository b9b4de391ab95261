/*
 * Drives a ComTerminal against a pseudo-terminal that plays the unit on the serial line, with time
 * moved by hand on a simulated clock. A command goes from sendSingle to the port, where
 * unit.take() reads it; an answer goes in through unit.send() and reaches the view once the clock
 * has advanced far enough for a poll. A recording view and scripted dialogs hold what the operator
 * would have seen, and the tests compare that.
 */
#include "utilities/tools/ComTerminal.h"

#include "platform/SimulatedClock.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sstream>

namespace comterminaltest {

using namespace kestrane::tools;

namespace {

struct Shown : NoComTerminalView {
    void showPortState(bool open) override { portOpen = open; }
    void showCommand(const std::string& t) override { command = t; }
    void showReturn(const std::string& t, bool expecting) override {
        // Both the announcement of an expected length and the reply itself arrive here, so only a
        // text that is neither an announcement nor blank counts as a reply; a blank one is the
        // display being emptied.
        if (!expecting && !t.empty())
            replies.push_back(t);
        returnText = t;
    }
    void showReplyTime(const std::string& t) override { time = t; }
    void showRepeatCount(int n) override { repeats = n; }
    void terminalReceived(const std::string& b) override { terminal += b; }
    bool portOpen = false;
    std::string command, returnText, time, terminal;
    std::vector<std::string> replies;
    int repeats = 0;
};

// The terminal on COM3, which the registry maps to a pseudo-terminal.
struct Rig {
    Rig()
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 10)),
          registry(temp.path() / "registry.ini"),
          terminal(clock, clock, registry, dialogs, temp.path(), log) {
        registry.setSerialPortDevice(3, unit.device());
        terminal.attachView(shown);
        terminal.open();
    }
    // Bytes sent are seen only when the simulated clock moves, so two poll periods pass to be sure
    // of one poll after them. Those 20 ms count in the reply time too.
    void reply(std::string_view bytes) {
        unit.send(bytes);
        clock.advance(platform::SerialPort::kPollMs * 2);
    }
    // Members are built in the order they are declared, so the folder, the clock, the registry,
    // the dialogs and the log exist before the terminal that takes them.
    testsupport::TempDataRoot temp;
    testsupport::PseudoTerminal unit;
    platform::SimulatedClock clock;
    platform::Registry registry;
    platform::ScriptedDialogs dialogs;
    std::ostringstream log;
    ComTerminal terminal;
    Shown shown;
};

} // namespace

TEST(ComTerminal, CommandLinesSplitAtTheBackslash) {
    // The backslash alone sets hasLength; the length stays empty unless a number follows. The
    // blank before the backslash stays in the command here, although "!ID!" goes out without it in
    // the sending test below.
    const std::vector<std::tuple<std::string, std::string, bool, std::optional<int>>> cases{
        {"!ID! \\ 28", "!ID! ", true, 28},         {"!ST!\\22", "!ST!", true, 22},
        {"!XX!", "!XX!", false, std::nullopt},     {"!XX! \\ abc", "!XX! ", true, std::nullopt},
        {"!XX! \\ ", "!XX! ", true, std::nullopt},
    };
    for (const auto& [line, command, has, length] : cases) {
        const CommandLine c = parseCommandLine(line);
        EXPECT_EQ(c.command, command) << line;
        EXPECT_EQ(c.hasLength, has) << line;
        EXPECT_EQ(c.length, length) << line;
    }
}

TEST(ComTerminal, SendsTheCommandAloneAndShowsAFullReplyWithItsTime) {
    Rig r;
    ASSERT_TRUE(r.terminal.choosePort(3));
    r.terminal.sendSingle("!ID! \\ 28");
    EXPECT_EQ(r.unit.take(), "!ID!");
    EXPECT_EQ(r.shown.command, "Command sent- !ID!");
    EXPECT_EQ(r.shown.returnText, "Expecting Raturn of 28 characters");
    r.clock.advance(40);
    r.reply("VELMORA CORVEX UNIT");
    EXPECT_TRUE(r.shown.replies.empty()) << "19 of 28 characters";
    r.reply(" V2.01 OK");
    ASSERT_EQ(r.shown.replies, std::vector<std::string>{"VELMORA CORVEX UNIT V2.01 OK"});
    // Sent at 0, the rest written at 60 ms and read on the next 10 ms poll.
    EXPECT_EQ(r.shown.time, "70 millisecs");
    EXPECT_EQ(r.shown.terminal, "VELMORA CORVEX UNIT V2.01 OK") << "the terminal hears it too";

    // A later line without "\" still waits for 28.
    r.terminal.sendSingle("!ST!");
    EXPECT_EQ(r.unit.take(), "!ST!");
    r.reply(std::string(27, 'x'));
    EXPECT_EQ(r.shown.replies.size(), 1u);
    r.reply("y");
    EXPECT_EQ(r.shown.replies.back(), std::string(27, 'x') + "y");
}

TEST(ComTerminal, ALongReplyShowsItsFirst255Characters) {
    Rig r;
    ASSERT_TRUE(r.terminal.choosePort(3));
    r.terminal.sendSingle("!DUMP! \\ 300");
    std::string reply;
    // The letters cycle so that a wrong stretch of the reply would show: the last 255 of the 300
    // would begin at index 45, a 't', not an 'a'.
    for (int i = 0; i < 300; ++i)
        reply += static_cast<char>('a' + i % 26);
    r.reply(reply);
    ASSERT_EQ(r.shown.replies.size(), 1u);
    EXPECT_EQ(r.shown.replies[0], reply.substr(0, 255));
}

TEST(ComTerminal, RepeatResendsOnEachFullReplyAndAShortReplyEndsTheRun) {
    Rig r;
    ASSERT_TRUE(r.terminal.choosePort(3));
    r.terminal.setRepeat(true);
    r.terminal.sendSingle("!ID! \\ 4");
    EXPECT_EQ(r.unit.take(), "!ID!");
    r.reply("OK01");
    EXPECT_EQ(r.unit.take(), "!ID!");
    r.reply("OK02");
    EXPECT_EQ(r.unit.take(), "!ID!");
    // The first send is not counted: three commands went out, two of them repeats.
    EXPECT_EQ(r.shown.repeats, 2);
    r.reply("OK"); // short: nothing shown, nothing sent
    r.clock.advance(500);
    EXPECT_EQ(r.unit.take(), "");
    EXPECT_EQ(r.shown.replies, (std::vector<std::string>{"OK01", "OK02"}));
}

TEST(ComTerminal, TheDisplaysEmptyFiveSecondsAfterASend) {
    Rig r;
    ASSERT_TRUE(r.terminal.choosePort(3));
    r.clock.advance(300); // the send falls between two ticks
    r.terminal.sendSingle("!ID! \\ 28");
    // At 3.8 s after the send the text still stands; the next advance brings it to 5.1 s.
    r.clock.advance(3800);
    EXPECT_EQ(r.shown.command, "Command sent- !ID!");
    r.clock.advance(1300);
    EXPECT_EQ(r.shown.command, "");
    EXPECT_EQ(r.shown.returnText, "");
}

TEST(ComTerminal, NoPortIsAPortConflict) {
    Rig r;
    r.registry.setSerialPortDevice(5, r.temp.path() / "no-such-device");
    EXPECT_FALSE(r.terminal.choosePort(5));
    EXPECT_TRUE(r.dialogs.sawText("Com port could not be opened. Choose another port"));
    // portOpen begins as false, so this half shows only that no open port is reported; the same
    // wait after port 3 opens shows the change to true.
    r.clock.advance(1000);
    EXPECT_FALSE(r.shown.portOpen);
    r.terminal.sendSingle("!ID!");
    EXPECT_TRUE(r.dialogs.sawText("Com port output failed"));
    ASSERT_TRUE(r.terminal.choosePort(3));
    r.clock.advance(1000);
    EXPECT_TRUE(r.shown.portOpen);
}

TEST(ComTerminal, InputWaitingForAReplyIsCapped) {
    Rig r;
    ASSERT_TRUE(r.terminal.choosePort(3));
    r.terminal.sendSingle("!BIG! \\ 5000");
    // Four pieces make 4000, under the cap; the fifth would bring 5000 and complete the reply, but
    // it crosses 4096 on the way.
    for (int i = 0; i < 5; ++i)
        r.reply(std::string(1000, 'z'));
    EXPECT_TRUE(r.shown.replies.empty()) << "5000 characters never gather";
    EXPECT_NE(r.log.str().find("more than 4096 characters"), std::string::npos);
}

TEST(ComTerminal, ListEditsWithoutASelectedLineChangeNothing) {
    Rig r;
    r.terminal.add("!ID! \\ 28");
    r.terminal.add("!ST! \\ 22");
    const auto before = r.terminal.commandList();
    r.terminal.insert(-1, "new");
    r.terminal.change(-1, "new");
    r.terminal.remove(-1);
    r.terminal.remove(7);
    EXPECT_EQ(r.terminal.commandList(), before);
    r.terminal.insert(1, "!XX!");
    r.terminal.change(0, "!ID!");
    r.terminal.remove(2);
    EXPECT_EQ(r.terminal.commandList(), (std::vector<std::string>{"!ID!", "!XX!"}));
}

TEST(ComTerminal, ListsAndHelpAreSavedAndReadBack) {
    Rig r;
    r.terminal.add("!ID! \\ 28");
    r.terminal.add("!RL1!");
    const auto file = r.temp.path() / "unit commands.txt";
    ASSERT_TRUE(r.terminal.saveList(file));
    // Dropping a line first shows that opening replaces the list: appending to the remaining
    // "!RL1!" would give three lines.
    r.terminal.remove(0);
    ASSERT_TRUE(r.terminal.openList(file));
    EXPECT_EQ(r.terminal.commandList(), (std::vector<std::string>{"!ID! \\ 28", "!RL1!"}));

    EXPECT_EQ(r.terminal.helpFile(), r.temp.path() / "Velmora Com Port" / "Help");
    r.dialogs.answers = {false, true};
    EXPECT_FALSE(r.terminal.saveHelpOnRequest("our help"));
    EXPECT_FALSE(std::filesystem::exists(r.terminal.helpFile()));
    EXPECT_TRUE(r.terminal.saveHelpOnRequest("our help"));
    Shown again;
    r.terminal.attachView(again);
    struct HelpSeen : NoComTerminalView {
        void showHelp(const std::string& t) override { text = t; }
        void showHelpStatus(const std::string& s) override { status = s; }
        std::string text, status;
    } help;
    r.terminal.attachView(help);
    // open() is what hands the help to the view, so the new view is attached before it runs a
    // second time.
    r.terminal.open();
    EXPECT_EQ(help.text, "our help");
    EXPECT_EQ(help.status, "Using external Help file");
}

} // namespace comterminaltest

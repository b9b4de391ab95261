// Custom serial strings: the escape syntax, the named list and the second port on the
// simulated unit's terminal.

#include "main/links/SerialStrings.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/SimulatedUnit.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

using namespace kestrane::links;

namespace {

TEST(SerialStrings, EscapesStandForControlCharacters) {
    struct Case {
        const char* text;
        std::string decoded;
    };
    // What cannot be used is dropped: "<x>", the out-of-range "<256>" and "<-1>", and an escape
    // left open, as in "<13", together with its digits. "<CR>" is read in either case and gives
    // two characters, line feed first; spaces round the whole text are trimmed. The expected value
    // is a std::string because "<0>" decodes to one NUL, which a plain literal would end at.
    const Case cases[] = {
        {"abc<CR><65><x>", std::string("abc\n\rA")},
        {"<13", ""},
        {"  PLAY 3<cr>  ", "PLAY 3\n\r"},
        {"<2>START<3>", std::string("\x02START\x03")},
        {"<0>", std::string(1, '\0')},
        {"<256>x<-1>", "x"},
        {"a<>b", "ab"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSpecialCOMstring(c.text), c.decoded) << c.text;

    // The codes are the decoded characters in decimal, joined by dashes, so the final 10-13 makes
    // the line-feed-first order visible.
    const DecodedString d = decodeForDisplay("AB<CR>");
    EXPECT_EQ(d.text, "AB\n\r");
    EXPECT_EQ(d.codes, "65-66-10-13");
}

TEST(SerialStrings, EscapeHelpListsEveryCode) {
    const auto table = escapeHelpTable();
    ASSERT_EQ(table.size(), 256u);
    // The index is the code itself. The number is padded to three places and the character to
    // five, so "65 ", " = " and "A    " make eleven columns.
    EXPECT_EQ(table[65], "65  = A    ");
    EXPECT_EQ(table[32], "32  = space");
    // Code 233 is two bytes in UTF-8. Four spaces follow it, as they follow A, so the padding
    // counts characters and not bytes.
    EXPECT_EQ(table[233], "233 = \xC3\xA9    ");
    // The codes that draw nothing read by their names, never as an empty box.
    EXPECT_EQ(table[0], "0   = NUL  ");
    EXPECT_EQ(table[13], "13  = CR   ");
    EXPECT_EQ(table[27], "27  = ESC  ");
    EXPECT_EQ(table[127], "127 = DEL  ");
    EXPECT_EQ(table[129], "129 = (n/a)");
    EXPECT_EQ(table[160], "160 = NBSP ");
}

TEST(CustomCommandList, AnEntryOfTheSameNameIsReplacedWhateverItsCase) {
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "Custom Commands.txt";
    testsupport::TempDataRoot::writeFile(file,
                                         "SAT START        <2>GO<3>\r\nRelay            R1\r\n");
    CustomCommandList list(file);
    list.load();
    ASSERT_EQ(list.lines().size(), 2u);
    EXPECT_EQ(CustomCommandList::nameOf(list.lines()[0]), "SAT START");
    EXPECT_EQ(CustomCommandList::stringOf(list.lines()[0]), "<2>GO<3>");

    // A match keeps the entry's index, here 0, but takes the new spelling of the name. A name not
    // found goes to the end, so "Sat Stop" gets index 2.
    EXPECT_EQ(list.addOrReplace("Sat Start", "<2>RUN<3>"), 0u);
    EXPECT_EQ(list.lines()[0], "Sat Start        <2>RUN<3>");
    EXPECT_EQ(list.addOrReplace("Sat Stop", "<2>STOP<3>"), 2u);

    platform::ScriptedDialogs dialogs;
    // With no line selected, nothing is deleted and a message is shown. Index 1 then removes
    // "Relay", and reading the file through a second list shows that the other two were saved.
    list.deleteSelected(std::nullopt, dialogs);
    EXPECT_TRUE(dialogs.sawText(kSelectLineToDelete));
    list.deleteSelected(1, dialogs);
    ASSERT_TRUE(list.save());
    CustomCommandList again(file);
    again.load();
    EXPECT_EQ(again.lines(), (std::vector<std::string>{"Sat Start        <2>RUN<3>",
                                                       "Sat Stop         <2>STOP<3>"}));
}

// Member order matters: the port is built from the clock, registry, dialogs and temporary folder,
// so these have to be declared before it.
struct SecondPortRig {
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 14, 10, 0)};
    platform::Registry registry{temp.path() / "registry.ini"};
    platform::ScriptedDialogs dialogs;
    testsupport::SimulatedUnit device{clock, clock};
    SecondPort port{clock, registry, dialogs, temp.path() / "Comport Two.txt"};
    struct View final : SecondPortView {
        std::vector<std::string> messages;
        std::string port, baud;
        void showLastMessage(const std::string& t) override { messages.push_back(t); }
        void showSettings(const std::string& p, const std::string& b) override {
            port = p;
            baud = b;
        }
    } view;
    SecondPortRig() {
        // The unit answers as COM 2; COM 5, used further down, leads to a path where nothing is.
        device.mapAs(registry, 2, temp.path() / "nowhere");
        port.attachView(view);
    }
};

TEST(SecondPort, OpensFromItsFileAndCarriesSerialStringsUnchanged) {
    SecondPortRig r;
    r.port.SetupSecondComport();
    EXPECT_FALSE(r.port.isOpen());
    EXPECT_EQ(r.view.port, "");

    testsupport::TempDataRoot::writeFile(r.temp.path() / "Comport Two.txt", "2\r\n9600\r\n");
    r.port.SetupSecondComport();
    EXPECT_EQ(r.view.port, "2");
    EXPECT_EQ(r.view.baud, "9600");
    ASSERT_TRUE(r.port.isOpen());
    EXPECT_TRUE(r.port.write("\n\rPLAY 3\n\r"));
    r.clock.advance(20);
    EXPECT_EQ(r.device.received(), "\n\rPLAY 3\n\r");

    // Port 0 leaves the port as it is set up: not opened.
    r.port.close();
    testsupport::TempDataRoot::writeFile(r.temp.path() / "Comport Two.txt", "0\r\n9600\r\n");
    r.port.SetupSecondComport();
    EXPECT_FALSE(r.port.isOpen());
    EXPECT_FALSE(r.port.write("x"));
}

TEST(SecondPort, ShowsTheLastWholeMessageOnly) {
    SecondPortRig r;
    ASSERT_TRUE(r.port.setAndOpen("2", "38400"));
    // "P" has no line ending, so it is held back and the view hears nothing. The ending that
    // follows completes it, and both pieces arrive as the one message "PG".
    r.device.sendRaw("P");
    r.clock.advance(20);
    EXPECT_TRUE(r.view.messages.empty());
    r.device.sendRaw("G\n\r");
    r.clock.advance(20);
    EXPECT_EQ(r.view.messages, std::vector<std::string>{"PG\n\r"});
    r.device.sendRaw("OK\n\r");
    r.clock.advance(20);
    EXPECT_EQ(r.port.lastMessage(), "OK\n\r");
}

TEST(SecondPort, SetAndSendTellTheOperatorWhatWentWrong) {
    SecondPortRig r;
    // Two dialogs come in order, first the reason and then that the port is not set. A well-formed
    // port that cannot be opened, like 5, gives one dialog only.
    EXPECT_FALSE(r.port.setAndOpen("2", "fast"));
    EXPECT_EQ(r.dialogs.texts(),
              (std::vector<std::string>{secondPortTexts::kBadBaud, secondPortTexts::kNotSet}));
    r.dialogs.shown.clear();
    EXPECT_FALSE(r.port.setAndOpen("two", "9600"));
    EXPECT_EQ(r.dialogs.texts(),
              (std::vector<std::string>{secondPortTexts::kBadPort, secondPortTexts::kNotSet}));
    r.dialogs.shown.clear();
    EXPECT_FALSE(r.port.setAndOpen("5", "9600")); // COM 5 is mapped to nowhere
    EXPECT_EQ(r.dialogs.texts(), std::vector<std::string>{secondPortTexts::kNotAvailable});

    r.dialogs.shown.clear();
    ASSERT_TRUE(r.port.setAndOpen("2", "9600"));
    r.port.sendTest("HELLO");
    r.clock.advance(20);
    EXPECT_EQ(r.device.received(), "HELLO");
    EXPECT_EQ(r.dialogs.texts(), std::vector<std::string>{"HELLO"});
}

} // namespace

/*
 * Checks what the RDS and streaming outputs write to files and serial ports for a play, a
 * call-letter request or a streaming entry. A typical test builds a fresh Outputs, puts marker and
 * setup files into the services folder, opens the ports it needs, makes one call and compares
 * files, port bytes, status texts and log entries. Setup files must be in place before a port is
 * set up, because that call reads them. RBDSOut leads to the RDS text, Formats 1 to 3 and the
 * ports; writeStreamingFiles leads to Format 6 and the XML files.
 */
#include "main/links/NowPlayingOutputs.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/Bytes.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/TempDataRoot.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using kestrane::links::NowPlayingEntry;
using kestrane::links::NowPlayingOutputs;
namespace fs = std::filesystem;

// Stands in for the unit's port number. The value is empty until a test sets it; Outputs sets 3,
// and the port set-ups must refuse whatever port it names.
class FakeUnitPort final : public kestrane::links::UnitPortNumber {
public:
    std::optional<int> unitComNumber() const override { return com; }
    std::optional<int> com;
};

// The outputs after the RDS and streaming ones: the song service's calls, in order.
class RecordingNext final : public kestrane::links::EventLogOutputs {
public:
    // Keeps the cart code alone, which is enough to show that a call came through and in which
    // order.
    void TuneGenieOut(const std::string&, const std::string& code, const std::string&,
                      const std::string&, const std::string&) override {
        songs.push_back(code);
    }
    std::vector<std::string> songs;
};

using testsupport::fileText;

// The outputs in a temporary data root, their ports on pseudo-terminals mapped as COM 5 (RDS)
// and COM 6 (streaming); the interface unit on COM 3.
struct Outputs {
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 0, 0)};
    platform::Registry registry{temp.path() / "registry.ini"};
    testsupport::RecordingEventLog log;
    FakeUnitPort unit;
    RecordingNext next;
    testsupport::PseudoTerminal rdsDevice;
    testsupport::PseudoTerminal streamingDevice;
    platform::DirectFileReplacer files;
    // Declared last because it is handed the log, the unit, the next outputs, the clock and the
    // registry from above. Members are built in declaration order and destroyed in reverse, so it
    // starts after them and goes before them; moved up, it would get objects that are not built
    // yet.
    NowPlayingOutputs outputs{{log, unit, next, files}, {temp.dataRoot()}, clock, registry};

    // Maps the COM numbers to devices but opens no port; a test that needs one calls rdsPortOn or
    // streamingPortOn. WKST is what the RDS text falls back to when a play brings no text of its
    // own.
    Outputs() {
        unit.com = 3;
        registry.setSerialPortDevice(5, rdsDevice.device());
        registry.setSerialPortDevice(6, streamingDevice.device());
        outputs.applySettings({"WKST"});
    }
    fs::path services() const { return temp.dataRoot() / "Streaming Services"; }
    // Without a text the file is empty, which is enough for a marker: its presence is what counts.
    void put(const std::string& name, const std::string& text = "") {
        testsupport::TempDataRoot::writeFile(services() / name, text);
    }
    // The setup file holds the COM number on its first line and the baud rate on its second. It
    // has to be written before SetupRBDSComport runs, which reads it.
    void rdsPortOn(const std::string& com = "5") {
        put("RDS Encoder Comport Setup.txt", com + "\r\n9600\r\n");
        outputs.SetupRBDSComport();
    }
    void streamingPortOn(const std::string& com = "6") {
        put("Streaming Comport Setup.txt", com + "\r\n19200\r\n");
        outputs.SetupStreamingComport();
    }
    // The song of every example: cart 10003 "Blue Sky" by "The Band [12]", 03:25.5.
    void blueSky() {
        // The outputs have to clean these raw values: the blanks after cart and title and the
        // "[12]" after the artist go, and 03:25.5 becomes 03:25 in Formats 1 and 3 but 3:25 in
        // Format 2.
        outputs.RBDSOut("", "M", "10003   ", "Blue Sky                ", "The Band [12]",
                        "03:25.5");
    }
    // With play false the sixth value is empty, and a Format 6 line that has a category then ends
    // in 0. With play true it ends in 206: 03:25.5 is 205.5 seconds, rounded up.
    NowPlayingEntry entry(const std::string& type, const std::string& title,
                          const std::string& artist, bool play = true) {
        return {type,        "10003   ", title, artist, "03:25.5", play ? "03:25.5" : "",
                "Album One", play};
    }
};

TEST(NowPlayingOutputs, MusicWritesTheRdsTextAndTheThreeStreamingLines) {
    Outputs o;
    o.blueSky();
    const std::string text = "Blue Sky   The Band";
    // Title and artist are joined by three blanks, 8 + 3 + 8 = 19 characters. The file named 64
    // holds 63 characters, so 44 blanks follow; the one named 128 holds 127, so 108 follow. The
    // "all" file is not padded.
    const std::string text63 = text + std::string(63 - text.size(), ' ');
    EXPECT_EQ(fileText(o.services() / "RDS Text (64).txt"), text63);
    EXPECT_EQ(fileText(o.services() / "RDS Text (128).txt"),
              text + std::string(127 - text.size(), ' '));
    EXPECT_EQ(fileText(o.services() / "RDS Text (all).txt"), text);
    EXPECT_EQ(fileText(o.temp.dataRoot() / "KestraneLogs" / "RBDS Text.txt"), text63);

    // The files come in pairs with the same line. Format 3 is Format 1 with artist and title
    // swapped; Format 2 starts with the type and leaves the cart out.
    const std::map<std::string, std::string> lines = {
        {"Format 1.txt", "^Blue Sky~The Band~03:25~M~10003|\r\n"},
        {"BE TRE.txt", "^Blue Sky~The Band~03:25~M~10003|\r\n"},
        {"Format 2.txt", "M|3:25|Blue Sky|The Band\r\n"},
        {"SurferNETWORK.txt", "M|3:25|Blue Sky|The Band\r\n"},
        {"Format 3.txt", "^The Band~Blue Sky~03:25~M~10003|\r\n"},
        {"Triton.txt", "^The Band~Blue Sky~03:25~M~10003|\r\n"},
    };
    for (const auto& [file, line] : lines)
        EXPECT_EQ(fileText(o.services() / file), line) << file;
    // No temporary file of the atomic writes is left beside them.
    for (const auto& e : fs::directory_iterator(o.services()))
        EXPECT_FALSE(platform::isAtomicWriteTemporary(e.path().filename().string())) << e.path();
}

TEST(NowPlayingOutputs, RdsTextOfOtherTypesIsTheTaggedTextOrTheCallLetters) {
    struct Case {
        const char* type;
        const char* code;
        const char* taggedFile; // nullptr: none
        const char* expected;
    };
    // The tagged file is found by the trimmed cart code plus .txt, and its first line alone is
    // used. The whole name has to match: cart 12345 does not take 123456.txt, although that name
    // starts with the same digits, so the call letters go out.
    const Case cases[] = {
        {"S", "12345   ", "12345.txt", "Buy local honey"},
        {"S", "ab12    ", "AB12.TXT", "Buy local honey"}, // letter case ignored
        {"S", "12345   ", nullptr, "WKST"},
        {"N", "12345   ", "123456.txt", "WKST"}, // another cart's file
    };
    for (const auto& c : cases) {
        Outputs o;
        if (c.taggedFile)
            testsupport::TempDataRoot::writeFile(o.temp.dataRoot() / "RBDS Tagged Text" /
                                                     c.taggedFile,
                                                 "Buy local honey\r\nsecond line\r\n");
        o.outputs.RBDSOut("", c.type, c.code, "Title", "Artist", "00:30.0");
        EXPECT_EQ(fileText(o.services() / "RDS Text (all).txt"), c.expected) << c.code;
    }
}

TEST(NowPlayingOutputs, CallLetterModeWritesOnlyTheSeparatorsAndTheOtherType) {
    Outputs o;
    // The first argument chooses this mode. The empty values leave bare separators, and the type,
    // empty on the way in, comes out as O.
    o.outputs.RBDSOut("callletters", "", "", "", "", "");
    EXPECT_EQ(fileText(o.services() / "RDS Text (all).txt"), "WKST");
    EXPECT_EQ(fileText(o.services() / "Format 1.txt"), "^~~~O~|\r\n");
    EXPECT_EQ(fileText(o.services() / "Format 2.txt"), "O|||\r\n");
    EXPECT_EQ(fileText(o.services() / "Format 3.txt"), "^~~~O~|\r\n");
}

TEST(NowPlayingOutputs, EncoderPrefixesStackInFrontOfTheChosenLength) {
    struct Case {
        std::vector<std::string> markers;
        const char* length; // "RDS Text Length.txt", nullptr: none
        std::string expected;
    };
    const std::string longTitle = "A Very Long Song Title X"; // 24 characters
    const std::string artist = "An Artist Whose Name Goes On And On And On Forever More";
    // 24 + 3 + 55 = 82 characters. The 63-character text therefore stops 36 characters into the
    // artist, and the 127-character one gets 45 blanks at its end.
    const std::string whole = longTitle + "   " + artist;
    ASSERT_GT(whole.size(), 63u);
    const std::string cut63 = whole.substr(0, 63);
    // A prefix is added after the cut, so it uses up none of the 63 characters: "ps_text=" gives
    // 71 in total. When both of the first two markers exist, "DPS=" lands in front of "ps_text=".
    // A length of 32 is not an accepted value and falls back to 63 characters.
    const Case cases[] = {
        {{}, nullptr, cut63},
        {{"Audemat RDS Enabled.txt"}, nullptr, "ps_text=" + cut63},
        {{"Audemat RDS Enabled.txt", "Inovonics RDS Enabled.txt"}, nullptr, "DPS=ps_text=" + cut63},
        {{"BE RDS Enabled.txt"}, "64", "XPSD=" + cut63},
        {{}, "all", whole},
        {{}, "128", whole + std::string(127 - whole.size(), ' ')},
        {{}, "32", cut63},
    };
    for (const auto& c : cases) {
        Outputs o;
        for (const auto& m : c.markers)
            o.put(m);
        if (c.length)
            o.put("RDS Text Length.txt", std::string(c.length) + "\r\n");
        o.rdsPortOn();
        // Stops the test here if the port is closed, since the bytes compared below would then say
        // nothing about the prefixes.
        ASSERT_TRUE(o.outputs.rdsPortReady());
        o.outputs.RBDSOut("", "M", "10003", longTitle, artist, "03:25.5");
        // The port gets a CR after the text; the status shows the same text without it.
        EXPECT_EQ(o.rdsDevice.take(), c.expected + "\r") << (c.length ? c.length : "-");
        EXPECT_EQ(o.outputs.rdsStatus(), c.expected);
    }
}

TEST(NowPlayingOutputs, StreamingPortSendsEachEnabledFormatWithItsEnding) {
    struct Case {
        const char* marker;
        std::string sent;
    };
    // On the port, Format 1 and its twin end in a bare CR although their lines in the files end in
    // CR LF. The other two cases send CR LF, as in their files.
    const Case cases[] = {
        {"Format 1 enabled.txt", "^Blue Sky~The Band~03:25~M~10003|\r"},
        {"BE TRE enabled.txt", "^Blue Sky~The Band~03:25~M~10003|\r"},
        {"SurferNETWORK enabled.txt", "M|3:25|Blue Sky|The Band\r\n"},
        {"Format 3 enabled.txt", "^The Band~Blue Sky~03:25~M~10003|\r\n"},
    };
    for (const auto& c : cases) {
        Outputs o;
        o.put(c.marker);
        o.streamingPortOn();
        ASSERT_TRUE(o.outputs.streamingPortReady());
        o.blueSky();
        EXPECT_EQ(o.streamingDevice.take(), c.sent) << c.marker;
        // The status shows the sent line up to its first CR. "Com Port 4" is a fixed label: the
        // port used here is COM 6.
        EXPECT_EQ(o.outputs.streamingStatus(),
                  "Com Port 4 Status: " + c.sent.substr(0, c.sent.find('\r')));
    }
    // Without a marker the port hears nothing.
    Outputs quiet;
    // The port is open here, so the missing marker is what keeps it silent.
    quiet.streamingPortOn();
    quiet.blueSky();
    EXPECT_EQ(quiet.streamingDevice.take(), "");
}

TEST(NowPlayingOutputs, ControlCharactersNeverReachAPortOrEndALine) {
    Outputs o;
    o.put("Format 2 enabled.txt");
    o.rdsPortOn();
    o.streamingPortOn();
    // Control characters are dropped, not turned into blanks, so "Blue\rSky\n" becomes "BlueSky".
    // A CR ends an encoder command: if the one in the artist stayed, "DPS=EVIL" would arrive as a
    // command of its own instead of as part of the text.
    o.outputs.RBDSOut("", "M", "10003", "Blue\rSky\n", "The\x1b Band\x7f\r\nDPS=EVIL", "03:25.5");
    const std::string rds = o.rdsDevice.take();
    EXPECT_EQ(rds.find_first_of("\n\x1b\x7f"), std::string::npos) << rds;
    // The first CR found is also the last byte, so there is exactly one.
    EXPECT_EQ(rds.find('\r'), rds.size() - 1) << "one command, ended by its own CR";
    EXPECT_EQ(o.streamingDevice.take(), "M|3:25|BlueSky|The BandDPS=EVIL\r\n");
    EXPECT_EQ(fileText(o.services() / "Format 1.txt"),
              "^BlueSky~The BandDPS=EVIL~03:25~M~10003|\r\n");
}

// Encoders, streaming services and older programs read the RDS text and the streaming lines in
// Windows-1252: files and ports get one byte a character, so "63 characters" are 63 bytes; a
// character the code page lacks is "?". The XML files keep the UTF-8 they declare.
TEST(NowPlayingOutputs, AccentedTextsGoOutInWindows1252OneByteACharacter) {
    Outputs o;
    o.put("Format 1 enabled.txt");
    o.put("Format 2 enabled.txt");
    o.put("Format 3 enabled.txt");
    o.rdsPortOn();
    o.streamingPortOn();
    // Each accented letter takes two bytes in UTF-8 and must leave as one. The three bytes E6 97
    // A5 are a single character that Windows-1252 lacks, so they become one "?", not three. The
    // blanks after the title are trimmed before the three separating blanks are added.
    o.outputs.RBDSOut("", "M", "10003   ", "Caf\xC3\xA9 Ol\xC3\xA9 \xE6\x97\xA5      ",
                      "\xC3\x84rzte & Co [12]", "03:25.5");

    const std::string text = "Caf\xE9 Ol\xE9 ?   \xC4rzte & Co"; // 23 characters, 23 bytes
    ASSERT_EQ(text.size(), 23u);
    // 63 - 23 = 40 blanks here, and 127 - 23 = 104 for the longer file below.
    const std::string text63 = text + std::string(40, ' ');
    EXPECT_EQ(fileText(o.services() / "RDS Text (64).txt"), text63);
    EXPECT_EQ(fileText(o.temp.dataRoot() / "KestraneLogs" / "RBDS Text.txt"), text63);
    EXPECT_EQ(fileText(o.services() / "RDS Text (128).txt"), text + std::string(104, ' '));
    EXPECT_EQ(fileText(o.services() / "RDS Text (all).txt"), text);
    EXPECT_EQ(o.rdsDevice.take(), text63 + "\r");

    const std::string line1 = "^Caf\xE9 Ol\xE9 ?~\xC4rzte & Co~03:25~M~10003|";
    const std::string line2 = "M|3:25|Caf\xE9 Ol\xE9 ?|\xC4rzte & Co";
    const std::string line3 = "^\xC4rzte & Co~Caf\xE9 Ol\xE9 ?~03:25~M~10003|";
    EXPECT_EQ(fileText(o.services() / "Format 1.txt"), line1 + "\r\n");
    EXPECT_EQ(fileText(o.services() / "BE TRE.txt"), line1 + "\r\n");
    EXPECT_EQ(fileText(o.services() / "Format 2.txt"), line2 + "\r\n");
    EXPECT_EQ(fileText(o.services() / "Format 3.txt"), line3 + "\r\n");
    // With three markers the lines follow each other on the one port in format order, and each
    // keeps its own ending.
    EXPECT_EQ(o.streamingDevice.take(), line1 + "\r" + line2 + "\r\n" + line3 + "\r\n");
    // The window's label shows the text as the program holds it.
    EXPECT_EQ(o.outputs.rdsStatus(),
              "Caf\xC3\xA9 Ol\xC3\xA9 \xE6\x97\xA5   \xC3\x84rzte & Co" + std::string(40, ' '));

    o.outputs.writeStreamingFiles(o.entry("M", "Caf\xC3\xA9 Ol\xC3\xA9", "\xC3\x84rzte & Co [12]"));
    EXPECT_EQ(fileText(o.services() / "Format 6.txt"),
              "Song~\xC4rzte & Co~Caf\xE9 Ol\xE9~Album One~~206\r\n");
    EXPECT_NE(fileText(o.services() / "Format 5.xml")
                  .find("<Title>Caf\xC3\xA9 Ol\xC3\xA9</Title>\r\n<Duration>"),
              std::string::npos);
}

TEST(NowPlayingOutputs, PortSetUpsLabelAndLogEachOutcome) {
    // No setup files: not assigned.
    {
        Outputs o;
        // Runs both set-ups. With no setup file neither port opens, and each set-up leaves its own
        // status and log entry.
        o.outputs.openPorts();
        EXPECT_FALSE(o.outputs.rdsPortReady());
        EXPECT_EQ(o.outputs.rdsStatus(), "Port not assigned");
        EXPECT_EQ(o.outputs.streamingStatus(), "Com Port 4 Status: Port not assigned");
        EXPECT_TRUE(o.log.hasMessage("RBDS com port 3 not assigned"));
        EXPECT_TRUE(o.log.hasMessage("Streaming com port 4 not assigned"));
        // A send to the closed port says so and leaves the unit's link alone.
        o.blueSky();
        EXPECT_EQ(o.outputs.rdsStatus(), "RBDS Port closed");
    }
    // Opened: the log names the port and the rate.
    {
        Outputs o;
        o.rdsPortOn();
        o.streamingPortOn();
        EXPECT_EQ(o.outputs.rdsStatus(), "RBDS Port: 5, Baud: 9600");
        // "Com 3" and "Com 4" in these messages name the two outputs, whichever port they use. The
        // number after # and the rate come from the setup file.
        EXPECT_TRUE(o.log.hasMessage("RBDS Com 3 set to Com #5 and Baud: 9600"));
        EXPECT_TRUE(o.log.hasMessage("Streaming Com 4 set to Com #6 and Baud: 19200"));
        EXPECT_EQ(o.outputs.streamingStatus(), "Com Port 4 Status: Port = 6, Baud = 19200");
    }
    // A port that does not open.
    {
        Outputs o;
        // COM 7 is mapped to a path that does not exist, so the set-up passes the check against
        // the unit's port and fails at opening. The status gives a short error, while the log
        // keeps the port number and the rate.
        o.registry.setSerialPortDevice(7, o.temp.path() / "no-such-device");
        o.rdsPortOn("7");
        o.streamingPortOn("7");
        EXPECT_FALSE(o.outputs.rdsPortReady());
        EXPECT_FALSE(o.outputs.streamingPortReady());
        EXPECT_EQ(o.outputs.rdsStatus(), "Error assigning RBDS com port!");
        EXPECT_TRUE(o.log.hasMessage("RBDS error setting Com 3 to Com #7 and Baud: 9600"));
        EXPECT_EQ(o.outputs.streamingStatus(), "Com Port 4 Status: Setup error #1");
        EXPECT_TRUE(o.log.hasMessage("Streaming error setting Com 4 to Com #7 and Baud: 19200"));
    }
    // The older RDS setup file in the setup folder serves when the new one is missing.
    {
        Outputs o;
        testsupport::TempDataRoot::writeFile(o.temp.dataRoot() / "KestraneSetup" / "RBDS.txt",
                                             "5\r\n4800\r\n");
        // Called directly, because rdsPortOn would write the newer setup file as well. The rate of
        // 4800 shows that the older file was read.
        o.outputs.SetupRBDSComport();
        EXPECT_EQ(o.outputs.rdsStatus(), "RBDS Port: 5, Baud: 4800");
    }
}

TEST(NowPlayingOutputs, ASetupNamingTheUnitsPortOpensNothing) {
    // The first pass names COM 3, the unit's own number. The second names COM 5 after COM 3 has
    // been mapped to the same device, so comparing numbers alone would let it through: the devices
    // behind them have to be compared too.
    for (const bool sameDevice : {false, true}) {
        Outputs o;
        std::string com = "3";
        if (sameDevice) {
            // Another COM number that the registry maps to the unit's device.
            o.registry.setSerialPortDevice(3, o.rdsDevice.device());
            com = "5";
        }
        o.put("Format 1 enabled.txt");
        o.rdsPortOn(com);
        o.streamingPortOn(com);
        EXPECT_FALSE(o.outputs.rdsPortReady());
        EXPECT_FALSE(o.outputs.streamingPortReady());
        EXPECT_EQ(o.outputs.rdsStatus(), "Error: RBDS assigned to Corvex port!");
        o.blueSky();
        // In the second pass both setup files lead to this device, so either output would show up
        // here if its port had been opened.
        EXPECT_EQ(o.rdsDevice.take(), "") << "nothing reaches the unit's port";
    }
}

TEST(NowPlayingOutputs, Format3MarkerWithoutItsPortIsLogged) {
    Outputs o;
    o.put("Triton enabled.txt");
    o.put("Format 1 enabled.txt");
    o.blueSky();
    // Two markers are set while the port is closed, yet one entry is logged: the Format 3 kind
    // reports the closed port, and Format 1 stays quiet.
    ASSERT_EQ(o.log.entries.size(), 1u);
    EXPECT_EQ(o.log.entries[0].code, "COM4");
    EXPECT_EQ(o.log.entries[0].message, "Com 4 OK is false for Triton");
}

TEST(NowPlayingOutputs, Format6LineByTypeAndCategoryFile) {
    struct Case {
        const char* type;
        bool play;
        const char* categories; // "Format 6 Categories.txt", nullptr: none
        std::string line;
    };
    // A type listed in the categories file becomes "Other", and that beats the built-in names:
    // with M listed, music is no longer "Song". Letters count one by one, whatever their case and
    // the blanks around them, so " nj " covers N and "XS" covers S. Unlisted, M gives "Song", S
    // gives "Commercial", and N and X give the empty line. The album appears for M alone.
    const Case cases[] = {
        {"M", true, nullptr, "Song~The Band~Blue Sky~Album One~~206"},
        {"S", true, nullptr, "Commercial~The Band~Blue Sky~~~206"},
        {"N", true, nullptr, "empty~~~~~"},
        {"X", false, nullptr, "empty~~~~~"},
        {"N", true, " nj ", "Other~The Band~Blue Sky~~~206"},
        {"M", true, "M", "Other~The Band~Blue Sky~Album One~~206"},
        {"S", false, "XS", "Other~The Band~Blue Sky~~~0"},
    };
    for (const auto& c : cases) {
        Outputs o;
        if (c.categories)
            o.put("Format 6 Categories.txt", std::string(c.categories) + "\r\n");
        o.outputs.writeStreamingFiles(o.entry(c.type, "Blue Sky", "The Band [12]", c.play));
        EXPECT_EQ(fileText(o.services() / "Format 6.txt"), c.line + "\r\n")
            << c.type << (c.categories ? c.categories : "");
        // The older file name gets the same line as Format 6.txt.
        EXPECT_EQ(fileText(o.services() / "Wavecast Test.txt"), c.line + "\r\n");
    }
}

TEST(NowPlayingOutputs, Format6FilesWinOverTheirOlderTwinsAndThePathFileAddsACopy) {
    Outputs o;
    const fs::path second = o.temp.path() / "elsewhere" / "now.txt";
    fs::create_directories(second.parent_path());
    // Both files of each pair exist with different contents, so the result tells which one was
    // read. The two path files lead to different places for the same reason.
    o.put("Wavecast Categories.txt", "N\r\n");
    o.put("Format 6 Categories.txt", "W\r\n");
    o.put("Wavecast Path.txt", (o.temp.path() / "twin-path.txt").string() + "\r\n");
    o.put("Format 6 Path.txt", second.string() + "\r\n");
    // W is listed in the Format 6 file, hence "Other"; the empty artist leaves its field blank
    // between two separators.
    o.outputs.writeStreamingFiles(o.entry("W", "Rain Later", ""));
    EXPECT_EQ(fileText(second), "Other~~Rain Later~~~206\r\n");
    EXPECT_FALSE(fs::exists(o.temp.path() / "twin-path.txt"));
    o.outputs.writeStreamingFiles(o.entry("N", "News", ""));
    EXPECT_EQ(fileText(o.services() / "Format 6.txt"), "empty~~~~~\r\n")
        << "the twin's N is not read once the Format 6 file exists";
}

TEST(NowPlayingOutputs, XmlFilesFollowTheirMarkersAndTypes) {
    // Format 4 only for music with its marker; Format 5 always for the on-air types; neither
    // for a system message.
    Outputs o;
    // The marker narrows Format 4 to music; it does not switch the file on. Without it a music
    // entry still gets its Format 4.xml, as the test of the XML values below relies on.
    o.put("Format 4 Music Only.txt");
    o.outputs.writeStreamingFiles(o.entry("S", "Spot", "Sponsor"));
    EXPECT_FALSE(fs::exists(o.services() / "Format 4.xml"));
    EXPECT_NE(fileText(o.services() / "Format 5.xml").find("<Category>S</Category>"),
              std::string::npos);
    o.outputs.writeStreamingFiles(o.entry("M", "Blue Sky", "The Band [12]"));
    const std::string xml4 = fileText(o.services() / "SecureNet.xml");
    EXPECT_EQ(xml4, fileText(o.services() / "Format 4.xml"));
    // The XML length is hours, minutes and seconds with the fraction cut off, so 03:25.5 gives
    // 00:03:25, while Format 6 rounds the same length up to 206 seconds.
    EXPECT_NE(xml4.find("<Duration>00:03:25</Duration>\r\n"), std::string::npos);
    EXPECT_NE(xml4.find("<Category><![CDATA[Music]]></Category>"), std::string::npos);
    // Taken after the music entry, so the comparison below fails if the system message writes its
    // own title into the file.
    const std::string before = fileText(o.services() / "Format 5.xml");
    o.outputs.writeStreamingFiles(o.entry("X", "System note", "", false));
    EXPECT_EQ(fileText(o.services() / "Format 5.xml"), before);
}

// Every element's text of an XML file, as a reader of the streaming service gets it.
std::map<std::string, std::string> readXml(const fs::path& file, std::string* error) {
    // Text is added to, not assigned, because the reader may deliver one element's text in several
    // pieces, for example around CDATA sections. Clearing the name at an end tag keeps the line
    // breaks between elements out of the result. Elements of the same name run together.
    std::map<std::string, std::string> out;
    // A file that cannot be read counts as empty, which is not well-formed XML, so it ends up as a
    // reader error.
    const std::string bytes = platform::readFile(file).value_or("");
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::string element;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            element = xml.name().toString().toStdString();
        else if (token == QXmlStreamReader::EndElement)
            element.clear();
        else if (token == QXmlStreamReader::Characters && !element.empty())
            out[element] += xml.text().toString().toStdString();
    }
    // The error text is set on failure alone, so the caller has to pass in an empty string.
    if (xml.hasError())
        *error = xml.errorString().toStdString();
    return out;
}

TEST(NowPlayingOutputs, XmlValuesReadBackIntactWhateverTheyHold) {
    // "]]>" ends a CDATA section and "&" and "<" start markup, so a value written as it stands
    // would break the file or come back changed. "]]]>" adds the case where an extra bracket comes
    // right before the end mark.
    const std::string title = "R&B <Live> ]]> Café";
    const std::string artist = "Tom & \"Jerry\" ]]]>";
    Outputs o;
    // The "[12]" is removed from the artist, while the brackets that belong to the name have to
    // stay.
    o.outputs.writeStreamingFiles(o.entry("M", title, artist + " [12]"));
    for (const char* file : {"Format 4.xml", "Format 5.xml"}) {
        std::string error;
        const auto values = readXml(o.services() / file, &error);
        EXPECT_EQ(error, "") << file;
        EXPECT_EQ(values.at("Title"), title) << file;
        EXPECT_EQ(values.at("Artist"), artist) << file;
        EXPECT_EQ(values.at("Album"), "Album One") << file;
    }
}

TEST(NowPlayingOutputs, TheSongServiceCallPassesOn) {
    Outputs o;
    // This call goes straight to the next outputs, where RecordingNext notes the cart code.
    o.outputs.TuneGenieOut("M", "10003", "Blue Sky", "The Band", "03:25.5");
    EXPECT_EQ(o.next.songs, std::vector<std::string>{"10003"});
}

} // namespace

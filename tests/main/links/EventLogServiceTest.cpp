/*
 * Runs the event log service against a temporary data root and a simulated clock that starts at
 * 10:19:45 on 8 December 2005, then compares the files, the in-memory lists and what the outputs
 * received. A call with an empty type is a play, whose fields come from the test directory; a call
 * with a type brings its own fields. The fakes record what they are given and can log or throw
 * from inside a call, which is how re-entry and failures are produced. Timestamps and dated file
 * names can be written out literally because the tests move the clock themselves.
 */
#include "main/links/EventLogService.h"

#include "common/Id3Tag.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/EventLogStandIns.h"
#include "tests/support/TempDataRoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;
using kestrane::library::Directory;
using kestrane::library::DirectoryInfo;
using namespace kestrane::links;

// A file that cannot be read gives "<missing>", so a test that expects an empty string also proves
// that the file exists, as the live logs must after a roll-over.
std::string readAll(const fs::path& p) {
    return platform::readFile(p).value_or("<missing>");
}

// Splits at CR LF pairs alone, so the LF CR that ends a spot line stays inside its entry: the
// bytes LF CR CR LF give one entry ending in LF CR. A final CR LF adds no empty entry.
std::vector<std::string> crlfLines(const fs::path& p) {
    const std::string bytes = readAll(p);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find("\r\n", start);
        // Text after the last CR LF is kept as an entry of its own, so a half-written line shows
        // up in the counts instead of vanishing.
        if (end == std::string::npos) {
            out.push_back(bytes.substr(start));
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// Records what the station outputs were given; optionally logs from inside an output, as an
// RDS port that reports its own trouble does.
class RecordingOutputs : public EventLogOutputs {
public:
    void RBDSOut(const std::string& mode, const std::string& type, const std::string& code,
                 const std::string& title, const std::string& artist,
                 const std::string& runtime) override {
        // The call is recorded before the callback runs, so the order in the list stays that of
        // the calls even when the callback logs again.
        rds.push_back(mode + "|" + type + "|" + code + "|" + title + "|" + artist + "|" + runtime);
        // An empty std::function throws when called, hence the check: the callback is optional.
        if (logFromRds)
            logFromRds();
    }
    void TuneGenieOut(const std::string& type, const std::string& code, const std::string& title,
                      const std::string& artist, const std::string& runtime) override {
        songs.push_back(type + "|" + code + "|" + title + "|" + artist + "|" + runtime);
    }
    void writeStreamingFiles(const NowPlayingEntry& entry) override {
        // Stored before the throw, so the list counts the calls made and not those that succeeded.
        streaming.push_back(entry);
        if (throwFromStreaming)
            throw std::runtime_error("port gone");
    }
    void WriteToMusicLog(const std::string& cart) override { musicRecords.push_back(cart); }

    std::vector<std::string> rds, songs, musicRecords;
    std::vector<NowPlayingEntry> streaming;
    std::function<void()> logFromRds;
    bool throwFromStreaming = false;
};

// The log screen's live list, the hint line and the on-air screen's state, as a window would
// show and give them.
class RecordingView : public DetachedEventLogView {
public:
    Shown shown() const override { return view; }
    // The count matters to the service as well as to the tests: a shown list that is still empty
    // gets no lines, because it is taken as being loaded.
    std::size_t lineCount() const override { return lines.size(); }
    void addLine(const std::string& line) override { lines.push_back(line); }
    void clear() override { lines.clear(); }
    void showHint(const std::string& text) override { hint = text; }
    ErrorPageContext errorPageContext() const override { return context; }

    Shown view = Shown::None;
    std::vector<std::string> lines;
    std::string hint;
    ErrorPageContext context;
};

// The in-order lookup of the test directory, unless a test puts its own lookup in place.
class TestCarts : public CartFinder {
public:
    explicit TestCarts(const Directory& directory) : inOrder(directory) {}
    const DirectoryInfo* findCart(const std::string& cart) override {
        // The replacement is looked up at each call, so a test can install one in its middle.
        // Pointers that come back refer to entries of the fixture's directory, which outlives the
        // calls.
        return replaced ? replaced(cart) : inOrder.findCart(cart);
    }
    testsupport::InOrderCartLookup inOrder;
    std::function<const DirectoryInfo*(const std::string&)> replaced;
};

// The clock's time and no log time, unless a test sets them.
class TestTimes : public LogTimes {
public:
    explicit TestTimes(const platform::Clock& clock) : clockTimes(clock) {}
    std::string sysTimeText() const override {
        // The optional tells "not set" from a text that happens to be empty; unset, the clock's
        // time is used.
        return sysText ? *sysText : clockTimes.sysTimeText();
    }
    std::string nowPlayingLogTime() const override { return logTime; }
    testsupport::ClockLogTimes clockTimes;
    std::optional<std::string> sysText;
    // Fills the scheduled column of a spot line: 101500 shows there as 10 15 00, while the actual
    // time stays at the line's end.
    std::string logTime;
};

// The real reader, unless a test gives the tag itself.
class TestId3 : public Id3Reader {
public:
    std::optional<Id3Fields> readId3(const fs::path& file) override {
        // An empty optional means that no tag could be read. The play is then still logged, with
        // its cart number and blank tag fields.
        return replaced ? replaced(file) : fileReader.readId3(file);
    }
    FileId3Reader fileReader;
    std::function<std::optional<Id3Fields>(const fs::path&)> replaced;
};

// The service reports trouble in its own steps here instead of throwing at its caller, so an empty
// list is the check that nothing failed quietly.
class RecordingFaults : public LogFaults {
public:
    void reportFault(const std::string& text) override { faults.push_back(text); }
    std::vector<std::string> faults;
};

// Member order matters: the service takes references to the clock, dialogs, carts, times and tag
// reader, so they are declared before it. The outputs, the view and the fault list come after it
// and are therefore handed over in the constructor's body, once they exist.
class EventLogTest : public ::testing::Test {
protected:
    EventLogTest()
        : clock(platform::SimulatedClock::localDateTime(2005, 12, 8, 10, 19, 45)), directory(50),
          carts(directory), times(clock),
          log(clock, dialogs, {root.dataRoot(), root.dataRoot(), "Sat"}, carts, times, id3) {
        auto& lib = directory;
        addCart(lib, 1, "10003", "I Want You", "The Band [A-1]", "03:25.5", "M");
        addCart(lib, 2, "SP100", "Car Dealer 30", "Smith Motors", "00:30.0", "S");
        addCart(lib, 3, "NT7", "Untyped cart", "", "00:10.0", "");
        addCart(lib, 4, "LONGCART", "A title that is far longer than the field", "", "01:00.0",
                "O");
        // Entries are filled from slot 1, and the count is kept by hand: a test that fills slot 5
        // has to raise it to 5 as well.
        lib.DirectoryCount = 4;
        log.reportFaultsTo(recordedFaults);
        log.setOutputs(&outputs);
        log.attachView(view);
    }

    static void addCart(Directory& d, int i, const char* cart, const char* title, const char* text,
                        const char* runtime, const char* type) {
        // An entry's text is what the outputs receive as the artist, and its type decides which
        // logs a play reaches. The path is made up from the cart number, so a test that needs a
        // real tag must point it at a file of its own.
        auto& e = d[i];
        e.Cart = cart;
        e.Title = title;
        e.Text = text;
        e.Runtime = runtime;
        e.Type = type;
        e.Path = std::string("/library/") + cart + "+x+.wav";
    }

    fs::path logs() const { return root.dataRoot() / "KestraneLogs"; }
    // The empty type asks for a lookup, and for a cart that is found the directory's fields win:
    // SP100 is logged as 0030 from its own 00:30.0 and not from the 03:25.5 passed here. In this
    // form the third argument is a run time, not a title.
    void play(const std::string& cart) { log.UpdateEventLog("", cart, "03:25.5", "", "played"); }

    testsupport::TempDataRoot root;
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    Directory directory;
    TestCarts carts;
    TestTimes times;
    TestId3 id3;
    EventLogService log;
    RecordingOutputs outputs;
    RecordingView view;
    RecordingFaults recordedFaults;
    std::vector<std::string>& faults = recordedFaults.faults;
    std::string& hint = view.hint;
};

// --- Lines of each log kind, byte for byte ---

TEST_F(EventLogTest, TypedCallWritesEventAndPlainLinesCreatingMissingFiles) {
    // Not even the log directory exists yet, so the first entry has to create it along with its
    // files.
    ASSERT_FALSE(fs::exists(logs()));
    log.UpdateEventLog("X", "LOADSCHD1", "Auto-load next hour", "",
                       "The next hour was auto-loaded to the automation play list");
    // The nine characters of LOADSCHD1 are cut to the eight of the code column; without that, the
    // later columns would move.
    EXPECT_EQ(readAll(logs() / "PCLog.kst"),
              " X LOADSCHD Auto-load next hour      0000 - 12 08 05 10 19 45 -- -- -- 00 00\r\n");
    EXPECT_EQ(readAll(logs() / "PCPlainLog.kst"),
              "12/8/2005   10:19:45 AM  X  The next hour was auto-loaded to the automation play "
              "list\r\n");
    // Type X is neither a spot nor music, and an entry creates just the logs it is written to.
    EXPECT_FALSE(fs::exists(logs() / "SpotLog.kst"));
    EXPECT_FALSE(fs::exists(logs() / "MusicLog.kst"));
    ASSERT_EQ(log.playLog().size(), 1u);
    EXPECT_TRUE(faults.empty());
}

TEST_F(EventLogTest, MusicPlayLogsCartFieldsWithHalfEvenSeconds) {
    play("10003");
    const std::string line =
        " M 10003    I Want You               0206 - 12 08 05 10 19 45 -- -- -- 00 00";
    // The run time 03:25.5 is 205.5 seconds and rounds to the even 206. The music log repeats the
    // event line with its first three characters replaced by "03 ", so a change to the event
    // columns changes both files.
    EXPECT_EQ(readAll(logs() / "PCLog.kst"), line + "\r\n");
    EXPECT_EQ(readAll(logs() / "MusicLog.kst"), "03 " + line.substr(3) + "\r\n");
    EXPECT_EQ(readAll(logs() / "PCPlainLog.kst"),
              "12/8/2005   10:19:45 AM  M  I Want You : played\r\n");
    // A file without a readable tag still gives the line the play's cart number.
    EXPECT_EQ(readAll(logs() / "ID3 Music Log.txt"),
              "12/8/2005 10:19:45 AM   10003   " + std::string(4 * 32, ' ') + "\r\n");
}

TEST_F(EventLogTest, PlayFieldsTable) {
    const struct {
        const char* cart;
        const char* title; // the caller's third argument
        const char* expected;
    } cases[] = {
        // A blank directory type logs "N".
        {"NT7", "00:10.0", " N NT7      Untyped cart             0010 - 12 08 05 10 19 45"},
        // Cart number and title cut to their widths.
        {"LONGCART9", "01:00.0", " N LONGCART                          0000 - 12 08 05 10 19 45"},
        {"LONGCART", "01:00.0", " O LONGCART A title that is far long 0060 - 12 08 05 10 19 45"},
        // A cart the library does not know.
        {"77777", "02:00.0", " N 77777                             0000 - 12 08 05 10 19 45"},
        // A source event takes its run time from the caller.
        {"SOURCE 5", "01:00.5", " N SOURCE 5                          0060 - 12 08 05 10 19 45"},
        {"SOURCE12", "00:03.5", " N SOURCE12                          0004 - 12 08 05 10 19 45"},
    };
    for (const auto& c : cases) {
        // The unknown carts LONGCART9 and 77777 lose the caller's run time and get 0000. A SOURCE
        // code keeps it, rounded half to even: 01:00.5 gives 0060 and 00:03.5 gives 0004.
        log.UpdateEventLog("", c.cart, c.title, "", "");
        // The first 61 characters reach to the end of the time column; what follows is the same
        // filler in each of these lines.
        EXPECT_EQ(log.playLog().back().substr(0, 61), c.expected) << c.cart;
    }
}

// Whatever a caller passes in any of the five fields (a line feed or a carriage return in a
// command file's name, a serial string's CR, a tab, a NUL, letters outside ASCII or outside
// Windows-1252), every record of "PCLog.kst" is 76 bytes and CR LF, every plain log line is
// one line, and the spot and music lines keep their widths, all in Windows-1252 bytes.
TEST_F(EventLogTest, EveryFieldIsHeldToOneLineAndToItsWidthInBytes) {
    // A played cart whose directory fields hold the same characters.
    auto& odd = directory[5];
    odd.Cart = "ODD1";
    odd.Title = "Caf\xC3\xA9\nOl\xC3\xA9\r";
    // The length is given because the text holds a NUL, at which a plain literal would end: 13
    // bytes, counting the two of the accented letter.
    odd.Text = std::string("\xC3\x84rzte\t& Co\0x", 13);
    odd.Runtime = "03:00.0";
    odd.Type = "M";
    odd.Path = "/library/ODD1+x+.wav";
    directory.DirectoryCount = 5;
    id3.replaced = [](const fs::path&) {
        return std::optional<Id3Fields>(
            Id3Fields{"ODD1", "Line\nfeed", "Tab\there", "Ret\rurn", std::string("N\0L", 3)});
    };

    // Line breaks in both orders, single controls, UTF-8 accents, one raw Windows-1252 byte, and
    // characters that Windows-1252 cannot hold. The single NUL needs the counted constructor,
    // since a literal would give an empty string.
    const std::string odds[] = {"\n",
                                "\r",
                                "\t",
                                std::string(1, '\0'),
                                "\r\n",
                                "\n\r",
                                "Caf\xC3\xA9 Ol\xC3\xA9",
                                "\xC3\x84rzte & Co",
                                "Caf\xE9 in Windows-1252",
                                "\xE6\x97\xA5 \xF0\x9F\x8E\xB5 beyond it"};
    std::size_t calls = 0, spots = 0, songs = 0;
    // Five fields times ten odd texts make 50 calls, so each text passes through each field once
    // while the other four stay plain.
    for (std::size_t field = 0; field < 5; ++field) {
        for (const std::string& o : odds) {
            std::array<std::string, 5> args = {"X", "CODE", "Title", "", "message"};
            // A type is one character: the odd text alone (a blank one makes a play).
            args[field] = field == 0 ? o : args[field] + o + "end";
            log.UpdateEventLog(args[0], args[1], args[2], args[3], args[4]);
            ++calls;
            // The type is read back from the written line and not predicted: an odd text that
            // starts with C can make the call a spot when it stands in the type field, and the
            // expected number of spot records has to follow.
            const char t = log.playLog().back()[1];
            spots += t == 'S' || t == 'C';
        }
    }
    // Three more calls bring the total to 53. The play and the M entry are the two songs and the S
    // entry adds a spot, which is what the counters below are raised by.
    log.UpdateEventLog("", "ODD1", "03:00.0", "ALL", "played\r\nagain");
    log.UpdateEventLog("S", "SP\n1", "Spot\ttitle", "", "m");
    log.UpdateEventLog("M", "SONG\r", "Caf\xC3\xA9\n", "", "m");
    calls += 3;
    spots += 1;
    songs += 2;

    // The set is built with its length, 4, so that the NUL counts as one of the characters
    // searched for.
    const auto noBreaks = [](const std::string& text) {
        return text.find_first_of(std::string("\r\n\t\0", 4)) == std::string::npos;
    };
    // Cuts the file by size and not by looking for line ends, so a record one byte too long or too
    // short puts the next CR LF in the wrong place. For the event log a record takes 76 + 2 bytes,
    // and 53 calls make 4134. A remainder at the end, which the loop passes over, is caught by the
    // modulo check.
    const auto records = [&](const std::string& file, std::size_t width) {
        const std::string bytes = readAll(logs() / file);
        std::vector<std::string> out;
        for (std::size_t at = 0; at + width + 2 <= bytes.size(); at += width + 2) {
            EXPECT_EQ(bytes.substr(at + width, 2), "\r\n") << file << " record " << out.size();
            out.push_back(bytes.substr(at, width));
        }
        EXPECT_EQ(bytes.size() % (width + 2), 0u) << file;
        return out;
    };
    const auto events = records("PCLog.kst", 76);
    ASSERT_EQ(events.size(), calls);
    for (const auto& r : events)
        EXPECT_TRUE(noBreaks(r)) << r;
    const auto music = records("MusicLog.kst", 76);
    EXPECT_EQ(music.size(), songs);
    for (const auto& r : music)
        EXPECT_TRUE(noBreaks(r)) << r;
    // A spot line carries its LF CR at the end, by design, and nothing else.
    const auto spotLines = records("SpotLog.kst", 129);
    EXPECT_EQ(spotLines.size(), spots);
    for (const auto& r : spotLines) {
        // Of the 129 bytes the first 127 must be free of breaks; the last two are the line's own
        // LF CR, checked separately.
        EXPECT_TRUE(noBreaks(r.substr(0, 127))) << r;
        EXPECT_EQ(r.substr(127), "\n\r");
    }
    // The plain and ID3 logs: one line a call, wherever a reader ends its lines.
    for (const auto& [file, count] :
         {std::pair{"PCPlainLog.kst", calls}, std::pair{"ID3 Music Log.txt", songs}}) {
        const std::string bytes = readAll(logs() / file);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(count)) << file;
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), static_cast<long>(count)) << file;
        // With the proper CR LF pairs taken out, a carriage return or line feed that stands alone
        // can no longer hide among them.
        std::string rest = bytes;
        for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos;)
            rest.erase(at, 2);
        EXPECT_TRUE(noBreaks(rest)) << file;
    }

    // The accented texts in Windows-1252 bytes, at their columns.
    const std::string cafe = "Caf\xE9 Ol\xE9";
    EXPECT_NE(std::find(events.begin(), events.end(),
                        " X CODE     Title" + cafe + "end" + std::string(9, ' ') +
                            "0000 - 12 08 05 10 19 45 -- -- -- 00 00"),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(),
                        " M ODD1     " + cafe + std::string(17, ' ') +
                            "0180 - 12 08 05 10 19 45 -- -- -- 00 00"),
              events.end());
    const std::string plain = readAll(logs() / "PCPlainLog.kst");
    // A control inside a message becomes one blank, so the CR LF in "played\r\nagain" leaves two.
    // A character without a Windows-1252 code becomes a single question mark, however many UTF-8
    // bytes it had.
    EXPECT_NE(plain.find("  X  message\xC4rzte & Coend\r\n"), std::string::npos);
    EXPECT_NE(plain.find("  M  Caf\xE9 Ol\xE9 : played  again\r\n"), std::string::npos);
    EXPECT_NE(plain.find("  X  message? ? beyond itend\r\n"), std::string::npos);
    // The in-memory log and the outputs get the same safe fields, as UTF-8.
    EXPECT_EQ(platform::utf8Length(log.playLog().back()), 76u);
    // The padding given to the outputs counts characters, not bytes: the title has 8 characters in
    // 10 bytes and still gets 16 blanks to reach 24.
    EXPECT_NE(std::find(outputs.rds.begin(), outputs.rds.end(),
                        "|M|ODD1    |Caf\xC3\xA9 Ol\xC3\xA9" + std::string(16, ' ') +
                            "|\xC3\x84rzte & Co x|03:00.0"),
              outputs.rds.end());
}

// What a log line quotes of a damaged file reaches the logs as printable text only: its
// controls as blanks, its other bytes as "?". Text in Windows-1252, accented letters and signs
// included, is kept as it is.
TEST_F(EventLogTest, QuotedDamageReachesTheLogsAsPrintableText) {
    // The bytes FF, 01, 85 and 90 come out as a question mark, a blank, a question mark and a
    // blank, with "junk" kept between the last two.
    log.UpdateEventLog("X", "SETUP", "Setup line 12 damaged", "",
                       "holds \"\xFF\x01\x85junk\x90\" where a number belongs");
    // Here the ellipsis and the last letter are valid UTF-8 and are written as the bytes 85 and
    // FF. The same values given raw in the damaged text above become question marks, so the
    // decision rests on the input's encoding and not on the byte written.
    log.UpdateEventLog("X", "SETUP", "Caf\xC3\xA9", "", "Caf\xC3\xA9 \xE2\x80\xA6 \xC3\xBF");
    const std::string plain = readAll(logs() / "PCPlainLog.kst");
    const std::string first = plain.substr(0, plain.find("\r\n"));
    for (const char c : first) {
        // Plain char may be signed, and bytes from 80 up would then compare as negative numbers;
        // the cast keeps the range test and the printed value right.
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 0x20 && b < 0x7F) << "byte " << int(b) << " in " << first;
    }
    EXPECT_NE(first.find("  X  holds \"? ?junk \" where a number belongs"), std::string::npos)
        << first;
    EXPECT_NE(plain.find("  X  Caf\xE9 \x85 \xFF\r\n"), std::string::npos) << plain;
    EXPECT_NE(readAll(logs() / "PCLog.kst").find(" X SETUP    Caf\xE9"), std::string::npos);
}

TEST_F(EventLogTest, SpotPlayWritesSpotLineWithScheduledTime) {
    // Differs from the clock's 10:19:45, so the line shows which column takes the scheduled time
    // and which the actual one.
    times.logTime = "101500";
    play("SP100");
    const std::string spot =
        "02 SP100    Car Dealer 30            0030 - 12 08 05 10 15 00 -- -- -- 00 00 - -------- "
        "-------- -------------------- 10 19 45 \n\r";
    EXPECT_EQ(readAll(logs() / "SpotLog.kst"), spot + "\r\n");
    ASSERT_EQ(log.spotLog().size(), 1u);
    EXPECT_EQ(log.spotLog()[0], spot);
    // A typed "C" entry is a spot too; a typed "X" is not.
    log.UpdateEventLog("C", "CMD", "Commercial", "", "m");
    log.UpdateEventLog("X", "CMD", "Other", "", "m");
    // The typed C joined the first play and the X did not, which leaves two.
    EXPECT_EQ(log.spotLog().size(), 2u);
}

TEST_F(EventLogTest, TimeOfDayComesFromSystemTimeText) {
    // The time columns take hour, minute and second from this text and drop the tenth, while the
    // date still comes from the clock.
    times.sysText = "23:58:07.3";
    log.UpdateEventLog("1", "STTPC", "Start", "", "started");
    EXPECT_EQ(log.playLog().back().substr(44, 17), "12 08 05 23 58 07");
}

TEST_F(EventLogTest, DefaultSystemTimeTextIsTheClocksTimeWithTenths) {
    // 1700 ms after 10:19:45.0 is 10:19:46.7, so the tenth must survive into the text.
    clock.advance(1700); // 10:19:46.7
    log.UpdateError("123", 1, 1);
    // The block holds the cart line, then the reason, then the time, hence index 2. The 16 blanks
    // match the length of "Cart Number: 123".
    EXPECT_EQ(log.errorPage()[2], std::string(16, ' ') + " at 10:19:46.7");
}

// --- Lists ---

TEST_F(EventLogTest, OnlyScopeAllInAnyCaseReachesTheAirLog) {
    log.UpdateEventLog("X", "A", "first", "ALL", "");
    log.UpdateEventLog("X", "B", "second", "All", "");
    log.UpdateEventLog("X", "C", "third", "", "");
    log.UpdateEventLog("X", "D", "fourth", "Air", "");
    ASSERT_EQ(log.airLog().size(), 2u);
    EXPECT_EQ(log.airLog()[0], "10:19:45 AM   X A        first                   ");
    // Position 14 is past the 11 characters of the time and three blanks; the type, a blank and
    // the 8-character code follow.
    EXPECT_EQ(log.airLog()[1].substr(14, 10), "X B       ");
    log.clearAirLog();
    EXPECT_TRUE(log.airLog().empty());
}

TEST_F(EventLogTest, RecentListKeepsTheLastThousand) {
    // One call more than the list holds, so the entry numbered 1 drops out and 2 becomes the
    // oldest.
    for (int i = 1; i <= 1001; ++i)
        log.UpdateEventLog("X", std::to_string(i), "t", "", "");
    ASSERT_EQ(log.recentEvents().size(), 1000u);
    EXPECT_EQ(log.recentEvents().front().substr(3, 8), "2       ");
    EXPECT_EQ(log.recentEvents().back().substr(3, 8), "1001    ");
}

TEST_F(EventLogTest, LiveViewGetsLinesOnlyWhileShownAndFilled) {
    view.view = EventLogView::Shown::TotalLog;
    log.UpdateEventLog("X", "A", "t", "", "");
    EXPECT_TRUE(view.lines.empty()); // an empty view is being loaded, not followed
    view.lines = {"l1", "l2"};
    log.UpdateEventLog("X", "B", "t", "", "");
    play("SP100");
    // The two lines put in by hand plus B and the spot play: the total log follows both kinds.
    ASSERT_EQ(view.lines.size(), 4u);
    view.view = EventLogView::Shown::SpotLog;
    log.UpdateEventLog("X", "C", "t", "", "");
    play("SP100");
    // With the spot log shown, the X entry adds nothing and the play adds one line in the spot
    // format.
    ASSERT_EQ(view.lines.size(), 5u);
    EXPECT_EQ(view.lines.back().substr(0, 3), "02 ");
}

// --- Outputs and re-entry ---

TEST_F(EventLogTest, MusicPlayFeedsEveryOutput) {
    id3.replaced = [](const fs::path& file) -> std::optional<Id3Fields> {
        // The tag is asked for by the path held in the cart's directory entry, so the lookup has
        // to come before the tag is read.
        EXPECT_EQ(file, fs::path("/library/10003+x+.wav"));
        return Id3Fields{"10003", "I Want You", "The Band", "Best Of", "c"};
    };
    play("10003");
    // The empty mode leaves the bar in front. The artist is the directory's text with its
    // bracketed part, not the tag's artist, and the run time goes out unrounded; the tag supplies
    // the album further down.
    EXPECT_THAT(outputs.rds, testing::ElementsAre("|M|10003   |I Want You              |"
                                                  "The Band [A-1]|03:25.5"));
    EXPECT_THAT(outputs.songs, testing::ElementsAre("M|10003   |I Want You              |"
                                                    "The Band [A-1]|03:25.5"));
    EXPECT_THAT(outputs.musicRecords, testing::ElementsAre("10003"));
    ASSERT_EQ(outputs.streaming.size(), 1u);
    EXPECT_EQ(outputs.streaming[0].album, "Best Of");
    EXPECT_EQ(outputs.streaming[0].cartRuntime, "03:25.5");
    EXPECT_TRUE(outputs.streaming[0].play);
    EXPECT_NE(readAll(logs() / "ID3 Music Log.txt").find("  The Band  "), std::string::npos);
}

TEST_F(EventLogTest, MusicPlayLogsTheId3TagOfTheCartsFile) {
    // The real reader: the tag at the end of the cart's file, the cart number from its name.
    const fs::path file = root.path() / "10003+I Want You+The Band+.mp3";
    // Filler long enough to stand for sound data, written before the tag because the tag goes to
    // the end of an existing file.
    testsupport::TempDataRoot::writeFile(file, std::string(4000, '\x55'));
    common::ID3TagRecord tag;
    tag.title = "Tag Title";
    tag.artist = "Tag Artist";
    tag.album = "Tag Album";
    tag.comment = "A comment longer than twelve";
    ASSERT_TRUE(common::BlockWriteID3Tag(file, tag));
    // The fixture's path for this cart is made up, so the entry is pointed at the real file before
    // the play.
    directory[1].Path = file.string();

    play("10003");
    // Two blanks and a 30-character column. The text must not be longer than 30, since the
    // unsigned difference would wrap to a huge count.
    const auto field = [](const std::string& text) {
        return "  " + text + std::string(30 - text.size(), ' ');
    };
    EXPECT_EQ(readAll(logs() / "ID3 Music Log.txt"),
              "12/8/2005 10:19:45 AM   10003   " + field("Tag Title") + field("Tag Artist") +
                  field("Tag Album") + field("A comment lo") + "\r\n");
    ASSERT_EQ(outputs.streaming.size(), 1u);
    EXPECT_EQ(outputs.streaming[0].album, "Tag Album");
}

TEST_F(EventLogTest, OutputsByTypeTable) {
    const struct {
        const char* type;
        std::size_t rds, songs, music;
    } cases[] = {{"S", 1, 0, 0}, {"J", 1, 0, 0}, {"X", 0, 0, 0}, {"E", 0, 0, 0},
                 {"1", 0, 0, 0}, {"M", 1, 1, 1}, {"C", 0, 0, 0}};
    for (const auto& c : cases) {
        // Assigning a fresh object empties the records in place. The service keeps its pointer to
        // the same member, so the outputs stay registered.
        outputs = RecordingOutputs{};
        log.UpdateEventLog(c.type, "CODE", "title", "", "m");
        // A typed C is written to the spot log and yet sends nothing to the RDS output; S and J
        // do. M is the one type in the table that feeds all of the outputs.
        EXPECT_EQ(outputs.rds.size(), c.rds) << c.type;
        EXPECT_EQ(outputs.songs.size(), c.songs) << c.type;
        EXPECT_EQ(outputs.musicRecords.size(), c.music) << c.type;
        EXPECT_EQ(outputs.streaming.size(), 1u) << c.type; // Format 6 for every entry
    }
}

TEST_F(EventLogTest, OutputThatLogsIsWrittenAfterTheCurrentEntry) {
    // The callback logs while the play is still being handled. Such a nested call has to wait
    // until the play is finished, or its line could land in the middle of the play's work.
    outputs.logFromRds = [this] {
        log.UpdateEventLog("X", "COM3", "RDS port closed", "", "RDS encoder did not answer");
    };
    play("10003");
    const auto lines = crlfLines(logs() / "PCLog.kst");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 11), " M 10003   ");
    EXPECT_EQ(lines[1].substr(0, 11), " X COM3    ");
    // An X entry would not reach the RDS output in any case; the streaming count is the stronger
    // check, because an X logged from outside does feed it once.
    EXPECT_EQ(outputs.rds.size(), 1u);
    // The queued entry does not feed the outputs again: the now-playing files keep the song.
    ASSERT_EQ(outputs.streaming.size(), 1u);
    EXPECT_EQ(outputs.streaming[0].type, "M");
    EXPECT_EQ(crlfLines(logs() / "MusicLog.kst").size(), 1u);
    EXPECT_EQ(log.playLog().size(), 2u);
}

TEST_F(EventLogTest, CartLookupThatLogsIsWrittenAfterThePlay) {
    // Here the nested call comes even earlier, before the play's own fields are known. The play
    // must still be the first line in the file, so the service holds the F entry back until the
    // play is written.
    carts.replaced = [this](const std::string& cart) -> const DirectoryInfo* {
        log.UpdateEventLog("F", cart, "updated Dir data", "", "path was wrong but was updated");
        return &directory[1];
    };
    play("10003");
    const auto lines = crlfLines(logs() / "PCLog.kst");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 3), " M ");
    // 36 characters cover the type, the code, a blank and the full 24 of the title.
    EXPECT_EQ(lines[1].substr(0, 36), " F 10003    updated Dir data        ");
}

TEST_F(EventLogTest, FailingOutputSkipsOnlyItsStep) {
    // Both the streaming step and the cart lookup now throw at each call, so what still arrives
    // shows that one failing step does not end the others.
    outputs.throwFromStreaming = true;
    carts.replaced = [](const std::string&) -> const DirectoryInfo* {
        throw std::runtime_error("directory busy");
    };
    log.UpdateEventLog("M", "10003", "Song", "", "m");
    EXPECT_EQ(crlfLines(logs() / "MusicLog.kst").size(), 1u);
    EXPECT_EQ(outputs.musicRecords.size(), 1u);
    EXPECT_EQ(faults.size(), 1u);
    play("10003"); // the lookup failing logs the play as an unknown cart
    EXPECT_EQ(log.playLog().back().substr(0, 12), " N 10003    ");
}

// --- Roll-over ---

TEST_F(EventLogTest, TestLogPlusFiveCallsRollsOverAtNineteenThousand) {
    // 18995 records and five calls make 19000, the size at which the log rolls over. The tool
    // fills the play log alone, so the plain log later holds just the five lines of the calls.
    EXPECT_EQ(log.CreateMaxSizeLogForTest(18995),
              "PCLog.kst file has been created with 18995 records");
    for (int i = 1; i <= 4; ++i)
        log.UpdateEventLog("X", "CALL" + std::to_string(i), "t", "", "");
    EXPECT_EQ(log.playLog().size(), 18999u);
    // This entry is the 19000th: it is written first and the roll-over follows in the same call,
    // so it ends the dated copy and does not open the new log.
    log.UpdateEventLog("X", "CALL5", "t", "", "fifth");

    // The name holds month, day, two-digit year and, in brackets, the second; hour and minute are
    // not in it. Two roll-overs can therefore ask for the same name, which is why the service
    // needs numbered ones.
    const fs::path dated = logs() / "PCLog-12-08-05(45).kst";
    const auto copy = crlfLines(dated);
    ASSERT_EQ(copy.size(), 19000u);
    EXPECT_EQ(copy[0], EventLogService::kTestLine);
    EXPECT_EQ(copy[18999].substr(3, 8), "CALL5   ");
    EXPECT_EQ(crlfLines(logs() / "PCPlainLog-12-08-05(45).kst").size(), 5u);
    // The live files are left empty, not removed: a missing file would read as "<missing>".
    EXPECT_EQ(readAll(logs() / "PCLog.kst"), "");
    EXPECT_EQ(readAll(logs() / "PCPlainLog.kst"), "");
    EXPECT_TRUE(log.playLog().empty());
    EXPECT_EQ(hint, "Play log renamed to PCLog-12-08-05(45).kst");

    log.UpdateEventLog("X", "CALL6", "t", "", "sixth");
    const auto live = crlfLines(logs() / "PCLog.kst");
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].substr(3, 8), "CALL6   ");
    ASSERT_EQ(log.playLog().size(), 1u);
    EXPECT_EQ(log.playLog()[0], live[0]);
    EXPECT_THAT(crlfLines(logs() / "PCPlainLog.kst"),
                testing::ElementsAre(testing::EndsWith("  X  sixth")));
}

TEST_F(EventLogTest, RollOverInTheSameSecondKeepsTheEarlierCopy) {
    log.CreateMaxSizeLogForTest(18999);
    log.UpdateEventLog("X", "FIRST", "t", "", "");
    // The clock has not moved, so the second roll-over meets its own earlier name and must take
    // the one ending in -2, for the plain log too. Writing over the first copy would lose 19000
    // entries.
    log.CreateMaxSizeLogForTest(18999);
    log.UpdateEventLog("X", "SECOND", "t", "", "");
    const auto first = crlfLines(logs() / "PCLog-12-08-05(45).kst");
    const auto second = crlfLines(logs() / "PCLog-12-08-05(45)-2.kst");
    ASSERT_EQ(first.size(), 19000u);
    ASSERT_EQ(second.size(), 19000u);
    EXPECT_EQ(first.back().substr(3, 8), "FIRST   ");
    EXPECT_EQ(second.back().substr(3, 8), "SECOND  ");
    EXPECT_TRUE(fs::exists(logs() / "PCPlainLog-12-08-05(45)-2.kst"));
    EXPECT_EQ(hint, "Play log renamed to PCLog-12-08-05(45)-2.kst");
}

TEST_F(EventLogTest, FailedRollOverKeepsTheLiveLogAndRetries) {
    log.CreateMaxSizeLogForTest(18999);
    // Every dated name this second is taken: the roll-over cannot place its copy.
    fs::create_directories(logs());
    // The first name has no number and the others run from -2 to -1000, which uses up what the
    // service will try within one second.
    for (int n = 1; n <= 1000; ++n)
        platform::writeMarker(
            logs() / ("PCLog-12-08-05(45)" + (n > 1 ? "-" + std::to_string(n) : "") + ".kst"));
    log.UpdateEventLog("X", "KEPT", "t", "", "");
    // The entry itself was stored before the roll-over failed. File and list keep their 19000
    // lines and one fault is reported, so nothing is lost.
    EXPECT_EQ(crlfLines(logs() / "PCLog.kst").size(), 19000u);
    EXPECT_EQ(log.playLog().size(), 19000u);
    EXPECT_EQ(faults.size(), 1u);

    clock.advance(1000); // a new second, a free name
    log.UpdateEventLog("X", "NEXT", "t", "", "");
    const auto copy = crlfLines(logs() / "PCLog-12-08-05(46).kst");
    // The log was allowed to grow past its size while it waited, and the next entry tries again:
    // 19000 lines and NEXT make 19001 in the copy.
    ASSERT_EQ(copy.size(), 19001u);
    EXPECT_EQ(copy.back().substr(3, 8), "NEXT    ");
    EXPECT_EQ(readAll(logs() / "PCLog.kst"), "");
    EXPECT_TRUE(log.playLog().empty());
}

TEST_F(EventLogTest, SpotLogRollsOverUnderItsOwnName) {
    fs::create_directories(logs());
    const std::string spotLine = std::string("02 SP100    ") + std::string(114, 'x') + "\n\r";
    std::string bytes;
    // One line short of the roll-over, so that a single spot play completes it.
    for (int i = 0; i < 18999; ++i)
        bytes += spotLine + "\r\n";
    testsupport::TempDataRoot::writeFile(logs() / "SpotLog.kst", bytes);
    log.loadLogsAtStart();
    ASSERT_EQ(log.spotLog().size(), 18999u);
    EXPECT_EQ(log.spotLog()[0], spotLine); // the embedded LF CR stays inside its entry

    view.view = EventLogView::Shown::SpotLog;
    // The list must have lines in it to be followed, and the roll-over must then clear it, or the
    // window would go on showing entries that have left the live log.
    view.lines = {"a", "b"};
    play("SP100");
    const auto copy = crlfLines(logs() / "SpotLog-12-08-05(45).kst");
    ASSERT_EQ(copy.size(), 19000u);
    EXPECT_EQ(copy.back().substr(0, 12), "02 SP100    ");
    EXPECT_EQ(readAll(logs() / "SpotLog.kst"), "");
    EXPECT_TRUE(log.spotLog().empty());
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(log.playLog().size(), 1u); // the play log went on as it was
}

TEST_F(EventLogTest, LoadingLongLogsKeepsTheNewestEntriesAndRollsOverNext) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20005; ++i)
        lines.push_back("line " + std::to_string(i));
    fs::create_directories(logs());
    ASSERT_TRUE(platform::writeTextLines(logs() / "PCLog.kst", lines));
    log.loadLogsAtStart();
    ASSERT_EQ(log.playLog().size(), EventLogService::kLogCapacity);
    EXPECT_EQ(log.playLog().front(), "line 7");
    EXPECT_EQ(log.playLog().back(), "line 20005");
    // Loading also creates the logs that were missing, as empty files.
    for (const char* f : {"PCPlainLog.kst", "SpotLog.kst", "MusicLog.kst", "ID3 Music Log.txt"})
        EXPECT_EQ(readAll(logs() / f), "") << f;

    log.UpdateEventLog("X", "AFTER", "t", "", "");
    // The copy is made from the file and not from the shortened list: 20005 lines and the new one.
    EXPECT_EQ(crlfLines(logs() / "PCLog-12-08-05(45).kst").size(), 20006u);
    EXPECT_TRUE(log.playLog().empty());
}

// The play log rolled over and the program was killed before the plain log did: the plain log
// rolls over on its own, with every line it holds, at the next start when it holds the log size,
// else after the line that reaches it; the play log goes on as it is.
TEST_F(EventLogTest, ThePlainLogRollsOverOnItsOwnWhenItReachesTheLogSize) {
    struct Case {
        const char* name;
        int held;           // the plain log's lines at the start
        bool rolledAtStart; // else at the next line
    };
    const Case cases[] = {{"reached before the kill", EventLogService::kLogSize, true},
                          {"one line short", EventLogService::kLogSize - 1, false}};
    // The dated name of `stem` at `second` past the minute of the test's clock.
    const auto dated = [&](const char* stem, int second) {
        return logs() / (std::string(stem) + "-12-08-05(" + std::to_string(second) + ").kst");
    };
    // Runs in step with the clock: each advance of 1000 ms is matched by one increment, so the
    // expected names stay right. The two cases use the seconds from 45 to 48.
    int second = 45;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(logs());
        fs::create_directories(logs());
        std::vector<std::string> plain;
        for (int i = 1; i <= c.held; ++i)
            plain.push_back("plain " + std::to_string(i));
        // Sets up what a kill between the two roll-overs leaves behind: a plain log at or near its
        // size beside a play log that has just begun again with one line.
        ASSERT_TRUE(platform::writeTextLines(logs() / "PCPlainLog.kst", plain));
        ASSERT_TRUE(platform::writeTextLines(logs() / "PCLog.kst", {"after the roll-over"}));
        const fs::path copy = dated("PCPlainLog", second);

        // Stands for the next program start. The full plain log rolls over here, before any new
        // entry; the one a line short waits for NEXT.
        log.loadLogsAtStart();
        EXPECT_EQ(fs::exists(copy), c.rolledAtStart);
        log.UpdateEventLog("X", "NEXT", "t", "", "next");
        // The line that completes the copy carries a time stamp, so it is taken from the copy
        // itself; its ending is checked separately below.
        if (!c.rolledAtStart)
            plain.push_back(crlfLines(copy).back());
        EXPECT_EQ(crlfLines(copy), plain) << "every line in the dated copy, in order";
        if (c.rolledAtStart)
            EXPECT_EQ(crlfLines(copy).back(), "plain 19000");
        else
            EXPECT_THAT(crlfLines(copy).back(), testing::EndsWith("  next"));
        // After an early roll-over NEXT is the first line of the new plain log. In the other case
        // NEXT went into the copy and nothing is left.
        EXPECT_EQ(crlfLines(logs() / "PCPlainLog.kst").size(), c.rolledAtStart ? 1u : 0u);
        EXPECT_EQ(crlfLines(logs() / "PCLog.kst").size(), 2u) << "the play log goes on";
        EXPECT_FALSE(fs::exists(dated("PCLog", second)));
        EXPECT_TRUE(faults.empty());

        // From then on the two roll over together again, at the play log's size.
        clock.advance(1000);
        ++second;
        // The play log holds 2 lines, and 18998 more take it to 19000. The plain log has by then
        // 18999 or 18998, one or two short, and rolls over all the same because the play log does.
        for (int i = 2; i < EventLogService::kLogSize; ++i)
            log.UpdateEventLog("X", "MORE", "t", "", "more");
        EXPECT_EQ(crlfLines(dated("PCLog", second)).size(),
                  static_cast<std::size_t>(EventLogService::kLogSize));
        EXPECT_EQ(crlfLines(dated("PCPlainLog", second)).size(),
                  static_cast<std::size_t>(EventLogService::kLogSize) - (c.rolledAtStart ? 1 : 2));
        EXPECT_EQ(readAll(logs() / "PCPlainLog.kst"), "");
        clock.advance(1000);
        ++second;
    }
}

TEST_F(EventLogTest, RenameLogUsesTheLiveFilesSpelling) {
    fs::create_directories(logs());
    platform::appendLine(logs() / "PCLog.kst", "p");
    platform::appendLine(logs() / "SpotLog.kst", "s");
    // The argument's letter case differs from the file's, and the dated copy must take the file's
    // spelling. MusicLog has no file here and gives false.
    EXPECT_TRUE(log.RenameLog("PClog"));
    EXPECT_TRUE(log.RenameLog("Spotlog"));
    EXPECT_FALSE(log.RenameLog("MusicLog"));
    EXPECT_EQ(readAll(logs() / "PCLog-12-08-05(45).kst"), "p\r\n");
    EXPECT_EQ(readAll(logs() / "SpotLog-12-08-05(45).kst"), "s\r\n");
    EXPECT_EQ(readAll(logs() / "PCLog.kst"), "");
    EXPECT_EQ(readAll(logs() / "SpotLog.kst"), "");
    EXPECT_FALSE(fs::exists(logs() / "PClog-12-08-05(45).kst"));
}

// --- Places ---

TEST_F(EventLogTest, SchedulingPcLogsUnderItsLocalRoot) {
    const fs::path local = root.path() / "local";
    // The fixture gives the same directory for both roots; here they differ, so the test can tell
    // that this kind of station writes under the second. The places are changed before the first
    // entry, while no log exists yet.
    log.places() = {root.dataRoot(), local, "Sched"};
    log.UpdateEventLog("X", "A", "t", "", "");
    EXPECT_TRUE(fs::exists(local / "KestraneLogs" / "PCLog.kst"));
    EXPECT_FALSE(fs::exists(logs() / "PCLog.kst"));
}

TEST_F(EventLogTest, ReadOnlyLogIsMadeWritable) {
    fs::create_directories(logs());
    platform::writeMarker(logs() / "PCLog.kst");
    fs::permissions(logs() / "PCLog.kst", fs::perms::owner_read | fs::perms::group_read);
    log.UpdateEventLog("X", "A", "t", "", "");
    // The permission is checked as well as the line, because an account with full rights could
    // write to the file without the service having changed it.
    EXPECT_NE(fs::status(logs() / "PCLog.kst").permissions() & fs::perms::owner_write,
              fs::perms::none);
    EXPECT_EQ(crlfLines(logs() / "PCLog.kst").size(), 1u);
}

// --- Error page ---

TEST_F(EventLogTest, ErrorPageWordingByContextTable) {
    // A reference into the view, so assigning a row's state changes what the service reads at its
    // next error. The flags are given by position: reordering the fields of the context would
    // silently change the meaning of the rows.
    ErrorPageContext& ctx = view.context;
    const struct {
        int where;
        ErrorPageContext state;
        const char* text;
    } cases[] = {
        {1, {}, "could not play in Play 1"},
        {1, {true, true, true, false, true}, "was removed from the schedule"},
        {5, {}, "could not play in Play 1"},
        {6, {}, "could not play in Play 2"},
        {3, {}, "could not play in Play 3"},
        {7, {}, "could not play in Play 3"},
        {7, {false, false, true, false, true}, "could not cue the first five seconds"},
        {4, {}, "could not cue the first five seconds"},
        {4, {false, true, false, false, true}, "could not cue the last five seconds"},
        {3, {false, true, false, false, true}, ""},
        {9, {}, "was not loaded into the schedule"},
        {10, {false, true, true, true, false}, "was not loaded into the Stack"},
        {8, {false, true, true, false, false}, ""},
        {12, {}, "was removed from the schedule"},
        {20, {}, "was dropped"},
        {99, {}, ""},
    };
    for (const auto& c : cases) {
        ctx = c.state;
        log.UpdateError("AB", c.where, 0);
        // The newest error is at the front. Where the place and state give no wording, the line
        // still appears and ends after the cart number and its blank.
        EXPECT_EQ(log.airErrors().front(), std::string("10:19:45 AMCart Number: AB ") + c.text)
            << c.where;
    }
}

TEST_F(EventLogTest, ErrorPageBlocks) {
    log.UpdateError("1234", 11, 1);
    log.UpdateError("5", 20, 0);
    log.UpdateError("6", 20, 5);
    const std::vector<std::string> expected = {
        "Cart Number: 1234 was removed from the schedule",
        "                  and not played in automation",
        "                  because it was not on the Hard Disk",
        "                  at 10:19:45.0",
        " ",
        "Cart Number: 5 was dropped",
        "               because it was before a Timed Event",
        "               at 10:19:45.0",
        " ",
        "Cart Number: 6 was dropped",
        "               because it had an incorrect runtime",
        "               at 10:19:45.0",
        " ",
    };
    // The page runs from oldest to newest, while the air errors below run the other way and hold
    // just the first line of a block. Continuation lines are indented to the text after the
    // number: 18 blanks for 1234 and 15 for 5.
    EXPECT_EQ(std::vector<std::string>(log.errorPage().begin(), log.errorPage().end()), expected);
    EXPECT_EQ(log.airErrors().front(), "10:19:45 AMCart Number: 6 was dropped");
    EXPECT_EQ(log.airErrors().back(), "10:19:45 AMCart Number: 1234 was removed from the schedule");
}

TEST_F(EventLogTest, ErrorPageKeepsItsLastThreeHundredLines) {
    for (int i = 0; i < 80; ++i)
        log.UpdateError(std::to_string(i), 1, 2); // 4 lines each
    // 80 blocks of 4 lines make 320, so the first 20 go, which are the blocks of carts 0 to 4. The
    // air errors are not cut along with them.
    ASSERT_EQ(log.errorPage().size(), 300u);
    EXPECT_EQ(log.errorPage().front(), "Cart Number: 5 could not play in Play 1");
    EXPECT_EQ(log.airErrors().size(), 80u);
}

// --- Test-log tool ---

TEST_F(EventLogTest, CreateTestLogButton) {
    const auto ask = EventLogService::kTestLogQuestion;
    // One answer is used per question. "abc" and the empty text are refused before the question,
    // so 12 and 25000 use up both answers and the last call gets No.
    dialogs.answers = {true, true};
    log.createTestLogClicked("abc");
    log.createTestLogClicked("");
    log.createTestLogClicked(" 12 ");
    log.createTestLogClicked("25000");
    EXPECT_THAT(dialogs.texts(),
                testing::ElementsAre("Error: please enter a number in the edit box!",
                                     "Error: please enter a number in the edit box!", ask,
                                     "PCLog.kst file has been created with 12 records", ask,
                                     "PCLog.kst file has been created with 19999 records"));
    // The second test log replaced the 12 records instead of adding to them, and 25000 was brought
    // down to 19999. That is above the roll-over size, but making the log does not roll it over.
    EXPECT_EQ(crlfLines(logs() / "PCLog.kst").size(), 19999u);
    EXPECT_EQ(log.playLog().size(), 19999u);

    // Answered No, the log of what played stays as it was.
    dialogs.shown.clear();
    log.createTestLogClicked("3");
    EXPECT_THAT(dialogs.texts(), testing::ElementsAre(ask));
    EXPECT_EQ(crlfLines(logs() / "PCLog.kst").size(), 19999u);
}

} // namespace

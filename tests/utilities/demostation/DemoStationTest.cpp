/*
 * Checks that a demo station can be written into an empty data root and that the program then
 * starts and plays from it. The earlier tests read the written files back through the program's
 * own readers and libsndfile, and check when a root counts as already holding a station. The later
 * ones run a StationProgram on a simulated PC, where things happen as the test advances the clock.
 * Their order matters: create the station, place any marker or setup file, start the program,
 * attach the notice view, then move time forward. Every test works in temporary roots of its own,
 * so no state passes between them.
 */
#include "utilities/demostation/DemoStation.h"

#include "common/CartFileName.h"
#include "main/schedules/SchedRecord.h"
#include "main/shell/StationProgram.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sndfile.h>

namespace fs = std::filesystem;
using namespace kestrane;

namespace {

// Measures the sound itself, independently of the length the file name claims. The result is whole
// milliseconds, rounded down; a file libsndfile cannot open gives nullopt.
std::optional<std::int64_t> lengthMs(const fs::path& file) {
    // libsndfile wants the structure zeroed before a file is opened for reading. sf_open fills it
    // in, so its values remain usable after sf_close.
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f)
        return std::nullopt;
    sf_close(f);
    return info.frames * 1000 / info.samplerate;
}

TEST(DemoStation, CartsCarryTheirDataInCodedNames) {
    testsupport::TempDataRoot temp;
    const demo::ToneCart cart{"2001", "Tone in A", "Demo Tones", "M", 4.5, 440.0};
    const fs::path file = demo::writeToneCart(temp.path(), cart);
    ASSERT_FALSE(file.empty());
    // The name is the cart's record, its fields separated by plus signs. A colon or point cannot
    // be relied on inside a field, so the 4.5 seconds are written 00_04_5 and must read back as
    // 00:04.5.
    EXPECT_EQ(file.filename().string(),
              "2001+Tone in A+Demo Tones+00.0+00.0+M+12_31_2000+12_31_2099+0+00_04_5+.wav");
    const common::DirectoryInfo e = common::GetFilenameData(file, {});
    EXPECT_EQ(e.Cart.str(), "2001");
    EXPECT_EQ(e.Runtime.str(), "00:04.5");
    EXPECT_EQ(lengthMs(file), 4500);
}

TEST(DemoStation, EveryHourOfTheWeekHoldsAnHourOfTheCarts) {
    testsupport::TempDataRoot temp;
    const fs::path root = temp.dataRoot();
    const auto audioSpec = demo::defaultDemoStation();
    std::string error;
    ASSERT_TRUE(demo::createDemoStation(root, audioSpec, &error)) << error;

    int files = 0;
    for (const auto& e : fs::directory_iterator(root / "Library")) {
        ++files;
        const auto d = common::GetFilenameData(e.path(), {});
        const auto ms = lengthMs(e.path());
        ASSERT_TRUE(ms);
        // The name holds minutes and seconds, so an hour field is put in front: 00:04.5 becomes
        // 00:00:04.5, or 45 tenths. The measured 4500 ms divided by 100 gives the same 45, so name
        // and sound must agree to the tenth.
        EXPECT_EQ(common::RunTimeToTenthsLenient("00:" + d.Runtime.str()), *ms / 100) << e.path();
    }
    EXPECT_EQ(files, 4);

    const auto bytes = platform::readFile(root / "KestraneSchdl" / "PCSched.kst");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 4063000u);
    // Slots count from 1, so slot 1 starts at byte 0. Nothing here checks the range; the size
    // assertion above must hold before a slot is read.
    auto record = [&](int slot) {
        return schedules::readSchedRecord(std::span<const char, schedules::SchedRecord::kSize>(
            bytes->data() + static_cast<std::size_t>(slot - 1) * schedules::SchedRecord::kSize,
            schedules::SchedRecord::kSize));
    };
    // Saturday 23:00, the last hour of the week: 100 events, the pattern in order.
    const int base = 6 * 2400 + 23 * 100;
    // A day takes 24 x 100 = 2400 slots and Saturday is day 6 counted from Sunday as 0, so base is
    // 14400 + 2300 = 16700. This hour therefore fills slots 16701 to 16800.
    EXPECT_EQ(record(base + 1).cartNo.str(), "1001");
    EXPECT_EQ(record(base + 1).startText.str(), "23:00:00.0");
    EXPECT_EQ(record(base + 2).cartNo.str(), "2001");
    EXPECT_EQ(record(base + 2).startText.str(), "23:00:06.0");
    EXPECT_EQ(record(base + 100).cartNo.str(), "2003");
    // The hundredth event must begin before the hour is out: here it starts 46 seconds before
    // midnight.
    EXPECT_EQ(record(base + 100).startText.str(), "23:59:14.0");
    EXPECT_TRUE(record(16801).isFree()) << "slots past the week stay blank";

    const auto air = platform::readTextLines(root / "KestraneSetup" / "AirSched.txt");
    ASSERT_TRUE(air);
    // One line for each hour of the week, 7 x 24 = 168.
    EXPECT_EQ(air->size(), 168u);
    EXPECT_EQ(air->front(), "A");
    for (const char* m : {"Play On Start.txt", "Windows 10 Selection.txt", "DoNotMessage.txt"})
        EXPECT_TRUE(fs::exists(root / "KestraneSetup" / m)) << m;
}

// The folders and settings the audio editor leaves on its first start (ended at its first
// question, or after it) are no station: the demo is made there. Any other file is a station's.
TEST(DemoStation, ARootHoldsAStationByAnyFileButTheEditorsOwn) {
    // Builds what must not count as a station: an empty library, two settings files and two
    // leftover sound files in the temporary folders. A sound file is thus judged by its folder,
    // not by its type.
    const auto editorFirstStart = [](const fs::path& root) {
        for (const char* folder : {"Library", "KestraneSetup", "KestraneHelp", "TempFls",
                                   "TempBedFiles", "TempMixFiles"})
            fs::create_directories(root / folder);
        testsupport::TempDataRoot::writeFile(root / "KestraneSetup" / "PathtoUpdateCommands",
                                             "No path\r\n");
        testsupport::TempDataRoot::writeFile(root / "KestraneSetup" / "SilenceLevel.txt", "40\r\n");
        testsupport::TempDataRoot::writeFile(root / "TempFls" / "Temp.wav", "RIFF");
        testsupport::TempDataRoot::writeFile(root / "TempMixFiles" / "Mix1.wav", "RIFF");
    };
    struct Case {
        const char* what;
        // Relative to the root, with forward slashes.
        const char* file; // written after the editor's first start; nullptr: none
        bool station;
    };
    for (const Case& c :
         {Case{"the editor's first start", nullptr, false},
          Case{"a sound file in the library", "Library/Song.wav", true},
          Case{"the main program's setup file", "KestraneSetup/KestraneSetup.kst", true},
          Case{"a week schedule", "KestraneSchdl/PCSched.kst", true},
          Case{"a log", "KestraneLogs/PCPlainLog.kst", true},
          Case{"a file in the root itself", "notes.txt", true}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataRoot temp;
        const fs::path root = temp.path() / "Velmora" / "Ombrix";
        // A root that does not exist must give an empty path, not an error.
        EXPECT_EQ(demo::stationFileIn(root), fs::path{}) << "no root yet";
        editorFirstStart(root);
        if (c.file)
            testsupport::TempDataRoot::writeFile(root / c.file, "x");
        // At most one station file is present in each case, so the exact path can be expected.
        // With two, the result would depend on the search order.
        EXPECT_EQ(demo::stationFileIn(root), c.file ? root / c.file : fs::path{});
        // Creation is tried just for the root without a station file; the refusal has its own test
        // below.
        if (c.station)
            continue;
        std::string error;
        ASSERT_TRUE(demo::createDemoStation(root, demo::defaultDemoStation(), &error)) << error;
        // The demo writes several files, so which one is found is left open.
        EXPECT_NE(demo::stationFileIn(root), fs::path{}) << "the demo is a station";
        EXPECT_EQ(platform::readFirstLine(root / "KestraneSetup" / "PathtoUpdateCommands"),
                  "No path")
            << "the editor's settings stay";
    }
}

// A station's own file where the demo would write one: nothing at all is written, and the
// reason names the file.
TEST(DemoStation, IsNeverMadeOverAStationsOwnFiles) {
    testsupport::TempDataRoot temp;
    const fs::path root = temp.dataRoot();
    const fs::path airSchedule = root / "KestraneSetup" / "AirSched.txt";
    // The default demo's schedule begins with A, so an M that survives shows the file was not
    // rewritten.
    testsupport::TempDataRoot::writeFile(airSchedule, "M\r\n");
    std::string error;
    EXPECT_FALSE(demo::createDemoStation(root, demo::defaultDemoStation(), &error));
    EXPECT_NE(error.find(airSchedule.string()), std::string::npos) << error;
    EXPECT_EQ(platform::readFile(airSchedule), "M\r\n");
    // These files being absent shows that the check for existing files comes before the first
    // write, so a refusal leaves no half-made station.
    EXPECT_FALSE(fs::exists(root / "KestraneSchdl" / "PCSched.kst"));
    EXPECT_FALSE(fs::exists(root / "KestraneSetup" / "Play On Start.txt"));
    // An empty Library folder is acceptable, a cart in it is not. The existence test must come
    // first, because is_empty throws on a missing path.
    EXPECT_TRUE(!fs::exists(root / "Library") || fs::is_empty(root / "Library"));
}

TEST(DemoStation, FirstStartAsksNothingAndKeepsTheWeek) {
    testsupport::TempDataRoot temp;
    ASSERT_TRUE(demo::createDemoStation(temp.dataRoot(), demo::defaultDemoStation()));
    const auto week = platform::readFile(temp.dataRoot() / "KestraneSchdl" / "PCSched.kst");

    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10));
    shell::StationProgram program(pc.services());
    ASSERT_EQ(program.start(), shell::MainWindowCreation::Outcome::Created);
    pc.clock.advance(200);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(pc.dialogs.shown.empty()) << pc.dialogs.texts().front();
    // "Play On Start.txt": the start waits for the first scan and the sound set-up.
    EXPECT_TRUE(program.engine->automaticStartPending());
    // 7 days x 24 hours x 100 events: the whole week is loaded, with no slot lost.
    EXPECT_EQ(program.station->WeekSchedule.eventCount(), 16800);
    // Starting the program must leave the schedule file byte for byte as it was.
    EXPECT_EQ(platform::readFile(temp.dataRoot() / "KestraneSchdl" / "PCSched.kst"), week);
}

TEST(DemoStation, PowerCutWithAutomationOnRestartsItAfterTheSoundSetUp) {
    testsupport::TempDataRoot temp;
    auto audioSpec = demo::defaultDemoStation();
    // With this off, a start of automation can be put down to the marker alone.
    audioSpec.playOnStart = false;
    ASSERT_TRUE(demo::createDemoStation(temp.dataRoot(), audioSpec));
    // The marker automation leaves while it runs, as a power cut leaves it behind.
    testsupport::TempDataRoot::writeFile(temp.dataRoot() / "KestraneSetup" / "Automation is On",
                                         "");

    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 10));
    shell::StationProgram program(pc.services());
    ASSERT_EQ(program.start(), shell::MainWindowCreation::Outcome::Created);
    struct Notices final : shell::UnseenPowerUp {
        void ShowMyMessage(const std::string& text) override { shown.push_back(text); }
        std::vector<std::string> shown;
    } noticePanel;
    program.powerUp->attachView(noticePanel);
    const auto& notices = noticePanel.shown;
    // Two steps bracket the restart: still off after 1 simulated second, on after 5. A slower
    // sound set-up in the simulation would need the second step lengthened.
    pc.clock.advance(1000);
    EXPECT_FALSE(program.engine->automationOn()) << "not before the scan and the sound set-up";
    pc.clock.advance(4000);
    // Comparing the whole list also proves that the notice appears exactly once.
    EXPECT_EQ(notices,
              std::vector<std::string>{
                  "       Automation auto-started after improperly shutting down the PC !!!"});
    EXPECT_TRUE(program.engine->automationOn());
    // A missing log becomes an empty text, so the search below fails as an ordinary expectation.
    const auto pcLog =
        platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCLog.kst").value_or("");
    EXPECT_NE(pcLog.find("StrtAuto"), std::string::npos);
    const auto plain =
        platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst").value_or("");
    EXPECT_NE(plain.find("Automation was started"), std::string::npos);
    pc.clock.advance(10000);
    // The log is read again because the text held in plain dates from before these ten seconds.
    EXPECT_NE(platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst")
                  .value_or("")
                  .find("played in play list"),
              std::string::npos)
        << "the restarted automation plays the hour";
    // The answer has to be queued before closeQuery asks, as no operator is there to give it.
    pc.dialogs.answers.push_back(true);
    EXPECT_TRUE(program.closeQuery());
    // An orderly close removes the marker; left behind, it would make the next start look like one
    // after a power cut.
    EXPECT_FALSE(fs::exists(temp.dataRoot() / "KestraneSetup" / "Automation is On"));
}

} // namespace

namespace {

// Counts lines, not occurrences: a line holding the text twice adds 1. A missing file counts as 0,
// so an expected 0 does not prove that the log exists.
int linesWith(const fs::path& file, const std::string& text) {
    int n = 0;
    for (const auto& line : platform::readTextLines(file).value_or(std::vector<std::string>{}))
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The console on a new station's port: its carrier, DSR and CTS inputs on when the port opens,
// or rising while the program starts. Nothing the console asks for starts before the sound
// set-up has finished; inputs found on at the open are where they stand, not changes, and act
// once they have been off; the start-up's improper-shutdown check judges the marker as the last
// run left it (none here), whatever this run's console has done; automation starts once.
TEST(DemoStation, TheConsolesInputsActOnChangesAndNotBeforeTheSoundSetUp) {
    for (const bool onAtOpen : {true, false}) {
        SCOPED_TRACE(onAtOpen ? "on when the port opens" : "rising during the start");
        testsupport::TempDataRoot temp;
        auto audioSpec = demo::defaultDemoStation();
        // Leaves the console as the one source of a start, so the single StrtAuto line counted
        // below must be its doing.
        audioSpec.playOnStart = false;
        ASSERT_TRUE(demo::createDemoStation(temp.dataRoot(), audioSpec));
        const fs::path setup = temp.dataRoot() / "KestraneSetup";
        testsupport::TempDataRoot::writeFile(setup / "Zevra Comport.txt", "0\r\n38400\r\n");
        testsupport::FakeModemPort port;
        port.ports = {"/dev/ttyS0"};
        // Three inputs on and the fourth off, which the status text further down shows as 1110.
        const platform::ModemLines on{true, true, true, false};
        // Must be set before start(), which opens the port and takes the inputs as it finds them.
        if (onAtOpen)
            port.state = on;

        testsupport::SimulatedPc pc(temp.path(),
                                    platform::SimulatedClock::localDateTime(2026, 3, 15, 10));
        auto services = pc.services();
        // The program gets a pointer, so port is declared ahead of it and outlives it.
        services.consolePort = &port;
        shell::StationProgram program(services);
        ASSERT_EQ(program.start(), shell::MainWindowCreation::Outcome::Created);
        struct Notices final : shell::UnseenPowerUp {
            void ShowMyMessage(const std::string& text) override { shown.push_back(text); }
            std::vector<std::string> shown;
        } notices;
        program.powerUp->attachView(notices);
        ASSERT_EQ(port.openDevice, "/dev/ttyS0");
        if (!onAtOpen) {
            // The port is already open with its inputs off. This pause lets that be seen, so that
            // what follows is a change.
            pc.clock.advance(200);
            port.state = on;
        }
        // Up to the end of the start-up nothing the console asked for has started.
        for (int waited = 0; waited < 60000 && !program.engine->startupComplete(); waited += 10) {
            // Steps of 10 ms catch even a brief early start. The checks follow the advance, so
            // they also cover the step in which the start-up completes. The 60000 ms limit ends
            // the loop if it never does, and the assertion after it then fails.
            pc.clock.advance(10);
            ASSERT_FALSE(program.engine->automationOn()) << "at " << waited << " ms";
            ASSERT_FALSE(program.phoneRecorder->recording()) << "at " << waited << " ms";
        }
        ASSERT_TRUE(program.engine->startupComplete());
        // Time for a request held back during the start-up to take effect, or, with inputs on at
        // the open, for a wrong start to show.
        pc.clock.advance(3000);
        const fs::path pcLog = temp.dataRoot() / "KestraneLogs" / "PCLog.kst";
        if (onAtOpen) {
            EXPECT_FALSE(program.engine->automationOn());
            EXPECT_FALSE(program.phoneRecorder->recording());
            EXPECT_EQ(linesWith(pcLog, "StrtAuto"), 0);
            EXPECT_EQ(linesWith(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst",
                                "The console's inputs Carrier detect, Data Set Ready, Clear to "
                                "Send were on when its port opened: they act at their next "
                                "change"),
                      1);
            EXPECT_EQ(program.consoleLine->zevraLineStatus(), "1110") << "the lamps show them";
            // Off and on again: the console asks, and is heard.
            port.state = {};
            // The off state must last long enough to be noticed; switching straight back on would
            // leave no change to see.
            pc.clock.advance(200);
            port.state = on;
            pc.clock.advance(200);
        }
        // Both cases meet here: by now each has had one rise of the inputs after the open.
        EXPECT_TRUE(program.engine->automationOn());
        EXPECT_TRUE(program.phoneRecorder->recording());
        // Further time, so that a second, late start would show up in the count.
        pc.clock.advance(5000);
        EXPECT_EQ(linesWith(pcLog, "StrtAuto"), 1) << "one automation start";
        // Automation is running by now, so this also shows that this run's own activity was not
        // taken for the remains of an earlier one.
        EXPECT_TRUE(notices.shown.empty()) << "a new data root was not shut down improperly";
        EXPECT_FALSE(program.clockTimers->bootStartPending());
        program.terminate();
    }
}

} // namespace

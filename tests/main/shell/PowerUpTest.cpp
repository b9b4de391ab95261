/*
 * Drives the start and the close of the station program at two levels and checks the files, log
 * lines, dialogs and calls they leave. One level runs the complete program on a simulated PC and
 * clock; the other builds the power-up and shutdown objects alone over recording fakes, which
 * shows call order. Option and marker files in a temporary data root are the input, so tests write
 * them before the program starts. The whole-program tests then start it, attach views where
 * needed, advance the clock 100 ms for the power-up tick, let the library scan and sound set-up
 * follow where they matter, and close.
 */
#include "main/shell/PowerUp.h"
#include "main/automation/AutomationEngine.h"
#include "main/automation/HourLoader.h"
#include "main/shell/ModeSwitches.h"
#include "main/shell/Shutdown.h"
#include "main/shell/StationProgram.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KeepWeekAsIs.h"
#include "tests/support/NoMusicNames.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

using namespace kestrane::shell;
namespace fs = std::filesystem;
using Kind = platform::ScriptedDialogs::Shown::Kind;

namespace {

// A file that cannot be read gives an empty list, just like a file without lines, so a test that
// must tell the two apart also checks fs::exists or the file size.
std::vector<std::string> lines(const fs::path& file) {
    return platform::readTextLines(file).value_or(std::vector<std::string>{});
}

// Compares whole strings. A log line with its date columns would not match its bare message here;
// logLines searches for part of a line instead.
[[maybe_unused]] bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The main clock ticks: it counts a tick in the next tenth of a second.
bool mainClockTicking(const StationProgram& program, platform::SimulatedClock& clock) {
    // The check itself moves the simulated clock on by 100 ms, so anything else due in that tenth
    // of a second runs as well. Read time-stamped results with that in mind when they come after
    // this call.
    const auto ticks = program.clockTimers->mainClockTicks();
    clock.advance(100);
    return program.clockTimers->mainClockTicks() > ticks;
}

// Lines of a log file that contain `text`.
std::vector<std::string> logLines(const fs::path& file, const std::string& text) {
    // Keeps the order of the file and keeps repeated lines, so the size of the result tells how
    // often something was logged. A missing log gives an empty result, which the tests for
    // "nothing logged" accept.
    std::vector<std::string> out;
    for (const auto& l : lines(file))
        if (l.find(text) != std::string::npos)
            out.push_back(l);
    return out;
}

// The main program on the simulated clock, started as on a station PC whose data root does not
// exist yet: the system drive and the current folder lie in the test's temporary folder.
class Program : public testsupport::SimulatedPc {
public:
    // The SimulatedPc base is built first, because services() hands its clock, dialogs and other
    // fakes to the StationProgram. The default start of 9:59:30 on 3/15/2026 is what the expected
    // log lines and the name of the damaged-file copy below are worked out from.
    explicit Program(testsupport::TempDataRoot& temp,
                     std::chrono::system_clock::time_point start =
                         platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30))
        : SimulatedPc(temp.path(), start), program(std::make_unique<StationProgram>(services())) {}

    // As a member of the derived class it is destroyed before the SimulatedPc base, so the program
    // can still reach the fakes while it is being taken down.
    std::unique_ptr<StationProgram> program;
};

// What the windows are shown of power-up and the close, recorded.
class RecordingViews final : public UnseenPowerUp, public ShutdownView {
public:
    // Messages are recorded but do not switch messagePanelShown on. A test that wants a notice to
    // be showing already sets that flag itself.
    void ShowMyMessage(const std::string& text) override { messages.push_back(text); }
    bool messagePanelShowing() const override { return messagePanelShown; }
    void openingFinished() override { ++openingsFinished; }
    void showPowerupPosition(const std::string& text) override { positions.push_back(text); }
    // Goes into the same list as the step positions, so the place of the screen arrangement among
    // the numbered steps is kept.
    void arrangeScreen() override { positions.push_back("arranged"); }
    bool aboutBoxShowing() const override { return aboutShown; }
    void closeAboutBox() override { ++aboutBoxesClosed; }
    void closePanelsThatSave() override { ++panelClosings; }

    // The lists and counters are what the tests read back; messagePanelShown and aboutShown work
    // the other way round and are set by the tests to steer power-up and the close.
    std::vector<std::string> messages;
    std::vector<std::string> positions;
    bool messagePanelShown = false;
    int openingsFinished = 0;
    bool aboutShown = false;
    int aboutBoxesClosed = 0;
    int panelClosings = 0;
};

// Every port of power-up and the close, recording each call in order.
class RecordingPorts final : public PowerUpActions,
                             public ShutdownActions,
                             public RunningState,
                             public CartWallFile,
                             public OperatingModes,
                             public SerialLink,
                             public PcInformation,
                             public EventTemplates,
                             public SourceLists,
                             public SupportReports,
                             public Recorders,
                             public FtpTransfers,
                             public LibraryManagerControl {
public:
    // One object stands behind all these interfaces, so `calls` holds a single order across every
    // port and not one order per port. The seed is left out of the entry, which keeps the expected
    // lists free of a value that is not under test.
    void seedRandom(std::uint32_t) override { calls.push_back("seedRandom"); }
    void loadLogsAtStart() override { calls.push_back("loadLogsAtStart"); }
    void logStartNotes() override { calls.push_back("logStartNotes"); }
    void startMainClock(int importAudioTime) override {
        calls.push_back("startMainClock " + std::to_string(importAudioTime));
    }
    // Keeps a copy as it was at the moment of the call, so a test can tell whether the values had
    // already been read when they were handed over.
    void takeValues(const PowerUpValues& v) override {
        calls.push_back("takeValues");
        taken = v;
    }
    // The three counting calls return different numbers (3 here, 14 for the special events, 7 for
    // the jingles), so a count stored in the wrong field shows up in the test.
    int CreateMusicDirectory() override {
        calls.push_back("CreateMusicDirectory");
        return 3;
    }
    void setRandomPlay(bool on) override {
        calls.push_back(on ? "randomPlay on" : "randomPlay off");
    }
    void requestAutomationStart() override { calls.push_back("requestAutomationStart"); }
    void requestBootStart() override { calls.push_back("requestBootStart"); }

    // Setting rotationsSaved to false makes the save report failure, which the close must answer
    // with a notice and then carry on to its remaining steps.
    bool SaveRotationstoDisk() override {
        calls.push_back("SaveRotationstoDisk");
        return rotationsSaved;
    }
    void stopAudioEngine() override { calls.push_back("stopAudioEngine"); }
    void stopMainWindowTimers() override { calls.push_back("stopMainWindowTimers"); }
    bool automationMode() const override { return automating; }
    bool audioEngineShowing() const override { return false; }

    void LoadButtonInfo() override { calls.push_back("LoadButtonInfo"); }
    void SaveButtonInfo() override { calls.push_back("SaveButtonInfo"); }
    void SetupForCompileOption(int o) override {
        calls.push_back("SetupForCompileOption " + std::to_string(o));
    }
    void SetupForTest(int on) override { calls.push_back("SetupForTest " + std::to_string(on)); }
    // Level 3 is recorded as high and every other level as normal, so the recorded text does not
    // tell two other levels apart.
    void SetApplicationPriority(int level) override {
        calls.push_back(level == 3 ? "priority high" : "priority normal");
    }
    bool consoleMode() const override { return false; }

    void SetRecordSwitcher(int source) override {
        calls.push_back("SetRecordSwitcher " + std::to_string(source));
    }
    void closeSerialPorts() override { calls.push_back("closeSerialPorts"); }
    // An empty value stands for a closed port. StartUpLog turns it into "COMPORT CLOSED", and a
    // value of 3 into the line that ends in "on port 3".
    std::optional<int> interfaceUnitPort() const override { return port; }
    std::vector<std::string> trafficLines() const override { return traffic; }
    std::vector<std::string> decodedLines() const override { return {}; }

    void GetPCInfo() override { calls.push_back("GetPCInfo"); }
    int CreateSpecialEventArray() override {
        calls.push_back("CreateSpecialEventArray");
        return 14;
    }
    int CreateJingleDirectory() override {
        calls.push_back("CreateJingleDirectory");
        return 7;
    }
    void LoadSourceListbox() override { calls.push_back("LoadSourceListbox"); }
    void LoadRecordListbox() override { calls.push_back("LoadRecordListbox"); }

    void CreateZIPReports() override { calls.push_back("CreateZIPReports"); }
    void hidePhoneRecorder() override { calls.push_back("hidePhoneRecorder"); }
    void closeRecorder() override { calls.push_back("closeRecorder"); }
    // Questions such as this one are answered from a field and not recorded, so the expected lists
    // contain actions and do not change when the code asks about a state more often.
    bool connected() const override { return ftpConnected; }
    bool transferInProgress() const override { return ftpTransferring; }
    void abort() override { calls.push_back("ftp abort"); }
    void disconnect() override { calls.push_back("ftp disconnect"); }
    void stopLibraryManager() override { calls.push_back("stopLibraryManager"); }

    // Grows over the whole life of the rig. Tests that look at the close alone clear it after
    // power-up, otherwise the power-up calls would lead the list.
    std::vector<std::string> calls;
    PowerUpValues taken;
    bool rotationsSaved = true;
    bool automating = false;
    bool ftpConnected = false;
    bool ftpTransferring = false;
    std::optional<int> port;
    std::vector<std::string> traffic;
};

// Power-up and the close built on their own, every port a recording fake: what they call, in
// which order, and with what.
class ShellRig {
public:
    // Members are built in the order of their declaration below, whatever the order written here.
    // Several arguments need an object that is already built: startUpLog asks store for a path,
    // and shutdown receives powerUp as one of its ports. `ports` is repeated because the one fake
    // fills each of those interface slots.
    explicit ShellRig(testsupport::TempDataRoot& temp, const std::string& pcRole = "Sat")
        : clock(platform::SimulatedClock::localDateTime(2026, 3, 15, 9, 59, 30)),
          paths(pathsFor(temp, pcRole)),
          store(OptionPlaces{paths.rootDir, paths.localRootDir, temp.systemDrive(), temp.path()}),
          setupFile(store, dialogs, log, options, ports, ports),
          startUpLog(clock, store.pathOf(OptionFile::StartupLog), ports),
          history(paths.setupDir(), log), backToBack(paths.setupDir(), dialogs),
          airSchedule(paths.rootDir, noMusicNames, log),
          weekStore(paths.rootDir, keepWeekAsIs, log, dialogs, clock),
          powerUp(paths, startup, store, options, setupFile, log, startUpLog, history, backToBack,
                  separations, airSchedule, weekStore, week, clock, clock, dialogs, pc,
                  PowerUpPorts{ports, ports, ports, ports, ports, ports}),
          shutdown(paths, store, setupFile, history, log, startUpLog, dialogs,
                   ShutdownPorts{ports, powerUp, ports, ports, ports, ports, ports, ports}) {
        startup.os = osInfoFor(6, 2);
        // The same view object serves both sides, since RecordingViews implements the power-up
        // view and the shutdown view. A test can therefore follow a start and its close in one set
        // of lists.
        powerUp.attachView(views);
        shutdown.attachView(views);
    }

    // Static, because it is called from the initializer list while the rig is still being built.
    // The data root and the local root are the same folder here, and pcRole selects the kind of
    // PC: "Sat" by default, "Sched" for a scheduling PC.
    static StartupPaths pathsFor(testsupport::TempDataRoot& temp, const std::string& pcRole) {
        StartupPaths p;
        p.startDir = temp.path();
        p.programFilesRoot = temp.systemDrive();
        p.rootDir = temp.dataRoot();
        p.localRootDir = temp.dataRoot();
        p.pcRole = pcRole;
        return p;
    }
    // The calls of `names` in the order they were made.
    std::vector<std::string> callsOf(const std::vector<std::string>& names) const {
        // Filters without sorting or removing repeats. Comparing the result with the list of names
        // therefore checks two things at once: that the calls came in that order and that none of
        // them was made twice.
        std::vector<std::string> out;
        for (const auto& c : ports.calls)
            if (contains(names, c))
                out.push_back(c);
        return out;
    }

    // The order of these declarations matters. The clock, dialogs, paths, store, ports and log
    // come before the objects that are built from them, noMusicNames before airSchedule,
    // keepWeekAsIs before weekStore, and powerUp before shutdown. Moving one down would pass an
    // object to a constructor before its own construction.
    platform::SimulatedClock clock;
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    StartupPaths paths;
    StartupValues startup;
    OptionStore store;
    SetupOptions options;
    RecordingPorts ports;
    RecordingViews views;
    testsupport::RecordingEventLog log;
    SetupFile setupFile;
    StartUpLog startUpLog;
    kestrane::automation::MusicHistory history;
    kestrane::automation::BackToBackMemo backToBack;
    kestrane::automation::SeparationSettings separations;
    testsupport::NoMusicNames noMusicNames;
    kestrane::schedules::AirSchedule airSchedule;
    testsupport::KeepWeekAsIs keepWeekAsIs;
    kestrane::schedules::WeekScheduleStore weekStore;
    kestrane::schedules::WeekSchedule week;
    PowerUp powerUp;
    Shutdown shutdown;
};

// GoogleTest makes a new fixture for each test, so every test starts with its own temporary data
// root and no marker of another test can leak in.
class PowerUpTest : public ::testing::Test {
protected:
    fs::path root() const { return temp.dataRoot(); }
    fs::path setup() const { return root() / "KestraneSetup"; }
    // A PC whose operator has answered the start-up questions.
    void answeredPc() {
        // Call it before the Program or ShellRig is built, so the answers are on disk when the
        // start looks for them. Both files are empty; tests of a fresh station leave this call out
        // and see the start write the Windows 10 marker itself.
        testsupport::TempDataRoot::writeFile(setup() / "Windows 10 Selection.txt", "");
        testsupport::TempDataRoot::writeFile(setup() / "DoNotMessage.txt", "");
    }
    // Takes the bytes as they are and adds no line end, which is why callers that need a text line
    // write \r\n themselves and markers pass an empty string.
    void write(const std::string& name, const std::string& bytes) {
        testsupport::TempDataRoot::writeFile(setup() / name, bytes);
    }
    // The first main-clock tick's library scan and, two seconds later, the sound set-up: the
    // start-up hands over to the running station.
    static void finishStartUp(Program& p) {
        // Gives up after 100 steps of 100 ms, which is 10 simulated seconds, so a start that hangs
        // fails the test and does not loop for ever. The ASSERT leaves just this helper; the
        // calling test runs on after a failure.
        for (int i = 0; i < 100 && !p.program->powerUp->startUpFinished(); ++i)
            p.clock.advance(100);
        ASSERT_TRUE(p.program->powerUp->startUpFinished());
    }

    // Outlives the Program and ShellRig objects, which are locals of the test bodies, so their
    // destructors still find the folder in place.
    testsupport::TempDataRoot temp;
};

// Starts from an empty data root and follows one run from the window's creation through power-up
// to a normal exit. The checks depend on their order: the state before the timer tick, then what
// the tick made, then what the close removed or saved.
TEST_F(PowerUpTest, FreshDataRootFirstStartAndNormalExit) {
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    StationProgram& s = *p.program;
    // Power-up is a step of its own: start() only creates the window and leaves the work to a
    // timer. Until the clock is advanced the sequence is due but has not run, which the missing
    // setup file confirms.
    EXPECT_TRUE(s.powerUp->powerupDue());
    // The creation made the setup folder for its Windows 10 marker; nothing else is there yet.
    EXPECT_FALSE(fs::exists(setup() / "KestraneSetup.kst"))
        << "nothing of power-up runs before its timer ticks";
    // This marker is the exception before the tick, because the creation of the window writes it.
    // That also brings the setup folder into being, so the folder's existence says nothing about
    // power-up.
    EXPECT_TRUE(fs::exists(setup() / "Windows 10 Selection.txt"));

    p.clock.advance(100);
    EXPECT_FALSE(s.powerUp->powerupDue());

    // The folder tree and the liner folders.
    for (auto f : kFolderTree)
        EXPECT_TRUE(fs::is_directory(root() / fs::path(f))) << f;
    EXPECT_TRUE(fs::is_directory(root() / "Liners" / "Jock1ID"));
    EXPECT_TRUE(fs::is_directory(root() / "Liners" / "Jock20ID"));
    EXPECT_TRUE(fs::is_directory(root() / "Liners" / "Jock1Liner1"));
    EXPECT_TRUE(fs::is_directory(root() / "Liners" / "Jock20Liner4"));
    int liners = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root() / "Liners"))
        ++liners;
    // There are 20 jocks with one ID folder and four liner folders each: 20 + 20 * 4 = 100.
    // Counting the entries catches extra folders that the four spot checks above would miss.
    EXPECT_EQ(liners, 100);

    // The files power-up creates.
    EXPECT_EQ(fs::file_size(root() / "KestraneSchdl" / "PCSched.kst"), 4063000u);
    EXPECT_EQ(fs::file_size(setup() / "KestraneSetup.kst"), 0u) << "a new setup file is empty";
    EXPECT_EQ(fs::file_size(setup() / "KestraneJingles.kst"), 0u);
    EXPECT_EQ(fs::file_size(setup() / "KestraneTimeRec.kst"), 0u);
    EXPECT_TRUE(fs::exists(root() / "KestraneLogs" / "SpotLog.kst"));
    // This is the default written when the station has no value of its own. The same number
    // reaches the main clock, as "startMainClock 150" in the test of the call sequence shows.
    EXPECT_EQ(lines(setup() / "Import Audio Time in Tenths.txt"), std::vector<std::string>{"150"});
    EXPECT_EQ(platform::readFile(setup() / "Kestrane Is Open.txt"), "\r\n");
    // The opening marker of every start, the first one's too (its folder was made for the
    // Windows 10 marker).
    EXPECT_TRUE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_EQ(s.setupOptions.jinglesFilePath, (setup() / "KestraneJingles.kst").string());
    EXPECT_EQ(s.setupOptions.schedFilePath, (root() / "KestraneSchdl" / "PCSched.kst").string());
    // Passes when the backup folder is missing and also when it exists but is empty; what must not
    // happen is a backup of a week that held nothing.
    EXPECT_FALSE(fs::exists(root() / "KestraneSchdl" / "PCSched Backups") &&
                 !fs::is_empty(root() / "KestraneSchdl" / "PCSched Backups"))
        << "a blank week leaves no backup";

    // The three opening lines: fixed columns in the play log, the messages in the plain log.
    const fs::path pcLog = root() / "KestraneLogs" / "PCLog.kst";
    const fs::path plainLog = root() / "KestraneLogs" / "PCPlainLog.kst";
    // The tick came at 9:59:30 plus 100 ms, and the log keeps whole seconds, so all three lines
    // still carry 09 59 30. The opening is expected twice in this log, while the plain log begins
    // its run with a separator line instead.
    EXPECT_EQ(lines(pcLog),
              (std::vector<std::string>{
                  " 1 STTPC    Open Program             0000 - 03 15 26 09 59 30 -- -- -- 00 00",
                  " 1 STTPC    Open Program             0000 - 03 15 26 09 59 30 -- -- -- 00 00",
                  " 1 SOFTWR   Ver 2.00.1, 9-21-2017    0000 - 03 15 26 09 59 30 -- -- -- 00 00"}));
    EXPECT_EQ(lines(plainLog),
              (std::vector<std::string>{
                  "3/15/2026   9:59:30 AM   1  --------------------------------------------",
                  "3/15/2026   9:59:30 AM   1  The Kestrane-Ombrix software was opened",
                  "3/15/2026   9:59:30 AM   1  The Kestrane-Ombrix software is Version Ver "
                  "2.00.1, 9-21-2017"}));
    // The log held in memory must agree with the file: three lines, with nothing logged beside the
    // opening.
    EXPECT_EQ(s.eventLog->playLog().size(), 3u);

    // The start-up log so far, and the main clock running.
    EXPECT_EQ(s.startUpLog->lines(),
              (std::vector<std::string>{"Configure for Windows OS", "Creating Directories",
                                        "Setting up software options", "Initializing files",
                                        "Loading directory"}));
    const auto ticks = s.clockTimers->mainClockTicks();
    // One second at a tick per tenth gives 1000 / 100 = 10 ticks exactly, so a clock that runs
    // twice or skips would both be noticed.
    p.clock.advance(1000);
    EXPECT_EQ(s.clockTimers->mainClockTicks(), ticks + 10u) << "the main clock runs";
    EXPECT_TRUE(s.powerUp->powerupDue() == false);

    // Normal exit: the question, then the saved state and the closing line.
    p.dialogs.answers.push_back(true);
    // The close asks its question through the scripted dialogs and takes the `true` queued just
    // before. Without a queued answer the outcome would depend on the fake's default.
    EXPECT_TRUE(s.closeQuery());
    EXPECT_TRUE(p.dialogs.sawText("Do you want to EXIT Kestrane-X?"));
    // The clock stands at 9:59:30 + 0.1 s + 1 s = 9:59:31.1, which is logged as 31. The closing
    // line is thus stamped with the time of the close and not with that of the start.
    EXPECT_EQ(logLines(pcLog, "Close Program"),
              std::vector<std::string>{
                  " 1 STPPC    Close Program            0000 - 03 15 26 09 59 31 -- -- -- 00 00"});
    EXPECT_EQ(logLines(plainLog, "closed"),
              std::vector<std::string>{
                  "3/15/2026   9:59:31 AM   1  The Kestrane-Ombrix program was closed normally"});
    // These markers are how the next start learns how this run ended. One left behind after a
    // normal exit would make the station look as if it had lost power.
    EXPECT_FALSE(fs::exists(setup() / "Kestrane Is Open.txt"));
    EXPECT_FALSE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_FALSE(fs::exists(setup() / "Automation is On"));
    EXPECT_EQ(lines(setup() / "Opening Screen"), std::vector<std::string>{"Air"});
    EXPECT_EQ(lines(setup() / "KestraneSetup.kst").size(), 34u) << "the setup file is saved";
    EXPECT_TRUE(fs::exists(setup() / "PlayedMusic.txt"));
    // The saved log has a fixed layout: the time, a blank line, the state of the port, a blank
    // line, the heading, and then the entries, each indented by three spaces. The positions
    // checked below follow from it.
    const auto startup = lines(setup() / "Kestrane Startup Log.txt");
    ASSERT_GE(startup.size(), 5u);
    EXPECT_EQ(startup[2], "COMPORT CLOSED");
    EXPECT_EQ(startup[4], "START UP EVENT LOG");
    EXPECT_EQ(startup[5], "   Configure for Windows OS");
    // Checked through the running clock and not through a flag: after the close, another 100 ms
    // must bring no tick. The power-up timer has to be off as well, or it would fire on a station
    // that is closed.
    EXPECT_FALSE(mainClockTicking(s, p.clock));
    EXPECT_FALSE(s.creation().poweruptimer()->enabled());
}

// Two runs over the same data root. The second one must find what the first left, read it without
// an error and clean up after itself in the same way.
TEST_F(PowerUpTest, SecondStartKeepsTheOpeningMarkerWhileRunningAndDeletesItAtTheClose) {
    {
        // The inner block destroys the first program before the second is built, as one process
        // ends before the next begins. Otherwise two programs would share the files of one data
        // root.
        Program first(temp);
        ASSERT_EQ(first.program->start(), MainWindowCreation::Outcome::Created);
        first.clock.advance(100);
        first.dialogs.answers.push_back(true);
        ASSERT_TRUE(first.program->closeQuery());
    }
    Program second(temp);
    ASSERT_EQ(second.program->start(), MainWindowCreation::Outcome::Created);
    second.clock.advance(100);
    // The opening marker is written again by the second start although the first close deleted it.
    // It is still there because the sound set-up, which removes it during a run, has not come yet
    // after 100 ms.
    EXPECT_TRUE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_TRUE(fs::exists(setup() / "Kestrane Is Open.txt"));
    // The second start reads the week the first one wrote.
    EXPECT_EQ(fs::file_size(root() / "KestraneSchdl" / "PCSched.kst"), 4063000u);
    EXPECT_FALSE(second.dialogs.sawText("Error initializing files."));
    second.dialogs.answers.push_back(true);
    ASSERT_TRUE(second.program->closeQuery());
    EXPECT_FALSE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_FALSE(fs::exists(setup() / "Kestrane Is Open.txt"));
    // Both runs logged their opening and their close.
    const fs::path plainLog = root() / "KestraneLogs" / "PCPlainLog.kst";
    // Two of each show that the log is added to by the second run and not begun anew.
    EXPECT_EQ(logLines(plainLog, "software was opened").size(), 2u);
    EXPECT_EQ(logLines(plainLog, "closed normally").size(), 2u);
}

// Gives the start a set of value files, some of them out of range, short or empty, and checks what
// each one turns into. Values that break a limit are corrected or ignored, and the start goes on.
TEST_F(PowerUpTest, ValueFilesAndTheirLimits) {
    answeredPc();
    write("Full Service Sat Channels.txt", "9\r\n");
    // An empty window file does not mean zero: the checks below expect 1800 both as the number and
    // as the text of the box.
    write("TRec Window", "");
    write("Back to Back.txt", "10\r\n1\r\n1\r\n1\r\n1\r\n"); // five lines: not taken
    write("Jock Names.txt", "Ann\r\nBob\r\nCy\r\n");
    write("Min Game Overlap.txt", "250\r\n");
    write("PlayStopTime.txt", "4\r\n");
    write("TimeOverTop.txt", "1234\r\n");
    write("Tune Genie.txt", "");
    testsupport::TempDataRoot::writeFile(root() / "Streaming Services" / "Tune Genie.txt",
                                         " test \r\nB\r\nC\r\nD\r\n");
    for (int i = 0; i < 26; ++i)
        testsupport::TempDataRoot::writeFile(
            root() / "KestraneSchdl" / "PCSched Backups" / ("b" + std::to_string(i)), "x");
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    const StationProgram& s = *p.program;
    // The file asks for 9 and the upper limit of 6 is used. The display text must show the
    // corrected 6 as well, so that the screen and the value cannot disagree.
    EXPECT_EQ(s.setupOptions.fullServiceSatChannels, 6);
    EXPECT_EQ(s.setupOptions.fulllogicbox, "6");
    EXPECT_EQ(s.setupOptions.trecWindow, 1800);
    EXPECT_EQ(s.setupOptions.trecwindowsizebox, "1800");
    // The file has five lines where six are needed, so none of its values are taken and the
    // defaults stay. Taking the part that is there would mix new separations with old ones.
    EXPECT_EQ(s.separations, kestrane::automation::SeparationSettings{});
    // The file names three jocks, yet the list is filled up to 20. It counts from 0, so entry 2 is
    // the third line, "Cy", and entry 3 is the default text for jock 4.
    ASSERT_EQ(s.setupOptions.jocknamebox.size(), 20u);
    EXPECT_EQ(s.setupOptions.jocknamebox[2], "Cy");
    EXPECT_EQ(s.setupOptions.jocknamebox[3], "Jock 4 name");
    // Unlike the list above, this table counts from 1, so the first line of the file is entry 1.
    // Jocks without a line stay empty here and do not get the default text; mind the two
    // numberings when changing either.
    EXPECT_EQ(s.setupOptions.jockNameTable[1], "Ann");
    EXPECT_EQ(s.setupOptions.jockNameTable[4], "");
    const PowerUpValues& v = s.powerUp->values;
    EXPECT_EQ(v.mingameoverlaplbl, "Minimum Event overlap = 250 thousandths of seconds");
    // The file holds 4 and the value in use is -4: the sign is turned when the file is read.
    EXPECT_EQ(v.playStopTime, -4);
    // The last digit of the file's value is dropped for the display: 1234 is shown as 123 seconds,
    // not rounded to a decimal place.
    EXPECT_EQ(v.musicMergeTimeText, "Music merge time over top = 123 seconds.");
    // The first line of the service's file is " test " with spaces around it, so it has to be
    // trimmed before it can switch test mode on. The settings count from 0, which makes entry 1
    // the second line, "B".
    EXPECT_TRUE(v.tuneGenieTestMode);
    EXPECT_TRUE(v.testIndicatorShown);
    EXPECT_EQ(v.tuneGenieSettings[1], "B");
    EXPECT_EQ(v.randomPlayTemplate, "JMMM");
    EXPECT_TRUE(v.highPriority) << "normal priority only with its marker";

    const fs::path pcLog = root() / "KestraneLogs" / "PCLog.kst";
    // 26 backups are above the limit, so one warning is logged together with the count. With 25 no
    // warning comes, as the test of the threshold shows.
    EXPECT_EQ(logLines(pcLog, "PCSched Backups overflow").size(), 1u);
    EXPECT_EQ(logLines(pcLog, "CNT= 26").size(), 1u);
    EXPECT_EQ(logLines(pcLog, "TunGenie").size(), 1u);
}

// The logs of a run begin with its opening lines: what the making of the station has to tell
// (a library size asked for and not given) and what the steps of power-up log before the files
// are opened (the song service's file found) come after them, never before the separator line
// as if they belonged to the last run.
TEST_F(PowerUpTest, TheOpeningLinesComeFirstInBothLogs) {
    answeredPc();
    // A word where a number belongs, so that the making of the station has something to log about
    // the library size before the log files are open.
    write("LibrarySize.txt", "plenty\r\n");
    write("Tune Genie.txt", "");
    testsupport::TempDataRoot::writeFile(root() / "Streaming Services" / "Tune Genie.txt",
                                         "A\r\nB\r\nC\r\nD\r\n");
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    const auto pcLog = lines(root() / "KestraneLogs" / "PCLog.kst");
    const auto plainLog = lines(root() / "KestraneLogs" / "PCPlainLog.kst");
    ASSERT_GE(pcLog.size(), 5u);
    ASSERT_GE(plainLog.size(), 5u);
    std::vector<std::string> codes;
    // The code sits in a fixed column: from position 3, eight characters wide. For " 1 STTPC
    // Open Program" that cuts out "STTPC" and three spaces, and the trim leaves "STTPC".
    for (const auto& line : pcLog)
        codes.push_back(platform::trim(line.substr(3, 8)));
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 3),
              (std::vector<std::string>{"STTPC", "STTPC", "SOFTWR"}));
    // Both early messages must still reach the log. Since the first three codes are fixed by the
    // check above, finding them here proves that they were held back and not lost.
    EXPECT_TRUE(contains(codes, "LIBSIZE"));
    EXPECT_TRUE(contains(codes, "TunGenie"));
    EXPECT_NE(plainLog[0].find("--------------------------------------------"), std::string::npos);
    EXPECT_NE(plainLog[1].find("The Kestrane-Ombrix software was opened"), std::string::npos);
    EXPECT_NE(plainLog[2].find("The Kestrane-Ombrix software is Version"), std::string::npos);
}

// Complements the test of the value files with the lower limit, a value that is no number, and the
// two sides of the backup threshold.
TEST_F(PowerUpTest, SatChannelLimitsAndTheBackupWarningThreshold) {
    struct Case {
        std::string channels;
        int expected;
        int backups;
        bool warned;
    };
    // "1" is raised to the lower limit 3, "x" falls back to 6, and "4" lies within the range and
    // is kept. On the backup side 25 files are still accepted, while 27 bring the warning.
    for (const Case& c :
         {Case{"1", 3, 25, false}, Case{"x", 6, 0, false}, Case{"4", 4, 27, true}}) {
        // Each case gets a data root of its own. With the fixture's shared one, the backups and
        // log lines of an earlier case would be counted again.
        testsupport::TempDataRoot t;
        testsupport::TempDataRoot::writeFile(
            t.dataRoot() / "KestraneSetup" / "Full Service Sat Channels.txt", c.channels + "\r\n");
        for (int i = 0; i < c.backups; ++i)
            testsupport::TempDataRoot::writeFile(t.dataRoot() / "KestraneSchdl" /
                                                     "PCSched Backups" / ("b" + std::to_string(i)),
                                                 "x");
        Program p(t);
        ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
        p.clock.advance(100);
        EXPECT_EQ(p.program->setupOptions.fullServiceSatChannels, c.expected) << c.channels;
        EXPECT_EQ(logLines(t.dataRoot() / "KestraneLogs" / "PCLog.kst", "overflow").size(),
                  c.warned ? 1u : 0u)
            << c.backups;
    }
}

// Calls the timer's handler directly, without the clock, and compares the complete list of port
// calls. Adding or moving a step in power-up therefore means changing this list on purpose.
TEST_F(PowerUpTest, TheSequenceCallsItsPortsInOrderAndKeepsTheirCounts) {
    answeredPc();
    write("Test On", "");
    ShellRig rig(temp);
    // A narrow screen that differs from the fallback of 1024, so that the class 3 checked below
    // can come from the PC's own width alone. It must be set before the tick, because the setup
    // load uses it.
    rig.pc.width = 640;
    rig.powerUp.poweruptimerTimer();
    EXPECT_EQ(rig.ports.calls,
              (std::vector<std::string>{
                  "logStartNotes", "seedRandom", "priority high", "GetPCInfo", "SetupForTest 1",
                  "LoadSourceListbox", "LoadRecordListbox", "loadLogsAtStart", "LoadButtonInfo",
                  "startMainClock 150", "CreateSpecialEventArray", "CreateJingleDirectory",
                  "CreateMusicDirectory", "takeValues", "SetupForCompileOption 0"}));
    // The numbers are those the fakes return (14, 7 and 3), carried from the ports into the values
    // without being mixed up.
    EXPECT_EQ(rig.powerUp.values.specialEventCount, 14);
    EXPECT_EQ(rig.powerUp.values.jingleCount, 7);
    EXPECT_EQ(rig.powerUp.values.musicCount, 3);
    // "Test On" was written before the start, so the flag must already be set in the copy that
    // takeValues received. Handing the values over before the markers are read would leave it
    // false.
    EXPECT_TRUE(rig.ports.taken.testOn) << "the users get the values as read";
    EXPECT_EQ(rig.options.screenSizeClass, 3) << "the setup load sees the PC's screen width";
    // The about box counts the steps; the screen is arranged after the main clock starts.
    ASSERT_FALSE(rig.views.positions.empty());
    EXPECT_EQ(rig.views.positions.front(), "P1");
    // The last position shown must be the step at which the sequence ended, so a new step has to
    // raise the counter and show it. Comparing with the counter keeps the test free of a fixed
    // number of steps.
    EXPECT_EQ(rig.views.positions.back(), "P" + std::to_string(rig.powerUp.powerupPosition()));
    EXPECT_TRUE(contains(rig.views.positions, "arranged"));
    // The sequence runs once; later ticks only keep the recorder clock and the panels.
    const auto calls = rig.ports.calls.size();
    rig.powerUp.poweruptimerTimer();
    EXPECT_EQ(rig.ports.calls.size(), calls);
}

// Two ways away from the defaults: a marker file that lowers the priority, and a PC that cannot
// tell its screen width.
TEST_F(PowerUpTest, NormalPriorityMarkerAndAnUnknownScreenWidth) {
    answeredPc();
    write("NormalPriority", "");
    ShellRig rig(temp);
    rig.pc.width.reset();
    rig.powerUp.poweruptimerTimer();
    // Filtering for both names also proves that high priority was not set first and then taken
    // back.
    EXPECT_EQ(rig.callsOf({"priority high", "priority normal"}),
              std::vector<std::string>{"priority normal"});
    EXPECT_FALSE(rig.powerUp.values.highPriority);
    EXPECT_EQ(rig.options.screenSizeClass, 5) << "a width the PC does not tell counts as 1024";
}

// Each marker leads to a start on its own, the random one after a second. With both present the
// station must still get a single request, because a second press of the same button could undo
// the first.
TEST_F(PowerUpTest, BothStartMarkersRequestOneStart) {
    answeredPc();
    write("Play On Start.txt", "");
    write("Play Random On Start.txt", "");
    ShellRig rig(temp);
    rig.powerUp.poweruptimerTimer();
    const std::vector<std::string> start{"requestAutomationStart", "randomPlay on"};
    EXPECT_EQ(rig.callsOf(start), start);
    // Two seconds are well past the one-second delay of the random start, so a second request that
    // was merely late would be in the list by now. callsOf keeps repeats and would show it.
    rig.clock.advance(2000);
    EXPECT_EQ(rig.callsOf(start), start) << "the second marker must not press the button again";
}

// Power-up and the end of the sound set-up are called by hand, which makes the moment between them
// visible. The restart after a power cut belongs to the second call, not to the first.
TEST_F(PowerUpTest, TheSoundSetUpEndsTheStartAndRestartsAutomationOnce) {
    answeredPc();
    write("Automation is On", "");
    write("Opening Ombrix.txt", "");
    ShellRig rig(temp);
    rig.powerUp.poweruptimerTimer();
    EXPECT_TRUE(rig.callsOf({"requestBootStart"}).empty()) << "nothing before the sound set-up";
    // Switched on between the two steps, as if another notice were on the screen already. The
    // restart must still be requested; what has to be left out is its message.
    rig.views.messagePanelShown = true;
    rig.powerUp.soundSetUpFinished();
    EXPECT_FALSE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_EQ(rig.views.openingsFinished, 1);
    EXPECT_EQ(rig.callsOf({"requestBootStart"}).size(), 1u);
    EXPECT_TRUE(rig.views.messages.empty()) << "a notice already showing is not replaced";
    // The sound can be set up again during a run. A second call must not restart automation that
    // the operator may have stopped in the meantime.
    rig.powerUp.soundSetUpFinished();
    EXPECT_EQ(rig.callsOf({"requestBootStart"}).size(), 1u) << "once per run";
}

// The improper-shutdown check judges "Automation is On" as the last run left it: a marker this
// run wrote before its sound set-up (a start of its own) restarts nothing and shows nothing.
TEST_F(PowerUpTest, TheShutdownCheckJudgesTheMarkerTheLastRunLeft) {
    answeredPc();
    ShellRig rig(temp);
    rig.powerUp.poweruptimerTimer();
    // Written after the power-up tick and before the sound set-up, which is just where a start
    // during this run would leave it. Reading the marker in soundSetUpFinished would mistake it
    // for the trace of a power cut.
    write("Automation is On", "");
    rig.powerUp.soundSetUpFinished();
    EXPECT_TRUE(rig.callsOf({"requestBootStart"}).empty());
    EXPECT_TRUE(rig.views.messages.empty());
}

// Automation asked for at power-up, as the automation engine and the clocks take it.
class AutomationAtStartTest : public PowerUpTest {
protected:
    // The views are attached after start() and before the clock moves, so they see the power-up
    // tick from its first step. Markers must already be written when a test calls this.
    void run(Program& p) {
        ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
        p.program->powerUp->attachView(views);
        p.clock.advance(100);
    }
    // A member of the fixture, so it outlives the Program, a local of the test body that holds on
    // to it through attachView.
    RecordingViews views;
};

// The same pair of markers as in the test with the recording ports, now with the real engine
// behind them. The request must arrive there and wait as pending, since there is nothing to play
// before the library has been scanned.
TEST_F(AutomationAtStartTest, BothStartMarkersAskTheEngineForAStartAndSwitchRandomPlayOn) {
    answeredPc();
    write("Play On Start.txt", "");
    write("Play Random On Start.txt", "");
    Program p(temp);
    run(p);
    EXPECT_TRUE(p.program->engine->automaticStartPending())
        << "the start waits for the first scan and the sound set-up";
    EXPECT_TRUE(p.program->clockTimers->randomPlayOn());
    p.clock.advance(1000);
    // One second is enough for the scan but not for the sound set-up two seconds after it, so the
    // start is still pending and automation is not on yet.
    EXPECT_TRUE(p.program->engine->automaticStartPending());
    EXPECT_FALSE(p.program->engine->automationOn());
}

// The random marker switches random play on at once but holds its start request back. After the
// tick at 100 ms nothing is pending; a further second brings the request.
TEST_F(AutomationAtStartTest, RandomStartAloneRequestsTheStartOneSecondLater) {
    answeredPc();
    write("Play Random On Start.txt", "");
    Program p(temp);
    run(p);
    EXPECT_TRUE(p.program->clockTimers->randomPlayOn());
    EXPECT_FALSE(p.program->engine->automaticStartPending());
    p.clock.advance(1000);
    EXPECT_TRUE(p.program->engine->automaticStartPending());
}

// Checks that the names read at power-up reach the air schedule. Keying "e" gives the name on the
// second line of the file, "Recurrent", so a schedule still using default names would fail.
TEST_F(AutomationAtStartTest, MusicHoursAreDescribedWithTheCategoryNamesReadAtPowerUp) {
    answeredPc();
    write("MusicNames.txt", "Gold\r\nRecurrent\r\n");
    Program p(temp);
    run(p);
    kestrane::schedules::SatelliteFields fields;
    const auto edit = p.program->airSchedule->typeKey(kestrane::schedules::airSchedIndex(5, 6), "e",
                                                      fields, true);
    EXPECT_EQ(edit.description, "Type E Music hour (Recurrent)");
}

// A scheduling PC may share the data root of the station on the air, and the markers there are
// meant for that station. Acting on them would start automation on the wrong PC.
TEST_F(AutomationAtStartTest, SchedulingPcActsOnNoStartMarker) {
    answeredPc();
    write("Tavrin", "");
    write("RemoteSchedPath", (root()).string() + "\r\n");
    write("Play On Start.txt", "");
    write("Automation is On", "");
    Program p(temp);
    run(p);
    p.clock.advance(1000);
    // The two markers take different ways, so both are checked: "Play On Start.txt" would show as
    // a pending start of the engine, "Automation is On" as a pending boot start of the clocks.
    EXPECT_FALSE(p.program->engine->automaticStartPending());
    EXPECT_FALSE(p.program->clockTimers->bootStartPending());
    EXPECT_FALSE(fs::exists(setup() / "Kestrane Is Open.txt"));
}

// Follows a restart after a power cut through the real program. The steps come in time: power-up
// at 0.1 s, the scan in the next second, and the sound set-up two seconds after the scan, which
// finally starts automation.
TEST_F(AutomationAtStartTest, AutomationLeftOnByAPowerCutStartsAgainOnceAfterTheSoundSetUp) {
    answeredPc();
    write("Automation is On", "");
    Program p(temp);
    run(p);
    auto& messages = views.messages;
    EXPECT_TRUE(messages.empty()) << "nothing before the library scan and the sound set-up";
    const fs::path plainLog = root() / "KestraneLogs" / "PCPlainLog.kst";
    // The first main-clock tick scans the library; the sound set-up follows the scan's wait.
    p.clock.advance(1000);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(logLines(plainLog, "Automation was started").empty());
    // Brings the total to 4.1 s, past the scan and its two-second wait. Now the message, the
    // play-log line and the plain-log line must each be there exactly once.
    p.clock.advance(3000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "       Automation auto-started after improperly shutting down the PC !!!");
    const auto started = logLines(root() / "KestraneLogs" / "PCLog.kst", "StrtAuto");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find("Start Automation on Boot"), std::string::npos);
    EXPECT_EQ(logLines(plainLog, "Automation was started").size(), 1u);
    // A second sound set-up in the same run does not start it again.
    p.program->soundSetUpFinished();
    p.clock.advance(1000);
    EXPECT_EQ(logLines(plainLog, "Automation was started").size(), 1u);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(AutomationAtStartTest, NormalLastExitStartsNothing) {
    answeredPc();
    Program p(temp);
    run(p);
    // Runs through the same four seconds in which the test above sees its restart, so the silence
    // here means that nothing was started and not that it was too early to tell.
    p.clock.advance(4000);
    EXPECT_TRUE(views.messages.empty());
    EXPECT_TRUE(logLines(root() / "KestraneLogs" / "PCLog.kst", "StrtAuto").empty());
}

// The marker stands for a start that is under way. It must survive power-up, so that a start that
// dies before its sound is ready can be recognised, and go at the hand-over.
TEST_F(AutomationAtStartTest, TheOpeningMarkerGoesWhenTheSoundSetUpHandsOver) {
    answeredPc();
    Program p(temp);
    run(p);
    StationProgram& s = *p.program;
    EXPECT_TRUE(fs::exists(setup() / "Opening Ombrix.txt"))
        << "written by the window's creation and kept through power-up";
    EXPECT_EQ(views.openingsFinished, 0);
    // Steps in tenths and stops at the first moment the engine reports the start complete, with a
    // limit of 60 simulated seconds. The checks after it thus see the state right at the
    // hand-over.
    for (int waited = 0; waited < 60000 && !s.engine->startupComplete(); waited += 100)
        p.clock.advance(100);
    ASSERT_TRUE(s.engine->startupComplete()) << "the first scan did not hand over";
    EXPECT_FALSE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_EQ(views.openingsFinished, 1);
    EXPECT_TRUE(fs::exists(setup() / "Kestrane Is Open.txt")) << "only the start-up's marker goes";
}

// A PC without the unit's codecs is set up for PC-only operation by the first scan's sound
// set-up, after power-up has read the option markers: the set-up changes the delays and keeps
// the on-air protection and test mode the markers gave automation and the hour loads.
TEST_F(PowerUpTest, ThePcOnlySetUpAtTheFirstScanKeepsWhatTheMarkersSet) {
    // The combinations include one with both markers missing. Without it, a set-up that switched
    // protection on for everybody would pass unnoticed.
    struct Case {
        bool airProtect;
        bool testOn;
    };
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string("AirProtect ") + (c.airProtect ? "on" : "off") + ", TestOn " +
                     (c.testOn ? "on" : "off"));
        testsupport::TempDataRoot root;
        testsupport::TempDataRoot::writeFile(
            root.dataRoot() / "KestraneSetup" / "Windows 10 Selection.txt", "");
        testsupport::TempDataRoot::writeFile(root.dataRoot() / "KestraneSetup" / "DoNotMessage.txt",
                                             "");
        if (c.airProtect)
            testsupport::TempDataRoot::writeFile(root.dataRoot() / "KestraneSetup" / "AirProtect",
                                                 "");
        if (c.testOn)
            testsupport::TempDataRoot::writeFile(root.dataRoot() / "KestraneSetup" / "Test On", "");
        Program p(root);
        ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
        p.clock.advance(100);
        // The PC-only set-up happens in the sound set-up after the first scan. Checking right
        // after the power-up tick would see the marker values before anything could have
        // overwritten them.
        finishStartUp(p);
        StationProgram& s = *p.program;
        ASSERT_TRUE(s.modes->values().modePCOnly) << "no sound device of this PC is a codec";
        // These two delays are changed by the PC-only set-up and prove that it ran. Without them
        // the checks below could pass simply because nothing had touched the settings.
        EXPECT_EQ(s.engine->settings.playShortAgain, 100);
        EXPECT_EQ(s.engine->settings.playStopTime, -10);
        // Protection is kept in four places: the modes, the engine, the hour loader and the
        // power-up values. All four must agree with the marker, or automation and the hour loads
        // would follow different rules.
        EXPECT_EQ(s.modes->values().airProtect, c.airProtect);
        EXPECT_EQ(s.engine->settings.airProtect, c.airProtect);
        EXPECT_EQ(s.hourLoader->airProtect, c.airProtect);
        EXPECT_EQ(s.powerUp->values.airProtect, c.airProtect);
        EXPECT_EQ(s.engine->settings.testOn, c.testOn);
        EXPECT_EQ(s.hourLoader->testOn, c.testOn);
    }
}

TEST_F(PowerUpTest, TheBackToBackSeparationsReachTheMusicPicks) {
    answeredPc();
    // Six lines, so the file is taken, unlike the five-line one in the test of the value files.
    // The numbers go into the settings in the order of the lines; the second, 5, is the artist
    // separation.
    write("Back to Back.txt", "50\r\n5\r\n1\r\n3\r\n4\r\n0\r\n");
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    StationProgram& s = *p.program;
    EXPECT_EQ(s.separations, (kestrane::automation::SeparationSettings{50, 5, 1, 3, 4, 0}));
    // The category pick's artist ring runs over the loaded artist separation (3 by default): the
    // ring position wraps after its fifth slot.
    std::vector<int> ring;
    // Six picks are needed to see the wrap. The position moves from 1 to 2, 3, 4 and 5, returns to
    // 1 with the fifth pick and reaches 2 with the sixth. Under the default separation of 3 it
    // would return earlier.
    for (int n = 0; n < 6; ++n) {
        s.picks->FindRandomCatSong(1, "PLAY");
        ring.push_back(s.picks->recentArtistPos);
    }
    EXPECT_EQ(ring, (std::vector<int>{2, 3, 4, 5, 1, 2}));
}

TEST_F(PowerUpTest, SavesThePcProfileReportWithSecretsHidden) {
    answeredPc();
    ::setenv("KESTRANE_TEST_DB_PASSWORD", "hunter2", 1);
    // The variable is set before the program is built and removed after the tick, so it is in the
    // environment while the report is made and does not stay there for later tests in the same
    // process.
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    ::unsetenv("KESTRANE_TEST_DB_PASSWORD");
    // The local name hides the lines() helper within this test. Keeping the optional also lets the
    // next check tell a missing report from an empty one.
    const auto lines = platform::readTextLines(root() / "Reports" / "PC Profile Report.txt");
    ASSERT_TRUE(lines);
    for (const char* line :
         {"PROCESSOR INFORMATION", "  OS: Debian GNU/Linux 12 (bookworm)", "CPU speed: 3,000 MHz",
          "  KESTRANE_TEST_DB_PASSWORD=*****", "CPU AFFINITY:"})
        EXPECT_TRUE(std::find(lines->begin(), lines->end(), line) != lines->end()) << line;
    // The masked line above shows that the variable itself is reported. This loop makes sure its
    // value does not turn up in any other part of the report, for example in a second listing of
    // the environment.
    for (const auto& l : *lines)
        EXPECT_EQ(l.find("hunter2"), std::string::npos);
}

// The files that hold passwords are their owner's alone from the program's start, whatever mode
// an installer or an older version left them in, before anything reads them: the support
// account (its FTP passwords), the song service's account, the station's "Tune Genie.txt" and
// the setup password.
TEST_F(PowerUpTest, SecretFilesAreTheOwnersAloneFromTheStart) {
    // Files readable by everyone are put in place first, and the test then looks at their
    // permissions at two moments: after the program is made and after power-up.
    answeredPc();
    const fs::path velmora = temp.systemDrive() / "Velmora";
    const std::vector<fs::path> secrets{velmora / "support.ini", velmora / "songservice.ini",
                                        root() / "Streaming Services" / "Tune Genie.txt",
                                        setup() / "Setup Password"};
    for (const auto& f : secrets) {
        // The same text goes into all four, because their permissions are what counts here. The
        // mode is set after writing, since a new file takes its mode from the process's mask.
        testsupport::TempDataRoot::writeFile(f, "[x]\r\nPassword=secret\r\n");
        fs::permissions(f, fs::perms(0644));
    }
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    // This file has to be narrowed by the time start() returns, while the loop below gives all
    // four until the end of the power-up tick.
    EXPECT_EQ(fs::status(velmora / "support.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "made owner-only as the program is built, before any upload reads it";
    p.clock.advance(100);
    for (const auto& f : secrets)
        EXPECT_EQ(fs::status(f).permissions(), fs::perms::owner_read | fs::perms::owner_write) << f;
}

// A plain setup password an older installation left readable by everyone is stored as a hash,
// readable by its owner only, at power-up: a backup made right after holds the hash alone, and
// the password still opens the setup screen.
TEST_F(PowerUpTest, AnOldPlainPasswordIsHashedAtPowerUpBeforeAnyBackup) {
    // The test reads the archive back with a tool from outside the program. A machine that lacks
    // it reports the test as skipped and not as failed.
    if (!fs::exists("/usr/bin/unzip"))
        GTEST_SKIP() << "the Debian package unzip is not installed";
    answeredPc();
    const fs::path file = setup() / "Setup Password";
    write("Setup Password", "Open Sesame\r\n");
    fs::permissions(file, fs::perms(0644));
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);

    const std::string stored = platform::readFile(file).value_or("");
    // rfind with position 0 asks whether the text begins with the prefix. It looks at the start
    // alone, so a file that held the hash behind some other text would fail.
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u) << stored;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
    // The case differs from the text in the file on purpose: turning the plain password into a
    // hash must not make the comparison case-sensitive.
    EXPECT_TRUE(p.program->setupOptions.setupPassword.matches("open sesame"));

    p.dialogs.defaultAnswer = true;
    p.program->archives->createBackupOnRequest();
    // The limit is measured in real time, because the archive is made outside the simulated clock.
    // The loop sleeps 5 real milliseconds and moves the simulated clock by one, so timers that
    // watch the job can run and the job can make progress.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (p.program->archives->busy() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        p.clock.advance(1);
    }
    ASSERT_FALSE(p.program->archives->busy());
    fs::path archive;
    // The archive's full name is not fixed here, so it is found by the end that belongs to
    // backups. If none was made, the path stays empty and the next check stops the test.
    for (const auto& e : fs::directory_iterator(root() / "KestraneBackUps"))
        if (e.path().filename().string().find("BUZip.exe") != std::string::npos)
            archive = e.path();
    ASSERT_FALSE(archive.empty());
    const fs::path out = temp.path() / "packed password";
    // Option -p sends the packed file to standard output, from where it goes into a file of its
    // own. The exit code is not looked at: a failed unpacking leaves no text with the hash prefix,
    // and the check below fails.
    std::system(("unzip -p '" + archive.string() + "' 'KestraneSetup/Setup Password' > '" +
                 out.string() + "'")
                    .c_str());
    const std::string packed = platform::readFile(out).value_or("");
    EXPECT_EQ(packed.rfind("pbkdf2-sha256$", 0), 0u) << packed;
    // Passwords are compared without regard to case, so the plain text might have been stored in a
    // changed spelling. All three are searched for.
    for (const char* clear : {"Open Sesame", "OPEN SESAME", "open sesame"})
        EXPECT_EQ(packed.find(clear), std::string::npos);
}

// A password file that holds no text is refused as damaged at power-up: the screen opens
// without a lock, the log says so, the file is copied aside, and no close writes an empty
// password over it. A password the operator sets on the setup screen then replaces it.
TEST_F(PowerUpTest, ARefusedPasswordFileIsKeptUntilTheOperatorSetsAPassword) {
    answeredPc();
    const fs::path file = setup() / "Setup Password";
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first of them. It adds up to 8 + 4 + 4 = 16 bytes.
    const std::string damaged("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16);
    write("Setup Password", damaged);
    fs::permissions(file, fs::perms(0644));
    {
        // The first run is closed and destroyed in its own block, so everything checked after it
        // comes from the disk and not from a program that is still open.
        Program p(temp);
        ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
        p.clock.advance(100);
        EXPECT_FALSE(p.program->setupOptions.setupPassword.locked());
        const auto refused = logLines(root() / "KestraneLogs" / "PCPlainLog.kst", "refused");
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find("a copy is kept as Setup Password.damaged"), std::string::npos)
            << refused[0];
        // The copy must match byte for byte, zero bytes and all, so whatever could still be
        // rescued from the file is there for the operator.
        EXPECT_EQ(platform::readFile(setup() / "Setup Password.damaged"), damaged);
        p.program->terminate(); // the close saves the setup and its option files
        ASSERT_TRUE(p.program->shutDown());
        // Shows that the setup had been loaded, so the close really had option files to save.
        // Without this, the untouched password file below could simply mean that the close wrote
        // nothing.
        EXPECT_TRUE(p.program->setupFile->setupLoaded());
    }
    EXPECT_EQ(platform::readFile(file), damaged) << "no empty password written over it";
    // The refused file keeps even its permissions, unlike an accepted plain password, which is
    // rewritten for its owner alone.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0644)) << "untouched";

    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    // Closing the setup screen with a new password is the operator's decision, and it is the one
    // thing in this test that may replace the damaged file.
    p.program->setupScreen->closeSetup({true, "Studio7"});
    // A new store reads the password from the disk, so the check does not rely on what the running
    // program remembers. The different case shows again that the comparison ignores it.
    EXPECT_TRUE(OptionStore({root(), root(), temp.systemDrive(), temp.path()})
                    .readSetupPassword()
                    .matches("STUDIO7"));
    EXPECT_EQ(platform::readFile(setup() / "Setup Password.damaged"), damaged);
}

// The parts the power-up connects (the event manager's kinds and the jingle pick table made at
// power-up; the cart wall's file, the Library Manager, the play-log display, the FTP client, the
// liners of the satellite and ball-game modes, the data-root switch) leave nothing unconnected.
TEST_F(PowerUpTest, EveryShellPartIsConnectedAtPowerUp) {
    // The connections are complete once start() has returned, so the clock is not advanced.
    // Comparing with an empty list, and not just asking for emptiness, makes a failure print the
    // names of the parts that were left out.
    answeredPc();
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(p.program->notConnected(), std::vector<std::string>{});
}

// The cards and fonts of the simulated PC are filled in between building the program and starting
// it, because the window's creation looks at them inside start().
TEST_F(PowerUpTest, TheWindowsCreationRaisesThePlaybackLinesAndLoadsTheClassicLookFonts) {
    answeredPc();
    write("Classic Look", "");
    testsupport::TempDataRoot::writeFile(root() / "Fonts" / "WESTM.TTF", "font");
    Program p(temp);
    p.mixer.cardList = {{0, "HDA Intel PCH", {{"Master", true, true, false, false}}}};
    p.fonts.files = {"ARIALN.TTF", "LHANDW.TTF", "LSANSUNI.TTF"};
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    // One entry is expected: the single line of the single card, set once on its playback side to
    // 65535.
    EXPECT_EQ(p.mixer.settings, (std::vector<platform::audio::FakeSoundMixer::Setting>{
                                    {0, "Master", platform::audio::MixerSide::Playback, 65535}}));
    // Three of the fonts are on the PC already, so just the missing one is loaded, from the data
    // root's own folder. No dialog may ask about it.
    EXPECT_EQ(p.fonts.loaded, (std::vector<fs::path>{root() / "Fonts" / "WESTM.TTF"}));
    EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST_F(PowerUpTest, ThePlaybackLinesAreLeftAloneWhenTheFixedMarkerSaysSo) {
    answeredPc();
    // This marker lies under the system drive and not in the data root, so a station keeps it even
    // when its data root is elsewhere. Writing it with write() would put it in a different folder.
    testsupport::TempDataRoot::writeFile(temp.systemDrive() / "Velmora" / "Ombrix" /
                                             "KestraneSetup" /
                                             "Do Not Set Play Sound Card Volumes.txt",
                                         "");
    Program p(temp);
    // The same card as in the test above, which did get its volume set. The empty list of settings
    // is therefore the work of the marker and not of a PC without a mixer.
    p.mixer.cardList = {{0, "HDA Intel PCH", {{"Master", true, true, false, false}}}};
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    EXPECT_TRUE(p.mixer.settings.empty());
    EXPECT_TRUE(p.fonts.loaded.empty()) << "no \"Classic Look\": no fonts check";
}

class ShutdownTest : public PowerUpTest {
protected:
    // Attaches the views to the shutdown alone, while the helper for automation tests attaches
    // them to power-up. Messages of the start are therefore not recorded in these tests.
    void startUp(Program& p) {
        ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
        p.program->shutdown_->attachView(views);
        p.clock.advance(100);
    }
    // How a text was shown; nullopt when it was not.
    static std::optional<Kind> shownAs(const Program& p, const std::string& text) {
        // Looks for the whole text and returns the kind of its first showing. Tests use it to tell
        // a notice that needs no answer from a box that would hold up the close.
        for (const auto& s : p.dialogs.shown)
            if (s.text == text)
                return s.kind;
        return std::nullopt;
    }
    RecordingViews views;
};

// Covers the two ways a close is refused. In both the station must go on as before, with its
// markers in place and its clock running.
TEST_F(ShutdownTest, RefusedWhileTheAboutBoxShowsAndOnNo) {
    answeredPc();
    Program p(temp);
    startUp(p);
    // Written after the start-up, so power-up cannot act on it. It is here to show that a refused
    // close deletes no marker.
    write("Automation is On", "");
    views.aboutShown = true;
    EXPECT_FALSE(p.program->closeQuery());
    EXPECT_FALSE(p.dialogs.sawText("Do you want to EXIT Kestrane-X?"));

    views.aboutShown = false;
    // Queued after the first attempt on purpose: that one has to be turned down before any
    // question is asked, so it must not use up an answer.
    p.dialogs.answers.push_back(false);
    EXPECT_FALSE(p.program->closeQuery());
    EXPECT_TRUE(p.dialogs.sawText("Do you want to EXIT Kestrane-X?"));
    EXPECT_EQ(views.aboutBoxesClosed, 0);
    EXPECT_TRUE(fs::exists(setup() / "Kestrane Is Open.txt"));
    EXPECT_TRUE(fs::exists(setup() / "Automation is On"));
    // After the refusal the main clock has to keep counting; stopping the timers before the
    // question was answered would leave a station that is open but dead.
    EXPECT_TRUE(mainClockTicking(*p.program, p.clock));
    EXPECT_FALSE(p.program->shutDown());
}

TEST_F(ShutdownTest, TheCloseCallsItsPortsInOrder) {
    answeredPc();
    ShellRig rig(temp);
    rig.powerUp.poweruptimerTimer();
    // Forgets the calls of power-up, so the lists below hold the close alone.
    rig.ports.calls.clear();
    rig.views.aboutShown = true;
    EXPECT_FALSE(rig.shutdown.FormCloseQuery());
    EXPECT_TRUE(rig.ports.calls.empty()) << "nothing while the about box shows";

    rig.views.aboutShown = false;
    rig.dialogs.answers.push_back(false);
    EXPECT_FALSE(rig.shutdown.FormCloseQuery());
    EXPECT_EQ(rig.ports.calls, std::vector<std::string>{"CreateZIPReports"})
        << "reports come before the question";

    rig.ports.calls.clear();
    // Sets up the hardest close: a transfer is running and the rotation save fails. The transfer
    // has to be aborted before the connection is ended, and the failed save must not keep the
    // later steps from running.
    rig.ports.ftpConnected = true;
    rig.ports.ftpTransferring = true;
    rig.ports.rotationsSaved = false;
    rig.dialogs.answers.push_back(true);
    EXPECT_TRUE(rig.shutdown.FormCloseQuery());
    // The serial ports are closed twice in this list, once before and once after the audio engine
    // stops, so a change that drops or moves either call fails here.
    EXPECT_EQ(rig.ports.calls,
              (std::vector<std::string>{"CreateZIPReports", "ftp abort", "ftp disconnect",
                                        "SetRecordSwitcher 0", "closeRecorder", "closeSerialPorts",
                                        "stopLibraryManager", "stopAudioEngine", "closeSerialPorts",
                                        "stopMainWindowTimers", "SaveRotationstoDisk",
                                        "SaveButtonInfo", "hidePhoneRecorder"}));
    EXPECT_EQ(rig.views.aboutBoxesClosed, 1);
    // Shown without a box that waits: nothing may hold the close up.
    ASSERT_TRUE(rig.dialogs.sawText("Saving Cart Rotation error"));
    // Accepts every other text and demands the Notify kind for this one. Going through all entries
    // also catches a second showing of the same text in a waiting box.
    for (const auto& s : rig.dialogs.shown)
        EXPECT_TRUE(s.text != "Saving Cart Rotation error" || s.kind == Kind::Notify);
}

// No timer tick comes before the close, so nothing has been loaded. Saving the cart wall now would
// write an empty one over the stored one, and a report would describe a station that was not
// running.
TEST_F(ShutdownTest, ACloseBeforePowerUpWritesNoReportsAndLeavesTheCartWall) {
    answeredPc();
    ShellRig rig(temp);
    rig.shutdown.closeWithoutQuestion();
    EXPECT_TRUE(rig.shutdown.shutDown());
    EXPECT_TRUE(rig.callsOf({"CreateZIPReports", "SaveButtonInfo"}).empty());
    EXPECT_EQ(rig.callsOf({"stopMainWindowTimers", "hidePhoneRecorder"}),
              (std::vector<std::string>{"stopMainWindowTimers", "hidePhoneRecorder"}));
    EXPECT_TRUE(rig.log.entries.empty()) << "no close of a program whose opening was not logged";
}

// The role "Sched" is given to the rig directly, without the marker files. The timers still have
// to be stopped and the phone recorder hidden, but the rotations, the cart wall and the reports
// belong to the air PC.
TEST_F(ShutdownTest, ASchedulingPcWritesNoReportsAndSavesNothingOfTheAirPc) {
    answeredPc();
    ShellRig rig(temp, "Sched");
    rig.dialogs.answers.push_back(true);
    EXPECT_TRUE(rig.shutdown.FormCloseQuery());
    EXPECT_TRUE(rig.callsOf({"CreateZIPReports", "SaveRotationstoDisk", "SaveButtonInfo"}).empty());
    EXPECT_EQ(rig.callsOf({"stopMainWindowTimers", "hidePhoneRecorder"}),
              (std::vector<std::string>{"stopMainWindowTimers", "hidePhoneRecorder"}));
}

TEST_F(ShutdownTest, YesStopsEverythingAndDeletesTheMarkers) {
    answeredPc();
    Program p(temp);
    startUp(p);
    // The rotations are loaded by the first library scan. Without this step the close would have
    // no reason to save them, and the error this test expects would not appear.
    finishStartUp(p);
    write("Automation is On", "");
    write("CurrentCueChannel.txt", "CC=1\r\n");
    // The rotation flags cannot be written over a folder.
    fs::create_directories(p.program->options->pathOf(OptionFile::CartRotations));
    // The screen chosen last is what "Opening Screen" must hold after the close, in place of the
    // "Air" that an untouched run leaves.
    p.program->setupScreen->chooseScreen("Schedule");
    p.dialogs.answers.push_back(true);
    EXPECT_TRUE(p.program->closeQuery());
    EXPECT_EQ(views.aboutBoxesClosed, 1);
    EXPECT_EQ(shownAs(p, "Saving Cart Rotation error"), Kind::Notify);
    EXPECT_FALSE(mainClockTicking(*p.program, p.clock));
    EXPECT_FALSE(p.program->creation().poweruptimer()->enabled());
    EXPECT_FALSE(fs::exists(setup() / "Automation is On"));
    EXPECT_FALSE(fs::exists(setup() / "CurrentCueChannel.txt"));
    EXPECT_FALSE(fs::exists(setup() / "Kestrane Is Open.txt"));
    EXPECT_EQ(lines(setup() / "Opening Screen"), std::vector<std::string>{"Schedule"});
    // A second close request after the shutdown asks nothing more.
    const auto shown = p.dialogs.shown.size();
    // No answer is queued for this second request. It succeeds because the shutdown is done, and
    // the number of dialogs stays the same because none is shown.
    EXPECT_TRUE(p.program->closeQuery());
    EXPECT_EQ(p.dialogs.shown.size(), shown);
}

// Checks the rule by itself first and then through a whole run: "Library" is stored by its name,
// while "Setup" is stored as an empty line, so the next start does not open on the setup screen.
TEST_F(ShutdownTest, OtherScreenLeavesOpeningScreenEmpty) {
    EXPECT_EQ(openingScreenLine("Setup"), "");
    EXPECT_EQ(openingScreenLine("Library"), "Library");
    answeredPc();
    Program p(temp);
    startUp(p);
    p.program->setupScreen->chooseScreen("Setup");
    p.program->terminate();
    // The file has to exist and be empty. If it were missing, file_size would throw and the test
    // would fail.
    EXPECT_EQ(fs::file_size(setup() / "Opening Screen"), 0u);
    EXPECT_FALSE(p.dialogs.sawText("Do you want to EXIT Kestrane-X?"))
        << "a termination request closes without the question";
    EXPECT_EQ(logLines(root() / "KestraneLogs" / "PCLog.kst", "STPPC").size(), 1u);
}

// The scheduling PC points at a data root that also holds the air station's markers. Its close may
// clear away its own opening marker and has to leave the others.
TEST_F(ShutdownTest, SchedulingPcDeletesOnlyTheOpeningMarker) {
    answeredPc();
    write("Tavrin", "");
    write("RemoteSchedPath", root().string() + "\r\n");
    Program p(temp);
    startUp(p);
    // Both markers are written after the start, standing for an air station that runs on the same
    // data root. Deleting them would hide a later power cut of that station.
    write("Automation is On", "");
    write("Kestrane Is Open.txt", "\r\n");
    ASSERT_TRUE(fs::exists(setup() / "Opening Ombrix.txt"));
    p.dialogs.answers.push_back(true);
    EXPECT_TRUE(p.program->closeQuery());
    EXPECT_TRUE(p.dialogs.sawText("Do you want to EXIT Kestrane-X?"));
    EXPECT_FALSE(fs::exists(setup() / "Opening Ombrix.txt"));
    EXPECT_TRUE(fs::exists(setup() / "Automation is On"));
    EXPECT_TRUE(fs::exists(setup() / "Kestrane Is Open.txt"));
    EXPECT_EQ(logLines(root() / "KestraneLogs" / "PCLog.kst", "STPPC").size(), 0u);
}

// Every regular file of `folder` with its bytes, but for the start-up log (a report of the
// start that ran, rewritten by every close).
std::map<std::string, std::string> storedFiles(const fs::path& folder) {
    // Comparing two of these maps checks names and bytes together, so a file that was added, lost
    // or changed makes them differ. An unreadable file gets a placeholder text and is not passed
    // over.
    std::map<std::string, std::string> out;
    for (const auto& name : platform::listRegularFiles(folder))
        if (name != "Kestrane Startup Log.txt")
            out[name] = platform::readFile(folder / name).value_or("<unreadable>");
    return out;
}

// The stored state of a station that has run: a history with entries, a rotation mark, a
// screen, a setup file, and the markers a power cut leaves.
void writeRanStation(const fs::path& setup) {
    // The history is 1000 lines long with just the first one filled. The ASSERTs leave only this
    // function when they fail, which is why its callers ask HasFatalFailure afterwards.
    std::vector<std::string> history(1000);
    history[0] = "/library/1001_song.wav";
    ASSERT_TRUE(platform::writeTextLines(setup / "PlayedMusic.txt", history));
    ASSERT_TRUE(platform::writeTextLines(setup / "ScheduledMusic.txt", history));
    ASSERT_TRUE(platform::writeTextLines(setup / "CartRotations.txt", {"1234-2"}));
    ASSERT_TRUE(platform::writeTextLines(setup / "Opening Screen", {"Schedule"}));
    // The call letters are the ninth line, index 8, where the test of the close before the first
    // scan reads them back.
    ASSERT_TRUE(platform::writeTextLines(setup / "KestraneSetup.kst",
                                         {"1", "1", "0", "0", "0", "8", "11", "8", "WKRN"}));
    ASSERT_TRUE(platform::writeTextLines(setup / "Call Letters.txt", {"WKRN"}));
    testsupport::TempDataRoot::writeFile(setup / "Automation is On", "");
    testsupport::TempDataRoot::writeFile(setup / "Kestrane Is Open.txt", "\r\n");
}

// A service manager may stop the station at any moment of its start. Before power-up has run
// nothing is loaded: the close must leave every stored file and marker of the last run as it
// was, and log no close of a program whose opening was never logged.
TEST_F(ShutdownTest, ACloseBeforePowerUpLeavesEveryStoredFileAsItWas) {
    answeredPc();
    writeRanStation(setup());
    if (HasFatalFailure())
        return;
    // Taken before the start, so it does not contain "Opening Ombrix.txt". The marker is there
    // once start() has returned, and for the two pictures to match, the close has to remove it
    // again.
    const auto before = storedFiles(setup());
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    ASSERT_TRUE(fs::exists(setup() / "Opening Ombrix.txt"));
    p.program->terminate();
    EXPECT_TRUE(p.program->shutDown());
    EXPECT_EQ(storedFiles(setup()), before);
    EXPECT_TRUE(logLines(root() / "KestraneLogs" / "PCPlainLog.kst", "closed").empty());
    EXPECT_TRUE(p.dialogs.shown.empty());
    EXPECT_NE(platform::readFile(setup() / "Kestrane Startup Log.txt")
                  .value_or("")
                  .find("Closed before power-up had run: nothing was saved"),
              std::string::npos);
}

// After power-up and before the first library scan the rotation marks are not loaded yet, and
// the start has not yet acted on "Automation is On": both stay as the last run left them. What
// power-up loaded is saved as it was loaded.
TEST_F(ShutdownTest, ACloseBeforeTheFirstScanKeepsTheRotationsAndTheRestartMarker) {
    answeredPc();
    writeRanStation(setup());
    if (HasFatalFailure())
        return;
    const auto before = storedFiles(setup());
    Program p(temp);
    startUp(p);
    // Together with the next check this pins down the moment under test: power-up has run, the
    // first scan has not. If either changed, the rest would be testing a different close.
    ASSERT_TRUE(p.program->powerUp->poweredUp());
    ASSERT_FALSE(p.program->rotations->rotationsLoaded());
    p.program->terminate();
    const auto after = storedFiles(setup());
    // A file that is gone compares as "<gone>" and fails with its name, where a plain lookup would
    // throw and end the test at the first missing file.
    for (const char* name : {"PlayedMusic.txt", "ScheduledMusic.txt", "CartRotations.txt",
                             "Automation is On", "Call Letters.txt"})
        EXPECT_EQ(after.count(name) ? after.at(name) : "<gone>", before.at(name)) << name;
    EXPECT_FALSE(fs::exists(setup() / "Kestrane Is Open.txt"));
    // The setup file is left out of the byte comparison, because the close writes it anew from
    // what was loaded. What counts is that the station's own values come through, here the call
    // letters at index 8.
    EXPECT_EQ(lines(setup() / "KestraneSetup.kst").at(8), "WKRN");
    EXPECT_EQ(logLines(root() / "KestraneLogs" / "PCPlainLog.kst", "closed normally").size(), 1u);
}

// A close whose saves fail (a full disk, a read-only setup folder) logs each failure, shows
// what it shows without waiting for an answer, and still ends.
TEST_F(ShutdownTest, FailedSavesAtTheCloseAreLoggedAndNothingWaits) {
    answeredPc();
    Program p(temp);
    startUp(p);
    finishStartUp(p);
    // Taken after the complete start and before the disk fills up, so it holds exactly the files
    // that the failing close could damage.
    const auto optionFiles = storedFiles(setup());
    {
        // Every file the close replaces is one the disk has no room for.
        testsupport::FileSizeLimit fullDisk(0);
        // The limit ends with this block, so the checks that follow run without it.
        p.program->terminate();
    }
    EXPECT_TRUE(p.program->shutDown());
    // A Message is the kind that waits for the operator. One of those during a close by the
    // service manager would keep the program from ending.
    for (const auto& s : p.dialogs.shown)
        EXPECT_NE(s.kind, Kind::Message) << s.text;
    EXPECT_TRUE(p.dialogs.sawText("Error saving Setup assignments."));
    // The log files could not take a line either; what the log kept in memory shows what it
    // was told.
    std::vector<std::string> told;
    for (const auto& line : p.program->eventLog->recentEvents())
        told.push_back(line);
    // Counts the lines that contain a text. The counts matter as much as the texts: one step that
    // fails must neither silence the failures after it nor be reported twice.
    auto toldOf = [&](const std::string& text) {
        return std::count_if(told.begin(), told.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(toldOf("Music history not saved"), 4);
    EXPECT_EQ(toldOf("Setup not saved"), 1);
    EXPECT_GE(toldOf("Option file not saved"), 5);
    EXPECT_EQ(toldOf("Close step failed"), 1) << "Opening Screen";
    // What could not be replaced is whole as it was.
    for (const auto& [name, bytes] : storedFiles(setup()))
        EXPECT_TRUE(!optionFiles.count(name) || bytes == optionFiles.at(name)) << name;
    // A failed write must also clear away its temporary file, otherwise every close on a full disk
    // would leave more of them behind.
    for (const auto& name : platform::listRegularFiles(setup()))
        EXPECT_FALSE(platform::isAtomicWriteTemporary(name)) << name;
}

// Every folder the program writes through a temporary is cleaned: the data root's whole tree
// (the daily backups', the report and template folders', however deep) and, outside it, the
// PC's settings folder of the registry and account files and the library the setup names.
TEST_F(PowerUpTest, TemporaryFilesOfWritesAKilledRunLeftAreRemovedAtPowerUp) {
    answeredPc();
    using namespace std::chrono_literals;
    // The files are dated a minute back, as if an earlier run had left them.
    const auto old = fs::file_time_type::clock::now() - 60s;
    const fs::path library = temp.path() / "audio library";
    // Puts the library outside the data root and names it in the setup, so cleaning the data
    // root's tree alone would not reach it.
    ASSERT_TRUE(platform::writeTextLines(setup() / "Path to Library.txt", {library.string()}));
    fs::create_directories(library);
    // The names follow one pattern: a dot, the name of the real file, ".tmp" and six characters.
    // The folders range from the setup folder to deep subfolders and the two places outside the
    // data root.
    const std::vector<fs::path> stale{
        setup() / ".PlayedMusic.txt.tmpAbC123",
        root() / "KestraneSchdl" / ".PCSched.kst.tmpQwErT1",
        root() / "KestraneSchdl" / "PCSched Backups" / ".PCSched 1.kst.tmpQwErT2",
        root() / "KestraneLogs" / ".PCLog.kst.tmp000000",
        root() / "KestraneDailyBackUps" / ".03-14-2026 BUZip.exe.tmpk9Lx2Q",
        root() / "KestraneHourSched" / ".Morning.kst.tmpAAAAAA",
        root() / "Traffic and Billing" / "Customers" / ".Acme.txt.tmpBBBBBB",
        root() / "Library" / "sub" / ".Song.wav.tmpAbC123",
        temp.systemDrive() / "Velmora" / ".registry.ini.tmpCCCCCC",
        temp.systemDrive() / "Velmora" / ".support.ini.tmpDDDDDD",
        library / ".1001+Song.wav.tmpEEEEEE"};
    // Three near misses that must survive: a name without the leading dot, an ordinary file, and a
    // name that fits the pattern in a folder that is not the program's.
    const std::vector<fs::path> kept{setup() / "PlayedMusic.txt.tmpAbC123", setup() / "notes.txt",
                                     temp.path() / "elsewhere" / ".Song.wav.tmpAbC123"};
    for (const auto& f : stale) {
        testsupport::TempDataRoot::writeFile(f, "half");
        // Set after the write, because writing gives the file the current time again.
        fs::last_write_time(f, old);
    }
    for (const auto& f : kept) {
        testsupport::TempDataRoot::writeFile(f, "keep");
        fs::last_write_time(f, old);
    }
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    for (const auto& f : stale)
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    // Files under the data root are logged by their path within it, those outside by their full
    // path, as the check of the library file shows.
    EXPECT_TRUE(contains(p.program->startUpLog->lines(),
                         "Removed the temporary file of an unfinished write: "
                         "KestraneSetup/.PlayedMusic.txt.tmpAbC123"));
    EXPECT_TRUE(contains(p.program->startUpLog->lines(),
                         "Removed the temporary file of an unfinished write: " +
                             (library / ".1001+Song.wav.tmpEEEEEE").string()));
}

// A damaged week file at the start: logged and shown without a box that waits, kept as it is
// with a copy beside it, and the start goes on to its main clock with a blank week.
TEST_F(PowerUpTest, ADamagedWeekFileDoesNotHoldTheStartUp) {
    answeredPc();
    const fs::path sched = root() / "KestraneSchdl" / "PCSched.kst";
    // 1000 bytes are far from the 4063000 of a whole week, so the file cannot be taken for a valid
    // one.
    testsupport::TempDataRoot::writeFile(sched, std::string(1000, 'x'));
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    p.clock.advance(100);
    EXPECT_TRUE(mainClockTicking(*p.program, p.clock));
    EXPECT_TRUE(fs::exists(setup() / "Kestrane Is Open.txt"));
    EXPECT_EQ(p.program->station->WeekSchedule.eventCount(), 0);
    for (const auto& s : p.dialogs.shown)
        EXPECT_NE(s.kind, Kind::Message) << s.text;
    const auto damaged = logLines(root() / "KestraneLogs" / "PCPlainLog.kst", "is damaged");
    ASSERT_EQ(damaged.size(), 1u);
    // The copy carries the date and time of the start, 9:59:30, with an underscore in place of the
    // colon.
    const std::string copy = "PCSched.kst.damaged-03-15-2026 09_59_30";
    EXPECT_NE(damaged[0].find(copy), std::string::npos) << damaged[0];
    EXPECT_EQ(platform::readFile(sched.parent_path() / copy), std::string(1000, 'x'));
    finishStartUp(p);
    p.program->terminate();
    // The station ran with a blank week in memory. Saving that at the close would destroy the file
    // somebody may still want to repair, so it has to be unchanged after a complete run.
    EXPECT_EQ(platform::readFile(sched), std::string(1000, 'x'));
}

TEST_F(PowerUpTest, TheFirstStartWritesTheBlankWeekWholeInOneWrite) {
    answeredPc();
    Program p(temp);
    ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
    {
        // No room for a week: the start goes on, and no empty week file is left behind.
        testsupport::FileSizeLimit fullDisk(1000000);
        p.clock.advance(100);
    }
    EXPECT_FALSE(fs::exists(root() / "KestraneSchdl" / "PCSched.kst"));
    EXPECT_TRUE(mainClockTicking(*p.program, p.clock));
    // The folder must be completely empty: no shortened week, which the next start would call
    // damaged, and no temporary file.
    EXPECT_EQ(platform::listRegularFiles(root() / "KestraneSchdl"), std::vector<std::string>{});
    for (const auto& s : p.dialogs.shown)
        EXPECT_NE(s.kind, Kind::Message) << s.text;
}

TEST(StartUpLogTest, LinesAreTrimmedShownAndSavedWithTheirSections) {
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 1, 2, 3, 4, 5));
    const fs::path file = temp.path() / "Kestrane Startup Log.txt";
    RecordingPorts serial;
    StartUpLog log(clock, file, serial);
    // Puts a prefix before each text, so a single list shows which of the three displays got a
    // line and in which order.
    struct Shown final : StartUpLogView {
        void showInterfaceUnitStatus(const std::string& t) override {
            lines.push_back("unit " + t);
        }
        void showAboutProgress(const std::string& t) override { lines.push_back("about " + t); }
        void showOpeningProgress(const std::string& t) override { lines.push_back("open " + t); }
        std::vector<std::string> lines;
    } shown;
    log.attachView(shown);
    // Spaces, the tab and the line end are removed before the line is shown or stored. The empty
    // line added next is not dropped: it is shown and takes its own place in the log.
    log.add("  Sorting\t\r\n");
    log.add("");
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"unit Sorting", "about Sorting",
                                                     "open Sorting", "unit ", "about ", "open "}));
    // Set after the lines were added, because the port and its traffic are read when the log is
    // saved and not when an entry is made.
    serial.port = 3;
    serial.traffic = {"OUT >>> !SL +!"};
    log.SaveStartUpLog();
    EXPECT_EQ(lines(file),
              (std::vector<std::string>{
                  "01/02/2026 03:04:05", "", "COMPORT OPEN: and talking to Corvex on port 3", "",
                  "START UP EVENT LOG", "   Sorting", "   ", "", "COMPORT I/O TRAFFIC LOG",
                  "   OUT >>> !SL +!", "", "LOG OF DECODED COMPORT INPUT"}));
}

TEST(StartUpLogTest, TheMainClockSavesItOnceAfterAMinuteAndEndsTheCapture) {
    testsupport::TempDataRoot temp;
    {
        Program p(temp);
        ASSERT_EQ(p.program->start(), MainWindowCreation::Outcome::Created);
        p.clock.advance(100);
        const fs::path file = temp.dataRoot() / "KestraneSetup" / "Kestrane Startup Log.txt";
        EXPECT_TRUE(p.program->startUpLog->captureOn());
        // Brings the run to 59.1 s, just short of a minute, when no file may exist yet. The next
        // step leads to 61.1 s, by which time it has been written and the capture has ended.
        p.clock.advance(59000);
        EXPECT_FALSE(fs::exists(file)) << "a run that ends within a minute writes only at shutdown";
        p.clock.advance(2000);
        EXPECT_FALSE(p.program->startUpLog->captureOn());
        ASSERT_TRUE(fs::exists(file));
        // Deleting the file is the way to notice a second save: if it is still missing two minutes
        // later, the delayed save did not run again.
        fs::remove(file);
        p.clock.advance(120000);
        EXPECT_FALSE(fs::exists(file)) << "the delayed save runs once a run";
    }
}

} // namespace

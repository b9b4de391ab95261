/*
 * Runs the main window's creation against scripted dialogs, a fake PC, a simulated clock and
 * folders under a temporary path, then checks its outcome, the dialogs shown, the marker files
 * left and the order of the steps. The fixture's `create()` builds a `MainWindowCreation` and runs
 * `FormCreate()`, which calls back into one recorder standing in for the window, the program and
 * the PC. Paths and values filled by the start stay in the fixture, as do the files and dialogs,
 * so a test can start twice and see what the first start left behind. The tests at the end need no
 * fixture: they call the warning and version rules directly.
 */
#include "main/shell/MainWindowCreation.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrane::shell;
using Kind = platform::ScriptedDialogs::Shown::Kind;
namespace fs = std::filesystem;

namespace {

const std::string kScreenWarning =
    "MESSAGE\n\r\n\r   This software is designed to operate on video monitors\n\r   with a "
    "minimum resolution of 1024 x 768.\n\r\n\r   On this monitor resolution, certain labels "
    "and\n\r   text displays will be truncated !\n\r";

// `mhz` is the figure as text, placed directly before "MHz": "733" gives "speed is 733MHz."
std::string cpuWarning(const std::string& mhz) {
    return "MESSAGE\n\r\n\r   Your PCs CPU clock speed is " + mhz +
           "MHz.\n\r   Kestrane-Ombrix is designed for > 1000MHz clock speed.\n\r\n\r   This "
           "software may not function reliably at this speed ! \n\r";
}

// Every file and folder under `root`, relative to it.
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> out;
    // The iterator gives entries in no fixed order, so the sort below is what lets two snapshots
    // of an unchanged folder compare equal. Only names are kept, so a file rewritten in place
    // would not show as a difference.
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// The window, the program and the PC as the creation sees them, every call recorded in order.
class RecordingCreation final : public MainWindowCreationView,
                                public StationCreation,
                                public PcSetUp {
public:
    void ResetAudioEndpointVolumes() override { calls.push_back("ResetAudioEndpointVolumes"); }
    void AutoTestAndInstallFonts2() override { calls.push_back("AutoTestAndInstallFonts2"); }
    // The names go to `portList` and only the call itself to `calls`, so a test of the step order
    // does not depend on which ports the PC has.
    void fillPortList(const std::vector<std::string>& names) override {
        calls.push_back("fillPortList");
        portList = names;
    }
    // An arbitrary but recognisable size: it must come back both in `defaultLibrarySize` and in
    // the text "Library size = 4321 files".
    std::int32_t GetDefaultLibrarySize() override {
        calls.push_back("GetDefaultLibrarySize");
        return 4321;
    }
    // Records the text itself instead of the method's name, so the list of steps also shows which
    // size was displayed and when.
    void showLibrarySize(const std::string& text) override { calls.push_back(text); }
    void CreateArraysForFormCreate() override {
        calls.push_back("CreateArraysForFormCreate");
        if (arraysGot)
            *arraysGot = 4000; // the PC could not hold the tables of the size asked for
    }
    void AssignArraysInFormCreate() override { calls.push_back("AssignArraysInFormCreate"); }
    void PositionObjectsInFormCreate() override { calls.push_back("PositionObjectsInFormCreate"); }
    // Throws before recording, so a failed scaling leaves no "ScaleForm" entry in `calls`.
    void ScaleForm() override {
        if (scaleFails)
            throw std::runtime_error("no screen");
        calls.push_back("ScaleForm");
    }
    void PositionObjectsInFormCreateAfterScaleby() override {
        calls.push_back("PositionObjectsInFormCreateAfterScaleby");
    }
    void pressModeButton(ModeButton b) override {
        calls.push_back("pressModeButton " + std::to_string(static_cast<int>(b)));
    }
    void setKeyboardOptionCaptions(const std::string& c) override {
        calls.push_back("captions " + c);
    }
    void CompileasSchedule() override { calls.push_back("CompileasSchedule"); }
    void ChangeParents() override { calls.push_back("ChangeParents"); }
    void useHighlightColorOnEditPanels() override { calls.push_back("highlightColor"); }
    // Ticks are counted apart from `calls`, because they come later, when the test advances the
    // clock, and are no step of the creation.
    void poweruptimerTimer() override { ++powerUpTicks; }

    std::vector<std::string> calls;
    std::vector<std::string> portList;
    int powerUpTicks = 0;
    bool scaleFails = false;
    // Not owned, and null unless a test sets it. When set, it points at the size the creation
    // works with, so that `CreateArraysForFormCreate` can lower it in the middle of a start.
    std::int32_t* arraysGot = nullptr;
};

// Members are built in the order they are declared: `temp` must come before the paths taken from
// it, and `locksFolder` before `locks`. They are destroyed in reverse, so `creation` ends before
// the dialogs, locks, values and recorder it was handed.
class MainWindowCreationTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the folder is made once `locks` already
    // exists, but before any test asks for a lock.
    MainWindowCreationTest() { fs::create_directories(locksFolder); }

    fs::path setup() const { return temp.dataRoot() / "KestraneSetup"; }
    // An installed PC: the setup folder exists and the Windows 10 question was answered.
    void installed() {
        fs::create_directories(setup());
        testsupport::TempDataRoot::writeFile(setup() / "Windows 10 Selection.txt", "");
    }

    // Starts the program once. The new object is built before the assignment destroys the old one,
    // so a test that starts twice first calls `creation.reset()`; otherwise the earlier instance
    // would still exist while the new one is constructed. The view is attached before
    // `FormCreate()`, which reports its steps to it.
    MainWindowCreation::Outcome create() {
        creation = std::make_unique<MainWindowCreation>(dialogs, pc, locks, registry, clock, paths,
                                                        values, recorded, recorded);
        creation->attachView(recorded);
        return creation->FormCreate();
    }

    testsupport::TempDataRoot temp;
    testsupport::CurrentFolder cwd{temp.path() / "cwd"};
    fs::path locksFolder = temp.path() / "locks";
    platform::NamedLocks locks{locksFolder};
    platform::Registry registry;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 3, 1, 6)};
    platform::ScriptedDialogs dialogs;
    platform::FakePcProfile pc;
    StartupPaths paths;
    StartupValues values;
    RecordingCreation recorded;
    std::unique_ptr<MainWindowCreation> creation;
    // These three are references into `recorded`, not copies, so they show each later call and
    // tick without being refreshed.
    std::vector<std::string>& calls = recorded.calls;
    std::vector<std::string>& portList = recorded.portList;
    int& powerUpTicks = recorded.powerUpTicks;
};

TEST_F(MainWindowCreationTest, AnInstalledPcRunsEveryStepInOrderAndArmsPowerUp) {
    installed();
    testsupport::TempDataRoot::writeFile(setup() / "Classic Look", "");
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_TRUE(dialogs.shown.empty());
    // The whole list is compared, so an added, missing or moved step fails the test. The library
    // size is shown before the arrays are made, and the layout steps surround the scaling.
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "ResetAudioEndpointVolumes", "fillPortList", "captions ----------------------",
                  "AutoTestAndInstallFonts2", "GetDefaultLibrarySize", "Library size = 4321 files",
                  "CreateArraysForFormCreate", "AssignArraysInFormCreate",
                  "PositionObjectsInFormCreate", "ScaleForm",
                  "PositionObjectsInFormCreateAfterScaleby", "ChangeParents", "highlightColor"}));
    EXPECT_EQ(values.defaultLibrarySize, 4321);
    // The rules see Linux as Windows 6.2; the name is the machine's own.
    EXPECT_EQ(values.os.osMajor, 6);
    EXPECT_EQ(values.os.osMinor, 2);
    EXPECT_EQ(values.os.osName, "DEBIAN GNU/LINUX 12 (BOOKWORM)");
    EXPECT_TRUE(values.os.osModern);
    // `canonical` resolves symbolic links, which the temporary folder's path may contain; the
    // plain path could then differ from the one the start stored.
    EXPECT_EQ(paths.startDir, fs::canonical(temp.path() / "cwd"));
    EXPECT_EQ(paths.rootDir, temp.dataRoot());
    EXPECT_TRUE(values.skippedSteps.empty());
    EXPECT_TRUE(creation->holdsInstanceLock());
    EXPECT_TRUE(locks.isHeld("Ombrix"));

    ASSERT_NE(creation->poweruptimer(), nullptr);
    EXPECT_TRUE(creation->poweruptimer()->enabled());
    EXPECT_EQ(creation->poweruptimer()->interval(), 100);
    // With an interval of 100 ms, 99 ms give no tick. Another 201 ms bring the total to 300 ms, so
    // ticks fall at 100, 200 and 300: three in all, which also shows that the timer repeats.
    clock.advance(99);
    EXPECT_EQ(powerUpTicks, 0);
    clock.advance(201);
    EXPECT_EQ(powerUpTicks, 3);
}

TEST_F(MainWindowCreationTest, ASchedulingPcGetsItsLayoutAfterPowerUpIsArmed) {
    installed();
    testsupport::TempDataRoot::writeFile(setup() / "Tavrin", "");
    ASSERT_TRUE(platform::writeTextLines(setup() / "RemoteSchedPath", {""}));
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    const auto at = std::find(calls.begin(), calls.end(), "CompileasSchedule");
    // Must stop the test here: if the step were missing, `at` would be `end()` and reading `at +
    // 1` below would be undefined.
    ASSERT_NE(at, calls.end());
    // The two neighbours fix the place of the schedule layout: after the objects are positioned
    // for the scaled form, and before the parents change.
    EXPECT_EQ(*(at - 1), "PositionObjectsInFormCreateAfterScaleby");
    EXPECT_EQ(*(at + 1), "ChangeParents");
}

TEST_F(MainWindowCreationTest, MarkersOfTheFixedSetupFolderSteerTheFirstSteps) {
    installed();
    testsupport::TempDataRoot::writeFile(setup() / "Do Not Set Play Sound Card Volumes.txt", "");
    testsupport::TempDataRoot::writeFile(temp.systemDrive() / "Zarvik.txt", "");
    pc.ports = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"};
    ASSERT_TRUE(registry.setSerialPortDevice(5, "/dev/ttyUSB0"));
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ResetAudioEndpointVolumes"), 0);
    EXPECT_TRUE(values.serialTraceFlag);
    // The first device appears as COM1 with no registry entry. The second was given number 5 in
    // the registry, so it appears as COM5. The third has neither and keeps its device name.
    EXPECT_EQ(portList, (std::vector<std::string>{"COM1", "COM5", "/dev/ttyACM0"}));
    EXPECT_EQ(values.serialPortNames, portList);
}

// A new PC has no setup folder yet: it is made for the first marker, so the question is asked
// once, with no message, and not again at the next start.
TEST_F(MainWindowCreationTest, OnANewPcTheSetupFolderIsMadeAndTheWindows10QuestionAskedOnce) {
    ASSERT_FALSE(fs::exists(setup()));
    // One "yes" for the question. It leads to two files: one recording that the question was
    // answered, and one recording that the answer was yes.
    dialogs.answers = {true};
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{
                  "IMPORTANT INSTALLATION-UPDATE QUESTION\n\r\n\rIs this PC running the Windows "
                  "10 operating system ?\n\r\n\r"}));
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Question);
    EXPECT_TRUE(fs::exists(setup() / "Windows 10 Selection.txt"));
    EXPECT_TRUE(fs::exists(setup() / "Windows 10.txt"));
    creation.reset(); // the first instance ends
    dialogs.shown.clear();
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_TRUE(dialogs.shown.empty()) << "asked again";
}

// Where the folder cannot be made (a file stands in its way), the markers cannot be written:
// the question is asked, then each failure is told.
TEST_F(MainWindowCreationTest, Windows10MarkersThatCannotBeWrittenAreReported) {
    testsupport::TempDataRoot::writeFile(temp.systemDrive() / "Velmora" / "Ombrix", "a file");
    dialogs.answers = {true};
    create();
    auto texts = dialogs.texts(); // the root search's own message may follow
    // Drops whatever follows the first three messages. The `min` matters because `resize` to a
    // larger size would append empty strings, and a start with too few messages would then fail
    // with misleading text.
    texts.resize(std::min<std::size_t>(texts.size(), 3));
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "IMPORTANT INSTALLATION-UPDATE QUESTION\n\r\n\rIs this PC running the Windows "
            "10 operating system ?\n\r\n\r",
            "MESSAGE:  could not create file " +
                (temp.systemDrive() / "Velmora/Ombrix/KestraneSetup/Windows 10 Selection.txt")
                    .string(),
            "MESSAGE:  could not create file " +
                (temp.systemDrive() / "Velmora/Ombrix/KestraneSetup/Windows 10.txt").string()}));
}

// A start ended while the Windows 10 question is asked (a termination request closes its box
// unanswered) has no answer: nothing is written, and the next start asks again; answered, the
// marker is kept in the default root's setup folder on the system drive, whichever data root the
// program works on.
TEST_F(MainWindowCreationTest, TheWindows10MarkerIsWrittenOnlyOnceTheQuestionIsAnswered) {
    fs::create_directories(temp.path() / "cwd" / "Ombrix"); // a station of the start folder
    dialogs.leaveQuestionsOpen = true;
    // An unanswered question does not stop the creation: the outcome is still `Created`, only
    // without the markers.
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    creation.reset();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(fs::exists(setup() / "Windows 10 Selection.txt"));
    EXPECT_FALSE(fs::exists(setup() / "Windows 10.txt"));

    dialogs.leaveQuestionsOpen = false;
    dialogs.answers = {false};
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    creation.reset();
    // `shown` is not cleared in this test, so the counts add up over the starts: one question left
    // open, one answered, and none from the third start.
    EXPECT_EQ(dialogs.shown.size(), 2u) << "asked again";
    EXPECT_TRUE(fs::exists(setup() / "Windows 10 Selection.txt"));
    EXPECT_FALSE(
        fs::exists(temp.path() / "cwd" / "Ombrix" / "KestraneSetup" / "Windows 10 Selection.txt"));
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(dialogs.shown.size(), 2u) << "asked once answered";
}

TEST_F(MainWindowCreationTest, TheWindows10QuestionIsAskedOnceWhicheverTheAnswer) {
    for (bool yes : {true, false}) {
        // Removes the markers of the previous round; otherwise the "no" round would find the
        // question already answered. The folder is made again at once, so the question is also
        // tested where the setup folder exists.
        fs::remove_all(setup());
        fs::create_directories(setup());
        dialogs.shown.clear();
        dialogs.answers = {yes};
        ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
        creation.reset(); // the first instance ends
        EXPECT_EQ(dialogs.shown.size(), 1u);
        EXPECT_TRUE(fs::exists(setup() / "Windows 10 Selection.txt"));
        // `Windows 10.txt` follows the answer, while the selection file above exists after either
        // one.
        EXPECT_EQ(fs::exists(setup() / "Windows 10.txt"), yes);
        ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
        creation.reset();
        EXPECT_EQ(dialogs.shown.size(), 1u) << "asked again";
    }
}

TEST_F(MainWindowCreationTest, ASecondInstanceEndsBeforeWritingOrAskingAnything) {
    // The test itself plays the running instance by holding the lock. An empty `calls` below means
    // that not even the volume reset, the first step of a normal start, was reached.
    std::unique_ptr<platform::NamedLock> running;
    ASSERT_EQ(locks.tryAcquire("Ombrix", running), platform::NamedLocks::Result::Acquired);
    const auto before = tree(temp.systemDrive());
    EXPECT_EQ(create(), MainWindowCreation::Outcome::AlreadyRunning);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tree(temp.systemDrive()), before);
    EXPECT_EQ(creation->poweruptimer(), nullptr);
    EXPECT_TRUE(locks.isHeld("Ombrix")); // the running instance keeps its lock
}

// A program started in another session (its own runtime folder, so the PC-wide lock does not
// see it) on the same data root ends before it writes or asks anything: the running station's
// markers and files stay as they are. A lock file that a killed program left behind stands in
// no one's way.
TEST_F(MainWindowCreationTest, AnotherProgramOnTheSameDataRootEndsTheStart) {
    installed();
    testsupport::TempDataRoot::writeFile(setup() / "Kestrane Is Open.txt", "\r\n");
    const platform::NamedLocks rootLocks(temp.dataRoot());
    {
        std::unique_ptr<platform::NamedLock> running;
        ASSERT_EQ(rootLocks.tryAcquire("Kestrane-Ombrix", running),
                  platform::NamedLocks::Result::Acquired);
        // Taken after the lock was acquired, so the lock's own file is in both snapshots and does
        // not count as a change.
        const auto before = tree(temp.systemDrive());
        EXPECT_EQ(create(), MainWindowCreation::Outcome::AlreadyRunningOnDataRoot);
        EXPECT_EQ(creation->dataRoot(), temp.dataRoot());
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(tree(temp.systemDrive()), before);
        EXPECT_EQ(creation->poweruptimer(), nullptr);
        creation.reset();
    }
    // The other program has gone (killed: its lock file stays): this start runs and holds it.
    ASSERT_TRUE(fs::exists(temp.dataRoot() / "Kestrane-Ombrix.lock"));
    // The file is still there but nobody holds the lock since `running` went out of scope. Being
    // held is therefore what blocks a start, not the file's existence, and the start needs no
    // cleaning up first.
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_TRUE(rootLocks.isHeld("Kestrane-Ombrix"));
    creation.reset();
    EXPECT_FALSE(rootLocks.isHeld("Kestrane-Ombrix"));
}

// Unlike a second instance, this conflict is told to the operator before the start ends. The
// arrays are never made and no power-up timer exists afterwards.
TEST_F(MainWindowCreationTest, CorvexToolsRunningEndsTheStart) {
    installed();
    std::unique_ptr<platform::NamedLock> corvex;
    ASSERT_EQ(locks.tryAcquire("Corvex", corvex), platform::NamedLocks::Result::Acquired);
    EXPECT_EQ(create(), MainWindowCreation::Outcome::EndProcess);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Corvex Tools is open and will conflict with Ombrix."});
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateArraysForFormCreate"), 0);
    EXPECT_EQ(creation->poweruptimer(), nullptr);
    EXPECT_TRUE(locks.isHeld("Corvex")); // probing leaves the tool's lock alone
}

// The same kind of lock as in the Corvex test, but here the message is only a notice and the
// outcome stays `Created`.
TEST_F(MainWindowCreationTest, HalvexRunningIsReportedAndTheStartGoesOn) {
    installed();
    std::unique_ptr<platform::NamedLock> halvex;
    ASSERT_EQ(locks.tryAcquire("Halvex", halvex), platform::NamedLocks::Result::Acquired);
    EXPECT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Message: Halvex is open on this PC."});
    EXPECT_TRUE(locks.isHeld("Halvex"));
}

TEST_F(MainWindowCreationTest, ARootThatCannotBeMadeLeavesAnIdleWindow) {
    testsupport::TempDataRoot::writeFile(temp.path() / "afile", "");
    ::setenv("KESTRANE_SYSTEM_DRIVE", (temp.path() / "afile").c_str(), 1);
    EXPECT_EQ(create(), MainWindowCreation::Outcome::RootNotFound);
    // Only the last message is compared, since others may come before it on a PC without a setup
    // folder.
    EXPECT_EQ(dialogs.texts().back(), "ERROR: Cant create files for Ombrix !");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateArraysForFormCreate"), 0);
    EXPECT_EQ(creation->poweruptimer(), nullptr);
}

TEST_F(MainWindowCreationTest, AFailingStepIsPassedOverAndNoted) {
    installed();
    recorded.scaleFails = true;
    EXPECT_EQ(create(), MainWindowCreation::Outcome::Created);
    // The note is the step's name followed by the text of the exception. The timer check after it
    // shows that the steps behind the failed one still ran.
    EXPECT_EQ(values.skippedSteps, std::vector<std::string>{"layout: no screen"});
    EXPECT_TRUE(creation->poweruptimer()->enabled());
}

// Arrays made smaller than asked (the PC could not hold them) show the size they got.
TEST_F(MainWindowCreationTest, ArraysMadeSmallerShowTheSizeTheyGot) {
    installed();
    // Aims the recorder at the very value the start works with, so making the arrays turns 4321
    // into 4000 during the start.
    recorded.arraysGot = &values.defaultLibrarySize;
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_EQ(values.defaultLibrarySize, 4000);
    const auto from = std::find(calls.begin(), calls.end(), "GetDefaultLibrarySize");
    ASSERT_NE(from, calls.end());
    // The size text comes a second time, right after the arrays are made, because the size
    // changed. In the ordinary run, where it stays 4321, it is shown once.
    EXPECT_EQ(std::vector<std::string>(from, from + 5),
              (std::vector<std::string>{"GetDefaultLibrarySize", "Library size = 4321 files",
                                        "CreateArraysForFormCreate", "Library size = 4000 files",
                                        "AssignArraysInFormCreate"}));
}

// Each limit is tried on both sides: a width of 800 warns and 801 does not; 1000 MHz warns and
// 1001 does not. The last case fails both and fixes the order, processor before screen.
TEST_F(MainWindowCreationTest, PcWarningsAtTheirThresholds) {
    const struct {
        int width;
        std::int64_t mhz;
        std::vector<std::string> warnings;
    } cases[] = {
        {800, 1001, {kScreenWarning}},
        {801, 1001, {}},
        {801, 1000, {cpuWarning("1000")}},
        {640, 733, {cpuWarning("733"), kScreenWarning}},
    };
    for (const auto& c : cases) {
        // Clears everything the previous case left, so each case starts from the same installed
        // PC.
        fs::remove_all(temp.dataRoot());
        installed();
        pc.width = c.width;
        pc.mhz = c.mhz;
        dialogs.shown.clear();
        dialogs.answers = {false};
        ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
        creation.reset();
        auto expected = c.warnings;
        // The offer to turn the messages off follows once, after the last warning, and only if
        // there was one. The answer is "no" here, so no `DoNotMessage.txt` may appear.
        if (!expected.empty())
            expected.push_back("Would you like to disable display of these messages during "
                               "startup?");
        EXPECT_EQ(dialogs.texts(), expected) << c.width << " " << c.mhz;
        EXPECT_FALSE(fs::exists(setup() / "DoNotMessage.txt"));
    }
}

TEST_F(MainWindowCreationTest, TurningTheWarningsOffWritesDoNotMessage) {
    installed();
    pc.width = 800;
    dialogs.answers = {true};
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    creation.reset();
    EXPECT_EQ(platform::readFile(setup() / "DoNotMessage.txt"),
              "This file stops messages about PC performance being displayed during startup.\r\n");
    // The width is still 800 for the second start, so its silence comes from the file alone.
    dialogs.shown.clear();
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The three figures are optional. An empty one means the PC could not tell, which must not be
// treated as zero, or each start on such a PC would warn.
TEST_F(MainWindowCreationTest, UnknownFiguresAreNotChecked) {
    installed();
    pc.width.reset();
    pc.mhz.reset();
    pc.memoryBytes.reset();
    ASSERT_EQ(create(), MainWindowCreation::Outcome::Created);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(PcWarnings, MemoryIsCheckedOnlyOnVersionFiveIn64Bits) {
    const std::string warn499 =
        "MESSAGE\n\r\n\r   Your PCs RAM memory is 499 Mbytes.\n\r   Ombrix is designed to "
        "operate with >= 500MB RAM. \n\r   This software may not operate reliably. \n\r";
    const OsInfo xp = osInfoFor(5, 1);
    // The clock speed and width are well above their limits, so any warning comes from the memory
    // or the system version.
    auto warnings = [](const OsInfo& os, std::uint64_t bytes) {
        return pcWarnings(os, PcFigures{bytes, 3000, 1920});
    };
    // Megabytes are counted as 1,000,000 bytes and rounded down: 499,999,999 bytes give 499 and
    // warn, while one byte more gives 500 and does not.
    EXPECT_EQ(warnings(xp, 499999999), std::vector<std::string>{warn499});
    EXPECT_TRUE(warnings(xp, 500000000).empty());
    EXPECT_TRUE(warnings(xp, 8ull << 30).empty()); // no wrap to a negative figure
    // Lies above 2,147,483,647, the largest signed 32-bit number, so it would turn negative if
    // held in one.
    EXPECT_TRUE(warnings(xp, 3000000000ull).empty());
    // Stops the test if there is no warning, since the next lines read element 0. Below one
    // megabyte the figure is left blank, hence the two spaces in the text; from 1,000,000 bytes it
    // reads 1.
    ASSERT_EQ(warnings(xp, 999999).size(), 1u);
    EXPECT_NE(warnings(xp, 999999)[0].find("memory is  Mbytes."), std::string::npos);
    EXPECT_NE(warnings(xp, 1000000)[0].find("memory is 1 Mbytes."), std::string::npos);
    // A thousand bytes would be far too little under version 5, but on 6.1 and 6.2 the memory is
    // not checked at all.
    EXPECT_TRUE(warnings(osInfoFor(6, 2), 1000).empty());
    EXPECT_TRUE(warnings(osInfoFor(6, 1), 1000).empty());
}

TEST(PcWarnings, AnUnsupportedWindowsIsNamed) {
    // `PcFigures{}` holds no figures, so the system version is the only thing left to warn about.
    const auto w = pcWarnings(osInfoFor(4, 10), PcFigures{});
    EXPECT_EQ(w, std::vector<std::string>{
                     "MESSAGE\n\r\n\r   Your PC operating system is WINDOWS 98.\n\r   "
                     "Kestrane-Ombrix is designed for Windows XP.\n\r\n\r   This software may "
                     "not function reliably on this\n\r   operating system !\n\r"});
    EXPECT_EQ(pcWarnings(osInfoFor(10, 0), PcFigures{}).size(), 1u);
}

// `osMajor6` is true for major version 6 exactly, not for 6 and above, and `osModern` covers
// versions 5 and 6, so 10.0 has neither. The name is empty for 6.2, the version a Linux machine is
// given; the start then fills in the machine's own name.
TEST(OsInfo, TheVersionTable) {
    const struct {
        int major, minor;
        const char* name;
        bool major6, modern;
    } cases[] = {
        {3, 51, "WINDOWS NT 3.51", false, false},
        {4, 0, "WINDOWS 95", false, false},
        {4, 90, "WINDOWS ME", false, false},
        {5, 0, "WINDOWS 2000", false, true},
        {5, 2, "WINDOWS XP 64", false, true},
        {6, 0, "WINDOWS VISTA", true, true},
        {6, 1, "WINDOWS 7", true, true},
        {6, 2, "", true, true},
        {10, 0, "", false, false},
    };
    for (const auto& c : cases) {
        const OsInfo os = osInfoFor(c.major, c.minor);
        EXPECT_EQ(os.osName, c.name) << c.major << "." << c.minor;
        EXPECT_EQ(os.osMajor6, c.major6) << c.major << "." << c.minor;
        EXPECT_EQ(os.osModern, c.modern) << c.major << "." << c.minor;
    }
}

} // namespace

#include "common/CartFileName.h"
#include "platform/Files.h"
#include "platform/NamedLock.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/EventLogLineTime.h"
#include "tests/support/SetupLines.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testsupport::kStartDeadline;
// The deadline for a close of the built program; it only bounds a hang, as the start's does.
using testsupport::kCloseDeadline;

fs::path builtProgram() {
    return testsupport::builtProgram("Kestrane-Ombrix");
}

// The folders a start of the program needs: its current folder and its lock folder, the latter
// the owner's only.
void makeStartFolders(const testsupport::TempDataRoot& temp) {
    fs::create_directories(temp.path() / "cwd");
    fs::create_directories(temp.path() / "run");
    fs::permissions(temp.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
}

// An installed PC whose operator has answered the start-up questions, so that no modal box
// waits for an answer.
void answerStartUpQuestions(const fs::path& setup) {
    testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
    testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
}

using Started = testsupport::StartedProgram;

TEST(ProgramStart, ASecondStartEndsAtOnceAndLeavesTheRunningOneAlone) {
    const fs::path program = builtProgram();
    if (program.empty() || !fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    testsupport::TempDataRoot temp;
    const fs::path setup = temp.dataRoot() / "KestraneSetup";
    answerStartUpQuestions(setup);
    makeStartFolders(temp);
    const platform::NamedLocks locks(temp.path() / "run");

    Started first(program, temp.path(), "first");
    ASSERT_TRUE(first.started());
    // Running: the instance lock is held and power-up has marked the program open.
    const auto until = std::chrono::steady_clock::now() + kStartDeadline;
    while (!(locks.isHeld("Ombrix") && fs::exists(setup / "Kestrane Is Open.txt")) &&
           first.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(first.running()) << platform::readFile(temp.path() / "first.out").value_or("");
    ASSERT_TRUE(locks.isHeld("Ombrix"));
    ASSERT_TRUE(fs::exists(setup / "Kestrane Is Open.txt"));

    Started second(program, temp.path(), "second");
    const auto status = second.waitExit(kCloseDeadline);
    ASSERT_TRUE(status) << "the second instance did not end";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0)
        << platform::readFile(temp.path() / "second.out").value_or("");

    EXPECT_TRUE(first.running());
    EXPECT_TRUE(locks.isHeld("Ombrix"));
    // The second start ran no shutdown over the running station's markers.
    EXPECT_TRUE(fs::exists(setup / "Kestrane Is Open.txt"));
}

TEST(ProgramStart, TerminationRequestClosesTheStationTheOrderlyWay) {
    const fs::path program = builtProgram();
    if (program.empty() || !fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    testsupport::TempDataRoot temp;
    const fs::path setup = temp.dataRoot() / "KestraneSetup";
    answerStartUpQuestions(setup);
    testsupport::TempDataRoot::writeFile(setup / "Automation is On", "");
    makeStartFolders(temp);

    std::optional<int> status;
    {
        Started station(program, temp.path(), "station");
        ASSERT_TRUE(station.started());
        // Running, and past the start-up: the opening marker goes when the sound set-up has
        // handed over, after the start acted on "Automation is On".
        const auto until = std::chrono::steady_clock::now() + kStartDeadline;
        while (!(fs::exists(setup / "Kestrane Is Open.txt") &&
                 !fs::exists(setup / "Opening Ombrix.txt")) &&
               station.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists(setup / "Kestrane Is Open.txt"))
            << platform::readFile(temp.path() / "station.out").value_or("");
        ASSERT_FALSE(fs::exists(setup / "Opening Ombrix.txt"));
        ::kill(station.pid(), SIGTERM);
        status = station.waitExit(kCloseDeadline);
    }
    ASSERT_TRUE(status) << "the program did not end on SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_FALSE(fs::exists(setup / "Kestrane Is Open.txt"));
    EXPECT_FALSE(fs::exists(setup / "Opening Ombrix.txt"));
    EXPECT_FALSE(fs::exists(setup / "Automation is On"));
    EXPECT_EQ(platform::readTextLines(setup / "Opening Screen"), std::vector<std::string>{"Air"});
    const auto plain =
        platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst").value_or("");
    EXPECT_NE(plain.find("The Kestrane-Ombrix program was closed normally"), std::string::npos);
    EXPECT_TRUE(fs::exists(setup / "Kestrane Startup Log.txt"));
}

// A first start on an empty system drive with no screen waits for no one: the start-up's
// messages and questions go to the program's output, each question answered No, and the
// station opens.
TEST(ProgramStart, FirstStartOnAnEmptyDriveWithNoScreenWaitsForNoOne) {
    const fs::path program = builtProgram();
    if (program.empty() || !fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    testsupport::TempDataRoot temp;
    fs::remove_all(temp.path() / "drive");
    fs::create_directories(temp.path() / "drive");
    makeStartFolders(temp);
    const fs::path setup = temp.path() / "drive" / "Velmora" / "Ombrix" / "KestraneSetup";

    std::optional<int> status;
    {
        Started station(program, temp.path(), "station", "null");
        ASSERT_TRUE(station.started());
        const auto until = std::chrono::steady_clock::now() + kStartDeadline;
        while ((!fs::exists(setup / "Kestrane Is Open.txt") ||
                fs::exists(setup / "Opening Ombrix.txt")) &&
               station.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(fs::exists(setup / "Kestrane Is Open.txt"));
        EXPECT_FALSE(fs::exists(setup / "Opening Ombrix.txt"));
        ::kill(station.pid(), SIGTERM);
        status = station.waitExit(kCloseDeadline);
    }
    ASSERT_TRUE(status) << "the program did not end on SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    const std::string out = platform::readFile(temp.path() / "station.out").value_or("");
    EXPECT_NE(out.find("Kestrane-X question (no screen, answered No): IMPORTANT INSTALLATION"),
              std::string::npos)
        << out;
}

// A system drive that is missing (a data disk not mounted at boot) or read-only, with no data
// root on it: the program says it cannot create its files and waits with its window idle; a
// termination request then ends it with exit 0. Under autostart a crash here would start it
// again and again.
TEST(ProgramStart, WithNoDataRootItWaitsIdleAndEndsOnATerminationRequest) {
    const fs::path program = builtProgram();
    if (program.empty() || !fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    const fs::path preload =
        testsupport::RunningProgram::builtTestFile("kestrane_readonly_folder.so");
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only empty drive" : "missing drive");
        testsupport::TempDataRoot temp;
        fs::remove_all(temp.path() / "drive");
        makeStartFolders(temp);
        testsupport::RunningProgram::Options options;
        options.audio = "null";
        if (readOnly) {
            if (preload.empty() || !fs::exists(preload))
                GTEST_SKIP() << "the read-only folder helper is not built";
            fs::create_directories(temp.path() / "drive");
            const char* asan = std::getenv("ASAN_OPTIONS");
            options.environment = {
                "LD_PRELOAD=" + preload.string(),
                "KESTRANE_TEST_READONLY_FOLDER=" + (temp.path() / "drive").string(),
                // The helper comes before the sanitizer's runtime in the list of libraries.
                std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                    "verify_asan_link_order=0"};
        }
        testsupport::RunningProgram station(program, temp.path(), "station", options);
        ASSERT_TRUE(station.started());
        const bool said = testsupport::waitFor(
            [&] {
                return station.output().find("ERROR: Cant create files for Ombrix !") !=
                           std::string::npos ||
                       !station.running();
            },
            kStartDeadline);
        ASSERT_TRUE(said);
        ASSERT_TRUE(station.running()) << station.output();
        // The close runs from the program's event loop only: an exit 0 shows that the idle
        // window's loop ran.
        station.signal(SIGTERM);
        const auto status = station.waitExit(kCloseDeadline);
        ASSERT_TRUE(status) << "the program did not end on SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << "\n"
                                                                     << station.output();
        EXPECT_FALSE(fs::exists(temp.path() / "drive" / "Velmora")) << "nothing written";
    }
}

// Every line of the setup file comes through a start and a close as it was, each changed from
// its default: the help option and the audio-engine window option take effect on the first
// clock tick, and the save writes them back.
TEST(ProgramStart, SetupFileSurvivesAStartAndAClose) {
    const fs::path program = builtProgram();
    if (program.empty() || !fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    testsupport::TempDataRoot temp;
    const fs::path root = temp.dataRoot();
    const fs::path setup = root / "KestraneSetup";
    answerStartUpQuestions(setup);
    testsupport::TempDataRoot::writeFile(setup / "KestraneJingles.kst", "");
    fs::create_directories(root / "Station Audio");
    makeStartFolders(temp);
    // Lines 1, 11 and 15-17 are "1" and lines 4, 5, 18 and 31 "0" in every file the program
    // writes (those options are fixed at every load); every other line differs from its default.
    std::vector<std::string> lines = testsupport::sampleSetupLines(
        (root / "Station Audio").string(), (root / "KestraneSchdl" / "PCSched.kst").string(),
        (setup / "KestraneJingles.kst").string());
    lines[1] = "0"; // line 2 is on by default
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    testsupport::TempDataRoot::writeFile(setup / "KestraneSetup.kst", bytes);

    std::optional<int> status;
    {
        Started station(program, temp.path(), "station");
        ASSERT_TRUE(station.started());
        // The first clock tick scans the library; the sound set-up after it ends the start.
        const auto until = std::chrono::steady_clock::now() + kStartDeadline;
        while ((!fs::exists(setup / "Kestrane Is Open.txt") ||
                fs::exists(setup / "Opening Ombrix.txt")) &&
               station.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(fs::exists(setup / "Opening Ombrix.txt"))
            << platform::readFile(temp.path() / "station.out").value_or("");
        ::kill(station.pid(), SIGTERM);
        status = station.waitExit(kCloseDeadline);
    }
    ASSERT_TRUE(status) << "the program did not end on SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    const auto after = platform::readTextLines(setup / "KestraneSetup.kst");
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, lines);
    EXPECT_EQ(platform::readFile(setup / "KestraneSetup.kst").value_or(""), bytes);
}

// Seconds of the local day, now.
int secondOfDay() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// The frames of a WAV file, channel 1, as floats; empty when it cannot be read.
std::vector<float> firstChannel(const fs::path& file, int& rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    rate = info.samplerate;
    std::vector<float> out(static_cast<std::size_t>(info.frames));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = all[i * static_cast<std::size_t>(info.channels)];
    return out;
}

// The demo station made in a temporary data root as scripts/run makes it, with the folders the
// program's start needs (its current folder, its lock folder).
void makeDemoStation(const fs::path& maker, const testsupport::TempDataRoot& temp) {
    makeStartFolders(temp);
    Started demo(maker, temp.path(), "demo");
    const auto status = demo.waitExit(60s);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// A newcomer's first start: the demo station made as scripts/run makes it, the program on the
// file output, no screen. It plays the scheduled carts in their order, back to back.
TEST(ProgramStart, DemoStationPlaysItsScheduleOnTheFirstStart) {
    const fs::path program = builtProgram();
    const fs::path maker = program.parent_path() / "kestrane-demo-station";
    if (program.empty() || !fs::exists(program) || !fs::exists(maker))
        GTEST_SKIP() << "the programs are not built";
    testsupport::TempDataRoot temp;
    makeDemoStation(maker, temp);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_NE(platform::readFile(temp.path() / "demo.out").value_or("").find("demo station"),
              std::string::npos);
    const fs::path root = temp.dataRoot();
    const fs::path output = temp.path() / "program.wav";
    const int startedAt = secondOfDay();
    {
        Started station(program, temp.path(), "station", "file:" + output.string());
        ASSERT_TRUE(station.started());
        // ID (6 s), a song (46 s) and the start of the next: three carts back to back. The
        // wait ends when the third has started (a loaded machine may start the program late).
        const auto plays = [&] {
            int n = 0;
            for (const auto& line :
                 platform::readTextLines(root / "KestraneLogs" / "PCPlainLog.kst")
                     .value_or(std::vector<std::string>{}))
                n += line.find(" played in play list") != std::string::npos;
            return n;
        };
        for (const auto deadline = std::chrono::steady_clock::now() + 180s;
             plays() < 3 && station.running() && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(200ms);
        std::this_thread::sleep_for(1s); // some of the third cart's audio
        ASSERT_TRUE(station.running())
            << platform::readFile(temp.path() / "station.out").value_or("");
        EXPECT_TRUE(fs::exists(root / "KestraneSetup" / "Kestrane Is Open.txt"));
        ::kill(station.pid(), SIGTERM);
        const auto status = station.waitExit(kCloseDeadline);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    const int endedAt = secondOfDay();

    // Every event-log line carries the time of its call: none lies outside the run, the first
    // start's lines included.
    if (endedAt >= startedAt) { // the run did not cross midnight
        int timed = 0;
        for (const auto& line : platform::readTextLines(root / "KestraneLogs" / "PCLog.kst")
                                    .value_or(std::vector<std::string>{})) {
            const auto lineTime = testsupport::eventLineSecondOfDay(line);
            if (!lineTime)
                continue;
            ++timed;
            const int at = *lineTime;
            EXPECT_GE(at, startedAt - 1) << line;
            EXPECT_LE(at, endedAt + 1) << line;
        }
        EXPECT_GE(timed, 3);
    }

    // The play log: the carts in the order of the hour's pattern.
    const std::vector<std::string> pattern{"1001", "2001", "2002", "2003"};
    const std::string before = "Cart number: ";
    const std::string after = " played in play list";
    std::vector<std::string> carts;
    for (const auto& line : platform::readTextLines(root / "KestraneLogs" / "PCPlainLog.kst")
                                .value_or(std::vector<std::string>{})) {
        const auto from = line.find(before);
        const auto to = line.find(after);
        if (from != std::string::npos && to != std::string::npos && to > from)
            carts.push_back(line.substr(from + before.size(), to - from - before.size()));
    }
    ASSERT_GE(carts.size(), 3u)
        << platform::readFile(root / "KestraneLogs" / "PCPlainLog.kst").value_or("");
    auto at = std::find(pattern.begin(), pattern.end(), carts[0]);
    ASSERT_NE(at, pattern.end());
    for (std::size_t i = 0; i < carts.size(); ++i) {
        const std::size_t expected =
            (static_cast<std::size_t>(at - pattern.begin()) + i) % pattern.size();
        EXPECT_EQ(carts[i], pattern[expected]) << "play " << i;
    }
    EXPECT_FALSE(fs::exists(root / "KestraneSetup" / "Automation is On"));

    // The output: their audio with no dead air between them. On an idle machine a segue leaves
    // at most one player tick (60 ms) of silence; a loaded machine may start a deck a few
    // ticks late, so the check here is for dead air, not for the tick.
    int rate = 0;
    const auto frames = firstChannel(output, rate);
    ASSERT_GT(rate, 0);
    const float threshold = 0.001f;
    std::size_t first = 0;
    while (first < frames.size() && std::abs(frames[first]) <= threshold)
        ++first;
    std::size_t last = frames.size();
    while (last > first && std::abs(frames[last - 1]) <= threshold)
        --last;
    ASSERT_GT(last - first, static_cast<std::size_t>(rate) * 50) << "at least 50 s of audio";
    std::size_t run = 0, longest = 0;
    for (std::size_t i = first; i < last; ++i) {
        run = std::abs(frames[i]) <= threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // Under the sanitizers the program runs several times slower and its clock ticks come late
    // on a loaded machine; dead air there is a gap of seconds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr std::size_t kDeadAirMs = 1500;
#else
    constexpr std::size_t kDeadAirMs = 300;
#endif
    EXPECT_LE(longest * 1000 / static_cast<std::size_t>(rate), kDeadAirMs)
        << "longest silence inside the program, ms";
}

// A file dropped into the demo station's "!!! Import Audio" while the program runs enters the
// library folder under its coded name, with its line in the plain log. The import runs every
// 20 idle ticks of the main clock ("Import Audio Time in Tenths.txt", read at power-up).
TEST(ProgramStart, DemoStationTakesInAFileDroppedIntoTheImportFolder) {
    const fs::path program = builtProgram();
    const fs::path maker = program.parent_path() / "kestrane-demo-station";
    if (program.empty() || !fs::exists(program) || !fs::exists(maker))
        GTEST_SKIP() << "the programs are not built";
    testsupport::TempDataRoot temp;
    makeDemoStation(maker, temp);
    if (::testing::Test::HasFatalFailure())
        return;
    const fs::path root = temp.dataRoot();
    testsupport::TempDataRoot::writeFile(root / "KestraneSetup" / "Import Audio Time in Tenths.txt",
                                         "20\r\n");
    const fs::path dropped = temp.path() / "Station Promo.wav";
    testsupport::ToneSpec tone;
    tone.seconds = 2.0;
    tone.channels = 1;
    tone.sampleRate = 8000;
    testsupport::writeToneWav(dropped, tone);
    const fs::path importFolder = root / "!!! Import Audio";
    const fs::path library = root / "Library";

    // The names of the library folder that the demo station did not have.
    const auto before = platform::listRegularFiles(library);
    auto imported = [&] {
        std::vector<std::string> names;
        for (const auto& name : platform::listRegularFiles(library))
            if (std::find(before.begin(), before.end(), name) == before.end())
                names.push_back(name);
        return names;
    };
    const std::string output = "file:" + (temp.path() / "program.wav").string();
    Started station(program, temp.path(), "station", output);
    ASSERT_TRUE(station.started());
    // The program made the import folder at power-up; the file goes in while it runs.
    const auto until = std::chrono::steady_clock::now() + kStartDeadline;
    while (!fs::is_directory(importFolder) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    fs::create_directories(importFolder);
    fs::copy_file(dropped, importFolder / dropped.filename());
    while (imported().empty() && station.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(station.running()) << platform::readFile(temp.path() / "station.out").value_or("");
    ::kill(station.pid(), SIGTERM);
    const auto status = station.waitExit(kCloseDeadline);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

    const auto names = imported();
    ASSERT_EQ(names.size(), 1u) << "the dropped file is not in the library folder";
    const std::string cart = common::GetCartNo(names[0]);
    EXPECT_FALSE(cart.empty()) << names[0];
    EXPECT_FALSE(fs::exists(importFolder / dropped.filename()));
    const std::string log =
        platform::readFile(root / "KestraneLogs" / "PCPlainLog.kst").value_or("");
    EXPECT_NE(log.find("imported cart number: " + cart), std::string::npos) << log;
}

// Every file and folder under `folder`, by its path there, with the file's bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out[fs::relative(e.path(), folder).string()] =
            e.is_regular_file() ? platform::readFile(e.path()).value_or("") : "(folder)";
    return out;
}

// Waits until the running station's start-up is over: the program marked itself open, the
// opening marker gone.
bool openAndStarted(const fs::path& setup, testsupport::RunningProgram& station) {
    return testsupport::waitFor(
               [&] {
                   return !station.running() || (fs::exists(setup / "Kestrane Is Open.txt") &&
                                                 !fs::exists(setup / "Opening Ombrix.txt"));
               },
               kStartDeadline) &&
           station.running();
}

// Starts of the built program on the demo station scripts/run makes, in the default data root
// of a temporary system drive.
class DemoStationStart : public ::testing::Test {
protected:
    void SetUp() override {
        if (program.empty() || !fs::exists(program) || !fs::exists(maker))
            GTEST_SKIP() << "the programs are not built";
        makeDemoStation(maker, temp);
    }

    const fs::path program = builtProgram();
    const fs::path maker = program.parent_path() / "kestrane-demo-station";
    testsupport::TempDataRoot temp;
    const fs::path setup = temp.dataRoot() / "KestraneSetup";
};

// A system drive that turned read-only under a station (a disk mounted read-only, a file system
// remounted read-only after an error): the program starts nothing and writes nothing. It says
// once that the drive cannot be written, waits with its window idle and ends with exit 0 on a
// termination request. A new demo station, then the same station once it has run; and the data
// root alone read-only on a drive that can be written, where the data root is named.
TEST_F(DemoStationStart, OnAReadOnlyDriveTheProgramWaitsIdleAndWritesNothing) {
    const fs::path preload =
        testsupport::RunningProgram::builtTestFile("kestrane_readonly_folder.so");
    if (preload.empty() || !fs::exists(preload))
        GTEST_SKIP() << "the read-only folder helper is not built";
    const fs::path drive = temp.path() / "drive";
    struct Case {
        const char* name;
        bool ranBefore;
        fs::path readOnly; // the folder that cannot be written, and is named
    };
    const Case cases[] = {{"a new demo station", false, drive},
                          {"a station that has run", true, drive},
                          {"only the data root read-only", true, temp.dataRoot()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ranBefore) {
            Started first(program, temp.path(), "first", "null");
            ASSERT_TRUE(openAndStarted(setup, first)) << first.output();
            first.signal(SIGTERM);
            ASSERT_TRUE(first.waitExit(kCloseDeadline));
            ASSERT_TRUE(fs::exists(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst"));
        }
        const auto before = filesUnder(drive);

        testsupport::RunningProgram::Options options;
        options.audio = "null";
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.environment = {
            "LD_PRELOAD=" + preload.string(),
            "KESTRANE_TEST_READONLY_FOLDER=" + c.readOnly.string(),
            // The helper comes before the sanitizer's runtime in the list of libraries.
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "verify_asan_link_order=0"};
        testsupport::RunningProgram station(program, temp.path(), "readonly", options);
        ASSERT_TRUE(station.started());
        const std::string said = "Kestrane-X message (no screen, not shown): ERROR: Cant create "
                                 "files for Ombrix ! |  | " +
                                 c.readOnly.string() +
                                 " cannot be written (Read-only file system).";
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return station.output().find(said) != std::string::npos || !station.running(); },
            kStartDeadline))
            << station.output();
        // Idle: a while later it still runs, has said nothing more and written nothing.
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(station.running()) << station.output();
        const std::string out = station.output();
        EXPECT_EQ(out.find("Kestrane-X message"), out.rfind("Kestrane-X message")) << out;
        EXPECT_EQ(out.find("event log"), std::string::npos) << out;
        station.signal(SIGTERM);
        const auto status = station.waitExit(kCloseDeadline);
        ASSERT_TRUE(status) << "the program did not end on SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << station.output();
        EXPECT_EQ(filesUnder(drive), before) << "the drive's files changed";
    }
}

// A second start from another session (a runtime folder of its own, so the PC's lock there does
// not see the first) on the data root a running station uses ends at once with exit 0 and says
// so, leaving the running station and its markers as they are.
TEST_F(DemoStationStart, ASecondStartFromAnotherSessionOnTheSameDataRootEnds) {
    const fs::path otherSession = temp.path() / "run2";
    fs::create_directories(otherSession);
    fs::permissions(otherSession, fs::perms::owner_all, fs::perm_options::replace);

    Started first(program, temp.path(), "first", "null");
    ASSERT_TRUE(openAndStarted(setup, first)) << first.output();
    // The demo station plays on start: automation marks itself on.
    ASSERT_TRUE(testsupport::waitFor([&] { return fs::exists(setup / "Automation is On"); },
                                     kStartDeadline));

    testsupport::RunningProgram::Options options;
    options.audio = "null";
    options.environment = {"XDG_RUNTIME_DIR=" + otherSession.string()};
    testsupport::RunningProgram second(program, temp.path(), "second", options);
    const auto status = second.waitExit(kCloseDeadline);
    ASSERT_TRUE(status) << "the second start did not end\n" << second.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_NE(second.output().find("Kestrane-Ombrix is already running on the data root " +
                                   temp.dataRoot().string() + "; this start ends."),
              std::string::npos)
        << second.output();

    EXPECT_TRUE(first.running());
    EXPECT_TRUE(fs::exists(setup / "Kestrane Is Open.txt"));
    EXPECT_TRUE(fs::exists(setup / "Automation is On"));
    first.signal(SIGTERM);
    EXPECT_TRUE(first.waitExit(kCloseDeadline));
}

// A station started from the folder that holds its own "Ombrix", on a PC whose default data
// root holds another station (the demo) with a library: the files dropped into its import
// folder enter its own library, and the other station's is left as it is.
TEST_F(DemoStationStart, AStationOfItsStartFolderImportsIntoItsOwnLibrary) {
    // The import runs every 20 idle ticks ("Import Audio Time in Tenths.txt" of the fixed setup
    // folder); the start folder's station has answered its own start-up question.
    testsupport::TempDataRoot::writeFile(setup / "Import Audio Time in Tenths.txt", "20\r\n");
    const fs::path own = temp.path() / "cwd" / "Ombrix";
    testsupport::TempDataRoot::writeFile(own / "KestraneSetup" / "DoNotMessage.txt", "");
    const auto otherLibrary = platform::listRegularFiles(temp.dataRoot() / "Library");
    ASSERT_FALSE(otherLibrary.empty());

    Started station(program, temp.path(), "station", "null");
    ASSERT_TRUE(openAndStarted(own / "KestraneSetup", station)) << station.output();
    const fs::path importFolder = own / "!!! Import Audio";
    ASSERT_TRUE(fs::is_directory(importFolder));
    testsupport::ToneSpec tone;
    tone.seconds = 1.0;
    tone.channels = 1;
    tone.sampleRate = 8000;
    for (const char* name : {"Promo One.wav", "Promo Two.wav", "Promo Three.wav"}) {
        testsupport::writeToneWav(temp.path() / name, tone);
        fs::copy_file(temp.path() / name, importFolder / name);
    }
    const bool imported = testsupport::waitFor(
        [&] {
            return !station.running() || platform::listRegularFiles(own / "Library").size() == 3;
        },
        kStartDeadline);
    station.signal(SIGTERM);
    EXPECT_TRUE(station.waitExit(kCloseDeadline));
    ASSERT_TRUE(imported);
    for (const auto& name : platform::listRegularFiles(own / "Library"))
        EXPECT_FALSE(common::GetCartNo(name).empty()) << name;
    EXPECT_TRUE(platform::listRegularFiles(importFolder).empty());
    EXPECT_EQ(platform::listRegularFiles(temp.dataRoot() / "Library"), otherLibrary);
    EXPECT_EQ(platform::readFirstLine(own / "KestraneSetup" / "Path to Library.txt"),
              (own / "Library").string());
}

} // namespace

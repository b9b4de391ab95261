// The built program stopped at chosen moments: killed (kill -9) during its start, during the
// saves of its close, and terminated (SIGTERM) at each point of its start; closed on a full
// disk and with a read-only setup folder; started on a damaged week file and a damaged setup
// line. After each, the station's stored files are whole (the old file or the new one), the
// next start leaves no temporary file behind, and it plays.

#include "platform/Files.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempDataRoot.h"
#include "utilities/demostation/DemoStation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace crashsafetytest {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RunningProgram;
using testsupport::waitFor;
using Clock = std::chrono::steady_clock;

// Generous: a loaded CI machine may be slow to start the program.
constexpr auto kStartLimit = 90s;
constexpr auto kExitLimit = 30s;

std::vector<std::string> linesOf(const fs::path& file) {
    return platform::readTextLines(file).value_or(std::vector<std::string>{});
}

int countLines(const fs::path& file, const std::string& text) {
    const auto lines = linesOf(file);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

std::string describe(const std::optional<int>& status) {
    if (!status)
        return "still running";
    if (WIFEXITED(*status))
        return "exit " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status))
        return "signal " + std::to_string(WTERMSIG(*status));
    return "status " + std::to_string(*status);
}

bool exitedZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// A station in a temporary folder, and the built program to run it.
class Station {
public:
    // `demo`: the demo station (library, week, air schedule); `playOnStart` keeps its
    // "Play On Start.txt".
    Station(bool demo, bool playOnStart) {
        testsupport::preparePlace(temp.path());
        const fs::path setup = setupFolder();
        if (demo) {
            auto wanted = kestrane::demo::defaultDemoStation();
            wanted.playOnStart = playOnStart;
            std::string error;
            created = kestrane::demo::createDemoStation(root(), wanted, &error);
            if (!created)
                std::cerr << "demo station: " << error << "\n";
        } else {
            testsupport::TempDataRoot::writeFile(setup / "Windows 10 Selection.txt", "");
            testsupport::TempDataRoot::writeFile(setup / "DoNotMessage.txt", "");
            created = true;
        }
    }

    fs::path root() const { return temp.dataRoot(); }
    fs::path setupFolder() const { return root() / "KestraneSetup"; }
    fs::path plainLog() const { return root() / "KestraneLogs" / "PCPlainLog.kst"; }
    fs::path sched() const { return root() / "KestraneSchdl" / "PCSched.kst"; }

    std::unique_ptr<RunningProgram> start(const std::string& tag,
                                          RunningProgram::Options options = {}) {
        return std::make_unique<RunningProgram>(RunningProgram::builtProgram(), temp.path(), tag,
                                                options);
    }
    // Power-up has run and the sound set-up has handed over: the start is over.
    bool startUpFinished() const {
        return fs::exists(setupFolder() / "Kestrane Is Open.txt") &&
               !fs::exists(setupFolder() / "Opening Ombrix.txt");
    }
    bool waitStartUpFinished(RunningProgram& p) {
        return waitFor([&] { return startUpFinished() || !p.running(); }, kStartLimit) &&
               p.running();
    }
    int plays() const { return countLines(plainLog(), " played in play list"); }

    // The station's stored files (setup folder and week folder) with their bytes; not the
    // start-up log (a report of the last start) nor the start's own marker.
    std::map<std::string, std::string> storedFiles() const {
        std::map<std::string, std::string> out;
        for (const fs::path& folder : {setupFolder(), root() / "KestraneSchdl"})
            for (const auto& name : platform::listRegularFiles(folder))
                if (name != "Kestrane Startup Log.txt" && name != "Opening Ombrix.txt")
                    out[(folder.filename() / name).string()] =
                        platform::readFile(folder / name).value_or("<unreadable>");
        return out;
    }
    // Temporary files of atomic writes anywhere under the data root.
    // The temporary files of atomic writes in the data root; with `changedBefore`, only those
    // last changed before it (a running program's own write in progress is left out).
    std::vector<std::string>
    temporaryFiles(std::optional<fs::file_time_type> changedBefore = std::nullopt) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root(), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!platform::isAtomicWriteTemporary(it->path().filename().string()))
                continue;
            std::error_code tec;
            const auto changed = fs::last_write_time(it->path(), tec);
            if (changedBefore && (tec || changed >= *changedBefore))
                continue;
            out.push_back(it->path().lexically_relative(root()).string());
        }
        return out;
    }

    testsupport::TempDataRoot temp;
    bool created = false;
};

// The names of the stored files that differ between two snapshots (changed, new or gone).
std::vector<std::string> changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes)
            out.push_back(name);
    for (const auto& [name, bytes] : before)
        if (!after.count(name))
            out.push_back(name + " (gone)");
    return out;
}

// The file is one that a whole write leaves: the files the program writes in full have their
// full shape, every other text file ends with a line end.
std::string wholeFileFault(const std::string& name, const std::string& bytes) {
    const std::string file = fs::path(name).filename().string();
    auto lineCount = [&] { return std::count(bytes.begin(), bytes.end(), '\n'); };
    if (file == "PCSched.kst")
        return bytes.size() == 4063000u ? "" : "size " + std::to_string(bytes.size());
    if (file == "PlayedMusic.txt" || file == "ScheduledMusic.txt" ||
        file == "PlayedMusic Separation.txt" || file == "ScheduledMusic Separation.txt")
        return lineCount() == 1000 && bytes.ends_with("\r\n")
                   ? ""
                   : std::to_string(lineCount()) + " lines";
    if (file == "KestraneSetup.kst")
        return bytes.empty() || (lineCount() == 34 && bytes.ends_with("\r\n"))
                   ? ""
                   : std::to_string(lineCount()) + " lines";
    if (file.starts_with("PCSched.kst.damaged-"))
        return "";
    // The music log is a file of 140-byte records, appended one record at a time.
    if (file == "MusicArtistLog")
        return bytes.size() % 140 == 0 ? "" : "size " + std::to_string(bytes.size());
    return bytes.empty() || bytes.ends_with("\n") ? "" : "no line end at the end";
}

// Every stored file is the one before or a whole new one.
void expectWholeFiles(const Station& s, const std::map<std::string, std::string>& before,
                      const std::string& point) {
    for (const auto& [name, bytes] : s.storedFiles()) {
        const auto old = before.find(name);
        if (old != before.end() && old->second == bytes)
            continue;
        EXPECT_EQ(wholeFileFault(name, bytes), "") << name << " after " << point;
    }
    for (const char* log : {"PCLog.kst", "PCPlainLog.kst"}) {
        const auto bytes = platform::readFile(s.root() / "KestraneLogs" / log).value_or("");
        EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << log << " after " << point;
    }
}

#define SKIP_UNLESS_BUILT()                                                                        \
    do {                                                                                           \
        const fs::path program = RunningProgram::builtProgram();                                   \
        if (program.empty() || !fs::exists(program))                                               \
            GTEST_SKIP() << "the program is not built";                                            \
    } while (false)

// The next start after a kill: it leaves no temporary file, and (on a station with a library)
// it plays. Ends it the orderly way.
void nextStartPlays(Station& s, const std::string& after) {
    const int before = s.plays();
    const auto startedAt = fs::file_time_type::clock::now();
    auto p = s.start("after " + after);
    ASSERT_TRUE(waitFor([&] { return s.plays() > before || !p->running(); }, kStartLimit))
        << "no play after " << after;
    ASSERT_TRUE(p->running()) << p->output();
    EXPECT_EQ(s.temporaryFiles(startedAt), std::vector<std::string>{}) << "after " << after;
    EXPECT_EQ(countLines(s.plainLog(), "is damaged"), 0) << "after " << after;
}

// ---------------------------------------------------------------------------------------------
// SIGTERM at the points of the start: the process ends at once with exit 0 and every stored
// file stays as the last run left it (the setup file and the histories too: power-up loaded
// them as they are; the rotation marks and "Automation is On" the start had not taken over).

TEST(CrashSafety, TerminationAtEachPointOfTheStartLeavesEveryStoredFileAsItWas) {
    SKIP_UNLESS_BUILT();
    Station s(true, false);
    ASSERT_TRUE(s.created);
    {
        // One whole run makes the files of a station that has run.
        auto p = s.start("first");
        ASSERT_TRUE(s.waitStartUpFinished(*p)) << p->output();
        p->signal(SIGTERM);
        ASSERT_TRUE(exitedZero(p->waitExit(kExitLimit))) << p->output();
    }
    // What the start must not lose: a history with entries, a rotation mark, automation left
    // on by a power cut.
    std::vector<std::string> history(1000);
    history[0] = (s.root() / "Library" / "kept.wav").string();
    ASSERT_TRUE(platform::writeTextLines(s.setupFolder() / "PlayedMusic.txt", history));
    ASSERT_TRUE(platform::writeTextLines(s.setupFolder() / "ScheduledMusic.txt", history));
    ASSERT_TRUE(platform::writeTextLines(s.setupFolder() / "CartRotations.txt", {"2001"}));
    testsupport::TempDataRoot::writeFile(s.setupFolder() / "Automation is On", "");
    const auto before = s.storedFiles();
    ASSERT_GT(before.size(), 20u);

    const fs::path opening = s.setupFolder() / "Opening Ombrix.txt";
    const fs::path isOpen = s.setupFolder() / "Kestrane Is Open.txt";
    int openedBefore = 0; // openings logged before the run
    struct Point {
        const char* name;
        std::function<bool(RunningProgram&)> reached;
    };
    const std::vector<Point> points{
        {"at once (before main)", [](RunningProgram&) { return true; }},
        {"handler installed, before the window's creation",
         [](RunningProgram& p) {
             std::ifstream status("/proc/" + std::to_string(p.pid()) + "/status");
             for (std::string line; std::getline(status, line);)
                 if (line.rfind("SigCgt:", 0) == 0)
                     return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
             return false;
         }},
        {"window created, before power-up loads the histories",
         [&](RunningProgram&) { return fs::exists(opening); }},
        {"power-up logged the opening (histories loaded)",
         [&](RunningProgram&) {
             return countLines(s.plainLog(), "software was opened") > openedBefore;
         }},
        {"power-up ended, before the first scan's sound set-up",
         [&](RunningProgram&) { return fs::exists(isOpen); }},
    };
    for (const auto& point : points) {
        const int opened = countLines(s.plainLog(), "software was opened");
        const int closed = countLines(s.plainLog(), "closed normally");
        openedBefore = opened;
        auto p = s.start("term");
        ASSERT_TRUE(waitFor([&] { return point.reached(*p) || !p->running(); }, kStartLimit))
            << point.name;
        ASSERT_TRUE(p->running()) << point.name << "\n" << p->output();
        const auto sent = Clock::now();
        p->signal(SIGTERM);
        const auto status = p->waitExit(kExitLimit);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        const int openedNow = countLines(s.plainLog(), "software was opened") - opened;
        const int closedNow = countLines(s.plainLog(), "closed normally") - closed;
        std::cout << "[SIGTERM " << point.name << "] " << describe(status) << " after "
                  << ms.count() << " ms; opening logged " << openedNow << ", close logged "
                  << closedNow << "\n";
        // Before main() the system's default ends the process, before anything is written.
        const bool beforeMain = &point == &points.front();
        EXPECT_TRUE(exitedZero(status) ||
                    (beforeMain && status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM))
            << point.name << ": " << describe(status) << "\n"
            << p->output();
        EXPECT_EQ(changed(before, s.storedFiles()), std::vector<std::string>{}) << point.name;
        EXPECT_FALSE(fs::exists(opening)) << point.name;
        EXPECT_FALSE(fs::exists(isOpen)) << point.name;
        EXPECT_EQ(closedNow, openedNow) << point.name << ": a close is logged for each opening";
        EXPECT_EQ(s.temporaryFiles(), std::vector<std::string>{}) << point.name;
    }
}

// ---------------------------------------------------------------------------------------------
// kill -9 at chosen points: during the start, during the saves of the close, after the open
// marker went. After each kill every stored file is whole, and the next start cleans up after
// the killed one and plays.

TEST(CrashSafety, KillsDuringTheStartAndTheCloseLeaveWholeFilesAndTheNextStartPlays) {
    SKIP_UNLESS_BUILT();
    Station s(true, true);
    ASSERT_TRUE(s.created);
    {
        auto p = s.start("first");
        ASSERT_TRUE(waitFor([&] { return s.plays() > 0 || !p->running(); }, kStartLimit));
        ASSERT_TRUE(p->running()) << p->output();
    } // ended the orderly way
    auto before = s.storedFiles();
    const fs::path setup = s.setupFolder();

    // During the start, once the window's creation has written its marker.
    {
        auto p = s.start("kill at creation");
        ASSERT_TRUE(waitFor([&] { return fs::exists(setup / "Opening Ombrix.txt"); }, kStartLimit));
        p->signal(SIGKILL);
        p->waitExit(kExitLimit);
    }
    expectWholeFiles(s, before, "a kill at the window's creation");
    // What a write killed part way leaves, as a killed close would have left it.
    testsupport::TempDataRoot::writeFile(setup / ".PlayedMusic.txt.tmpKi11ed", "half a history");
    fs::last_write_time(setup / ".PlayedMusic.txt.tmpKi11ed",
                        fs::file_time_type::clock::now() - 60s);
    nextStartPlays(s, "a kill at the window's creation");
    before = s.storedFiles();

    // During the start, once power-up has loaded the files and logged the opening.
    {
        const int opened = countLines(s.plainLog(), "software was opened");
        auto p = s.start("kill at power-up");
        ASSERT_TRUE(waitFor(
            [&] { return countLines(s.plainLog(), "software was opened") > opened; }, kStartLimit));
        p->signal(SIGKILL);
        p->waitExit(kExitLimit);
    }
    expectWholeFiles(s, before, "a kill during power-up");
    nextStartPlays(s, "a kill during power-up");

    // During the saves of the close: killed the moment a replacement is being written.
    int caught = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto p = s.start("kill in a save");
        const int plays = s.plays();
        ASSERT_TRUE(waitFor([&] { return s.plays() > plays || !p->running(); }, kStartLimit));
        ASSERT_TRUE(p->running()) << p->output();
        before = s.storedFiles();
        p->signal(SIGTERM);
        const auto until = Clock::now() + kExitLimit;
        bool killed = false;
        while (p->running() && Clock::now() < until) {
            const auto names = platform::listRegularFiles(setup);
            if (std::any_of(names.begin(), names.end(), platform::isAtomicWriteTemporary)) {
                p->signal(SIGKILL);
                killed = true;
                break;
            }
        }
        p->waitExit(kExitLimit);
        caught += killed;
        expectWholeFiles(s, before, "a kill in a save of the close");
        nextStartPlays(s, "a kill in a save of the close");
        if (killed)
            break;
    }
    std::cout << "[kill in a save] caught a write in progress: " << (caught ? "yes" : "no") << "\n";

    // At the end of the close, the moment the open marker is gone: the closing line is logged
    // only after the marker went, never before.
    {
        auto p = s.start("kill after the marker");
        const int plays = s.plays();
        ASSERT_TRUE(waitFor([&] { return s.plays() > plays || !p->running(); }, kStartLimit));
        before = s.storedFiles();
        const int closed = countLines(s.plainLog(), "closed normally");
        p->signal(SIGTERM);
        waitFor([&] { return !fs::exists(setup / "Kestrane Is Open.txt") || !p->running(); },
                kExitLimit);
        p->signal(SIGKILL);
        p->waitExit(kExitLimit);
        EXPECT_TRUE(countLines(s.plainLog(), "closed normally") == closed ||
                    !fs::exists(setup / "Kestrane Is Open.txt"));
    }
    expectWholeFiles(s, before, "a kill at the end of the close");
    nextStartPlays(s, "a kill at the end of the close");
}

// The first start writes the blank week; a kill in that moment leaves no empty week file.
TEST(CrashSafety, AKillWhileTheFirstStartWritesTheWeekLeavesNoEmptyWeek) {
    SKIP_UNLESS_BUILT();
    Station s(false, false);
    const fs::path folder = s.root() / "KestraneSchdl";
    {
        auto p = s.start("kill at the week");
        ASSERT_TRUE(waitFor(
            [&] {
                if (!p->running())
                    return true;
                const auto names = platform::listRegularFiles(folder);
                return !names.empty();
            },
            kStartLimit));
        p->signal(SIGKILL);
        p->waitExit(kExitLimit);
    }
    std::error_code ec;
    const auto size = fs::file_size(s.sched(), ec);
    std::cout << "[kill at the first week] PCSched.kst "
              << (ec ? std::string("absent") : std::to_string(size) + " bytes") << ", files "
              << platform::listRegularFiles(folder).size() << "\n";
    EXPECT_TRUE(ec || size == 4063000u) << size;
    {
        const auto startedAt = fs::file_time_type::clock::now();
        auto p = s.start("after");
        ASSERT_TRUE(s.waitStartUpFinished(*p)) << p->output();
        EXPECT_EQ(fs::file_size(s.sched()), 4063000u);
        EXPECT_EQ(s.temporaryFiles(startedAt), std::vector<std::string>{});
        EXPECT_EQ(countLines(s.plainLog(), "is damaged"), 0);
        p->signal(SIGTERM);
        EXPECT_TRUE(exitedZero(p->waitExit(kExitLimit)));
    }
}

// ---------------------------------------------------------------------------------------------
// A close whose saves all fail ends at once all the same, and reports each save that failed.

// The saves of the close and what reports each one that failed.
const std::vector<std::string> kCloseSaves{
    "PlayedMusic.txt could not be written",
    "PlayedMusic Separation.txt could not be written",
    "ScheduledMusic.txt could not be written",
    "ScheduledMusic Separation.txt could not be written",
    "CartRotations.txt could not be written",
    "Comport Two.txt could not be written",
    "Full Service Sat Channels.txt could not be written",
    "Call Letters.txt could not be written",
    "Default Volume could not be written",
    "Path to Library.txt could not be written",
    "TRec Window could not be written",
    "Setup Password could not be written",
    "Dock Source Titles.txt could not be written",
    "Jock Names.txt could not be written",
    "KestraneSetup.kst could not be written",
    "Opening Screen could not be written",
};

TEST(CrashSafety, ACloseOnAFullDiskEndsAtOnceAndReportsEachFailedSave) {
    SKIP_UNLESS_BUILT();
    Station s(true, false);
    ASSERT_TRUE(s.created);
    ASSERT_TRUE(platform::writeTextLines(s.setupFolder() / "CartRotations.txt", {"2001"}));
    RunningProgram::Options options;
    options.outputToPipe = true;
    auto p = s.start("full disk", options);
    ASSERT_TRUE(s.waitStartUpFinished(*p)) << p->output();
    const auto before = s.storedFiles();
    // From here no file has room for a single byte more (logs included).
    ASSERT_TRUE(p->limitFileSize(0));
    const auto sent = Clock::now();
    p->signal(SIGTERM);
    const auto status = p->waitExit(kExitLimit);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    const std::string output = p->output();
    std::cout << "[full disk] SIGTERM: " << describe(status) << " after " << ms.count() << " ms\n";
    ASSERT_TRUE(exitedZero(status)) << describe(status) << "\n" << output;
    // The log files had no room either: each report reached the system's log (stderr).
    for (const auto& report : kCloseSaves)
        EXPECT_NE(output.find(report), std::string::npos) << report << "\n" << output;
    auto after = s.storedFiles();
    EXPECT_EQ(after.erase("KestraneSetup/Kestrane Is Open.txt"), 0u) << "not deleted";
    auto expected = before;
    expected.erase("KestraneSetup/Kestrane Is Open.txt"); // a delete needs no room
    EXPECT_EQ(changed(expected, after), std::vector<std::string>{});
    EXPECT_EQ(s.temporaryFiles(), std::vector<std::string>{});
}

TEST(CrashSafety, ACloseWithAReadOnlySetupFolderEndsAtOnceAndLogsEachFailedSave) {
    SKIP_UNLESS_BUILT();
    const fs::path preload = RunningProgram::builtTestFile("kestrane_readonly_folder.so");
    if (preload.empty() || !fs::exists(preload))
        GTEST_SKIP() << "the read-only folder helper is not built";
    Station s(true, false);
    ASSERT_TRUE(s.created);
    ASSERT_TRUE(platform::writeTextLines(s.setupFolder() / "CartRotations.txt", {"2001"}));
    const fs::path trigger = s.temp.path() / "read-only from now";
    RunningProgram::Options options;
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    options.environment = {
        "LD_PRELOAD=" + preload.string(),
        "KESTRANE_TEST_READONLY_FOLDER=" + s.setupFolder().string(),
        "KESTRANE_TEST_READONLY_FROM=" + trigger.string(),
        // The helper comes before the sanitizer's runtime in the list of libraries.
        "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0",
    };
    auto p = s.start("read-only", options);
    ASSERT_TRUE(s.waitStartUpFinished(*p)) << p->output();
    const auto before = s.storedFiles();
    testsupport::TempDataRoot::writeFile(trigger, "");
    const auto sent = Clock::now();
    p->signal(SIGTERM);
    const auto status = p->waitExit(kExitLimit);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    std::cout << "[read-only setup folder] SIGTERM: " << describe(status) << " after " << ms.count()
              << " ms\n";
    ASSERT_TRUE(exitedZero(status)) << describe(status) << "\n" << p->output();
    const std::string log = platform::readFile(s.plainLog()).value_or("");
    for (const auto& report : kCloseSaves)
        EXPECT_NE(log.find(report), std::string::npos) << report;
    EXPECT_NE(log.find("Kestrane Is Open.txt could not be deleted"), std::string::npos);
    EXPECT_EQ(countLines(s.plainLog(), "closed normally"), 1);
    EXPECT_EQ(changed(before, s.storedFiles()), std::vector<std::string>{})
        << "nothing in the folder changed";
    EXPECT_EQ(s.temporaryFiles(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Damaged files at the start.

TEST(CrashSafety, ADamagedWeekFileIsKeptAsideAndTheStartGoesOn) {
    SKIP_UNLESS_BUILT();
    Station s(true, false);
    ASSERT_TRUE(s.created);
    std::string random(4063000u, '\0');
    std::uint32_t x = 2024;
    for (char& c : random) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"truncated", std::string(100000, '\0')}, {"empty", ""}, {"random", random}};
    for (const auto& c : cases) {
        testsupport::TempDataRoot::writeFile(s.sched(), c.bytes);
        const int damaged = countLines(s.plainLog(), "is damaged");
        auto p = s.start(std::string("week ") + c.what);
        ASSERT_TRUE(s.waitStartUpFinished(*p)) << c.what << "\n" << p->output();
        EXPECT_EQ(countLines(s.plainLog(), "is damaged"), damaged + 1) << c.what;
        p->signal(SIGTERM);
        const auto status = p->waitExit(kExitLimit);
        EXPECT_TRUE(exitedZero(status)) << c.what << ": " << describe(status);
        EXPECT_TRUE(platform::readFile(s.sched()) == c.bytes) << c.what << ": not left as it was";
        bool copied = false;
        for (const auto& name : platform::listRegularFiles(s.sched().parent_path()))
            copied = copied || (name.starts_with("PCSched.kst.damaged-") &&
                                platform::readFile(s.sched().parent_path() / name) == c.bytes);
        EXPECT_TRUE(copied) << c.what;
        const auto lines = linesOf(s.plainLog());
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
            return l.find("is damaged") != std::string::npos;
        });
        if (last != lines.rend())
            std::cout << "[week " << c.what << "] " << *last << "\n";
    }
}

TEST(CrashSafety, ADamagedFirstSetupLineLeavesTheOtherLinesThroughAStartAndClose) {
    SKIP_UNLESS_BUILT();
    Station s(true, false);
    ASSERT_TRUE(s.created);
    const fs::path file = s.setupFolder() / "KestraneSetup.kst";
    {
        auto p = s.start("first");
        ASSERT_TRUE(s.waitStartUpFinished(*p)) << p->output();
        p->signal(SIGTERM);
        ASSERT_TRUE(exitedZero(p->waitExit(kExitLimit)));
    }
    auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 34u);
    lines[0] = "x";
    lines[8] = "WKRN-FM";    // the station ID
    lines[19] = "$00336699"; // a button colour
    ASSERT_TRUE(platform::writeTextLines(file, lines));
    {
        auto p = s.start("damaged");
        ASSERT_TRUE(s.waitStartUpFinished(*p)) << p->output();
        p->signal(SIGTERM);
        ASSERT_TRUE(exitedZero(p->waitExit(kExitLimit)));
    }
    const auto saved = linesOf(file);
    ASSERT_EQ(saved.size(), 34u);
    for (std::size_t i = 1; i < 34; ++i)
        EXPECT_EQ(saved[i], lines[i]) << "line " << i + 1;
    EXPECT_EQ(countLines(s.plainLog(), "KestraneSetup.kst line 1 holds \"x\""), 1);
}

} // namespace

} // namespace crashsafetytest

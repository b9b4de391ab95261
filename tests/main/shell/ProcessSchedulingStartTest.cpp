// The built program's own scheduling after a start, read from the system as any tool reads it:
// the nice value and the processors of every thread of the running process. Without
// "NormalPriority" the station asks for high priority (nice -10), with it for normal (0);
// without "Affinity.txt" it runs on the first processor it was started on alone, with it on the
// processors its mask picks among those it was started on. A start without the right to raise
// the priority keeps the priority it had and says so in the log and on the screen, claiming
// nothing. The threads that feed the air (the decks, the output and its file writer) run above
// the window thread whatever the mode (real-time where allowed), background work a step below
// it, and the log says once how the air threads run.

#include "platform/Files.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using testsupport::kStartDeadline;

struct ThreadScheduling {
    std::string name;
    int nice = 0;
    int policy = SCHED_OTHER; // field 41 of its stat
    std::set<int> cpus;

    bool feedsTheAir() const {
        return name.rfind("deck ", 0) == 0 || name.rfind("audio out", 0) == 0 ||
               name.rfind("audio file", 0) == 0;
    }
    bool background() const { return name.rfind("Thread (pooled)", 0) == 0; }
};

std::set<int> parseCpuList(const std::string& list) {
    std::set<int> out;
    std::stringstream ranges(list);
    std::string range;
    while (std::getline(ranges, range, ',')) {
        const auto dash = range.find('-');
        const int first = std::stoi(range.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int cpu = first; cpu <= last; ++cpu)
            out.insert(cpu);
    }
    return out;
}

// Every thread of `pid`: its nice value (field 19 of its stat) and its Cpus_allowed_list.
std::vector<ThreadScheduling> threadsOf(pid_t pid) {
    std::vector<ThreadScheduling> out;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        ThreadScheduling t;
        const std::string stat = platform::readFile(task.path() / "stat").value_or("");
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue; // the thread ended meanwhile
        const auto open = stat.find('(');
        t.name = stat.substr(open + 1, close - open - 1);
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 41 && fields >> field; ++i)
            if (i == 19)
                t.nice = std::stoi(field);
        t.policy = std::stoi(field);
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Cpus_allowed_list:", 0) == 0)
                t.cpus = parseCpuList(line.substr(line.find_first_not_of(" \t", 18)));
        out.push_back(t);
    }
    return out;
}

// Whether a process started now may do `change` (run in a child, so this one keeps its own
// scheduling).
template <typename F> bool childMay(F change) {
    const pid_t child = fork();
    if (child == 0)
        _exit(change() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool mayRaisePriority() {
    return childMay([] { return setpriority(PRIO_PROCESS, 0, -10) == 0; });
}

bool mayRunRealTime() {
    return childMay([] {
        sched_param p{};
        p.sched_priority = 10;
        return sched_setscheduler(0, SCHED_FIFO, &p) == 0;
    });
}

// The mode's nice value `window` on the window thread and every other thread, the air threads
// above it (real-time where allowed, else at a nice value no higher) and background work five
// steps below; the air threads' scheduling logged once.
void expectRolesAround(const std::vector<ThreadScheduling>& threads, int window,
                       const std::string& log) {
    const bool realTime = mayRunRealTime();
    int air = 0;
    for (const auto& t : threads) {
        SCOPED_TRACE(t.name);
        if (t.feedsTheAir()) {
            ++air;
            if (realTime)
                EXPECT_EQ(t.policy, SCHED_FIFO);
            else
                EXPECT_LE(t.nice, window);
        } else if (t.background()) {
            // Below the window thread when the mode was set; one the pool started since took
            // the window thread's.
            EXPECT_GE(t.nice, window);
            EXPECT_LE(t.nice, std::min(19, window + 5));
        } else {
            EXPECT_EQ(t.nice, window);
        }
    }
    EXPECT_GE(air, 2) << "the decks' and the output's threads";
    const auto first = log.find("Audio threads");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Audio threads", first + 1), std::string::npos) << "logged once";
}

// A first start's logs begin with the opening lines; the audio threads' line, and a refused
// priority, come after them.
void expectOpeningLinesFirst(const std::string& log, const std::string& plainLog) {
    auto split = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            out.push_back(text.substr(start, end - start));
        return out;
    };
    const auto pc = split(log);
    const auto plain = split(plainLog);
    ASSERT_GE(pc.size(), 4u) << log;
    ASSERT_GE(plain.size(), 4u) << plainLog;
    EXPECT_EQ(pc[0].substr(0, 11), " 1 STTPC   ") << log;
    EXPECT_EQ(pc[1].substr(0, 11), " 1 STTPC   ") << log;
    EXPECT_EQ(pc[2].substr(0, 11), " 1 SOFTWR  ") << log;
    // The line number follows the time, padded to 11 characters: two blanks stand before it at
    // any hour ("10:04:18 AM  1", "9:04:18 AM   1").
    EXPECT_NE(plain[0].find("  1  --------------------------------------------"), std::string::npos)
        << plainLog;
    EXPECT_NE(plain[1].find("The Kestrane-Ombrix software was opened"), std::string::npos)
        << plainLog;
    EXPECT_LT(log.find("SOFTWR"), log.find("Audio threads")) << log;
    EXPECT_LT(plainLog.find("software is Version"), plainLog.find("Audio threads run")) << plainLog;
}

// The program started in a temporary place with the given files in its setup folder, looked
// at once its start-up is over, then closed.
struct StartedStation {
    StartedStation(const std::vector<std::pair<std::string, std::string>>& setupFiles,
                   bool withoutPriorityRights, const std::vector<int>& cpus = {}) {
        const fs::path setup = temp.dataRoot() / "KestraneSetup";
        // A PC whose operator has answered the start-up questions, with the console test
        // defeated: only power-up sets the priority (a PC-only start would ask for high again).
        for (const char* marker :
             {"Windows 10 Selection.txt", "DoNotMessage.txt", "Defeat Zevra console mode.txt"})
            testsupport::TempDataRoot::writeFile(setup / marker, "");
        for (const auto& [name, text] : setupFiles)
            testsupport::TempDataRoot::writeFile(setup / name, text);
        testsupport::preparePlace(temp.path());
        testsupport::RunningProgram::Options options;
        options.audio = "null";
        options.withoutPriorityRights = withoutPriorityRights;
        options.cpus = cpus;
        testsupport::RunningProgram station(testsupport::RunningProgram::builtProgram(),
                                            temp.path(), "station", options);
        const auto until = std::chrono::steady_clock::now() + kStartDeadline;
        while ((!fs::exists(setup / "Kestrane Is Open.txt") ||
                fs::exists(setup / "Opening Ombrix.txt")) &&
               station.running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        started = station.running() && fs::exists(setup / "Kestrane Is Open.txt") &&
                  !fs::exists(setup / "Opening Ombrix.txt");
        if (started)
            threads = threadsOf(station.pid());
        station.signal(SIGTERM);
        station.waitExit(90s);
        output = platform::readFile(temp.path() / "station.out").value_or("");
        log = platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCLog.kst").value_or("");
        plainLog =
            platform::readFile(temp.dataRoot() / "KestraneLogs" / "PCPlainLog.kst").value_or("");
    }

    bool logged(const std::string& title) const { return log.find(title) != std::string::npos; }

    testsupport::TempDataRoot temp;
    bool started = false;
    std::vector<ThreadScheduling> threads;
    std::string output;
    std::string log;
    std::string plainLog;
};

class ProcessSchedulingStart : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path program = testsupport::RunningProgram::builtProgram();
        if (program.empty() || !fs::exists(program))
            GTEST_SKIP() << "the program is not built";
        errno = 0;
        ownNice_ = getpriority(PRIO_PROCESS, 0);
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
        for (int cpu = 0; cpu < 64; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                given_.push_back(cpu);
        // Started on all but the first processor this test may use when it may use three or
        // more, so that the station's first processor is not the system's first.
        if (given_.size() >= 3)
            given_.erase(given_.begin());
        if (given_.size() < 2)
            GTEST_SKIP() << "one processor: the affinity is only read";
    }

    int ownNice_ = 0;
    // The processors the station is started on.
    std::vector<int> given_;
};

// No "NormalPriority", no "Affinity.txt": high priority on every thread where the system grants
// it (else the refusal in the log), and the first processor the station was started on alone.
TEST_F(ProcessSchedulingStart, WithoutTheFilesTheStationRunsHighOnItsFirstProcessor) {
    StartedStation s({}, false, given_);
    ASSERT_TRUE(s.started) << s.output;
    ASSERT_FALSE(s.threads.empty());
    const bool raise = mayRaisePriority();
    for (const auto& t : s.threads)
        EXPECT_EQ(t.cpus, std::set<int>{given_[0]});
    expectRolesAround(s.threads, raise ? -10 : ownNice_, s.log);
    EXPECT_EQ(s.logged("Priority not set"), !raise) << s.log;
    EXPECT_FALSE(s.logged("Affinity not set")) << s.log;
    expectOpeningLinesFirst(s.log, s.plainLog);
}

// "NormalPriority" and an "Affinity.txt" naming its first two processors: normal priority and
// those two processors on every thread.
TEST_F(ProcessSchedulingStart, TheFilesGiveNormalPriorityAndTheMaskedProcessors) {
    StartedStation s(
        {{"NormalPriority", "Application priority set to NORMAL\r\n"}, {"Affinity.txt", "3\r\n"}},
        false, given_);
    ASSERT_TRUE(s.started) << s.output;
    ASSERT_FALSE(s.threads.empty());
    // Normal is nice 0; a test itself run at a higher nice value cannot go back to it.
    const bool mayNormal = ownNice_ <= 0 || mayRaisePriority();
    for (const auto& t : s.threads)
        EXPECT_EQ(t.cpus, (std::set<int>{given_[0], given_[1]}));
    expectRolesAround(s.threads, mayNormal ? 0 : ownNice_, s.log);
    EXPECT_EQ(s.logged("Priority not set"), !mayNormal) << s.log;
    EXPECT_FALSE(s.logged("Affinity not set")) << s.log;
}

// An "Affinity.txt" naming none of the processors the station was started on: refused and
// logged once, and every thread keeps all the processors it was given.
TEST_F(ProcessSchedulingStart, AMaskOutsideTheGivenProcessorsIsRefusedOnceAndTheyAreKept) {
    StartedStation s({{"Affinity.txt", std::to_string(std::uint64_t{1} << given_.size()) + "\r\n"}},
                     false, given_);
    ASSERT_TRUE(s.started) << s.output;
    ASSERT_FALSE(s.threads.empty());
    const std::set<int> all(given_.begin(), given_.end());
    for (const auto& t : s.threads)
        EXPECT_EQ(t.cpus, all);
    const auto first = s.log.find("Affinity not set");
    ASSERT_NE(first, std::string::npos) << s.log;
    EXPECT_EQ(s.log.find("Affinity not set", first + 1), std::string::npos) << "logged once";
}

// A start without the right to raise the priority: every thread keeps the priority it had, the
// log says why once, and the operator is told (here, with no screen, on the program's output).
TEST_F(ProcessSchedulingStart, ARefusedPriorityIsLoggedAndSaidOnce) {
    StartedStation s({}, true);
    ASSERT_TRUE(s.started) << s.output;
    ASSERT_FALSE(s.threads.empty());
    // Nor may the air threads rise: they run at the program's own priority, which the log
    // says once, and why.
    for (const auto& t : s.threads) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.policy, SCHED_OTHER);
        if (t.background())
            EXPECT_GE(t.nice, ownNice_);
        else
            EXPECT_EQ(t.nice, ownNice_);
    }
    EXPECT_NE(s.plainLog.find("Audio threads run at the program's own priority"), std::string::npos)
        << s.plainLog;
    const auto first = s.log.find("Priority not set");
    ASSERT_NE(first, std::string::npos) << s.log;
    EXPECT_EQ(s.log.find("Priority not set", first + 1), std::string::npos) << "logged once";
    EXPECT_NE(s.output.find("could not be set to HIGH"), std::string::npos) << s.output;
    expectOpeningLinesFirst(s.log, s.plainLog);
    EXPECT_LT(s.log.find("SOFTWR"), first) << "the refusal after the opening lines";
}

} // namespace

// The upkeep tools with a made-up PC, and in the station as the one builder makes it: the CPU
// read-outs, stopping named programs, the memory trim, the folder and page buttons, the clock
// shift, and the PC information report power-up saves.

#include "main/shell/PcUpkeep.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/RecordingEventLog.h"
#include "tests/support/StationScenario.h"

#include <gtest/gtest.h>

using namespace kestrane;
using kestrane::shell::PcUpkeep;
namespace fs = std::filesystem;

namespace {

using Labels = std::array<std::string, 5>;

class FakeSystem final : public shell::PcUpkeepSystem {
public:
    std::vector<double> sampleCpuLoads() override { return loads; }
    std::optional<common::MemoryFacts> memory() override { return mem; }
    std::vector<shell::RunningProcess> processes() override { return procs; }
    int ownPid() const override { return 100; }
    unsigned ownUid() const override { return 1000; }
    std::string ownName() const override { return "Kestrane-Ombri"; } // comm is cut to 15
    bool terminate(int pid) override {
        terminated.push_back(pid);
        return true;
    }
    bool trimMemory() override { return trimWorks; }

    std::vector<double> loads;
    std::optional<common::MemoryFacts> mem =
        common::MemoryFacts{25, 8'000'000'000, 6'000'000'000, 0, 0, 12'000'000'000, 7'500'000'000};
    std::vector<shell::RunningProcess> procs;
    std::vector<int> terminated;
    bool trimWorks = true;
};

class FakeLibraryFolder final : public library::LibraryFolder {
public:
    std::filesystem::path libraryDir() const override { return "/audio/library"; }
    bool directoryLoadRunning() const override { return false; }
    void relistLibraryFolder() override {}
};

class UpkeepTest : public ::testing::Test {
protected:
    // The PC's clock reads `h`:`m`:`s` on 14 March 2026, 250 ms into the second.
    void setNow(int h, int m, int s) {
        clock.setCivil(platform::SimulatedClock::localDateTime(2026, 3, 14, h, m, s, 250));
    }
    std::vector<std::string> clockShiftLines() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries)
            if (e.code == "CLKSHIFT")
                out.push_back(e.message);
        return out;
    }

    FakeSystem system;
    platform::SimulatedClock clock{
        platform::SimulatedClock::localDateTime(2026, 3, 14, 23, 59, 40)};
    // The PC's clock setter: the simulated clock set as the system would set the PC's.
    testsupport::SimulatedClockSetter setter{clock};
    platform::RecordingProcessStarter starter;
    FakeLibraryFolder library;
    platform::ScriptedDialogs dialogs;
    testsupport::RecordingEventLog log;
    PcUpkeep upkeep{system,  clock,
                    setter,  starter,
                    library, dialogs,
                    log,     shell::UpkeepFolders{"/home/op/Velmora", "/home/op/Velmora/Ombrix"}};
};

TEST(CpuLabels, FilledByTheNumberOfEntries) {
    const std::string p = PcUpkeep::kPlaceholder;
    struct Case {
        std::vector<double> loads;
        Labels expected;
    };
    const Case cases[] = {
        {{0.5}, {p, p, p, p, p}}, // one entry: nothing changes
        {{0.25, 0.25}, {"CPU #1 -    25%", "", "", "", "TOTAL USED  -    25%"}},
        {{0.1, 0.3, 0.2}, {"CPU #1 -    10%", "CPU #2 -    30%", "", "", "TOTAL USED  -    20%"}},
        {{0.1, 0.2, 0.3, 0.2},
         {"CPU #1 -    10%", "CPU #2 -    20%", "CPU #3 -    30%", "", "TOTAL USED  -    20%"}},
        {{0.1, 0.2, 0.3, 1.7, 0.5},
         {"CPU #1 -    10%", "CPU #2 -    20%", "CPU #3 -    30%", "CPU #4 -   100%",
          "TOTAL USED  -    50%"}},
        // Eight processors: the first four and the total (the last entry).
        {{0.1, 0.2, 0.3, 0.4, 0.9, 0.9, 0.9, 0.9, 0.55},
         {"CPU #1 -    10%", "CPU #2 -    20%", "CPU #3 -    30%", "CPU #4 -    40%",
          "TOTAL USED  -    55%"}},
    };
    for (const auto& c : cases) {
        Labels labels{p, p, p, p, p};
        shell::fillCpuLabels(labels, c.loads);
        EXPECT_EQ(labels, c.expected) << c.loads.size() << " entries";
    }
}

TEST_F(UpkeepTest, ReadoutRefreshesEveryTenthTickWhileThePanelShows) {
    system.loads = {0.5, 0.5};
    std::vector<std::string> list;
    upkeep.cpuUsageReadout();
    EXPECT_EQ(upkeep.cpuLabels()[0], PcUpkeep::kPlaceholder); // the panel is closed
    upkeep.openPanel();
    EXPECT_EQ(upkeep.cpuLabels()[0], "CPU #1 -    50%");
    system.loads = {0.7, 0.7};
    for (int i = 0; i < 9; ++i)
        upkeep.cpuUsageReadout();
    EXPECT_EQ(upkeep.cpuLabels()[0], "CPU #1 -    50%");
    upkeep.cpuUsageReadout();
    EXPECT_EQ(upkeep.cpuLabels()[0], "CPU #1 -    70%");
    upkeep.GetCPUUsageData(&list, true);
    EXPECT_EQ(list, (std::vector<std::string>{"CPU % USED", "  CPU #1 -    70%",
                                              "  TOTAL USED  -    70%"}));
}

TEST_F(UpkeepTest, MemoryLines) {
    EXPECT_EQ(
        upkeep.GetMyPCMemory(),
        (std::vector<std::string>{"Total memory -     8,000,000,000 bytes",
                                  "Available memory - 6,000,000,000 bytes", "% USED -    25%"}));
    EXPECT_EQ(upkeep.GetVirtualMemory(), "Commit (MB) = 7,500 / 12,000");
    system.mem.reset();
    EXPECT_EQ(upkeep.GetMyPCMemory(), std::vector<std::string>{"Error getting memory"});
    EXPECT_EQ(upkeep.GetVirtualMemory(), "");
}

TEST_F(UpkeepTest, StopsOnlyListedProgramsOfThisUser) {
    system.procs = {
        {100, "Kestrane-Ombri", 1000}, // this program
        {101, "vlc", 1000},            // listed
        {102, "VLC", 2000},            // listed, another user's
        {103, "autostart", 1000},      // listed, but the launcher
        {104, "firefox", 1000},        // not listed
        {105, "gnome-shell", 1000},    // the desktop: not listed
        {106, "Kestrane-Ombri", 1000}, // another copy under our name
        {107, "Audacity", 1000},       // listed in another case
    };
    upkeep.settings.stopPrograms = {"VLC", "autostart", "audacity", "Kestrane-Ombri"};
    dialogs.answers = {false, true};
    upkeep.stopNamedProgramsOnRequest(); // No
    EXPECT_TRUE(system.terminated.empty());
    upkeep.stopNamedProgramsOnRequest(); // Yes
    EXPECT_EQ(system.terminated, (std::vector<int>{101, 107}));
    EXPECT_EQ(dialogs.shown.front().text, PcUpkeep::kStopQuestion);

    system.terminated.clear();
    upkeep.settings.stopPrograms.clear();
    EXPECT_EQ(upkeep.KillAllExtraTasks(), 0); // the default list stops nothing
    EXPECT_TRUE(system.terminated.empty());
}

TEST_F(UpkeepTest, TrimLogsOnlyWhenItWorked) {
    EXPECT_TRUE(upkeep.TrimAppMemorySize());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "X");
    EXPECT_EQ(log.entries[0].code, "MinMem");
    EXPECT_EQ(log.entries[0].title, "Reorg memory");
    EXPECT_EQ(log.entries[0].message,
              "The Kestrane-Ombrix RAM memory was ProcessWorking Set was automatically minimized");
    system.trimWorks = false;
    EXPECT_FALSE(upkeep.TrimAppMemorySize());
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(UpkeepTest, FolderButtonsOpenTheDataRootsFolders) {
    const std::vector<std::string> expected = {
        "/audio/library",
        "/home/op/Velmora",
        "/home/op/Velmora/Ombrix",
        "/home/op/Velmora/Ombrix/KestraneSetup",
        "/home/op/Velmora/Ombrix/KestraneSchdl",
        "/home/op/Velmora/Ombrix/KestraneLogs",
        "/home/op/Velmora/Ombrix/KestraneBackUps",
    };
    for (int b = 1; b <= 7; ++b)
        upkeep.openFolder(b);
    upkeep.openFolder(8);
    ASSERT_EQ(starter.starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(starter.starts[i].program, "xdg-open");
        EXPECT_EQ(starter.starts[i].arguments, std::vector<std::string>{expected[i]});
    }
}

TEST_F(UpkeepTest, WebButtonsOpenOnlyConfiguredWebAddresses) {
    for (int b = 1; b <= 5; ++b)
        upkeep.openWebPage(b);
    EXPECT_TRUE(starter.starts.empty()); // none configured
    EXPECT_TRUE(dialogs.shown.empty());

    upkeep.settings.updatePage = "https://maker.example/update";
    upkeep.settings.supportPage = "/usr/bin/xterm"; // no web address
    upkeep.openWebPage(2);
    upkeep.openWebPage(1);
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].arguments,
              std::vector<std::string>{"https://maker.example/update"});
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"MESSAGE: select the UPDATE FOR WIN 7 page "
                                                        "from the SOFTWARE DOWNLOAD page"});
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(UpkeepTest, ClockShiftRules) {
    struct Case {
        int h, m, sec, shift;
        std::optional<std::array<int, 3>> to; // nullopt: refused
    };
    const Case cases[] = {
        {23, 59, 40, 30, std::array<int, 3>{0, 0, 10}},   // the hour carries; date unchanged
        {10, 15, 0, 10, std::array<int, 3>{10, 15, 10}},  // within the hour
        {10, 50, 0, 1200, std::array<int, 3>{11, 10, 0}}, // carried once
        {10, 50, 0, 7000, std::nullopt},                  // still beyond 59 minutes after carrying
        {10, 0, 5, -10, std::nullopt},                    // below the start of the hour
        {10, 0, 15, -10, std::array<int, 3>{10, 0, 5}},   // back within the hour
    };
    upkeep.settings.testOn = true;
    for (const auto& c : cases) {
        setNow(c.h, c.m, c.sec);
        setter.requests.clear();
        EXPECT_EQ(upkeep.Changetime(c.shift), c.to.has_value()) << c.h << ":" << c.m;
        if (!c.to) {
            EXPECT_TRUE(setter.requests.empty());
            continue;
        }
        // The PC's clock was asked for the new time, the milliseconds running on.
        ASSERT_EQ(setter.requests.size(), 1u);
        const auto t = platform::Clock::toLocal(setter.requests[0]);
        EXPECT_EQ((std::array<int, 3>{t.hour, t.minute, t.second}), *c.to);
        EXPECT_EQ(t.day, 14);
        EXPECT_EQ(t.month, 3);
        EXPECT_EQ(t.millisecond, 250);
        const auto now = clock.localTime();
        EXPECT_EQ((std::array<int, 3>{now.hour, now.minute, now.second}), *c.to);
    }
    upkeep.settings.testOn = false;
    setter.requests.clear();
    EXPECT_FALSE(upkeep.Changetime(10));
    EXPECT_TRUE(setter.requests.empty());
    EXPECT_TRUE(clockShiftLines().empty());
}

// A PC that does not let the program set its clock: the shift changes nothing, and each reason
// is logged once however often "Set" is pressed; a shift the PC takes again moves its clock.
TEST_F(UpkeepTest, ARefusedClockShiftIsIgnoredAndLoggedOncePerReason) {
    upkeep.settings.testOn = true;
    setNow(10, 15, 0);
    const std::string ntp = "org.freedesktop.timedate1.AutomaticTimeSyncEnabled: Automatic time "
                            "synchronization is enabled";
    setter.failWith = ntp;
    EXPECT_TRUE(upkeep.Changetime(10));
    EXPECT_TRUE(upkeep.Changetime(20));
    EXPECT_EQ(setter.requests.size(), 2u);
    EXPECT_EQ(clock.localTime().minute, 15);
    EXPECT_EQ(clock.localTime().second, 0);
    EXPECT_EQ(clockShiftLines(),
              std::vector<std::string>{"The PC's clock was not set by the clock shift: " + ntp});
    setter.failWith = "the clock helper failed (exit code 1)";
    EXPECT_TRUE(upkeep.Changetime(10));
    EXPECT_EQ(clockShiftLines().size(), 2u);
    setter.failWith.clear();
    EXPECT_TRUE(upkeep.Changetime(30));
    EXPECT_EQ(clock.localTime().second, 30);
    EXPECT_EQ(clockShiftLines().size(), 2u);
}

// The LED clock opens the clock-shift panel in the test mode only; its number box is read as
// whole seconds.
TEST_F(UpkeepTest, ClockShiftPanelAndItsNumberBox) {
    struct Recorder final : shell::PcUpkeepView {
        std::vector<bool> shown;
        int minimised = 0;
        void showClockShiftPanel(bool s) override { shown.push_back(s); }
        void minimiseAndRestore() override { ++minimised; }
    } view;
    upkeep.attachView(view);
    upkeep.clockClicked(); // outside the test mode: stays hidden
    upkeep.settings.testOn = true;
    upkeep.clockClicked();
    upkeep.clockClicked();
    upkeep.clockClicked();
    EXPECT_EQ(view.shown, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(upkeep.clockShiftShown());
    upkeep.settings.testOn = false; // the test mode ends: the next click hides it
    upkeep.clockClicked();
    EXPECT_FALSE(upkeep.clockShiftShown());

    upkeep.settings.testOn = true;
    for (const char* bad : {"", "ten", "10s", "1.5"}) {
        dialogs.shown.clear();
        EXPECT_FALSE(upkeep.shiftClockByText(bad)) << bad;
        EXPECT_TRUE(setter.requests.empty()) << bad;
        ASSERT_EQ(dialogs.shown.size(), 1u) << bad;
        EXPECT_EQ(dialogs.shown[0].text, PcUpkeep::kShiftNotANumber);
    }
    setNow(10, 20, 0);
    EXPECT_TRUE(upkeep.shiftClockByText(" -30 "));
    ASSERT_EQ(setter.requests.size(), 1u);
    EXPECT_EQ((std::array<int, 2>{clock.localTime().minute, clock.localTime().second}),
              (std::array<int, 2>{19, 30}));

    // Panel92: the program minimised and restored, and the log told.
    upkeep.MinMaxApplicationToRestoreMemory();
    EXPECT_EQ(view.minimised, 1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].code, "MinMax");
    EXPECT_EQ(log.entries[0].title, "Free memory");
    EXPECT_EQ(log.entries[0].message, "The Kestrane-Ombrix application was automatically "
                                      "minimized and then maximized to free RAM memory");
    upkeep.detachView();
}

// In the station the clock shift goes through the PC's clock setter, the one the time sync
// uses, and the program's time is the PC's.
TEST(UpkeepInTheStation, ClockShiftSetsThePcsClockInTestModeOnly) {
    testsupport::StationScenario s(
        platform::SimulatedClock::localDateTime(2026, 3, 14, 23, 59, 40));
    EXPECT_EQ(&s.program->clockSetter(), &s.clockSetter);
    EXPECT_FALSE(s.program->upkeep->Changetime(30)); // not in the test mode
    EXPECT_TRUE(s.clockSetter.requests.empty());
    s.program->upkeep->settings.testOn = true;
    ASSERT_TRUE(s.program->upkeep->Changetime(30));
    EXPECT_EQ(s.clockSetter.requests.size(), 1u);
    const auto pc = s.clock.localTime();
    EXPECT_EQ((std::array<int, 4>{pc.day, pc.hour, pc.minute, pc.second}),
              (std::array<int, 4>{14, 0, 0, 10}));
    EXPECT_EQ(&s.program->services.clock, static_cast<platform::Clock*>(&s.clock))
        << "the program reads the PC's own clock";
    EXPECT_FALSE(s.program->upkeep->Changetime(7200));
}

TEST(UpkeepInTheStation, MemoryIsTrimmedOnceAt232000) {
    testsupport::StationScenario s(
        platform::SimulatedClock::localDateTime(2026, 3, 14, 23, 19, 50));
    s.scanLibrary();
    s.advance(30'000);
    EXPECT_EQ(s.log->withCode("MinMem").size(), 1u);
}

TEST(SystemUpkeep, CpuLoadsBetweenTwoSamples) {
    const std::string before =
        "cpu  100 0 100 800 0 0 0 0\ncpu0 50 0 50 400 0\ncpu1 50 0 50 400 0\n";
    const std::string after = "cpu  200 0 200 1400 0 0 0 0\ncpu0 150 0 50 400 0\ncpu1 50 0 150 "
                              "500 0\nintr 5\n";
    const auto loads = shell::cpuLoadsBetween(before, after);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_DOUBLE_EQ(loads[0], 1.0);  // cpu0: all busy
    EXPECT_DOUBLE_EQ(loads[1], 0.5);  // cpu1: 100 busy of 200
    EXPECT_DOUBLE_EQ(loads[2], 0.25); // total: 200 busy of 800
}

} // namespace

// The watchdog's companion in the station as the one builder makes it: the simulated unit on a
// pseudo-terminal, the station on the simulated clock, a stand-in watchdog script in the start
// folder. What files the watchdog finds, when the watchdog is started, what a close request does.

#include "tests/support/StationScenario.h"
#include "tests/support/TempDataRoot.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace kestrane;
using testsupport::StationScenario;
namespace fs = std::filesystem;

namespace {

constexpr const char* kStateFiles[] = {"Ombrix is Frozen Test.txt", "Switcher On.txt",
                                       "Timed Event On.txt", "Silence.txt", "Play List Empty.txt"};

class RecordingLed final : public shell::MonitorView {
public:
    void showMonitorLed(bool shown) override { shownNow = shown; }
    bool shownNow = false;
};

class MonitorScenario : public ::testing::Test {
protected:
    static StationScenario::Options unitOptions() {
        StationScenario::Options o;
        o.unit = true;
        return o;
    }
    MonitorScenario() : s(unitOptions()) { s.program->monitor->attachView(led); }
    ~MonitorScenario() override { s.program->monitor->detachView(); }

    fs::path setup() const { return s.dataRoot() / "KestraneSetup"; }
    bool present(const char* name) const { return fs::exists(setup() / name); }
    void marker() { platform::writeTextLines(setup() / "Automation Monitor.txt", {""}); }
    // The stand-in watchdog: a script that notes each start in the start folder.
    fs::path watchdogScript() {
        const fs::path script = s.program->paths.startDir / "Ombrix-Monitor";
        platform::atomicWrite(script, "#!/bin/sh\necho started >> \"$PWD/watchdog-starts.txt\"\n");
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    // One main-clock tick.
    void tick() {
        const int t = s.mainClockTicks();
        for (int i = 0; i < 100 && s.mainClockTicks() == t; ++i)
            s.advance(10);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // The start-up until the unit answers; then the marker goes in and the next tick is the
    // first with monitoring active (that tick included).
    void untilMonitoring() {
        s.scanLibrary();
        for (int i = 0; i < 200 && !s.link->corvexPresent(); ++i)
            tick();
        ASSERT_TRUE(s.link->corvexPresent());
        ASSERT_FALSE(s.program->monitor->monitoringActive());
        marker();
        tick();
        ASSERT_TRUE(s.program->monitor->monitoringActive());
    }
    int missingMessages() const {
        int n = 0;
        for (const auto& shown : s.dialogs.shown)
            if (shown.text == shell::MonitorCompanion::kMissingMessage) {
                EXPECT_EQ(shown.kind, platform::ScriptedDialogs::Shown::Kind::Notify);
                ++n;
            }
        return n;
    }

    StationScenario s;
    RecordingLed led;
};

TEST_F(MonitorScenario, WatchdogStartsAtTick51ThenEvery301) {
    watchdogScript();
    untilMonitoring(); // active tick 1
    ticks(49);
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 0);
    tick(); // 51
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 1);
    ticks(300);
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 1);
    tick(); // 352
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 2);
    EXPECT_TRUE(led.shownNow);
    EXPECT_EQ(missingMessages(), 0);
    // The script really ran, in the start folder (a detached process: wait for its file).
    const fs::path starts = s.program->paths.startDir / "watchdog-starts.txt";
    for (int i = 0;
         i < 500 && platform::readTextLines(starts).value_or(std::vector<std::string>{}).size() < 2;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(platform::readTextLines(starts), (std::vector<std::string>{"started", "started"}));
}

TEST_F(MonitorScenario, AMissingWatchdogIsReportedOnceAsANotice) {
    untilMonitoring();
    ticks(50 + 301 * 2);
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 0);
    EXPECT_EQ(missingMessages(), 1);
}

TEST_F(MonitorScenario, NoWatchdogIsStartedWhileItHoldsItsLock) {
    watchdogScript();
    std::unique_ptr<platform::NamedLock> held;
    ASSERT_EQ(s.locks.tryAcquire("Ombrix-Monitor", held), platform::NamedLocks::Result::Acquired);
    untilMonitoring();
    ticks(50 + 301);
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 0);
    EXPECT_EQ(missingMessages(), 0);
    held.reset();
    ticks(301);
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 1);
}

TEST_F(MonitorScenario, HeartbeatEvery30TicksMirrorsTheEmptyPlayList) {
    untilMonitoring();
    ticks(28);
    EXPECT_FALSE(present("Ombrix is Frozen Test.txt"));
    tick(); // 30
    ASSERT_TRUE(present("Ombrix is Frozen Test.txt"));
    // One line, CR LF, written whole.
    const auto bytes = platform::readFile(setup() / "Ombrix is Frozen Test.txt").value_or("");
    EXPECT_EQ(bytes.find("\r\n"), bytes.size() - 2);
    EXPECT_TRUE(present("Play List Empty.txt"));
    EXPECT_FALSE(present("Switcher On.txt"));
    EXPECT_FALSE(present("Timed Event On.txt"));

    s.appendNote("something to play");
    ticks(29);
    EXPECT_TRUE(present("Play List Empty.txt"));
    tick(); // 60: the next heartbeat sees slot 1 filled
    EXPECT_FALSE(present("Play List Empty.txt"));
}

TEST_F(MonitorScenario, SilenceAndAudioFilesEvery31Ticks) {
    s.addCart(testsupport::CartSpec("100001", 600.0));
    untilMonitoring();
    s.unit->send("SL=B");
    s.appendCart("100001");
    s.startAutomation();
    for (int i = 0; i < 200 && !(s.link->silenceReported() && s.audioEngine->audioPresent); ++i)
        tick();
    ASSERT_TRUE(s.link->silenceReported());
    ASSERT_TRUE(s.audioEngine->audioPresent);
    // From one write of each file to the next: 31 ticks.
    for (const char* name : {"Silence.txt", "Ombrix Audio.txt"}) {
        fs::remove(setup() / name);
        for (int i = 0; i < 40 && !present(name); ++i)
            tick();
        ASSERT_TRUE(present(name)) << name;
        fs::remove(setup() / name);
        int period = 0;
        while (!present(name) && period < 40) {
            tick();
            ++period;
        }
        EXPECT_EQ(period, 31) << name;
    }
    // Sound again: the silence file is no longer written.
    s.unit->send("SL=A");
    ticks(2);
    fs::remove(setup() / "Silence.txt");
    ticks(40);
    EXPECT_FALSE(present("Silence.txt"));
}

TEST_F(MonitorScenario, LosingTheUnitDeletesTheStateFilesButTheAudioFile) {
    untilMonitoring();
    for (const char* name : kStateFiles)
        platform::writeTextLines(setup() / name, {"old"});
    platform::writeTextLines(setup() / "Ombrix Audio.txt", {"old"});
    s.unit->answers = false;
    for (int i = 0; i < 100 && s.link->corvexPresent(); ++i)
        tick();
    ASSERT_FALSE(s.link->corvexPresent());
    tick();
    EXPECT_FALSE(s.program->monitor->monitoringActive());
    EXPECT_FALSE(led.shownNow);
    for (const char* name : kStateFiles)
        EXPECT_FALSE(present(name)) << name;
    EXPECT_TRUE(present("Ombrix Audio.txt"));
    // Nothing comes back while the unit is gone.
    ticks(60);
    EXPECT_FALSE(present("Ombrix is Frozen Test.txt"));
}

TEST_F(MonitorScenario, WithoutTheMarkerNothingIsStartedOrWritten) {
    watchdogScript();
    s.scanLibrary();
    ticks(400);
    ASSERT_TRUE(s.link->corvexPresent());
    EXPECT_FALSE(s.program->monitor->monitoringActive());
    EXPECT_FALSE(led.shownNow);
    EXPECT_EQ(s.program->monitor->watchdogStarts(), 0);
    EXPECT_FALSE(present("Ombrix is Frozen Test.txt"));
}

TEST_F(MonitorScenario, ACloseRequestPresentAtStartIsActedOnAtTheFirstTick) {
    platform::writeTextLines(setup() / "Close Ombrix Gracefully.txt", {"close"});
    platform::writeTextLines(setup() / "Restart Ombrix.txt", {"restart"});
    s.program->clockTimers->startMainClock();
    tick();
    EXPECT_FALSE(present("Close Ombrix Gracefully.txt"));
    EXPECT_FALSE(present("Restart Ombrix.txt"));
    EXPECT_EQ(s.log->withCode("MONITOR").size(), 1u);
    // Everything stopped: the main clock ticks no more. The program stays open.
    const int at = s.mainClockTicks();
    s.advance(2000);
    EXPECT_EQ(s.mainClockTicks(), at);
    EXPECT_FALSE(s.program->shutDown());
}

TEST_F(MonitorScenario, ASymlinkedCloseRequestIsRemovedAndNotActedOn) {
    const fs::path elsewhere = s.root.path() / "elsewhere.txt";
    platform::writeTextLines(elsewhere, {"close"});
    fs::create_symlink(elsewhere, setup() / "Close Ombrix Gracefully.txt");
    s.program->clockTimers->startMainClock();
    tick();
    EXPECT_FALSE(fs::exists(fs::symlink_status(setup() / "Close Ombrix Gracefully.txt")));
    EXPECT_TRUE(fs::exists(elsewhere));
    const auto logged = s.log->withCode("MONITOR");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].title, "Close request ignored");
    const int at = s.mainClockTicks();
    ticks(5);
    EXPECT_EQ(s.mainClockTicks(), at + 5);
}

TEST_F(MonitorScenario, ACloseRequestInASetupFolderOthersCanWriteIsNotActedOn) {
    fs::permissions(setup(), fs::perms::others_write, fs::perm_options::add);
    platform::writeTextLines(setup() / "Close Ombrix Gracefully.txt", {"close"});
    s.program->clockTimers->startMainClock();
    tick();
    EXPECT_FALSE(present("Close Ombrix Gracefully.txt"));
    const int at = s.mainClockTicks();
    ticks(3);
    EXPECT_EQ(s.mainClockTicks(), at + 3);
    fs::permissions(setup(), fs::perms::others_write, fs::perm_options::remove);
}

TEST_F(MonitorScenario, ARestartRequestIsDeletedOnlyAtTheFirstCheck) {
    platform::writeTextLines(setup() / "Restart Ombrix.txt", {"restart"});
    s.program->clockTimers->startMainClock();
    tick();
    EXPECT_FALSE(present("Restart Ombrix.txt"));
    platform::writeTextLines(setup() / "Restart Ombrix.txt", {"restart"});
    ticks(10);
    EXPECT_TRUE(present("Restart Ombrix.txt"));
}

// An idle tick looks at the setup folder with one stat and at its files only when its entries
// changed: once the folder has settled, files that appear are still seen on the next tick.
TEST_F(MonitorScenario, FilesAppearingInASettledSetupFolderAreSeenOnTheNextTick) {
    s.scanLibrary();
    for (int i = 0; i < 200 && !s.link->corvexPresent(); ++i)
        tick();
    ASSERT_TRUE(s.link->corvexPresent());
    ticks(3);
    // Real time: the folder's last change grows older than the settling time.
    testsupport::TempDataRoot::waitUntilSettled(setup());
    ticks(3);
    for (const char* name : kStateFiles) {
        platform::writeTextLines(setup() / name, {"stale"});
        tick();
        EXPECT_FALSE(present(name)) << name;
    }
    marker();
    tick();
    EXPECT_TRUE(s.program->monitor->monitoringActive());
    EXPECT_TRUE(led.shownNow);
    fs::remove(setup() / "Automation Monitor.txt");
    tick();
    EXPECT_FALSE(s.program->monitor->monitoringActive());
    platform::writeTextLines(setup() / "Close Ombrix Gracefully.txt", {"close"});
    tick();
    EXPECT_FALSE(present("Close Ombrix Gracefully.txt"));
    EXPECT_EQ(s.log->withCode("MONITOR").size(), 1u);
}

} // namespace

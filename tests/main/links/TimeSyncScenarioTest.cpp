// The time sync in the station as the one builder makes it: the time-mark closure (bank 7,
// input 3) and, 90 seconds later on the system-time timer, the clock set through the fake
// setter, which moves the simulated clock's civil time. No test sets the machine's clock.

#include "tests/support/StationScenario.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

namespace timesyncscenariotest {

using namespace kestrane;
using testsupport::StationScenario;
namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

system_clock::time_point at(int hour, int minute, int second, int ms = 0) {
    return platform::SimulatedClock::localDateTime(2026, 3, 16, hour, minute, second, ms);
}

// A station whose start-up has finished a little before `closure`, with time sync set to the
// mark m:s.
struct TimeSyncStation {
    TimeSyncStation(const std::string& minute, const std::string& second,
                    system_clock::time_point closure, bool unit = false)
        : s(options(closure, unit)) {
        testsupport::TempDataRoot::writeFile(s.dataRoot() / "KestraneSetup" / "Time Sync",
                                             minute + "\r\n" + second + "\r\n");
        s.program->timeSync->applySettings({minute, second});
        s.scheduleInCurrentHour({});
        s.scanLibrary();
        s.clock.runUntil(closure);
    }
    static StationScenario::Options options(system_clock::time_point closure, bool unit) {
        StationScenario::Options o;
        o.start = closure - std::chrono::seconds(30);
        o.unit = unit;
        return o;
    }
    void mark() { s.program->closures->RespondToClosures("73"); }
    std::vector<testsupport::TeeEventLog::Entry> syncs() const {
        return s.log->withCode("TIMESYNC");
    }

    StationScenario s;
};

std::string hms(const platform::CivilTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

TEST(TimeSyncScenario, TheUnitsMarkAtMinute58SetsTheClock90SecondsLaterIntoTheNextHour) {
    TimeSyncStation t("59", "50", at(10, 58, 30), true);
    ASSERT_TRUE(t.s.link->corvexPresent());
    // Bank 7, input 3 (bit 3 of the bank's byte).
    t.s.unit->send("CL=704");
    t.s.advance(89000);
    EXPECT_TRUE(t.s.clockSetter.requests.empty()) << "the clock waits 90 s";
    t.s.advance(1100);
    ASSERT_EQ(t.s.clockSetter.requests.size(), 1u);
    // 59 x 60 + 50 + 90 = 3680 s into the hour: 80 s into the next one.
    const auto set = t.s.clockSetter.requests[0];
    EXPECT_GE(set, at(11, 1, 20));
    EXPECT_LT(set, at(11, 1, 20, 100));
    const auto logged = t.syncs();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].title, "11:00:00 to 11:01:20");
    EXPECT_EQ(logged[0].message, "A time sync was intiated at: 11:00:00 to 11:01:20");
    EXPECT_EQ(logged[0].type, "X");
}

// The mark is the configured m:s nearest the closure; the clock is set to it plus the time since
// the closure (90 s on the system-time timer).
TEST(TimeSyncScenario, MarksNearTheConfiguredMinuteSetTheClockToTheMarkPlusTheWait) {
    struct Case {
        const char* minute;
        const char* second;
        system_clock::time_point closure;
        std::optional<system_clock::time_point> set; // nullopt: the closure is ignored
    };
    const Case cases[] = {
        {"59", "50", at(10, 58, 30), at(11, 1, 20)},
        // The hour of the moment of setting would put this one back to 10:01:20.
        {"59", "50", at(10, 58, 0), at(11, 1, 20)},
        {"29", "0", at(10, 27, 59), std::nullopt},
        {"29", "0", at(10, 28, 0), at(10, 30, 30)},
        {"0", "0", at(10, 59, 40), at(11, 1, 30)},
        {"0", "0", at(11, 0, 50), at(11, 1, 30)},
        {"54", "10", at(10, 55, 59), at(10, 55, 40)},
        {"30", "0", at(10, 32, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minute) + ":" + c.second);
        TimeSyncStation t(c.minute, c.second, c.closure);
        t.mark();
        t.s.advance(91000);
        if (!c.set) {
            EXPECT_TRUE(t.s.clockSetter.requests.empty());
            EXPECT_TRUE(t.syncs().empty());
            continue;
        }
        ASSERT_EQ(t.s.clockSetter.requests.size(), 1u);
        EXPECT_GE(t.s.clockSetter.requests[0], *c.set);
        EXPECT_LT(t.s.clockSetter.requests[0], *c.set + std::chrono::milliseconds(100));
        EXPECT_EQ(t.syncs().size(), 1u);
    }
}

TEST(TimeSyncScenario, ASyncIntoTheNextHourLoadsThatHourOnceWithoutATimeSkip) {
    TimeSyncStation t("59", "50", at(10, 58, 0));
    const auto loadsBefore = t.s.log->withCode("LOADSCHD1").size();
    t.mark();
    t.s.advance(90100);
    ASSERT_EQ(t.syncs().size(), 1u);
    EXPECT_EQ(t.s.clock.localTime().hour, 11);
    // The hour changed with the sync: its load follows at once, and only once in the hour.
    t.s.advance(5000);
    EXPECT_EQ(t.s.log->withCode("LOADSCHD1").size(), loadsBefore + 1);
    t.s.clock.runUntil(at(11, 30, 0));
    EXPECT_EQ(t.s.log->withCode("LOADSCHD1").size(), loadsBefore + 1);
    EXPECT_TRUE(t.s.log->withCode("TIMESKIP").empty());
}

TEST(TimeSyncScenario, TwoMarksWithinTheWaitGiveOneClockChange) {
    TimeSyncStation t("59", "0", at(10, 58, 40));
    t.mark();
    t.s.advance(30000);
    t.mark(); // 10:59:10: the wait starts again
    t.s.advance(89000);
    EXPECT_TRUE(t.s.clockSetter.requests.empty());
    t.s.advance(1100);
    t.s.advance(120000);
    ASSERT_EQ(t.s.clockSetter.requests.size(), 1u);
    EXPECT_GE(t.s.clockSetter.requests[0], at(11, 0, 30));
    EXPECT_EQ(t.syncs().size(), 1u);
}

TEST(TimeSyncScenario, AClockTheSystemRefusesToSetIsLoggedAsAFailureAndNotAsASync) {
    TimeSyncStation t("59", "50", at(10, 58, 30));
    t.s.clockSetter.failWith = "org.freedesktop.timedate1.AutomaticTimeSyncEnabled: Automatic "
                               "time synchronization is enabled";
    t.mark();
    t.s.advance(90100);
    EXPECT_EQ(t.s.clockSetter.requests.size(), 1u);
    EXPECT_TRUE(t.syncs().empty());
    const auto failures = t.s.log->withCode("TSYNCERR");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].message.find("Automatic time synchronization is enabled"),
              std::string::npos);
    EXPECT_EQ(hms(t.s.clock.localTime()), "11:00:00");
}

// What the set-up panel's "Save" does, and what it leaves for the next mark.
TEST(TimeSyncScenario, SavingTheSetUpChecksTheBoxesAndAnEmptyBoxSwitchesTimeSyncOff) {
    TimeSyncStation t("59", "50", at(10, 50, 0));
    auto& sync = *t.s.program->timeSync;
    const fs::path file = t.s.dataRoot() / "KestraneSetup" / "Time Sync";

    sync.saveSettings("15", "0");
    ASSERT_FALSE(t.s.dialogs.shown.empty());
    EXPECT_EQ(t.s.dialogs.shown.back().text, "ERROR: minutes and seconds must be between 0-59");
    EXPECT_EQ(sync.settings(), (links::TimeSyncSettings{}));
    EXPECT_EQ(platform::readTextLines(file), (std::vector<std::string>{"59", "50"}));

    sync.saveSettings("29", "60");
    EXPECT_EQ(sync.settings(), (links::TimeSyncSettings{}));

    sync.saveSettings(" 30", "5 ");
    EXPECT_EQ(platform::readTextLines(file), (std::vector<std::string>{"30", "5"}));
    EXPECT_EQ(sync.settings(), (links::TimeSyncSettings{"30", "5"}));
    EXPECT_TRUE(sync.enabled());

    sync.saveSettings("30", "");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(sync.enabled());
    // Off: a mark no longer counts.
    t.s.clock.runUntil(at(10, 59, 0));
    t.mark();
    t.s.advance(91000);
    EXPECT_TRUE(t.s.clockSetter.requests.empty());
}

} // namespace

} // namespace timesyncscenariotest

// The demo station every newcomer starts: "Play On Start.txt", every hour automated, one hour of
// tone carts in every hour of the week. The whole program starts on the simulated clock two
// minutes before a top of the hour and runs over two of them.

#include "tests/support/SimulatedPc.h"
#include "tests/support/TempDataRoot.h"
#include "utilities/demostation/DemoStation.h"

#include "main/links/EventLog.h"
#include "main/shell/StationProgram.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace kestrane;

namespace {

// Every call of the station's event log, with the time of day it was made.
struct HeardLog final : links::EventLogListener {
    struct Entry {
        std::string code, message;
        int hour, minute, second;
    };
    explicit HeardLog(const platform::Clock& c) : clock(c) {}
    void entryLogged(const std::string&, const std::string& code, const std::string&,
                     const std::string&, const std::string& message) override {
        const auto t = clock.localTime();
        entries.push_back({code, message, t.hour, t.minute, t.second});
    }
    std::vector<Entry> withCode(const std::string& code) const {
        std::vector<Entry> out;
        for (const auto& e : entries)
            if (e.code == code)
                out.push_back(e);
        return out;
    }
    const platform::Clock& clock;
    std::vector<Entry> entries;
};

// The carts played, in order, from the "played in play list" lines.
std::vector<std::string> played(const HeardLog& log) {
    std::vector<std::string> out;
    const std::string prefix = "Cart number: ";
    for (const auto& e : log.entries)
        if (e.message.starts_with(prefix) && e.message.ends_with(" played in play list"))
            out.push_back(
                e.message.substr(prefix.size(), e.message.size() - prefix.size() -
                                                    std::string(" played in play list").size()));
    return out;
}

} // namespace

// The start switches random play on (the first scan's rule for "Play On Start.txt"), loads the
// hour at the start of automation, and random play ends once the list is filled: every hour's
// schedule is then loaded at second 20 of the hour before it airs and plays in order, over two
// tops of the hour; no hour is cleared by random play at the top of the next.
TEST(PlayOnStartScenario, TheDemoStationPlaysItsScheduleOverTwoTopsOfTheHour) {
    testsupport::TempDataRoot temp;
    ASSERT_TRUE(demo::createDemoStation(temp.dataRoot(), demo::defaultDemoStation()));
    // Sunday 15 March 2026, 19:58:30.
    testsupport::SimulatedPc pc(temp.path(),
                                platform::SimulatedClock::localDateTime(2026, 3, 15, 19, 58, 30));
    HeardLog log(pc.clock); // made first: it hears the program to its end
    shell::StationProgram program(pc.services());
    ASSERT_EQ(program.start(), shell::MainWindowCreation::Outcome::Created);
    program.eventLog->addListener(log);

    pc.clock.advance(10000);
    ASSERT_TRUE(program.engine->automationOn()) << "Play On Start: automation runs";
    EXPECT_GE(program.station->playList.Schedulenumber(), 90)
        << "the start loaded the rest of this hour and the next one";
    EXPECT_FALSE(program.clockTimers->randomPlayOn()) << "random play ends with a filled list";

    // Over two tops of the hour, looking every ten seconds: random play stays off.
    bool randomSeen = false;
    for (int step = 0; step < 6 * 64; ++step) {
        pc.clock.advance(10000);
        randomSeen = randomSeen || program.clockTimers->randomPlayOn();
    }
    EXPECT_FALSE(randomSeen);

    // The hour loads: at 20:00:20 (hour 21) and at 21:00:20 (hour 22).
    const auto loads = log.withCode("LOADSCHD1");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].hour * 10000 + loads[0].minute * 100 + loads[0].second, 200020);
    EXPECT_EQ(loads[1].hour * 10000 + loads[1].minute * 100 + loads[1].second, 210020);
    EXPECT_TRUE(log.withCode("RANDOM").empty());
    EXPECT_TRUE(log.withCode("CLRLIST").empty());

    // What aired: the last event of hour 19 still to come at the start (2003 of 19:59:14, which
    // starts at once), then hour 20 and the beginning of hour 21 in the order of the schedule:
    // station ID, then the three tones, 25 times an hour. The demo's hours are exactly an hour
    // long, so nothing else comes between.
    const std::vector<std::string> pattern = {"1001", "2001", "2002", "2003"};
    const auto airs = played(log);
    ASSERT_GE(airs.size(), 1u + 100u + 4u);
    EXPECT_EQ(airs[0], "2003");
    for (std::size_t k = 1; k < airs.size(); ++k)
        ASSERT_EQ(airs[k], pattern[(k - 1) % 4]) << "event " << k << " of hours 20 and 21";
    EXPECT_TRUE(program.engine->automationOn());
    EXPECT_GE(program.station->playList.Schedulenumber(), 90) << "hour 22 waits in the list";
    pc.dialogs.answers.push_back(true);
}

// The demo station with nothing scheduled in its week, started on the simulated clock in the
// morning; `prepare` changes its data root before the start.
struct EmptyWeekStation {
    template <typename Prepare> explicit EmptyWeekStation(Prepare prepare) {
        auto station = demo::defaultDemoStation();
        station.hourPattern.clear();
        EXPECT_TRUE(demo::createDemoStation(temp.dataRoot(), station));
        prepare(temp.dataRoot());
        pc.emplace(temp.path(), platform::SimulatedClock::localDateTime(2026, 3, 15, 10, 20, 0));
        log.emplace(pc->clock);
        program.emplace(pc->services());
        EXPECT_EQ(program->start(), shell::MainWindowCreation::Outcome::Created);
        program->eventLog->addListener(*log);
    }
    ~EmptyWeekStation() { pc->dialogs.answers.push_back(true); }
    testsupport::TempDataRoot temp;
    std::optional<testsupport::SimulatedPc> pc;
    std::optional<HeardLog> log; // made before the program: it hears the program to its end
    std::optional<shell::StationProgram> program;
};

// "Play Random On Start.txt" on a week with nothing scheduled: random play is on and the start
// of automation, which comes at the end of the start-up's sound set-up, takes random play's
// carts for its list. The first cart is on the air within the start-up, and random play stays
// on after the first scan.
TEST(PlayOnStartScenario, RandomPlayOnStartGoesOnTheAirWithAnEmptyWeek) {
    EmptyWeekStation s([](const std::filesystem::path& root) {
        std::filesystem::remove(root / "KestraneSetup" / "Play On Start.txt");
        platform::writeMarker(root / "KestraneSetup" / "Play Random On Start.txt");
    });
    for (int waited = 0; waited < 10000 && played(*s.log).empty(); waited += 100)
        s.pc->clock.advance(100);
    ASSERT_FALSE(played(*s.log).empty()) << "no cart went on the air";
    EXPECT_TRUE(s.program->engine->automationOn());
    EXPECT_TRUE(s.program->clockTimers->randomPlayOn());
    EXPECT_TRUE(s.log->withCode("StrtFail").empty());
}

// A start with nothing to play (an empty week, a library without a cart for random play) is
// refused with a log line.
TEST(PlayOnStartScenario, AStartWithNothingToPlayIsLogged) {
    EmptyWeekStation s([](const std::filesystem::path& root) {
        for (const auto& f : std::filesystem::directory_iterator(root / "Library"))
            std::filesystem::remove(f.path());
    });
    s.pc->clock.advance(15000);
    EXPECT_FALSE(s.program->engine->automationOn());
    const auto refused = s.log->withCode("StrtFail");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].message, "Automation was not started: the play list is empty and no "
                                  "events could be loaded into it for this hour");
}

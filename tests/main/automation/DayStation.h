#pragma once

// A whole station on the simulated clock for a broadcast day: the station program as its builder
// makes it, every hour of the day automated. The players run on simulated decks that play a
// cart for its coded run time without decoding audio, so a day of air time passes in seconds.
// Used by the day scenario test and its benchmark.

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/automation/CategoryPicks.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/HourLoader.h"
#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/MusicHistory.h"
#include "main/automation/TimedEvents.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/HourTest.h"
#include "main/schedules/WeekScheduleStore.h"
#include "main/shell/ModeSwitches.h"
#include "tests/support/StationScenario.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace daytest {

namespace fs = std::filesystem;
using namespace kestrane;

struct DayStation {
    static constexpr int kCarts = 100;
    static constexpr int kEventsPerHour = 20; // 20 × 3:00.0 fills the hour

    // The clock starts ten seconds before the day: Monday 9 March 2026 23:59:50.
    DayStation() : s(options()) {
        // The library: 100 songs of 3:00.0 (the decks need only the files' names).
        for (int k = 0; k < kCarts; ++k) {
            library::DirectoryInfo e;
            e.Cart = std::to_string(1000 + k);
            e.Title = "Song " + std::to_string(k);
            e.Text = "Artist " + std::to_string(k);
            e.Runtime = "03:00.0";
            e.Intro = "00.0";
            e.Extro = "00.0";
            e.Type = "M";
            e.StartDate = std::to_string(common::kDefaultStartDay);
            e.KillDate = std::to_string(common::kDefaultKillDay);
            e.Flag = "0";
            e.Path = (s.libraryFolder() / "song.wav").string();
            testsupport::TempDataRoot::writeFile(s.libraryFolder() / common::DirinfoToFilename(e),
                                                 "simulated audio");
        }

        // Every hour of Tuesday and the first of Wednesday automated, 20 songs each.
        auto& air = *s.program->airSchedule;
        for (int h = 0; h < 25; ++h) {
            const int day = h < 24 ? 3 : 4;
            const int hour = h % 24;
            air.airSchedTypeTable[static_cast<std::size_t>(schedules::airSchedIndex(day, hour) -
                                                           1)] = "A";
            for (int n = 0; n < kEventsPerHour; ++n) {
                schedules::SchedRecord& r = s.station.WeekSchedule.at(day, hour, n + 1);
                r.cartNo = std::to_string(1000 + (h * kEventsPerHour + n) % kCarts);
                r.title = "Song";
                r.runTime = "03:00.0";
                r.eventType = "M";
                r.startTenths = std::to_string(hour * 36000 + n * 1800);
                if (h < 24)
                    scheduled.push_back(r.cartNo.str());
            }
        }
        // The hour loads read the week from its file (a week that is not saved plays nothing).
        s.program->weekStore->SaveKN4Sched(s.station.WeekSchedule);
        // On-air protection is on, as the operator's tick sets it: its marker, and the value the
        // modes hand to automation and the hour loads again with every change of mode (the
        // PC-only set-up of the first scan among them).
        s.program->modes->airTestClicked();
    }

    static testsupport::StationScenario::Options options() {
        testsupport::StationScenario::Options o;
        o.start = platform::SimulatedClock::localDateTime(2026, 3, 9, 23, 59, 50);
        o.simulatedDecks = true;
        return o;
    }

    // Power-up has started the main clock; once its first tick has scanned the library, the
    // operator starts automation.
    void start() {
        s.scanLibrary();
        s.startAutomation();
    }

    // The cart numbers the log reports as played, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& e : s.log->entries)
            if (e.type.empty() && e.message.starts_with("Cart number: "))
                out.push_back(e.code);
        return out;
    }

    testsupport::StationScenario s;
    std::vector<std::string> scheduled; // Tuesday's carts in schedule order
};

} // namespace daytest

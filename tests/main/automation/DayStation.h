#pragma once

// A whole station on the simulated clock for a broadcast day: the scenario station (library,
// play list, event log, automation engine) with the clock side wired in as the program wires
// it (hour loads, hour test, timed events, clock timers, air schedule, music picks). The players
// run on simulated decks that play a cart for its coded run time without decoding audio, so a
// day of air time passes in seconds. Used by the day scenario test and its benchmark.

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/automation/CategoryPicks.h"
#include "main/automation/ClockEngineLink.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/HourLoader.h"
#include "main/automation/MusicCategoryDirectory.h"
#include "main/automation/MusicHistory.h"
#include "main/automation/TimedEvents.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/HourTest.h"
#include "main/schedules/WeekScheduleStore.h"
#include "tests/support/StationScenario.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace daytest {

namespace fs = std::filesystem;
using namespace kestrane;

// Decks that play a cart for the run time its file name carries, timed by the clock.
class SimulatedDecks final : public automation::AutomationAudio {
public:
    explicit SimulatedDecks(const platform::Clock& clock) : clock_(clock) {}

    void releaseFile(int p) override { deck(p) = {}; }
    std::optional<int> loadCart(int p, const std::string& path, int playShortMs) override {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec))
            return std::nullopt;
        const auto entry = common::GetFilenameData(path, {});
        const std::int32_t tenths = common::RunTimeToTenths("00:" + entry.Runtime.str());
        if (tenths <= 0)
            return std::nullopt;
        deck(p) = {true, false, 0, std::int64_t{tenths} * 100 - playShortMs};
        return -1;
    }
    bool startPlayer(int p) override {
        Deck& d = deck(p);
        if (!d.loaded)
            return false;
        d.started = true;
        d.startMs = clock_.monotonicMs();
        return true;
    }
    void closePlayer(int p) override { deck(p) = {}; }
    bool playing(int p) const override {
        const Deck& d = deck(p);
        return d.started && elapsed(d) < d.lengthMs;
    }
    std::int64_t msToEndPoint(int p) const override {
        const Deck& d = deck(p);
        return d.loaded ? std::max<std::int64_t>(0, d.lengthMs - elapsed(d)) : 0;
    }
    void playOut(int p, int ms) override {
        Deck& d = deck(p);
        if (d.started)
            d.lengthMs = std::min(d.lengthMs, elapsed(d) + ms);
    }
    bool showDeck(int) override { return true; }
    void showTimes(int, std::int32_t, std::int32_t) override {}

private:
    struct Deck {
        bool loaded = false;
        bool started = false;
        std::int64_t startMs = 0;
        std::int64_t lengthMs = 0;
    };
    Deck& deck(int p) { return decks_.at(static_cast<std::size_t>(p)); }
    const Deck& deck(int p) const { return decks_.at(static_cast<std::size_t>(p)); }
    std::int64_t elapsed(const Deck& d) const {
        return d.started ? clock_.monotonicMs() - d.startMs : 0;
    }
    const platform::Clock& clock_;
    std::array<Deck, 4> decks_{};
};

struct DayStation {
    static constexpr int kCarts = 100;
    static constexpr int kEventsPerHour = 20; // 20 × 3:00.0 fills the hour

    // The clock starts ten seconds before the day: Monday 9 March 2026 23:59:50.
    DayStation()
        : s(platform::SimulatedClock::localDateTime(2026, 3, 9, 23, 59, 50)), decks(s.clock),
          store(s.dataRoot(), *s.log, s.dialogs, s.clock), air(s.dataRoot(), *s.log),
          history(setupFolder(), *s.log), categories(testsupport::StationScenario::kLibrarySize),
          picks(s.directory, categories, history, separation, s.random, s.clock),
          hourTest(*s.checker, s.librarySettings, air, store, *s.log, s.dialogs, s.clock) {
        fs::create_directories(setupFolder());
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
        s.scanLibrary();

        // Every hour of Tuesday and the first of Wednesday automated, 20 songs each.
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

        // The engine on the simulated decks, the clock side wired in.
        s.rebuildEngine(decks);
        s.tmrClock->setEnabled(false); // the main clock below takes over its task
        s.engine->settings.airProtect = true;
        link = std::make_unique<automation::ClockEngineLink>(*s.engine);
        timed = std::make_unique<automation::TimedEvents>(
            s.playList, *s.startTimes, *link, *s.checker, *s.rotations, s.librarySettings, air,
            time, *s.log, s.dialogs, s.clock, s.random);
        loader = std::make_unique<automation::HourLoader>(
            s.station.WeekSchedule, s.playList, store, hourTest, *s.checker, picks, categories, air,
            *link, *timed, *s.log, s.dialogs, s.clock, s.clock, s.dataRoot());
        loader->airProtect = true;
        clock = std::make_unique<automation::ClockTimers>(*loader, *timed, *link, air, time, *s.log,
                                                          s.clock, s.clock, setupFolder());
        clock->musicHistory = &history;
        automation::connectClock(*s.engine, *loader, *timed, *clock, air, time);
        clock->tasks.TestForAndSetupAirSchedHour = [this] {
            air.TestForAndSetupAirSchedHour(s.clock.localTime(), satellite, false);
        };
    }
    ~DayStation() {
        clock.reset();
        loader.reset();
        timed.reset();
        s.engine.reset();
    }

    fs::path setupFolder() const { return s.dataRoot() / "KestraneSetup"; }

    // Power-up has started the main clock; once the start-up tick has run, the operator starts
    // automation.
    void start() {
        clock->startMainClock();
        s.advance(200);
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
    SimulatedDecks decks;
    schedules::WeekScheduleStore store;
    schedules::AirSchedule air;
    automation::MusicHistory history;
    automation::SeparationSettings separation;
    automation::MusicCategoryDirectory categories;
    automation::CategoryPicks picks;
    automation::SystemTime time;
    schedules::SatelliteState satellite;
    schedules::HourTest hourTest;
    std::unique_ptr<automation::ClockEngineLink> link;
    std::unique_ptr<automation::TimedEvents> timed;
    std::unique_ptr<automation::HourLoader> loader;
    std::unique_ptr<automation::ClockTimers> clock;
    std::vector<std::string> scheduled; // Tuesday's carts in schedule order
};

} // namespace daytest

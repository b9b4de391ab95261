#pragma once

#include "main/schedules/SchedRecord.h"
#include "main/schedules/WeekScheduleStore.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrane::library {
class CartChecker;
}
namespace kestrane::links {
class EventLog;
}
namespace kestrane::playback {
class PlayList;
}
namespace kestrane::schedules {
class AirSchedule;
class HourTest;
} // namespace kestrane::schedules
namespace platform {
class Clock;
class Dialogs;
class Timer;
class TimerService;
} // namespace platform

namespace kestrane::automation {

class AutomationSignals;
class CategoryPicks;
class EngineAccess;
class MusicCategoryDirectory;
class TimedEvents;

// The two hours the protected automation start loads: positions 1..100 the current hour,
// 101..200 the next (index 0 unused).
using TwoHourArray = std::array<schedules::SchedRecord, 2 * schedules::kHourEvents + 1>;

// The schedule grid's start-time pass.
class ScheduleStartTimes {
public:
    virtual ~ScheduleStartTimes() = default;
    // The start-time pass over the positions of one hour of the week (hour 1..24 counts the
    // hour that begins at hour - 1), writing each event's startTenths.
    virtual void FindKN4SchedStartTimes(schedules::HourSchedArray& positions, int hour) = 0;
    // The same over positions 1..100 of the two-hour buffer.
    virtual void FindKN4SchedStartTimesForTwoHourArray(TwoHourArray& buffer, int day, int hour) = 0;
};

// Loads hours of the week schedule into the on-air play list: the hourly load of the next
// hour, the loads at automation start, and the conversion of one schedule event into a slot.
// Every load reads the week that is on air (the data root's own week file): the schedule grid's
// week in memory is neither reloaded (its unsaved edits stay for the grid's Save) nor put on the
// air before it is saved, and a future week the grid has open never airs. The loader keeps the
// file's bytes as last read (a failed read leaves them) and makes records only of the hours a
// load takes, each compacted by `compaction` as the grid's week is.
class HourLoader {
public:
    // `week` is the grid's week, which only scheduleAdd() reads.
    HourLoader(schedules::WeekSchedule& week, playback::PlayList& playList,
               schedules::WeekCompaction& compaction, schedules::HourTest& hourTest,
               library::CartChecker& checker, CategoryPicks& picks,
               MusicCategoryDirectory& categories, const schedules::AirSchedule& air,
               EngineAccess& engine, const TimedEvents& timedEvents, ScheduleStartTimes& startTimes,
               AutomationSignals& effects, links::EventLog& log, platform::Dialogs& dialogs,
               const platform::Clock& clock, platform::TimerService& timers,
               std::filesystem::path dataRoot);
    ~HourLoader();
    HourLoader(const HourLoader&) = delete;
    HourLoader& operator=(const HourLoader&) = delete;

    // On Air Protection (marker "AirProtect" in the setup folder): hours pass the hour test.
    bool airProtect = false;
    // The test marker: a failed skip of past events is also shown.
    bool testOn = false;

    // --- shared with the clock's trigger ---------------------------------------------------
    bool topOfHourPending = false; // the next appended event is the first of an hour
    bool hourLoadPending = false;  // the hour changed; the load is due at hourLoadSecond
    int hourLoadSecond = 20;
    bool autoHourLoadRunning = false;
    // A failed reread of the week file asks for the load again 10 s later on a timer of its
    // own, which sets hourLoadPending and this flag: the retry is due at any second.
    bool hourLoadRetryDue = false;
    std::int32_t autoStartLoadTime = 0; // tenths since midnight of the last start load

    // The clock saw a new hour: the load second returns to 20 and a retry of the last hour's
    // failed load is dropped (the new hour's load takes its place).
    void newHour();

    // `FindHour`: the week slot of position 1 of the current hour.
    int FindHour() const;

    // `scheduleAdd`: appends WeekSchedule[slot] of the grid's week (the grid's "Air" button).
    // `scheduleAdd2011`: appends a copy of a record (the protected loads; a SONG category
    // without songs is skipped). Each returns whether a slot was appended.
    bool scheduleAdd(int slot);
    bool scheduleAdd2011(const schedules::SchedRecord& record);

    // Hourly load of hour n relative to the current hour (2 = the next).
    void LoadSchedToPlaylist(int n);
    void LoadSchedToPlaylist2011(int n);
    // Automation-start loads; `mode` "CURRENT" skips the events already past, "START" loads the
    // current hour from its first event. Always 1.
    std::uint8_t Load_KN4_Sched();
    std::uint8_t Load_KN4_Sched2011(std::string_view mode);

    playback::PlayList& playList() const { return list_; }

    // The retry timer (10 s) runs.
    bool retryArmed() const;

private:
    bool append(const schedules::SchedRecord& record, bool testCategory);
    // The on-air week file read again; false when the read failed (the week last read stays).
    bool reloadOnAirWeek();
    // One hour (day 1..7, hour 0..23) of the on-air week last read, compacted.
    void onAirHour(schedules::HourSchedArray& buffer, int day, int hour) const;
    void loadHour(int n, bool protectedLoad);
    void startTimeUnreadable();
    void loadFailed();
    void afterLoad(int n);
    void redraw();
    bool skipPast(std::int32_t startTenths, bool timed, std::int32_t limit) const;
    std::int32_t playingRemaining();

    schedules::WeekSchedule& week_;
    playback::PlayList& list_;
    schedules::HourTest& hourTest_;
    library::CartChecker& checker_;
    CategoryPicks& picks_;
    MusicCategoryDirectory& categories_;
    const schedules::AirSchedule& air_;
    EngineAccess& engine_;
    ScheduleStartTimes& startTimes_;
    AutomationSignals& effects_;
    const TimedEvents& timedEvents_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    std::filesystem::path dataRoot_;
    schedules::WeekCompaction& compaction_;
    schedules::WeekScheduleStore onAirStore_;
    // The on-air week file's records as last read; empty before a read found a file (a blank
    // week).
    std::string onAirBytes_;
    // Hours of that week (by the file record of their position 1) the start-time pass of an
    // automation start has written to since it was read: a later load that finds no readable
    // file reads them as written, as it would the rest of the week last read.
    std::map<int, schedules::HourSchedArray> onAirWritten_;
    std::unique_ptr<platform::Timer> retryTimer_;
};

} // namespace kestrane::automation

#pragma once

#include "main/schedules/SchedRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrane::library {
class CartChecker;
struct LibrarySettings;
} // namespace kestrane::library
namespace kestrane::links {
class EventLog;
}
namespace platform {
class Clock;
class Dialogs;
} // namespace platform

namespace kestrane::schedules {

class AirSchedule;
class WeekScheduleStore;

// What one run of the hour test found.
struct HourTestResult {
    bool changed = false; // an event was cleared, removed or moved
    int cleared = 0;      // events cleared or removed
    std::string report;   // the operator's report (mode "TEST")
};

// The hour test of On Air Protection: before an hour goes to the play list, events that would
// fail on the air (carts missing from the library, out of date, breaks that do not belong to the
// hour's type, empty breaks) are taken out, a timed first event of midnight is moved before it,
// and each change is logged.
class HourTest {
public:
    HourTest(library::CartChecker& checker, const library::LibrarySettings& settings,
             const AirSchedule& air, const WeekScheduleStore& store, links::EventLog& log,
             platform::Dialogs& dialogs, const platform::Clock& clock);

    // `TestOneHourSchedulearray`. Mode "TEST" (any case) re-reads the hour (day 1..7, hour
    // 0..23) from the week file the store loads and saves (the grid's) into `buffer`, reports
    // what a load would change and changes nothing; any other mode corrects `buffer` and logs
    // every change.
    HourTestResult TestOneHourSchedulearray(std::string_view mode, HourSchedArray& buffer, int day,
                                            int hour);

private:
    // One run over one hour: its look-ups, the events kept so far and what was changed.
    struct Run;

    // The day number the start and kill dates are tested against: today for a load, the
    // hour's next airing for a report.
    int airDayOf(bool nextAiring, int day, int hour) const;
    // Finds what each position of the hour names: nothing, a special event, a library file,
    // a rotation with a member in the library, or a cart that does not exist.
    void findHourEvents(Run& run, const HourSchedArray& buffer) const;
    bool hasRotationMember(Run& run, const std::string& key) const;
    // First pass, one position: cleared when it would fail on the air, else kept (a timed
    // first event of midnight moved before it).
    void checkEvent(Run& run, const HourSchedArray& buffer, int position);
    // Why the event at `position` may not air; nullopt when it may.
    std::optional<std::string> reasonToClear(const Run& run, const HourSchedArray& buffer,
                                             int position) const;
    // Second pass: a break directly followed by another break is empty and goes.
    void removeEmptyBreaks(Run& run);
    void clearEvent(Run& run, int line, const std::string& cart, const std::string& reason);
    void changeEvent(Run& run, const SchedRecord& record, const std::string& reason);
    void logChange(Run& run, const std::string& code, const std::string& title,
                   const std::string& reason);
    // The corrected hour replaces the buffer and the log's block of changes is closed.
    void endHour(Run& run, HourSchedArray& buffer);
    // Report mode: the operator sees the lines of both passes, or that nothing would change.
    void writeReport(Run& run);

    library::CartChecker& checker_;
    const library::LibrarySettings& settings_;
    const AirSchedule& air_;
    const WeekScheduleStore& store_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
};

} // namespace kestrane::schedules

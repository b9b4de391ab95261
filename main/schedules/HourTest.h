#pragma once

#include "main/schedules/SchedRecord.h"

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
    // 0..23) from the on-air week file into `buffer`, reports what a load would change and
    // changes nothing; any other mode corrects `buffer` and logs every change.
    HourTestResult TestOneHourSchedulearray(std::string_view mode, HourSchedArray& buffer, int day,
                                            int hour);

private:
    library::CartChecker& checker_;
    const library::LibrarySettings& settings_;
    const AirSchedule& air_;
    const WeekScheduleStore& store_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
};

} // namespace kestrane::schedules

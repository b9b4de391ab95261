#pragma once

#include "main/schedules/SchedRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrane::schedules {

// The segue overlap between two events, as the on-air play list computes it: an event that
// begins with `intro` starts this many tenths before the end of one that ends with `extro`.
class SegueOverlap {
public:
    virtual ~SegueOverlap() = default;
    virtual std::int32_t Compare(std::string_view intro, std::string_view extro) const = 0;
};

// The start-time pass over the events of one hour (`hour` 1..24, clock hour hour - 1), from
// the first position on while the next position is used: an untimed first event starts at
// the hour's beginning, a timed event ("T") at its own startTenths, every other untimed event
// at the end of the one before less their segue overlap. Each event's startTenths, endTenths
// (below 864000) and startText are written. Returns the hour's running time in tenths, from
// the first start to the last end (a day is added when that is not positive); 0 for an hour
// without events.
std::int32_t findHourStartTimes(std::span<SchedRecord> positions, int hour,
                                const SegueOverlap& overlap);

// `FindKN4SchedStartTimes`: the pass over hour `hour` (1..24) of `day` (1..7) of the week.
std::int32_t FindKN4SchedStartTimes(WeekSchedule& week, int day, int hour,
                                    const SegueOverlap& overlap);

// The running time as "hh:mm:ss.t" (`schedHourTotalTime`).
std::string hourTotalTimeText(std::int32_t tenths);

} // namespace kestrane::schedules

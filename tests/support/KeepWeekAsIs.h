#pragma once

#include "main/schedules/WeekScheduleStore.h"

namespace testsupport {

// The week kept as it is, gaps and all: for tests of one class that look at a week as written.
class KeepWeekAsIs final : public kestrane::schedules::WeekCompaction {
public:
    void compact(kestrane::schedules::WeekSchedule&) override {}
    void compactHour(kestrane::schedules::HourSchedArray&) override {}
};

} // namespace testsupport

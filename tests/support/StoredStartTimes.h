#pragma once

#include "main/automation/HourLoader.h"

namespace testsupport {

// The hour loads' start-time pass where a test builds no schedule grid: the start times stored
// with the week are used as they are.
class StoredStartTimes final : public kestrane::automation::ScheduleStartTimes {
public:
    void FindKN4SchedStartTimes(kestrane::schedules::HourSchedArray&, int) override {}
    void FindKN4SchedStartTimesForTwoHourArray(kestrane::automation::TwoHourArray&, int,
                                               int) override {}
};

} // namespace testsupport

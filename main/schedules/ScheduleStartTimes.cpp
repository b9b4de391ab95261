#include "main/schedules/ScheduleStartTimes.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <vector>

namespace kestrane::schedules {

namespace {

constexpr std::int32_t kDayTenths = 864000;

// A run time "mm:ss.t" in tenths; a run time that cannot be read counts as none, so one bad
// field cannot throw every later start of the hour into the past.
std::int32_t runTenths(const SchedRecord& r) {
    const std::int32_t t = common::RunTimeToTenths("00:" + platform::trim(r.runTime.str()));
    return t < 0 ? 0 : t;
}

// The set start of a timed event; nullopt when the event is untimed or its start cannot be
// read (it is then timed like an untimed one).
std::optional<std::int32_t> timedStart(const SchedRecord& r) {
    if (platform::trim(r.timedFlag.str()) != "T")
        return std::nullopt;
    return platform::parseWholeNumber(r.startTenths.str());
}

} // namespace

std::int32_t findHourStartTimes(std::span<SchedRecord> positions, int hour,
                                const SegueOverlap& overlap) {
    if (positions.empty() || positions[0].isFree())
        return 0;
    std::int32_t firstStart = 0;
    std::int32_t end = 0;
    for (std::size_t p = 0; p < positions.size(); ++p) {
        SchedRecord& r = positions[p];
        if (p > 0 && r.isFree())
            break;
        std::int32_t start = 0;
        if (const auto set = timedStart(r))
            start = *set;
        else if (p == 0)
            start = (hour - 1) * kHourTenths;
        else
            start = end - overlap.Compare(platform::trim(r.intro.str()),
                                          platform::trim(positions[p - 1].extro.str()));
        end = start + runTenths(r);
        if (end > kDayTenths)
            end -= kDayTenths;
        if (p == 0)
            firstStart = start;
        r.startTenths = std::to_string(start);
        r.endTenths = std::to_string(end);
        r.startText = common::TenthsToRunTime(start);
    }
    std::int32_t total = end - firstStart;
    if (total <= 0)
        total += kDayTenths;
    return total;
}

std::int32_t FindKN4SchedStartTimes(WeekSchedule& week, int day, int hour,
                                    const SegueOverlap& overlap) {
    if (day < 1 || day > kSchedDays || hour < 1 || hour > kSchedHours)
        return 0;
    std::vector<SchedRecord> positions(kHourEvents);
    for (int n = 1; n <= kHourEvents; ++n)
        positions[static_cast<std::size_t>(n - 1)] = week.at(day, hour - 1, n);
    const std::int32_t total = findHourStartTimes(positions, hour, overlap);
    for (int n = 1; n <= kHourEvents; ++n)
        week.at(day, hour - 1, n) = positions[static_cast<std::size_t>(n - 1)];
    return total;
}

std::string hourTotalTimeText(std::int32_t tenths) {
    return common::TenthsToRunTime(tenths);
}

} // namespace kestrane::schedules

/*
 * Sets the shifted clock by turning a wanted local time into a change of offset_, which now() adds
 * to the base clock's time.
 */
#include "platform/ShiftedClock.h"

#include <ctime>

namespace platform {

bool ShiftedClock::setLocalTime(const CivilTime& local) {
    using namespace std::chrono;
    if (local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59 ||
        local.second < 0 || local.second > 59 || local.month < 1 || local.month > 12 ||
        local.day < 1 || local.day > 31)
        return false;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return false;
    const auto current = now();
    const auto ms = duration_cast<milliseconds>(current.time_since_epoch()).count() % 1000;
    // Civil time carries whole seconds, so the running milliseconds are kept. Before 1970 the
    // remainder is negative: -250 becomes 750.
    const auto target = system_clock::from_time_t(t) + milliseconds(ms < 0 ? ms + 1000 : ms);
    // now() already holds the old offset, so the difference is added to it.
    offset_ += duration_cast<milliseconds>(target - current);
    return true;
}

} // namespace platform

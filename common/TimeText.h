#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>

// Time texts of the station: tenths of a second as "hh:mm:ss.t". Run times "mm:ss.t" and
// intro/extro "ss.t" are converted by putting "00:" or "00:00:" in front.
namespace common {

// Ten-character "hh:mm:ss.t" to tenths; -1 when any figure position holds no figure (a text
// shorter than ten characters included). Separators are not checked; nothing after position
// 10 counts; minutes and seconds are not range-checked.
std::int32_t RunTimeToTenths(std::string_view text);

// Tenths to "hh:mm:ss.t"; a negative value prints as "00:00:00.0"; hours are not wrapped and
// keep all their figures from 100 up.
std::string TenthsToRunTime(std::int32_t tenths);

// The PC's short date and long time, as the station PCs show them ("12/8/2005",
// "10:19:45 AM").
std::string pcShortDate(const platform::CivilTime& t);
std::string pcLongTime(const platform::CivilTime& t);

} // namespace common

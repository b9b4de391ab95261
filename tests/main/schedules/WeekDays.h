#pragma once

// The day numbers of the week schedule (1 = Sunday .. 7 = Saturday), as the tests name them.
namespace weekdays {

inline constexpr int kSunday = 1;
inline constexpr int kMonday = 2;
inline constexpr int kTuesday = 3;
inline constexpr int kWednesday = 4;
inline constexpr int kThursday = 5;
inline constexpr int kFriday = 6;
inline constexpr int kSaturday = 7;

} // namespace weekdays

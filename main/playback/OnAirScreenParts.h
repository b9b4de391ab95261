#pragma once

#include "common/TimeText.h"
#include "platform/Text.h"

#include <cstdint>
#include <string>

// What the source files of the on-air screen share: the preview's length and the time texts of
// the six lines and the list's rows.
namespace kestrane::playback {

// A preview plays the first or the last five seconds of a cart; the last five start this far
// before its end.
inline constexpr std::int64_t kCueEndMs = 5000;
inline constexpr std::int32_t kPreviewTenths = 50;

// Tenths as "mm:ss.t", the hours left off; a negative value as "00:00.0".
inline std::string mmsst(std::int32_t tenths) {
    return common::TenthsToRunTime(tenths).substr(3);
}
// A line's time label read as mm:ss.t; -1 when unreadable.
inline std::int32_t labelTenths(const std::string& text) {
    return common::RunTimeToTenths("00:" + platform::trim(text));
}

} // namespace kestrane::playback

#pragma once

#include "common/FixedText.h"

#include <cstdint>

namespace kestrane::recording {

// `trrecord`: one event of the timed-record list in memory. A blank record (day 0) is never due.
struct trrecord {
    std::int32_t day = 0; // 1 Sunday .. 7 Saturday; 0 blank
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    // 0 timed, 1 closure, 2 timed with audio, 3 closure with audio.
    std::int32_t trigger = 0;
    std::int32_t source = 0; // record-switcher source, 0 off, 1..16
    std::int32_t length = 0; // seconds
    common::FixedText<8> cart;
    common::FixedText<26> title;
    common::FixedText<1> type;

    bool blank() const { return day == 0; }
    // Start in seconds of the day.
    std::int32_t startSecond() const { return hour * 3600 + minute * 60 + second; }
    friend bool operator==(const trrecord&, const trrecord&) = default;
};

inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kSecondsPerWeek = 7 * kSecondsPerDay;

} // namespace kestrane::recording

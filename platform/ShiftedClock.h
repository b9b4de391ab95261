#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace platform {

// The program's own clock: another clock's time moved by an offset that the program sets (the
// test mode's clock shift). Only the program's civil time moves; the system clock and the
// monotonic count are never touched.
class ShiftedClock final : public Clock {
public:
    explicit ShiftedClock(const Clock& base) : base_(base) {}

    std::chrono::system_clock::time_point now() const override { return base_.now() + offset_; }
    std::int64_t monotonicMs() const override { return base_.monotonicMs(); }

    // Moves the civil time so that it reads `local` now (the date, hour, minute and second of
    // `local`; the milliseconds run on). False, and nothing moved, for a time that does not
    // exist (a minute or second out of range).
    bool setLocalTime(const CivilTime& local);
    std::chrono::milliseconds offset() const { return offset_; }

private:
    const Clock& base_;
    std::chrono::milliseconds offset_{0};
};

} // namespace platform

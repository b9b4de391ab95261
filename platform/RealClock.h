#pragma once

#include "platform/Clock.h"

namespace platform {

// The machine's clocks: civil time from the system clock (it follows time syncs and
// daylight-saving changes), elapsed time from the steady clock (never jumps).
class RealClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::now();
    }
    std::int64_t monotonicMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace platform

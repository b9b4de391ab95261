#pragma once

// Stand-ins for the event log's surroundings in tests that build the log without the station:
// a cart lookup without the library's path repair, and the clock's time without the
// system-time timer and automation.

#include "main/library/DirectoryInfo.h"
#include "main/links/EventLogService.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <string>

namespace testsupport {

// Walks row 1 of a directory in order, comparing trimmed, upper-cased cart numbers.
class InOrderCartLookup final : public kestrane::links::CartFinder {
public:
    explicit InOrderCartLookup(const kestrane::library::Directory& directory)
        : directory_(directory) {}
    const kestrane::library::DirectoryInfo* findCart(const std::string& cart) override {
        const std::string wanted = platform::toUpperAscii(platform::trim(cart));
        for (int i = 1; i <= directory_.DirectoryCount && directory_.validIndex(i); ++i) {
            const auto& e = directory_[i];
            if (platform::toUpperAscii(platform::trim(e.Cart.str())) == wanted)
                return &e;
        }
        return nullptr;
    }

private:
    const kestrane::library::Directory& directory_;
};

// The clock's local time with its tenths figure, and no log time.
class ClockLogTimes final : public kestrane::links::LogTimes {
public:
    explicit ClockLogTimes(const platform::Clock& clock) : clock_(clock) {}
    std::string sysTimeText() const override { return kestrane::links::clockSysTimeText(clock_); }
    std::string nowPlayingLogTime() const override { return {}; }

private:
    const platform::Clock& clock_;
};

} // namespace testsupport

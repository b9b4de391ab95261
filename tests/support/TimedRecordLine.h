#pragma once

// The timed-record list's line of a record, as "Add" writes the line of the controls holding
// its values: for the tests and the fuzzer that read a line back and compare the records.

#include "main/recording/TimedRecordList.h"
#include "platform/Text.h"

#include <string>

namespace testsupport {

inline std::string lineOfRecord(const kestrane::recording::trrecord& r) {
    using namespace kestrane::recording;
    EventEntry e;
    e.day = r.day >= 1 && r.day <= 7 ? kDayEntries[static_cast<std::size_t>(r.day - 1)] : "";
    e.hour = platform::twoFigures(r.hour);
    e.minute = platform::twoFigures(r.minute);
    e.second = platform::twoFigures(r.second);
    e.source = platform::twoFigures(r.source);
    e.trigger = r.trigger >= 0 && r.trigger <= 3
                    ? kTriggerEntries[static_cast<std::size_t>(r.trigger)]
                    : std::to_string(r.trigger);
    e.length = platform::twoFigures(r.length / 60) + ":" + platform::twoFigures(r.length % 60);
    e.cart = r.cart.str();
    e.title = r.title.str();
    e.type = r.type.str();
    return TRentryToLine(e);
}

} // namespace testsupport

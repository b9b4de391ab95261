#include "platform/Clock.h"

#include <ctime>

namespace platform {

CivilTime Clock::toLocal(std::chrono::system_clock::time_point tp) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    long rem = static_cast<long>(ms % 1000);
    if (rem < 0) {
        rem += 1000;
        --secs;
    }
    // The station asks for the time of day many times a second; the broken-down time of one
    // second is worked out once (each thread keeps its own).
    thread_local std::time_t cachedSecs = 0;
    thread_local std::tm cachedTm{};
    thread_local bool cached = false;
    if (!cached || cachedSecs != secs) {
        localtime_r(&secs, &cachedTm);
        cachedSecs = secs;
        cached = true;
    }
    const std::tm& tm = cachedTm;
    CivilTime c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    c.millisecond = static_cast<int>(rem);
    c.dayOfWeek = tm.tm_wday + 1;
    c.daylightSaving = tm.tm_isdst > 0;
    return c;
}

CivilTime Clock::localTime() const {
    return toLocal(now());
}

std::int64_t Clock::nextSecondMs() const {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    // Seconds start at whole multiples of 1000 ms of the civil count in every time zone.
    const std::int64_t intoSecond = ((ms % 1000) + 1000) % 1000;
    return monotonicMs() + (1000 - intoSecond);
}

} // namespace platform

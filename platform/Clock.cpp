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

std::optional<std::chrono::system_clock::time_point> Clock::fromLocal(const CivilTime& local) {
    if (local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59 ||
        local.second < 0 || local.second > 59 || local.month < 1 || local.month > 12 ||
        local.day < 1 || local.day > 31 || local.millisecond < 0 || local.millisecond > 999)
        return std::nullopt;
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
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t) + std::chrono::milliseconds(local.millisecond);
}

namespace {
std::int64_t msOf(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
} // namespace

std::int64_t nextSecondMs(std::chrono::system_clock::time_point civil, std::int64_t monotonicMs) {
    // Seconds start at whole multiples of 1000 ms of the civil count in every time zone (the
    // program's own clock shift moves it by whole seconds).
    const std::int64_t intoSecond = ((msOf(civil) % 1000) + 1000) % 1000;
    return monotonicMs + (1000 - intoSecond);
}

std::int64_t TimerService::nextSecondMs() const {
    return platform::nextSecondMs(std::chrono::system_clock::now(),
                                  std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
}

} // namespace platform

#include "common/TimeText.h"

#include <cstdio>

namespace common {

std::int32_t RunTimeToTenths(std::string_view text) {
    if (text.size() < 10)
        return -1;
    static constexpr int kPositions[7] = {0, 1, 3, 4, 6, 7, 9};
    static constexpr std::int32_t kWeights[7] = {360000, 36000, 6000, 600, 100, 10, 1};
    std::int32_t total = 0;
    for (int i = 0; i < 7; ++i) {
        const char c = text[kPositions[i]];
        if (c < '0' || c > '9')
            return -1;
        total += kWeights[i] * (c - '0');
    }
    return total;
}

std::string TenthsToRunTime(std::int32_t tenths) {
    const std::int32_t n = tenths < 0 ? 0 : tenths;
    char buf[32];
    const int len = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%d", n / 36000,
                                  (n % 36000) / 600, (n % 600) / 10, n % 10);
    if (len <= 0)
        return "00:00:00.0";
    return std::string(buf, static_cast<std::size_t>(len));
}

std::string pcShortDate(const platform::CivilTime& t) {
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year);
}

std::string pcLongTime(const platform::CivilTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ":%02d:%02d", ((t.minute % 100) + 100) % 100,
                  ((t.second % 100) + 100) % 100);
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return std::to_string(h12) + buf + (t.hour < 12 ? " AM" : " PM");
}

} // namespace common

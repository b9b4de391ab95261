#include "common/TimeText.h"

#include <charconv>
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
    // Written figure by figure: the players' read-outs and the start-time search turn tenths
    // into text hundreds of times a second while the station plays, and the text fits a
    // string's own storage (hours of more than two figures aside).
    const std::int32_t n = tenths < 0 ? 0 : tenths;
    const std::int32_t hours = n / 36000;
    std::string out;
    if (hours < 10)
        out.push_back('0');
    char figures[12];
    out.append(figures, std::to_chars(figures, figures + sizeof figures, hours).ptr);
    const auto two = [&out](std::int32_t v) {
        out.push_back(static_cast<char>('0' + v / 10));
        out.push_back(static_cast<char>('0' + v % 10));
    };
    out.push_back(':');
    two((n % 36000) / 600);
    out.push_back(':');
    two((n % 600) / 10);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + n % 10));
    return out;
}

std::string pcShortDate(const platform::CivilTime& t) {
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year);
}

std::string pcLongTime(const platform::CivilTime& t) {
    char buf[32];
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, ((t.minute % 100) + 100) % 100,
                  ((t.second % 100) + 100) % 100, t.hour < 12 ? "AM" : "PM");
    return buf;
}

} // namespace common

/*
 * Picks one numbered field out of a file name in which a '+' closes each field.
 * DirectoryExtraction drops the extension and takes the text before the n-th '+'; fields 7 and 8
 * then become day numbers through dayNumberText, field 10 is cut up by copyChars, and the others
 * come back as written. No state is kept between calls.
 */
#include "main/playback/DirectoryExtraction.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace kestrane::playback {

namespace {

// Characters [from, from + count) counted from 1, cut at the end of the text.
std::string copyChars(const std::string& s, std::size_t from, std::size_t count) {
    // substr throws for a start past the end, and 0 - 1 would wrap.
    if (from < 1 || from > s.size())
        return {};
    return s.substr(from - 1, count);
}

bool parseNumber(const std::string& s, int& out) {
    // Four figures at most keep v within 9999; on failure out is untouched.
    if (s.empty() || s.size() > 4)
        return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Month/day/year, as the station PC's date format has it. A two-figure year is taken as
// 1950-2049.
std::string dayNumberText(const std::string& field) {
    std::vector<std::string> parts(1);
    for (char c : field) {
        if (c == '_')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    int m = 0, d = 0, y = 0;
    if (parts.size() != 3 || !parseNumber(parts[0], m) || !parseNumber(parts[1], d) ||
        !parseNumber(parts[2], y))
        return {};
    // The length decides, not the value: "49" gives 2049, "50" gives 1950, "0049" stays 49.
    if (parts[2].size() <= 2)
        y += y < 50 ? 2000 : 1900;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             day{static_cast<unsigned>(d)}};
    if (!ymd.ok())
        return {};
    // Day 0 is 30 December 1899; 1 January 1970 is day 25569.
    const auto days = sys_days(ymd).time_since_epoch().count() + 25569;
    return std::to_string(days);
}

} // namespace

std::string DirectoryExtraction(const std::string& name, int n) {
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);

    int count = 0;
    std::size_t fieldStart = 0;
    bool found = false;
    std::string field;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (base[i] != '+')
            continue;
        ++count;
        if (count == n) {
            field = base.substr(fieldStart, i - fieldStart);
            found = true;
            break;
        }
        fieldStart = i + 1;
    }

    // Text after the last '+' is no field: "A+B.wav" with n = 2 gives the whole "A+B".
    if (!found)
        return n == 2 ? base : std::string();
    if (n == 7 || n == 8)
        return dayNumberText(field);
    // "03_25_4" becomes "03:25.4"; characters 3 and 6 are dropped whatever they are.
    if (n == 10)
        return copyChars(field, 1, 2) + ":" + copyChars(field, 4, 2) + "." + copyChars(field, 7, 1);
    return field;
}

} // namespace kestrane::playback

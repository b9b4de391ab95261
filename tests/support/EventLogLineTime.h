#pragma once

// The time of day on a line of the event log ("PCLog.kst"):
// " T CODE     TITLE... 0000 - MM DD YY HH MM SS -- -- -- 00 00".

#include <cctype>
#include <optional>
#include <string>

namespace testsupport {

// Seconds of the day the line carries; nullopt when the line has no such time.
inline std::optional<int> eventLineSecondOfDay(const std::string& line) {
    // " - " and six two-figure fields separated by blanks, then " --".
    for (std::size_t at = line.find(" - "); at != std::string::npos;
         at = line.find(" - ", at + 1)) {
        const std::size_t from = at + 3;
        if (from + 17 + 3 > line.size())
            return std::nullopt;
        int fields[6];
        bool ok = true;
        for (int i = 0; i < 6 && ok; ++i) {
            const std::size_t p = from + static_cast<std::size_t>(i) * 3;
            const unsigned char a = static_cast<unsigned char>(line[p]);
            const unsigned char b = static_cast<unsigned char>(line[p + 1]);
            ok = std::isdigit(a) && std::isdigit(b) && (i == 5 || line[p + 2] == ' ');
            fields[i] = (a - '0') * 10 + (b - '0');
        }
        if (ok && line.compare(from + 17, 3, " --") == 0)
            return fields[3] * 3600 + fields[4] * 60 + fields[5];
    }
    return std::nullopt;
}

} // namespace testsupport

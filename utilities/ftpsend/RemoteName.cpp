/*
 * Builds the upload name in two passes, so the filter also covers the typed part: "1/5/2027" and
 * "Ann K:1" give "1-5-2027_Ann_K-1.exe".
 */
#include "utilities/ftpsend/RemoteName.h"

namespace kestrane::ftpsend {

std::string usShortDate(const platform::CivilTime& date) {
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
           std::to_string(date.year);
}

std::string remoteFileName(std::string_view shortDate, std::string_view typedName) {
    std::string name;
    for (const char c : shortDate)
        name.push_back(c == '/' ? '-' : c);
    name.push_back('_');
    for (const char c : typedName)
        name.push_back(c == ' ' ? '_' : c);
    name += ".exe";

    static constexpr std::string_view kReplaced = "\"*/:<>?\\^|";
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, bytes above 0x7F are negative and would be dropped as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            continue;
        out.push_back(kReplaced.find(c) != std::string_view::npos ? '-' : c);
    }
    return out;
}

} // namespace kestrane::ftpsend

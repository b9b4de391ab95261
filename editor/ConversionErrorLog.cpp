#include "editor/ConversionErrorLog.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <fstream>
#include <iostream>

namespace halvex {

void ConversionErrorLog::logConversionError(const std::string& message) {
    const auto now = clock_.localTime();
    const std::string when = common::pcShortDate(now) + " " + common::pcLongTime(now);
    lines_.push_back(platform::padChars(when, 25) + "... " + message + "... " +
                     file_.filename().string());
    std::cerr << "Halvex: " << lines_.back() << '\n';
}

bool ConversionErrorLog::saveTo(const std::filesystem::path& file, std::string* error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines_)
        out << line << "\r\n";
    out.close();
    if (!out) {
        if (error)
            *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace halvex

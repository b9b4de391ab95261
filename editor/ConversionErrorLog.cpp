/*
 * Builds time-stamped log lines in memory, echoes each to standard error as it comes, and writes
 * the collected lines to a file on request.
 */
#include "editor/ConversionErrorLog.h"

#include "common/TimeText.h"
#include "platform/Text.h"

#include <exception>
#include <fstream>
#include <iostream>

namespace halvex {

void ConversionErrorLog::logConversionError(const std::string& message) {
    std::string line;
    try {
        const auto now = clock_.localTime();
        // A stamp like "12/8/2005 10:19:45 AM" has 21 characters, so padding adds four.
        const std::string when = common::pcShortDate(now) + " " + common::pcLongTime(now);
        line = platform::padChars(when, 25) + "... " + message + "... " + file_.filename().string();
    } catch (const std::exception&) {
        // No room to build the line: the failure still shows in the log.
        line = "Error creating log line";
    }
    lines_.push_back(std::move(line));
    std::cerr << "Halvex: " << lines_.back() << '\n';
}

bool ConversionErrorLog::saveTo(const std::filesystem::path& file, std::string* error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines_)
        out << line << "\r\n";
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end.
    out.close();
    if (!out) {
        if (error)
            *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace halvex

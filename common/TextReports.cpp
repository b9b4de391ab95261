/*
 * Settles the name of a text report and writes its lines, turning a failure into a message for the
 * operator.
 */
#include "common/TextReports.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace common {

std::string withTextExtension(const std::string& chosen) {
    const std::string lower = platform::toLowerAscii(chosen);
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".txt") == 0)
        return chosen;
    return chosen + ".txt";
}

std::string saveReportLines(const std::filesystem::path& file,
                            const std::vector<std::string>& lines) {
    // With ec passed, create_directories reports a failure without throwing; a folder still
    // missing shows up as the failed write below.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (platform::writeTextLines(file, lines, &error))
        return {};
    return "Could not save " + file.string() + ": " + (error.empty() ? "write failed" : error);
}

} // namespace common

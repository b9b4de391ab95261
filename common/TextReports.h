#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Saving the text reports and lists an operator names a file for.
namespace common {

// The file a report is saved to: the chosen name, with ".txt" added only when it does not end
// so already (letter case aside): "list" and "list.txt" both give "list.txt".
std::string withTextExtension(const std::string& chosen);

// Writes the lines, one a line with CR LF, atomically to `file`; empty on success, else the
// message to show ("Could not save <file>: <reason>").
std::string saveReportLines(const std::filesystem::path& file,
                            const std::vector<std::string>& lines);

} // namespace common

#pragma once

#include "main/automation/MusicLog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::automation {

// A report date typed as fixed "mm/dd/yy" (never the PC's own date format): days since
// 30 December 1899, nullopt when it is no such date. A two-figure year 91..99 is 19yy, any
// other 20yy.
std::optional<int> reportDateDay(std::string_view text);
// A day number written "mm/dd/yy".
std::string reportDateText(int dayNumber);

// One report line: "mm/dd/yy  hh:nn:ss  ", the title in 30 characters, two blanks and the
// text field up to its first "[" (not trimmed).
std::string musicReportLine(const MusicPlayRecord& record);

struct MusicLogReport {
    std::vector<std::string> lines; // newest first
    // Set when the file could not be read at all ("Find song error").
    std::string error;
};

// `GetBMIReport`: the songs of the music artist log `file` played from the start date's
// midnight up to and including the end date's following midnight, read from the newest record
// back; the walk ends at the first record older than the start date. Only whole 140-byte
// records are read (a cut-off tail is left out). A date that cannot be read, and the end date
// after an unreadable start date, count as day 0.
MusicLogReport GetBMIReport(const std::filesystem::path& file, std::string_view startDate,
                            std::string_view endDate);

// The message shown when the live music artist log is missing.
std::string missingMusicArtistLogMessage(const std::filesystem::path& rootDir);

// "No of Songs: " and the count.
std::string songCountText(std::size_t songs);

} // namespace kestrane::automation

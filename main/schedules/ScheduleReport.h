#pragma once

#include "main/schedules/SchedRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::schedules {

// The five schedule reports: every event or only spots by day, the unsold avails by day, and
// every event or only spots by cart number.
enum class ScheduleReportKind { Norm, SpotByDay, SpotByAvail, Cart, Spot };

struct ScheduleReport {
    // The header bar's text (a blank, then the column titles); not part of the list or file.
    std::string header;
    std::vector<std::string> lines;
};

// `ConvertScheduletoTextFile`: the week's slots 1..16800 as fixed-column rows of `kind`; by-day
// kinds in slot order, by-cart kinds sorted byte for byte (so by cart number, then day name).
ScheduleReport ConvertScheduletoTextFile(const WeekSchedule& week, ScheduleReportKind kind);

// The cart box's jump: the index of the first line that does not begin with "C" and whose
// first (untrimmed length of `typed`) characters are not smaller than `typed` trimmed; nullopt
// when there is none.
std::optional<std::size_t> scheduleReportJump(const std::vector<std::string>& lines,
                                              std::string_view typed);

// Where every report is also written: "Reports/Schedule Report.txt" under the data root.
std::filesystem::path scheduleReportFile(const std::filesystem::path& rootDir);
// Builds the report and replaces "Reports/Schedule Report.txt" with it (atomically). `error`
// receives the message to show when the file could not be written; the report is built anyway.
ScheduleReport buildAndWriteScheduleReport(const WeekSchedule& week, ScheduleReportKind kind,
                                           const std::filesystem::path& rootDir,
                                           std::string& error);

} // namespace kestrane::schedules

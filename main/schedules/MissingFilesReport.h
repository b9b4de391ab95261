#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/schedules/SchedRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrane::schedules {

// The library's carts as the missing-files report looks them up: a cart number matches an
// entry whose number, trimmed and upper-cased, equals it, or whose number before its first "-"
// does (the number names a rotation); the first entry in directory order that matches either
// way decides. Built once per report, so a week against a large library costs one pass over
// the directory and one lookup per slot.
class MissingFilesIndex {
public:
    explicit MissingFilesIndex(const library::Directory& directory);
    // The deciding entry of `key` (trimmed, upper-cased), nullptr when none matches.
    const library::DirectoryInfo* find(const std::string& key) const;

private:
    const library::Directory& directory_;
    std::unordered_map<std::string, int> first_;
};

// Which slots the report walks.
enum class MissingFilesScope { Hour, Day, Week };

struct MissingFilesRequest {
    MissingFilesScope scope = MissingFilesScope::Week;
    int schedDay = 1;  // the grid's selected day, 1 = Sunday
    int schedHour = 1; // the grid's selected hour, 1..24 for clock hours 0..23
    int today = 0;     // days since 30 December 1899
    // The start and kill dates are tested (`chkStartKillDate` ticked and the program not set
    // up for the console).
    bool testDates = false;
};

struct MissingFilesResult {
    std::vector<std::string> lines;
    // The save dialog's default file name.
    std::string saveName;
};

inline constexpr const char* kAllFilesExist = "...all files exist and are within date range!";

// `ShowMissingFilesReport`: one line per slot of the range whose cart is missing or out of
// date on the date its weekday next comes (today counting as the first day), in slot order.
MissingFilesResult missingFilesReport(const WeekSchedule& week, const library::Directory& directory,
                                      const MissingFilesRequest& request);

// The weekday (1 = Sunday) of a day number.
int weekdayOfDayNumber(int dayNumber);
// " does not exist" / " out of date" wording's date test: an empty date sets no limit, a date
// that is no number fails.
bool withinStartKillDates(const library::DirectoryInfo& entry, int day);

} // namespace kestrane::schedules

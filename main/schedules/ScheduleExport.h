#pragma once

#include "main/schedules/ScheduleGrid.h"
#include "platform/Clock.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

// The hour of the schedule grid written as schedule import lines: the export panel
// (`kn3exportpnl`) and the line builder the music templates share with it.
namespace kestrane::schedules {

// Every export line is exactly this many characters.
inline constexpr std::size_t kExportLineWidth = 76;
// Put before a timed row so that the import makes the row's event timed: three blanks and the
// cart word "TIMED", no date and no time (the import takes those of the line before).
inline constexpr const char* kTimedMarkerLine = "   TIMED";

// `ConvertSchedulegridtoImportformat`: grid row `row` as one 76-character import line of record
// type `recordType` ('2' traffic, '3' music), dated `today` (the date the line is written, not
// the schedule's day).
std::string ConvertSchedulegridtoImportformat(const GridRow& row, char recordType,
                                              const platform::CivilTime& today);

// 1 + the last grid row whose trimmed cart is not empty; 0 for an empty hour.
int usedGridRows(const GridRows& rows);

// The export's lines for the hour: one line per used row, with the timed marker line before a
// timed row unless the row before it is a "DROP".
std::vector<std::string> exportLines(const GridRows& rows, char recordType,
                                     const platform::CivilTime& today);

// The day-of-week box (`Edit4`) as the export reads it: a text that is not a number is "1",
// numbers are held to 1..7.
std::string checkedDayOfWeek(std::string_view text);

// The export panel's core: the three boxes' texts and the Export button.
class ScheduleExport {
public:
    ScheduleExport(ScheduleGrid& grid, const WeekScheduleStore& store, const platform::Clock& clock,
                   links::EventLog& log, platform::Dialogs& dialogs);

    std::string fileName = "KN3 Schedule Export"; // importfilenameeditbox
    std::string recordType = "2";                 // importtypebox
    std::string dayOfWeek = "1";                  // Edit4

    // `Panel90Click`: true when the operator wants the panel opened.
    bool askToOpenPanel();
    // The export file: the schedule file's folder + the typed name + ".kst"; nullopt (with
    // the reason shown) when the typed name is no safe file name.
    std::optional<std::filesystem::path> exportFile();
    // `makeimportfilebtnClick`: the grid's hour written as the export file in one step; false,
    // shown and logged, when it could not be written.
    bool makeImportFile();
    // `clearimportfilebtnClick`: the export file emptied.
    bool clearImportFile();

private:
    ScheduleGrid& grid_;
    const WeekScheduleStore& store_;
    const platform::Clock& clock_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
};

} // namespace kestrane::schedules

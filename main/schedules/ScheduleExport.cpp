/*
 * Turns the hour shown in the schedule grid into fixed-width import lines and writes them to a
 * ".kst" file beside the schedule file. Control runs from the button methods through exportFile,
 * which settles the path or refuses the typed name, to exportLines, which walks the used rows and
 * has each one formatted. The line functions keep no state, so other callers can use them without
 * a panel. The panel object holds the box texts as plain strings that must be filled in before a
 * button method runs.
 */
#include "main/schedules/ScheduleExport.h"

#include "common/TimeText.h"
#include "main/links/EventLog.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>

namespace kestrane::schedules {

namespace {

constexpr const char* kExportQuestion =
    "Would you like to export this hour in a KN3 import format?";
constexpr const char* kWriteError = "Error writing File to disk";

// Characters `from`..`from + count - 1` (0-based) of a cell, blanks where the cell is shorter.
std::string cellPart(const std::string& cell, std::size_t from, std::size_t count) {
    // The test on `from` matters because substr throws when the start lies past the end; a blank
    // start cell therefore gives two blanks and the columns after it stay in place.
    std::string part = from < cell.size() ? cell.substr(from, count) : std::string();
    part.resize(count, ' ');
    return part;
}

std::string cartOfRow(const GridRow& row) {
    return platform::trim(row.cells[1]);
}

} // namespace

std::string ConvertSchedulegridtoImportformat(const GridRow& row, char recordType,
                                              const platform::CivilTime& today) {
    const std::string& start = row.cells[0];
    const std::string run = platform::trim(row.cells[3]);
    std::string runSeconds = "0000";
    if (!run.empty()) {
        // A run time that does not read gives -1 tenths, which is 0 whole seconds.
        const std::int32_t tenths = common::RunTimeToTenths("00:" + run);
        char buf[16];
        // "03:25.4" is 2054 tenths and comes out as " 205", padded with blanks and with the odd
        // tenths dropped. An empty run cell keeps "0000", while an unreadable one gives "   0".
        std::snprintf(buf, sizeof buf, "%4d", tenths / 10);
        runSeconds = platform::cutChars(buf, 4);
    }
    std::string line;
    line.reserve(kExportLineWidth + 8);
    line += ' ';
    line += recordType;
    line += ' ';
    line += platform::fitChars(cartOfRow(row), 8);
    line += ' ';
    line += platform::fitChars(row.cells[2], 24);
    line += ' ';
    line += runSeconds;
    line += " - ";
    line += platform::lastTwoFigures(today.month) + ' ' + platform::lastTwoFigures(today.day) +
            ' ' + platform::lastTwoFigures(today.year);
    // Offsets 0, 3 and 6 pick the two-figure groups out of "hh:mm:ss.t" and step over the colons;
    // the tenths are not exported.
    line += ' ' + cellPart(start, 0, 2) + ' ' + cellPart(start, 3, 2) + ' ' + cellPart(start, 6, 2);
    line += " -- -- -- ";
    line += cellPart(platform::trim(row.cells[4]), 0, 2) + ' ' +
            cellPart(platform::trim(row.cells[5]), 0, 2);
    return line;
}

int usedGridRows(const GridRows& rows) {
    // Searching from the bottom makes a blank row between two events count as used, so the export
    // keeps it as a line of its own.
    for (int row = kGridRows - 1; row >= 0; --row)
        if (!cartOfRow(rows[static_cast<std::size_t>(row)]).empty())
            return row + 1;
    return 0;
}

std::vector<std::string> exportLines(const GridRows& rows, char recordType,
                                     const platform::CivilTime& today) {
    std::vector<std::string> out;
    const int n = usedGridRows(rows);
    for (int row = 0; row < n; ++row) {
        const GridRow& g = rows[static_cast<std::size_t>(row)];
        // Row 0 has no row before it, so a timed first row gets its marker. The comparison with
        // "DROP" is exact, upper case included.
        const bool afterDrop =
            row > 0 && cartOfRow(rows[static_cast<std::size_t>(row - 1)]) == "DROP";
        // A DROP already starts the event after it at its time: a marker would time it twice.
        if (g.cells[7].starts_with("T") && !afterDrop)
            out.emplace_back(kTimedMarkerLine);
        out.push_back(ConvertSchedulegridtoImportformat(g, recordType, today));
    }
    return out;
}

std::string checkedDayOfWeek(std::string_view text) {
    const auto n = platform::parseWholeNumber(text);
    if (!n)
        return "1";
    // "0" becomes "1" and "9" becomes "7".
    return std::to_string(std::clamp(*n, 1, 7));
}

ScheduleExport::ScheduleExport(ScheduleGrid& grid, const WeekScheduleStore& store,
                               const platform::Clock& clock, links::EventLog& log,
                               platform::Dialogs& dialogs)
    : grid_(grid), store_(store), clock_(clock), log_(log), dialogs_(dialogs) {}

bool ScheduleExport::askToOpenPanel() {
    return dialogs_.ask(kExportQuestion);
}

std::optional<std::filesystem::path> ScheduleExport::exportFile() {
    const std::string name = platform::trim(fileName) + ".kst";
    // The typed text is tested for emptiness by itself, since `name` already carries ".kst" and
    // can not be empty.
    if (platform::trim(fileName).empty() || !platform::isSafeFileName(name)) {
        dialogs_.message("The export file name \"" + fileName +
                         "\" can not be used: it must not be empty or hold \"/\", \"..\" or "
                         "control characters.");
        log_.UpdateEventLog("X", "Error", "Sched EXPORT", "",
                            "Export file name refused: " + fileName);
        return std::nullopt;
    }
    return store_.schedFilePath().parent_path() / name;
}

bool ScheduleExport::clearImportFile() {
    const auto file = exportFile();
    // The operator has already been told why by exportFile, so no second message is shown here.
    if (!file)
        return false;
    std::string error;
    // Writing empty content leaves a file of no length in place instead of removing it.
    if (!platform::atomicWrite(*file, "", &error)) {
        dialogs_.message(kWriteError);
        log_.UpdateEventLog("X", "Error", "Sched EXPORT", "",
                            "Export file not emptied: " + file->string() + ": " + error);
        return false;
    }
    return true;
}

bool ScheduleExport::makeImportFile() {
    // The corrected day goes back into the public field, so the caller finds the value held to
    // 1..7 there even when the export then fails.
    dayOfWeek = checkedDayOfWeek(dayOfWeek);
    const auto file = exportFile();
    if (!file)
        return false;
    const std::string type = platform::trim(recordType);
    // Only the first character after trimming counts; an empty box gives a blank type, which keeps
    // the line's width.
    const char typeChar = type.empty() ? ' ' : type.front();
    const auto lines = exportLines(grid_.rows(), typeChar, clock_.localTime());
    // The whole hour is written in one step: a failure leaves the old export file whole.
    std::string error;
    if (!platform::writeTextLines(*file, lines, &error)) {
        dialogs_.message(kWriteError);
        log_.UpdateEventLog("X", "Error", "Sched EXPORT", "",
                            "Export not written: " + file->string() + ": " + error);
        return false;
    }
    dialogs_.message("Export Successful to: \n\r\n\r   " + file->string());
    return true;
}

} // namespace kestrane::schedules

/*
 * Turns the week's slots into fixed-column text rows, finds a row by typed cart text and writes
 * the rows to the report file. One pass over the slots filters by report kind, works out day and
 * hour from the slot number and hands each kept event to a column table. That table and the
 * header's table must agree in widths, or the titles no longer stand above their columns. By-cart
 * rows begin with the cart number, which both the final sort and the cart jump rely on. Nothing is
 * kept between calls.
 */
#include "main/schedules/ScheduleReport.h"

#include "common/TextReports.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace kestrane::schedules {
namespace {

// Hour 0..23 as a label of four characters: 0 gives "12am", 9 "09am", 12 "12pm" and 13 "01pm". The
// leading zero keeps the length constant, so the label exactly fills the four-wide hour column of
// the by-cart kinds.
std::string hourLabel(int hour) {
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    std::string text = h12 < 10 ? "0" : "";
    text += std::to_string(h12);
    text += hour < 12 ? "am" : "pm";
    return text;
}

struct Column {
    std::string text;
    std::size_t width;
};

// Each column left-aligned in its width, the columns one blank apart.
std::string joinColumns(const std::vector<Column>& columns) {
    std::string row;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            row += ' ';
        row += platform::fitChars(columns[i].text, columns[i].width);
    }
    return row;
}

// Kinds that keep slot order; the others are sorted after the rows are built.
bool byDay(ScheduleReportKind kind) {
    return kind == ScheduleReportKind::Norm || kind == ScheduleReportKind::SpotByDay ||
           kind == ScheduleReportKind::SpotByAvail;
}

// The column order matters beyond looks: the by-cart kinds put the cart first because their
// finished rows are sorted and searched as plain text.
std::vector<Column> rowOf(ScheduleReportKind kind, const std::string& day, const std::string& hour,
                          const SchedRecord& r) {
    // The minutes and seconds of the start time "hh:mm:ss.t".
    const std::string_view startText = r.startText.str();
    // The hour has its own column, so "08:03:25.4" gives "03:25". The length test keeps substr
    // from throwing on a start text shorter than three characters; such a row gets a blank start.
    const std::string start =
        startText.size() > 3 ? std::string(startText.substr(3, 5)) : std::string();
    switch (kind) {
    case ScheduleReportKind::Norm:
        return {{day, 6},
                {hour, 8},
                {start, 10},
                {r.cartNo.string(), 8},
                {r.title.string(), 26},
                {r.runTime.string(), 10},
                {r.intro.string(), 5},
                {r.extro.string(), 5},
                {r.eventType.string(), 5},
                {r.spareText1.string(), 8},
                {r.timedFlag.string(), 6}};
    case ScheduleReportKind::SpotByDay:
    case ScheduleReportKind::SpotByAvail:
        return {{day, 6},
                {hour, 8},
                {start, 10},
                {r.cartNo.string(), 8},
                {r.title.string(), 26},
                {r.runTime.string(), 10}};
    case ScheduleReportKind::Cart:
    case ScheduleReportKind::Spot:
        return {{r.cartNo.string(), 8},  {day, 3}, {hour, 4}, {start, 10}, {r.title.string(), 26},
                {r.runTime.string(), 10}};
    }
    return {};
}

// Widths repeat those of rowOf for the same kind, so a change to one belongs in the other. Columns
// with an empty title still take up their width.
std::string headerOf(ScheduleReportKind kind) {
    switch (kind) {
    case ScheduleReportKind::Norm:
        return joinColumns({{"DAY", 6},
                            {"HR", 8},
                            {"START", 10},
                            {"CARTNO", 8},
                            {"TITLE", 26},
                            {"LENGTH", 10},
                            {"INTRO", 5},
                            {"EXTRO", 5},
                            {"TYPE", 5},
                            {"", 8},
                            {"", 6}});
    case ScheduleReportKind::SpotByDay:
    case ScheduleReportKind::SpotByAvail:
        return joinColumns(
            {{"DAY", 6}, {"HR", 8}, {"START", 10}, {"CARTNO", 8}, {"TITLE", 26}, {"LENGTH", 10}});
    case ScheduleReportKind::Cart:
    case ScheduleReportKind::Spot:
        return joinColumns({{"CARTNO", 8},
                            {"DAY", 3},
                            {"HR", 4},
                            {"START", 10},
                            {"TITLE", 26},
                            {"LENGTH", 10},
                            {"", 0}});
    }
    return {};
}

} // namespace

ScheduleReport ConvertScheduletoTextFile(const WeekSchedule& week, ScheduleReportKind kind) {
    ScheduleReport report;
    report.header = " " + headerOf(kind);
    // Slots count from 1, 100 to an hour and 2400 to a day. The pass covers the whole week and
    // skips slots without a cart, so events behind a gap are still listed.
    for (int slot = 1; slot <= 7 * 2400; ++slot) {
        const SchedRecord& r = week[slot];
        if (platform::trim(r.cartNo.str()).empty())
            continue;
        // The spot kinds go by event type, compared with a capital "S".
        if ((kind == ScheduleReportKind::SpotByDay || kind == ScheduleReportKind::Spot) &&
            platform::trim(r.eventType.str()) != "S")
            continue;
        // Avails are recognised by title alone, in upper or lower case; their event type is not
        // looked at.
        if (kind == ScheduleReportKind::SpotByAvail &&
            platform::toUpperAscii(platform::trim(r.title.str())) != "AVAILABLE")
            continue;
        // Subtracting 1 first keeps an hour's 100th slot in its own hour. Slot 2400 gives day 1,
        // hour 23; slot 2501 gives day 2 and (2500 % 2400) / 100 = hour 1.
        const int day = (slot - 1) / 2400 + 1;
        const int hour = ((slot - 1) % 2400) / 100;
        std::string row = joinColumns(
            rowOf(kind, kSchedDayNames[static_cast<std::size_t>(day - 1)], hourLabel(hour), r));
        if (platform::trim(row).empty())
            continue;
        report.lines.push_back(std::move(row));
    }
    // Whole rows are compared as text, so for one cart and day "01pm" comes before "02am", and
    // "12am" after "11pm".
    if (!byDay(kind))
        std::sort(report.lines.begin(), report.lines.end());
    return report;
}

// Compares as text, not as numbers. With rows for carts 100 and 205, typing "15" passes over "10"
// and stops at "20", the first prefix not smaller. The scan takes the first match in list order,
// so it lands on the nearest cart only in a list sorted by cart.
std::optional<std::size_t> scheduleReportJump(const std::vector<std::string>& lines,
                                              std::string_view typed) {
    const std::string wanted = platform::trim(typed);
    // The untrimmed length counts a typed blank as a character: "12 " compares three characters of
    // each row with "12". Empty input compares nothing and gives the first row that does not begin
    // with "C".
    const std::size_t k = typed.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with('C'))
            continue;
        if (line.substr(0, k).compare(wanted) >= 0)
            return i;
    }
    return std::nullopt;
}

std::filesystem::path scheduleReportFile(const std::filesystem::path& rootDir) {
    return rootDir / "Reports" / "Schedule Report.txt";
}

ScheduleReport buildAndWriteScheduleReport(const WeekSchedule& week, ScheduleReportKind kind,
                                           const std::filesystem::path& rootDir,
                                           std::string& error) {
    ScheduleReport report = ConvertScheduletoTextFile(week, kind);
    // Set on every call, so a message from an earlier run does not linger.
    error = common::saveReportLines(scheduleReportFile(rootDir), report.lines);
    return report;
}

} // namespace kestrane::schedules

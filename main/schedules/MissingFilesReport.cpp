/*
 * Walks a range of the week schedule's slots and lists the carts that the library lacks or, on
 * request, whose dates rule them out on the weekday's next occurrence. The library is indexed once
 * per report, so each slot costs one look-up. Slots count from 1 and run through 7 days of 24
 * hours of 100 slots; the range start and the day and hour of a slot both rest on that layout.
 */
#include "main/schedules/MissingFilesReport.h"

#include "main/library/CartCheck.h"
#include "main/playback/PlayList.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace kestrane::schedules {
namespace {

using platform::trimUpper;

// Takes hours 0 to 23: 0 gives " 12AM", 9 gives " 09AM" and 13 gives " 01PM". The leading space
// separates it from the day name.
std::string missingFilesHourLabel(int hour) {
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    std::string text = " ";
    if (h12 < 10)
        text += '0';
    text += std::to_string(h12);
    text += hour < 12 ? "AM" : "PM";
    return text;
}

} // namespace

MissingFilesIndex::MissingFilesIndex(const library::Directory& directory) : directory_(directory) {
    // The smaller of the two counts bounds the walk, so no entry past either is read.
    const int count = std::min(directory.DirectoryCount, directory.LibrarySize());
    first_.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 1; i <= count; ++i) {
        const std::string cart = directory[i].Cart.str();
        // emplace keeps the first entry under each key: the walk's first match.
        first_.emplace(trimUpper(cart), i);
        // The cart is also entered without its dash, so a schedule may name it either way.
        // Positions are stored, not copies, so the directory must outlive the index and keep its
        // order.
        first_.emplace(trimUpper(library::RemoveDash(cart)), i);
    }
}

// The key must already be trimmed and in upper case, as the stored keys are.
const library::DirectoryInfo* MissingFilesIndex::find(const std::string& key) const {
    const auto it = first_.find(key);
    return it == first_.end() ? nullptr : &directory_[it->second];
}

// The double remainder keeps negative day numbers within 0 to 6. Day 0 gives 7, Saturday, and day
// 1 gives 1, Sunday.
int weekdayOfDayNumber(int dayNumber) {
    // Day 0, 30 December 1899, was a Saturday.
    const int r = (dayNumber % 7 + 7) % 7;
    return (r + 6) % 7 + 1;
}

// Both dates are inclusive and a blank one sets no limit. A date that is not a whole number makes
// the entry count as out of date.
bool withinStartKillDates(const library::DirectoryInfo& entry, int day) {
    const std::string startText = platform::trim(entry.StartDate.str());
    const std::string killText = platform::trim(entry.KillDate.str());
    if (!startText.empty()) {
        const auto start = platform::parseWholeNumber(startText);
        if (!start || day < *start)
            return false;
    }
    if (!killText.empty()) {
        const auto kill = platform::parseWholeNumber(killText);
        if (!kill || day > *kill)
            return false;
    }
    return true;
}

MissingFilesResult missingFilesReport(const WeekSchedule& week, const library::Directory& directory,
                                      const MissingFilesRequest& request) {
    MissingFilesResult result;
    int first = 1;
    int count = kWeekSlots;
    const int day = std::clamp(request.schedDay, 1, 7);
    const int hour = std::clamp(request.schedHour, 1, 24);
    switch (request.scope) {
    case MissingFilesScope::Hour:
        // Day 2, hour 3 starts at 2400 + 200 + 1 = 2601 and covers the slots up to 2700.
        first = (day - 1) * 2400 + (hour - 1) * 100 + 1;
        count = 100;
        break;
    case MissingFilesScope::Day:
        first = (day - 1) * 2400 + 1;
        count = 2400;
        break;
    case MissingFilesScope::Week:
        first = 1;
        count = 7 * 2400;
        break;
    }

    // The date each weekday next comes, today counting as the first day.
    const int todayWeekday = weekdayOfDayNumber(request.today);
    // Eight places let the weekday 1 to 7 be the index directly; place 0 is unused. If today is
    // Wednesday (4), Wednesday gets today's date and Tuesday (3) gets today plus 6.
    std::array<int, 8> dates{};
    for (int w = 1; w <= 7; ++w)
        dates[static_cast<std::size_t>(w)] = request.today + (w - todayWeekday + 7) % 7;

    const MissingFilesIndex index(directory);
    std::string lastDay, lastHour;
    for (int slot = first; slot < first + count; ++slot) {
        // The trimmed text is kept beside the upper-case key so that the report shows the cart as
        // it was scheduled.
        const std::string stored = platform::trim(week[slot].cartNo.str());
        const std::string cart = platform::toUpperAscii(stored);
        // Breaks, sources, notes, generic songs and the other special events are no carts.
        if (cart.empty() || playback::CartnoISSpecialEvent(cart))
            continue;
        // Slot 2601 gives weekday 2 and hour 2; this hour counts from 0, whereas the requested
        // hour counts from 1.
        const int weekday = (slot - 1) / 2400 + 1;
        const int slotHour = ((slot - 1) % 2400) / 100;
        const library::DirectoryInfo* entry = index.find(cart);
        std::string fault;
        // The missing entry is handled first, so the date test never dereferences a null pointer.
        if (!entry)
            fault = " does not exist";
        else if (request.testDates &&
                 !withinStartKillDates(*entry, dates[static_cast<std::size_t>(weekday)]))
            fault = " out of date";
        if (fault.empty())
            continue;
        // Declared outside the loop because the last faulty slot's day and hour also go into the
        // save name.
        lastDay = kSchedDayNames[static_cast<std::size_t>(weekday - 1)];
        lastHour = missingFilesHourLabel(slotHour);
        result.lines.push_back(lastDay + lastHour + " : " + stored + fault);
    }
    if (result.lines.empty())
        result.lines.push_back(kAllFilesExist);

    std::string name = "Missing or Out of Date files for ";
    switch (request.scope) {
    case MissingFilesScope::Hour:
        name += lastDay + lastHour;
        break;
    case MissingFilesScope::Day:
        name += lastDay;
        break;
    case MissingFilesScope::Week:
        name += "the Entire week";
        break;
    }
    result.saveName = name;
    return result;
}

} // namespace kestrane::schedules

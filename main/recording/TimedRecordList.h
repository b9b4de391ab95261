#pragma once

#include "main/links/EventLog.h"
#include "main/recording/TimedRecord.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Dialogs;
struct CivilTime;
} // namespace platform

// The timed-record list: the week plan of recordings, one fixed-column text line per event in
// "KestraneTimeRec.kst" of the setup folder, kept in week order (Sunday 00:00:00 first), and the
// array of `trrecord` parsed from it that the recorder scans every tick.
namespace kestrane::recording {

// The most events the list holds.
inline constexpr int kMaxTimedEvents = 2500;
// A list line: ten fields padded to these widths, 112 characters in all.
inline constexpr std::array<int, 10> kLineWidths = {15, 2, 3, 6, 8, 17, 8, 10, 28, 15};
inline constexpr int kLineLength = 112;

// The entries of the recorder's day and trigger lists, as lines carry them.
inline constexpr std::array<const char*, 7> kDayEntries = {
    "1-Sunday", "2-Monday", "3-Tuesday", "4-Wednesday", "5-Thursday", "6-Friday", "7-Saturday"};
inline constexpr std::array<const char*, 4> kTriggerEntries = {"0-Timed (T)", "1-Closure (C)",
                                                               "2-(T) w audio", "3-(C) w audio"};

// One event as the editing controls give it: the chosen entries of the day, hour, minute,
// second, source and trigger lists, the length box ("mm:ss") and the cart, title and type boxes.
struct EventEntry {
    std::string day = kDayEntries[0];
    std::string hour = "00";
    std::string minute = "00";
    std::string second = "00";
    std::string source = "00";
    std::string trigger = kTriggerEntries[0];
    std::string length = "00:30";
    std::string cart;
    std::string title;
    std::string type;
};

// The line of an entry: each field left-aligned and padded to its width (a longer value is kept
// whole and shifts what follows).
std::string TRentryToLine(const EventEntry& entry);
// `LineToTRrecord`: a line parsed by its columns; nullopt when a number field holds no whole
// number, with the field in `why`. A blank title becomes "title", a blank type "X".
std::optional<trrecord> LineToTRrecord(std::string_view line, std::string* why = nullptr);
// The length box "mm:ss" in seconds; nullopt unless characters 1, 2, 4 and 5 are figures and it
// is not 00:00.
std::optional<int> lengthBoxSeconds(std::string_view box);
// The heading line above the list (`setTRlabels`).
std::string headingLine();

// What the list shows: its lines and the line selected (scrolled to the top when `toTop`).
class TimedRecordListView {
public:
    virtual ~TimedRecordListView() = default;
    virtual void showLines(const std::vector<std::string>& /*lines*/) {}
    virtual void selectLine(int /*line, 1-based; 0 none*/, bool /*toTop*/) {}
};

// Options the list reads.
struct TimedRecordListSettings {
    bool testOn = false; // the test schedules run only in test mode
    // The source the test events take: the source list's second entry, or on a PC without the
    // unit its only one ("0"), which its list can show.
    std::string testSource = "01";
};

class TimedRecordList {
public:
    TimedRecordList(std::filesystem::path file, links::EventLog& log, platform::Dialogs& dialogs);

    void attachView(TimedRecordListView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }
    TimedRecordListSettings settings;

    // `LoadTRArray`: the file into the list (sorted) and the array. A missing or unreadable file
    // leaves both as they were. A line that does not parse gets a blank record (never due) and
    // a log line; the lines after it still record. Lines past the 2500th are not taken, and
    // that is logged.
    void LoadTRArray();

    const std::vector<std::string>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Record n (1..2500); blank past the last line.
    const trrecord& event(int n) const { return events_.at(static_cast<std::size_t>(n)); }

    // --- operator actions -------------------------------------------------------------------
    // "Add" (Panel12Click): checks the entry, refuses it with its message, else adds its line,
    // writes the list and reloads it. True when added.
    bool add(const EventEntry& entry);
    // `TestAddEventWindow`: true when the entry overlaps no event of the list. Overlap is
    // tested in week time with the entry's own length: an event inside the new one, one across
    // midnight or across the end of the week all conflict; two that touch conflict too. On a
    // conflict the event's line is selected.
    bool TestAddEventWindow(const EventEntry& entry);
    // "Delete" (Panel18Click) of the selected line, after the question; delete-all
    // (Panel12MouseUp) likewise.
    void deleteSelected();
    void deleteAll();
    // `GoToNowInList` ("Find Next"): selects the next event of today at or after `now`.
    void GoToNowInList(const platform::CivilTime& now);
    // `displayTR`: the selected line as the editing controls take it.
    std::optional<EventEntry> displayTR() const;
    // The placeholders "Change", day "Delete" and "Copy and Paste".
    void changePlaceholder();
    void deleteDayPlaceholder(const std::string& dayEntry);
    void copyDayPlaceholder();
    // The 5- and 12-minute test schedules (2016 and 840 events), written once; test mode only.
    void makeTestSchedule(int everyMinutes);

    void select(int line);
    int selectedLine() const { return selected_; }

private:
    bool writeAndReload(const std::vector<std::string>& lines);

    std::filesystem::path file_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    TimedRecordListView defaultView_;
    TimedRecordListView* view_ = &defaultView_;
    std::vector<std::string> lines_;
    std::vector<trrecord> events_ = std::vector<trrecord>(kMaxTimedEvents + 1);
    int selected_ = 0;
};

} // namespace kestrane::recording

#pragma once

#include "main/schedules/ScheduleGrid.h"
#include "platform/Clock.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

// Hour, day and music templates: an hour or a day of the schedule grid kept as a file of
// `SchedRecord`s and laid over any other hour or day; an all-song hour also kept as import
// lines that the music merge takes its categories from.
namespace kestrane::schedules {

inline constexpr std::size_t kHourTemplateSize = SchedRecord::kSize * kHourEvents; // 23,900
inline constexpr std::size_t kDayTemplateSize = SchedRecord::kSize * kDaySlots;    // 573,600

// "<typed name up to its first '.'>[<number>].kst" in the chosen file's folder; nullopt when
// the name before the "." is empty or no safe file name.
std::optional<std::filesystem::path> templateFileName(const std::filesystem::path& chosen,
                                                      int number);
// The number between "[" and "]" of a template's file name when it is a grid hour 1..24;
// nullopt otherwise.
std::optional<int> templateHourOf(const std::filesystem::path& file);
// "Music Template for <day name>, <hour label> [<day>-<hour>].kst", day 1..7, hour 1..24.
std::string musicTemplateName(int day, int hour);
// The hour is a music hour: every used row is a SONG, FBREAK, TBREAK or BREAK (an empty hour
// counts as one).
bool pureMusicHour(const ScheduleGrid& grid);

class ScheduleTemplates {
public:
    ScheduleTemplates(ScheduleGrid& grid, links::EventLog& log, platform::Dialogs& dialogs,
                      const platform::Clock& clock, std::filesystem::path dataRoot);

    // The template group's "Hour" (Panel58Click) and "Day" (Panel133Click): the grid saved,
    // then its hour or day saved as a template.
    void saveHourTemplate();
    void saveDayTemplate();

    // `SaveSchedHourToDisk`: the grid's hour as an hour template, and on request as a music
    // template. False when a chosen file could not be written.
    bool SaveSchedHourToDisk();
    // `SaveSchedDayToDisk`.
    bool SaveSchedDayToDisk();
    // `LoadSchedHourFromDisk`: an hour template over the grid's hour, the week saved.
    bool LoadSchedHourFromDisk();
    // `LoadSchedDayFromDisk`: a day template over the grid's day; the grid asks to save later.
    bool LoadSchedDayFromDisk();

    std::filesystem::path hourFolder() const { return dataRoot_ / "KestraneHourSched"; }
    std::filesystem::path dayFolder() const { return dataRoot_ / "KestraneDaySched"; }
    std::filesystem::path musicFolder() const { return dataRoot_ / "KestraneMusicHour"; }

private:
    bool writeTemplate(const std::filesystem::path& file, int firstSlot, int count);
    bool saveMusicTemplate();
    // The chosen template's records, when the file holds exactly `count` of them.
    std::optional<std::vector<SchedRecord>> readTemplate(const std::filesystem::path& file,
                                                         int count);

    ScheduleGrid& grid_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    std::filesystem::path dataRoot_;
};

} // namespace kestrane::schedules

#pragma once

#include "main/schedules/SchedRecord.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrane::links {
class EventLog;
}
namespace platform {
class Dialogs;
}

namespace kestrane::schedules {

namespace fs = std::filesystem;

inline constexpr const char* kSchedFileName = "PCSched.kst";
inline constexpr const char* kSchedBackupFolder = "PCSched Backups";
inline constexpr std::size_t kSchedFileSize = SchedRecord::kSize * kWeekSlots; // 4,063,000
// Backups kept after a save; no backup is made while the folder holds this many files or more.
inline constexpr int kBackupsKept = 10;
inline constexpr int kBackupFolderFull = 30;
// An empty week is not written over a week that held more events than this.
inline constexpr int kEmptyWeekGuard = 300;

// The station's date and date-and-time texts, as the schedule's file names carry them:
// "MM/DD/YYYY" and "MM/DD/YYYY hh:mm:ss" (24-hour clock).
std::string scheduleDateText(int year, int month, int day);
std::string scheduleDateTimeText(const platform::CivilTime& t);
// A text made fit for a file name: every "/" becomes "-" and every ":" becomes "_".
std::string dateTextForFileName(std::string_view text);
// "<date-time> PCSched.kst", the name of the backup a save made at `t` leaves.
std::string scheduleBackupName(const platform::CivilTime& t);

// <data root>/KestraneSchdl/PCSched.kst
fs::path defaultSchedFilePath(const fs::path& dataRoot);

// The week's 17000 records as the week file (and a week template) holds them.
std::string weekScheduleBytes(const WeekSchedule& week);

// The per-hour compaction of the whole week (the schedule import's rules), run after every load
// and before a save. Each hour is compacted on its own: compacting one hour gives that hour as
// compacting the whole week does.
class WeekCompaction {
public:
    virtual ~WeekCompaction() = default;
    virtual void compact(WeekSchedule& week) = 0;
    virtual void compactHour(HourSchedArray& hour) = 0;
};

// What a read of the week file found.
enum class WeekFileRead {
    Read,    // the file was read in full
    Missing, // there is no file
    Failed,  // locked, unreadable, truncated or damaged
};

// The week schedule's file: whole-week load and save with dated backups, the empty-week guard
// and the reading of one hour straight from the file.
class WeekScheduleStore {
public:
    // Who asked for a load or save decides how a failure is shown. The operator gets a box that
    // waits for the OK. At the start no operator waits: the failure is shown without a box that
    // holds the start up, and a week file that cannot be loaded is copied aside
    // ("PCSched.kst.damaged-<date and time>") before anything else can happen to it.
    enum class Caller { Operator, StartUp };

    // `compaction` runs after every load and (unless "DoNotClearBlankLines.txt" exists) before
    // every save (`CompactScheduleHours`).
    WeekScheduleStore(fs::path dataRoot, WeekCompaction& compaction, links::EventLog& log,
                      platform::Dialogs& dialogs, const platform::Clock& clock);

    // The schedule file that load and save use; the week-selection buttons point it at a
    // future week's file. The empty-week guard's counts belong to the file: pointing at
    // another one starts them again (a missing file holds nothing to protect, an existing one
    // counts as full until it is loaded).
    const fs::path& schedFilePath() const { return schedFilePath_; }
    void setSchedFilePath(fs::path path);

    // Reads the whole file into `week`; 0 on success or when the file does not exist (the week
    // is kept then), 1 when the file could not be read in full. The file is read into a
    // separate week first: a failed read leaves `week` exactly as it was.
    // A file shorter than a week, or holding a record that no save writes, is not loaded.
    std::uint8_t LoadKN4Sched(WeekSchedule& week, Caller caller = Caller::Operator);
    // The same read, checks, message and log line as LoadKN4Sched, leaving the file's bytes
    // (17000 records, uncompacted) in `bytes`: `bytes` is replaced only when the file was read
    // in full. For a reader that needs a few hours of the week and keeps the last week read
    // (the hour loads). The event counts below are not taken from such a read.
    WeekFileRead readWeekFile(std::string& bytes, Caller caller = Caller::Operator);
    // Backs up the file and writes `week` to it; 1 when the write failed, else 0 (also when the
    // empty-week guard kept the file).
    std::uint8_t SaveKN4Sched(WeekSchedule& week, Caller caller = Caller::Operator);

    // Blanks `buffer` and reads the 100 records of (day, hour) from the data root's schedule
    // file. What cannot be read stays blank; failures are not reported.
    void LoadTempHourScheduleToTemparray(HourSchedArray& buffer, int day, int hour) const;
    // The same from another week file (the one load and save use, when the grid has a future
    // week open).
    void LoadTempHourScheduleToTemparray(HourSchedArray& buffer, int day, int hour,
                                         const fs::path& file) const;

    // Events in the week after the last load.
    int scheduledEventCount() const { return scheduledEventCount_; }
    // Events in the week at the last save.
    int lastSavedEventCount() const { return lastSavedEventCount_; }

    // Set by the automatic hour load while it runs: a failed load then shows no message, so an
    // unattended station plays on (the load is retried).
    bool autoHourLoadRunning = false;

private:
    void keepDamagedCopy(const std::optional<std::string>& bytes);
    void makeBackup();
    void pruneBackups(const fs::path& folder);
    void runCompaction(WeekSchedule& week);

    fs::path dataRoot_;
    fs::path schedFilePath_;
    WeekCompaction& compaction_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    int scheduledEventCount_ = 0;
    int lastSavedEventCount_ = 0;
    // Events the file is known to hold, from the last good load or the last write; nullopt
    // after a failed load of an existing file (the file then counts as full).
    std::optional<int> fileEventCount_ = 0;
};

// The name of the copy a damaged week file "<name>" is kept under when the start could not
// load it: "<name>.damaged-<date-time>".
std::string damagedCopyName(const fs::path& schedFile, const platform::CivilTime& t);

// What the week-selection panel shows: this week's Sunday and the five following, and for each
// of the five following weeks whether its schedule file exists (yellow) or not (aqua).
struct WeekSelection {
    std::array<std::string, 6> sundayDates;
    std::array<bool, 5> weekFileExists{};
};

// The file of the week starting on the Sunday whose date text is given:
// <data root>/KestraneSchdl/<date, "/" as "-"> PCSched.kst
fs::path futureWeekFilePath(const fs::path& dataRoot, std::string_view sundayDateText);

// The panel's contents for `today` (its Sunday is today + 1 - weekday).
WeekSelection SetupSelectSchedulesPnl(const platform::CivilTime& today, const fs::path& dataRoot);

} // namespace kestrane::schedules

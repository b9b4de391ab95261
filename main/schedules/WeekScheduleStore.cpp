/*
 * Loads and saves a whole week of schedule records as one fixed-size file, and works out the dates
 * and file names of the weeks that follow. A load passes through readWeekFile, which accepts the
 * file only when the week's records are complete and intact, and only then is the week in memory
 * replaced. A save of a week with events first backs up the file on disk, then compacts the week
 * and swaps the new bytes in as one step. Load and save share the current path and the event
 * counts that decide whether an empty week may be written, so a change of path also resets those
 * counts.
 */
#include "main/schedules/WeekScheduleStore.h"

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>

namespace kestrane::schedules {

namespace {

constexpr const char* kLoadFailedMessage =
    "MESSAGE\n\r\n\rFile in use! Schedule can NOT be loaded!\n\rWait ten seconds and try "
    "again.\n\r\n\r";
constexpr const char* kSaveFailedMessage =
    "MESSAGE\n\r\n\rFile in use! File can NOT be saved!\n\rWait ten seconds and try to Save "
    "again.\n\r\n\r";
// Shown only for a load at start-up; the operator's own loads use kLoadFailedMessage, since there
// the week in memory is still the one in use.
constexpr const char* kDamagedMessage =
    "MESSAGE\n\r\n\rThe week schedule PCSched.kst is damaged and was not loaded.\n\r"
    "The station starts with a blank week; the damaged file is left as it is.\n\r"
    "Restore a week from the 'KestraneSchdl\\PCSched Backups' folder.\n\r\n\r";
constexpr const char* kDeleteFailedMessage =
    "ERROR: unable to auto-delete Schedule backup files in 'KestraneSchdl\\PCSched Backups' "
    "folder.";

} // namespace

// Zero padding keeps the text at ten characters, so month 3, day 7 gives "03/07/" and the year.
// File names built from it depend on that fixed form: futureWeekFilePath finds a week only by an
// exact match.
std::string scheduleDateText(int year, int month, int day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
    return buf;
}

std::string scheduleDateTimeText(const platform::CivilTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return scheduleDateText(t.year, t.month, t.day) + " " + buf;
}

std::string dateTextForFileName(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '/')
            c = '-';
        if (c == ':')
            c = '_';
    }
    return out;
}

// The name is fine to the second, so two saves within one second share a name and the later copy
// takes the place of the earlier.
std::string scheduleBackupName(const platform::CivilTime& t) {
    return dateTextForFileName(scheduleDateTimeText(t)) + " " + kSchedFileName;
}

fs::path defaultSchedFilePath(const fs::path& dataRoot) {
    return dataRoot / "KestraneSchdl" / kSchedFileName;
}

// Slots count from 1 but bytes from 0, so slot 3 starts at 2 * kSize. The size never depends on
// how many events the week holds, which lets readWeekFile tell a cut-off file by its length.
std::string weekScheduleBytes(const WeekSchedule& week) {
    std::string bytes(kSchedFileSize, '\0');
    for (int slot = 1; slot <= kWeekSlots; ++slot) {
        writeSchedRecord(week[slot],
                         std::span<char, SchedRecord::kSize>(
                             bytes.data() + static_cast<std::size_t>(slot - 1) * SchedRecord::kSize,
                             SchedRecord::kSize));
    }
    return bytes;
}

WeekScheduleStore::WeekScheduleStore(fs::path dataRoot, WeekCompaction& compaction,
                                     links::EventLog& log, platform::Dialogs& dialogs,
                                     const platform::Clock& clock)
    : dataRoot_(std::move(dataRoot)), schedFilePath_(defaultSchedFilePath(dataRoot_)),
      compaction_(compaction), log_(log), dialogs_(dialogs), clock_(clock) {}

// Setting the path already in use returns early, so the counts learned from that file are kept.
// For another file that exists, fileEventCount_ is left empty, which SaveKN4Sched reads as the
// largest int: an empty week cannot overwrite it before it has been loaded.
void WeekScheduleStore::setSchedFilePath(fs::path path) {
    if (path == schedFilePath_)
        return;
    schedFilePath_ = std::move(path);
    std::error_code ec;
    lastSavedEventCount_ = 0;
    scheduledEventCount_ = 0;
    if (fs::exists(schedFilePath_, ec))
        fileEventCount_.reset();
    else
        fileEventCount_ = 0;
}

void WeekScheduleStore::runCompaction(WeekSchedule& week) {
    compaction_.compact(week);
}

std::string damagedCopyName(const fs::path& schedFile, const platform::CivilTime& t) {
    return schedFile.filename().string() + ".damaged-" +
           dateTextForFileName(scheduleDateTimeText(t));
}

// Touches neither the caller's bytes nor any week on failure. Apart from clearing fileEventCount_
// when the read fails, it leaves the event counts to LoadKN4Sched.
WeekFileRead WeekScheduleStore::readWeekFile(std::string& bytes, Caller caller) {
    std::error_code ec;
    if (!fs::exists(schedFilePath_, ec))
        return WeekFileRead::Missing;
    std::optional<std::string> read;
    // A folder or other special entry under this name is not read; it leaves `read` empty and
    // takes the failure path below.
    if (fs::is_regular_file(schedFilePath_, ec))
        read = platform::readFile(schedFilePath_);
    // Whole records only: the division drops a partial one at the end. The limit of kWeekSlots
    // means a longer file is still accepted, and its extra bytes are cut off by the resize below.
    std::size_t complete = read ? read->size() / SchedRecord::kSize : 0;
    complete = std::min(complete, static_cast<std::size_t>(kWeekSlots));
    // Records up to the first one that no save can have written.
    for (std::size_t k = 0; k < complete; ++k) {
        if (!schedRecordIntact(schedRecordAt(*read, k))) {
            complete = k;
            break;
        }
    }
    if (read && complete >= static_cast<std::size_t>(kWeekSlots)) {
        read->resize(kSchedFileSize);
        bytes = std::move(*read);
        return WeekFileRead::Read;
    }
    // A locked, unreadable or truncated file: the week in memory is kept whole, and until a
    // load succeeds the file counts as full, so no empty save can replace it.
    fileEventCount_.reset();
    // Counted from 1, the first record that could not be used. A file cut in the middle of its
    // 501st record has 500 complete ones and logs 501; a file that could not be read at all logs
    // 1.
    const std::size_t failedRecord = complete + 1;
    if (caller == Caller::StartUp)
        dialogs_.notify(kDamagedMessage);
    else if (!autoHourLoadRunning)
        dialogs_.message(kLoadFailedMessage);
    // Logged even when autoHourLoadRunning holds the message back, so a failed unattended load
    // still leaves a trace.
    log_.UpdateEventLog("X", "Error", "Sched LOAD (1): " + std::to_string(failedRecord), "",
                        "Error loading PCSched.kst file from disk");
    // Comes after the message and the log line, and only at start-up, when the station goes on
    // with a blank week that may later be saved over this file.
    if (caller == Caller::StartUp)
        keepDamagedCopy(read);
    return WeekFileRead::Failed;
}

// Compaction runs whatever the outcome, so after a missing or failed read the week already in
// memory is compacted too, though not replaced.
std::uint8_t WeekScheduleStore::LoadKN4Sched(WeekSchedule& week, Caller caller) {
    std::uint8_t result = 0;
    std::string bytes;
    switch (readWeekFile(bytes, caller)) {
    case WeekFileRead::Missing:
        // Nothing to read: the week in memory stands, and no file holds events to protect.
        scheduledEventCount_ = 0;
        fileEventCount_ = 0;
        break;
    case WeekFileRead::Read: {
        // Read into a week of its own; the one in use is replaced only by a whole week.
        WeekSchedule loaded;
        for (std::size_t k = 0; k < static_cast<std::size_t>(kWeekSlots); ++k)
            loaded[static_cast<int>(k) + 1] = readSchedRecord(schedRecordAt(bytes, k));
        // Frees the roughly four megabytes of file bytes before the week is moved and compacted.
        bytes = std::string();
        week = std::move(loaded);
        // Counted before compaction, so both counts describe what the file holds rather than what
        // compaction leaves in memory.
        scheduledEventCount_ = week.eventCount();
        fileEventCount_ = scheduledEventCount_;
        break;
    }
    case WeekFileRead::Failed:
        result = 1;
        break;
    }
    runCompaction(week);
    return result;
}

// `bytes` is empty when the file could not be read; there is then nothing to copy and only the log
// line is written. The damaged file itself is never changed here.
void WeekScheduleStore::keepDamagedCopy(const std::optional<std::string>& bytes) {
    const fs::path folder = schedFilePath_.parent_path();
    const std::string prefix = schedFilePath_.filename().string() + ".damaged-";
    if (!bytes) {
        log_.UpdateEventLog("X", "PCSCHED", "Sched damaged", "",
                            schedFilePath_.filename().string() +
                                " cannot be read; it is left as it is and the station starts "
                                "with a blank week");
        return;
    }
    // The same damage seen again (the next start, the same file) is not copied a second time.
    for (const auto& name : platform::listRegularFiles(folder)) {
        // The name prefix is tested first, so only earlier damaged copies are read. A copy that
        // cannot be read gives an empty optional, which does not equal `bytes`, and the search
        // goes on.
        if (name.rfind(prefix, 0) == 0 && platform::readFile(folder / name) == bytes) {
            log_.UpdateEventLog("X", "PCSCHED", "Sched damaged", "",
                                schedFilePath_.filename().string() +
                                    " is damaged; it is left as it is, its copy is \"" + name +
                                    "\", and the station starts with a blank week");
            return;
        }
    }
    const std::string name = damagedCopyName(schedFilePath_, clock_.localTime());
    std::string error;
    if (platform::atomicWrite(folder / name, *bytes, &error))
        log_.UpdateEventLog("X", "PCSCHED", "Sched damaged", "",
                            schedFilePath_.filename().string() +
                                " is damaged; it is left as it is, a copy is kept as \"" + name +
                                "\", and the station starts with a blank week");
    else
        log_.UpdateEventLog("X", "PCSCHED", "Sched damaged", "",
                            schedFilePath_.filename().string() +
                                " is damaged and left as it is; no copy could be made (" + error +
                                "); the station starts with a blank week");
}

// Returns 0 both for a written week and for one the guard held back; only the log line tells them
// apart.
std::uint8_t WeekScheduleStore::SaveKN4Sched(WeekSchedule& week, Caller caller) {
    const int count = week.eventCount();
    // An emptied week is not written over one that held more than a few hours of events: the
    // last save's count and what the file is known to hold both count.
    const int fileCount = fileEventCount_.value_or(std::numeric_limits<int>::max());
    const bool allowed = count > 0 || std::max(lastSavedEventCount_, fileCount) <= kEmptyWeekGuard;
    lastSavedEventCount_ = count;

    // Must come before the write, because it copies the file as it stands on disk. An empty week
    // makes no backup and prunes none, so repeated empty saves cannot push out the good copies.
    if (count > 0)
        makeBackup();

    if (!allowed) {
        log_.UpdateEventLog("X", "PCSCHED", "Sched SAVE: empty week", "",
                            "Empty schedule not saved; PCSched.kst keeps its events");
        return 0;
    }

    std::error_code ec;
    if (!fs::exists(dataRoot_ / "KestraneSetup" / "DoNotClearBlankLines.txt", ec))
        runCompaction(week);

    const std::string bytes = weekScheduleBytes(week);
    // A read-only mark on the old file could stop it from being replaced.
    platform::clearReadOnly(schedFilePath_);
    std::string error;
    // The new week goes to a temporary file that replaces the old one only when complete: a
    // crash or a full disk never leaves half a week.
    if (!platform::atomicWrite(schedFilePath_, bytes, &error)) {
        if (caller == Caller::StartUp)
            dialogs_.notify(kSaveFailedMessage);
        else
            dialogs_.message(kSaveFailedMessage);
        log_.UpdateEventLog("X", "Error", "Sched SAVE: 1", "",
                            "Error: the PCSched.kst file can not be saved to file. Wait and try "
                            "again");
        return 1;
    }
    // Counted again because compaction may have changed the number since `count` was taken. A
    // failed write does not get here, so the count of the old file stays.
    fileEventCount_ = week.eventCount();
    return 0;
}

// A backup that fails is logged but does not stop the save that asked for it.
void WeekScheduleStore::makeBackup() {
    const fs::path folder = schedFilePath_.parent_path() / kSchedBackupFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);

    // The number of files is taken from the data root's own backup folder, while the copy goes to
    // the folder beside the file in use.
    if (platform::countRegularFiles(dataRoot_ / "KestraneSchdl" / kSchedBackupFolder).value_or(0) <
            kBackupFolderFull &&
        fs::is_regular_file(schedFilePath_, ec)) {
        const fs::path copy = folder / scheduleBackupName(clock_.localTime());
        std::string error;
        auto bytes = platform::readFile(schedFilePath_);
        if (bytes && platform::atomicWrite(copy, *bytes, &error)) {
            // The copy's age is the save's time (from the station clock), which decides the
            // order in which backups are pruned.
            fs::last_write_time(copy, std::chrono::file_clock::from_sys(clock_.now()), ec);
        } else {
            log_.UpdateEventLog("X", "PCSCHED", "Sched BACKUP", "",
                                "PCSched.kst backup not made: " +
                                    (bytes ? error : std::string("schedule file unreadable")));
        }
    }
    // Runs even when no copy was made, which is how an overfull folder shrinks. With 35 files no
    // copy is added and each save removes one, until at 29 copying starts again.
    pruneBackups(folder);
}

// Removes at most one file a call: a folder of 10 that gains a copy goes from 11 back to 10, while
// one of 20 stays at 20.
void WeekScheduleStore::pruneBackups(const fs::path& folder) {
    std::string error;
    const auto names = platform::listRegularFiles(folder, &error);
    if (static_cast<int>(names.size()) <= kBackupsKept)
        return;
    // One file per save: the oldest, the first in name order among equal times.
    std::optional<fs::path> oldest;
    fs::file_time_type oldestTime{};
    for (const auto& name : names) {
        std::error_code ec;
        const auto t = fs::last_write_time(folder / name, ec);
        // A file whose time cannot be read is passed over, not taken as the oldest.
        if (ec)
            continue;
        if (!oldest || t < oldestTime) {
            oldest = folder / name;
            oldestTime = t;
        }
    }
    std::error_code ec;
    if (!oldest || !fs::remove(*oldest, ec)) {
        log_.UpdateEventLog("X", "PCSCHED", "Error deleting backups", "",
                            "Error deleting PCSched.kst backup files");
        dialogs_.message(kDeleteFailedMessage);
    }
}

void WeekScheduleStore::LoadTempHourScheduleToTemparray(HourSchedArray& buffer, int day,
                                                        int hour) const {
    LoadTempHourScheduleToTemparray(buffer, day, hour, defaultSchedFilePath(dataRoot_));
}

// The buffer is blanked before anything is checked, so a bad day or hour, or a missing file,
// yields a blank hour rather than the last one read. Days count from 1 and hours from 0.
void WeekScheduleStore::LoadTempHourScheduleToTemparray(HourSchedArray& buffer, int day, int hour,
                                                        const fs::path& file) const {
    buffer.blank();
    if (day < 1 || day > kSchedDays || hour < 0 || hour >= kSchedHours)
        return;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return;
    platform::clearReadOnly(file);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(hourFileRecord(day, hour)) *
             static_cast<std::streamoff>(SchedRecord::kSize));
    if (!in)
        return;
    std::string bytes(SchedRecord::kSize * kHourEvents, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short file gives fewer bytes than asked for. Only whole records are taken over, and the
    // remaining places stay blank.
    const auto got = static_cast<std::size_t>(in.gcount()) / SchedRecord::kSize;
    for (std::size_t k = 0; k < got; ++k)
        buffer[static_cast<int>(k) + 1] = readSchedRecord(schedRecordAt(bytes, k));
}

fs::path futureWeekFilePath(const fs::path& dataRoot, std::string_view sundayDateText) {
    return dataRoot / "KestraneSchdl" /
           (dateTextForFileName(sundayDateText) + " " + kSchedFileName);
}

WeekSelection SetupSelectSchedulesPnl(const platform::CivilTime& today, const fs::path& dataRoot) {
    using namespace std::chrono;
    const sys_days date{year{today.year} / month{static_cast<unsigned>(today.month)} /
                        day{static_cast<unsigned>(today.day)}};
    // dayOfWeek is 1 on Sunday, so Wednesday the 10th, with dayOfWeek 4, gives 10 + 1 - 4, the
    // 7th. The sum is made on a day count, so it crosses month and year ends correctly.
    const sys_days sunday = date + days{1 - today.dayOfWeek};
    WeekSelection out;
    for (int w = 0; w < 6; ++w) {
        const year_month_day ymd{sunday + days{7 * w}};
        out.sundayDates[static_cast<std::size_t>(w)] =
            scheduleDateText(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                             static_cast<int>(unsigned(ymd.day())));
    }
    // sundayDates[0] is the current week, which has no dated file here, so indicator w belongs to
    // date w + 1.
    for (std::size_t w = 0; w < 5; ++w) {
        std::error_code ec;
        out.weekFileExists[w] =
            fs::exists(futureWeekFilePath(dataRoot, out.sundayDates[w + 1]), ec);
    }
    return out;
}

} // namespace kestrane::schedules

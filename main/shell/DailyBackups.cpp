/*
 * Starts a backup zip when the day's count of timer ticks falls due, then thins out the folder.
 * The tick starts the archive, which reports back through archiveFinished; busy_ links the two,
 * set at the start and cleared on the report. Only a successful result leads to deletion: first
 * the day's other backups, then, if too many remain, the earliest one. Both choices are made by
 * free functions over a listing read afresh from disk.
 */
#include "main/shell/DailyBackups.h"

#include "platform/Files.h"

#include <algorithm>
#include <chrono>

namespace kestrane::shell {

namespace fs = std::filesystem;

std::vector<std::string> sameDayBackups(const std::vector<DailyBackupFile>& files,
                                        const platform::CivilTime& today, const std::string& keep) {
    std::vector<std::string> out;
    for (const auto& f : files) {
        // A backup just made was itself written today, so without this test it would be listed for
        // deletion with the others.
        if (f.name == keep)
            continue;
        const auto t = platform::Clock::toLocal(
            std::chrono::system_clock::time_point{std::chrono::seconds{f.made}});
        if (t.year == today.year && t.month == today.month && t.day == today.day)
            out.push_back(f.name);
    }
    return out;
}

std::optional<std::string> backupToPrune(std::vector<DailyBackupFile> files, std::size_t kept) {
    // An empty list also ends here, so front() below has an element to refer to.
    if (files.size() <= kept)
        return std::nullopt;
    // Sorting by name settles ties, as the strict comparison below keeps the first of equal times.
    // With kept 2 and files a, b, c made at 50, 20, 20, the result is b.
    std::sort(files.begin(), files.end(),
              [](const DailyBackupFile& a, const DailyBackupFile& b) { return a.name < b.name; });
    const DailyBackupFile* earliest = &files.front();
    for (const auto& f : files)
        if (f.made < earliest->made)
            earliest = &f;
    return earliest->name;
}

DailyBackups::DailyBackups(platform::Clock& clock, links::BackupArchives& archives,
                           links::EventLog& log, fs::path dailyFolder)
    : clock_(clock), archives_(archives), log_(log), folder_(std::move(dailyFolder)) {}

std::vector<DailyBackupFile> DailyBackups::listBackups() const {
    std::vector<DailyBackupFile> out;
    for (const auto& name : platform::listPlainFiles(folder_)) {
        if (platform::isAtomicWriteTemporary(name))
            continue;
        std::error_code ec;
        const auto written = fs::last_write_time(folder_ / name, ec);
        // A file whose time cannot be read is left out, so it is neither counted nor deleted.
        if (ec)
            continue;
        const auto sys = std::chrono::file_clock::to_sys(written);
        out.push_back(
            {name,
             std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count()});
    }
    return out;
}

void DailyBackups::CreateDailyBackups() {
    const int day = clock_.localTime().day;
    if (day != lastDay_)
        ticks_ = 0;
    lastDay_ = day;
    bool due = false;
    // The system-time timer rests while the station is idle: the periods it slept through
    // count as the ticks they would have been.
    const std::int64_t nowMs = clock_.monotonicMs();
    // The first tick has no earlier time and counts as 1. The clamp below also counts an early
    // tick as 1, and a long rest as kDueTick at most.
    const std::int64_t periods = lastTickMs_ ? (nowMs - *lastTickMs_) / kTickMs : 1;
    lastTickMs_ = nowMs;
    ticks_ += static_cast<int>(std::clamp<std::int64_t>(periods, 1, kDueTick));
    if (ticks_ >= kDueTick && ticks_ < kDoneMark - 1) {
        // Parking the count on the mark keeps this to once a day: later ticks step past it and are
        // set back until the day number changes. A backup that fails after this point is not tried
        // again that day.
        ticks_ = kDoneMark;
        due = true;
    } else if (ticks_ > kDoneMark) {
        ticks_ = kDoneMark;
    }
    // The flag covers the worker: ticks during a backup only count.
    if (busy_ || !due)
        return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log_.UpdateEventLog("X", "BUZIP", "Daily BU failed", "",
                            "The daily backup folder " + folder_.string() +
                                " could not be made: " + ec.message());
        return;
    }
    busy_ = archives_.CreateBackupZip(links::ArchiveKind::DailyBackup, false, this);
    if (!busy_)
        log_.UpdateEventLog("X", "BUZIP", "Daily BU failed", "",
                            "The daily backup was not made: another archive was being made");
}

void DailyBackups::archiveFinished(const links::ArchiveResult& result) {
    busy_ = false;
    if (!result.ok()) {
        // The old backups stay: the last good one is all the station has.
        log_.UpdateEventLog("X", "BUZIP", "Daily BU failed", "",
                            "The daily Backup ZIP file was not created: " +
                                links::Showerror(result.code));
        return;
    }
    const std::string made = result.file.filename().string();
    // This runs before the pruning, so that several backups from one day do not push out an older
    // day's.
    for (const auto& name : sameDayBackups(listBackups(), clock_.localTime(), made)) {
        std::error_code ec;
        fs::remove(folder_ / name, ec);
        if (ec)
            log_.UpdateEventLog("X", "BUZIP", "Daily BU not deleted", "",
                                name + ": " + ec.message());
    }
    log_.UpdateEventLog("4", "BUZIP", "created daily BU", "",
                        "The daily Backup ZIP file was automatically created");
    if (const auto oldest = backupToPrune(listBackups(), kKept)) {
        std::error_code ec;
        fs::remove(folder_ / *oldest, ec);
        if (ec)
            log_.UpdateEventLog("X", "BUZIP", "Daily BU not deleted", "",
                                *oldest + ": " + ec.message());
    }
}

} // namespace kestrane::shell

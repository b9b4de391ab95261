#pragma once

#include "main/links/BackupArchives.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The daily backup of the air PC: one self-extracting archive of its setup and schedules a
// day, the newest seven kept in "KestraneDailyBackUps". The first backup of a run is due 1200
// system-time ticks (48 s) after the timer starts, the next 1200 ticks after each change of the
// day. The new archive is written first; only once it is in place are the day's older ones and
// the oldest beyond seven deleted, so a failed backup never costs an old one.
namespace kestrane::shell {

// A backup in the daily folder as the pruning rules see it: its name and the moment it was
// made (seconds since the epoch), from the archive's file time, which the station sets itself:
// file systems do not agree on birth times.
struct DailyBackupFile {
    std::string name;
    std::int64_t made = 0;
};

// The backups made on the local day of `today` other than `keep`, to delete once `keep` (the
// new one) is written.
std::vector<std::string> sameDayBackups(const std::vector<DailyBackupFile>& files,
                                        const platform::CivilTime& today, const std::string& keep);
// The backup to delete when more than `kept` remain: the earliest made, the first in name order
// on a tie. None at `kept` or fewer.
std::optional<std::string> backupToPrune(std::vector<DailyBackupFile> files, std::size_t kept = 7);

class DailyBackups final : private links::ArchiveListener {
public:
    static constexpr int kDueTick = 1200;
    static constexpr int kDoneMark = 100001;
    static constexpr int kTickMs = 40; // the system-time timer's period
    static constexpr std::size_t kKept = 7;

    DailyBackups(platform::Clock& clock, links::BackupArchives& archives, links::EventLog& log,
                 std::filesystem::path dailyFolder);

    // One tick of the system-time timer (not on a scheduling PC). `CreateDailyBackups`
    void CreateDailyBackups();

    // A backup is being made (the archive's worker runs).
    bool busy() const { return busy_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The backups of the folder with their times, in name order.
    std::vector<DailyBackupFile> listBackups() const;

private:
    void archiveFinished(const links::ArchiveResult& result) override;

    platform::Clock& clock_;
    std::optional<std::int64_t> lastTickMs_;
    links::BackupArchives& archives_;
    links::EventLog& log_;
    std::filesystem::path folder_;
    int lastDay_ = -1;
    int ticks_ = 0;
    bool busy_ = false;
};

} // namespace kestrane::shell

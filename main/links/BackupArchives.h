#pragma once

#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ZipArchive.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The station's self-extracting archives: a dated backup of its setup and schedules, the same
// once a day, and the support archive the maker's support staff read. Before an archive is
// made, report files describing the library and the PC are written into "Reports" so that the
// archive carries them. The zipping runs on a worker thread, so the player timers never wait
// for it; its end is taken up on the GUI thread by a short poll timer.
namespace kestrane::links {

namespace fs = std::filesystem;

enum class ArchiveKind { Support, Backup, DailyBackup };

// `Showerror`: the text of a zip result code.
std::string Showerror(int code);

// The zip result code of a failure of the zip writer (0 when it succeeded).
int zipResultCode(platform::ZipFailure failure);

// The date-time part of a backup's name: the PC's short date and long time with every
// character a file name cannot hold made "-" ("12-8-2005 10-19-45 AM").
std::string backupDateTimeText(const platform::CivilTime& t);

// Where an archive of `kind` made at `now` goes under the data root.
fs::path archiveFile(const fs::path& rootDir, ArchiveKind kind, const platform::CivilTime& now);

// What an archive of `kind` packs from the data root: the folders with their subfolders (a
// directory entry each) and files, in name order, with their paths. Links are not followed,
// temporary files of an unfinished write are left out, and the support archive never packs the
// setup password.
std::vector<platform::ZipEntry> archiveEntries(const fs::path& rootDir, ArchiveKind kind);

// The introduction the extractor prints before it extracts (the archive comment).
std::string archiveIntroduction(ArchiveKind kind);

namespace archiveTexts {
inline constexpr const char* kSupportName = "SendToVelmoraZip.exe";
inline constexpr const char* kBackupFolder = "KestraneBackUps";
inline constexpr const char* kDailyFolder = "KestraneDailyBackUps";
inline constexpr const char* kZipProcessingError = "Zip processing Error 101";
inline constexpr const char* kNoSize = "Error- could not find size of compressed file";
inline constexpr const char* kBackupQuestionHead =
    "Would you like to create a backup of your Setup and Schedule files ?";
inline constexpr const char* kFtpQuestion =
    "When the ZIP is complete would you like to FTP it to Velmora ?";
} // namespace archiveTexts

// What the report files are written from.
class ReportSources {
public:
    virtual ~ReportSources() = default;
    virtual fs::path libraryFolder() const = 0;
    // The running processes' file names (`GetProcessNames`).
    virtual std::vector<std::string> processNames() = 0;
    // The processor-load lines of the report, "CPU % USED" first (`GetCPUUsageData`).
    virtual std::vector<std::string> cpuUsageLines() = 0;
};

// The report files of "Reports" (the PC profile is written by the PC information report).
// A report that cannot be written is logged and the next one is still written.
class SupportReportWriter {
public:
    SupportReportWriter(fs::path rootDir, ReportSources& sources, EventLog& log);

    // `CreateZIPReports`: "Deleted Files Report.txt" and "Audio Library Report.txt".
    void CreateZIPReports();
    // `CreatePCPerformanceReport`: "Running Processes Report.txt" and "CPU Usage Report.txt".
    void CreatePCPerformanceReport();

    fs::path reportsFolder() const { return rootDir_ / "Reports"; }

private:
    void save(const std::string& name, const std::vector<std::string>& lines);

    fs::path rootDir_;
    ReportSources& sources_;
    EventLog& log_;
};

// How a zip run ended.
struct ArchiveResult {
    ArchiveKind kind = ArchiveKind::Backup;
    int code = 0;       // the zip result code, 0: written
    std::string detail; // what failed, for the log
    fs::path file;
    std::uint64_t size = 0;
    bool ok() const { return code == 0; }
};

// Told on the GUI thread when the archive it asked for is finished.
class ArchiveListener {
public:
    virtual ~ArchiveListener() = default;
    virtual void archiveFinished(const ArchiveResult& result) = 0;
};

// Starts the support-archive sender (the setup tile "FTP Send").
class SupportSender {
public:
    virtual ~SupportSender() = default;
    virtual void startSender() = 0;
};

class BackupArchives {
public:
    // How often the GUI thread looks whether the worker is done.
    static constexpr int kPollMs = 20;

    struct Places {
        fs::path rootDir;
        fs::path stub; // the extractor stub laid before every archive
    };
    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        EventLog& log;
    };

    BackupArchives(Services services, Places places, SupportReportWriter& reports,
                   SupportSender& sender);
    // Waits for a zip still running; its result is dropped.
    ~BackupArchives();
    BackupArchives(const BackupArchives&) = delete;
    BackupArchives& operator=(const BackupArchives&) = delete;

    // `CreateBackupZip`: starts an archive of `kind` on the worker. With `messages` the
    // operator sees the outcome in a box; without, it is only logged (a failure) and told to
    // `listener`. False when an archive is still being made: one at a time.
    bool CreateBackupZip(ArchiveKind kind, bool messages, ArchiveListener* listener = nullptr);
    bool busy() const { return worker_.joinable(); }

    // "Create Backup ZIP file": the reports, the question, a backup with messages. Label388Click
    void createBackupOnRequest();
    // "Create Velmora ZIP file": the reports, the question, the support archive with messages,
    // then the offer to send it. Label389Click
    void createSupportArchiveOnRequest();
    // "FTP Send": starts the support-archive sender. Label557Click
    void sendSupportArchiveOnRequest() { sender_.startSender(); }
    // The question the backup tile asks.
    std::string backupQuestion() const;

    const Places& places() const { return places_; }

private:
    struct Run;
    void collect();
    void finish(const ArchiveResult& result, bool messages, ArchiveListener* listener);

    Services services_;
    Places places_;
    SupportReportWriter& reports_;
    SupportSender& sender_;
    std::unique_ptr<platform::Timer> poll_;
    std::thread worker_;
    std::shared_ptr<Run> run_;
};

} // namespace kestrane::links

/*
 * Packs the station's setup, schedules and reports into a self-extracting zip and reports the
 * outcome to the operator, the event log and a listener. The on-request methods write the report
 * files, ask the operator, and on a yes let CreateBackupZip hand the job to a worker thread. The
 * worker and the GUI thread share one Run: the worker sets its done flag last, and collect(),
 * called by the poll timer, joins the thread and passes the result to finish(). Until that join a
 * further archive is refused.
 */
#include "main/links/BackupArchives.h"

#include "common/CartFileName.h"
#include "common/SaltedSecret.h"
#include "main/library/ImportFolder.h"
#include "main/links/EventLogLines.h"
#include "platform/Files.h"
#include "platform/ThreadName.h"
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestrane::links {
namespace {

struct CodeText {
    int code;
    const char* text;
};

// The closing entry has no text, so Showerror passes over it and -1 counts as undefined. The size
// is written out, so a new entry needs the 36 raised.
constexpr std::array<CodeText, 36> kZipTexts = {{
    {0, "ZIP successful !!!"},
    {10, "WARNING 10- General Warning !!!"},
    {30, "WARNING 30- No ZIP file !!!"},
    {40, "WARNING 40- Files skipped !!!"},
    {50, "WARNING 50- Empty ZIP file !!!"},
    {100, "ERROR 100- No ZIP file !!!"},
    {110, "ERROR 110- ZIP structure !!!"},
    {120, "ERROR 120- Memory !!!"},
    {130, "ERROR 130- Bad Call !!!"},
    {140, "ERROR 140- Nothing to do !!!"},
    {150, "ERROR 150- Disk Full !!!"},
    {160, "ERROR 160- End of File !!!"},
    {180, "ERROR 180- Library in Use !!!"},
    {190, "ERROR 190- User abort !!!"},
    {200, "ERROR 200- Test Failed !!!"},
    {210, "ERROR 210- Zero Tested !!!"},
    {240, "ERROR 240- DLL not found !!!"},
    {250, "ERROR 250- Internal Logic !!!"},
    // The station has always shown code 280 under the number 260.
    {280, "ERROR 260- Temp File !!!"},
    {290, "ERROR 290- Read !!!"},
    {300, "ERROR 300- Write !!!"},
    {310, "ERROR 310- Cant Create File !!!"},
    {350, "ERROR 350- Parent directory !!!"},
    {370, "ERROR 370- Name repeated !!!"},
    {380, "ERROR 380- Latest !!!"},
    {400, "ERROR 400- DOS error !!!"},
    {410, "ERROR 410- Multi disk !!!"},
    {420, "ERROR 420- Wrong disk !!!"},
    {430, "ERROR 430- Multi disk bad call !!!"},
    {440, "ERROR 440- Cant open binary file !!!"},
    {450, "ERROR 450- Cant open SFX config !!!"},
    {460, "ERROR 460- Invalid event parameters !!!"},
    {470, "ERROR 470- Cant write SFX !!!"},
    {490, "ERROR 490- Binary version !!!"},
    {510, "ERROR 510- Cant create directory !!!"},
    {-1, nullptr},
}};

// The folders every archive packs whole.
constexpr std::array<const char*, 6> kScheduleFolders = {"SpecialEvents",     "KestraneDaySched",
                                                         "KestraneHourSched", "KestraneMusicDay",
                                                         "KestraneMusicHour", "Reports"};

constexpr const char* kSetupPassword = "Setup Password";

// A file whose first line cannot be read counts as not hashed, so addFolder leaves it out of a
// backup as well.
bool storedAsHash(const fs::path& passwordFile) {
    const auto line = platform::readFirstLine(passwordFile);
    return line && common::SaltedSecret::isStoredForm(*line);
}

std::string slashed(const fs::path& relative) {
    return relative.generic_string();
}

// `folder` (relative to `root`) with its subfolders and files, in name order.
void addFolder(const fs::path& root, const fs::path& folder, bool support,
               std::vector<platform::ZipEntry>& out) {
    std::error_code ec;
    const fs::path full = root / folder;
    // symlink_status looks at the link itself, so a linked folder is not entered and cannot lead
    // the recursion out of the root or round in a circle. A missing folder adds nothing and is no
    // error.
    if (!fs::is_directory(fs::symlink_status(full, ec)))
        return;
    // An empty source path and a trailing slash stand for the folder itself, so an empty folder is
    // packed too.
    out.push_back({{}, slashed(folder) + "/"});
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(full, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const auto status = fs::symlink_status(full / name, ec);
        if (fs::is_directory(status)) {
            // The subfolder's entries land between those of its neighbours: a.txt, b and c.txt
            // give a.txt, b/, the contents of b, then c.txt.
            addFolder(root, folder / name, support, out);
        } else if (fs::is_regular_file(status) && !platform::isAtomicWriteTemporary(name)) {
            // The setup password never leaves the PC, and a backup takes it only as its hash:
            // a plain one of an older installation that could not be hashed yet stays out.
            if (name == kSetupPassword && (support || !storedAsHash(full / name)))
                continue;
            out.push_back({full / name, slashed(folder / name)});
        }
    }
}

// A file that is missing, or is a link, is passed over silently, so the archive is still made
// without it.
void addFile(const fs::path& root, const fs::path& file, std::vector<platform::ZipEntry>& out) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(root / file, ec)))
        out.push_back({root / file, slashed(file)});
}

} // namespace

// The search goes by code, not by the number in the text: 280 gives the text numbered 260, while
// 260 itself has no entry and gives "Undefined Error: 260".
std::string Showerror(int code) {
    for (const auto& t : kZipTexts)
        if (t.text && t.code == code)
            return t.text;
    return "Undefined Error: " + std::to_string(code);
}

int zipResultCode(platform::ZipFailure failure) {
    using F = platform::ZipFailure;
    // With no default branch a compiler can warn when a ZipFailure value is added; until it gets a
    // case here it comes out as 250, the internal logic error.
    switch (failure) {
    case F::None:
        return 0;
    case F::NothingToDo:
        return 140;
    case F::CantOpenStub:
        return 440;
    case F::CantCreateDirectory:
        return 510;
    case F::Read:
        return 290;
    case F::Structure:
        return 110;
    case F::Write:
        return 300;
    }
    return 250;
}

std::string backupDateTimeText(const platform::CivilTime& t) {
    return common::RemoveIllegalFileChars(pcShortDate(t) + " " + pcLongTime(t), '-');
}

// The support archive has a fixed name and ignores `now`, so a new one takes the place of the
// last. The other two kinds carry the time in their names and differ only in the folder.
fs::path archiveFile(const fs::path& rootDir, ArchiveKind kind, const platform::CivilTime& now) {
    switch (kind) {
    case ArchiveKind::Support:
        return rootDir / archiveTexts::kBackupFolder / archiveTexts::kSupportName;
    case ArchiveKind::Backup:
        return rootDir / archiveTexts::kBackupFolder / (backupDateTimeText(now) + " BUZip.exe");
    case ArchiveKind::DailyBackup:
        break;
    }
    return rootDir / archiveTexts::kDailyFolder / (backupDateTimeText(now) + " BUZip.exe");
}

// The support archive takes three logs and one schedule file where the backups take the whole
// schedule folder. "Reports" is among the folders common to all kinds, so report files must be
// written before this list is made or new ones are missing from it.
std::vector<platform::ZipEntry> archiveEntries(const fs::path& rootDir, ArchiveKind kind) {
    const bool support = kind == ArchiveKind::Support;
    std::vector<platform::ZipEntry> out;
    addFolder(rootDir, "KestraneSetup", support, out);
    if (support) {
        for (const char* log : {"PCLog.kst", "PCPlainLog.kst", "SpotLog.kst"})
            addFile(rootDir, fs::path("KestraneLogs") / log, out);
        addFile(rootDir, fs::path("KestraneSchdl") / "PCSched.kst", out);
    } else {
        addFolder(rootDir, "KestraneSchdl", false, out);
    }
    for (const char* folder : kScheduleFolders)
        addFolder(rootDir, folder, support, out);
    return out;
}

std::string archiveIntroduction(ArchiveKind kind) {
    if (kind == ArchiveKind::Support)
        return "This is a backup of Kestrane-Ombrix setup and schedule files";
    return "This will restore an older set of Setup and Schedule files. Exit if you do not want "
           "your current files overwritten !";
}

// --- the report files ----------------------------------------------------------------------

SupportReportWriter::SupportReportWriter(fs::path rootDir, ReportSources& sources, EventLog& log)
    : rootDir_(std::move(rootDir)), sources_(sources), log_(log) {}

void SupportReportWriter::save(const std::string& name, const std::vector<std::string>& lines) {
    std::error_code ec;
    // An error here is not looked at, because the write below then fails too and is logged with
    // the report's name.
    fs::create_directories(reportsFolder(), ec);
    std::string error;
    if (!platform::writeTextLines(reportsFolder() / name, lines, &error))
        log_.UpdateEventLog("X", "REPORT", "Report not written", "", name + ": " + error);
}

void SupportReportWriter::CreateZIPReports() {
    save("Deleted Files Report.txt", platform::listRegularFiles(rootDir_ / "Deleted Files"));
    const fs::path library = sources_.libraryFolder();
    const auto files = platform::listRegularFiles(library);
    std::vector<std::string> lines = {"PATH TO LIBRARY: " + library.string(),
                                      "No of Audio Files = " + std::to_string(files.size()), ""};
    lines.insert(lines.end(), files.begin(), files.end());
    save("Audio Library Report.txt", lines);
}

void SupportReportWriter::CreatePCPerformanceReport() {
    auto processes = sources_.processNames();
    // Counted before the blank line and the total are added, which would otherwise make the figure
    // two too high.
    const std::size_t count = processes.size();
    processes.push_back("");
    processes.push_back("Total Running Processes = " + std::to_string(count));
    save("Running Processes Report.txt", processes);
    save("CPU Usage Report.txt", sources_.cpuUsageLines());
}

// --- the archives --------------------------------------------------------------------------

// One zip run: the worker fills `outcome` and then sets `done`.
struct BackupArchives::Run {
    platform::ZipJob job;
    ArchiveKind kind = ArchiveKind::Backup;
    bool messages = false;
    ArchiveListener* listener = nullptr;
    bool replacesOld = false;
    platform::ZipOutcome outcome;
    std::atomic<bool> done{false};
};

BackupArchives::BackupArchives(Services services, Places places, SupportReportWriter& reports,
                               SupportSender& sender)
    : services_(services), places_(std::move(places)), reports_(reports), sender_(sender) {
    poll_ = services_.timers.createTimer("zipWorker", kPollMs, [this] { collect(); });
}

BackupArchives::~BackupArchives() {
    // Destroying a std::thread that is still joinable ends the program, so the destructor blocks
    // until the worker returns.
    if (worker_.joinable())
        worker_.join();
}

bool BackupArchives::CreateBackupZip(ArchiveKind kind, bool messages, ArchiveListener* listener) {
    // Still true for a zip that has ended but was not collected yet. Going on would assign to a
    // joinable std::thread, which ends the program.
    if (busy()) {
        services_.log.UpdateEventLog("X", "BUZIP", "Zip busy", "",
                                     "An archive is still being made; no second one was started");
        return false;
    }
    // Owned jointly with the worker, which holds its own pointer and touches no member of
    // BackupArchives.
    auto run = std::make_shared<Run>();
    run->kind = kind;
    run->messages = messages;
    run->listener = listener;
    run->job.entries = archiveEntries(places_.rootDir, kind);
    run->job.comment = archiveIntroduction(kind);
    run->job.stub = places_.stub;
    run->job.target = archiveFile(places_.rootDir, kind, services_.clock.localTime());
    std::error_code ec;
    // Has to be asked before the worker starts, since a successful run leaves a file at the target
    // in any case.
    run->replacesOld = kind == ArchiveKind::Support && fs::exists(run->job.target, ec);
    run_ = run;
    worker_ = std::thread([run] {
        platform::nameThisThread("backup zip");
        const platform::BackgroundThread below; // zipping never competes with the window
        run->outcome = platform::writeZip(run->job);
        // Must stay the worker's last write to the run: once the GUI thread sees it set, it reads
        // the outcome without a lock.
        run->done = true;
    });
    poll_->setEnabled(true);
    return true;
}

void BackupArchives::collect() {
    if (!run_ || !run_->done)
        return;
    poll_->setEnabled(false);
    // The worker is past its work, so this hardly waits. It also makes busy() false, which lets a
    // listener called from finish() start the next archive.
    worker_.join();
    // The move leaves run_ empty, so a further call of collect() finds nothing and the result is
    // reported once.
    const auto run = std::move(run_);
    ArchiveResult result;
    result.kind = run->kind;
    result.code = zipResultCode(run->outcome.failure);
    result.detail = run->outcome.detail;
    result.file = run->job.target;
    result.size = run->outcome.size;
    if (result.ok()) {
        // The archive's time is the moment the station made it: the daily backups are told
        // apart by it.
        library::SetFileTimeNow(result.file, services_.clock);
        if (run->messages && run->replacesOld)
            services_.dialogs.message("Deleted old SendToVelmoraZip.exe");
    }
    finish(result, run->messages, run->listener);
}

// A failure is logged whether or not `messages` is set, while a success writes no log line here.
// The listener hears the result after the outcome boxes and before the question about sending.
void BackupArchives::finish(const ArchiveResult& result, bool messages, ArchiveListener* listener) {
    if (!result.ok()) {
        services_.log.UpdateEventLog("X", "BUZIP", "Zip failed", "",
                                     Showerror(result.code) + " " + result.file.string() + ": " +
                                         result.detail);
        if (messages) {
            services_.dialogs.message(Showerror(result.code));
            services_.dialogs.message(archiveTexts::kZipProcessingError);
            services_.dialogs.message(archiveTexts::kNoSize);
        }
    } else if (messages) {
        services_.dialogs.message(
            "Compressed ZIP file successfully created. \n\r\n\rFile size is " +
            std::to_string(result.size) + " bytes");
    }
    if (listener)
        listener->archiveFinished(result);
    // The conditions are tested from left to right, so the question appears only for a support
    // archive that was written with messages on.
    if (result.ok() && messages && result.kind == ArchiveKind::Support &&
        services_.dialogs.ask(archiveTexts::kFtpQuestion))
        sender_.startSender();
}

std::string BackupArchives::backupQuestion() const {
    // The name is put together here and not taken from archiveFile, so a change to the suffix
    // there has to be made here too.
    const auto name = backupDateTimeText(services_.clock.localTime()) + " BUZip.exe";
    return std::string(archiveTexts::kBackupQuestionHead) + "\n\r\n\rIt will be named: " + name +
           "\n\rand will be located in the: \n\r" +
           (places_.rootDir / archiveTexts::kBackupFolder).string() + " directory\n\r";
}

// The reports are written before the question, so they are renewed even when the operator says no.
// If another archive is still being made, the request ends with a log entry and no box.
void BackupArchives::createBackupOnRequest() {
    reports_.CreateZIPReports();
    reports_.CreatePCPerformanceReport();
    if (services_.dialogs.ask(backupQuestion()))
        CreateBackupZip(ArchiveKind::Backup, true);
}

// Returns while the zip may still be running; the offer to send the archive comes later, from
// finish().
void BackupArchives::createSupportArchiveOnRequest() {
    reports_.CreateZIPReports();
    reports_.CreatePCPerformanceReport();
    const auto folder = places_.rootDir / archiveTexts::kBackupFolder;
    if (services_.dialogs.ask("Would you like to create the file " +
                              std::string(archiveTexts::kSupportName) +
                              " for Velmora customer support ?\n\r\n\rIt will be located in the " +
                              folder.string() + " directory."))
        CreateBackupZip(ArchiveKind::Support, true);
}

} // namespace kestrane::links

// The backups' share of the station builder: the report files of the support archive, the
// archive writer with its extractor stub, the daily backup on the system-time timer and the
// setup tile that starts the support-archive sender, and the support upload's FTP client.

#include "main/shell/StationProgram.h"

#include "common/SupportAccount.h"
#include "platform/CurlFtpUpload.h"
#include "platform/Files.h"
#include "platform/SystemPaths.h"

#include <cstdio>

namespace kestrane::shell {
namespace {

// The self-extractor laid before every archive (Debian's package "unzip").
constexpr const char* kExtractorStub = "/usr/bin/unzipsfx";
constexpr const char* kSenderProgram = "Ombrix-FTP";

// What the reports list, read from the station's library scan and the PC tools.
class StationReportSources final : public links::ReportSources {
public:
    explicit StationReportSources(StationProgram& program) : p_(program) {}
    std::filesystem::path libraryFolder() const override { return p_.scan->libraryDir; }
    std::vector<std::string> processNames() override { return p_.upkeep->GetProcessNames(); }
    std::vector<std::string> cpuUsageLines() override {
        std::vector<std::string> lines;
        p_.upkeep->GetCPUUsageData(&lines, true);
        return lines;
    }

private:
    StationProgram& p_;
};

// The shutdown's reports.
class ShutdownReports final : public SupportReports {
public:
    explicit ShutdownReports(links::SupportReportWriter& writer) : writer_(writer) {}
    void CreateZIPReports() override { writer_.CreateZIPReports(); }

private:
    links::SupportReportWriter& writer_;
};

// "FTP Send": the sender installed beside the main program. Label557Click
class SenderStarter final : public links::SupportSender {
public:
    SenderStarter(platform::ProcessStarter& starter, platform::Dialogs& dialogs,
                  links::EventLog& log, std::filesystem::path programs)
        : starter_(starter), dialogs_(dialogs), log_(log), programs_(std::move(programs)) {}
    void startSender() override {
        const auto program = programs_ / kSenderProgram;
        std::error_code ec;
        if (programs_.empty() || !std::filesystem::is_regular_file(program, ec)) {
            dialogs_.message(std::string(kSenderProgram) + " can not be found at " +
                             programs_.string());
            return;
        }
        if (!starter_.startDetached(program, {}, programs_))
            log_.UpdateEventLog("X", "FTPSEND", "FTP Send", "",
                                std::string(kSenderProgram) + " could not be started");
    }

private:
    platform::ProcessStarter& starter_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    std::filesystem::path programs_;
};

// The shutdown's view of the support upload's FTP session.
class SupportFtpTransfers final : public FtpTransfers {
public:
    explicit SupportFtpTransfers(platform::FtpSession& session) : session_(session) {}
    bool connected() const override { return session_.connected() || session_.working(); }
    bool transferInProgress() const override { return session_.transferring(); }
    void abort() override { session_.abort(); }
    void disconnect() override { session_.quit(); }

private:
    platform::FtpSession& session_;
};

struct BackupSurroundings {
    BackupSurroundings(StationProgram& p, platform::ProcessStarter& starter)
        : sources(p),
          sender(starter, p.services.dialogs, *p.eventLog, platform::ownExecutableFolder()) {}
    StationReportSources sources;
    SenderStarter sender;
    std::unique_ptr<ShutdownReports> shutdownReports;
    std::unique_ptr<SupportFtpTransfers> ftpTransfers;
};

} // namespace

void StationProgram::buildBackups() {
    auto surroundings = std::make_shared<BackupSurroundings>(*this, *services.processes);
    backupSurroundings_ = surroundings;
    supportReports = std::make_unique<links::SupportReportWriter>(paths.rootDir,
                                                                  surroundings->sources, *eventLog);
    archives = std::make_unique<links::BackupArchives>(
        links::BackupArchives::Services{services.clock, services.timers, services.dialogs,
                                        *eventLog},
        links::BackupArchives::Places{paths.rootDir, kExtractorStub}, *supportReports,
        surroundings->sender);
    dailyBackups = std::make_unique<DailyBackups>(
        services.clock, *archives, *eventLog, paths.rootDir / links::archiveTexts::kDailyFolder);
    surroundings->shutdownReports = std::make_unique<ShutdownReports>(*supportReports);
    supportReportsLink_.connect(surroundings->shutdownReports.get());

    // The support account's passwords are kept from other users from the start, not only once
    // an upload reads the file (said on standard error, as for the song service's file).
    for (const auto& note : platform::keepOwnerOnly(common::defaultSupportAccountFile()))
        std::fprintf(stderr, "Kestrane-Ombrix: %s\n", note.c_str());
    supportFtpSession = std::make_unique<platform::CurlFtpSession>();
    supportFtp = std::make_unique<links::SupportFtpClient>(*supportFtpSession, services.clock,
                                                           common::defaultSupportAccountFile());
    surroundings->ftpTransfers = std::make_unique<SupportFtpTransfers>(*supportFtpSession);
    ftpTransfersLink_.connect(surroundings->ftpTransfers.get());
}

void StationProgram::wireBackups() {
    clockTimers->sysTasks().add("CreateDailyBackups",
                                [this] { dailyBackups->CreateDailyBackups(); });
}

} // namespace kestrane::shell

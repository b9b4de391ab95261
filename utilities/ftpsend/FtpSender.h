#pragma once

#include "common/SupportAccount.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FtpUpload.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

// The support-archive sender: it watches for the archive the main program writes, asks for the
// sender's name and call sign, and uploads the archive under a dated name to the maker's
// support server.
namespace kestrane::ftpsend {

namespace fs = std::filesystem;

// Where the sender finds the station's data: the folder "Ombrix" in `startFolder` when it
// exists, else the default data root (created when missing; a failure leaves the sender
// without an archive to find).
fs::path findDataFolder(const fs::path& startFolder);

// "Upload speed" texts: the speed in KB per second with two decimals ("4.00 KB/s"), whatever
// the machine's locale.
std::string formatSpeed(double kilobytesPerSecond);

// What the sender shows. Its window implements it; the defaults show nothing.
class FtpSenderView {
public:
    virtual ~FtpSenderView() = default;
    // The name box (nameeditbox), filled once at start.
    virtual void showName(const std::string& /*name*/) = 0;
    // The archive lamp (ledpnl: aqua when present, red when missing) and its text (existslbl).
    virtual void showArchive(bool /*present*/, const std::string& /*text*/) = 0;
    // The status line (statusbarlbl): connection, speed and outcome.
    virtual void showStatus(const std::string& /*text*/) = 0;
    // The progress bar (ProgressBar1): bytes sent of `maximum` (0: not known).
    virtual void showProgress(std::int64_t /*position*/, std::int64_t /*maximum*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoFtpSenderView : public FtpSenderView {
public:
    void showName(const std::string& /*name*/) override {}
    void showArchive(bool /*present*/, const std::string& /*text*/) override {}
    void showStatus(const std::string& /*text*/) override {}
    void showProgress(std::int64_t /*position*/, std::int64_t /*maximum*/) override {}
};

// TFTPsendform's rules, without the window.
class FtpSender final : private platform::FtpUploadListener {
public:
    static constexpr int kLampMs = 100;
    static constexpr const char* kRemoteFolder = "/web/downloads";
    static constexpr const char* kArchiveName = "SendToVelmoraZip.exe";
    static constexpr const char* kNameFile = "FTP CS Send Name.txt";
    static constexpr const char* kNoName = "Please enter a name in the Name box !";

    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        platform::FtpUpload& upload;
        std::ostream& log; // one line per upload and per fault; never a password
    };

    FtpSender(Services services, common::SupportAccount account, fs::path dataFolder);

    void attachView(FtpSenderView& view) { view_ = &view; }

    // Fills the name box with the name kept last time and starts the archive lamp.
    // TFTPsendform.FormCreate.
    void open();
    // Checks the name and the archive and uploads it under its dated name; while a
    // connection is open it aborts that instead and sends nothing. Button2Click.
    void send(const std::string& typedName);
    // Aborts the transfer under way. Button1Click.
    void abortTransfer();
    // Keeps the name for the next start (an empty one is not kept). FormClose.
    void close(const std::string& typedName);

    const fs::path& dataFolder() const { return dataFolder_; }
    fs::path archivePath() const;
    fs::path nameFile() const;
    // The text shown when the archive is missing.
    std::string missingArchiveText() const;
    bool busy() const { return busy_; }

private:
    void refreshLamp();                         // Timer1Timer
    void upload(const std::string& remoteName); // UploadToFTPUploadDir

    void transferStarted(std::int64_t expectedBytes) override;            // IdFTP1WorkBegin
    void transferProgress(std::int64_t bytesSoFar) override;              // IdFTP1Work
    void uploadFinished(bool stored, const std::string& reason) override; // IdFTP1WorkEnd

    Services services_;
    common::SupportAccount account_;
    fs::path dataFolder_;
    NoFtpSenderView defaultView_;
    FtpSenderView* view_ = &defaultView_;
    std::unique_ptr<platform::Timer> lamp_;
    bool lampShown_ = false;
    bool archivePresent_ = false; // at the last lamp tick
    bool busy_ = false;
    std::int64_t startMs_ = 0;
    std::int64_t progressMaximum_ = 0;
    double speed_ = 0;
    std::string sending_; // the remote name of the upload under way
};

} // namespace kestrane::ftpsend

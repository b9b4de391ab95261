/*
 * Decides whether the support archive may go out, starts its upload and turns the transfer's
 * events into status text, progress values and log lines. The lamp timer records whether the
 * archive is there, and send relies on that record instead of looking at the disk again. Each
 * upload gets this object as its listener, so the started, progress and finished calls come back
 * here. Until a window attaches, the output goes to a view that shows nothing.
 */
#include "utilities/ftpsend/FtpSender.h"

#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"
#include "utilities/ftpsend/RemoteName.h"

#include <charconv>
#include <ostream>
#include <system_error>

namespace kestrane::ftpsend {
namespace {

constexpr const char* kLf = "\n\r";

} // namespace

fs::path findDataFolder(const fs::path& startFolder) {
    std::error_code ec;
    // The error code form keeps a folder that can't be examined from throwing: it counts as not
    // there. An empty start folder is ruled out first, since the joined path would then be looked
    // up in the current folder.
    if (!startFolder.empty() && fs::is_directory(startFolder / "Ombrix", ec))
        return startFolder / "Ombrix";
    const fs::path root = platform::defaultDataRoot();
    fs::create_directories(root, ec); // a failure only means no archive is found
    return root;
}

std::string formatSpeed(double kilobytesPerSecond) {
    char text[64];
    // Two decimals need no locale here. A number too long for the buffer leaves the text before "
    // KB/s" empty.
    const auto r =
        std::to_chars(text, text + sizeof text, kilobytesPerSecond, std::chars_format::fixed, 2);
    return std::string(text, r.ec == std::errc() ? r.ptr : text) + " KB/s";
}

FtpSender::FtpSender(Services services, common::SupportAccount account, fs::path dataFolder)
    : services_(services), account_(std::move(account)), dataFolder_(std::move(dataFolder)) {
    lamp_ = services_.timers.createTimer("Timer1", kLampMs, [this] { refreshLamp(); });
}

fs::path FtpSender::archivePath() const {
    return dataFolder_ / "KestraneBackUps" / kArchiveName;
}

fs::path FtpSender::nameFile() const {
    return dataFolder_ / "KestraneSetup" / kNameFile;
}

std::string FtpSender::missingArchiveText() const {
    return std::string("MESSAGE") + kLf + kLf +
           "The file SENDTOVELMORAZIP.exe does not exists in the" + kLf +
           (dataFolder_ / "KestraneBackUps").string() + " folder." + kLf + kLf +
           "In Kestrane-Ombrix, go to MENU, SETUP, and click on the" + kLf +
           "CREATE VELMORA ZIP FILE button at the bottom to create the file." + kLf +
           "Return to this FTP software and resend the file.";
}

void FtpSender::open() {
    // With no kept name to read, the box stays as it is.
    if (const auto name = platform::readFirstLine(nameFile()))
        view_->showName(*name);
    lamp_->setEnabled(true);
}

void FtpSender::refreshLamp() {
    std::error_code ec;
    const bool present = fs::exists(archivePath(), ec);
    // The view hears only of changes, not of every tick. lampShown_ forces the first report: an
    // archive missing from the start equals the initial false and would otherwise not be shown.
    if (lampShown_ && present == archivePresent_)
        return;
    lampShown_ = true;
    archivePresent_ = present;
    view_->showArchive(present,
                       std::string(kArchiveName) + (present ? " exists" : " does NOT exist"));
}

void FtpSender::send(const std::string& typedName) {
    // Trimming serves only this test; the name goes on as typed, outer blanks included.
    if (platform::trim(typedName).empty()) {
        services_.dialogs.message(kNoName);
        return;
    }
    // The lamp's state at its last tick decides, as the operator saw it.
    if (!archivePresent_) {
        services_.dialogs.message(missingArchiveText());
        return;
    }
    upload(remoteFileName(usShortDate(services_.clock.localTime()), typedName));
}

void FtpSender::upload(const std::string& remoteName) {
    if (services_.upload.connected()) {
        // A second Send while a connection is open ends it and sends nothing.
        services_.log << "Ombrix-FTP: Send while connected: the connection is closed, nothing "
                         "is sent"
                      << std::endl;
        services_.upload.abort();
        return;
    }
    platform::FtpUploadRequest request;
    request.host = account_.host;
    request.port = account_.port;
    request.user = account_.user;
    request.password = account_.password;
    request.remoteFolder = kRemoteFolder;
    request.remoteName = remoteName;
    request.localFile = archivePath();
    // Set before the start, because uploadFinished names the file in its log line from here.
    sending_ = remoteName;
    services_.log << "Ombrix-FTP: sending " << request.localFile.string() << " to " << account_.host
                  << ":" << account_.port << " as " << kRemoteFolder << "/" << remoteName
                  << std::endl;
    view_->showStatus("Connecting to " + account_.host + ".");
    services_.upload.start(request, *this);
}

void FtpSender::abortTransfer() {
    services_.upload.abort();
}

void FtpSender::transferStarted(std::int64_t expectedBytes) {
    busy_ = true;
    startMs_ = services_.clock.monotonicMs();
    // A size that is unknown or negative becomes 0, which the view takes as not known.
    progressMaximum_ = expectedBytes > 0 ? expectedBytes : 0;
    speed_ = 0;
    view_->showProgress(0, progressMaximum_);
}

void FtpSender::transferProgress(std::int64_t bytesSoFar) {
    const double seconds = double(services_.clock.monotonicMs() - startMs_) / 1000.0;
    // The average since the start, not the momentary rate: 20480 bytes after 2500 ms give 20 /
    // 2.5, shown as "8.00 KB/s". With no time elapsed the division is skipped and the speed keeps
    // its last value, 0 at the start.
    if (seconds > 0)
        speed_ = double(bytesSoFar) / 1024.0 / seconds;
    view_->showStatus("Upload speed " + formatSpeed(speed_));
    view_->showProgress(bytesSoFar, progressMaximum_);
}

void FtpSender::uploadFinished(bool stored, const std::string& reason) {
    busy_ = false;
    speed_ = 0;
    // Empties the bar on success and failure alike, keeping the maximum of this transfer.
    view_->showProgress(0, progressMaximum_);
    if (stored) {
        services_.log << "Ombrix-FTP: " << kRemoteFolder << "/" << sending_ << " stored"
                      << std::endl;
        view_->showStatus("Transfer complete.");
        services_.dialogs.notify("Transfer complete");
    } else {
        services_.log << "Ombrix-FTP: " << kRemoteFolder << "/" << sending_
                      << " not sent: " << reason << std::endl;
        view_->showStatus("Disconnected. The file was not sent (" + reason + ").");
    }
    sending_.clear();
}

void FtpSender::close(const std::string& typedName) {
    // Returning here leaves a name kept by an earlier run in its file.
    if (platform::trim(typedName).empty())
        return;
    std::error_code ec;
    // A failure to make the folder isn't reported by itself; the write below logs its own error.
    fs::create_directories(nameFile().parent_path(), ec);
    std::string error;
    if (!platform::writeTextLines(nameFile(), {typedName}, &error))
        services_.log << "Ombrix-FTP: the name could not be kept: " << error << std::endl;
}

} // namespace kestrane::ftpsend

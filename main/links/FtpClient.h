#pragma once

#include "common/SupportAccount.h"
#include "platform/Clock.h"
#include "platform/FtpUpload.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The main program's FTP clients: the support upload with its "Upload Status" panel, and the
// rules the FTP window shares with it (the transfer read-out, the listing lines, the stored
// host). The connection itself is an FtpSession on a worker thread.
namespace kestrane::links {

namespace fs = std::filesystem;

// One line of a folder listing with details.
struct FtpListingEntry {
    bool folder = false;
    std::string name;
};

// A line that starts with a Unix mode string ("drwxr-xr-x", "-rw-r--r--") is Unix style: a
// folder when it starts with "d", the name after the eighth field. Otherwise a line whose third
// blank-separated field is "<DIR>" or starts with a digit is DOS style ("05-01-24  10:12AM
// <DIR>  web"): a folder for "<DIR>", the name after the third field. Leading blanks of the
// name are dropped; a line with too few fields gives an empty name.
FtpListingEntry parseListingLine(std::string_view line);

// The speed read-out: bytes ÷ 1024 ÷ the elapsed seconds, with two decimals and " KB/s"; "0.00
// KB/s" until a millisecond has passed.
std::string ftpSpeedText(std::int64_t bytes, std::int64_t elapsedMs);

// "FtpHost.ini" in <system drive>/Velmora: section "Server", key "FTPHOST", the host the FTP
// window last connected to.
fs::path defaultFtpHostFile();
// The stored host; "FTPHOST" when the file or its key is missing.
std::string readFtpHost(const fs::path& file);
bool storeFtpHost(const fs::path& file, const std::string& host, std::string* error = nullptr);

// How a transfer goes, for a status line and a progress bar.
class FtpTransferMeter {
public:
    explicit FtpTransferMeter(platform::Clock& clock) : clock_(clock) {}
    // Work begin: returns nothing to show.
    void begin(std::int64_t expectedBytes);
    // Work: the status text ("Uploade speed 4.00 KB/s").
    std::string progress(platform::FtpDirection direction, std::int64_t bytes);
    void end();
    bool transferring() const { return transferring_; }
    std::int64_t expected() const { return expected_; }

private:
    platform::Clock& clock_;
    bool transferring_ = false;
    std::int64_t startMs_ = 0;
    std::int64_t expected_ = 0;
};

namespace ftpTexts {
inline constexpr const char* kTransferComplete = "Transfer complete.";
inline constexpr const char* kDisconnected = "Disconnected.";
inline constexpr const char* kSupportFolder = "/web";
} // namespace ftpTexts

// The "Upload Status" panel (`uploadstatuspnl`).
class UploadStatusView {
public:
    virtual ~UploadStatusView() = default;
    virtual void showUploadPanel(bool /*shown*/) {}
    virtual void showUploadStatus(const std::string& /*text*/) {} // statusbarlbl
    virtual void showUploadProgress(std::int64_t /*position*/, std::int64_t /*maximum*/) {}
};

// The main window's client: uploads one file to the support account.
class SupportFtpClient final : public platform::FtpSessionListener {
public:
    // The support account is read from `accountFile` (common/SupportAccount) at each upload.
    SupportFtpClient(platform::FtpSession& session, platform::Clock& clock, fs::path accountFile);
    void attachView(UploadStatusView& view);

    // `UploadToFTPUploadDir`: toggles the panel; when the client is connected it aborts a
    // transfer, disconnects and returns false; otherwise it logs in to the support account,
    // changes to "/web" and puts `localFile` as `remoteName`, returning true (the panel tells
    // how it went; `done` gets whether the file was stored).
    bool UploadToFTPUploadDir(const fs::path& localFile, const std::string& remoteName,
                              std::function<void(bool stored)> done = {});
    // "Abort" (Button123): the running transfer is aborted.
    void abortTransfer() { session_.abort(); }
    // The close picture (Image133).
    void hidePanel();

    bool panelShown() const { return panelShown_; }
    const std::string& status() const { return status_; }
    platform::FtpSession& session() { return session_; }

    void ftpStatus(const std::string& text) override;
    void ftpWorkBegin(platform::FtpDirection direction, std::int64_t expectedBytes) override;
    void ftpWork(platform::FtpDirection direction, std::int64_t bytesSoFar) override;
    void ftpWorkEnd(platform::FtpDirection direction) override;
    void ftpDisconnected() override;

private:
    void show(const std::string& text);

    platform::FtpSession& session_;
    fs::path accountFile_;
    FtpTransferMeter meter_;
    UploadStatusView quiet_;
    UploadStatusView* view_ = &quiet_;
    bool panelShown_ = false;
    std::string status_;
};

} // namespace kestrane::links

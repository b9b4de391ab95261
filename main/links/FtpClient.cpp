/*
 * Reads folder listing lines, words transfer speeds, keeps a host name in a small ini file and
 * runs the support upload over an FtpSession. An upload is a chain of callbacks: the connect
 * result starts the put, and the put result reaches the caller's `done`. Meanwhile the session's
 * listener calls drive the meter and the status line. The panel state and the last status text are
 * held in the client, so a view attached later starts from them.
 */
#include "main/links/FtpClient.h"

#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace kestrane::links {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the field after the first `count` blank-separated fields starts (npos when the line
// has fewer), and the fields seen on the way.
std::size_t afterFields(std::string_view line, int count, std::vector<std::string_view>* fields) {
    // The result is the position right behind the last counted field, still on its blank: in
    // "05-01-24  10:12AM  <DIR>  web" a count of 3 gives 24, and nameFrom then skips to 26 for
    // "web".
    std::size_t at = 0;
    for (int f = 0; f < count; ++f) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        if (at >= line.size())
            return std::string_view::npos;
        const std::size_t begin = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (fields)
            fields->push_back(line.substr(begin, at - begin));
    }
    return at;
}

// "drwxr-xr-x", "-rw-r--r--", "lrwxrwxrwx": a type letter and three permission triplets.
bool startsWithModeString(std::string_view line) {
    // The length test comes first because the loop reads up to index 9.
    if (line.size() < 10 || std::string_view("-dlbcps").find(line[0]) == std::string_view::npos)
        return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::string_view("-rwxsStTl").find(line[i]) == std::string_view::npos)
            return false;
    return true;
}

std::string nameFrom(std::string_view line, std::size_t at) {
    if (at == std::string_view::npos)
        return {};
    while (at < line.size() && isBlank(line[at]))
        ++at;
    // Takes the rest of the line rather than one field, so a name with blanks in it stays whole.
    return std::string(line.substr(at));
}

constexpr const char* kHostSection = "Server";
constexpr const char* kHostKey = "FTPHOST";

} // namespace

FtpListingEntry parseListingLine(std::string_view line) {
    FtpListingEntry entry;
    if (!startsWithModeString(line)) {
        std::vector<std::string_view> fields;
        const std::size_t at = afterFields(line, 3, &fields);
        // `front()` has a character to read because afterFields pushes no empty field.
        if (fields.size() == 3 && (fields[2] == "<DIR>" || std::isdigit(static_cast<unsigned char>(
                                                               fields[2].front())) != 0)) {
            entry.folder = fields[2] == "<DIR>";
            entry.name = nameFrom(line, at);
            return entry;
        }
    }
    // Lines of neither style end up here too: "total 12" has fewer than eight fields, so it
    // becomes a non-folder with an empty name.
    entry.folder = !line.empty() && line.front() == 'd';
    entry.name = nameFrom(line, afterFields(line, 8, nullptr));
    return entry;
}

std::string ftpSpeedText(std::int64_t bytes, std::int64_t elapsedMs) {
    double speed = 0;
    // 8192 bytes in 2000 ms are 8 KB over 2 s, "4.00 KB/s".
    if (elapsedMs > 0)
        speed = static_cast<double>(bytes) / 1024.0 / (static_cast<double>(elapsedMs) / 1000.0);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f KB/s", speed);
    return text;
}

fs::path defaultFtpHostFile() {
    return platform::systemDrive() / "Velmora" / "FtpHost.ini";
}

std::string readFtpHost(const fs::path& file) {
    const auto lines = platform::readTextLines(file);
    if (!lines)
        return kHostKey;
    bool inSection = false;
    for (const std::string& raw : *lines) {
        const std::string line = platform::trim(raw);
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            // Any other section header switches the flag off again, so the key counts only under
            // its own section.
            inSection = platform::equalsIgnoreCase(line.substr(1, line.size() - 2), kHostSection);
            continue;
        }
        const auto eq = line.find('=');
        if (inSection && eq != std::string::npos &&
            platform::equalsIgnoreCase(platform::trim(line.substr(0, eq)), kHostKey)) {
            const std::string host = platform::trim(line.substr(eq + 1));
            // A key with nothing behind "=" is treated like a missing one.
            return host.empty() ? kHostKey : host;
        }
    }
    return kHostKey;
}

bool storeFtpHost(const fs::path& file, const std::string& host, std::string* error) {
    // Checked before the disk is touched: a line break in the host would split the ini entry.
    // Without the cast, bytes above 0x7F would compare as negative where char is signed and be
    // refused.
    for (const char c : host)
        if (static_cast<unsigned char>(c) < 0x20) {
            if (error)
                *error = "the host name holds a control character";
            return false;
        }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return platform::writeTextLines(
        file, {std::string("[") + kHostSection + "]", std::string(kHostKey) + "=" + host}, error);
}

void FtpTransferMeter::begin(std::int64_t expectedBytes) {
    transferring_ = true;
    startMs_ = clock_.monotonicMs();
    // A size of zero or less leaves `expected_` as it was, which is 0 after end().
    if (expectedBytes > 0)
        expected_ = expectedBytes;
}

std::string FtpTransferMeter::progress(platform::FtpDirection direction, std::int64_t bytes) {
    const std::string head =
        direction == platform::FtpDirection::Download ? "Download speed " : "Uploade speed ";
    // The speed is the average since begin(), not that of the latest block.
    return head + ftpSpeedText(bytes, clock_.monotonicMs() - startMs_);
}

void FtpTransferMeter::end() {
    transferring_ = false;
    expected_ = 0;
}

SupportFtpClient::SupportFtpClient(platform::FtpSession& session, platform::Clock& clock,
                                   fs::path accountFile)
    : session_(session), accountFile_(std::move(accountFile)), meter_(clock) {
    // Attached in the constructor body, once the meter and the quiet view exist for a callback to
    // use.
    session_.attachListener(*this);
}

void SupportFtpClient::attachView(UploadStatusView& view) {
    view_ = &view;
    view_->showUploadPanel(panelShown_);
    view_->showUploadStatus(status_);
}

void SupportFtpClient::show(const std::string& text) {
    status_ = text;
    view_->showUploadStatus(text);
}

// Hides the panel only; a running transfer goes on.
void SupportFtpClient::hidePanel() {
    panelShown_ = false;
    view_->showUploadPanel(false);
}

bool SupportFtpClient::UploadToFTPUploadDir(const fs::path& localFile,
                                            const std::string& remoteName,
                                            std::function<void(bool)> done) {
    // Flipped before the connection is looked at, so a call that stops an upload toggles the panel
    // as well.
    panelShown_ = !panelShown_;
    view_->showUploadPanel(panelShown_);
    // `working()` also catches a session that is busy but not connected yet. On this path the new
    // call's `done` is dropped uncalled.
    if (session_.connected() || session_.working()) {
        if (session_.transferring())
            session_.abort();
        session_.quit();
        return false;
    }
    const common::SupportAccount account = common::loadSupportAccount(accountFile_).account;
    const platform::FtpLogin login{account.host, account.port, account.user, account.password};
    // Captures `done` by value because the result can arrive after this function has returned; the
    // client itself must still exist then. Success shows no text here, as ftpWorkEnd words it.
    auto finished = [this, done](const platform::FtpResult& result) {
        if (!result.ok)
            show("Upload failed: " + result.error);
        if (done)
            done(result.ok);
    };
    // A failed connect goes straight to `finished`, so `done` hears of it without a put. Returning
    // true means only that the attempt was started.
    session_.connect(login, ftpTexts::kSupportFolder,
                     [this, localFile, remoteName, finished](const platform::FtpResult& result) {
                         if (result.ok)
                             session_.put(localFile, remoteName, finished);
                         else
                             finished(result);
                     });
    return true;
}

void SupportFtpClient::ftpStatus(const std::string& text) {
    show(text);
}

void SupportFtpClient::ftpWorkBegin(platform::FtpDirection, std::int64_t expectedBytes) {
    meter_.begin(expectedBytes);
    view_->showUploadProgress(0, meter_.expected());
}

void SupportFtpClient::ftpWork(platform::FtpDirection direction, std::int64_t bytesSoFar) {
    show(meter_.progress(direction, bytesSoFar));
    view_->showUploadProgress(bytesSoFar, meter_.expected());
}

void SupportFtpClient::ftpWorkEnd(platform::FtpDirection) {
    meter_.end();
    show(ftpTexts::kTransferComplete);
    view_->showUploadProgress(0, 0);
}

void SupportFtpClient::ftpDisconnected() {
    // A connection can drop in mid-transfer, without ftpWorkEnd; ending the meter here keeps
    // `transferring()` and the expected size from lingering.
    meter_.end();
    show(ftpTexts::kDisconnected);
}

} // namespace kestrane::links

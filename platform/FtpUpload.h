#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// One file to store on an FTP server.
struct FtpUploadRequest {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    std::string remoteFolder; // absolute ("/web/downloads"); the store goes into it
    std::string remoteName;   // a file name, no separator
    std::filesystem::path localFile;
};

// What an upload reports, always on the thread that started it (the GUI thread): at most one
// transferStarted when the data connection takes the file, progress while it goes, then
// uploadFinished exactly once. The connection is closed when uploadFinished arrives.
class FtpUploadListener {
public:
    virtual ~FtpUploadListener() = default;
    // The file starts to go; `expectedBytes` is its size (0 when unknown).
    virtual void transferStarted(std::int64_t expectedBytes) = 0;
    virtual void transferProgress(std::int64_t bytesSoFar) = 0;
    // `stored`: the server confirmed the whole file (its closing reply to the store). Otherwise
    // `reason` says what failed; it never holds the password.
    virtual void uploadFinished(bool stored, const std::string& reason) = 0;
};

// An FTP client that stores one file at a time in binary, the data connections in active
// mode (the server connects back to this PC).
class FtpUpload {
public:
    virtual ~FtpUpload() = default;
    // True from start() until uploadFinished has been reported: a connection is being made,
    // carries a transfer, or is being closed.
    virtual bool connected() const = 0;
    // Starts the upload; `listener` must outlive it. Ignored while connected().
    virtual void start(const FtpUploadRequest& request, FtpUploadListener& listener) = 0;
    // Aborts whatever the connection does and closes it; the upload then finishes unstored.
    // Nothing happens when not connected.
    virtual void abort() = 0;
};

// ftp://host:port/%2F<folder>/<name>, each path part percent-encoded (everything but letters,
// digits and - . _ ~), so no character of a name can reach the server as a command or a
// separator. The leading %2F makes the folder absolute, changed to in one step.
std::string ftpUrl(std::string_view host, int port, std::string_view folder, std::string_view name);

} // namespace platform

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

namespace platform {

// The way a transfer of an FtpSession goes.
enum class FtpDirection { Download, Upload };

// What an FtpSession reports, always on the thread that made it (the GUI thread).
class FtpSessionListener {
public:
    virtual ~FtpSessionListener() = default;
    // A line of the connection's state ("Connecting to ftp.example.", "Connected.").
    virtual void ftpStatus(const std::string& /*text*/) {}
    // A line of the control connection's traffic, while the trace is on. A password the client
    // sends reads "PASS ****".
    virtual void ftpTrace(const std::string& /*line*/) {}
    // A file starts to go; `expectedBytes` is its size (0 when unknown).
    virtual void ftpWorkBegin(FtpDirection /*direction*/, std::int64_t /*expectedBytes*/) {}
    virtual void ftpWork(FtpDirection /*direction*/, std::int64_t /*bytesSoFar*/) {}
    // The whole file went and the server confirmed it.
    virtual void ftpWorkEnd(FtpDirection /*direction*/) {}
    // The connection is closed: after quit(), or after a command failed.
    virtual void ftpDisconnected() {}
};

// Where and as whom an FtpSession logs in.
struct FtpLogin {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
};

// How one command of an FtpSession ended. A failed command closes the connection.
struct FtpResult {
    bool ok = false;
    std::string error;              // what failed; never holds the password
    std::vector<std::string> lines; // the listing of list()
};
using FtpDone = std::function<void(const FtpResult&)>;

// An FTP client that stays logged in between commands. The commands run one after another
// on a worker thread in the order they were given; each one's `done` is called on the thread
// that made the session. Transfers are binary. Names are single path parts: one holding a
// control character or a "/" is refused without reaching the server.
class FtpSession {
public:
    virtual ~FtpSession() = default;
    virtual void attachListener(FtpSessionListener& listener) = 0;
    // Logged in: from a connect that succeeded to quit() or a failure.
    virtual bool connected() const = 0;
    // A transfer is on its way.
    virtual bool transferring() const = 0;
    // Commands are queued or running.
    virtual bool working() const = 0;
    // Passive data connections (the client connects to the server); else active.
    virtual void setPassive(bool passive) = 0;
    virtual void setTrace(bool on) = 0;
    // The folder the next command works in ("/" when not connected).
    virtual std::string currentFolder() const = 0;

    // Logs in and changes to `folder`.
    virtual void connect(const FtpLogin& login, const std::string& folder, FtpDone done) = 0;
    // Changes to `folder`: absolute, relative to the current one, or "..".
    virtual void changeFolder(const std::string& folder, FtpDone done) = 0;
    // The current folder's listing with details (LIST), one line per entry.
    virtual void list(FtpDone done) = 0;
    virtual void put(const std::filesystem::path& localFile, const std::string& remoteName,
                     FtpDone done) = 0;
    // The file replaces `localFile` only once it has come whole.
    virtual void get(const std::string& remoteName, const std::filesystem::path& localFile,
                     FtpDone done) = 0;
    virtual void makeFolder(const std::string& name, FtpDone done) = 0;
    virtual void removeFolder(const std::string& name, FtpDone done) = 0;
    virtual void deleteFile(const std::string& name, FtpDone done) = 0;
    // Aborts a running transfer (it then fails).
    virtual void abort() = 0;
    // Drops the commands not begun, aborts a running one and closes the connection (QUIT).
    virtual void quit() = 0;
};

// Why `name` cannot be a remote name (empty when it can): empty, ".", "..", a "/" or a
// control character (a CR LF would end the command and start another).
std::string ftpNameProblem(std::string_view name);

} // namespace platform

#pragma once

#include "platform/FtpUpload.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The sockets a libcurl handle opens, kept so that another thread can cut them: a shutdown ends
// at once every wait of the handle on them (a server's reply that never comes, the answer to
// QUIT, a data connection), however the server behaves. Sockets opened after a cut are refused
// until the next reset.
class FtpSocketCutter {
public:
    // The handle opens and closes its sockets through this from now on (again after a reset of
    // the handle's options).
    void attach(void* curl);
    // Shuts every open socket down, and refuses new ones.
    void cut();
    // New sockets are allowed again.
    void reset();
    bool wasCut() const;

    // libcurl's socket calls: -1 after a cut.
    int openSocket(int family, int type, int protocol);
    int closeSocket(int socket);

private:
    mutable std::mutex mutex_;
    std::vector<int> sockets_;
    bool cut_ = false;
};

// Runs on the worker around a close: when it has not ended within `ms` (a server that does not
// answer QUIT), the sockets are cut, so the close ends.
class FtpCloseDeadline {
public:
    FtpCloseDeadline(FtpSocketCutter& cutter, int ms);
    ~FtpCloseDeadline();
    FtpCloseDeadline(const FtpCloseDeadline&) = delete;
    FtpCloseDeadline& operator=(const FtpCloseDeadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread watch_;
};

// How long a close (QUIT) may wait for the server before its connection is cut.
inline constexpr int kFtpQuitGraceMs = 1000;

// FtpUpload through libcurl on a worker thread; what it reports is posted to the thread that
// created it (the GUI thread's event loop delivers it). The password goes to libcurl as an
// option, never into a URL, and no protocol trace is made.
class CurlFtpUpload final : public FtpUpload {
public:
    CurlFtpUpload();
    // Aborts a running upload, cuts its connection and waits for its worker (which then ends at
    // once, whatever the server does); reports still on their way are dropped.
    ~CurlFtpUpload() override;
    CurlFtpUpload(const CurlFtpUpload&) = delete;
    CurlFtpUpload& operator=(const CurlFtpUpload&) = delete;

    bool connected() const override { return connected_; }
    void start(const FtpUploadRequest& request, FtpUploadListener& listener) override;
    // The upload ends at once: its connection is cut, whether the file is going or the server
    // is being waited for (its reply to the stored file, to QUIT).
    void abort() override;

private:
    void run(FtpUploadRequest request, FtpUploadListener* listener);

    QObject context_; // lives on the creating thread; the reports are queued to it
    std::thread worker_;
    std::atomic<bool> abort_{false};
    FtpSocketCutter cutter_;
    bool connected_ = false; // the creating thread's view
};

// FtpSession through libcurl: one easy handle on a worker thread keeps the connection (and
// its log-in) between the commands. The password goes to libcurl as an option, never into a
// URL, and the trace shows it as "PASS ****". A command that fails closes the connection.
class CurlFtpSession final : public FtpSession {
public:
    CurlFtpSession();
    // Drops the commands not begun, aborts a running one (its connection cut), closes the
    // connection (QUIT, waited for kFtpQuitGraceMs at most) and waits for the worker; reports
    // still on their way are dropped.
    ~CurlFtpSession() override;
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    void attachListener(FtpSessionListener& listener) override { listener_ = &listener; }
    bool connected() const override { return connected_; }
    bool transferring() const override { return transferring_; }
    bool working() const override { return pending_ > 0; }
    void setPassive(bool passive) override { passive_ = passive; }
    void setTrace(bool on) override { trace_ = on; }
    std::string currentFolder() const override;

    void connect(const FtpLogin& login, const std::string& folder, FtpDone done) override;
    void changeFolder(const std::string& folder, FtpDone done) override;
    void list(FtpDone done) override;
    void put(const std::filesystem::path& localFile, const std::string& remoteName,
             FtpDone done) override;
    void get(const std::string& remoteName, const std::filesystem::path& localFile,
             FtpDone done) override;
    void makeFolder(const std::string& name, FtpDone done) override;
    void removeFolder(const std::string& name, FtpDone done) override;
    void deleteFile(const std::string& name, FtpDone done) override;
    // The running command ends at once (its connection is cut); nothing when none runs.
    void abort() override;
    // A running command is aborted like that; the close (QUIT) waits kFtpQuitGraceMs at most for
    // the server.
    void quit() override;

    // Worker side; public for the libcurl callbacks.
    struct Worker;

private:
    struct Job {
        std::function<FtpResult()> run;
        FtpDone done;
    };
    void enqueue(std::function<FtpResult()> run, FtpDone done, bool front = false);
    void loop();
    void post(std::function<void(FtpSessionListener&)> report);
    // Worker side.
    void prepare(const std::string& url);
    FtpResult perform(bool storeMustBeConfirmed = false);
    FtpResult closeAfter(FtpResult result);
    void close();
    FtpResult notConnected() const;
    FtpResult quoteCommand(const std::string& verb, const std::string& name);
    FtpResult transfer(FtpDirection direction, const std::filesystem::path& localFile,
                       const std::string& remoteName);
    std::string folderUrl(const std::string& folder) const;
    FtpResult enterFolder(const std::string& target);

    QObject context_; // lives on the creating thread; the reports are queued to it
    FtpSessionListener quiet_;
    FtpSessionListener* listener_ = &quiet_;
    // The creating thread's view.
    bool connected_ = false;
    bool transferring_ = false;
    int pending_ = 0;

    std::atomic<bool> passive_{true};
    std::atomic<bool> trace_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> inJob_{false}; // the worker runs a command
    FtpSocketCutter cutter_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::string folder_ = "/"; // written by the worker under mutex_

    // Worker only.
    void* curl_ = nullptr;
    FtpLogin login_;
    std::thread worker_;
};

// The absolute folder `to` names when the current folder is `from`: "/" separated, "." and
// ".." resolved (".." of "/" stays "/"), no trailing "/".
std::string resolveFtpFolder(const std::string& from, const std::string& to);

} // namespace platform

/*
 * Sends files by FTP through libcurl on worker threads and posts what happens back to the thread
 * that owns the receiving object. A single upload starts a thread, performs one transfer and
 * reports its end; a session keeps one thread and one handle, takes commands from a queue and runs
 * them one at a time over the same connection. Each sets its options, performs, and turns
 * libcurl's result and the server's last reply into an error text, empty for success. Aborting
 * sets a flag that the transfer callbacks read and shuts the sockets down, which ends waits that
 * make no callback.
 */
#include "platform/CurlFtpUpload.h"

#include "platform/CurlHandle.h"
#include "platform/HttpClient.h"
#include "platform/PostTo.h"
#include "platform/Text.h"

#include <QMetaObject>

#include <curl/curl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include <chrono>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// What the transfer callbacks share with the worker.
struct Transfer {
    std::FILE* file = nullptr;
    std::int64_t size = 0;
    bool begun = false;
    // Starts at -1 so that a first count of 0 bytes still differs from it and is reported.
    std::int64_t lastReported = -1;
    const std::atomic<bool>* abort = nullptr;
    QObject* context = nullptr;
    FtpUploadListener* listener = nullptr;
};

// Hands the file to libcurl. The first call comes when the server has taken the store and
// the data connection is open: that is when the file starts to go.
size_t readChunk(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->begun) {
        t->begun = true;
        // The posted function runs later on another thread, perhaps after the worker's Transfer is
        // gone, so it captures copies of the values and not `t`.
        const std::int64_t expected = t->size;
        auto* listener = t->listener;
        postTo(t->context, [listener, expected] { listener->transferStarted(expected); });
    }
    // Makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which failureReason() turns into
    // "aborted".
    if (t->abort->load())
        return CURL_READFUNC_ABORT;
    return std::fread(buffer, size, count, t->file);
}

// Called by libcurl at least once a second, during the connection too: reports new progress
// and reads the abort request.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* t = static_cast<Transfer*>(user);
    // libcurl also calls this while it connects and logs in; waiting for `begun` keeps any
    // progress report behind transferStarted, which readChunk posts. Repeated calls with an
    // unchanged count post nothing.
    if (t->begun && uploaded != t->lastReported) {
        t->lastReported = uploaded;
        const std::int64_t bytes = uploaded;
        auto* listener = t->listener;
        postTo(t->context, [listener, bytes] { listener->transferProgress(bytes); });
    }
    // A value other than 0 makes libcurl give up the transfer.
    return t->abort->load() ? 1 : 0;
}

// RFC 959 closes a successful store with 226 (data connection closed) or 250.
bool storeConfirmed(long reply) {
    return reply == 226 || reply == 250;
}

// What failed in a perform that ended with `result` and the server's last `reply` (empty:
// nothing). A store counts only once the server confirmed it.
std::string failureReason(CURLcode result, long reply, bool aborted, bool store) {
    // Success is tested before the abort, so an abort that comes after the server's 226 does not
    // turn a stored file into a failure. Without `store` the reply number is not looked at.
    if (result == CURLE_OK && (!store || storeConfirmed(reply)))
        return {};
    // After a cut libcurl may return an ordinary network error; `aborted` gives it the right name.
    if (result == CURLE_ABORTED_BY_CALLBACK || aborted)
        return "aborted";
    if (result == CURLE_OK)
        return "the server did not confirm the stored file (reply " + std::to_string(reply) + ")";
    // libcurl keeps the first message of a transfer in its error buffer, and in active mode
    // that can be a harmless one from the data connection's set-up: the result code and the
    // server's last reply say what failed.
    std::string reason = curl_easy_strerror(result);
    // FTP refusals are 4xx and 5xx. A login refused with 530 ends in ", server reply 530", while a
    // connection lost after a 150 names no reply, since that one was no refusal.
    if (reply >= 400)
        reason += ", server reply " + std::to_string(reply);
    return reason;
}

// libcurl calls this instead of socket(); CURL_SOCKET_BAD makes its connection attempt fail, which
// is how a cut also stops connections not yet begun.
curl_socket_t openThroughCutter(void* cutter, curlsocktype, curl_sockaddr* address) {
    const int fd = static_cast<FtpSocketCutter*>(cutter)->openSocket(
        address->family, address->socktype, address->protocol);
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

int closeThroughCutter(void* cutter, curl_socket_t socket) {
    return static_cast<FtpSocketCutter*>(cutter)->closeSocket(socket);
}

} // namespace

// The handle keeps a pointer to this object and still closes its sockets through it during
// curl_easy_cleanup, so the cutter must outlive the handle. curl_easy_reset forgets these options,
// hence the repeated call in CurlFtpSession::prepare().
void FtpSocketCutter::attach(void* handle) {
    CURL* curl = static_cast<CURL*>(handle);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &openThroughCutter);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &closeThroughCutter);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}

// The test of `cut_` and the entry in the list happen under one lock: a concurrent cut() either
// finds the new socket in the list or has already made this call refuse it.
int FtpSocketCutter::openSocket(int family, int type, int protocol) {
    std::lock_guard lock(mutex_);
    if (cut_)
        return -1;
    // SOCK_CLOEXEC keeps the connection from being inherited by a program this process executes.
    const int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0)
        sockets_.push_back(fd);
    return fd;
}

int FtpSocketCutter::closeSocket(int socket) {
    // Out of the list before it is closed: a cut never meets a number the system has given to
    // another file since.
    std::lock_guard lock(mutex_);
    std::erase(sockets_, socket);
    return ::close(socket);
}

// The sockets are shut down, not closed: a thread blocked on them wakes up, while the descriptors
// stay libcurl's to close through closeSocket(). The flag stays set until reset(), so a retry
// inside libcurl cannot open a fresh connection.
void FtpSocketCutter::cut() {
    std::lock_guard lock(mutex_);
    cut_ = true;
    for (const int fd : sockets_)
        ::shutdown(fd, SHUT_RDWR);
}

// Needed before each new piece of work, as a flag left from an earlier cut would refuse its
// sockets. Sockets already listed stay listed.
void FtpSocketCutter::reset() {
    std::lock_guard lock(mutex_);
    cut_ = false;
}

bool FtpSocketCutter::wasCut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

// The watching thread sleeps until the destructor sets `over_` or `ms` have passed, and cuts only
// in the second case. The predicate also covers a destructor that sets `over_` before the wait has
// begun.
FtpCloseDeadline::FtpCloseDeadline(FtpSocketCutter& cutter, int ms) {
    watch_ = std::thread([this, &cutter, ms] {
        std::unique_lock lock(mutex_);
        if (!done_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return over_; }))
            cutter.cut();
    });
}

// The flag is set under the mutex so that the wake-up cannot be missed, and the join ensures that
// the watcher no longer uses the cutter or these members once the object is gone.
FtpCloseDeadline::~FtpCloseDeadline() {
    {
        std::lock_guard lock(mutex_);
        over_ = true;
    }
    done_.notify_all();
    watch_.join();
}

std::string ftpUrl(std::string_view host, int port, std::string_view folder,
                   std::string_view name) {
    std::string url = "ftp://";
    // A colon in the host means an IPv6 address, which needs brackets so that its colons are not
    // read as the start of the port.
    const bool ipv6 = host.find(':') != std::string_view::npos;
    if (ipv6)
        url += '[';
    url += host;
    if (ipv6)
        url += ']';
    url += ':' + std::to_string(port) + "/%2F";
    std::string_view rest = folder;
    while (!rest.empty()) {
        // Each part is encoded by itself so that the slashes between parts stay separators; empty
        // parts, from a leading, doubled or trailing "/", are skipped.
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty()) {
            url += urlEncode(part);
            url += '/';
        }
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    url += urlEncode(name);
    return url;
}

CurlFtpUpload::CurlFtpUpload() = default;

// The flag and the cut come before the join, which would otherwise last as long as the server
// keeps the worker waiting.
CurlFtpUpload::~CurlFtpUpload() {
    abort_ = true;
    cutter_.cut();
    if (worker_.joinable())
        worker_.join();
}

// Call on the creating thread, which alone uses `connected_`. A call during an upload is ignored
// without any report. The request is copied for the worker, but the listener is kept as a pointer
// and must live until uploadFinished.
void CurlFtpUpload::start(const FtpUploadRequest& request, FtpUploadListener& listener) {
    if (connected_)
        return;
    // A finished worker has posted its last report and is ending (or has ended).
    if (worker_.joinable())
        worker_.join();
    // Cleared only after the join, so the former worker can no longer see them; an earlier abort
    // would otherwise stop the new upload at once.
    abort_ = false;
    cutter_.reset();
    connected_ = true;
    worker_ = std::thread(&CurlFtpUpload::run, this, request, &listener);
}

// Only asks for the end: `connected_` stays true until the worker's last report arrives with
// uploadFinished.
void CurlFtpUpload::abort() {
    if (!connected_)
        return;
    abort_ = true;
    // Waits for the server (its reply to the stored file, to QUIT) take no progress reports:
    // the connection itself is cut, so they end now.
    cutter_.cut();
}

void CurlFtpUpload::run(FtpUploadRequest request, FtpUploadListener* listener) {
    bool stored = false;
    std::string reason;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(request.localFile.c_str(), "rb"), &std::fclose);
    std::error_code ec;
    // The overload with an error code is used because an exception leaving the thread's function
    // would terminate the program.
    const auto size = std::filesystem::file_size(request.localFile, ec);
    CURL* curl = file ? newCurlHandle() : nullptr;
    if (!file) {
        reason = "the file " + request.localFile.string() + " cannot be read";
    } else if (!curl) {
        reason = "the FTP client could not be set up";
    } else {
        // Lives on the worker's stack beyond both the perform and the cleanup below, so the
        // pointers handed to libcurl stay valid for as long as the handle does.
        Transfer transfer;
        transfer.file = file.get();
        transfer.size = ec ? 0 : static_cast<std::int64_t>(size);
        transfer.abort = &abort_;
        transfer.context = &context_;
        transfer.listener = listener;

        const std::string url =
            ftpUrl(request.host, request.port, request.remoteFolder, request.remoteName);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
        // Keeps libcurl from using signals for its timeouts, which do not go together with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        cutter_.attach(curl);
        // Active mode: the server connects back to the address of the control connection.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        // "CWD /web/downloads" in one step, then the store.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        // Binary transfer: the bytes arrive unchanged, without line-end conversion.
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.size));
        // The progress callback is called only with this switched off, and with it goes the
        // regular look at the abort flag.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // In active mode the server opens the data connection; this is how long, 30 seconds,
        // libcurl waits for it to do so.
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, 30000L);
        // A transfer that stalls for a minute is given up.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);

        const CURLcode result = curl_easy_perform(curl);
        long reply = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        // Worked out before the deadline below exists, so a connection cut only for an unanswered
        // QUIT does not make a confirmed store count as aborted.
        reason = failureReason(result, reply, abort_ || cutter_.wasCut(), true);
        stored = reason.empty();
        // Closes the connection (QUIT) before the end is reported; a server that does not
        // answer QUIT has its connection cut.
        FtpCloseDeadline deadline(cutter_, kFtpQuitGraceMs);
        curl_easy_cleanup(curl);
    }

    // `connected_` is cleared before the listener is told, so the listener may call start() again
    // from uploadFinished; start() then joins this ending worker.
    postTo(&context_, [this, listener, stored, reason] {
        connected_ = false;
        listener->uploadFinished(stored, reason);
    });
}

} // namespace platform

namespace platform {
namespace {

namespace fs = std::filesystem;

// What a session's transfer callbacks share with its worker.
struct SessionTransfer {
    FtpDirection direction = FtpDirection::Upload;
    std::FILE* file = nullptr;
    std::int64_t lastReported = -1;
    const std::atomic<bool>* abort = nullptr;
    std::function<void(std::int64_t)> report;
};

size_t sessionRead(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<SessionTransfer*>(user);
    if (t->abort->load())
        return CURL_READFUNC_ABORT;
    return std::fread(buffer, size, count, t->file);
}

// Returning fewer bytes than were given, as on a full disk, makes libcurl fail the transfer. The
// abort flag is read in sessionProgress().
size_t sessionWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<SessionTransfer*>(user);
    return std::fwrite(data, size, count, t->file);
}

// Claims all the data as taken, since a smaller count would count as a write error.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

size_t appendText(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// One callback serves both directions. Counts of 0, which come while connecting, are left out, so
// the first report has at least one byte.
int sessionProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t,
                    curl_off_t uploaded) {
    auto* t = static_cast<SessionTransfer*>(user);
    const std::int64_t bytes = t->direction == FtpDirection::Upload ? uploaded : downloaded;
    if (bytes != t->lastReported && bytes > 0) {
        t->lastReported = bytes;
        t->report(bytes);
    }
    return t->abort->load() ? 1 : 0;
}

// Accepts "\n" and "\r\n" and drops empty lines: "a\r\nb\n\nc" gives "a", "b", "c". A last line
// without a line end is kept.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

// The control connection's lines for the trace; the password never shows.
int traceLines(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    // The commands and the replies; libcurl's own notes stay out.
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    auto* say = static_cast<std::function<void(std::string)>*>(user);
    for (std::string line : splitLines(std::string(data, size))) {
        // The whole line is replaced, so not even the password's length shows.
        if (type == CURLINFO_HEADER_OUT && line.size() >= 4 &&
            equalsIgnoreCase(std::string_view(line).substr(0, 4), "PASS"))
            line = "PASS ****";
        (*say)(std::move(line));
    }
    return 0;
}

} // namespace

// Returns an empty text for a usable name. Control characters are refused because a CR or LF would
// end the command line and let the rest of the name go out as another command; a "/" would reach
// into another folder.
std::string ftpNameProblem(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return "\"" + std::string(name) + "\" is not a file or folder name";
    for (const char ch : name) {
        // Plain char may be signed, and the bytes of a UTF-8 name would then be negative and pass
        // for control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return "a name holding a control character is not sent";
        if (ch == '/')
            return "\"" + std::string(name) + "\" holds a \"/\"";
    }
    return {};
}

// Builds a stack of folder names: from "/web/downloads", "../img/./x" first leaves [web,
// downloads], then [web], [web, img] and [web, img, x], giving "/web/img/x". An absolute `to`
// ignores `from`, and an empty one gives `from` itself in tidy form.
std::string resolveFtpFolder(const std::string& from, const std::string& to) {
    std::vector<std::string> parts;
    auto walk = [&parts](std::string_view path) {
        while (!path.empty()) {
            const auto slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            if (part == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.emplace_back(part);
            }
            if (slash == std::string_view::npos)
                break;
            path.remove_prefix(slash + 1);
        }
    };
    if (to.empty() || to.front() != '/')
        walk(from);
    walk(to);
    std::string out;
    for (const auto& p : parts)
        out += '/' + p;
    return out.empty() ? "/" : out;
}

// Started in the constructor's body, when every member the loop uses has been initialised.
CurlFtpSession::CurlFtpSession() {
    worker_ = std::thread(&CurlFtpSession::loop, this);
}

// Jobs not begun are dropped without their `done` being called. `stopping_` is set before the
// abort: the worker then either sees it and takes no further job, or has already marked its job as
// running, so abort() cuts it.
CurlFtpSession::~CurlFtpSession() {
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
        stopping_ = true;
    }
    abort();
    wake_.notify_all();
    worker_.join();
}

void CurlFtpSession::abort() {
    abort_ = true;
    // A command waiting for the server gets no progress report to see the request by: its
    // connection is cut, so it ends now. An idle connection is left alone.
    if (inJob_)
        cutter_.cut();
}

std::string CurlFtpSession::currentFolder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

// `listener_` is read only when the report is delivered, on the creating thread, so a listener
// attached meanwhile receives it and the worker never touches the pointer.
void CurlFtpSession::post(std::function<void(FtpSessionListener&)> report) {
    postTo(&context_, [this, report = std::move(report)] { report(*listener_); });
}

// Call on the creating thread, which owns `pending_`. The count goes down when the job's result is
// delivered, or in quit() for jobs dropped there, so working() covers waiting, running and
// undelivered commands.
void CurlFtpSession::enqueue(std::function<FtpResult()> run, FtpDone done, bool front) {
    ++pending_;
    Job job{std::move(run), std::move(done)};
    {
        std::lock_guard lock(mutex_);
        if (front)
            jobs_.push_front(std::move(job));
        else
            jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CurlFtpSession::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // The reset comes before `inJob_` is set. As abort() cuts only while `inJob_` is true,
            // a cut meant for this job cannot be wiped out here, and one meant for an earlier job
            // does not refuse its sockets.
            cutter_.reset();
            inJob_ = true;
        }
        FtpResult result = job.run();
        inJob_ = false;
        // `curl_` belongs to the worker, so its state is read here and carried to the other thread
        // as a value.
        const bool open = curl_ != nullptr;
        // The state is brought up to date before `done` runs, so a caller that asks connected() or
        // working() there, or queues the next command, meets the new values. quit() passes an
        // empty `done`.
        postTo(&context_, [this, result = std::move(result), done = std::move(job.done), open] {
            --pending_;
            transferring_ = false;
            connected_ = open;
            if (done)
                done(result);
        });
    }
    close();
}

// Every command begins with this, and needs an open handle. Options of its own must be set
// afterwards, because the reset drops whatever the last command set, including its pointers to
// local data.
void CurlFtpSession::prepare(const std::string& url) {
    CURL* curl = static_cast<CURL*>(curl_);
    // Reset keeps the live connection: the next perform goes on over it.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, login_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login_.password.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    cutter_.attach(curl);
    // Nothing goes to the standard output: the size query's header lines and any body are
    // dropped unless the command takes them.
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    // After the reset libcurl is back at passive mode, its default; "-" asks for active mode with
    // this machine's own address. A change by setPassive() therefore takes effect from the next
    // prepare.
    if (!passive_)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, 30000L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    if (trace_) {
        // libcurl keeps the pointer to `say` after this method returns and uses it again for the
        // QUIT at cleanup, so it cannot be an ordinary local. Being per thread, each session's
        // worker has its own.
        static thread_local std::function<void(std::string)> say;
        say = [this](std::string line) {
            post([line = std::move(line)](FtpSessionListener& l) { l.ftpTrace(line); });
        };
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &traceLines);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &say);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    }
}

FtpResult CurlFtpSession::perform(bool storeMustBeConfirmed) {
    CURL* curl = static_cast<CURL*>(curl_);
    const CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    FtpResult result;
    result.error = failureReason(code, reply, abort_ || cutter_.wasCut(), storeMustBeConfirmed);
    result.ok = result.error.empty();
    return result;
}

// Passes a success through untouched. On failure the posts go out in order: the "Failed" status,
// the two disconnect reports from close(), and then the command's `done` from loop().
FtpResult CurlFtpSession::closeAfter(FtpResult result) {
    if (!result.ok) {
        const std::string error = result.error;
        post([error](FtpSessionListener& l) { l.ftpStatus("Failed: " + error); });
        close();
    }
    return result;
}

// Does nothing without a handle, so connect() and the end of the loop can call it in any state.
// Runs on the worker only.
void CurlFtpSession::close() {
    if (!curl_)
        return;
    {
        // Cleanup sends QUIT over a live connection; a server that does not answer it has its
        // connection cut.
        FtpCloseDeadline deadline(cutter_, kFtpQuitGraceMs);
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    }
    curl_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        // The next connection starts from the root again, not from the folder of this one.
        folder_ = "/";
    }
    postTo(&context_, [this] {
        connected_ = false;
        listener_->ftpStatus("Disconnected.");
        listener_->ftpDisconnected();
    });
}

FtpResult CurlFtpSession::notConnected() const {
    return FtpResult{false, "not connected", {}};
}

std::string CurlFtpSession::folderUrl(const std::string& folder) const {
    return ftpUrl(login_.host, login_.port, folder, "");
}

void CurlFtpSession::connect(const FtpLogin& login, const std::string& folder, FtpDone done) {
    enqueue(
        [this, login, folder] {
            // Ends a connection that is still open, so a second connect replaces it; its
            // disconnect reports come before "Connecting to".
            close();
            login_ = login;
            curl_ = newCurlHandle();
            if (!curl_)
                return FtpResult{false, "the FTP client could not be set up", {}};
            abort_ = false;
            const std::string host = login.host;
            post([host](FtpSessionListener& l) { l.ftpStatus("Connecting to " + host + "."); });
            // The first perform on the new handle is what opens the connection and logs in. The
            // folder is taken from the root, so "web" means "/web".
            FtpResult result = enterFolder(resolveFtpFolder("/", folder));
            if (result.ok)
                post([](FtpSessionListener& l) { l.ftpStatus("Connected."); });
            return closeAfter(std::move(result));
        },
        std::move(done));
}

// Worker side: the server is asked for folder `target`; once it answers, that is the session's
// folder.
FtpResult CurlFtpSession::enterFolder(const std::string& target) {
    prepare(folderUrl(target));
    // No listing is fetched: the server is only asked to change to the folder, and its refusal
    // fails the perform and leaves `folder_` as it was.
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_NOBODY, 1L);
    FtpResult result = perform();
    if (result.ok) {
        std::lock_guard lock(mutex_);
        folder_ = target;
    }
    return result;
}

void CurlFtpSession::changeFolder(const std::string& folder, FtpDone done) {
    enqueue(
        [this, folder] {
            if (!curl_)
                return notConnected();
            // The folder is resolved when the job runs, not when it is queued, so a queued ".."
            // followed by "img" builds on the result of the first change.
            return closeAfter(enterFolder(resolveFtpFolder(currentFolder(), folder)));
        },
        std::move(done));
}

void CurlFtpSession::list(FtpDone done) {
    enqueue(
        [this] {
            if (!curl_)
                return notConnected();
            std::string text;
            prepare(folderUrl(currentFolder()));
            curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_WRITEFUNCTION, &appendText);
            curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_WRITEDATA, &text);
            FtpResult result = perform();
            if (result.ok)
                result.lines = splitLines(text);
            return closeAfter(std::move(result));
        },
        std::move(done));
}

// Sends the command with an absolute path: "DELE" for "a.txt" gives "DELE /web/a.txt" in folder
// "/web" and "DELE /a.txt" in "/". A name that is refused returns before anything is sent and
// leaves the connection open.
FtpResult CurlFtpSession::quoteCommand(const std::string& verb, const std::string& name) {
    if (!curl_)
        return notConnected();
    if (const std::string problem = ftpNameProblem(name); !problem.empty())
        return FtpResult{false, problem, {}};
    const std::string folder = currentFolder();
    const std::string command = verb + " " + (folder == "/" ? "" : folder) + "/" + name;
    prepare(folderUrl(folder));
    curl_slist* commands = curl_slist_append(nullptr, command.c_str());
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_QUOTE, commands);
    FtpResult result = perform();
    // The handle only borrows the list, so it is detached before the list is freed.
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    return closeAfter(std::move(result));
}

void CurlFtpSession::makeFolder(const std::string& name, FtpDone done) {
    enqueue([this, name] { return quoteCommand("MKD", name); }, std::move(done));
}

void CurlFtpSession::removeFolder(const std::string& name, FtpDone done) {
    enqueue([this, name] { return quoteCommand("RMD", name); }, std::move(done));
}

void CurlFtpSession::deleteFile(const std::string& name, FtpDone done) {
    enqueue([this, name] { return quoteCommand("DELE", name); }, std::move(done));
}

FtpResult CurlFtpSession::transfer(FtpDirection direction, const fs::path& localFile,
                                   const std::string& remoteName) {
    if (!curl_)
        return notConnected();
    if (const std::string problem = ftpNameProblem(remoteName); !problem.empty())
        return FtpResult{false, problem, {}};
    // An abort requested while the session was idle leaves the flag set, and the callbacks would
    // stop this transfer at once.
    abort_ = false;
    CURL* curl = static_cast<CURL*>(curl_);
    const std::string url = ftpUrl(login_.host, login_.port, currentFolder(), remoteName);
    const bool upload = direction == FtpDirection::Upload;

    std::int64_t expected = 0;
    std::error_code ec;
    fs::path partial;
    if (upload) {
        const auto size = fs::file_size(localFile, ec);
        expected = ec ? 0 : static_cast<std::int64_t>(size);
    } else {
        // The size first (SIZE), so the progress has its end.
        prepare(url);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        FtpResult sized = perform();
        if (!sized.ok)
            return closeAfter(std::move(sized));
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // libcurl gives -1 when the server tells no size; listeners then get 0, the same as for an
        // empty file.
        expected = length > 0 ? length : 0;
        // The download goes to a hidden file beside the target, ".data.bin.part" for "data.bin".
        // In the same folder the final rename stays within one file system, and an existing target
        // is untouched until the download is complete.
        partial = localFile.parent_path() / ("." + localFile.filename().string() + ".part");
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(upload ? localFile.c_str() : partial.c_str(), upload ? "rb" : "wb"),
        &std::fclose);
    // A local file that cannot be opened fails the command but keeps the connection, and no
    // ftpWorkBegin has been posted yet.
    if (!file)
        return FtpResult{false,
                         "the file " + (upload ? localFile : partial).string() +
                             (upload ? " cannot be read" : " cannot be written"),
                         {}};

    postTo(&context_, [this, direction, expected] {
        transferring_ = true;
        listener_->ftpWorkBegin(direction, expected);
    });
    SessionTransfer t;
    t.direction = direction;
    t.file = file.get();
    t.abort = &abort_;
    t.report = [this, direction](std::int64_t bytes) {
        post([direction, bytes](FtpSessionListener& l) { l.ftpWork(direction, bytes); });
    };
    // Set up anew because the size query of a download left its NOBODY option on the handle.
    prepare(url);
    if (upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &sessionRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &t);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(expected));
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &sessionWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    }
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &sessionProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    FtpResult result = perform(upload);
    if (!upload) {
        // Data still buffered can fail to reach the disk after libcurl has reported success, so it
        // is forced out and checked before the file may take the target's name.
        const bool flushed = std::fflush(file.get()) == 0 && ::fsync(fileno(file.get())) == 0;
        file.reset();
        if (result.ok && !flushed)
            result = FtpResult{false, "the file " + partial.string() + " could not be written", {}};
        if (result.ok) {
            fs::rename(partial, localFile, ec);
            if (ec)
                result = FtpResult{
                    false, "the file " + localFile.string() + " could not be replaced", {}};
        }
        // Covers a failed transfer, a failed write and a failed rename alike: no partial file is
        // left for a later download to resume.
        if (!result.ok)
            fs::remove(partial, ec);
    }
    // Posted for a success only; a listener learns of a failed transfer from the status text and
    // `done`.
    if (result.ok)
        post([direction](FtpSessionListener& l) { l.ftpWorkEnd(direction); });
    return closeAfter(std::move(result));
}

void CurlFtpSession::put(const fs::path& localFile, const std::string& remoteName, FtpDone done) {
    enqueue([this, localFile,
             remoteName] { return transfer(FtpDirection::Upload, localFile, remoteName); },
            std::move(done));
}

void CurlFtpSession::get(const std::string& remoteName, const fs::path& localFile, FtpDone done) {
    enqueue([this, localFile,
             remoteName] { return transfer(FtpDirection::Download, localFile, remoteName); },
            std::move(done));
}

void CurlFtpSession::quit() {
    {
        std::lock_guard lock(mutex_);
        // The dropped jobs will never deliver a result, so they are taken off here: with one
        // running and two waiting, 3 becomes 1, and the close queued below makes it 2.
        pending_ -= static_cast<int>(jobs_.size());
        jobs_.clear();
    }
    abort();
    // The close runs as a job because only the worker may touch the handle. When the abort made a
    // running command fail, closeAfter() has already closed the connection and this close finds
    // nothing to do.
    enqueue(
        [this] {
            close();
            return FtpResult{true, {}, {}};
        },
        {}, true);
}

} // namespace platform

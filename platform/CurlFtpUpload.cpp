#include "platform/CurlFtpUpload.h"

#include <QMetaObject>

#include <curl/curl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {
namespace {

void appendEncoded(std::string& out, std::string_view part) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
}

// Queues a report to the thread `context` lives on.
void postTo(QObject* context, std::function<void()> report) {
    QMetaObject::invokeMethod(context, std::move(report), Qt::QueuedConnection);
}

// What the transfer callbacks share with the worker.
struct Transfer {
    std::FILE* file = nullptr;
    std::int64_t size = 0;
    bool begun = false;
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
        const std::int64_t expected = t->size;
        auto* listener = t->listener;
        postTo(t->context, [listener, expected] { listener->transferStarted(expected); });
    }
    if (t->abort->load())
        return CURL_READFUNC_ABORT;
    return std::fread(buffer, size, count, t->file);
}

// Called by libcurl at least once a second, during the connection too: reports new progress
// and reads the abort request.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* t = static_cast<Transfer*>(user);
    if (t->begun && uploaded != t->lastReported) {
        t->lastReported = uploaded;
        const std::int64_t bytes = uploaded;
        auto* listener = t->listener;
        postTo(t->context, [listener, bytes] { listener->transferProgress(bytes); });
    }
    return t->abort->load() ? 1 : 0;
}

// RFC 959 closes a successful store with 226 (data connection closed) or 250.
bool storeConfirmed(long reply) {
    return reply == 226 || reply == 250;
}

} // namespace

std::string ftpUrl(std::string_view host, int port, std::string_view folder,
                   std::string_view name) {
    std::string url = "ftp://";
    const bool ipv6 = host.find(':') != std::string_view::npos;
    if (ipv6)
        url += '[';
    url += host;
    if (ipv6)
        url += ']';
    url += ':' + std::to_string(port) + "/%2F";
    std::string_view rest = folder;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty()) {
            appendEncoded(url, part);
            url += '/';
        }
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    appendEncoded(url, name);
    return url;
}

CurlFtpUpload::CurlFtpUpload() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlFtpUpload::~CurlFtpUpload() {
    abort_ = true;
    if (worker_.joinable())
        worker_.join();
}

void CurlFtpUpload::start(const FtpUploadRequest& request, FtpUploadListener& listener) {
    if (connected_)
        return;
    // A finished worker has posted its last report and is ending (or has ended).
    if (worker_.joinable())
        worker_.join();
    abort_ = false;
    connected_ = true;
    worker_ = std::thread(&CurlFtpUpload::run, this, request, &listener);
}

void CurlFtpUpload::abort() {
    if (connected_)
        abort_ = true;
}

void CurlFtpUpload::run(FtpUploadRequest request, FtpUploadListener* listener) {
    bool stored = false;
    std::string reason;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(request.localFile.c_str(), "rb"), &std::fclose);
    std::error_code ec;
    const auto size = std::filesystem::file_size(request.localFile, ec);
    CURL* curl = file ? curl_easy_init() : nullptr;
    if (!file) {
        reason = "the file " + request.localFile.string() + " cannot be read";
    } else if (!curl) {
        reason = "the FTP client could not be set up";
    } else {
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
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Active mode: the server connects back to the address of the control connection.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        // "CWD /web/downloads" in one step, then the store.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.size));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, 30000L);
        // A transfer that stalls for a minute is given up.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);

        const CURLcode result = curl_easy_perform(curl);
        long reply = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        if (result == CURLE_OK && storeConfirmed(reply)) {
            stored = true;
        } else if (result == CURLE_ABORTED_BY_CALLBACK || abort_) {
            reason = "aborted";
        } else if (result == CURLE_OK) {
            reason =
                "the server did not confirm the stored file (reply " + std::to_string(reply) + ")";
        } else {
            // libcurl keeps the first message of a transfer in its error buffer, and in
            // active mode that can be a harmless one from the data connection's set-up: the
            // result code and the server's last reply say what failed.
            reason = curl_easy_strerror(result);
            if (reply >= 400)
                reason += ", server reply " + std::to_string(reply);
        }
        // Closes the connection (QUIT) before the end is reported.
        curl_easy_cleanup(curl);
    }

    postTo(&context_, [this, listener, stored, reason] {
        connected_ = false;
        listener->uploadFinished(stored, reason);
    });
}

} // namespace platform

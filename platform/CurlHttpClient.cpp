/*
 * Carries out one HTTP request at a time on a worker thread. start() hands a copy of the request
 * to run(), and libcurl calls the callbacks back on that same worker, where they share one
 * Exchange on run()'s stack. The listener is reached solely through postTo() on context_, with
 * finished() posted last. Both threads touch cancel_, which the callbacks poll; busy_ changes only
 * in start() and in the posted closing step. The listener must therefore outlive the request.
 */
#include "platform/CurlHttpClient.h"

#include "platform/CurlHandle.h"
#include "platform/PostTo.h"
#include "platform/Text.h"

#include <QMetaObject>

#include <curl/curl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// A body larger than this is cut: the window shows it, the song service answers a line.
constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

// What the callbacks share with the worker.
struct Exchange {
    QObject* context = nullptr;
    HttpListener* listener = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::string body;
    std::string contentType;
    std::string date;
    // Content-Length of the latest response, 0 when it is absent or not a number.
    std::int64_t expected = 0;
    // Set once workBegin() was posted; run() posts workEnd() only then, so the two come in pairs.
    bool begun = false;
    // Starts at -1, a count no download has, so that the first one differs and is reported.
    std::int64_t lastReported = -1;
    // Borrowed: the unique_ptr in run() owns and closes it.
    std::FILE* postFile = nullptr;
};

// The size test comes first so that line[name.size()] exists. For the name "Date", "Date: x"
// matches and "Date-Foo: x" does not, since its fifth character is no colon. An empty result means
// another header or one without a value.
std::string headerValue(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':' ||
        !equalsIgnoreCase(line.substr(0, name.size()), name))
        return {};
    return trim(line.substr(name.size() + 1));
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    // Each response of a redirect chain starts with its status line: only the last counts.
    if (line.rfind("HTTP/", 0) == 0) {
        x->contentType.clear();
        x->date.clear();
        x->expected = 0;
        // Copied because libcurl's buffer is gone by the time the posted report runs.
        const std::string status = trim(line);
        auto* listener = x->listener;
        postTo(x->context, [listener, status] { listener->httpStatus(status); });
    } else if (auto v = headerValue(line, "Content-Type"); !v.empty()) {
        x->contentType = v;
    } else if (auto d = headerValue(line, "Date"); !d.empty()) {
        x->date = d;
    } else if (auto n = headerValue(line, "Content-Length"); !n.empty()) {
        x->expected = parseWholeNumber(n).value_or(0);
    }
    // Any other count would make libcurl give up the transfer.
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    // Taking none of the bytes ends the transfer with a write error; run() looks at cancel_ first
    // and still calls it a cancel.
    if (x->cancel->load())
        return 0;
    // With 16777000 bytes held and 1000 arriving, 216 are kept. The full n is returned all the
    // same, so the transfer runs to its end and the rest is dropped.
    if (x->body.size() < kMaxBody)
        x->body.append(data, std::min(n, kMaxBody - x->body.size()));
    return n;
}

size_t readPostFile(char* buffer, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    if (x->cancel->load())
        return CURL_READFUNC_ABORT;
    return std::fread(buffer, size, count, x->postFile);
}

// libcurl calls this also while no data flows, so a cancel is noticed on a stalled connection too.
// The first downloaded byte opens the work report, when the headers have already filled in the
// expected length.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto* x = static_cast<Exchange*>(user);
    auto* listener = x->listener;
    if (downloaded > 0 && !x->begun) {
        x->begun = true;
        const std::int64_t expected = x->expected;
        postTo(x->context, [listener, expected] { listener->workBegin(expected); });
    }
    // Calls often repeat the same count; only a changed one is worth a posted event.
    if (x->begun && downloaded != x->lastReported) {
        x->lastReported = downloaded;
        const std::int64_t bytes = downloaded;
        postTo(x->context, [listener, bytes] { listener->work(bytes); });
    }
    // Non-zero makes libcurl end with CURLE_ABORTED_BY_CALLBACK.
    return x->cancel->load() ? 1 : 0;
}

} // namespace

// Keeps letters, digits and "-._~" and writes every other byte as % and two hex digits: a space
// (0x20) becomes "%20", a UTF-8 "é" becomes "%C3%A9".
std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // As a signed char, a byte above 0x7F would be negative and index kHex out of range.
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
    return out;
}

CurlHttpClient::CurlHttpClient() = default;

// The flag goes up before the join, or the join could last as long as the transfer. The worker
// uses this object's members, so it must have ended before they are destroyed.
CurlHttpClient::~CurlHttpClient() {
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

// Returns false while a request runs, until its closing report was delivered. As busy_ is cleared
// before finished() is called, a listener may start the next request from inside finished().
bool CurlHttpClient::start(const HttpRequest& request, HttpListener& listener) {
    if (busy_)
        return false;
    // A finished worker has posted its last report and is ending (or has ended).
    if (worker_.joinable())
        worker_.join();
    // Lowered only after the join: the old worker can no longer read the flag.
    cancel_ = false;
    busy_ = true;
    worker_ = std::thread(&CurlHttpClient::run, this, request, &listener);
    return true;
}

// Only raises the flag; the request still ends through finished(). If run() has already looked at
// the flag, the result stands as it is.
void CurlHttpClient::cancel() {
    if (busy_)
        cancel_ = true;
}

void CurlHttpClient::run(HttpRequest request, HttpListener* listener) {
    HttpResponse response;
    Exchange x;
    x.context = &context_;
    x.listener = listener;
    x.cancel = &cancel_;

    // Stays open until run() returns, thus past the transfer that reads from it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> postFile(nullptr, &std::fclose);
    const bool post = request.method == HttpRequest::Method::Post;
    if (post && !request.postFile.empty()) {
        postFile.reset(std::fopen(request.postFile.c_str(), "rb"));
        x.postFile = postFile.get();
    }
    // Without its file a post is never sent: finished() alone is posted, with the error.
    const bool fileMissing = post && !request.postFile.empty() && !postFile;
    CURL* curl = fileMissing ? nullptr : newCurlHandle();
    if (fileMissing) {
        response.error = "the file " + request.postFile.string() + " cannot be read";
    } else if (!curl) {
        response.error = "the HTTP client could not be set up";
    } else {
        postTo(&context_, [listener] { listener->httpStatus("Connecting"); });
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // libcurl keeps only the pointer to this list, so it is freed after the transfer.
        curl_slist* headers = nullptr;
        for (const auto& h : request.headers)
            headers = curl_slist_append(headers, h.c_str());
        if (post && !request.contentType.empty())
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());

        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION,
                         request.http11 ? CURL_HTTP_VERSION_1_1 : CURL_HTTP_VERSION_1_0);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
        // Without this, libcurl may use signals to time out name look-ups, which does not go with
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        // Peers and host names are verified, whatever the server is.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.caFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
        if (!request.user.empty()) {
            curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
        }
        // An empty proxy is no proxy, whatever the environment says.
        const std::string proxy = request.proxyHost.empty()
                                      ? std::string()
                                      : request.proxyHost + ":" + std::to_string(request.proxyPort);
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        if (headers)
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (request.method == HttpRequest::Method::Head) {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        } else if (post && postFile) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(request.postFile, ec);
            // No POSTFIELDS is set here, so libcurl pulls the body through readPostFile() piece by
            // piece.
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readPostFile);
            curl_easy_setopt(curl, CURLOPT_READDATA, &x);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(ec ? 0 : size));
        } else if (post) {
            // libcurl does not copy this data; request lives as long as run(). The explicit size
            // lets the body hold zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postData.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.postData.size()));
        }
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &x);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &x);
        // libcurl calls onProgress() only when progress is switched on.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &x);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));

        const CURLcode result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        // Asked first, since a cancel seen in onBody() comes back as a write error.
        if (cancel_ || result == CURLE_ABORTED_BY_CALLBACK) {
            response.cancelled = true;
            response.error = "stopped";
        } else if (result != CURLE_OK) {
            response.error = curl_easy_strerror(result);
            if (errorBuffer[0] != '\0')
                response.error += std::string(": ") + errorBuffer;
        } else if (response.status >= 400) {
            // A 404 gives "HTTP 404" with ok unset; the body, type and date are still passed on
            // below.
            response.error = "HTTP " + std::to_string(response.status);
        } else {
            response.ok = true;
        }
        response.body = std::move(x.body);
        response.contentType = std::move(x.contentType);
        response.date = std::move(x.date);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        if (x.begun)
            postTo(&context_, [listener] { listener->workEnd(); });
        postTo(&context_, [listener] { listener->httpStatus("Disconnected"); });
    }
    postTo(&context_, [this, listener, response] {
        busy_ = false;
        listener->finished(response);
    });
}

} // namespace platform

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One HTTP request.
struct HttpRequest {
    enum class Method { Head, Get, Post };
    Method method = Method::Get;
    std::string url;     // http:// or https://; no other scheme is followed
    bool http11 = false; // HTTP/1.1; otherwise HTTP/1.0
    // Basic authentication when `user` is not empty. The password goes to the client as an
    // option, never into the URL, and is never logged or traced.
    std::string user;
    std::string password;
    std::string proxyHost; // empty: no proxy
    int proxyPort = 0;
    std::vector<std::string> headers; // "Name: value"
    // A POST sends `postFile` when it is set, else `postData`, as `contentType`.
    std::string contentType;
    std::string postData;
    std::filesystem::path postFile;
    // A CA bundle (PEM) to verify servers against instead of the system's; empty: the system's.
    // Peers and host names are always verified: a certificate that does not verify fails the
    // request like any other error.
    std::filesystem::path caFile;
    // The whole request is given up after this long (0: never; "Stop" ends it).
    int timeoutSeconds = 0;
};

struct HttpResponse {
    // The server answered with a status below 400 (redirects followed).
    bool ok = false;
    long status = 0;         // 0: no answer came
    std::string body;        // what the server sent back, on success and on failure alike
    std::string contentType; // the response's Content-Type
    std::string date;        // the response's Date
    std::string error;       // why no answer came, or "HTTP <status>"; never a password
    bool cancelled = false;
};

// What a request reports, always on the thread that started it (the GUI thread): the status
// texts, progress while the body comes, then `finished` exactly once.
class HttpListener {
public:
    virtual ~HttpListener() = default;
    virtual void httpStatus(const std::string& /*text*/) {}
    // The body starts to come; `expectedBytes` is its size, 0 when unknown.
    virtual void workBegin(std::int64_t /*expectedBytes*/) {}
    virtual void work(std::int64_t /*bytesSoFar*/) {}
    virtual void workEnd() {}
    virtual void finished(const HttpResponse& response) = 0;
};

// An HTTP client that makes one request at a time, away from the GUI thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // True from start() until `finished` has been reported.
    virtual bool busy() const = 0;
    // Starts the request; `listener` must outlive it. Ignored (false) while busy().
    virtual bool start(const HttpRequest& request, HttpListener& listener) = 0;
    // Ends the running request; it then finishes with `cancelled` set. Nothing when idle.
    virtual void cancel() = 0;
};

// Percent-encodes everything but letters, digits and - . _ ~ (a blank is "%20").
std::string urlEncode(std::string_view text);

} // namespace platform

#pragma once

#include "platform/HttpClient.h"

#include <QObject>

#include <atomic>
#include <thread>

namespace platform {

// HttpClient through libcurl on a worker thread; what it reports is posted to the thread that
// created it (the GUI thread's event loop delivers it), so the thread that starts a request
// never waits for the network. TLS peers and host names are verified; libcurl's protocol trace
// stays off, so no Authorization header is ever written anywhere.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    // Cancels a running request and waits for its worker; reports still on their way are
    // dropped.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    bool busy() const override { return busy_; }
    bool start(const HttpRequest& request, HttpListener& listener) override;
    void cancel() override;

private:
    void run(HttpRequest request, HttpListener* listener);

    QObject context_; // lives on the creating thread; the reports are queued to it
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool busy_ = false; // the creating thread's view
};

} // namespace platform

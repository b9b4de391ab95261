#pragma once

#include "platform/FtpUpload.h"

#include <QObject>

#include <atomic>
#include <thread>

namespace platform {

// FtpUpload through libcurl on a worker thread; what it reports is posted to the thread that
// created it (the GUI thread's event loop delivers it). The password goes to libcurl as an
// option, never into a URL, and no protocol trace is made.
class CurlFtpUpload final : public FtpUpload {
public:
    CurlFtpUpload();
    // Aborts a running upload and waits for its worker; reports still on their way are dropped.
    ~CurlFtpUpload() override;
    CurlFtpUpload(const CurlFtpUpload&) = delete;
    CurlFtpUpload& operator=(const CurlFtpUpload&) = delete;

    bool connected() const override { return connected_; }
    void start(const FtpUploadRequest& request, FtpUploadListener& listener) override;
    void abort() override;

private:
    void run(FtpUploadRequest request, FtpUploadListener* listener);

    QObject context_; // lives on the creating thread; the reports are queued to it
    std::thread worker_;
    std::atomic<bool> abort_{false};
    bool connected_ = false; // the creating thread's view
};

} // namespace platform

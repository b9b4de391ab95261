#pragma once

#include "platform/FtpUpload.h"

#include <string>
#include <vector>

namespace testsupport {

// An FTP client that keeps what it was asked; a test plays the server's side through the
// listener it was given.
class FakeFtpUpload final : public platform::FtpUpload {
public:
    bool connected() const override { return listener != nullptr; }
    void start(const platform::FtpUploadRequest& r, platform::FtpUploadListener& l) override {
        requests.push_back(r);
        listener = &l;
    }
    void abort() override { ++aborts; }
    // The upload ends as the server and the connection decide.
    void finish(bool stored, const std::string& reason = "") {
        auto* l = listener;
        listener = nullptr;
        l->uploadFinished(stored, reason);
    }

    std::vector<platform::FtpUploadRequest> requests;
    platform::FtpUploadListener* listener = nullptr;
    int aborts = 0;
};

} // namespace testsupport

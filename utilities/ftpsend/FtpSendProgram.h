#pragma once

#include "platform/CurlFtpUpload.h"
#include "utilities/ftpsend/FtpSender.h"

#include <filesystem>
#include <iosfwd>

namespace kestrane::ftpsend {

// Builds the sender program once with its FTP client and its settings: the program and its
// tests use this, each with its own clock, timers and dialogs.
class FtpSendProgram {
public:
    struct Services {
        platform::Clock& clock;
        platform::TimerService& timers;
        platform::Dialogs& dialogs;
        std::ostream& log;
        std::filesystem::path startFolder; // the process's current folder
        std::filesystem::path accountFile; // the support account's settings file
    };

    explicit FtpSendProgram(const Services& services);

    FtpSender& sender() { return sender_; }

private:
    platform::CurlFtpUpload upload_; // before the sender: it goes after it
    FtpSender sender_;
};

} // namespace kestrane::ftpsend

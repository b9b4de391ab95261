#pragma once

// A real FTP server for the tests of FTP clients: pyftpdlib on 127.0.0.1.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// tests/support/ftp_server.py run by /usr/bin/python3 with one user, on a port the
// system picks. It ends when the object goes (its standard input closes).
class FtpServer {
public:
    struct Options {
        std::filesystem::path root;
        std::string user = "station";
        std::string password;
        std::string perm = "elradfmw";
        int readLimit = 0; // bytes a second the server takes in; 0: as fast as it can
        // Once a stored file's data is in, the server says nothing more on that connection (no
        // reply to the store, none to QUIT) and never closes it ("MUTE <path>" when it stops).
        bool muteAfterStore = false;
    };

    explicit FtpServer(const Options& o) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        const char* script = std::getenv("KESTRANE_FTP_SERVER_SCRIPT");
        std::vector<std::string> args = {"/usr/bin/python3", script ? script : "ftp_server.py",
                                         "--root",           o.root.string(),
                                         "--user",           o.user,
                                         "--password",       o.password,
                                         "--perm",           o.perm,
                                         "--read-limit",     std::to_string(o.readLimit)};
        if (o.muteAfterStore)
            args.push_back("--mute-after-store");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        // Listening once it names its port; a generous deadline for a slow machine.
        if (const auto line = waitFor("PORT ", std::chrono::seconds(60)))
            port_ = std::stoi(line->substr(5));
        else
            missing_ = std::find(lines_.begin(), lines_.end(), "NO-PYFTPDLIB") != lines_.end();
    }

    ~FtpServer() {
        if (stdin_ >= 0)
            ::close(stdin_);
        if (pid_ > 0) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int status = 0;
            while (::waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (stdout_ >= 0)
            ::close(stdout_);
    }

    bool pyftpdlibMissing() const { return missing_; }
    int port() const { return port_; }

    // The first event line beginning with `prefix` (read now or earlier), within `limit`.
    std::optional<std::string> waitFor(const std::string& prefix,
                                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (const auto& l : lines_)
                if (l.rfind(prefix, 0) == 0)
                    return l;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readMore(left))
                return std::nullopt;
        }
    }

    // Every line the server printed so far.
    std::vector<std::string> events() {
        while (readMore(std::chrono::milliseconds(0))) {
        }
        return lines_;
    }

private:
    bool readMore(std::chrono::milliseconds wait) {
        if (stdout_ < 0)
            return false;
        pollfd p{stdout_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = ::read(stdout_, buf, sizeof buf);
        if (n <= 0)
            return false;
        partial_.append(buf, static_cast<std::size_t>(n));
        for (std::size_t at; (at = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, at));
            partial_.erase(0, at + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int port_ = 0;
    bool missing_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

} // namespace testsupport

// Starts `server` with FtpServer::Options; the test is skipped when pyftpdlib is missing.
#define START_SERVER(server, ...)                                                                  \
    testsupport::FtpServer server(testsupport::FtpServer::Options{__VA_ARGS__});                   \
    if (server.pyftpdlibMissing())                                                                 \
        GTEST_SKIP() << "python3-pyftpdlib is not installed";                                      \
    ASSERT_GT(server.port(), 0) << "the FTP server did not start"

#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP server on the loopback interface for tests of the program's HTTP requests, plain or
// over TLS with a self-signed certificate made when it starts (for "localhost" only). It runs
// on a thread of its own, answers each request with a fixed status and body, and keeps what it
// was asked. Its answers can be held back until the test lets them go, to show that the
// program does not wait for them.
namespace testsupport {

class LoopbackHttpServer {
public:
    struct Options {
        bool tls = false;
        int status = 200;
        std::string body = "OK";
    };
    struct Request {
        std::string method;
        std::string target; // path and query as sent
        std::string version;
        std::vector<std::pair<std::string, std::string>> headers;
        // A header's value ("" when absent); names match without regard to case.
        std::string header(const std::string& name) const;
    };

    explicit LoopbackHttpServer(Options options);
    LoopbackHttpServer() : LoopbackHttpServer(Options{}) {}
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://localhost:<port>".
    std::string base() const;
    // The server's certificate (PEM), when it speaks TLS.
    const std::filesystem::path& certificateFile() const { return certificateFile_; }

    std::vector<Request> requests() const;
    // TLS handshakes the client broke off (a refused certificate).
    std::size_t refusedHandshakes() const;
    // Waits until `count` requests came (or `count` handshakes were refused), at most
    // `seconds`; false on the deadline.
    bool waitForRequests(std::size_t count, int seconds = 30) const;
    bool waitForRefusals(std::size_t count, int seconds = 30) const;

    // Answers wait until release() while held.
    void hold();
    void release();

private:
    void run();
    void serve(int fd);

    struct Tls;
    Options options_;
    std::unique_ptr<Tls> tls_;
    std::filesystem::path certificateFile_;
    int listener_ = -1;
    int port_ = 0;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Request> requests_;
    std::size_t refused_ = 0;
    bool held_ = false;
    bool stopping_ = false;
};

} // namespace testsupport

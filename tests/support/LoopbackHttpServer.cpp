/*
 * Answers HTTP requests on a loopback port, one connection at a time, from a thread that the
 * constructor starts last. run() sleeps until a client connects or the destructor writes to the
 * wake-up pipe, and hands each connection to serve(), which does the TLS handshake if there is
 * one, reads the head, records it, waits out a hold and replies. mutex_ guards requests_,
 * refused_, held_ and stopping_, which that thread shares with the test's; changed_ is notified
 * after changes that can end a wait. The other members are set before the thread starts and only
 * read while it runs.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace testsupport {

// Owns the OpenSSL objects, so a constructor that throws halfway still frees those already made.
// The context holds references of its own to certificate and key, which makes the order of freeing
// unimportant.
struct LoopbackHttpServer::Tls {
    SSL_CTX* ctx = nullptr;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Tls() {
        if (ctx)
            SSL_CTX_free(ctx);
        if (cert)
            X509_free(cert);
        if (key)
            EVP_PKEY_free(key);
    }
};

// When a header was sent twice, the first one wins.
std::string LoopbackHttpServer::Request::header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (::strcasecmp(n.c_str(), name.c_str()) == 0)
            return v;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(Options options) : options_(std::move(options)) {
    if (options_.tls) {
        tls_ = std::make_unique<Tls>();
        tls_->key = EVP_EC_gen("P-256");
        tls_->cert = X509_new();
        if (!tls_->key || !tls_->cert)
            throw std::runtime_error("no key for the loopback server");
        X509* x = tls_->cert;
        // The field counts from zero: 2 means X.509 version 3, the first that may carry extensions
        // such as the host name below.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from an hour ago, so a small clock difference does no harm, until a day (86400
        // seconds) from now.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, tls_->key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        // Issuer and subject are the same, so a client can be given this very certificate as its
        // authority.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        if (X509_EXTENSION* san =
                X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost")) {
            X509_add_ext(x, san, -1);
            X509_EXTENSION_free(san);
        }
        // The signature covers all the fields above, so it must come after them.
        X509_sign(x, tls_->key, EVP_sha256());
        tls_->ctx = SSL_CTX_new(TLS_server_method());
        if (!tls_->ctx || SSL_CTX_use_certificate(tls_->ctx, x) != 1 ||
            SSL_CTX_use_PrivateKey(tls_->ctx, tls_->key) != 1)
            throw std::runtime_error("the loopback server's TLS cannot be set up");
        // mkstemp writes the name it chose over the six X's, so the array holds the file's real
        // path afterwards.
        char pattern[] = "/tmp/loopback-cert-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) {
            certificateFile_ = pattern;
            // fclose closes the descriptor as well; it needs a close of its own only when fdopen
            // fails.
            if (FILE* f = ::fdopen(fd, "w")) {
                PEM_write_X509(f, x);
                std::fclose(f);
            } else {
                ::close(fd);
            }
        }
    }

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below puts the chosen one into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("the loopback server cannot listen");
    port_ = ntohs(addr.sin_port);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("no wake-up pipe for the loopback server");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // Last, because run() uses the listener, the pipe and the TLS context at once. The socket
    // already listens, so a client may connect as soon as the constructor returns.
    thread_ = std::thread(&LoopbackHttpServer::run, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Two things can keep the thread: a held answer, freed by these flags and the
        // notification, and the poll in run(), woken by the byte in the pipe. The descriptors are
        // closed only after the join, since the thread uses them until then.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        held_ = false;
    }
    changed_.notify_all();
    const char c = 'x';
    [[maybe_unused]] const auto w = ::write(wakeWrite_, &c, 1);
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
    if (!certificateFile_.empty())
        std::filesystem::remove(certificateFile_);
}

std::string LoopbackHttpServer::base() const {
    return options_.tls ? "https://localhost:" + std::to_string(port_)
                        : "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::refusedHandshakes() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

// The count runs from the server's start, not from this call: to wait for a second request, ask
// for 2. Requests that came earlier count, so the call may return at once.
bool LoopbackHttpServer::waitForRequests(std::size_t count, int seconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(seconds),
                             [&] { return requests_.size() >= count; });
}

bool LoopbackHttpServer::waitForRefusals(std::size_t count, int seconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(seconds),
                             [&] { return refused_ >= count; });
}

// Needs no notification, since holding can end nobody's wait.
void LoopbackHttpServer::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

void LoopbackHttpServer::run() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // A signal can interrupt the poll; it is simply started again.
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the listener, so a stop wins over clients still queueing.
        if (fds[1].revents)
            return;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            serve(fd);
            ::close(fd);
        }
    }
}

void LoopbackHttpServer::serve(int fd) {
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(tls_->ctx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            // OpenSSL keeps its errors per thread; left there, they could be taken for errors of
            // the next connection.
            ERR_clear_error();
            {
                std::lock_guard lock(mutex_);
                ++refused_;
            }
            changed_.notify_all();
            return;
        }
    }
    auto readSome = [&](char* buf, int size) -> int {
        pollfd p{fd, POLLIN, 0};
        // Bytes that TLS has already decrypted wait inside the SSL object, where poll cannot see
        // them. Without this test the poll could sit out its 10 seconds with data at hand.
        if (!ssl || SSL_pending(ssl) == 0)
            if (::poll(&p, 1, 10000) <= 0)
                return -1;
        return ssl ? SSL_read(ssl, buf, size) : static_cast<int>(::read(fd, buf, size));
    };
    auto writeAll = [&](const std::string& data) {
        if (ssl)
            SSL_write(ssl, data.data(), static_cast<int>(data.size()));
        else [[maybe_unused]]
            const auto w = ::write(fd, data.data(), data.size());
    };

    std::string in;
    char buf[4096];
    // Reads up to the blank line that ends the head; a request body is neither waited for nor
    // kept. The whole text is searched each time because the marker may be split between two
    // reads.
    while (in.find("\r\n\r\n") == std::string::npos) {
        const int n = readSome(buf, sizeof buf);
        if (n <= 0)
            break;
        in.append(buf, static_cast<std::size_t>(n));
    }
    Request request;
    const auto headEnd = in.find("\r\n\r\n");
    // A client that leaves or falls silent before the head is complete is neither recorded nor
    // answered.
    if (headEnd != std::string::npos) {
        std::size_t at = 0;
        bool first = true;
        while (at < headEnd) {
            // The last header's line end is the first half of the blank-line marker, so `at` then
            // becomes headEnd + 2 and the loop stops.
            auto end = in.find("\r\n", at);
            const std::string line = in.substr(at, end - at);
            at = end + 2;
            if (first) {
                first = false;
                // In "GET /a?b=1 HTTP/1.0" the spaces are at 3 and 10, so the target is the 6
                // characters from 4 and the version starts at 11.
                const auto a = line.find(' ');
                const auto b = line.rfind(' ');
                request.method = line.substr(0, a);
                request.target = line.substr(a + 1, b - a - 1);
                request.version = line.substr(b + 1);
            } else if (const auto colon = line.find(':'); colon != std::string::npos) {
                // Only the first colon divides: "Host: localhost:80" gives "localhost:80", without
                // the leading space.
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ')
                    value.erase(0, 1);
                request.headers.emplace_back(line.substr(0, colon), value);
            }
        }
        {
            // Recorded before the hold, so waitForRequests() can return while the answer is still
            // held back.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        changed_.notify_all();
        {
            // With one thread for all connections, a held answer also keeps later clients
            // queueing, their requests not yet recorded.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !held_ || stopping_; });
        }
        const std::string reason = options_.status < 400 ? "OK" : "Error";
        writeAll("HTTP/1.0 " + std::to_string(options_.status) + " " + reason +
                 "\r\nContent-Type: text/plain\r\nContent-Length: " +
                 std::to_string(options_.body.size()) + "\r\nConnection: close\r\n\r\n" +
                 options_.body);
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

} // namespace testsupport

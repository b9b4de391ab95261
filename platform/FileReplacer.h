#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

// Files replaced whole (atomicWrite: a temporary file flushed to the disk and renamed over the
// old one, the folder flushed after), written in the call or on a thread of their own.
namespace platform {

class FileReplacer {
public:
    virtual ~FileReplacer() = default;
    // Replaces `path` with `bytes`, its folder made first when it is missing.
    virtual void replace(const std::filesystem::path& path, std::string bytes) = 0;
    // Whether the last ended write of `path` failed (the old file stayed); asking clears it.
    virtual bool takeFailure(const std::filesystem::path& path) = 0;
};

// The write a replacer makes: the folder made, then atomicWrite. False when it failed.
bool replaceWhole(const std::filesystem::path& path, std::string_view bytes);

// Writes in the call, before it returns.
class DirectFileReplacer final : public FileReplacer {
public:
    void replace(const std::filesystem::path& path, std::string bytes) override;
    bool takeFailure(const std::filesystem::path& path) override;

private:
    std::set<std::filesystem::path> failed_;
};

// Writes on its own thread, in the order the files were asked for; a file asked for again
// before its write began is written once, with the latest bytes. The caller never waits for the
// disk: flushing a file and its folder can hold a thread for tens of milliseconds, a dozen
// times over when a song starts. What is still asked for is written before the destructor
// returns, so no file is lost at the program's end.
class BackgroundFileReplacer final : public FileReplacer {
public:
    using Write = std::function<bool(const std::filesystem::path&, std::string_view)>;
    // `write`: what one write does (replaceWhole unless a test puts another).
    explicit BackgroundFileReplacer(std::string threadName, Write write = replaceWhole);
    ~BackgroundFileReplacer() override;
    BackgroundFileReplacer(const BackgroundFileReplacer&) = delete;
    BackgroundFileReplacer& operator=(const BackgroundFileReplacer&) = delete;

    void replace(const std::filesystem::path& path, std::string bytes) override;
    bool takeFailure(const std::filesystem::path& path) override;

private:
    void run(const std::string& threadName);

    Write write_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::filesystem::path> order_;
    std::map<std::filesystem::path, std::string> pending_;
    std::set<std::filesystem::path> failed_;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace platform

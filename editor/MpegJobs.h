#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The editor's file converters, each run on a file worker so the window stays live: MPEG (or
// any file the decoder opens) to a 16-bit PCM wave, and a 16-bit PCM wave to MP3 through LAME
// (192 kbit/s, constant bit rate, quality 2, mono or stereo as the input). The GUI thread
// polls `finished()` from a timer step and then takes the result.
namespace halvex {

struct JobResult {
    JobResult() = default;
    JobResult(bool done, std::string why = {}) : ok(done), error(std::move(why)) {}
    bool ok = false;
    std::string error;
    std::vector<std::string> log; // lines for the conversion log, passed on by the GUI thread
    std::string note;             // a message for the operator, shown by the GUI thread
};

class FileJob {
public:
    FileJob() = default;
    ~FileJob();
    FileJob(const FileJob&) = delete;
    FileJob& operator=(const FileJob&) = delete;

    bool running() const { return thread_.joinable() && !done_.load(std::memory_order_acquire); }
    bool finished() const { return thread_.joinable() && done_.load(std::memory_order_acquire); }
    // Joins a finished job and hands its result over (once).
    JobResult take();
    int percent() const { return percent_.load(std::memory_order_relaxed); }
    // Where a work function given to startWork reports its progress.
    std::atomic<int>& progress() { return percent_; }

    // MPEG-to-wave: `source` decoded into `wave` (written under a temporary name, then renamed).
    void startDecode(const std::filesystem::path& source, const std::filesystem::path& wave);
    // Wave-to-MP3.
    void startEncode(const std::filesystem::path& wave, const std::filesystem::path& mp3);
    // Any other file work (the level tools); `work` runs on the worker and touches no state of
    // the GUI thread.
    void startWork(std::function<JobResult()> work) { run(std::move(work)); }

private:
    void run(std::function<JobResult()> work);

    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<int> percent_{0};
    JobResult result_;
};

// MPEG (or any file the decoder opens) to a 16-bit stereo PCM wave, written under the name
// `wave` + ".part" and renamed to `wave` once whole; `percent` follows the progress. A failure's
// result carries the conversion log's line: kDecodeInputLog when the file could not be read,
// kDecodeTriggerLog when the wave could not be written.
inline constexpr const char* kDecodeInputLog = "Convert to wav: input";
inline constexpr const char* kDecodeTriggerLog = "Convert to wav: trigger";
JobResult decodeToWave(const std::filesystem::path& source, const std::filesystem::path& wave,
                       std::atomic<int>& percent);

// The encoder's own check, made before a job starts: 16-bit PCM input only.
inline constexpr const char* kMp3NotSupported =
    "MP3 encoding not supported in this version of the software!";

} // namespace halvex

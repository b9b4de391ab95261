#include "platform/ThreadName.h"
#include "platform/ThreadPriority.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/QueuedFrameWriter.h"
#include "platform/audio/WavWriter.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <thread>
#include <vector>

namespace platform::audio {

namespace {

constexpr int kTickMs = 10;
constexpr int kInputTickMs = 100;
constexpr int kSinkMs = 100;
constexpr int kBlockFrames = 1024;

// A paced thread's sleep: until `until` on the steady clock (the kernel's monotonic clock), cut
// short once `quit` is set. One system call, no lock: the file output sleeps a hundred times a
// second, and a condition variable's mutex and clock handling around each sleep is a good part
// of what the thread costs between its blocks.
class PacedSleep {
public:
    bool quitting() const { return quit_.load(std::memory_order_acquire) != 0; }
    void reset() { quit_.store(0, std::memory_order_release); }
    // True once the time has come; false when cut short (by quit(), or by a signal: the
    // caller sleeps again unless it is quitting).
    bool sleepUntil(std::chrono::steady_clock::time_point until) {
        using namespace std::chrono;
        const auto ns = duration_cast<nanoseconds>(until.time_since_epoch()).count();
        if (ns <= 0)
            return true;
        timespec at{};
        at.tv_sec = static_cast<time_t>(ns / 1000000000);
        at.tv_nsec = static_cast<long>(ns % 1000000000);
        // Returns at once when `quit` is set already (the word is no longer 0) or the time has
        // passed.
        const long rc = ::syscall(SYS_futex, word(), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 0u,
                                  &at, nullptr, FUTEX_BITSET_MATCH_ANY);
        return rc != 0 && errno == ETIMEDOUT;
    }
    // Any thread: the sleeper returns now and sees quitting().
    void quit() {
        quit_.store(1, std::memory_order_release);
        ::syscall(SYS_futex, word(), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, INT_MAX, nullptr, nullptr, 0);
    }

private:
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free);
    std::uint32_t* word() { return reinterpret_cast<std::uint32_t*>(&quit_); }
    std::atomic<std::uint32_t> quit_{0};
};

// Where a clock-paced output's audio goes: nowhere, or a WAV file.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual bool open(std::string* error) = 0;
    virtual void write(const float* stereo, int frames) = 0;
    // The same frames as 16-bit samples (what a writer thread queued).
    virtual void writePcm16(const std::int16_t* stereo, int frames) = 0;
    // A batch of writes is done: what is held in memory goes to the kernel.
    virtual void flush() {}
    // Its writes touch a disk: a real-time output hands them to a writer thread.
    virtual bool writesToDisk() const { return false; }
    // The wall-clock time (microseconds since the epoch) each of the next `blocks` blocks of
    // `framesPerBlock` frames stands for, told just before they are written.
    virtual void blockTimes(const std::int64_t* /*wallUs*/, int /*blocks*/,
                            int /*framesPerBlock*/) {}
};

class DiscardSink final : public FrameSink {
public:
    bool open(std::string*) override { return true; }
    void write(const float*, int) override {}
    void writePcm16(const std::int16_t*, int) override {}
};

// The `file` output: one WAV for the program's life, appended to whenever the output runs.
// Beside it, "<file>.times" keeps the wall-clock time of each block as it was rendered, one line
// "<first frame> <microseconds since the epoch>" per block, as a recorder with timecode keeps
// it: what was on the air when can be read from the file alone.
class WavSink final : public FrameSink {
public:
    explicit WavSink(std::filesystem::path path) : path_(std::move(path)) {}
    bool open(std::string* error) override {
        // Opened once: from then on the file is the writer thread's alone (a write error
        // closes it there).
        if (opened_ || failed_)
            return true;
        if (!writer_.open(path_, kOutputRate, kChannels, error)) {
            failed_ = true;
            return false;
        }
        opened_ = true;
        times_.open(std::filesystem::path(path_) += ".times", std::ios::trunc);
        return true;
    }
    void write(const float* stereo, int frames) override {
        if (writer_.isOpen() && !writer_.write(stereo, frames))
            writer_.close();
    }
    void writePcm16(const std::int16_t* stereo, int frames) override {
        if (writer_.isOpen() && !writer_.writePcm16(stereo, frames))
            writer_.close();
    }
    void flush() override {
        if (times_)
            times_.flush();
    }
    bool writesToDisk() const override { return true; }
    void blockTimes(const std::int64_t* wallUs, int blocks, int framesPerBlock) override {
        if (!writer_.isOpen() || !times_)
            return;
        const std::int64_t first = writer_.framesWritten();
        for (int b = 0; b < blocks; ++b)
            times_ << first + std::int64_t{b} * framesPerBlock << ' ' << wallUs[b] << '\n';
    }

private:
    std::filesystem::path path_;
    WavWriter writer_;
    bool opened_ = false;
    std::ofstream times_;
    bool failed_ = false;
};

// A cable from a play device to a record device: what the play device renders is handed, on
// the render thread, to the record device's capture while it runs.
class LoopbackTap {
public:
    // The capture starts hearing the play device.
    void attach(CaptureSink& sink) { sink_.store(&sink); }
    // Returns once no render hands it audio any more.
    void detach() {
        sink_.store(nullptr);
        while (inUse_.load() != 0)
            std::this_thread::yield();
    }
    bool attached() const { return sink_.load() != nullptr; }
    // Render thread.
    void deliver(const float* stereo, int frames) noexcept {
        inUse_.fetch_add(1);
        if (CaptureSink* s = sink_.load())
            s->captured(stereo, frames);
        inUse_.fetch_sub(1);
    }

private:
    std::atomic<CaptureSink*> sink_{nullptr};
    std::atomic<int> inUse_{0};
};
using Taps = std::vector<LoopbackTap*>;

// Renders what the clock says is due, every 10 ms of (real or simulated) time, on the timer
// service's thread. On the simulated clock the output is a pure function of the test's steps.
class ClockDriver final : public OutputDriver {
public:
    ClockDriver(OutputBus& bus, const AudioTiming& timing, std::unique_ptr<FrameSink> sink,
                Taps taps)
        : bus_(bus), clock_(*timing.clock), sink_(std::move(sink)), taps_(std::move(taps)),
          buffer_(static_cast<std::size_t>(kBlockFrames) * kChannels) {
        timer_ = timing.timers->createTimer("audio output " + std::to_string(bus.device()), kTickMs,
                                            [this] { tick(); });
    }
    bool start(const BufferSettings&, std::string* error) override {
        if (!sink_->open(error))
            return false;
        startMs_ = clock_.monotonicMs();
        done_ = 0;
        timer_->setEnabled(true);
        return true;
    }
    void stop() override {
        if (timer_->enabled())
            tick(); // what is due up to now is still heard
        timer_->setEnabled(false);
    }
    bool running() const override { return timer_->enabled(); }

private:
    void tick() {
        const std::int64_t due = (clock_.monotonicMs() - startMs_) * kOutputRate / 1000;
        while (done_ < due) {
            const int n = static_cast<int>(std::min<std::int64_t>(due - done_, kBlockFrames));
            // Frame f of this output stands for the clock's start plus f samples.
            bus_.render(buffer_.data(), n, startMs_ * 1000 + done_ * 1000000 / kOutputRate);
            sink_->write(buffer_.data(), n);
            for (LoopbackTap* tap : taps_)
                tap->deliver(buffer_.data(), n);
            done_ += n;
        }
    }

    OutputBus& bus_;
    platform::Clock& clock_;
    std::unique_ptr<FrameSink> sink_;
    Taps taps_;
    std::unique_ptr<platform::Timer> timer_;
    std::vector<float> buffer_;
    std::int64_t startMs_ = 0;
    std::int64_t done_ = 0;
};

// Real-time pacing on a thread of its own, like a sound card's clock: block n stands for the
// time start + n ticks and carries what the players were told up to the moment it was rendered.
// Like a sound card's stream, the thread renders a little ahead of the clock, a period's blocks
// per wake-up (kWakeMs), and sleeps between: what the GUI thread tells the players lands in the
// first block not yet rendered, at most kLeadMs after its time, and a start at a time (a timed
// event, a segue) is placed to the sample from the blocks' times. The GUI thread never renders.
// When the thread falls behind (a stalled machine) it drops the lost time instead of rushing to
// catch up. A tap that listens to the output (the recorder's loopback) gets each block as it is
// rendered.
class ThreadDriver final : public OutputDriver {
public:
    ThreadDriver(OutputBus& bus, std::unique_ptr<FrameSink> sink, Taps taps)
        : bus_(bus), sink_(std::move(sink)), taps_(std::move(taps)),
          buffer_(static_cast<std::size_t>(kFrames) * kChannels * kHeldBlocks) {}
    ~ThreadDriver() override { stop(); }
    bool start(const BufferSettings&, std::string* error) override {
        if (thread_.joinable())
            return true;
        if (!sink_->open(error))
            return false;
        if (sink_->writesToDisk() && !writer_)
            writer_ = std::make_unique<QueuedFrameWriter>(
                kWriterBlockFrames, kWriterBlocks, kWriterWakeBlocks,
                [sink = sink_.get()](const std::int16_t* stereo, int frames,
                                     std::span<const std::int64_t> stamps) {
                    sink->blockTimes(stamps.data(), static_cast<int>(stamps.size()), kFrames);
                    sink->writePcm16(stereo, frames);
                },
                [sink = sink_.get()] { sink->flush(); },
                "audio file " + std::to_string(bus_.device()));
        sleep_.reset();
        next_ = std::chrono::steady_clock::now();
        thread_ = std::thread([this] {
            platform::nameThisThread("audio out " + std::to_string(bus_.device()));
            const platform::AirThread air;
            run();
        });
        return true;
    }
    // Ends at once: the thread's sleep between renders is cut short, so a device change (the
    // sound set-up moves each player in turn) never waits out a wake-up period per output.
    void stop() override {
        if (!thread_.joinable())
            return;
        sleep_.quit();
        thread_.join();
        flush();
        // The last batch reaches the file now, not at the next start.
        if (writer_)
            writer_->drain();
    }
    bool running() const override { return thread_.joinable(); }
    std::int64_t framesDropped() const override { return writer_ ? writer_->framesDropped() : 0; }

private:
    static constexpr int kFrames = kOutputRate * kTickMs / 1000;
    static constexpr int kWakeMs = 100;
    static constexpr int kLeadMs = 100;
    // Behind the clock by more than this (a stalled machine), the lost time is dropped.
    static constexpr int kStallMs = 200;
    // Blocks held for the file between writes: written once a tenth of a second is held.
    static constexpr int kHeldBlocks = 32;
    // The file's writer thread takes a tenth of a second a block, wakes once a second's blocks
    // wait and writes them in one go, and may lag 30 s behind (a disk stalled that long) before
    // the output drops sound from the file rather than wait.
    static constexpr int kWriterBlockFrames = kFrames * kSinkMs / kTickMs;
    static constexpr int kWriterBlocks = 30 * 1000 / kSinkMs;
    static constexpr int kWriterWakeBlocks = 1000 / kSinkMs;

    void run() {
        using namespace std::chrono;
        while (!sleep_.quitting()) {
            const auto now = steady_clock::now();
            if (now - next_ > milliseconds(kStallMs))
                next_ = now;
            renderUpTo(now + milliseconds(kLeadMs));
            if (held_ * kTickMs >= kSinkMs)
                flush();
            // The next wake-up comes when a period's blocks fall within the lead.
            const auto wakeAt = next_ - milliseconds(kLeadMs) + milliseconds(kWakeMs - kTickMs);
            while (!sleep_.quitting() && !sleep_.sleepUntil(wakeAt)) {
            }
        }
    }

    // Thread only (and stop(), once the thread has ended).
    void renderUpTo(std::chrono::steady_clock::time_point limit) {
        using namespace std::chrono;
        const microseconds wallOffset = wallMinusSteady();
        while (next_ <= limit) {
            if (held_ == kHeldBlocks)
                flush();
            float* block = buffer_.data() + static_cast<std::size_t>(held_) * kFrames * kChannels;
            // The block stands for its tick: the steady clock is the program's monotonic clock.
            bus_.render(block, kFrames,
                        duration_cast<microseconds>(next_.time_since_epoch()).count());
            // The wall-clock time the block stands for, for the file output's time marks.
            wallUs_[static_cast<std::size_t>(held_)] =
                (duration_cast<microseconds>(next_.time_since_epoch()) + wallOffset).count();
            for (LoopbackTap* tap : taps_)
                tap->deliver(block, kFrames);
            ++held_;
            next_ += milliseconds(kTickMs);
        }
    }
    // The wall clock less the steady clock now, from the pair of readings least split by the
    // thread being put aside between them (a busy machine), to some microseconds.
    static std::chrono::microseconds wallMinusSteady() {
        using namespace std::chrono;
        microseconds best{};
        microseconds spread = microseconds::max();
        for (int i = 0; i < 3; ++i) {
            const auto s1 = steady_clock::now();
            const auto w = system_clock::now();
            const auto s2 = steady_clock::now();
            const auto split = duration_cast<microseconds>(s2 - s1);
            if (split < spread) {
                spread = split;
                best = duration_cast<microseconds>(w.time_since_epoch()) -
                       duration_cast<microseconds>((s1 + (s2 - s1) / 2).time_since_epoch());
            }
        }
        return best;
    }
    // The render thread never writes the file itself: a write-back of the disk stalls writes
    // for seconds, and the output's clock must not stall with them. Each block's wall-clock
    // time goes with it, for the file output's time marks.
    void flush() {
        const int frames = held_ * kFrames;
        if (writer_) {
            for (int done = 0; done < frames; done += kWriterBlockFrames) {
                const int n = std::min(kWriterBlockFrames, frames - done);
                writer_->push(buffer_.data() + static_cast<std::size_t>(done) * kChannels, n,
                              std::span<const std::int64_t>(
                                  wallUs_.data() + done / kFrames,
                                  static_cast<std::size_t>((n + kFrames - 1) / kFrames)));
            }
        } else if (frames > 0) {
            sink_->blockTimes(wallUs_.data(), held_, kFrames);
            sink_->write(buffer_.data(), frames);
            sink_->flush();
        }
        held_ = 0;
    }

    OutputBus& bus_;
    std::unique_ptr<FrameSink> sink_;
    Taps taps_;
    std::thread thread_;
    PacedSleep sleep_;
    // The next block's time, and the blocks rendered and not yet written.
    std::chrono::steady_clock::time_point next_;
    std::vector<float> buffer_;
    std::array<std::int64_t, kHeldBlocks> wallUs_{};
    int held_ = 0;
    // The file's writer, from the first start to the end (declared after the sink it writes
    // to: it ends first, writing what is queued).
    std::unique_ptr<QueuedFrameWriter> writer_;
};

// A record device joined to a play device: it hears what that device plays, and nothing while
// the device is silent.
class LoopbackCapture final : public CaptureDriver {
public:
    explicit LoopbackCapture(LoopbackTap& tap) : tap_(tap) {}
    ~LoopbackCapture() override { stop(); }
    bool start(CaptureSink& sink, const BufferSettings&, std::string*) override {
        tap_.attach(sink);
        running_ = true;
        return true;
    }
    void stop() override {
        if (running_)
            tap_.detach();
        running_ = false;
    }
    bool running() const override { return running_; }

private:
    LoopbackTap& tap_;
    bool running_ = false;
};

// The null input: silence, or the test's signal, delivered at the output rate.
class NullCapture final : public CaptureDriver {
public:
    NullCapture(const AudioTiming& timing, const InputSignal* signal)
        : timing_(timing), signal_(signal),
          buffer_(static_cast<std::size_t>(kBlockFrames) * kChannels) {
        if (timing_.clockDriven)
            timer_ = timing_.timers->createTimer("audio input", kTickMs, [this] { tick(); });
    }
    ~NullCapture() override { stop(); }
    bool start(CaptureSink& sink, const BufferSettings&, std::string*) override {
        sink_ = &sink;
        produced_ = 0;
        if (timer_) {
            startMs_ = timing_.clock->monotonicMs();
            timer_->setEnabled(true);
        } else if (!thread_.joinable()) {
            sleep_.reset();
            thread_ = std::thread([this] {
                platform::nameThisThread("audio in");
                run();
            });
        }
        return true;
    }
    void stop() override {
        if (timer_) {
            if (timer_->enabled())
                tick();
            timer_->setEnabled(false);
        }
        if (thread_.joinable()) {
            sleep_.quit();
            thread_.join();
        }
    }
    bool running() const override { return timer_ ? timer_->enabled() : thread_.joinable(); }

private:
    void deliver(int frames) {
        if (*signal_) {
            (*signal_)(buffer_.data(), frames, produced_);
        } else {
            std::fill(buffer_.begin(), buffer_.begin() + 2 * frames, 0.0f);
        }
        sink_->captured(buffer_.data(), frames);
        produced_ += frames;
    }
    void tick() {
        const std::int64_t due = (timing_.clock->monotonicMs() - startMs_) * kOutputRate / 1000;
        while (produced_ < due)
            deliver(static_cast<int>(std::min<std::int64_t>(due - produced_, kBlockFrames)));
    }
    // Real time: what is due is delivered every 100 ms, in blocks of at most kBlockFrames as
    // on the simulated clock. Nobody hears the null input live, so a tenth of a second of
    // latency costs nothing, and a tenth of the wake-ups keeps an idle program idle.
    void run() {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        std::int64_t skipped = 0; // frames of a stall that are not made up
        while (!sleep_.quitting()) {
            const auto now = steady_clock::now();
            const std::int64_t due =
                duration_cast<microseconds>(now - start).count() * kOutputRate / 1000000 - skipped;
            if (due - produced_ > kOutputRate / 5) { // more than 200 ms behind: a stalled machine
                skipped += due - produced_ - kOutputRate * kInputTickMs / 1000;
                continue;
            }
            while (produced_ < due)
                deliver(static_cast<int>(std::min<std::int64_t>(due - produced_, kBlockFrames)));
            const auto until = now + milliseconds(kInputTickMs);
            while (!sleep_.quitting() && !sleep_.sleepUntil(until)) {
            }
        }
    }

    AudioTiming timing_;
    const InputSignal* signal_;
    std::unique_ptr<platform::Timer> timer_;
    std::vector<float> buffer_;
    CaptureSink* sink_ = nullptr;
    std::int64_t startMs_ = 0;
    std::int64_t produced_ = 0;
    std::thread thread_;
    PacedSleep sleep_;
};

class NullAudioSystem final : public AudioSystem {
public:
    NullAudioSystem(const AudioTiming& timing, std::filesystem::path file, NullDevices devices)
        : AudioSystem(timing.clockDriven ? DecodeMode::Inline : DecodeMode::Worker),
          timing_(timing), file_(std::move(file)), devices_(std::move(devices)) {
        const int outputs = static_cast<int>(outputDevices().size());
        const int inputs = static_cast<int>(inputDevices().size());
        taps_.resize(static_cast<std::size_t>(inputs));
        // A record device hears one play device: the first pair that names it.
        for (const auto& [play, record] : devices_.loopbacks)
            if (play >= 0 && play < outputs && record >= 0 && record < inputs &&
                !taps_[static_cast<std::size_t>(record)]) {
                taps_[static_cast<std::size_t>(record)] = std::make_unique<LoopbackTap>();
                joined_.emplace_back(play, record);
            }
    }
    ~NullAudioSystem() override { closeBuses(); }

    std::string kind() const override { return file_.empty() ? "null" : "file"; }
    std::vector<std::string> outputDevices() const override {
        if (!devices_.outputs.empty())
            return devices_.outputs;
        return {file_.empty() ? std::string("Null output") : "File " + file_.string()};
    }
    std::vector<std::string> inputDevices() const override {
        if (!devices_.inputs.empty())
            return devices_.inputs;
        return {"Null input"};
    }
    std::unique_ptr<CaptureDriver> openCapture(int device) override {
        if (device < 0 || device >= static_cast<int>(inputDevices().size()))
            return nullptr;
        if (LoopbackTap* tap = taps_[static_cast<std::size_t>(device)].get())
            return std::make_unique<LoopbackCapture>(*tap);
        return std::make_unique<NullCapture>(timing_, &signal_);
    }

    InputSignal signal_;

protected:
    std::unique_ptr<OutputDriver> makeDriver(OutputBus& bus) override {
        std::unique_ptr<FrameSink> sink;
        if (file_.empty())
            sink = std::make_unique<DiscardSink>();
        else
            sink = std::make_unique<WavSink>(fileOfDevice(file_, bus.device()));
        Taps taps;
        for (const auto& [play, record] : joined_)
            if (play == bus.device())
                taps.push_back(taps_[static_cast<std::size_t>(record)].get());
        if (timing_.clockDriven)
            return std::make_unique<ClockDriver>(bus, timing_, std::move(sink), std::move(taps));
        return std::make_unique<ThreadDriver>(bus, std::move(sink), std::move(taps));
    }

private:
    AudioTiming timing_;
    std::filesystem::path file_;
    NullDevices devices_;
    // Indexed by record device; null for a record device joined to no play device. Declared
    // before the buses' drivers are made, destroyed after closeBuses() stopped them.
    std::vector<std::unique_ptr<LoopbackTap>> taps_;
    std::vector<std::pair<int, int>> joined_;
};

} // namespace

std::unique_ptr<AudioSystem>
createNullAudioSystem(const AudioTiming& timing, std::filesystem::path file, NullDevices devices) {
    AudioTiming t = timing;
    if (!t.clock || !t.timers)
        t.clockDriven = false;
    return std::make_unique<NullAudioSystem>(t, std::move(file), std::move(devices));
}

void setNullInputSignal(AudioSystem& system, InputSignal signal) {
    if (auto* n = dynamic_cast<NullAudioSystem*>(&system))
        n->signal_ = std::move(signal);
}

} // namespace platform::audio

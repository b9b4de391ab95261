/*
 * Carries captured stereo through a lock-free ring into a PCM or encoded file and tracks the
 * input's peak on the way. start() opens the output before it attaches to the input. captured()
 * fills ring blocks and drain() empties them through writeBlock(), on the writer thread in Worker
 * mode or straight from captured() in Inline mode. stop() detaches first, then writes what is left
 * and closes the file.
 */
#include "platform/audio/Recorder.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform::audio {

Recorder::Recorder(AudioSystem& system)
    : system_(system), blockData_(ring_.attachSamples(std::size_t{kBlockFrames} * 2)) {}

Recorder::~Recorder() {
    stop();
}

bool Recorder::setDevice(int index) {
    if (index < 0 || index >= static_cast<int>(system_.inputDevices().size()))
        return false;
    if (index != device_) {
        stop();
        device_ = index;
    }
    return true;
}

bool Recorder::setFormat(const RecordFormat& format) {
    if (recording() || !format.valid())
        return false;
    format_ = format;
    return true;
}

bool Recorder::setEncoding(std::optional<EncodingFormat> encoding) {
    if (recording())
        return false;
    encoding_ = std::move(encoding);
    return true;
}

bool Recorder::start(std::string* error) {
    if (recording())
        return true;
    input_ = system_.input(device_);
    if (!input_) {
        if (error)
            *error = "no input device " + std::to_string(device_);
        return false;
    }
    if (encoding_) {
        if (!file_.empty() && !encoder_.open(file_, *encoding_, error))
            return false;
    } else {
        if (!file_.empty() && !writer_.open(file_, format_.sampleRate, format_.channels,
                                            format_.bitsPerSample, error))
            return false;
        if (!converter_.reset(format_.sampleRate, format_.channels, error)) {
            writer_.close();
            return false;
        }
    }
    if (system_.decodeMode() == DecodeMode::Worker && !thread_.joinable()) {
        quit_ = false;
        thread_ = std::thread([this] { writerLoop(); });
    }
    // A refused attach goes through stop(), which also ends the writer thread and closes the file
    // opened above.
    if (!input_->attach(*this, settings_, error)) {
        stop();
        return false;
    }
    listening_ = true;
    return true;
}

bool Recorder::stop(std::string* error) {
    if (input_)
        input_->detach(*this);
    listening_ = false;
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // With the writer thread joined, this thread is the ring's one consumer and takes the blocks
    // the loop left behind. The empty last block then flushes the converter, which must happen
    // before the file closes.
    drain();
    if (writer_.isOpen())
        writeBlock(nullptr, 0, true);
    writer_.close();
    return !encoder_.isOpen() || encoder_.close(error);
}

void Recorder::captured(const float* stereo, int frames) noexcept {
    float peak = 0.0f;
    for (int i = 0; i < 2 * frames; ++i)
        peak = std::max(peak, std::fabs(stereo[i]));
    // Input beyond full scale is clamped, and 0.5 becomes 16384. The exchange loop rereads peak_
    // after a failed try, so it never lowers a higher peak.
    const int p = static_cast<int>(std::lround(std::min(peak, 1.0f) * 32767.0f));
    int cur = peak_.load(std::memory_order_relaxed);
    while (p > cur && !peak_.compare_exchange_weak(cur, p, std::memory_order_acq_rel)) {
    }
    // A callback of 2500 frames becomes blocks of 1024, 1024 and 452. With the ring full, the
    // piece is counted and skipped rather than waited for.
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        Block* b = ring_.writeSlot();
        if (!b) {
            overflows_.fetch_add(1, std::memory_order_relaxed);
        } else {
            b->frames = n;
            std::memcpy(b->data, stereo, sizeof(float) * 2 * static_cast<std::size_t>(n));
            ring_.commitWrite();
        }
        stereo += 2 * n;
        frames -= n;
    }
    if (system_.decodeMode() == DecodeMode::Inline)
        drain();
}

void Recorder::drain() {
    // Blocks are released even with no file open; otherwise a level-only run would fill the ring
    // and count overflows.
    while (Block* b = ring_.readSlot()) {
        if (writer_.isOpen() || encoder_.isOpen())
            writeBlock(b->data, b->frames, false);
        ring_.commitRead();
    }
}

void Recorder::writeBlock(const float* stereo, int frames, bool last) {
    if (encoder_.isOpen()) {
        // The encoding chain converts the rate and codes itself; it drains at its close.
        if (frames > 0)
            encoder_.write(stereo, frames);
        return;
    }
    converter_.convert(stereo, frames, last,
                       [this](const float* samples, int n) { writer_.write(samples, n); });
}

void Recorder::writerLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        lock.unlock();
        drain();
        lock.lock();
        // captured() does not notify, so this timeout paces the draining. The predicate catches a
        // quit_ set while the lock was released.
        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return quit_; });
    }
}

} // namespace platform::audio

#include "platform/audio/Recorder.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform::audio {

Recorder::Recorder(AudioSystem& system) : system_(system) {}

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

bool Recorder::start(std::string* error) {
    if (recording())
        return true;
    input_ = system_.input(device_);
    if (!input_) {
        if (error)
            *error = "no input device " + std::to_string(device_);
        return false;
    }
    if (!file_.empty() &&
        !writer_.open(file_, format_.sampleRate, format_.channels, format_.bitsPerSample, error))
        return false;
    if (format_.sampleRate != kOutputRate) {
        int failure = 0;
        converter_ = src_new(SRC_SINC_MEDIUM_QUALITY, format_.channels, &failure);
        convertedIn_ = 0;
        if (!converter_) {
            if (error)
                *error = std::string("no rate converter: ") + src_strerror(failure);
            writer_.close();
            return false;
        }
    }
    if (system_.decodeMode() == DecodeMode::Worker && !thread_.joinable()) {
        quit_ = false;
        thread_ = std::thread([this] { writerLoop(); });
    }
    if (!input_->attach(*this, settings_, error)) {
        stop();
        return false;
    }
    listening_ = true;
    return true;
}

void Recorder::stop() {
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
    drain();
    if (converter_) {
        writeBlock(nullptr, 0, true);
        src_delete(converter_);
        converter_ = nullptr;
    }
    writer_.close();
}

void Recorder::captured(const float* stereo, int frames) noexcept {
    float peak = 0.0f;
    for (int i = 0; i < 2 * frames; ++i)
        peak = std::max(peak, std::fabs(stereo[i]));
    const int p = static_cast<int>(std::lround(std::min(peak, 1.0f) * 32767.0f));
    int cur = peak_.load(std::memory_order_relaxed);
    while (p > cur && !peak_.compare_exchange_weak(cur, p, std::memory_order_acq_rel)) {
    }
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        Block* b = ring_.writeSlot();
        if (!b) {
            overflows_.fetch_add(1, std::memory_order_relaxed);
        } else {
            b->frames = n;
            std::memcpy(b->data.data(), stereo, sizeof(float) * 2 * static_cast<std::size_t>(n));
            ring_.commitWrite();
        }
        stereo += 2 * n;
        frames -= n;
    }
    if (system_.decodeMode() == DecodeMode::Inline)
        drain();
}

void Recorder::drain() {
    while (Block* b = ring_.readSlot()) {
        if (writer_.isOpen())
            writeBlock(b->data.data(), b->frames, false);
        ring_.commitRead();
    }
}

void Recorder::writeBlock(const float* stereo, int frames, bool last) {
    const float* samples = stereo;
    if (format_.channels == 1 && frames > 0) {
        mixed_.resize(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            mixed_[static_cast<std::size_t>(i)] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        samples = mixed_.data();
    }
    if (!converter_) {
        if (frames > 0)
            writer_.write(samples, frames);
        return;
    }
    convertedIn_ += frames;
    const double ratio = static_cast<double>(format_.sampleRate) / kOutputRate;
    const int room = static_cast<int>(frames * ratio) + 256;
    converted_.resize(static_cast<std::size_t>(room * format_.channels));
    SRC_DATA data{};
    data.data_in = samples;
    data.input_frames = frames;
    data.src_ratio = ratio;
    data.end_of_input = last ? 1 : 0;
    // The converter keeps a little of each block back; the last call drains it.
    do {
        data.data_out = converted_.data();
        data.output_frames = room;
        if (src_process(converter_, &data) != 0)
            return;
        if (data.output_frames_gen > 0 && writer_.isOpen())
            writer_.write(converted_.data(), static_cast<int>(data.output_frames_gen));
        data.data_in += data.input_frames_used * format_.channels;
        data.input_frames -= data.input_frames_used;
    } while (data.input_frames > 0 || (last && data.output_frames_gen > 0));
    if (!last || !writer_.isOpen())
        return;
    // The converter keeps its filter's last few milliseconds: the take ends with that much
    // silence, so it lasts as long as what was captured.
    const auto due =
        static_cast<std::int64_t>(std::llround(static_cast<double>(convertedIn_) * ratio));
    const std::int64_t missing = std::min<std::int64_t>(due - writer_.framesWritten(), room);
    if (missing > 0) {
        std::fill(converted_.begin(), converted_.end(), 0.0f);
        writer_.write(converted_.data(), static_cast<int>(missing));
    }
}

void Recorder::writerLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        lock.unlock();
        drain();
        lock.lock();
        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return quit_; });
    }
}

} // namespace platform::audio

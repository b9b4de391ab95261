/*
 * Makes a test tone on the output side and measures a signal on the input side. The generator adds
 * its wave to the output block and feeds the same samples to a display tap; the detector gathers
 * captured frames into 16-sample blocks, transforms them and keeps the largest bin amplitude for
 * level(). Settings and results pass between control and audio threads through atomics, and
 * TestSignalPath ties both ends to their devices.
 */
#include "platform/audio/TestSignals.h"

#include "platform/audio/AudioFormat.h"
#include "platform/audio/LevelMonitor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {

namespace {

// cos and sin of 2 pi k n / 16, for the 16-sample blocks of the detector.
struct Twiddles {
    std::array<std::array<float, PeakDetector::kFftLength>, PeakDetector::kBins> re{}, im{};
    Twiddles() {
        for (int k = 0; k < PeakDetector::kBins; ++k)
            for (int n = 0; n < PeakDetector::kFftLength; ++n) {
                // Row k makes k turns over the block: for k = 1 and n = 4 the angle is pi / 2,
                // giving re 0 and im -1.
                const double a = 2.0 * std::numbers::pi * k * n / PeakDetector::kFftLength;
                re[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)] =
                    static_cast<float>(std::cos(a));
                im[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)] =
                    static_cast<float>(-std::sin(a));
            }
    }
};

const Twiddles& twiddles() {
    static const Twiddles t;
    return t;
}

} // namespace

// --- ToneGenerator ---------------------------------------------------------------------------

void ToneGenerator::setAmplitude(int amplitude) {
    amplitude_.store(std::clamp(amplitude, 0, 32767), std::memory_order_relaxed);
}

void ToneGenerator::setFrequency(double hz) {
    // Half the output rate is the highest frequency the samples can carry. The cap also keeps the
    // phase step at or below pi, so one subtraction in renderAdd() is enough to wrap it.
    frequency_.store(std::clamp(hz, 0.0, kOutputRate / 2.0), std::memory_order_relaxed);
}

void ToneGenerator::renderAdd(float* out, int frames) noexcept {
    const float gain = static_cast<float>(amplitude_.load(std::memory_order_relaxed)) / 32768.0f;
    // At 44100 frames a second, 441 Hz gives a step of 2 pi / 100, a period of 100 frames. phase_
    // outlives the call, so consecutive blocks join without a jump.
    const double step =
        2.0 * std::numbers::pi * frequency_.load(std::memory_order_relaxed) / kOutputRate;
    const ToneShape shape = shape_.load(std::memory_order_relaxed);
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    float peak = 0.0f;
    // Asked once per block, so that reserve(), put() and publish() stay paired even if a display
    // starts or stops listening meanwhile.
    const bool tapped = tap_.listening();
    if (tapped)
        tap_.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        double wave = 0.0;
        switch (shape) {
        case ToneShape::Sine:
            wave = std::sin(phase_);
            break;
        case ToneShape::Square:
            wave = phase_ < std::numbers::pi ? 1.0 : -1.0;
            break;
        case ToneShape::Triangle:
            // Rises from -1 to 1 over the first half period and falls back over the second.
            wave = phase_ < std::numbers::pi ? -1.0 + 2.0 * phase_ / std::numbers::pi
                                             : 3.0 - 2.0 * phase_ / std::numbers::pi;
            break;
        case ToneShape::Noise:
            // xorshift32: cheap, allocation-free and the same sequence every run.
            noise_ ^= noise_ << 13;
            noise_ ^= noise_ >> 17;
            noise_ ^= noise_ << 5;
            // Maps the 32-bit state to -1 up to just under 1: 2^31 gives 0.
            wave = static_cast<double>(noise_) / 2147483648.0 - 1.0;
            break;
        }
        const float v = gain * static_cast<float>(wave);
        out[2 * i] += v;
        out[2 * i + 1] += v;
        if (tapped)
            tap_.put(v, v);
        peak = std::max(peak, std::fabs(v));
        phase_ += step;
        if (phase_ >= kTwoPi)
            phase_ -= kTwoPi;
    }
    if (tapped)
        tap_.publish();
    raisePeak(peak_, peak);
}

// --- PeakDetector ----------------------------------------------------------------------------

void PeakDetector::captured(const float* stereo, int frames) noexcept {
    const Twiddles& t = twiddles();
    // After a reset the block begins afresh: samples of an earlier input are not measured.
    if (restart_.exchange(false, std::memory_order_acq_rel)) {
        filled_ = 0;
        sound_ = false;
    }
    int blockPeak = 0;
    for (int i = 0; i < frames; ++i) {
        const float sample = (stereo[2 * i] + stereo[2 * i + 1]) * 0.5f;
        // The block spans calls: starting empty, 20 frames complete one block of 16 and leave 4
        // samples for the next call.
        block_[static_cast<std::size_t>(filled_++)] = sample;
        sound_ = sound_ || sample != 0.0f;
        if (filled_ < kFftLength)
            continue;
        filled_ = 0;
        // Every bin of a block of zeros is 0: an idle input (hours of it on a station that
        // monitors its record device) costs no transform.
        const bool silent = !sound_;
        sound_ = false;
        for (int k = 0; k < kBins && !silent; ++k) {
            float re = 0.0f, im = 0.0f;
            for (int n = 0; n < kFftLength; ++n) {
                const auto kk = static_cast<std::size_t>(k), nn = static_cast<std::size_t>(n);
                re += block_[nn] * t.re[kk][nn];
                im += block_[nn] * t.im[kk][nn];
            }
            // Bin 0 is the block's mean; the others the amplitude of their sine.
            const float scale = (k == 0 ? 1.0f : 2.0f) / kFftLength;
            // A full-scale sine that fits the block once sums to 8 in bin 1, and the factor 2 / 16
            // brings that back to 1 before fullScale_ is applied.
            const float magnitude = std::sqrt(re * re + im * im) * scale * fullScale_;
            blockPeak = std::max(blockPeak, static_cast<int>(std::min(magnitude, fullScale_)));
        }
        int cur = peak_.load(std::memory_order_relaxed);
        while (blockPeak > cur &&
               !peak_.compare_exchange_weak(cur, blockPeak, std::memory_order_acq_rel)) {
        }
        // Stored after peak_, so a level() that sees the flag also sees the peak.
        fresh_.store(true, std::memory_order_release);
    }
}

int PeakDetector::level() {
    // Without a newly measured block the previous level is repeated, so polling faster than blocks
    // arrive shows no false drop to 0.
    if (fresh_.exchange(false, std::memory_order_acq_rel))
        last_ = peak_.exchange(0, std::memory_order_acq_rel);
    return last_;
}

void PeakDetector::reset() {
    // filled_ and sound_ belong to the capture thread, so clearing them is left to captured(),
    // which does it when it takes this flag.
    restart_.store(true, std::memory_order_release);
    fresh_.store(false, std::memory_order_release);
    peak_.store(0, std::memory_order_release);
    last_ = 0;
}

// --- TestSignalPath --------------------------------------------------------------------------

TestSignalPath::TestSignalPath(AudioSystem& system) : system_(system), player_(system, generator_) {
    BufferSettings settings;
    settings.bufferBytes = 4096;
    player_.setBufferSettings(settings);
}

TestSignalPath::~TestSignalPath() {
    // The input has to let go of detector_ before that member is destroyed.
    closeRecorder();
}

bool TestSignalPath::setPlayerDevice(int device) {
    return player_.setDevice(device);
}

bool TestSignalPath::startPlayer(std::string* error) {
    return player_.start(error);
}

void TestSignalPath::closePlayer() {
    player_.close();
}

bool TestSignalPath::setRecorderDevice(int device) {
    if (device < -1 || device >= static_cast<int>(system_.inputDevices().size()))
        return false;
    if (device != recorderDevice_) {
        closeRecorder();
        // Forgets the old input so that startRecorder() looks up the new one. Device -1 selects
        // none, and startRecorder() then fails.
        input_ = nullptr;
        recorderDevice_ = device;
    }
    return true;
}

bool TestSignalPath::startRecorder(std::string* error) {
    if (!input_ && recorderDevice_ >= 0)
        input_ = system_.input(recorderDevice_);
    if (!input_) {
        if (error)
            *error = "no record device " + std::to_string(recorderDevice_);
        return false;
    }
    detector_.reset();
    BufferSettings settings;
    settings.bufferBytes = 4096;
    // A start while already listening skips the attach and just begins the measurement afresh.
    if (!listening_ && !input_->attach(detector_, settings, error))
        return false;
    listening_ = true;
    detectorEnabled_ = true;
    return true;
}

void TestSignalPath::closeRecorder() {
    if (input_)
        input_->detach(detector_);
    listening_ = false;
}

void TestSignalPath::resetDetector() {
    detector_.reset();
    // The input stays attached here; startRecorder() sets the flag again.
    detectorEnabled_ = false;
}

} // namespace platform::audio

/*
 * Plays a generated tone on a chosen device and keeps count of its seconds. StartGenerator() sets
 * up the shared signal source, then opens the player that reads it; tick() updates the count and
 * ends a bounded tone through StopGenerator(). running_ tells tick() whether there is a tone to
 * count.
 */
#include "utilities/corvextools/TestTone.h"

#include <algorithm>

namespace kestrane::corvextools {

TestTone::TestTone(platform::audio::AudioSystem& audio, const platform::Clock& clock,
                   platform::TimerService& timers, std::ostream& log)
    : audio_(audio), clock_(clock), log_(log), player_(audio, tone_) {
    timer_ = timers.createTimer("Corvex test tone", kTickMs, [this] { tick(); });
    timer_->setEnabled(true);
}

TestTone::~TestTone() {
    player_.close();
}

int TestTone::volumeOfLevel(int level) {
    return std::clamp(level * 164, 0, kFullVolume);
}

bool TestTone::StartGenerator(int seconds, int device, int shape, int level, int hz) {
    using platform::audio::ToneShape;
    static constexpr ToneShape kShapes[] = {ToneShape::Sine, ToneShape::Triangle, ToneShape::Square,
                                            ToneShape::Noise};
    running_ = true;
    // An earlier tone is closed before its shape, buffers and device are replaced.
    player_.close();
    if (shape < 0 || shape > 3 || hz <= 0) {
        running_ = false;
        log_ << "Test tone: shape " << shape << " at " << hz << " Hz cannot be played\n";
        return false;
    }
    tone_.setShape(kShapes[shape]);
    seconds_ = std::max(0, seconds);
    // Longer tones keep bigger buffers; a bounded one starts sooner on smaller ones.
    platform::audio::BufferSettings buffers = player_.bufferSettings();
    if (seconds_ == 0) {
        buffers.bufferBytes = 2000;
        buffers.bufferCount = 200;
    } else if (seconds_ < 10) {
        buffers.bufferBytes = 2000;
        buffers.bufferCount = 50;
    }
    player_.setBufferSettings(buffers);
    tone_.setFrequency(hz);
    volume_ = volumeOfLevel(level);
    // Volume 0..16384 is scaled to a 16 bit amplitude: level 50 gives 8200, then 16399. Level 100
    // gives 16400, clamped to 16384, then 32767. The largest product still fits a 32 bit int.
    tone_.setAmplitude(volume_ * 32767 / kFullVolume);
    std::string error;
    if (!player_.setDevice(device, &error) || !player_.start(&error)) {
        running_ = false;
        log_ << "Test tone: device " << device << " does not play: " << error << '\n';
        return false;
    }
    // Time counts from a successful start, so opening the device does not shorten the tone.
    startMs_ = clock_.monotonicMs();
    secondsShown_ = seconds_;
    return true;
}

bool TestTone::StopGenerator() {
    running_ = false;
    player_.close();
    return true;
}

void TestTone::tick() {
    if (!running_)
        return;
    // Whole seconds, rounded down: of a 3 second tone, 1 is left at 2500 ms, and at 3000 ms it
    // shows 0 and stops.
    const int elapsed = static_cast<int>((clock_.monotonicMs() - startMs_) / 1000);
    if (seconds_ > 0) {
        secondsShown_ = std::max(0, seconds_ - elapsed);
        if (elapsed >= seconds_)
            StopGenerator();
    } else {
        secondsShown_ = elapsed;
    }
}

} // namespace kestrane::corvextools

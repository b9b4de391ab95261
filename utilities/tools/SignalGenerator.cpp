/*
 * Plays a test tone and restarts it when its settings change. The wave-form buttons, the start
 * button and the settled slider all lead to startOnRequest(), which reads the frequency text and
 * calls StartGenerator(). That closes the player, stores the values as pending and arms the wait
 * timer, whose step finishStart() applies them and opens the player again. The tone's settings
 * thus change only while the player is closed.
 */
#include "utilities/tools/SignalGenerator.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <charconv>

namespace kestrane::tools {

using platform::audio::ToneShape;

std::optional<ToneShape> toneShapeOfCode(int code) {
    switch (code) {
    case kSineCode:
        return ToneShape::Sine;
    case kSquareCode:
        return ToneShape::Square;
    case kTriangleCode:
        return ToneShape::Triangle;
    case kNoiseCode:
        return ToneShape::Noise;
    default:
        return std::nullopt;
    }
}

namespace {

// The frequency box as a whole number: digits with an optional sign, nothing else.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars takes a minus sign but no plus, so "+440" has its sign skipped here. A
    // negative number passes and is refused later by the range check in StartGenerator().
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end || begin == end)
        return std::nullopt;
    return value;
}

} // namespace

SignalGenerator::SignalGenerator(platform::audio::AudioSystem& audio, const platform::Clock& clock,
                                 platform::TimerService& timers, platform::Dialogs& dialogs,
                                 std::ostream& log)
    : audio_(audio), clock_(clock), dialogs_(dialogs), log_(log), player_(audio, tone_) {
    const int device = audio_.defaultOutputDevice();
    if (device >= 0)
        player_.setDevice(device);
    tickTimer_ = timers.createTimer("Sig Gen Timer1", kTickMs, [this] { tick(); });
    tickTimer_->setEnabled(true);
    waitTimer_ = timers.createTimer("Sig Gen restart", kRestartWaitMs, [this] { finishStart(); });
}

SignalGenerator::~SignalGenerator() {
    player_.close();
}

void SignalGenerator::chooseWaveform(int code) {
    if (!toneShapeOfCode(code))
        return;
    code_ = code;
    startOnRequest();
}

void SignalGenerator::startOnRequest() {
    const auto hz = wholeNumber(frequencyText_);
    if (!hz) {
        dialogs_.message("'" + frequencyText_ + "' is not a valid integer value");
        return;
    }
    if (!StartGenerator(volume_, code_, *hz))
        log_ << "Sig Gen: the tone could not be started (" << *hz << " Hz)\n";
}

void SignalGenerator::moveVolume(int position) {
    volume_ = std::clamp(position, 0, kUnityVolume);
    lastMoveMs_ = clock_.monotonicMs();
}

bool SignalGenerator::StartGenerator(int volume, int code, int hz) {
    // Checked before the stop, so a refused call leaves the present tone playing. Half the output
    // rate is the highest frequency that samples at that rate can carry.
    if (!toneShapeOfCode(code) || volume < 0 || volume > kUnityVolume || hz < 0 ||
        hz > platform::audio::kOutputRate / 2)
        return false;
    StopGenerator();
    pendingVolume_ = volume;
    pendingCode_ = code;
    pendingHz_ = hz;
    // The wait is a timer step: the window's other handlers run meanwhile, and a second start
    // within it restarts the wait with the newer values.
    waitTimer_->setEnabled(false);
    waitTimer_->setEnabled(true);
    return true;
}

// Volume 8192 gives the amplitude 8192 * 32767 / 16384 = 16383, rounded down; the largest product,
// 536854528, fits an int. The pending code was checked in StartGenerator(), so its shape has a
// value.
void SignalGenerator::finishStart() {
    waitTimer_->setEnabled(false);
    tone_.setFrequency(pendingHz_);
    // 16384 is unity: the full amplitude of a 16-bit sample.
    tone_.setAmplitude(pendingVolume_ * 32767 / kUnityVolume);
    tone_.setShape(*toneShapeOfCode(pendingCode_));
    std::string error;
    if (!player_.start(&error)) {
        log_ << "Sig Gen: the play device cannot start: " << error << '\n';
        return;
    }
    view_->toneStarted(pendingCode_, pendingHz_, pendingVolume_);
}

bool SignalGenerator::StopGenerator() {
    // The spectrum display lets its bars fall by itself once no more samples come.
    waitTimer_->setEnabled(false);
    player_.close();
    return true;
}

void SignalGenerator::tick() {
    // Each move renews the time, so a long drag causes one restart, after more than 500 ms of
    // rest.
    if (!lastMoveMs_ || clock_.monotonicMs() - *lastMoveMs_ <= kSliderSettleMs)
        return;
    // Cleared before the start: an unreadable frequency then brings one message, not one on every
    // tick.
    lastMoveMs_.reset();
    startOnRequest();
}

} // namespace kestrane::tools

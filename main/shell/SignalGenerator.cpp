#include "main/shell/SignalGenerator.h"

#include <algorithm>
#include <exception>

namespace kestrane::shell {

SignalGenerator::SignalGenerator(platform::audio::TestSignalPath& testSignals,
                                 platform::Dialogs& dialogs)
    : signals_(testSignals), dialogs_(dialogs) {}

void SignalGenerator::OpenGenPnl(const std::vector<std::string>& devices) {
    readout_.devices = devices;
    selected_ = devices.empty() ? -1 : 0;
    readout_.shown = true;
    changed();
}

void SignalGenerator::takeDeviceList(const std::vector<std::string>& devices) {
    readout_.devices = devices;
    if (selected_ >= static_cast<int>(devices.size()))
        selected_ = devices.empty() ? -1 : 0;
    changed();
}

bool SignalGenerator::StartStopSigGen(int device) {
    try {
        signals_.closePlayer();
        // A device the player refuses leaves it on the one it had.
        signals_.setPlayerDevice(device);
        signals_.generator().setFrequency(readout_.frequency);
        signals_.generator().setAmplitude(readout_.volume);
        if (signals_.startPlayer())
            return true;
    } catch (const std::exception&) {
    }
    dialogs_.message("Trigger");
    return false;
}

void SignalGenerator::setVolume(int volume) {
    readout_.volume = std::clamp(volume, 0, kMaxVolume);
    signals_.generator().setAmplitude(readout_.volume);
    changed();
}

void SignalGenerator::setFrequency(int hz) {
    const int f = std::clamp(hz, 0, kMaxFrequency);
    signals_.generator().setFrequency(f);
    showFrequency(f);
}

void SignalGenerator::showFrequency(int hz) {
    readout_.frequency = hz;
    readout_.frequencyText = std::to_string(hz) + " Hz";
    changed();
}

void SignalGenerator::startSweep() {
    readout_.sweepRunning = true;
    signals_.closePlayer();
    // No device chosen, or one the player refuses: the sweep plays on device 0.
    if (selected_ < 0 || !signals_.setPlayerDevice(selected_))
        signals_.setPlayerDevice(0);
    signals_.startPlayer();
    step_ = 1;
    stepTicks_ = 0;
    changed();
    advanceSweep();
}

void SignalGenerator::stopSweep() {
    readout_.sweepRunning = false;
    changed();
}

void SignalGenerator::tick() {
    if (readout_.sweepRunning)
        advanceSweep();
}

void SignalGenerator::advanceSweep() {
    if (step_ == 1) {
        signals_.generator().setFrequency(kSweepSteps[0]);
        signals_.startPlayer();
    }
    if (++stepTicks_ >= kTicksPerStep) {
        stepTicks_ = 0;
        if (++step_ > static_cast<int>(kSweepSteps.size()))
            step_ = 1;
    }
    const int hz = kSweepSteps[static_cast<std::size_t>(step_ - 1)];
    signals_.generator().setFrequency(hz);
    if (hz != readout_.frequency)
        showFrequency(hz);
}

void SignalGenerator::off() {
    signals_.closePlayer();
    stopSweep();
}

void SignalGenerator::close() {
    readout_.shown = false;
    off();
}

} // namespace kestrane::shell

/*
 * Drives a test tone through the signal path's player, at a chosen frequency or as a repeating
 * sweep, and meters its level beside the program and record peaks. The readout holds the state the
 * panel shows: setters clamp a value, hand it to the generator and store it there, and starting
 * the tone reads it back. A periodic tick moves the sweep on first, then reads the meters while
 * the panel is shown.
 */
#include "main/shell/SignalGenerator.h"

#include <algorithm>
#include <exception>

namespace kestrane::shell {

namespace {

// A meter's reading in percent of full scale. It falls back by a quarter a tick rather than at
// once, so a meter can be read by eye as a tone sweeps.
int meterPercent(int peak, int shown) {
    const int now = std::clamp(peak, 0, 32767) * 100 / 32767;
    // Integer division lets the fall reach zero: a shown 100 with silence goes 75, 56, 42 and so
    // on down to 1, then 0.
    return std::max(now, shown * 3 / 4);
}

} // namespace

SignalGenerator::SignalGenerator(platform::audio::TestSignalPath& testSignals,
                                 GeneratorMeters& meters, platform::Dialogs& dialogs)
    : signals_(testSignals), meters_(meters), dialogs_(dialogs) {}

SignalGenerator::~SignalGenerator() {
    if (readout_.shown)
        meters_.listenToRecordInput(false);
}

void SignalGenerator::OpenGenPnl(const std::vector<std::string>& devices) {
    readout_.devices = devices;
    selected_ = devices.empty() ? -1 : 0;
    // Listening is switched on only when the panel was hidden, so opening it twice still pairs
    // with the single switch-off in close or the destructor.
    if (!readout_.shown)
        meters_.listenToRecordInput(true);
    readout_.shown = true;
    changed();
}

void SignalGenerator::takeDeviceList(const std::vector<std::string>& devices) {
    readout_.devices = devices;
    // The cast keeps the comparison signed, so -1 (no device) is not taken for a huge index. With
    // index 2 chosen and a new list of two, the choice falls back to 0.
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
    // While a sweep runs, the next tick puts the sweep's own frequency back over this one.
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
    // The player is left running, so the last step's tone goes on sounding; off() also closes the
    // player.
    readout_.sweepRunning = false;
    changed();
}

void SignalGenerator::tick() {
    if (readout_.sweepRunning)
        advanceSweep();
    if (readout_.shown)
        readMeters();
}

void SignalGenerator::readMeters() {
    GeneratorLevels l;
    l.generator = meterPercent(signals_.generator().takePeak(), readout_.levels.generator);
    l.program = meterPercent(meters_.programPeak(), readout_.levels.program);
    l.record = meterPercent(meters_.recordPeak(), readout_.levels.record);
    if (l == readout_.levels)
        return;
    readout_.levels = l;
    view_->levelsChanged();
}

void SignalGenerator::advanceSweep() {
    if (step_ == 1) {
        signals_.generator().setFrequency(kSweepSteps[0]);
        signals_.startPlayer();
    }
    if (++stepTicks_ >= kTicksPerStep) {
        stepTicks_ = 0;
        // Steps count from 1, hence the -1 at the table lookup; past the last one the sweep begins
        // again until stopped.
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
    if (readout_.shown)
        meters_.listenToRecordInput(false);
    readout_.shown = false;
    // Cleared so that the next opening does not start with meters falling from old levels.
    readout_.levels = {};
    off();
}

} // namespace kestrane::shell

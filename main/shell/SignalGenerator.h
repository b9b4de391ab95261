#pragma once

#include "platform/Dialogs.h"
#include "platform/audio/TestSignals.h"

#include <array>
#include <string>
#include <vector>

// The signal generator: a floating panel that plays a steady sine tone or a stepped sweep on
// any play device, through the same tone generator and test player as the sound-card search,
// so that levels through the interface unit can be lined up.
namespace kestrane::shell {

// The sweep's steps: 20 Hz to 20 kHz in 20 steps of five main-clock ticks each.
inline constexpr std::array<int, 20> kSweepSteps{20,    50,    100,   250,   500,   1000,  2000,
                                                 4000,  8000,  10000, 11000, 12000, 13000, 14000,
                                                 15000, 16000, 17000, 18000, 19000, 20000};

// The two meters beside the generator's own: the program chain's output ("PROGRAM METER") and
// the recorder's record input ("RECORD METER"), each its highest level (0..32767) since the last
// reading. The record input is listened to only while the panel shows.
class GeneratorMeters {
public:
    virtual ~GeneratorMeters() = default;
    virtual void listenToRecordInput(bool on) = 0;
    virtual int programPeak() = 0;
    virtual int recordPeak() = 0;
};

// The panel's three level meters, in percent of full scale.
struct GeneratorLevels {
    int generator = 0;
    int program = 0;
    int record = 0;
    bool operator==(const GeneratorLevels&) const = default;
};

// What the generator panel (genpnl) shows.
struct GeneratorReadout {
    std::vector<std::string> devices; // the play devices to choose from
    int volume = 11601;               // the volume slider, 0..16384: the tone's amplitude
    int frequency = 1000;             // the frequency slider, 0..20000 Hz
    std::string frequencyText = "1000 Hz";
    bool sweepRunning = false;
    bool shown = false;
    GeneratorLevels levels;
};

class SignalGeneratorView {
public:
    virtual ~SignalGeneratorView() = default;
    virtual void readoutChanged() {}
    // Only the meters moved (readout().levels).
    virtual void levelsChanged() {}
};

class SignalGenerator {
public:
    static constexpr int kTicksPerStep = 5;
    static constexpr int kMaxVolume = 16384;
    static constexpr int kMaxFrequency = 20000;

    SignalGenerator(platform::audio::TestSignalPath& testSignals, GeneratorMeters& meters,
                    platform::Dialogs& dialogs);
    ~SignalGenerator();
    SignalGenerator(const SignalGenerator&) = delete;
    SignalGenerator& operator=(const SignalGenerator&) = delete;

    void attachView(SignalGeneratorView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    const GeneratorReadout& readout() const { return readout_; }

    // `OpenGenPnl`: the panel shown with `devices` (the silence-sense search's device list) to
    // choose from; the first is selected.
    void OpenGenPnl(const std::vector<std::string>& devices);
    // A click on the panel's background: the device list taken again from `devices`.
    void takeDeviceList(const std::vector<std::string>& devices);
    // The device chosen in the panel's list (-1: none).
    void selectDevice(int device) { selected_ = device; }
    int selectedDevice() const { return selected_; }

    // "Tone" (`StartStopSigGen`): the steady tone on `device`; false, with "Trigger" shown, when
    // it does not start.
    bool StartStopSigGen(int device);
    // The sliders: the amplitude and the frequency change at once.
    void setVolume(int volume);
    void setFrequency(int hz);
    // `TestSigGen` "Start" ("Sweep") and "Stop"; tick() is the main clock's call without a
    // command, which advances a running sweep and, while the panel shows, reads the meters.
    void startSweep();
    void stopSweep();
    void tick();
    // "Off", and the close image (which also hides the panel).
    void off();
    void close();

    int sweepStep() const { return step_; }

private:
    void advanceSweep();
    void showFrequency(int hz);
    void readMeters();
    void changed() { view_->readoutChanged(); }

    platform::audio::TestSignalPath& signals_;
    GeneratorMeters& meters_;
    platform::Dialogs& dialogs_;
    SignalGeneratorView noView_;
    SignalGeneratorView* view_ = &noView_;
    GeneratorReadout readout_;
    int selected_ = -1;
    int step_ = 1;
    int stepTicks_ = 0;
};

} // namespace kestrane::shell

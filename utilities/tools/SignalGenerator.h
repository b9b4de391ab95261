#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/TestSignals.h"
#include "platform/audio/WaveOut.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// The tone generator of the station PC tools (" Sig Gen-X"): a sine, square, triangle or noise
// tone at a whole frequency on the default play device, its volume from a slider.
namespace kestrane::tools {

// The window's wave-form codes: "Sine" 0, "Square" 1, "Triangle" 2, "Noise" 5.
inline constexpr int kSineCode = 0;
inline constexpr int kSquareCode = 1;
inline constexpr int kTriangleCode = 2;
inline constexpr int kNoiseCode = 5;
// The tone shape of a wave-form code; nullopt for a code the window has no button for.
std::optional<platform::audio::ToneShape> toneShapeOfCode(int code);

// The slider's full volume: 16384 is unity.
inline constexpr int kUnityVolume = 16384;

// What the generator window shows. Nothing until the window attaches.
class SignalGeneratorView {
public:
    virtual ~SignalGeneratorView() = default;
    // The tone started (after the wait) with these values.
    virtual void toneStarted(int /*code*/, int /*hz*/, int /*volume*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoSignalGeneratorView : public SignalGeneratorView {
public:
    void toneStarted(int /*code*/, int /*hz*/, int /*volume*/) override {}
};

class SignalGenerator {
public:
    // The wait between stopping the tone and starting it with new values, and the slider's
    // settling time before a move restarts the tone.
    static constexpr int kRestartWaitMs = 500;
    static constexpr int kSliderSettleMs = 500;
    static constexpr int kTickMs = 100;

    SignalGenerator(platform::audio::AudioSystem& audio, const platform::Clock& clock,
                    platform::TimerService& timers, platform::Dialogs& dialogs, std::ostream& log);
    ~SignalGenerator();
    SignalGenerator(const SignalGenerator&) = delete;
    SignalGenerator& operator=(const SignalGenerator&) = delete;

    void attachView(SignalGeneratorView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // --- the window's controls ----------------------------------------------------------
    // The frequency box `freqbox` ("1000" at start).
    void setFrequencyText(std::string text) { frequencyText_ = std::move(text); }
    const std::string& frequencyText() const { return frequencyText_; }
    // A wave-form button (`SpeedButton1Click`..`SpeedButton4Click`): chooses and starts.
    void chooseWaveform(int code);
    int waveformCode() const { return code_; }
    // "Start" (`Button1Click`) or Enter released in the frequency box (`freqboxKeyUp`): starts
    // with the box's frequency; a box that is no whole number gives an error box and changes
    // nothing.
    void startOnRequest();
    // "Stop" (`Button2Click`) and the window's own close (`FormClose`).
    void stopOnRequest() { StopGenerator(); }
    // The volume slider `TrackBar1` (0..16384) was moved (`TrackBar1Change`): only noted; the
    // tick restarts the tone once the slider has settled.
    void moveVolume(int position);
    int volume() const { return volume_; }

    // --- the generator ------------------------------------------------------------------
    // Stops the tone, then, kRestartWaitMs later, sets frequency, volume and wave form and
    // starts it again. False when a value is out of range (nothing changes).
    bool StartGenerator(int volume, int code, int hz);
    bool StopGenerator();
    bool playing() const { return player_.running(); }
    // The tone as the wave-out plays it, for the window's spectrum display.
    platform::audio::SampleTap& displayTap() { return tone_.outputTap(); }

    // `Timer1Timer`, every kTickMs: restarts the tone when the slider has settled.
    void tick();

private:
    void finishStart();

    platform::audio::AudioSystem& audio_;
    const platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    std::ostream& log_;
    platform::audio::ToneGenerator tone_;
    platform::audio::WaveOut player_;
    std::unique_ptr<platform::Timer> tickTimer_;
    std::unique_ptr<platform::Timer> waitTimer_;

    std::string frequencyText_ = "1000";
    int code_ = kSineCode;
    int volume_ = kUnityVolume;
    // The time of the last slider move not yet followed by a restart.
    std::optional<std::int64_t> lastMoveMs_;
    // The values the pending start applies after its wait.
    int pendingVolume_ = kUnityVolume;
    int pendingCode_ = kSineCode;
    int pendingHz_ = 1000;

    NoSignalGeneratorView noView_;
    SignalGeneratorView* view_ = &noView_;
};

} // namespace kestrane::tools

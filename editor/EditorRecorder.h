#pragma once

#include "common/StationPath.h"
#include "common/WaveFormat.h"
#include "editor/LevelTools.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LevelMonitor.h"
#include "platform/audio/Recorder.h"
#include "platform/audio/SampleTap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The editor's recorder: records the default record device into TempFls/TempRecord.wav,
// counting up until Stop ("Up") or armed until the input reaches the silence threshold and then
// counting a set time down ("Down"). The recorder and the level monitor are two listeners of
// the device's one capture stream; every decision is taken on the 100 ms ticks. A record device
// that delivers nothing at all (a loopback of an idle play device, a device gone away) would hold
// a take open for ever with its timer at zero: such a take ends as failed after
// kNoInputTimeoutMs, is said to the operator and the log, and leaves no file behind.
namespace halvex {

// The silence box as a level: an integer with its sign dropped, held to 20..70; 40 when the
// box holds no number.
int silenceLevelFromText(const std::string& text);
// The count-down box "mm:ss" in milliseconds; nullopt when it holds no time.
std::optional<std::int64_t> countDownMs(const std::string& text);
// The peak read-out: 35000 is the 100 % mark, so full scale shows "93%".
std::string peakText(int runningPeak);

// What the recorder shows.
class RecorderView {
public:
    virtual ~RecorderView() = default;
    virtual void showPeak(const std::string& text) {}       // peaklbl
    virtual void showRecordTime(const std::string& text) {} // Label3, recordtimerpnl
    virtual void showRecordingPanels(bool shown) {}         // specropnl, recordtimerpnl
    virtual void showFileLabel(const std::string& text) {}
};

// Where a finished recording goes: the edit view.
class RecordingHandOver {
public:
    virtual ~RecordingHandOver() = default;
    virtual void clearView() = 0;                                      // ClearScopes
    virtual void openRecording(const std::filesystem::path& file) = 0; // OpenWaveFile
};

// Work moved on by the editor's 100 ms clock, one step a tick.
class ClockStep {
public:
    virtual ~ClockStep() = default;
    virtual void clockStep() = 0;
};

class EditorRecorder {
public:
    // The longest record path, in characters; under the data root the path is counted as the
    // station spells it (common/StationPath.h).
    static constexpr std::size_t kMaxRecordPath = common::kMaxStationPathChars;
    // How long a take may run without a single frame from its record device.
    static constexpr std::int64_t kNoInputTimeoutMs = 5000;
    // What the operator and the log are told of a take whose device delivered nothing.
    static constexpr const char* kNoInputMessage =
        "The recording has failed: the record device delivered no audio within 5 seconds. "
        "Nothing was recorded; check the PC's record device, then record again.";
    enum class Mode { Up, Down };

    EditorRecorder(platform::audio::AudioSystem& audio, const platform::Clock& clock,
                   platform::TimerService& timers, platform::Dialogs& dialogs, ConversionLog& log,
                   RecordingHandOver& handOver, std::filesystem::path tempFolder,
                   std::filesystem::path dataRoot);
    ~EditorRecorder();

    void attachView(RecorderView& view) { view_ = &view; }

    void setMode(Mode mode) { mode_ = mode; } // SpeedButton1Click / SpeedButton2Click
    Mode mode() const { return mode_; }
    void setCountDownText(std::string text) { countDown_ = std::move(text); } // rectimebox
    const std::string& countDownText() const { return countDown_; }

    // Record: the silence box's text is taken (and returned as the box should read it).
    std::string record(const std::string& silenceText); // btnrecordClick
    void stop();                                        // btnstopClick

    // "Select Record Format": the PCM entries of the station's format table, starting at the
    // present one; the pick is what the next recording is made in. Refused while recording.
    bool selectRecordFormat(); // SelectFormat1Click
    const common::WaveFormatRecord& recordFormat() const { return format_; }

    bool isRecording() const { return recording_; }
    bool isArmed() const { return armed_; }
    int triggerLevel() const { return triggerLevel_; }
    int runningPeak() const { return runningPeak_; }
    std::filesystem::path recordPath() const { return temp_ / "TempRecord.wav"; }
    // What is being recorded, for the recorder panel's level bars and spectrum: the record
    // device's input from the start of a recording to its end.
    platform::audio::SampleTap& displayTap() { return displayTap_; }

    // The two 100 ms steps, public for the program's timers.
    void levelTick(); // Timer2Timer
    void clockTick(); // Clocktimer: the recording's start, then the later steps
    // A later step of the 100 ms clock (the mass conversion), run after the recording's start.
    void addClockStep(ClockStep& step) { clockSteps_.push_back(&step); }

private:
    void startRecording();
    // Stops the take and the monitors and puts the panels away.
    void endTake();
    void finish();
    // Ends a take whose record device delivered nothing: no hand-over, no file.
    void failSilentTake();
    std::int64_t positionMs() const;

    platform::audio::AudioSystem& audio_;
    const platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    ConversionLog& log_;
    RecordingHandOver& handOver_;
    std::filesystem::path temp_;
    std::filesystem::path dataRoot_;
    RecorderView defaultView_;
    RecorderView* view_ = &defaultView_;
    platform::audio::Recorder recorder_;
    platform::audio::LevelMonitor monitor_;
    platform::audio::SharedInput* monitorInput_ = nullptr;
    platform::audio::SampleTap displayTap_;
    platform::audio::SharedInput* displayInput_ = nullptr;
    std::unique_ptr<platform::Timer> levelTimer_;
    std::unique_ptr<platform::Timer> clockTimer_;
    std::vector<ClockStep*> clockSteps_;
    common::WaveFormatRecord format_ = common::pcmFormat(44100, 16, 2);
    Mode mode_ = Mode::Up;
    std::string countDown_ = "00:30";
    bool recordRequest_ = false;
    bool armed_ = false;
    bool recording_ = false;
    std::int64_t takeStartMs_ = 0; // monotonic ms at the take's start
    int runningPeak_ = 0;
    int triggerLevel_ = 0;
};

} // namespace halvex

#pragma once

// The ports the station builder makes for the timed recorder; StationRecording.cpp connects them.
// The closures, the library, the sound set-up, the hour load and the shutdown are built before
// the recorder or beside it, so each reaches the recorder through the program, which has built
// it before the first clock tick.

#include "main/library/LibraryView.h"
#include "main/links/ClosureActions.h"
#include "main/links/InterfaceUnitLink.h"
#include "main/playback/OneDeckPlayer.h"
#include "main/recording/EncodingChain.h"
#include "main/recording/PhoneRecorder.h"
#include "main/recording/TimedRecorder.h"
#include "main/shell/Shutdown.h"
#include "main/shell/SoundPorts.h"
#include "platform/audio/LevelMonitor.h"
#include "platform/audio/Recorder.h"
#include "platform/audio/TestSignals.h"

namespace kestrane::shell {

class StationProgram;

// The record switcher through the link's one record-switcher path.
class LinkRecordSwitcher final : public recording::RecordSwitcher {
public:
    explicit LinkRecordSwitcher(links::InterfaceUnitLink& link) : link_(link) {}
    void forceRecordSwitcher(int source) override { link_.forceRecordSwitcher(source); }
    void SetRecordSwitcher(int source) override { link_.SetRecordSwitcher(source); }
    int lastRecordSource() const override { return link_.lastRecordSource(); }

private:
    links::InterfaceUnitLink& link_;
};

// The recorder's audio on the sound system: the wave recorder that writes takes, and the
// monitor's peak detector (a full-scale sine reads 35154), both listening to the record
// device's one shared stream.
class StationRecorderAudio final : public recording::RecorderAudio {
public:
    explicit StationRecorderAudio(platform::audio::AudioSystem& system);
    ~StationRecorderAudio() override;
    StationRecorderAudio(const StationRecorderAudio&) = delete;
    StationRecorderAudio& operator=(const StationRecorderAudio&) = delete;

    bool startRecording(const std::filesystem::path& file, std::string* error) override;
    void stopRecording() override;
    bool recording() const override { return recorder_.recording(); }
    std::int64_t recordedMs() const override;
    std::optional<int> takeMonitorPeak() override;
    void restMonitor() override;
    void resetPeakDetect() override { monitor_.reset(); }
    std::array<int, 2> takeInputLevels() override;

    // The PCM layout of the takes (`WaveRecorderFormat`); refused while recording.
    bool setRecordFormat(const platform::audio::RecordFormat& format) {
        return recorder_.setFormat(format);
    }
    const platform::audio::RecordFormat& recordFormat() const { return recorder_.format(); }
    platform::audio::Recorder& recorder() { return recorder_; }

    // The record device the sound-card search assigns.
    bool setDevice(int device);
    int device() const { return device_; }
    bool startMonitor();
    void stopMonitor();
    bool monitoring() const { return monitoring_; }

private:
    platform::audio::AudioSystem& system_;
    platform::audio::Recorder recorder_;
    platform::audio::PeakDetector monitor_{recording::TimedRecorder::kFullScalePeak};
    // The monitor input's level of each channel, for the recorder screen's meters; it listens
    // whenever the peak detector does.
    platform::audio::LevelMonitor levels_;
    int device_ = 0;
    bool monitoring_ = false;     // the monitor input is wanted (started by the sound set-up)
    bool monitorResting_ = false; // wanted, but detached while nobody reads its level
};

// The phone recorder's own wave recorder on the record device the sound set-up gives it, and
// its player of one deck.
class StationPhoneAudio final : public recording::PhoneRecorderAudio,
                                public recording::PhoneTakePlayer {
public:
    explicit StationPhoneAudio(platform::audio::AudioSystem& system);
    ~StationPhoneAudio() override;
    StationPhoneAudio(const StationPhoneAudio&) = delete;
    StationPhoneAudio& operator=(const StationPhoneAudio&) = delete;

    bool startRecording(const std::filesystem::path& file, std::string* error) override;
    void stopRecording() override;
    bool recording() const override { return recorder_.recording(); }
    std::int64_t positionMs() const override;
    bool setDevice(int device) { return recorder_.setDevice(device); }

    bool play(const std::filesystem::path& file, std::int64_t fromMs, std::int64_t toMs,
              std::string* error) override;
    void stop() override;
    bool playing() const override;
    // The player's output: the cue device the sound set-up assigns.
    bool setPlayerDevice(int device) { return player_.setDevice(device); }
    int playerDevice() const { return player_.device(); }
    void closePlayer();
    // The layout of the takes, chosen with "Setup" for the rest of the run.
    platform::audio::Recorder& recorder() { return recorder_; }

private:
    platform::audio::Recorder recorder_;
    playback::OneDeckPlayer player_;
};

// The recorder as the library sees it: a recording holds the import back. The main window's old
// recorder panel lies in a container that is never shown and its controls do nothing, so it
// never records or waits, and holds no cart for a library change to clear or renumber.
class RecorderLibraryState final : public library::RecorderState {
public:
    explicit RecorderLibraryState(StationProgram& p) : p_(p) {}
    bool recordingRunning() const override;
    bool recorderBusy() const override { return false; }
    std::string recorderCart() const override { return {}; }
    void clearRecorder() override {}
    void setRecorderEntry(int) override {}

private:
    StationProgram& p_;
};

// The recorder as the closures, the sound set-up and the shutdown reach it.
class RecorderLinks final : public links::ClosureRecorder,
                            public RecorderDevices,
                            public Recorders {
public:
    explicit RecorderLinks(StationProgram& p) : p_(p) {}

    // --- the closures -------------------------------------------------------------------------
    int recordChannel() const override;
    // Long-form recording and replay are not part of the station: no closure events.
    bool recordEventRequest() const override { return false; }
    bool playEventRequest() const override { return false; }
    bool recorderBusy() const override;
    void StartRecord() override;
    void ProcessLongTR(const std::string&, const std::string&) override {}

    // --- the sound set-up ---------------------------------------------------------------------
    void stopMonitorInput() override;
    bool closeMonitorInput(int recordDevice) override;
    void startMonitorInput() override;
    bool setRecordingInputDevice(int recordDevice) override;
    bool setWaveRecorderDevice(int recordDevice) override;
    bool setPhoneRecorderDevice(int recordDevice, bool stopFirst) override;
    void closeRecordingInput() override;
    void setRecordingInputBuffers(const BufferParameters& parameters) override;

    // --- the shutdown -------------------------------------------------------------------------
    void hidePhoneRecorder() override;
    void closeRecorder() override;

private:
    StationProgram& p_;
};

} // namespace kestrane::shell

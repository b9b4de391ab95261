#pragma once

#include "editor/EditorRecorder.h"
#include "editor/MixDown.h"
#include "editor/MpegJobs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Recorder.h"
#include "platform/audio/SampleTap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The mix recorder: while the microphone is recorded into TempFls/Mic.wav the operator fires up
// to six prepared files; each click is logged with its time after the recording's start (from
// the monotonic clock). When the recording stops, by "Stop Mix" or at the end of the count-down,
// the bed, the microphone and the logged events are mixed offline on a file worker into
// TempFls/Mix.wav, which then opens in the edit view. "Stop" on "Creating Mix" ends the
// mix-down where it is: the mix made so far is kept as a whole, shorter Mix.wav and opens like
// a finished one, so the operator hears how far it got; an older Mix.wav is replaced only by a
// whole file.
namespace halvex {

// The panel's players: player 0 plays the bed, players 1 to 6 the event buttons' files.
inline constexpr int kMixPlayers = kMixEvents + 1;

class MixPlayers {
public:
    virtual ~MixPlayers() = default;
    // Gives the player its file (an empty path empties it); false, with the reason, when the
    // file is no PCM wave that can be played (the player is then empty).
    virtual bool load(int player, const std::filesystem::path& file, std::string* error) = 0;
    // Plays the player's file from its start.
    virtual bool play(int player, std::string* error) = 0;
    virtual void stop(int player) = 0;
    virtual bool playing(int player) const = 0;
    virtual std::int64_t positionMs(int player) const = 0;
    virtual void stopAll() = 0;
};

// The edit view's audition as the mix panel's Play and Stop use it: the mix, once made, is the
// edit view's file.
class EditAudition {
public:
    virtual ~EditAudition() = default;
    virtual void playEdit() = 0;          // the editor's playbtnClick
    virtual void stopEdit() = 0;          // the editor's StopBtnClick
    virtual bool editPlaying() const = 0; // the edit view plays
};

class MixView {
public:
    virtual ~MixView() = default;
    virtual void showEventCaption(int button, const std::string& text) = 0; // b1..b6, 0..5
    virtual void showBedCaption(const std::string& text) = 0;               // bedpnl
    // A player plays (its remaining time shows) or is idle (its length shows): the button's
    // colours follow. Player 0 is the bed line, 1..6 the event buttons.
    virtual void showPlayerPlaying(int player, bool playing) = 0;
    // "Assign" lit: off, or on in the blink phase `lit`.
    virtual void showAssignMode(bool on, bool lit) = 0;
    virtual void showRecordTime(const std::string& text) = 0;  // label6
    virtual void showCreatingMix(bool shown) = 0;              // createmixpnl
    virtual void showMixPosition(const std::string& text) = 0; // lblposition
};

class MixRecorder {
public:
    struct LoggedEvent {
        std::filesystem::path file;
        std::int64_t startMs = 0;
    };

    static constexpr const char* kNotPcmMessage =
        "Error reading the file. This must be a PCM (.wav) audio file!";
    static constexpr const char* kNotStarted = "ERROR: Recording could not be started!";
    static constexpr const char* kMicNotStarted = "ERROR: recording Mic.wav could not be started";
    static constexpr const char* kNotCleared = "Error clearing the file!";

    MixRecorder(platform::audio::AudioSystem& audio, platform::Clock& clock,
                platform::TimerService& timers, platform::Dialogs& dialogs, MixPlayers& players,
                RecordingHandOver& handOver, EditAudition& audition,
                std::filesystem::path tempFolder);
    ~MixRecorder();

    void attachView(MixView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // The first six files of the mix-file folder on the event buttons, the first file of the
    // bed folder as the bed (FormCreate).
    void loadFolders(const std::filesystem::path& mixFolder,
                     const std::filesystem::path& bedFolder);
    // False, with the message shown, when the file is no PCM wave (the button is emptied).
    bool setEventFile(int button, const std::filesystem::path& file);
    bool setBed(const std::filesystem::path& file);
    const std::filesystem::path& eventFile(int button) const { return eventFiles_.at(button); }
    const std::filesystem::path& bed() const { return bed_; }

    // "Start Mix Record" with the count-down box in seconds. An old Mic.wav that cannot be
    // replaced, or a record device that does not start, refuses it with its message.
    bool startMixRecord(int lengthSeconds); // btnrecordClick
    // The microphone's samples while a mix recording runs, for the level meters `MMLevel1` and
    // `MMLevel2`; nothing is written to it otherwise.
    platform::audio::SampleTap& micTap() { return micTap_; }
    // An event button outside assign mode.
    void eventClicked(int button); // b1Click
    // The bed line outside assign mode: when not recording, plays or stops the bed.
    void bedClicked(); // bedpnlClick

    // "Assign" toggles assign mode, in which a click on an event button or the bed line picks
    // its file in the mix-file or bed folder instead of playing it.
    void toggleAssignMode(); // assignbitsbtn2Click
    bool assignMode() const { return assignMode_; }
    void eventButtonClicked(int button); // b1Click, either mode
    void bedLineClicked();               // bedpnlClick, either mode
    // The right button released on an event button / on "Clear", and a left click on "Clear":
    // each asks first.
    void clearEventAsked(int button); // b1MouseUp
    void clearAllAsked();             // Panel2MouseUp
    void clearBedAsked();             // Panel2Click
    // "Stop Mix": only while recording; the mix-down follows.
    void stopMix(); // btnstopClick
    // "Create Mix" from the last recording.
    void createMix(); // Button3Click
    // "Stop" on "Creating Mix".
    void stopMixDown(); // Button4Click

    // The panel's Play and Stop: the edit view's file (the mix once it is loaded) is auditioned.
    // While it plays the players' buttons keep the texts they show (their times pause); they
    // go on once Stop is clicked or the audition has ended.
    void playMix();     // playbtnClick
    void stopMixPlay(); // stopbtnClick
    bool mixPlaying() const { return mixPlaying_ && audition_.editPlaying(); }

    bool recording() const { return recording_; }
    bool creatingMix() const { return creatingMix_; }
    const std::array<LoggedEvent, kMixEvents>& eventLog() const { return log_; }
    std::int64_t mixLengthMs() const { return mixLength_; }
    std::filesystem::path micFile() const { return temp_ / "Mic.wav"; }
    std::filesystem::path mixFile() const { return temp_ / "Mix.wav"; }

    void tick(); // maintimerTimer, every 100 ms

private:
    std::int64_t fileLengthMs(const std::filesystem::path& file) const;
    void showPlayers();
    // Empties a player and its caption; false, with the message shown, when it would not let go.
    bool clearPlayer(int player);
    void stopListening();

    // The view of a recorder that no panel shows yet.
    class NoView final : public MixView {
    public:
        void showEventCaption(int, const std::string&) override {}
        void showBedCaption(const std::string&) override {}
        void showPlayerPlaying(int, bool) override {}
        void showAssignMode(bool, bool) override {}
        void showRecordTime(const std::string&) override {}
        void showCreatingMix(bool) override {}
        void showMixPosition(const std::string&) override {}
    };

    platform::audio::AudioSystem& audio_;
    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    RecordingHandOver& handOver_;
    EditAudition& audition_;
    std::filesystem::path temp_;
    NoView noView_;
    MixView* view_ = &noView_;
    MixPlayers& players_;
    platform::audio::Recorder mic_;
    platform::audio::SampleTap micTap_;
    platform::audio::SharedInput* micInput_ = nullptr;
    std::filesystem::path mixFolder_;
    std::filesystem::path bedFolder_;
    std::array<std::filesystem::path, kMixEvents> eventFiles_;
    std::array<std::int64_t, kMixPlayers> lengthMs_{}; // 0: the bed, 1..6: the events
    std::array<bool, kMixPlayers> shownPlaying_{};
    std::filesystem::path bed_;
    bool assignMode_ = false;
    int ticks_ = 0;
    bool blinkPhase_ = false;
    std::array<LoggedEvent, kMixEvents> log_;
    int eventCounter_ = 1;
    bool recording_ = false;
    bool creatingMix_ = false;
    bool mixPlaying_ = false;
    std::int64_t recordStart_ = 0;
    std::int64_t recordLengthMs_ = 30000;
    std::int64_t mixLength_ = 0;
    FileJob mixJob_;
    std::atomic<bool> stopMix_{false};
    std::atomic<std::int64_t> mixPosition_{0};
    std::unique_ptr<platform::Timer> timer_;
};

} // namespace halvex

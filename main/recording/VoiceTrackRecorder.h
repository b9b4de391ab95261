#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/links/EventLog.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace platform {
class Dialogs;
} // namespace platform

// The voice-track recorder: from the schedule grid's "Voice" button an operator records a short
// spoken piece between two scheduled events while the cue output plays the end of the event
// above (or the selected event from its start, for a talk-over start). Stopped, the take
// becomes a "VT" cart of the library, placed into the shown hour of the week schedule.
namespace kestrane::recording {

// The audio engine's wave recorder and cue chain as the voice tracks use them.
class VoiceTrackAudio {
public:
    virtual ~VoiceTrackAudio() = default;
    // The recorder stops and will write `file` when it next starts.
    virtual void prepareRecorder(const std::filesystem::path& file) = 0;
    // Starts the prepared recorder; false with the reason when it cannot.
    virtual bool startRecorder(std::string* error) = 0;
    virtual void stopRecorder() = 0;
    // The cue output plays `file` (opened off the window thread) from its start, or from
    // `fromEndMs` before its end (its start for a shorter file), to its end, or to `endCutMs`
    // before it. A file that does not open plays nothing.
    virtual void playCue(const std::filesystem::path& file, std::optional<std::int64_t> fromEndMs,
                         std::optional<std::int64_t> endCutMs) = 0;
    // The cue output stops and its player is unloaded.
    virtual void stopCue() = 0;
    // `playShortAgain`: how much earlier than its end the cue stops, in ms.
    virtual std::int64_t playShortMs() const = 0;
};

// One event of the shown hour as the grid shows it.
struct VoiceTrackRow {
    std::string cart;
    std::string intro; // "In", ss.t
    std::string extro; // "Out", ss.t
};

// The new voice track as it is written into the hour.
struct VoiceTrackEvent {
    std::string cart;
    std::string title;
    std::string runTime; // mm:ss.t
    std::string intro;
    std::string extro;
};

// The schedule grid the voice tracks are recorded between and placed into.
class VoiceTrackSchedule {
public:
    virtual ~VoiceTrackSchedule() = default;
    // The grid row last clicked (0..99; anything else is taken as 0).
    virtual int lastSelectedRow() const = 0;
    virtual VoiceTrackRow row(int row) const = 0;
    // `schedChanged`.
    virtual void markScheduleChanged() = 0;
    // The hour's last position (slot 100) is used: there is no room for a track.
    virtual bool hourFull() const = 0;
    // Writes the track at `row`: with no event row selected ("Add") at the first free row from
    // `row` on, else ("Insert") after moving the events from `row` down one; the slot is blanked
    // first. The hour is shown again. False when the hour has no room.
    virtual bool placeVoiceTrack(int row, const VoiceTrackEvent& track) = 0;
};

// The library the tracks are filed in.
class VoiceTrackLibrary {
public:
    virtual ~VoiceTrackLibrary() = default;
    virtual std::filesystem::path libraryFolder() const = 0;
    // The audio file of the first library entry whose cart number equals `cart` exactly.
    virtual std::optional<std::filesystem::path> cartFile(const std::string& cart) const = 0;
    // `FindDirectory`: some entry carries this cart number.
    virtual bool cartExists(const std::string& cart) const = 0;
    // `ZarviksUpdateDirectory` (new, applied at once).
    virtual void addVoiceTrack(const library::DirectoryInfo& entry) = 0;
};

// What the voice-track recorder shows.
class VoiceTrackView {
public:
    virtual ~VoiceTrackView() = default;
    // `VTpnl` shown while a track records.
    virtual void showRecordingPanel(bool /*shown*/) {}
    // `Label601` (elapsed, mm:ss.t) and `label599` (the minimum still to go).
    virtual void showTimes(const std::string& /*elapsed*/, const std::string& /*remaining*/) {}
};

struct VoiceTrackSettings {
    bool classicIntroExtro = false; // the classic intro/extro option
    bool schedulingPc = false;      // pcRole "Sched": the air PC is told of each new track
};

struct VoiceTrackPlaces {
    std::filesystem::path dataRoot; // "UpdateCommands" lies here
    std::filesystem::path setupDir; // "TempTR.wav" lies here
};

// The record-start request the system-time timer serves on its next tick.
class RecordStartRequest {
public:
    virtual ~RecordStartRequest() = default;
    virtual void requestRecordStart() = 0;
};

// `TenthstoIntroTime`: 0..999 tenths as "ss.t" (clamped).
std::string TenthstoIntroTime(int tenths);
// `IntroTimetoTenths`: figures 1, 2 and 4 of "ss.t"; 0 when any is no figure.
int IntroTimetoTenths(std::string_view text);

class VoiceTrackRecorder {
public:
    static constexpr int kLongMargin = 20;  // tenths
    static constexpr int kShortMargin = 10; // tenths

    VoiceTrackRecorder(VoiceTrackAudio& audio, VoiceTrackSchedule& schedule,
                       VoiceTrackLibrary& library, RecordStartRequest& startRequest,
                       platform::Dialogs& dialogs, links::EventLog& log, std::mt19937& random,
                       VoiceTrackPlaces places);

    void attachView(VoiceTrackView& view) {
        view_ = &view;
        shownTimes_.reset();
    }
    void detachView() { attachView(noView_); }
    VoiceTrackSettings settings;

    // `VTRecorder`: "Start", "StartClassic", "Abort", "Stop", "StopClassic"; any other text does
    // nothing. `nowMs` is the tick count.
    void VTRecorder(const std::string& command, std::int64_t nowMs);
    // The "Voice" button (`pnlKN4SchedCueBMouseDown` on `pnlKN4SchedAdd`): left or right.
    void pressVoice(bool rightButton, std::int64_t nowMs);
    // The system-time timer serves the record-start request: the recorder starts.
    void startRecorderOnRequest();
    // The main clock's read-outs, while a track records or not.
    void clockTick(std::int64_t nowMs);

    bool recording() const { return recording_; }
    bool talkOver() const { return talkOver_; }
    int remaining() const { return remaining_; }
    int minimumLength() const { return minimumLength_; }
    const std::string& introText() const { return intro_; }
    const std::string& extroText() const { return extro_; }
    std::filesystem::path tempFile() const { return places_.setupDir / "TempTR.wav"; }

private:
    void start(bool classic, std::int64_t nowMs);
    void stop(bool classic, std::int64_t nowMs);
    void abort();
    void endRecording();
    int elapsedTenths(std::int64_t nowMs) const;
    void MakeUpdateCommandForNewVT(const std::string& fileName);

    VoiceTrackAudio& audio_;
    VoiceTrackSchedule& schedule_;
    VoiceTrackLibrary& library_;
    RecordStartRequest& startRequest_;
    platform::Dialogs& dialogs_;
    links::EventLog& log_;
    std::mt19937& random_;
    VoiceTrackPlaces places_;
    VoiceTrackView noView_;
    VoiceTrackView* view_ = &noView_;
    // The elapsed and remaining times as the view last showed them (the main clock gives them
    // ten times a second).
    std::optional<std::pair<std::string, std::string>> shownTimes_;
    void showTimes(std::string elapsed, std::string remaining);

    bool recording_ = false;
    bool talkOver_ = false;
    std::int64_t startTick_ = 0;
    int row_ = 0;
    std::string intro_ = "00.0";
    std::string extro_ = "00.0";
    int minimumLength_ = 0;
    int remaining_ = 0;
};

} // namespace kestrane::recording

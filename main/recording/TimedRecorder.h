#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/links/EventLog.h"
#include "main/recording/BackgroundCopy.h"
#include "main/recording/EncodingChain.h"
#include "main/recording/TimedRecord.h"
#include "main/recording/TimedRecordList.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Clock;
class Dialogs;
class Timer;
class TimerService;
} // namespace platform

// The timed recorder: it makes the events of the timed-record list happen. Two seconds before an
// event it points the interface unit's record switcher at the event's source and chooses the
// file; at the start it records at once, or waits for a contact closure, for audio on the
// monitor input above the threshold, or for a closure and then audio; after the event's length
// it stops, files the take in the library and logs every step. Its 20 ms timer runs for the life
// of the program, whether or not a window shows it.
namespace kestrane::recording {

// The interface unit's record switcher, through the link's one record-switcher path.
class RecordSwitcher {
public:
    virtual ~RecordSwitcher() = default;
    // "!RS nn!" whatever was sent last (a timed set-up); the link remembers n.
    virtual void forceRecordSwitcher(int source) = 0;
    // `SetRecordSwitcher`: "!RS nn!" when n differs from the last source sent.
    virtual void SetRecordSwitcher(int source) = 0;
    // The source the record switcher was last set to (0 at start).
    virtual int lastRecordSource() const = 0;
};

// The library as the recorder uses it.
class RecordingLibrary {
public:
    virtual ~RecordingLibrary() = default;
    virtual std::filesystem::path libraryFolder() const = 0;
    virtual const library::Directory& directory() const = 0;
    // `MoveFileToDeletedFolder` of `file`, which goes there and into the log line as `name`
    // (its own name, whatever it stands under now), with `reason` in front of it in the log.
    virtual bool moveToDeletedFiles(const std::filesystem::path& file, const std::string& reason,
                                    const std::string& name) = 0;
    // `GetFilePathByCartno`: the library folder's file of the cart (its name up to the first
    // "+" is the cart number), whether or not the directory knows it; empty when none.
    virtual std::filesystem::path GetFilePathByCartno(const std::string& cart) const = 0;
    // The next library check rescans the folder (a duplicate could not be moved).
    virtual void requestRescan() = 0;
    // `ZarviksUpdateDirectory` (new, applied at once).
    virtual void addRecording(const library::DirectoryInfo& entry) = 0;
};

// The recorder's audio: the wave recorder that writes a take into a file, and the monitor
// input's peak detector that the audio trigger listens to.
class RecorderAudio {
public:
    virtual ~RecorderAudio() = default;
    // Starts writing `file` (a new file); false with the reason when it cannot.
    virtual bool startRecording(const std::filesystem::path& file, std::string* error) = 0;
    // Stops and finishes the file.
    virtual void stopRecording() = 0;
    virtual bool recording() const = 0;
    // Milliseconds of audio in the take so far.
    virtual std::int64_t recordedMs() const = 0;
    // The highest band peak of the monitor's blocks since the last call (35154 for a
    // full-scale sine); nullopt when no block was analysed since.
    virtual std::optional<int> takeMonitorPeak() = 0;
    // Nobody reads the monitor's level for now (no read-out on screen, no wait for audio): its
    // input may sleep until the next takeMonitorPeak().
    virtual void restMonitor() {}
    // `ResetPeakDetect`: the detector starts afresh.
    virtual void resetPeakDetect() = 0;
    // The monitor input's highest sample of each channel (left, right; 0..32767) since the
    // last call, for the level meters; 0 while the monitor is not listening.
    virtual std::array<int, 2> takeInputLevels() = 0;
};

// The recorder screen's four level meters, each the highest sample (0..32767) since the last
// tick: the monitor input (`MMLevel2` left, `MMLevel4` right) and the take being recorded
// (`MMLevel3` left, `MMLevel1` right; nothing while no take records).
struct RecorderMeters {
    std::array<int, 2> input{};
    std::array<int, 2> take{};
    friend bool operator==(const RecorderMeters&, const RecorderMeters&) = default;
};

// What the station's set-up lets the recorder screen offer, decided by the sound search after
// the screen is made: without the interface unit (PC-only) only the timed triggers and the
// single source "0", without the switcher display; in console mode only the timed triggers,
// without the switcher display.
struct RecordChoices {
    bool closureTriggers = true; // "1-Closure (C)" and "3-(C) w audio"
    bool switcherSources = true; // sources "00".."16"; otherwise the single source "0"
    bool switcherDisplay = true; // the record-switcher display and its caption
    friend bool operator==(const RecordChoices&, const RecordChoices&) = default;
};
inline constexpr RecordChoices kPcOnlyChoices{false, false, false};
inline constexpr RecordChoices kConsoleChoices{false, true, false};

// What the recorder shows: its read-outs and captions.
class RecorderView {
public:
    virtual ~RecorderView() = default;
    // The read-outs are on screen: the engine looks at them on every tick.
    virtual bool readoutsShown() const { return true; }
    // `Panel7`: the count-down to the next event or to the end of a wait.
    virtual void showCountdown(const std::string& /*text*/) {}
    // `Label21`: "Timed Start", "Waiting for Closure"...
    virtual void showNextRecordCaption(const std::string& /*text*/) {}
    // `timerpnl`: the record time (elapsed or remaining).
    virtual void showRecordTime(const std::string& /*text*/) {}
    // `Label5`: the input read-out.
    virtual void showInputLevel(const std::string& /*text*/) {}
    // The level meters `MMLevel1` to `MMLevel4`.
    virtual void showMeters(const RecorderMeters& /*meters*/) {}
    // `triggerpnl`: the input is above the threshold.
    virtual void showAboveThreshold(bool /*above*/) {}
    // The main window's record lamp: a recording runs.
    virtual void showRecording(bool /*on*/) {}
    // `cartnobox`, `titlebox`, `typebox` of the event set up.
    virtual void showEvent(const std::string& /*cart*/, const std::string& /*title*/,
                           const std::string& /*type*/) {}
    // `Label2`: the switcher command sent.
    virtual void showSwitcherCommand(const std::string& /*command*/) {}
    // `notepnl`.
    virtual void showNote(const std::string& /*text*/) {}
    // The record-switcher caption: "Record Switcher: " and the source last set.
    virtual void showRecordSwitcher(const std::string& /*caption*/) {}
    // `Panel23`: the encoding chain's input runs.
    virtual void showEncodingInputRunning(bool /*running*/) {}
    // `Label35`: the encoding chain's writer's rate ("44k/s"); empty while it has no format.
    virtual void showEncodingRate(const std::string& /*text*/) {}
    // `Panel6`: the time of day.
    virtual void showTimeOfDay(const std::string& /*text*/) {}
    // The trigger and source lists and the switcher display as the set-up allows them.
    virtual void showRecordChoices(const RecordChoices& /*choices*/) {}
};

// Options the recorder reads.
struct TimedRecorderSettings {
    int audioThreshold = 2000;   // "Trigger value.txt"
    bool showPeakPercent = true; // the input read-out in percent
};

// The recorder's folders: takes are recorded in `tempFolder` ("TempFiles" of the data root)
// and moved into the library (or a jock's liner folder under `linersFolder`) when they are
// complete.
struct TimedRecorderPlaces {
    std::filesystem::path tempFolder;
    std::filesystem::path linersFolder;
    // The data root: paths of recordings made by hand are measured as the station spells them.
    std::filesystem::path dataRoot;
};

// The record boxes of the recorder window: `cartnobox`, `titlebox`, `typebox`.
struct ManualRecordBoxes {
    std::string cart;
    std::string title;
    std::string type;
};

// Where a liner or ID cart number ("JKnnLmXX", "IDnnLXXX") is recorded: the folder under the
// liners folder ("Jock5Liner2", "Jock12ID"), or the messages that refuse it, the naming rules
// last. An empty folder and no messages: the cart is no liner or ID (a library cart).
struct LinerTarget {
    std::string folder;
    std::vector<std::string> messages;
    bool liner() const { return !folder.empty() || !messages.empty(); }
    bool valid() const { return !folder.empty(); }
};
LinerTarget linerTargetOf(std::string_view cart);

class TimedRecorder {
public:
    static constexpr int kTickMs = 20;
    // A full-scale sine on the monitor input reads this much.
    static constexpr int kFullScalePeak = 35154;

    TimedRecorder(TimedRecordList& list, RecordSwitcher& switcher, RecordingLibrary& library,
                  RecorderAudio& audio, const EncodingChainState& encoding, links::EventLog& log,
                  platform::Dialogs& dialogs, const platform::Clock& clock,
                  platform::TimerService& timers, TimedRecorderPlaces places);
    ~TimedRecorder();
    TimedRecorder(const TimedRecorder&) = delete;
    TimedRecorder& operator=(const TimedRecorder&) = delete;

    void attachView(RecorderView& view) {
        view_ = &view;
        shown_ = {};
        view_->showRecordChoices(choices_);
    }
    void detachView() { attachView(defaultView_); }
    TimedRecorderSettings settings;

    // The engine timer (`Timer1`) runs from the recorder window's creation to the shutdown.
    void startTimer();
    void stopTimer();
    bool timerRunning() const;

    // `Timer1Timer`: one tick.
    void Timer1Timer();

    // `StartRecord` (the closure action): a closure while a started event waits for one.
    void StartRecord();
    // `ResetPeakDetect` (also a click on the trigger indicator `triggerpnl`).
    void ResetPeakDetect();
    // A click on the input caption `Label5`: its read-out switches between the peak in percent
    // and the level.
    void togglePeakPercent();

    // The record start button (`fcImageBtn1Click`): the boxes' cart recorded by hand, a library
    // cart into the library, a liner or ID into its jock's folder. The take is recorded in the
    // temporary folder and filed when it stops, so the cart's old audio stays until the new
    // take is in place.
    void startManualRecording(const ManualRecordBoxes& boxes);
    // The record stop button (`fcImageBtn2Click`): stops a manual, liner or ID recording, a
    // timed recording or an event's wait. A take is named with the length it recorded.
    void stopRecordingByHand();
    // The main window's record lamp clicked (`RledClick`): while it shows a timed or manual
    // recording the operator is asked, and Yes stops that recording as the stop button does.
    void stopShownRecordingOnRequest();
    // The main clock's tick: the record-switcher caption shows the source the switcher was
    // last set to, whoever set it (the picker, a timed set-up, the link's start, the shutdown).
    void showRecordSwitcherSource();
    // The recorder stops and its input closes at the shutdown: a take in progress is left in
    // the temporary folder, the library keeps its old audio.
    void closeRecorder();
    // What the sound search decided the screen offers (PC-only, console mode).
    void offerChoices(const RecordChoices& choices);
    const RecordChoices& choices() const { return choices_; }
    // "Find Next" (`GoToNowInList`): the list's next event of today from now.
    void findNextEvent();
    // "Create Test Record Event for Now": the event entry 10 seconds from now (after Saturday
    // comes Sunday), source "01" ("0" without the unit), trigger "2-(T) w audio", 15 seconds
    // of cart "TestR", title "test title", type "X". Nothing is added.
    EventEntry testEventForNow() const;

    // --- state read by others ---------------------------------------------------------------
    bool timedRecording() const { return timedRecording_; }
    bool manualRecording() const { return manualRecording_; }
    bool linerRecording() const { return linerRecording_; }
    bool recorderBusy() const { return recorderBusy_; }
    bool waitingForAudio() const { return waitingForAudio_; }
    // One of the four busy flags the hour load waits for.
    bool busyForHourLoad() const {
        return timedRecording_ || manualRecording_ || recorderBusy_ || waitingForAudio_;
    }
    bool recordArmed() const { return recordArmed_; }
    // `recordSource`: the source of the event set up (the closures' record channel).
    int recordSource() const { return recordSource_; }
    const trrecord& currentTRRecord() const { return current_; }
    const std::filesystem::path& recordTarget() const { return target_; }
    int peakHold() const { return peakHold_; }
    std::int64_t waitDeadline() const { return waitDeadline_; }

private:
    bool busy() const;
    // Steps of a tick.
    void scan(int nowS, int today);
    void countdown(int nowS, int today);
    void timeOut(int nowS);
    void endOfRecording(std::int64_t nowMs);
    void peakReady();
    // 13. The input read-out, in percent or as the level.
    void showInputReadout();
    // The level meters, while the screen shows them.
    void showMeters();

    // `SetupTimedRecordEvent`: true when the event is armed.
    bool SetupTimedRecordEvent(int index);
    // `StartTimedRecordEvent`.
    void StartTimedRecordEvent();
    // The recorder starts writing `take_` in the temporary folder; false with the reason.
    bool startTake(std::string* error);
    void startWait(bool closure, int nowS);
    std::int64_t waitDeadlineFor(int nowS) const;
    // What the log says of a take, and where its old audio goes.
    enum class TakeKind { Timed, TimedStoppedByHand, Manual, Liner };
    // A finished take on its way from the temporary folder to the file it becomes.
    struct Filing {
        TakeKind kind = TakeKind::Timed;
        std::string cart;
        std::int64_t recordedMs = 0;
        std::filesystem::path take;   // where it was recorded
        std::filesystem::path target; // the library (or liner) file it becomes
        // Older files of the cart under other names, moved aside once the take is in.
        std::vector<std::filesystem::path> retire;
    };
    // Files the finished take `take_` as `target_`: the take in, the old audio and a duplicate
    // to "Deleted Files", then the entry queued. `alsoRetire` is an older file of the cart the
    // take replaces under another name.
    void fileTake(std::int64_t recordedMs, TakeKind kind = TakeKind::Timed,
                  const std::filesystem::path& alsoRetire = {});
    // A take without audio (`why`) is logged as failed and dropped; nothing is filed.
    void refuseTake(TakeKind kind, const std::string& cart, const std::string& why);
    // Where both folders share a file system the take is renamed in at once; otherwise it is
    // copied beside its target on a worker and filed by a later tick.
    void bringIn(Filing filing);
    // The take (or its synced copy) at `in` put in place of the target; `copyError` tells why
    // a copy failed.
    void completeFiling(const Filing& filing, const std::filesystem::path& in,
                        const std::string& copyError);
    // A copy that ended is filed and the next one started.
    void filingTick();
    static std::filesystem::path stagingOf(const std::filesystem::path& target);
    // The audio a cart has now: the directory's file, else the library folder's.
    std::filesystem::path presentFileOf(const std::string& cart) const;
    // `StartManualRecord`: a library cart (no liner folder) or a liner or ID.
    void StartManualRecord(const std::filesystem::path& linerFolder);
    void log(const std::string& code, const std::string& title, const std::string& message);

    TimedRecordList& list_;
    RecordSwitcher& switcher_;
    RecordingLibrary& library_;
    RecorderAudio& audio_;
    const EncodingChainState& encoding_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    platform::TimerService& timers_;
    TimedRecorderPlaces places_;
    std::unique_ptr<platform::Timer> timer_;
    // With nothing set up, waiting or recording and no read-out on screen the engine looks
    // again at the next second only: set-ups and starts fall on whole seconds of the list.
    void restWhileIdle();
    bool idle() const;
    std::optional<std::int64_t> restedAtMs_; // the tick before a rest
    RecorderView defaultView_;
    RecorderView* view_ = &defaultView_;
    // The read-outs of every tick (50 a second) as the view last showed them: it hears only of
    // a change.
    struct Shown {
        std::optional<bool> encodingRunning;
        std::optional<std::string> encodingRate;
        std::optional<std::string> inputLevel;
        std::optional<RecorderMeters> meters;
        std::optional<bool> recording;
        std::string timeOfDay;
        std::optional<int> recordSwitcherSource; // the main clock's, ten times a second
    } shown_;
    RecordChoices choices_;

    bool timedRecording_ = false;
    bool manualRecording_ = false;
    bool linerRecording_ = false;
    bool recorderBusy_ = false;
    bool waitingForAudio_ = false;
    bool audioDetected_ = false;
    bool audioStartRequest_ = false;
    bool setupInProgress_ = false;
    bool recordArmed_ = false;
    bool startDue_ = false;
    bool startedThisSecond_ = false;
    bool recordClosureFlag_ = false;
    int currentTRIndex_ = 0;
    trrecord current_;
    std::string currentTRCart_;
    int recordSource_ = 0;
    std::filesystem::path target_;      // the library file the take becomes
    std::filesystem::path take_;        // where it is recorded
    std::filesystem::path duplicate_;   // another file of the cart, retired with the old audio
    std::filesystem::path linerFolder_; // a liner or ID is filed here
    std::int64_t recordStartTick_ = 0;
    std::int64_t recordLengthMs_ = 0;
    std::string recordRuntimeText_;
    std::int64_t waitDeadline_ = 0;
    int peakHold_ = 0;
    int tickCount_ = 0;
    bool reloadPending_ = true;
    int reloadTicks_ = 0;
    // The event skipped at its set-up, passed over at its start second.
    int skippedIndex_ = 0;
    int skippedDay_ = 0;
    // The second and day of the last tick: a start second a clock jump skipped is caught up.
    std::optional<int> lastTickSecond_;
    int lastTickDay_ = 0;
    // Takes being copied into their folders, the first one on the worker.
    std::deque<Filing> filings_;
    BackgroundCopy copy_;
    int filingCount_ = 0;
};

} // namespace kestrane::recording

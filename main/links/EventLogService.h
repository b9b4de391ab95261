#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/links/EventLog.h"
#include "main/links/EventLogLines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::links {

// What the now-playing outputs get of one log entry.
struct NowPlayingEntry {
    std::string type;        // one character
    std::string code;        // 8 characters
    std::string title;       // 24 characters
    std::string artist;      // the cart's text field, categories included
    std::string runtime;     // mm:ss.t as logged
    std::string cartRuntime; // the directory run time of a played cart ("" for typed calls)
    std::string album;       // ID3 album of a played song, "" otherwise
    bool play = false;       // a cart started (empty type)
};

// The station outputs fed by every log entry. Each is built by its own subsystem; until the
// station fills them they do nothing.
class EventLogOutputs {
public:
    virtual ~EventLogOutputs() = default;
    // RDS encoder and streaming lines, for the eight on-air cart types.
    virtual void RBDSOut(const std::string& /*mode*/, const std::string& /*type*/,
                         const std::string& /*code*/, const std::string& /*title*/,
                         const std::string& /*artist*/, const std::string& /*runtime*/) {}
    // The song-tracking service, for music.
    virtual void TuneGenieOut(const std::string& /*type*/, const std::string& /*code*/,
                              const std::string& /*title*/, const std::string& /*artist*/,
                              const std::string& /*runtime*/) {}
    // The XML now-playing files and the Format 6 line, for every entry.
    virtual void writeStreamingFiles(const NowPlayingEntry& /*entry*/) {}
    // The music play record and artist log, for music.
    virtual void WriteToMusicLog(const std::string& /*cart*/) {}
};

// The on-air screen's state that words an error-page entry. The defaults are the screen as it
// starts: both cue buttons idle (white), play-list mode selected, no play-list check running.
struct ErrorPageContext {
    bool playListCheckRunning = false;
    bool previewWhite = true;     // the "first five seconds" cue button is idle
    bool previewLastWhite = true; // the "last five seconds" cue button is idle
    bool manualLoad = false;      // cart-machine mode
    bool manualList = true;       // play-list mode
};

// What the event log shows: the log screen's list while it shows the live total or spot log,
// the recent and on-air lists, the error page and the on-air error list, the status hint line,
// and the on-air screen's state the error page is worded from. The station implements every
// function; until it attaches, the log shows through a DetachedEventLogView.
class EventLogView {
public:
    enum class Shown { None, TotalLog, SpotLog };
    virtual ~EventLogView() = default;
    // The log screen's live list.
    virtual Shown shown() const = 0;
    virtual std::size_t lineCount() const = 0;
    virtual void addLine(const std::string& line) = 0;
    virtual void clear() = 0;
    // The recent list gained an entry.
    virtual void recentEventAdded() = 0;
    // The on-air log list gained an entry or was emptied.
    virtual void airLogChanged() = 0;
    // The error page (`rchError`) and the on-air error list (`airerrorlistbox`) gained an entry.
    virtual void errorPageChanged() = 0;
    // The status hint line (`hintText`).
    virtual void showHint(const std::string& text) = 0;
    // The on-air screen's state for the wording of an error-page entry.
    virtual ErrorPageContext errorPageContext() const = 0;
};

// The event log's view before the station attaches one: nothing shown, no live list, the
// on-air screen as it starts.
class DetachedEventLogView : public EventLogView {
public:
    Shown shown() const override { return Shown::None; }
    std::size_t lineCount() const override { return 0; }
    void addLine(const std::string&) override {}
    void clear() override {}
    void recentEventAdded() override {}
    void airLogChanged() override {}
    void errorPageChanged() override {}
    void showHint(const std::string&) override {}
    ErrorPageContext errorPageContext() const override { return {}; }
};

// Where the logs go: "KestraneLogs" under the data root, or under this PC's own root on a
// scheduling PC (whose data root points at the air PC).
struct EventLogPlaces {
    std::filesystem::path rootDir;
    std::filesystem::path localRootDir;
    std::string pcRole = "Sat";

    std::filesystem::path logFolder() const {
        return (pcRole == "Sched" ? localRootDir : rootDir) / "KestraneLogs";
    }
};

// The library's cart lookup (`FindDirectory`): the row-1 entry of a cart number, nullptr for a
// cart not in the library. The lookup may repair an entry whose file moved, and log that.
class CartFinder {
public:
    virtual ~CartFinder() = default;
    virtual const library::DirectoryInfo* findCart(const std::string& cart) = 0;
};

// The times a log line carries besides the date.
class LogTimes {
public:
    virtual ~LogTimes() = default;
    // The system time text hh:mm:ss.t kept by the system-time timer.
    virtual std::string sysTimeText() const = 0;
    // The imported log time "hhmmss" of the event automation started last; "" when there is
    // none (the spot log then carries the actual time as the scheduled time).
    virtual std::string nowPlayingLogTime() const = 0;
};

// The clock's local time as the system-time text "hh:mm:ss.t": what a log line carries when the
// station's system-time timer cannot tell.
std::string clockSysTimeText(const platform::Clock& clock);

// The ID3v1 data of a played song's file, for the ID3 music log and the streaming files.
class Id3Reader {
public:
    virtual ~Id3Reader() = default;
    // nullopt: nothing could be read (the line then carries the logged cart number only).
    virtual std::optional<Id3Fields> readId3(const std::filesystem::path& file) = 0;
};

// The main window's reader (`GetID3V1Data` of common/Id3Tag.h): the last 8192 bytes of the
// file searched for the tag, the cart number from the file name.
class FileId3Reader final : public Id3Reader {
public:
    std::optional<Id3Fields> readId3(const std::filesystem::path& file) override;
};

// Where the event log reports a log file it could not write or roll over: it cannot log its
// own failures.
class LogFaults {
public:
    virtual ~LogFaults() = default;
    virtual void reportFault(const std::string& text) = 0;
};

// Writes each fault to stderr; the event log's own default.
class StderrLogFaults final : public LogFaults {
public:
    void reportFault(const std::string& text) override;
};

// The station's event log: the play, plain, spot and music log files, the in-memory play and
// spot logs, the recent and on-air lists, the error page and the roll-over.
//
// The files: every field of a call is held to one line (a control character becomes a blank)
// and to the characters of Windows-1252 (any other becomes "?"), and the lines are written in
// that code page, so a record of "PCLog.kst" is always 76 bytes and CR LF, and a plain log
// line one line, whatever a caller passed.
//
// Re-entry: an output (RDS, streaming, song service, music log) or the cart lookup may itself
// log. Such a call made while an entry is being written is queued and written right after the
// current entry, in order, to every file and list; the station outputs are not called again for
// queued entries, so an output that logs its own trouble cannot start an endless chain and
// cannot overwrite the now-playing files of the entry it is reporting on.
class EventLogService final : public EventLog {
public:
    static constexpr int kLogSize = 19000;             // the count at which a log rolls over
    static constexpr std::size_t kLogCapacity = 19999; // entries kept in memory at most
    static constexpr std::size_t kRecentLines = 1000;
    static constexpr std::size_t kErrorPageLines = 300;
    static constexpr std::size_t kAirListLines = 1000;
    static constexpr std::size_t kMaxQueued = 1000; // re-entrant calls waiting at most

    // `carts`, `times` and `id3` must outlive the service.
    EventLogService(platform::Clock& clock, platform::Dialogs& dialogs, EventLogPlaces places,
                    CartFinder& carts, const LogTimes& times, Id3Reader& id3);

    void UpdateEventLog(const std::string& type, const std::string& code, const std::string& title,
                        const std::string& scope, const std::string& message) override;
    void UpdateError(const std::string& cartNumber, int context, int reason) override;

    // Rolls a log over ("PCLog" or "SpotLog", letter case ignored): the live file becomes a
    // dated copy and a new empty live file takes its place. False when the log was left as it
    // was (it is then tried again at the next entry).
    bool RenameLog(const std::string& name);

    // Power-up: creates missing log files and loads "PCLog.kst" and "SpotLog.kst" into the
    // in-memory logs, keeping the newest entries when a file holds more than fit.
    void loadLogsAtStart();

    // The roll-over test tool: rewrites "PCLog.kst" with `lines` copies of the test line and
    // fills the play log with them. Returns the message to show.
    std::string CreateMaxSizeLogForTest(int lines);
    // The "Create Test Log" button with the text of its count box; shows the outcome. The tool
    // replaces the play log of what went on air, so the operator confirms it first.
    static constexpr const char* kTestLogQuestion =
        "Create Test Log replaces PCLog.kst, the log of what played, with test lines. Do you "
        "want to continue?";
    void createTestLogClicked(const std::string& countText);

    // "Event Log" label of the on-air log panel: empties the on-air log list.
    void clearAirLog() {
        airLog_.clear();
        view_->airLogChanged();
    }

    // The station outputs every entry feeds; until they are set, none. `outputs` must outlive
    // the service (nullptr: none again).
    void setOutputs(EventLogOutputs* outputs) { outputs_ = outputs ? outputs : &noOutputs_; }
    void attachView(EventLogView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    // Faults go to stderr until `faults` is set; it must outlive the service.
    void reportFaultsTo(LogFaults& faults) { faults_ = &faults; }
    // `listener` hears every call from now on; it must outlive the service.
    void addListener(EventLogListener& listener) { listeners_.push_back(&listener); }
    EventLogPlaces& places() { return places_; }

    // In-memory play and spot logs since the last roll-over (entry 1 first).
    const std::vector<std::string>& playLog() const { return playLog_; }
    const std::vector<std::string>& spotLog() const { return spotLog_; }
    // The recent list (oldest first), the on-air log list (oldest first), the error page
    // (oldest line first) and the on-air error list (newest first).
    const std::deque<std::string>& recentEvents() const { return recent_; }
    const std::deque<std::string>& airLog() const { return airLog_; }
    const std::deque<std::string>& errorPage() const { return errorPage_; }
    const std::deque<std::string>& airErrors() const { return airErrors_; }

    std::filesystem::path logFolder() const { return places_.logFolder(); }

    // The line the test tool writes.
    static constexpr const char* kTestLine =
        " M 10003    I Want You Test event    0000 - 12 08 05 10 19 45 -- -- -- 00 00";

private:
    std::vector<EventLogListener*> listeners_;
    struct Call {
        std::string type, code, title, scope, message;
    };
    enum class LogKind { Play, Spot };

    void writeEntry(const Call& call, bool feedOutputs);
    std::string currentSysTimeText() const;
    bool append(const std::filesystem::path& file, std::string_view line);
    void addToLog(std::vector<std::string>& log, std::string line);
    void rollOverIfDue(LogKind kind);
    // Rolls "PCPlainLog.kst" over alone once it holds the log size in lines.
    void rollPlainLogIfDue();
    // The dated name's part after the log's stem ("-12-08-05(45)").
    std::string rollOverStamp() const;
    static std::string datedLogName(const std::string& stem, const std::string& stamp, int n);
    static constexpr int kMaxTries = 1000; // numbered dated names tried in one second
    void fault(const std::string& text);

    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    EventLogPlaces places_;
    CartFinder& carts_;
    const LogTimes& times_;
    Id3Reader& id3_;
    EventLogOutputs noOutputs_;
    DetachedEventLogView noView_;
    StderrLogFaults stderrFaults_;
    EventLogOutputs* outputs_ = &noOutputs_;
    EventLogView* view_ = &noView_;
    LogFaults* faults_ = &stderrFaults_;

    std::vector<std::string> playLog_;
    std::vector<std::string> spotLog_;
    std::deque<std::string> recent_;
    std::deque<std::string> airLog_;
    std::deque<std::string> errorPage_;
    std::deque<std::string> airErrors_;

    bool writing_ = false;
    std::deque<Call> queued_;
    // Lines in "PCPlainLog.kst" since its last roll-over.
    std::size_t plainLogLines_ = 0;
    // The play, spot and plain logs' failed roll-overs: each reported once until one succeeds.
    bool rollOverFailed_[3] = {false, false, false};
};

} // namespace kestrane::links

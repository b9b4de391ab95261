#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/links/EventLog.h"
#include "main/links/EventLogLines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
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

// The log screen's list while it shows the live total or spot log. The log viewer fills it.
class LiveLogView {
public:
    enum class Shown { None, TotalLog, SpotLog };
    virtual ~LiveLogView() = default;
    virtual Shown shown() const { return Shown::None; }
    virtual std::size_t lineCount() const { return 0; }
    virtual void addLine(const std::string& /*line*/) {}
    virtual void clear() {}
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

// Named hooks into subsystems that are built elsewhere. Each has a neutral default.
struct EventLogHooks {
    // The cart lookup by cart number (the library's FindDirectory); nullptr for a cart not in
    // the library. Unset: every play logs as a cart not found. `inOrderCartLookup` is a plain
    // fallback over a directory until the library's own lookup is wired in.
    std::function<const library::DirectoryInfo*(const std::string& cart)> findCart;
    // The system time text hh:mm:ss.t kept by the system-time timer. Unset: the clock's local
    // time with its tenths figure.
    std::function<std::string()> sysTimeText;
    // The imported log time "hhmmss" of the event automation started last. Unset: "" (the
    // spot log then carries the actual time as the scheduled time).
    std::function<std::string()> nowPlayingLogTime;
    // The ID3v1 data of a cart's file. Unset, or nullopt: empty fields with the logged cart.
    std::function<std::optional<Id3Fields>(const std::filesystem::path& file)> readId3;
    // The on-air screen's state for error-page texts. Unset: `ErrorPageContext{}`.
    std::function<ErrorPageContext()> errorPageContext;
    // The status hint line. Unset: not shown.
    std::function<void(const std::string&)> setHintText;
    // A log file that could not be written or rolled over. Unset: written to stderr, since
    // the log cannot report its own failures.
    std::function<void(const std::string&)> reportFault;
};

// A cart lookup that walks row 1 of the directory in order, comparing trimmed, upper-cased
// cart numbers. The fallback until the library's indexed lookup is wired into the hooks.
std::function<const library::DirectoryInfo*(const std::string&)>
inOrderCartLookup(const library::Directory& directory);

// The station's event log: the play, plain, spot and music log files, the in-memory play and
// spot logs, the recent and on-air lists, the error page and the roll-over.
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

    EventLogService(platform::Clock& clock, platform::Dialogs& dialogs, EventLogPlaces places,
                    EventLogHooks hooks = {});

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
    // The "Create Test Log" button with the text of its count box; shows the outcome.
    void createTestLogClicked(const std::string& countText);

    // "Event Log" label of the on-air log panel: empties the on-air log list.
    void clearAirLog() { airLog_.clear(); }

    void setOutputs(EventLogOutputs* outputs) { outputs_ = outputs ? outputs : &noOutputs_; }
    void setLiveView(LiveLogView* view) { liveView_ = view ? view : &noView_; }
    EventLogHooks& hooks() { return hooks_; }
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
    void fault(const std::string& text);

    platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    EventLogPlaces places_;
    EventLogHooks hooks_;
    EventLogOutputs noOutputs_;
    LiveLogView noView_;
    EventLogOutputs* outputs_ = &noOutputs_;
    LiveLogView* liveView_ = &noView_;

    std::vector<std::string> playLog_;
    std::vector<std::string> spotLog_;
    std::deque<std::string> recent_;
    std::deque<std::string> airLog_;
    std::deque<std::string> errorPage_;
    std::deque<std::string> airErrors_;

    bool writing_ = false;
    std::deque<Call> queued_;
    bool rollOverFailed_[2] = {false, false}; // reported once until a roll-over succeeds
};

} // namespace kestrane::links

#pragma once

#include "main/automation/ClockTaskTable.h"
#include "main/automation/InterfaceUnit.h"
#include "main/automation/TimedEvents.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::links {
class EventLog;
}
namespace kestrane::schedules {
class AirSchedule;
}
namespace platform {
class Clock;
struct CivilTime;
class Timer;
class TimerService;
} // namespace platform

namespace kestrane::automation {

class EngineAccess;
class HourLoader;
class MusicHistory;

// The kind of day for the clock change, by the machine's time-zone rules (TZ applies).
enum class ClockChangeDay { None, Spring, Fall };
// A day whose local midnight-to-midnight is an hour short is the spring day, an hour long the
// fall day.
ClockChangeDay clockChangeDayOf(int year, int month, int day);

// Windows colour values (0x00BBGGRR) of the read-outs.
namespace clockcolour {
inline constexpr std::uint32_t kAqua = 0xFFFF00;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kLightBlue = 16744576;
inline constexpr std::uint32_t kStatusBackground = 6044214;
} // namespace clockcolour

// The animation colour of entry 1..36: pale blue down to blue.
std::uint32_t animationColour(int entry);

// What the next-event pair `nexttimelbl` / `newtimelbl` shows.
struct NextEventLabels {
    std::string caption;
    std::string time;
    std::uint32_t captionColour = clockcolour::kAqua;
    bool operator==(const NextEventLabels&) const = default;
};

// What the clocks show: the clock LED, the date, the read-outs, the status LEDs, the animation
// and the message panel. Every method does nothing (or answers "not shown") until the main
// window attaches itself.
class ClockView {
public:
    virtual ~ClockView() = default;
    // First system-time tick, without "Do Not Maximize.txt".
    virtual void maximiseMainWindow() {}
    virtual void showClockLed(std::int32_t /*sysTenths*/) {}
    // The clock LED shows the tenths figure: the system-time timer ticks on every period for
    // it. A LED of whole seconds lets the timer rest between seconds while nothing runs.
    virtual bool clockLedShowsTenths() const { return true; }
    virtual void showDate(const std::string& /*dateText "ddd, mm/dd/yy"*/) {}
    // The read-outs of the timed events, the next-event labels and the status LEDs are worked
    // out only while a window shows them.
    virtual bool showsReadouts() const { return false; }
    // `DisplayTimedEventsInPanelStack`: the "Timed" mark of each of the six lines.
    virtual void showTimedMarks(const std::array<bool, 6>& marks) = 0;
    // `DislayMainTimer`: the schedule clock's LED and its hint.
    virtual void showNextEventLed(const NextEventReadout& readout) = 0;
    // `DisplayTimedToNextTimedEvent`: the label `timedeventtimerlbl` (hh:mm:ss.t).
    virtual void showTimeToNextTimedEvent(const std::string& time) = 0;
    virtual void showNextEventLabels(const NextEventLabels&) {}
    // A status LED ("play1led", "timedled", "PL3"...) takes `colour`.
    virtual void statusLed(const std::string& /*led*/, std::uint32_t /*colour*/) {}
    // The animation: the player indicator `pos` (1..6) and the automation button take `colour`.
    virtual void animate(int /*pos*/, std::uint32_t /*colour*/) {}
    // A held paging button is clicked again.
    virtual void holdRepeatClick(int /*button*/) {}
    virtual bool aboutShown() const { return false; }
    virtual bool openingPanelShown() const { return false; }
    // The notice panel: shown, in the label's own font (2 s) or not (4 s), hidden.
    virtual bool messagePanelShown() const { return false; }
    virtual bool messageLabelFont() const { return false; }
    virtual void hideMessagePanel() {}
};

// Told whenever random play is switched on or off, by whom ever: the options' RANDOM PLAY
// button shows it.
class RandomPlayListener {
public:
    virtual ~RandomPlayListener() = default;
    virtual void randomPlaySwitched(bool on) = 0;
};

// What the clocks ask of the rest of the station.
class StationActivity {
public:
    virtual ~StationActivity() = default;
    // One of the recorders records (the hour load waits in the first quarter hour).
    virtual bool recorderBusy() const = 0;
    // A ball game holds the air (the program switcher is left alone).
    virtual bool gameHoldsAir() const = 0;
    // A liner plays and is cleaned up every 1.5 s.
    virtual bool linerActive() const = 0;
    // The library scan runs / a library change runs (status LEDs).
    virtual bool directoryLoading() const = 0;
    virtual bool dirChangeRunning() const = 0;
    // A liner asked for while a take was busy plays now.
    virtual void playLinerFromTimer(int request) = 0;
    // No task of the other subsystems on the main clock counts ticks or follows something that
    // moves now (the interface unit's link, a fade, the sound-card search, a waiting song
    // request, a shown test screen...): the clock may look again at the next second only.
    virtual bool upkeepIdle() const { return false; }
};

// Where the clocks' tasks of other subsystems register (ClockTaskTable), in the clocks' order.
namespace clockplaces {
// The system-time timer (40 ms).
inline const std::vector<std::string> kSysTimer = {
    "EndGameWithClosure",               // third tick after a game-stop request
    "ProcessZevraCommands",             // the console line signalled
    "startVoiceTrackRecorder",          // the voice-track recorder's record-start request
    "CreateDailyBackups",               // every tick, not on a scheduling PC
    "RestartRandomListPlayAtTopOfHour", // random play at the new hour
    "TestForGameHour",                  // ball game at the new hour
    "chkStartKillDateClick",            // the date changed
    "SetTimeSync",                      // 90 s after a time-sync request
};
// The main clock (100 ms).
inline const std::vector<std::string> kMainClock = {
    "linkStart",                          // 1: 30 ticks after requestLinkStart
    "startGameFromPlayList",              // 2: 3 ticks after requestGameStart
    "resumeGameAfterBreak",               // 4: 5 ticks after requestGameBreak
    "cpuUsageReadout",                    // 5
    "closeGameOutput",                    // 6: 30 ticks after requestGameOutputClose
    "showTimePanel",                      // 7: with the start-up mode file
    "makemusicexport",                    // 8: once, when the about window is gone
    "TestForAndMessageAboutMMMPEG32DLL",  // 9: once, 20 ticks without the opening panel
    "portSearch",                         // 10
    "versionAndConsoleLabels",            // 11
    "weekLabel",                          // 12
    "TestForandExecuteRemoteComCommands", // 13
    "FadeListEvent",                      // 14
    "engineLabels",                       // 15
    "TestDelayStopAutomation",            // 16
    "exitRequested",                      // 16: the Library Manager's close asks for the exit
    "clearStartupIOCapture",              // 17: once, after 600 ticks
    "TestSigGen",                         // 18
    "SetPgmSwitcherForGames",             // 19
    "SaveStartUpLog",                     // 21: once, after 600 ticks
    "CorvexCOMPresent",                   // 22
    "linerCleanup",                       // 24: every 15 ticks while a liner plays
    "airScheduleLabel",                   // 25
    "PlayADemo",                          // 28
    "elapsedLabels",                      // 29: the voice track's elapsed and remaining time
    "cueCodecTest",                       // 30
    "DisplaySatData_New",                 // 32
    "recordSwitcherLabel",                // 33
    "PlayRandomSongs",                    // 34
    "MyStatusLEDS",                       // 35
    "showHintLine",                       // 35: the hint line in the title bar
    "OmbrixMonitorRecovery",              // 37
    "TrimAppMemorySize",                  // 38: once when the time reads 23:20:00
    "EnableMusicschedulingInAirSchedule", // 39
    "keepAlive",                          // 40
    "portLabels",                         // 41
    "sendWaitingSongRequest",             // 41: the song service's request, 20 ticks queued
    "TestForAndSetupAirSchedHour",        // 42
    "TestForAndUseNextWeeksSchedule",     // 42: Saturday 22:59, next week's file in place
    "LoadTestScreen",                     // 44
    "customEventPanel",                   // 45: the test screen follows the mouse while held
    "LoadCartWallAsDir",                  // 47: when requested
    "applyHelpOption",                    // 48: first tick, before the library load
    "readCueTestLevel",                   // 48: first tick, "Cue Codec Test Level.txt"
    "LoadDirectoryAndSorts",              // 48: first tick
    "loadTimeRecordList",                 // 48: first tick
    "showEngineWindowAtStart",            // 48: first tick, after the library load
    "libraryIdleCheck",                   // 49: the import folder and the update commands
};
// Two tasks of the clock's table have no place: the event editor marks none of its fields on
// a tick (46), and the record-level trigger (50) belongs to the old recorder panel, which is
// never shown and records nothing.
} // namespace clockplaces

// Options the clocks read, set at start-up.
struct ClockSettings {
    bool schedulingPc = false;  // pcRole "Sched"
    bool modeFileFound = false; // the start-up mode file: the next-event read-outs are shown
};

// Paging buttons that repeat while held, in the order the repeat looks at them.
enum HoldButton : int {
    kHoldDirBack,
    kHoldDirForward,
    kHoldRecBack,
    kHoldRecForward,
    kHoldListUp,
    kHoldListDown,
    kHoldSearch,
    kHoldWallBack,
    kHoldWallForward,
    kHoldWall2Back,
    kHoldWall2Forward,
    kHoldDirShift,
    kHoldButtons
};

// The three clock timers of the main window: the system-time timer (40 ms) that keeps the time
// of day and starts the hourly load of the next hour, the main clock (100 ms) that runs the
// periodic upkeep tasks in a fixed order, and the automation animation (100 ms).
class ClockTimers {
public:
    ClockTimers(HourLoader& loader, TimedEvents& timedEvents, EngineAccess& engine,
                schedules::AirSchedule& air, SystemTime& time, MusicHistory& musicHistory,
                StationActivity& activity, InterfaceUnit& switcher, links::EventLog& log,
                const platform::Clock& clock, platform::TimerService& timers,
                std::filesystem::path setupFolder);
    ~ClockTimers();
    ClockTimers(const ClockTimers&) = delete;
    ClockTimers& operator=(const ClockTimers&) = delete;

    // The tasks other subsystems register on the two clocks (clockplaces).
    ClockTaskTable& sysTasks() { return sysTasks_; }
    ClockTaskTable& mainTasks() { return mainTasks_; }
    void attachView(ClockView& view) {
        view_ = &view;
        shownNextEvent_.reset();
        shownLeds_ = {};
    }
    void detachView() { attachView(defaultView_); }
    ClockSettings settings;

    // --- requests of other parts ----------------------------------------------------------------
    // Improper shutdown: automation starts once on the next system-time tick.
    void requestBootStart() {
        bootStartPending_ = true;
        wakeSysTimer();
    }
    bool bootStartPending() const { return bootStartPending_; }
    void requestGameStop() { // ends the ball game on the third tick
        gameStopRequest_ = true;
        wakeSysTimer();
    }
    void consoleLineSignalled() {
        zevraLineChanged_ = true;
        wakeSysTimer();
    }
    void requestRecorderStart() {
        recorderStartRequest_ = true;
        wakeSysTimer();
    }
    // Something the system-time timer reacts to changed (automation, a player, a request): it
    // ticks with its period again until it finds nothing to do.
    void wakeSysTimer();
    // Random play, shared with random play itself. Listeners hear of every change; a listener
    // must outlive the clocks.
    void setRandomPlay(bool on);
    bool randomPlayOn() const { return randomPlayOn_; }
    void addRandomPlayListener(RandomPlayListener& listener);
    // The clock itself switched random play on for an automated hour with an empty list.
    bool autoRandomStarted() const { return autoRandomStarted_; }
    void requestLiner(int request) { // waits for the take to finish
        linerRequest_ = request;
        wakeMainClock();
    }
    void requestCartWallAsDir() {
        cartWallAsDirRequest_ = true;
        wakeMainClock();
    }
    void setHold(int button, bool held) {
        hold_.at(static_cast<std::size_t>(button)) = held;
        wakeMainClock();
    }
    void requestLinkStart() { request(linkStart_); }
    void requestGameStart() { request(gameStart_); }
    void requestGameBreak() { request(gameBreak_); }
    void requestGameOutputClose() { request(gameOutputClose_); }
    // Something a main-clock task follows started: the clock ticks with its period again until
    // it finds the station idle.
    void wakeMainClock();
    // Main-clock periods since its previous tick: 1, or more after a rest. Tasks that count
    // ticks count these.
    int periodsThisTick() const { return periodsThisTick_; }
    void requestTimeSync();
    // The message panel was closed (a click, Enter or its time): the next message counts its
    // showing time from 0.
    void messageClosed() { messageTicks_ = 0; }

    // --- timers -------------------------------------------------------------------------------
    // `tmrClock` on (power-up) or off (shutdown); the system-time timer follows it on.
    void startMainClock();
    void stopAll();
    void setAnimationEnabled(bool on);
    bool animationRunning() const;
    // The system time's text and tenths hold this tick's time of day: the system-time timer
    // runs and has read the clock since it was started. Until then readers take the clock.
    bool sysTimeCurrent() const;

    void tmrSysTenthsTimer();
    void tmrClockTimer();
    void tmrAutoAnimeTimer();
    // The hourly load of the next hour, with the clock-change days.
    void TestForDaylightSavingsAndLoadSchedToPlayList();

    // --- state for read-outs and tests --------------------------------------------------------
    const std::string& sysTenthsFigure() const { return sysTenthsFigure_; }
    // The first main-clock tick has run the start-up's library scan.
    bool directoryLoaded() const { return dirLoadedFlag_; }
    int holdTicks() const { return holdTicksA_; }
    bool blinkOn() const { return blinkOn_; }
    int animationPosition() const { return animPanelPos_; }
    const std::string& errorTimerText() const { return errorTimerText_; }
    std::uint64_t mainClockTicks() const { return clockTicks_; }

private:
    struct Delay {
        bool pending = false;
        int ticks = 0;
    };
    // Counts a tick of a pending request; true on the tick it falls due.
    static bool due(Delay& d, int ticks);
    void request(Delay& d) {
        d = {true, 0};
        wakeMainClock();
    }
    // With the station idle the main clock looks again at the next second only.
    void restMainClockWhileIdle();
    bool mainClockIdle() const;
    void guarded(const char* step, const std::function<void()>& fn);
    // The main clock's steps, in order.
    void startStep();
    void readoutStep();
    void onceAfterStartStep();
    void upkeepStep();
    void timeSkipStep();
    void programSwitcherStep();
    void linerStep();
    void airStep();
    void dailyStep();
    void requestsStep();
    void updateTimeOfDay(const platform::CivilTime& now);
    // With nothing running or asked for, the system-time timer looks again at the next second.
    void restSysTimerWhileIdle();
    void hourChange(const platform::CivilTime& now);
    // True when the load ran.
    bool hourLoad(const platform::CivilTime& now);
    void randomPlayInAutomatedHours();
    // Random play switched by the automated hours' rule: logged with the reason.
    void switchRandomPlayForHour(bool on, const std::string& reason);
    void stalledAutomation();
    void statusLeds();
    // The status LEDs the clocks light, in the order of their names.
    enum StatusLed : int {
        kLedPlay1,
        kLedPlay2,
        kLedTimed,
        kLedAutoLoading,
        kLedLoadingDir,
        kLedPL5,
        kLedPL3,
        kStatusLeds
    };
    // The view hears of a LED only when its colour changes.
    void statusLed(StatusLed led, std::uint32_t colour);
    void messagePanel();
    void holdRepeat();
    NextEventLabels nextEventLabels();

    HourLoader& loader_;
    TimedEvents& timedEvents_;
    EngineAccess& engine_;
    schedules::AirSchedule& air_;
    SystemTime& time_;
    MusicHistory& musicHistory_;
    StationActivity& activity_;
    InterfaceUnit& switcher_;
    ClockTaskTable sysTasks_{clockplaces::kSysTimer};
    ClockTaskTable mainTasks_{clockplaces::kMainClock};
    // Before a window attaches: nothing shows.
    class NoView final : public ClockView {
        void showTimedMarks(const std::array<bool, 6>&) override {}
        void showNextEventLed(const NextEventReadout&) override {}
        void showTimeToNextTimedEvent(const std::string&) override {}
    };
    NoView defaultView_;
    ClockView* view_ = &defaultView_;
    links::EventLog& log_;
    const platform::Clock& clock_;
    platform::TimerService& timers_;
    std::filesystem::path setupFolder_;

    std::unique_ptr<platform::Timer> sysTimer_;
    std::unique_ptr<platform::Timer> mainClock_;
    std::unique_ptr<platform::Timer> animTimer_;

    bool bootStartPending_ = false;
    bool gameStopRequest_ = false;
    bool zevraLineChanged_ = false;
    bool recorderStartRequest_ = false;
    bool randomPlayOn_ = false;
    bool autoRandomStarted_ = false;
    std::vector<RandomPlayListener*> randomPlayListeners_;
    int linerRequest_ = -1;
    bool cartWallAsDirRequest_ = false;
    std::array<bool, kHoldButtons> hold_{};

    std::string sysTenthsFigure_ = "0";
    // The next-event labels and the status LEDs as the view last showed them.
    std::optional<NextEventLabels> shownNextEvent_;
    std::array<std::optional<std::uint32_t>, kStatusLeds> shownLeds_{};
    int clockHour_ = 0;
    std::optional<int> lastClockHour_;
    std::string lastAirSchedType_;
    bool dirLoadedFlag_ = false;
    int nextEventPlayer_ = 0;
    int overlapPlayer_ = 1;
    int blinkTicks_ = 1;
    bool blinkOn_ = false;
    int holdTicksA_ = 0;
    int holdTicksB_ = 0;
    bool pageRepeatFlag_ = false;
    int messageTicks_ = 0;
    int animPanelPos_ = 0;
    int animColorPos_ = 0;
    std::string errorTimerText_;

    bool sysFirstTick_ = true;
    int gameStopTicks_ = 0;
    int lastClockSecond_ = -1;
    bool timeOfDayRead_ = false; // updateTimeOfDay ran since the system-time timer started
    std::int64_t secondStartTick_ = 0;
    std::string lastDateText_;
    int lastDateKey_ = 0;
    bool timeSyncPending_ = false;
    std::int64_t timeSyncSetMs_ = 0;

    std::uint64_t clockTicks_ = 0;
    std::optional<std::int64_t> lastClockTick_;
    // The instant the clock rested until: its next tick is due then, not a period after the last.
    std::optional<std::int64_t> mainRestedUntil_;
    int periodsThisTick_ = 1;
    Delay linkStart_, gameStart_, gameBreak_, gameOutputClose_;
    bool musicExportDone_ = false;
    int mpegCheckTicks_ = 0;
    bool mpegCheckDone_ = false;
    bool startUpLogPending_ = true;
    bool startupIOCaptureCleared_ = false;
    int linerTicks_ = 0;
    bool trimDoneToday_ = false;
};

} // namespace kestrane::automation

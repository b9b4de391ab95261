#pragma once

#include "main/automation/TimedEvents.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kestrane::links {
class EventLog;
}
namespace kestrane::schedules {
class AirSchedule;
}
namespace platform {
class Clock;
class Timer;
class TimerService;
} // namespace platform

namespace kestrane::automation {

class EngineAccess;
class HourLoader;
class MusicHistory;

// A file the clock looks at on every tick: its first line is read again only when its size or
// modification time changes, so an idle tick costs one stat.
class WatchedFile {
public:
    explicit WatchedFile(std::filesystem::path path) : path_(std::move(path)) {}
    bool exists();
    // The first line, "" when the file is missing or empty.
    const std::string& firstLine();
    // How often the file was read (for tests of the idle cost).
    int reads() const { return reads_; }

private:
    void refresh();
    std::filesystem::path path_;
    bool known_ = false;
    bool exists_ = false;
    std::uintmax_t size_ = 0;
    std::int64_t mtimeNs_ = 0;
    std::string firstLine_;
    int reads_ = 0;
};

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
};

// Calls of the system-time timer into parts built elsewhere. Each does nothing (or reads as
// "no", "off", "not shown") until it is filled.
struct SysTimerHooks {
    std::function<void()> EndGameWithClosure;   // ball game (game stop, third tick)
    std::function<void()> maximiseMainWindow;   // first tick, without "Do Not Maximize.txt"
    std::function<void()> ProcessZevraCommands; // console line, when it signalled
    std::function<void()> stopWaveRecorder;     // recorder stop request
    std::function<void()> CreateDailyBackups;   // every tick, not on a scheduling PC
    std::function<void()> RestartRandomListPlayAtTopOfHour; // random play at the new hour
    std::function<void()> TestForGameHour;                  // ball game at the new hour
    std::function<bool()> recorderBusy;                     // any of the four recorder busy flags
    std::function<void(std::int32_t sysTenths)> showClockLed;
    std::function<void(const std::string& dateText)> showDate; // "ddd, mm/dd/yy"
    std::function<void()> chkStartKillDateClick;               // the date changed, option on
    std::function<void()> SetTimeSync;                         // 90 s after a time-sync request
    // Read-outs of the timed events; computed only when shown.
    std::function<void(const std::array<bool, 6>& marks)> showTimedMarks;
    std::function<void(const NextEventReadout&)> showNextEventLed;
    std::function<void(const std::string&)> showTimeToNextTimedEvent;
};

// The main clock's tasks owned by other parts, in the order the clock runs them. The clock
// supplies only the timing and the conditions of its table; each does nothing until filled.
struct MainClockTasks {
    std::function<void()> linkStart;             // 1: 30 ticks after requestLinkStart
    std::function<void()> startGameFromPlayList; // 2: 3 ticks after requestGameStart
    std::function<void()> resumeGameAfterBreak;  // 4: 5 ticks after requestGameBreak
    std::function<void()> cpuUsageReadout;       // 5: runs while its panel is shown
    std::function<void()> closeGameOutput;       // 6: 30 ticks after requestGameOutputClose
    std::function<void()> showTimePanel;         // 7: time panel, call letters, random label
    std::function<void(const NextEventLabels&)> showNextEventLabels; // 7
    std::function<bool()> aboutShown;                        // 8: makemusicexport waits while shown
    std::function<void()> makemusicexport;                   // 8
    std::function<bool()> openingPanelShown;                 // 9: ticks counted while hidden
    std::function<void()> TestForAndMessageAboutMMMPEG32DLL; // 9
    std::function<void()> portSearch;                        // 10
    std::function<void()> versionAndConsoleLabels; // 11 (with the console port file's line)
    std::function<void(const std::string& consolePortLine)> consolePortLabel; // 11
    std::function<void()> weekLabel;                                          // 12
    std::function<void()> TestForandExecuteRemoteComCommands;                 // 13
    std::function<void()> FadeListEvent;                                      // 14
    std::function<void()> engineLabels;                                       // 15
    std::function<void()> TestDelayStopAutomation;                            // 16
    std::function<void()> clearStartupIOCapture;         // 17: after more than 600 ticks
    std::function<void()> TestSigGen;                    // 18
    std::function<void()> SetPgmSwitcherForGames;        // 19
    std::function<void()> SaveStartUpLog;                // 21: once, after more than 600 ticks
    std::function<void()> CorvexCOMPresent;              // 22
    std::function<bool()> gameHoldsAir;                  // 23: a ball game holds the air
    std::function<void(int source)> SetPgmSwitcher;      // 23
    std::function<void(std::uint32_t colour)> showPL3;   // 23
    std::function<bool()> linerActive;                   // 24: a liner flag is set
    std::function<void()> linerCleanup;                  // 24: every 15 ticks while active
    std::function<void()> airScheduleLabel;              // 25
    std::function<void()> PlayADemo;                     // 28
    std::function<void()> elapsedLabels;                 // 29
    std::function<void()> cueCodecTest;                  // 30
    std::function<void(int request)> PlayLinerFromTimer; // 31
    std::function<void()> DisplaySatData_New;            // 32
    std::function<void()> recordSwitcherLabel;           // 33
    std::function<void()> PlayRandomSongs;               // 34
    std::function<void()> MyStatusLEDS;                  // 35
    std::function<void(const std::string& led, std::uint32_t colour)> statusLed; // 36
    std::function<bool()> directoryLoading;                                      // 36, 49
    std::function<bool()> dirChangeRunning;                                      // 36, 49
    std::function<void()> OmbrixMonitorRecovery;                                 // 37
    std::function<void()> TrimAppMemorySize; // 38: once when the time reads 23:20:00
    std::function<void()> EnableMusicschedulingInAirSchedule; // 39
    std::function<void()> keepAlive;                          // 40
    std::function<void()> portLabels;                         // 41
    std::function<void()> TestForAndSetupAirSchedHour;        // 42
    std::function<void()> LoadTestScreen;                     // 44
    std::function<void()> customEventPanel;                   // 45
    std::function<void()> eventEditorHighlights;              // 46
    std::function<void()> LoadCartWallAsDir;                  // 47: when requested
    std::function<void()> LoadDirectoryAndSorts;              // 48: first tick
    std::function<void()> loadTimeRecordList;                 // 48: first tick
    std::function<bool()> libraryIdleConditions; // 49: no import, default cursor, not recording
    std::function<void()> CheckLibraryUpdateCommands; // 49
    std::function<void()> audioImportTimerOn;         // 49
    std::function<void(int left)> showIdleCountdown;  // 49: Label607
    std::function<void()> recorderLevelTrigger;       // 50: while recording
    std::function<bool()> messagePanelShown;          // 51
    std::function<bool()> messageLabelFont;           // 51: the label's own font (2 s) or not (4 s)
    std::function<void()> hideMessagePanel;           // 51
    std::function<void(int button)> holdRepeatClick;  // 52: a held paging button clicked again
    // The animation: the player indicator `pos` (1..6) and pnlAutomation take `colour`.
    std::function<void(int pos, std::uint32_t colour)> animate;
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
                schedules::AirSchedule& air, SystemTime& time, links::EventLog& log,
                const platform::Clock& clock, platform::TimerService& timers,
                std::filesystem::path setupFolder);
    ~ClockTimers();
    ClockTimers(const ClockTimers&) = delete;
    ClockTimers& operator=(const ClockTimers&) = delete;

    SysTimerHooks sysHooks;
    MainClockTasks tasks;
    // The music histories, saved after every hourly load; none: not saved.
    MusicHistory* musicHistory = nullptr;

    // --- settings read at start-up ----------------------------------------------------------
    bool schedulingPc = false;   // pcRole "Sched"
    bool modeFileFound = false;  // the start-up mode file: the next-event read-outs are shown
    int importAudioPeriod = 150; // "Import Audio Time in Tenths.txt"

    // --- flags other parts set ----------------------------------------------------------------
    bool bootStartPending = false; // improper shutdown: start automation once
    bool gameStopRequest = false;  // end the ball game on the third tick
    bool zevraLineChanged = false; // the console line signalled
    bool recorderStopRequest = false;
    bool randomPlayOn = false;      // random play (shared with random play itself)
    bool autoRandomStarted = false; // the clock itself switched random play on
    int linerRequest = -1;          // a liner waiting for the take to finish
    bool cartWallAsDirRequest = false;
    bool recordingFlag = false;
    std::array<bool, kHoldButtons> hold{};
    void requestLinkStart() { linkStart_ = {true, 0}; }
    void requestGameStart() { gameStart_ = {true, 0}; }
    void requestGameBreak() { gameBreak_ = {true, 0}; }
    void requestGameOutputClose() { gameOutputClose_ = {true, 0}; }
    void requestTimeSync();
    // A click on the status LED PL5: the idle check follows after 10 more idle ticks.
    void PL5Click() { idleTicks = importAudioPeriod - 10; }

    // --- timers -------------------------------------------------------------------------------
    // `tmrClock` on (power-up) or off (shutdown); the system-time timer follows it on.
    void startMainClock();
    void stopAll();
    void setAnimationEnabled(bool on);
    bool animationRunning() const;
    bool sysTimerRunning() const;
    bool mainClockRunning() const;

    void tmrSysTenthsTimer();
    void tmrClockTimer();
    void tmrAutoAnimeTimer();
    // The hourly load of the next hour, with the clock-change days.
    void TestForDaylightSavingsAndLoadSchedToPlayList();

    // --- state for read-outs and tests --------------------------------------------------------
    std::string sysTenthsFigure = "0";
    int clockHour = 0;
    std::optional<int> lastClockHour;
    std::string lastAirSchedType;
    bool dirLoadedFlag = false;
    int idleTicks = 0;
    int nextEventPlayer = 0;
    int overlapPlayer = 1;
    int blinkTicks = 1;
    bool blinkOn = false;
    int holdTicksA = 0;
    int holdTicksB = 0;
    bool pageRepeatFlag = false;
    int messageTicks = 0;
    int animPanelPos = 0;
    int animColorPos = 0;
    std::string errorTimerText;
    std::uint64_t mainClockTicks() const { return clockTicks_; }

private:
    struct Delay {
        bool pending = false;
        int ticks = 0;
    };
    // Counts a tick of a pending request; true on the tick it falls due.
    static bool due(Delay& d, int ticks);
    void guarded(const char* step, const std::function<void()>& fn);
    void updateTimeOfDay();
    void hourChange();
    void hourLoad();
    void randomPlayInAutomatedHours();
    void stalledAutomation();
    void statusLeds();
    void idleLibraryCheck();
    void messagePanel();
    void holdRepeat();
    NextEventLabels nextEventLabels();

    HourLoader& loader_;
    TimedEvents& timedEvents_;
    EngineAccess& engine_;
    schedules::AirSchedule& air_;
    SystemTime& time_;
    links::EventLog& log_;
    const platform::Clock& clock_;
    std::filesystem::path setupFolder_;
    WatchedFile consolePortFile_;

    std::unique_ptr<platform::Timer> sysTimer_;
    std::unique_ptr<platform::Timer> mainClock_;
    std::unique_ptr<platform::Timer> animTimer_;

    bool sysFirstTick_ = true;
    int gameStopTicks_ = 0;
    int lastClockSecond_ = -1;
    std::int64_t secondStartTick_ = 0;
    std::string lastDateText_;
    int lastDateKey_ = 0;
    bool timeSyncPending_ = false;
    std::int64_t timeSyncSetMs_ = 0;

    std::uint64_t clockTicks_ = 0;
    std::optional<std::int64_t> lastClockTick_;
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

#include "main/automation/ClockTimers.h"

#include "common/TimeText.h"
#include "main/automation/EngineAccess.h"
#include "main/automation/HourLoader.h"
#include "main/automation/MusicHistory.h"
#include "main/links/EventLog.h"
#include "main/playback/PlayList.h"
#include "main/schedules/AirSchedule.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sys/stat.h>

namespace kestrane::automation {

namespace fs = std::filesystem;

namespace {

constexpr int kSysTimerMs = 40;
constexpr int kMainClockMs = 100;
constexpr int kAnimationMs = 100;
constexpr int kTimeSkipMs = 999;
constexpr int kStartUpTicks = 600;
constexpr std::int64_t kTimeSyncWaitMs = 90000;
constexpr const char* kDaylightFile = "Daylight Savings On.txt";
constexpr const char* kNoMaximiseFile = "Do Not Maximize.txt";
constexpr const char* kConsolePortFile = "Zevra Comport.txt";

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

bool markerExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// "mm:ss" of a time in tenths.
std::string minutesSeconds(std::int32_t tenths) {
    return common::TenthsToRunTime(tenths).substr(3, 5);
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool WatchedFile::exists() {
    refresh();
    return exists_;
}

const std::string& WatchedFile::firstLine() {
    refresh();
    return firstLine_;
}

void WatchedFile::refresh() {
    struct stat st {};
    const bool present = ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const std::int64_t mtime =
        present ? static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                : 0;
    const auto size = present ? static_cast<std::uintmax_t>(st.st_size) : 0;
    if (known_ && present == exists_ && size == size_ && mtime == mtimeNs_)
        return;
    known_ = true;
    exists_ = present;
    size_ = size;
    mtimeNs_ = mtime;
    firstLine_.clear();
    if (present) {
        ++reads_;
        if (auto line = platform::readFirstLine(path_))
            firstLine_ = *line;
    }
}

ClockChangeDay clockChangeDayOf(int year, int month, int day) {
    auto midnight = [](int y, int m, int d) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    };
    const std::time_t start = midnight(year, month, day);
    const std::time_t end = midnight(year, month, day + 1);
    if (start == static_cast<std::time_t>(-1) || end == static_cast<std::time_t>(-1))
        return ClockChangeDay::None;
    const auto length = end - start;
    if (length < 24 * 3600)
        return ClockChangeDay::Spring;
    if (length > 24 * 3600)
        return ClockChangeDay::Fall;
    return ClockChangeDay::None;
}

std::uint32_t animationColour(int entry) {
    if (entry < 1)
        entry = 1;
    if (entry > 36)
        entry = 36;
    const std::uint32_t rg = static_cast<std::uint32_t>(217 - (217 * (entry - 1)) / 35);
    const std::uint32_t blue = entry == 36 ? 249 : 255;
    return (blue << 16) | (rg << 8) | rg;
}

// ---------------------------------------------------------------------------------------------

ClockTimers::ClockTimers(HourLoader& loader, TimedEvents& timedEvents, EngineAccess& engine,
                         schedules::AirSchedule& air, SystemTime& time, links::EventLog& log,
                         const platform::Clock& clock, platform::TimerService& timers,
                         fs::path setupFolder)
    : loader_(loader), timedEvents_(timedEvents), engine_(engine), air_(air), time_(time),
      log_(log), clock_(clock), setupFolder_(std::move(setupFolder)),
      consolePortFile_(setupFolder_ / kConsolePortFile) {
    sysTimer_ = timers.createTimer("tmrSysTenths", kSysTimerMs, [this] { tmrSysTenthsTimer(); });
    mainClock_ = timers.createTimer("tmrClock", kMainClockMs, [this] { tmrClockTimer(); });
    animTimer_ = timers.createTimer("tmrAutoAnime", kAnimationMs, [this] {
        try {
            tmrAutoAnimeTimer();
        } catch (const std::exception&) {
            errorTimerText = "ERROR- automation timer";
        }
    });
}

ClockTimers::~ClockTimers() = default;

void ClockTimers::startMainClock() {
    mainClock_->setEnabled(true);
}

void ClockTimers::stopAll() {
    mainClock_->setEnabled(false);
    sysTimer_->setEnabled(false);
    animTimer_->setEnabled(false);
}

void ClockTimers::setAnimationEnabled(bool on) {
    animTimer_->setEnabled(on);
}
bool ClockTimers::animationRunning() const {
    return animTimer_->enabled();
}
bool ClockTimers::sysTimerRunning() const {
    return sysTimer_->enabled();
}
bool ClockTimers::mainClockRunning() const {
    return mainClock_->enabled();
}

void ClockTimers::requestTimeSync() {
    timeSyncPending_ = true;
    timeSyncSetMs_ = clock_.monotonicMs();
}

bool ClockTimers::due(Delay& d, int ticks) {
    if (!d.pending)
        return false;
    if (++d.ticks < ticks)
        return false;
    d = {};
    return true;
}

void ClockTimers::guarded(const char* step, const std::function<void()>& fn) {
    if (!fn)
        return;
    try {
        fn();
    } catch (const std::exception& e) {
        // The step is skipped and the next one runs; the first failure of a step is logged.
        const std::string text = std::string("ERROR- ") + step;
        if (errorTimerText != text) {
            errorTimerText = text;
            log_.UpdateEventLog("X", "TIMERERR", step, "", text + ": " + e.what());
        }
    }
}

// --- the system-time timer ------------------------------------------------------------------

void ClockTimers::tmrSysTenthsTimer() {
    // 1. Ball-game stop on the third tick after the request.
    if (gameStopRequest) {
        if (++gameStopTicks_ >= 3) {
            gameStopRequest = false;
            gameStopTicks_ = 0;
            guarded("EndGameWithClosure", sysHooks.EndGameWithClosure);
        }
    } else {
        gameStopTicks_ = 0;
    }
    // 2. First tick.
    if (sysFirstTick_) {
        sysFirstTick_ = false;
        if (!markerExists(setupFolder_ / kNoMaximiseFile))
            guarded("maximise", sysHooks.maximiseMainWindow);
    }
    // 3. Console commands.
    if (zevraLineChanged) {
        zevraLineChanged = false;
        guarded("ProcessZevraCommands", sysHooks.ProcessZevraCommands);
    }
    // 4. Recorder stop request.
    if (recorderStopRequest) {
        recorderStopRequest = false;
        guarded("stopWaveRecorder", sysHooks.stopWaveRecorder);
    }
    // 5. Boot start after an improper shutdown.
    if (!schedulingPc && bootStartPending) {
        bootStartPending = false;
        guarded("boot start", [this] {
            if (engine_.SetupAutomation())
                engine_.StartAutomationNew(false);
        });
        log_.UpdateEventLog("4", "StrtAuto", "Start Automation on Boot", "All",
                            "Automation was started");
    }
    // 6. Daily backups decide themselves when to act.
    if (!schedulingPc)
        guarded("CreateDailyBackups", sysHooks.CreateDailyBackups);
    // 7.-8. Hour and air-schedule type.
    hourChange();
    // 9. Hour load.
    if (!randomPlayOn)
        hourLoad();
    // 10.-11. Time of day, clock LED and date.
    updateTimeOfDay();
    // 12. Read-outs, computed only where they are shown.
    if (sysHooks.showTimedMarks)
        guarded("DisplayTimedEventsInPanelStack",
                [this] { sysHooks.showTimedMarks(timedEvents_.DisplayTimedEventsInPanelStack()); });
    if (sysHooks.showNextEventLed)
        guarded("DislayMainTimer",
                [this] { sysHooks.showNextEventLed(timedEvents_.DislayMainTimer()); });
    if (sysHooks.showTimeToNextTimedEvent && engine_.automationOn())
        guarded("DisplayTimedToNextTimedEvent", [this] {
            sysHooks.showTimeToNextTimedEvent(timedEvents_.DisplayTimedToNextTimedEvent());
        });
    // 13. Time sync 90 s after it was asked for.
    if (timeSyncPending_ && clock_.monotonicMs() - timeSyncSetMs_ >= kTimeSyncWaitMs) {
        timeSyncPending_ = false;
        guarded("SetTimeSync", sysHooks.SetTimeSync);
    }
}

void ClockTimers::hourChange() {
    const platform::CivilTime now = clock_.localTime();
    clockHour = now.hour;
    const std::string type = air_.airSchedHourType;
    if (!lastClockHour) {
        // No load at start: the first load follows the first change of hour.
        lastClockHour = clockHour;
    } else if (*lastClockHour != clockHour) {
        loader_.hourLoadPending = true;
        loader_.newHour();
        lastClockHour = clockHour;
        if (type == lastAirSchedType)
            log_.UpdateEventLog("1", "AIRSCHED", "Air sched is: " + type, "All",
                                "The type of air schedule at the start of this hour is: " + type);
        if (randomPlayOn) {
            if (!engine_.loadCartBusy())
                guarded("RestartRandomListPlayAtTopOfHour",
                        sysHooks.RestartRandomListPlayAtTopOfHour);
        } else {
            guarded("TestForGameHour", sysHooks.TestForGameHour);
        }
    }
    if (type != lastAirSchedType) {
        log_.UpdateEventLog("1", "AIRSCHED", "Air sched chng to: " + type, "All",
                            "The type of air schedule hour has changed from: " +
                                (lastAirSchedType.empty() ? std::string("-") : lastAirSchedType) +
                                " to: " + type);
        lastAirSchedType = type;
    }
}

void ClockTimers::hourLoad() {
    const platform::CivilTime now = clock_.localTime();
    if (sysHooks.recorderBusy && sysHooks.recorderBusy() && now.minute < 15)
        return;
    if (!loader_.hourLoadPending ||
        !(now.second >= loader_.hourLoadSecond || loader_.hourLoadRetryDue))
        return;
    loader_.hourLoadPending = false;
    loader_.hourLoadRetryDue = false;
    if (schedulingPc)
        return;
    loader_.autoHourLoadRunning = true;
    guarded("hour load", [this] { TestForDaylightSavingsAndLoadSchedToPlayList(); });
    loader_.autoHourLoadRunning = false;
    // An improper shutdown loses at most the music picks of the last hour. A load that failed
    // (its retry waits) picked nothing.
    if (musicHistory && !loader_.retryArmed())
        guarded("music histories", [this] { musicHistory->saveHistories(); });
}

void ClockTimers::TestForDaylightSavingsAndLoadSchedToPlayList() {
    const platform::CivilTime now = clock_.localTime();
    ClockChangeDay day = ClockChangeDay::None;
    if (markerExists(setupFolder_ / kDaylightFile))
        day = clockChangeDayOf(now.year, now.month, now.day);
    switch (day) {
    case ClockChangeDay::None:
        if (loader_.airProtect)
            loader_.LoadSchedToPlaylist2011(2);
        else
            loader_.LoadSchedToPlaylist(2);
        return;
    case ClockChangeDay::Spring:
        // 2:00 does not occur: at 1:00 the next hour on the air is 3:00.
        loader_.LoadSchedToPlaylist(now.hour == 1 ? 3 : 2);
        return;
    case ClockChangeDay::Fall:
        // 1:00 comes twice and the hour number does not change between them: the whole
        // run up to 3:00 is loaded at 0:00, the repeated hour twice.
        if (now.hour == 0) {
            for (int n : {2, 2, 3, 4})
                loader_.LoadSchedToPlaylist(n);
        } else if (now.hour != 1 && now.hour != 2) {
            loader_.LoadSchedToPlaylist(2);
        }
        return;
    }
}

void ClockTimers::updateTimeOfDay() {
    const platform::CivilTime now = clock_.localTime();
    const std::int64_t tick = clock_.monotonicMs();
    if (now.second != lastClockSecond_) {
        secondStartTick_ = tick;
        lastClockSecond_ = now.second;
        sysTenthsFigure = "0";
    } else {
        const std::int64_t d = (tick - secondStartTick_) / 100;
        if (d < 10)
            sysTenthsFigure = std::to_string(d);
    }
    time_.sysTimeText = twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" +
                        twoDigits(now.second) + "." + sysTenthsFigure;
    time_.sysTenths = common::RunTimeToTenths(time_.sysTimeText);

    if (sysHooks.showClockLed)
        guarded("clock LED", [this] { sysHooks.showClockLed(time_.sysTenths); });
    static constexpr const char* kDays[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int dateKey = now.year * 10000 + now.month * 100 + now.day;
    if (dateKey != lastDateKey_ && now.dayOfWeek >= 1 && now.dayOfWeek <= 7) {
        lastDateKey_ = dateKey;
        const std::string date = std::string(kDays[now.dayOfWeek]) + ", " + twoDigits(now.month) +
                                 "/" + twoDigits(now.day) + "/" + twoDigits(now.year % 100);
        if (date != lastDateText_) {
            if (!lastDateText_.empty())
                guarded("chkStartKillDateClick", sysHooks.chkStartKillDateClick);
            lastDateText_ = date;
            if (sysHooks.showDate)
                guarded("date panel", [this] { sysHooks.showDate(lastDateText_); });
        }
    }
}

// --- the main clock ---------------------------------------------------------------------------

void ClockTimers::tmrClockTimer() {
    ++clockTicks_;
    // 1. Link start, 2. game start.
    if (due(linkStart_, 30))
        guarded("link start", tasks.linkStart);
    if (due(gameStart_, 3))
        guarded("game start", tasks.startGameFromPlayList);
    // 3. The system-time timer runs (enabling a running timer keeps its phase).
    if (dirLoadedFlag)
        sysTimer_->setEnabled(true);
    // 4.-6.
    if (due(gameBreak_, 5))
        guarded("game break", tasks.resumeGameAfterBreak);
    guarded("CPU usage", tasks.cpuUsageReadout);
    if (due(gameOutputClose_, 30))
        guarded("game output", tasks.closeGameOutput);
    // 7. Time panel and next-event read-out.
    if (modeFileFound) {
        guarded("time panel", tasks.showTimePanel);
        if (tasks.showNextEventLabels)
            guarded("next event", [this] { tasks.showNextEventLabels(nextEventLabels()); });
    }
    // 8. Music export once the about window is gone.
    if (!musicExportDone_ && !(tasks.aboutShown && tasks.aboutShown())) {
        musicExportDone_ = true;
        guarded("makemusicexport", tasks.makemusicexport);
    }
    // 9. Decoder check after 20 ticks without the opening panel.
    if (!mpegCheckDone_ && !(tasks.openingPanelShown && tasks.openingPanelShown()) &&
        ++mpegCheckTicks_ >= 20) {
        mpegCheckDone_ = true;
        guarded("MPEG check", tasks.TestForAndMessageAboutMMMPEG32DLL);
    }
    // 10.-16.
    guarded("port search", tasks.portSearch);
    guarded("version labels", tasks.versionAndConsoleLabels);
    if (tasks.consolePortLabel)
        guarded("console port", [this] { tasks.consolePortLabel(consolePortFile_.firstLine()); });
    guarded("week label", tasks.weekLabel);
    guarded("remote commands", tasks.TestForandExecuteRemoteComCommands);
    guarded("FadeListEvent", tasks.FadeListEvent);
    guarded("engine labels", tasks.engineLabels);
    guarded("TestDelayStopAutomation", tasks.TestDelayStopAutomation);
    // 17.-19.
    if (!startupIOCaptureCleared_ && clockTicks_ > kStartUpTicks) {
        startupIOCaptureCleared_ = true;
        guarded("startupIOCapture", tasks.clearStartupIOCapture);
    }
    guarded("TestSigGen", tasks.TestSigGen);
    guarded("SetPgmSwitcherForGames", tasks.SetPgmSwitcherForGames);
    // 20. Time skip.
    {
        const std::int64_t tick = clock_.monotonicMs();
        if (lastClockTick_ && tick - *lastClockTick_ > kTimeSkipMs) {
            const std::string n = std::to_string(tick - *lastClockTick_);
            log_.UpdateEventLog("5", "TIMESKIP", n + " millsecs", "",
                                "There has been a timeskip of " + n +
                                    " millsecs during which Ombrix could not process data");
        }
        lastClockTick_ = tick;
    }
    // 21.-22.
    if (startUpLogPending_ && clockTicks_ > kStartUpTicks) {
        startUpLogPending_ = false;
        guarded("SaveStartUpLog", tasks.SaveStartUpLog);
    }
    guarded("CorvexCOMPresent", tasks.CorvexCOMPresent);
    // 23. Program switcher off while automation plays library audio.
    {
        const bool gameHolds = tasks.gameHoldsAir && tasks.gameHoldsAir();
        const bool audio = engine_.audioOn(1) || engine_.audioOn(2);
        if (audio && !gameHolds) {
            if (tasks.SetPgmSwitcher)
                guarded("SetPgmSwitcher", [this] { tasks.SetPgmSwitcher(0); });
            if (tasks.showPL3)
                tasks.showPL3(clockcolour::kAqua);
        } else if (tasks.showPL3) {
            tasks.showPL3(clockcolour::kStatusBackground);
        }
    }
    // 24. Liner clean-up every 15 ticks while a liner plays.
    if (tasks.linerActive && tasks.linerActive()) {
        if (++linerTicks_ >= 15) {
            linerTicks_ = 0;
            guarded("liner clean-up", tasks.linerCleanup);
        }
    } else {
        linerTicks_ = 0;
    }
    // 25.-27.
    guarded("air schedule label", tasks.airScheduleLabel);
    randomPlayInAutomatedHours();
    stalledAutomation();
    // 28.-30.
    guarded("PlayADemo", tasks.PlayADemo);
    guarded("elapsed labels", tasks.elapsedLabels);
    guarded("cue codec", tasks.cueCodecTest);
    // 31. A liner waits for the take to finish.
    if (linerRequest >= 0 && !engine_.takeSlotBusy()) {
        const int request = linerRequest;
        linerRequest = -1;
        if (tasks.PlayLinerFromTimer)
            guarded("PlayLinerFromTimer", [&] { tasks.PlayLinerFromTimer(request); });
    }
    // 32.-35.
    guarded("DisplaySatData_New", tasks.DisplaySatData_New);
    guarded("record switcher label", tasks.recordSwitcherLabel);
    guarded("PlayRandomSongs", tasks.PlayRandomSongs);
    guarded("MyStatusLEDS", tasks.MyStatusLEDS);
    // 36.-37.
    if (tasks.statusLed)
        statusLeds();
    guarded("OmbrixMonitorRecovery", tasks.OmbrixMonitorRecovery);
    // 38. Once a day at 23:20:00.
    if (time_.sysTimeText.starts_with("23:20:00")) {
        if (!trimDoneToday_) {
            trimDoneToday_ = true;
            guarded("TrimAppMemorySize", tasks.TrimAppMemorySize);
        }
    } else {
        trimDoneToday_ = false;
    }
    // 39.-42.
    guarded("EnableMusicschedulingInAirSchedule", tasks.EnableMusicschedulingInAirSchedule);
    guarded("keep-alive", tasks.keepAlive);
    guarded("port labels", tasks.portLabels);
    guarded("TestForAndSetupAirSchedHour", tasks.TestForAndSetupAirSchedHour);
    // 43. Blink phase.
    if (++blinkTicks > 7) {
        blinkTicks = 1;
        blinkOn = !blinkOn;
    }
    // 44.-47.
    guarded("LoadTestScreen", tasks.LoadTestScreen);
    guarded("custom event panel", tasks.customEventPanel);
    guarded("event editor", tasks.eventEditorHighlights);
    if (cartWallAsDirRequest) {
        cartWallAsDirRequest = false;
        guarded("LoadCartWallAsDir", tasks.LoadCartWallAsDir);
    }
    // 48. Start-up completion on the first tick.
    if (!dirLoadedFlag) {
        dirLoadedFlag = true;
        guarded("LoadDirectoryAndSorts", tasks.LoadDirectoryAndSorts);
        guarded("time-record list", tasks.loadTimeRecordList);
        sysTimer_->setEnabled(true);
    }
    // 49.-52.
    idleLibraryCheck();
    if (recordingFlag)
        guarded("recorder level trigger", tasks.recorderLevelTrigger);
    messagePanel();
    holdRepeat();
}

NextEventLabels ClockTimers::nextEventLabels() {
    NextEventLabels out;
    if (!engine_.automationOn()) {
        out.caption = "Automation off...";
        out.time = "00:00.0";
        return out;
    }
    const playback::DeckTimes& d = engine_.decks();
    const std::int32_t now = time_.sysTenths;
    const std::int32_t intro1 = engine_.introLeftTenths(1);
    const std::int32_t intro2 = engine_.introLeftTenths(2);
    if (intro1 != 0 || intro2 != 0) {
        out.caption = "Time to voice...";
        out.captionColour = clockcolour::kRed;
        out.time = common::TenthsToRunTime(intro2 != 0 ? intro2 : intro1).substr(6, 4);
        return out;
    }
    out.caption = "Next event...";
    const bool run1 = engine_.playerTimerRunning(1);
    const bool run2 = engine_.playerTimerRunning(2);
    if ((run1 && !run2) || nextEventPlayer == 1) {
        nextEventPlayer = overlapPlayer = 1;
        out.time = minutesSeconds(d.LoadScheduleP2start - now);
    } else if ((run2 && !run1) || nextEventPlayer == 2) {
        nextEventPlayer = overlapPlayer = 2;
        out.time = minutesSeconds(d.LoadScheduleP1start - now);
    } else if (run1 && run2) {
        nextEventPlayer = 0;
        const std::int32_t other =
            overlapPlayer == 1 ? d.player2RemainingTenths : d.player1RemainingTenths;
        out.time = minutesSeconds(other);
    }
    if (!run1 && !run2) {
        if (!timedEvents_.timerRunning()) {
            out.time = "00:00.0";
        } else {
            if (d.LoadScheduleP1isTimed) {
                out.caption = "Timed event at...";
                out.time = minutesSeconds(d.LoadScheduleP1start - now);
            }
            if (d.LoadScheduleP2isTimed) {
                out.caption = "Timed event at...";
                out.time = minutesSeconds(d.LoadScheduleP2start - now);
            }
        }
    }
    return out;
}

void ClockTimers::randomPlayInAutomatedHours() {
    // Random play switched off elsewhere is no longer the clock's to stop.
    if (!randomPlayOn)
        autoRandomStarted = false;
    if (platform::trim(air_.airSchedHourType) == "A" && engine_.automationOn()) {
        const auto& decksList = loader_.playList();
        // Random play that the station does not have cannot fill the list; switching it on
        // would only hold back the hour loads.
        if (decksList.Schedule(1).DirNumber == 0 && !randomPlayOn && tasks.PlayRandomSongs) {
            randomPlayOn = true;
            autoRandomStarted = true;
        }
        if (autoRandomStarted && decksList.Schedule(5).DirNumber != 0) {
            randomPlayOn = false;
            autoRandomStarted = false;
        }
    } else if (autoRandomStarted) {
        randomPlayOn = false;
        autoRandomStarted = false;
    }
}

void ClockTimers::stalledAutomation() {
    if (schedulingPc || platform::trim(air_.airSchedHourType) != "A" || !engine_.automationOn())
        return;
    const playback::DeckTimes& d = engine_.decks();
    if (loader_.playList().Schedule(1).DirNumber == 0 || d.SchedulePlaying1 != 0 ||
        d.SchedulePlaying2 != 0 || timedEvents_.timerRunning() || engine_.playerTimerRunning(1) ||
        engine_.playerTimerRunning(2))
        return;
    guarded("restart automation", [this] {
        engine_.StopAutomation(false);
        engine_.StartAutomationNew(false);
    });
}

void ClockTimers::statusLeds() {
    auto led = [this](const char* name, bool on, std::uint32_t off) {
        tasks.statusLed(name, on ? clockcolour::kAqua : off);
    };
    led("play1led", engine_.playerTimerRunning(1), clockcolour::kLightBlue);
    led("play2led", engine_.playerTimerRunning(2), clockcolour::kLightBlue);
    led("timedled", timedEvents_.timerRunning(), clockcolour::kLightBlue);
    led("autoloadingpnl", animationRunning(), clockcolour::kStatusBackground);
    led("loadingdirpnl", tasks.directoryLoading && tasks.directoryLoading(),
        clockcolour::kStatusBackground);
    led("PL5", tasks.dirChangeRunning && tasks.dirChangeRunning(), clockcolour::kStatusBackground);
}

void ClockTimers::idleLibraryCheck() {
    const bool idle = !(tasks.libraryIdleConditions && !tasks.libraryIdleConditions()) &&
                      !(tasks.dirChangeRunning && tasks.dirChangeRunning()) && !recordingFlag &&
                      !(tasks.directoryLoading && tasks.directoryLoading());
    if (!idle)
        return;
    ++idleTicks;
    if (idleTicks >= importAudioPeriod) {
        idleTicks = 0;
        if (!schedulingPc)
            guarded("CheckLibraryUpdateCommands", tasks.CheckLibraryUpdateCommands);
        guarded("audio import", tasks.audioImportTimerOn);
    }
    if (tasks.showIdleCountdown)
        tasks.showIdleCountdown(importAudioPeriod - idleTicks);
}

void ClockTimers::messagePanel() {
    if (!(tasks.messagePanelShown && tasks.messagePanelShown())) {
        messageTicks = 0;
        return;
    }
    messageTicks += 10;
    const int limit = tasks.messageLabelFont && tasks.messageLabelFont() ? 200 : 400;
    if (messageTicks >= limit) {
        messageTicks = 0;
        guarded("message panel", tasks.hideMessagePanel);
    }
}

void ClockTimers::holdRepeat() {
    bool anyHeld = false;
    for (bool h : hold)
        anyHeld = anyHeld || h;
    const bool searchOrWall = hold[kHoldSearch] || hold[kHoldWallBack] || hold[kHoldWallForward] ||
                              hold[kHoldWall2Back] || hold[kHoldWall2Forward];
    holdTicksA = anyHeld ? std::min(holdTicksA + 10, 50) : 0;
    holdTicksB = searchOrWall ? std::min(holdTicksB + 10, 30) : 0;
    if (!anyHeld)
        return;
    if (holdTicksA < 50)
        return;
    pageRepeatFlag = true;
    if (!tasks.holdRepeatClick)
        return;
    for (int b = kHoldDirBack; b <= kHoldListDown; ++b) {
        if (hold[static_cast<std::size_t>(b)]) {
            tasks.holdRepeatClick(b);
            return;
        }
    }
    if (holdTicksB == 30) {
        for (int b = kHoldSearch; b <= kHoldWall2Forward; ++b) {
            if (hold[static_cast<std::size_t>(b)]) {
                tasks.holdRepeatClick(b);
                return;
            }
        }
    }
    if (hold[kHoldDirShift])
        tasks.holdRepeatClick(kHoldDirShift);
}

// --- the animation ------------------------------------------------------------------------------

void ClockTimers::tmrAutoAnimeTimer() {
    if (!engine_.automationOn() && !engine_.automationMode()) {
        animPanelPos = 0;
        animColorPos = 0;
        animTimer_->setEnabled(false);
        return;
    }
    animPanelPos = animPanelPos % 6 + 1;
    animColorPos = animColorPos % 36 + 1;
    int c = animColorPos;
    for (int k = 1; k <= 6; ++k)
        c = c % 36 + 1;
    if (tasks.animate)
        tasks.animate(animPanelPos, animationColour(c));
}

} // namespace kestrane::automation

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
                         schedules::AirSchedule& air, SystemTime& time, MusicHistory& musicHistory,
                         StationActivity& activity, InterfaceUnit& switcher, links::EventLog& log,
                         const platform::Clock& clock, platform::TimerService& timers,
                         fs::path setupFolder)
    : loader_(loader), timedEvents_(timedEvents), engine_(engine), air_(air), time_(time),
      musicHistory_(musicHistory), activity_(activity), switcher_(switcher), log_(log),
      clock_(clock), timers_(timers), setupFolder_(std::move(setupFolder)) {
    sysTimer_ = timers.createTimer("tmrSysTenths", kSysTimerMs, [this] { tmrSysTenthsTimer(); });
    // The time of day counts in tenths: one look each tenth sees every change.
    sysTimer_->followTenths();
    mainClock_ = timers.createTimer("tmrClock", kMainClockMs, [this] { tmrClockTimer(); });
    animTimer_ = timers.createTimer("tmrAutoAnime", kAnimationMs, [this] {
        try {
            tmrAutoAnimeTimer();
        } catch (const std::exception&) {
            errorTimerText_ = "ERROR- automation timer";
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
    timeOfDayRead_ = false;
    animTimer_->setEnabled(false);
}

void ClockTimers::setAnimationEnabled(bool on) {
    animTimer_->setEnabled(on);
    wakeSysTimer();
    wakeMainClock();
}
bool ClockTimers::animationRunning() const {
    return animTimer_->enabled();
}
bool ClockTimers::sysTimeCurrent() const {
    // A resting timer's time is the last second it looked at: readers take the clock.
    return sysTimer_->enabled() && timeOfDayRead_ && !sysTimer_->resting();
}

void ClockTimers::wakeSysTimer() {
    if (sysTimer_)
        sysTimer_->wake();
}

void ClockTimers::wakeMainClock() {
    if (mainClock_)
        mainClock_->wake();
}

void ClockTimers::requestTimeSync() {
    timeSyncPending_ = true;
    timeSyncSetMs_ = clock_.monotonicMs();
    wakeSysTimer();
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
        if (errorTimerText_ != text) {
            errorTimerText_ = text;
            log_.UpdateEventLog("X", "TIMERERR", step, "", text + ": " + e.what());
        }
    }
}

// --- the system-time timer ------------------------------------------------------------------

void ClockTimers::tmrSysTenthsTimer() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    // 1. Ball-game stop on the third tick after the request.
    if (gameStopRequest_) {
        if (++gameStopTicks_ >= 3) {
            gameStopRequest_ = false;
            gameStopTicks_ = 0;
            sysTasks_.run("EndGameWithClosure", guard);
        }
    } else {
        gameStopTicks_ = 0;
    }
    // 2. First tick.
    if (sysFirstTick_) {
        sysFirstTick_ = false;
        if (!markerExists(setupFolder_ / kNoMaximiseFile))
            guarded("maximise", [this] { view_->maximiseMainWindow(); });
    }
    // 3. Console commands.
    if (zevraLineChanged_) {
        zevraLineChanged_ = false;
        sysTasks_.run("ProcessZevraCommands", guard);
    }
    // 4. The voice-track recorder starts on the tick after its start was asked for.
    if (recorderStartRequest_) {
        recorderStartRequest_ = false;
        sysTasks_.run("startVoiceTrackRecorder", guard);
    }
    // 5. Boot start after an improper shutdown.
    if (!settings.schedulingPc && bootStartPending_) {
        bootStartPending_ = false;
        // The station was on the air when it went down: it goes back into automation, its list
        // loaded from the schedule where it can be. An empty list does not keep it off the
        // air: automation then waits for the next hour's load (or random play in an automated
        // hour), as the log line and the marker that stays say.
        guarded("boot start", [this] {
            if (engine_.automationOn())
                return;
            engine_.clockMayStartAutomation();
            engine_.StartAutomationNew(false);
        });
        log_.UpdateEventLog("4", "StrtAuto", "Start Automation on Boot", "All",
                            "Automation was started");
    }
    // 6. Daily backups decide themselves when to act.
    if (!settings.schedulingPc)
        sysTasks_.run("CreateDailyBackups", guard);
    // 7.-8. Hour and air-schedule type. The clock is read once for the steps of this tick, and
    // again only after an hour load, which takes its time.
    platform::CivilTime now = clock_.localTime();
    hourChange(now);
    // 9. Hour load.
    if (!randomPlayOn_ && hourLoad(now))
        now = clock_.localTime();
    // 10.-11. Time of day, clock LED and date.
    updateTimeOfDay(now);
    // 12. Read-outs, computed only where they are shown.
    if (view_->showsReadouts()) {
        guarded("DisplayTimedEventsInPanelStack",
                [this] { view_->showTimedMarks(timedEvents_.DisplayTimedEventsInPanelStack()); });
        guarded("DislayMainTimer",
                [this] { view_->showNextEventLed(timedEvents_.DislayMainTimer()); });
        if (engine_.automationOn())
            guarded("DisplayTimedToNextTimedEvent", [this] {
                view_->showTimeToNextTimedEvent(timedEvents_.DisplayTimedToNextTimedEvent());
            });
    }
    // 13. Time sync 90 s after it was asked for.
    if (timeSyncPending_ && clock_.monotonicMs() - timeSyncSetMs_ >= kTimeSyncWaitMs) {
        timeSyncPending_ = false;
        sysTasks_.run("SetTimeSync", guard);
    }
    restSysTimerWhileIdle();
}

// The clock LED shows whole seconds; hours, hour loads (and their retries, which a timer of
// their own arms) and the daily backup fall on whole seconds; the read-outs of the timed events
// stand still without automation or a running player. So an idle station's system time needs a look
// once a second, not 25 times; with automation on, ten times, on the animation's ticks.
void ClockTimers::restSysTimerWhileIdle() {
    if (gameStopRequest_ || zevraLineChanged_ || recorderStartRequest_ || bootStartPending_ ||
        sysFirstTick_ || loader_.hourLoadRetryDue || timedEvents_.timerRunning() ||
        view_->clockLedShowsTenths())
        return;
    // With automation on, waiting or playing, the read-outs of the timed events count down in
    // tenths: the animation's ticks wake the timer (tmrAutoAnimeTimer) while they do, so both
    // share one wake-up. A player run by hand, without the animation, keeps the timer's own
    // ticks.
    if ((engine_.automationOn() || engine_.anyPlayerTimerRunning()) && !animTimer_->enabled())
        return;
    std::int64_t until = timers_.nextSecondMs();
    if (timeSyncPending_)
        until = std::min(until, timeSyncSetMs_ + kTimeSyncWaitMs);
    sysTimer_->restUntil(until);
}

void ClockTimers::hourChange(const platform::CivilTime& now) {
    clockHour_ = now.hour;
    const std::string type = air_.airSchedHourType;
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (!lastClockHour_) {
        // No load at start: the first load follows the first change of hour.
        lastClockHour_ = clockHour_;
    } else if (*lastClockHour_ != clockHour_) {
        loader_.hourLoadPending = true;
        loader_.newHour();
        lastClockHour_ = clockHour_;
        if (type == lastAirSchedType_)
            log_.UpdateEventLog("1", "AIRSCHED", "Air sched is: " + type, "All",
                                "The type of air schedule at the start of this hour is: " + type);
        if (randomPlayOn_) {
            if (!engine_.loadCartBusy())
                sysTasks_.run("RestartRandomListPlayAtTopOfHour", guard);
        } else {
            sysTasks_.run("TestForGameHour", guard);
        }
    }
    if (type != lastAirSchedType_) {
        log_.UpdateEventLog("1", "AIRSCHED", "Air sched chng to: " + type, "All",
                            "The type of air schedule hour has changed from: " +
                                (lastAirSchedType_.empty() ? std::string("-") : lastAirSchedType_) +
                                " to: " + type);
        lastAirSchedType_ = type;
    }
}

bool ClockTimers::hourLoad(const platform::CivilTime& now) {
    if (activity_.recorderBusy() && now.minute < 15)
        return false;
    if (!loader_.hourLoadPending ||
        !(now.second >= loader_.hourLoadSecond || loader_.hourLoadRetryDue))
        return false;
    loader_.hourLoadPending = false;
    loader_.hourLoadRetryDue = false;
    if (settings.schedulingPc)
        return false;
    loader_.autoHourLoadRunning = true;
    guarded("hour load", [this] { TestForDaylightSavingsAndLoadSchedToPlayList(); });
    loader_.autoHourLoadRunning = false;
    // An improper shutdown loses at most the music picks of the last hour. A load that failed
    // (its retry waits) picked nothing.
    if (!loader_.retryArmed())
        guarded("music histories", [this] { musicHistory_.saveHistories(); });
    return true;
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

void ClockTimers::updateTimeOfDay(const platform::CivilTime& now) {
    const std::int64_t tick = clock_.monotonicMs();
    if (now.second != lastClockSecond_) {
        secondStartTick_ = tick;
        lastClockSecond_ = now.second;
        sysTenthsFigure_ = "0";
    } else {
        const std::int64_t d = (tick - secondStartTick_) / 100;
        if (d < 10)
            sysTenthsFigure_ = std::to_string(d);
    }
    // The text changes every tenth, the tick comes every 40 ms: it is made again only when the
    // time in tenths it reads differs from the one held.
    const std::int32_t tenths =
        ((now.hour * 60 + now.minute) * 60 + now.second) * 10 + (sysTenthsFigure_[0] - '0');
    if (tenths != time_.sysTenths) {
        time_.sysTimeText = platform::twoFigures(now.hour) + ":" +
                            platform::twoFigures(now.minute) + ":" +
                            platform::twoFigures(now.second) + "." + sysTenthsFigure_;
        time_.sysTenths = common::RunTimeToTenths(time_.sysTimeText);
    }
    timeOfDayRead_ = true;

    guarded("clock LED", [this] { view_->showClockLed(time_.sysTenths); });
    static constexpr const char* kDays[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int dateKey = now.year * 10000 + now.month * 100 + now.day;
    if (dateKey != lastDateKey_ && now.dayOfWeek >= 1 && now.dayOfWeek <= 7) {
        lastDateKey_ = dateKey;
        const std::string date =
            std::string(kDays[now.dayOfWeek]) + ", " + platform::twoFigures(now.month) + "/" +
            platform::twoFigures(now.day) + "/" + platform::twoFigures(now.year % 100);
        if (date != lastDateText_) {
            if (!lastDateText_.empty())
                sysTasks_.run("chkStartKillDateClick",
                              [this](const char* step, auto& fn) { guarded(step, fn); });
            lastDateText_ = date;
            guarded("date panel", [this] { view_->showDate(lastDateText_); });
        }
    }
}

// --- the main clock ---------------------------------------------------------------------------

void ClockTimers::tmrClockTimer() {
    // The periods a rest slept through count as the ticks they would have been.
    const std::int64_t nowMs = clock_.monotonicMs();
    periodsThisTick_ = 1;
    if (mainRestedUntil_ && lastClockTick_)
        periodsThisTick_ = static_cast<int>(
            std::clamp<std::int64_t>((nowMs - *lastClockTick_) / kMainClockMs, 1, 36000));
    clockTicks_ += static_cast<std::uint64_t>(periodsThisTick_);
    startStep();
    readoutStep();
    onceAfterStartStep();
    upkeepStep();
    timeSkipStep();
    programSwitcherStep();
    linerStep();
    airStep();
    dailyStep();
    requestsStep();
    // 48. Start-up completion on the first tick.
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (!dirLoadedFlag_) {
        dirLoadedFlag_ = true;
        mainTasks_.run("applyHelpOption", guard);
        mainTasks_.run("readCueTestLevel", guard);
        mainTasks_.run("LoadDirectoryAndSorts", guard);
        mainTasks_.run("loadTimeRecordList", guard);
        mainTasks_.run("showEngineWindowAtStart", guard);
        sysTimer_->setEnabled(true);
    }
    // 49., 51., 52.
    mainTasks_.run("libraryIdleCheck", guard);
    messagePanel();
    holdRepeat();
    restMainClockWhileIdle();
}

// Idle: no player or timed event running (automation may be on, waiting), no request, delay,
// hold, liner or
// message waiting, and no task of another subsystem following anything. Then every task looks
// at things that change on whole seconds (the time panel, the hour's air schedule, 23:20:00)
// or at folders and labels, for which a look a second is enough; the tick counts (the start-up
// log's minute, the decoder check, the idle library check, the blink) run on by the periods.
bool ClockTimers::mainClockIdle() const {
    bool held = false;
    for (bool h : hold_)
        held = held || h;
    return !view_->clockLedShowsTenths() && dirLoadedFlag_ && musicExportDone_ &&
           !linkStart_.pending && !gameStart_.pending && !gameBreak_.pending &&
           !gameOutputClose_.pending && linerRequest_ < 0 && !cartWallAsDirRequest_ && !held &&
           !view_->messagePanelShown() && !randomPlayOn_ && !autoRandomStarted_ &&
           !engine_.loadCartBusy() && !engine_.takeSlotBusy() && !engine_.anyPlayerTimerRunning() &&
           !engine_.audioOn(1) && !engine_.audioOn(2) && !timedEvents_.timerRunning() &&
           !activity_.linerActive() && !activity_.directoryLoading() &&
           !activity_.dirChangeRunning() && !activity_.recorderBusy() &&
           !activity_.gameHoldsAir() && activity_.upkeepIdle();
}

void ClockTimers::restMainClockWhileIdle() {
    mainRestedUntil_.reset();
    if (!mainClockIdle())
        return;
    const std::int64_t until = timers_.nextSecondMs();
    mainClock_->restUntil(until);
    mainRestedUntil_ = until;
}

// 1.-6. Delayed requests, the system-time timer, the CPU read-out.
void ClockTimers::startStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (due(linkStart_, 30))
        mainTasks_.run("linkStart", guard);
    if (due(gameStart_, 3))
        mainTasks_.run("startGameFromPlayList", guard);
    // The system-time timer runs (enabling a running timer keeps its phase).
    if (dirLoadedFlag_)
        sysTimer_->setEnabled(true);
    if (due(gameBreak_, 5))
        mainTasks_.run("resumeGameAfterBreak", guard);
    mainTasks_.run("cpuUsageReadout", guard);
    if (due(gameOutputClose_, 30))
        mainTasks_.run("closeGameOutput", guard);
}

// 7.-16. The time panel and next-event read-out, the one-time checks, the labels and the
// per-tick upkeep of the links, fades and the deferred stop.
void ClockTimers::readoutStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (settings.modeFileFound) {
        mainTasks_.run("showTimePanel", guard);
        if (view_->showsReadouts())
            guarded("next event", [this] {
                NextEventLabels labels = nextEventLabels();
                if (shownNextEvent_ != labels) {
                    view_->showNextEventLabels(labels);
                    shownNextEvent_ = std::move(labels);
                }
            });
    }
    // Music export once the about window is gone.
    if (!musicExportDone_ && !view_->aboutShown()) {
        musicExportDone_ = true;
        mainTasks_.run("makemusicexport", guard);
    }
    // Decoder check after 20 ticks without the opening panel.
    if (!mpegCheckDone_ && !view_->openingPanelShown() &&
        (mpegCheckTicks_ += periodsThisTick_) >= 20) {
        mpegCheckDone_ = true;
        mainTasks_.run("TestForAndMessageAboutMMMPEG32DLL", guard);
    }
    mainTasks_.run("portSearch", guard);
    mainTasks_.run("versionAndConsoleLabels", guard);
    mainTasks_.run("weekLabel", guard);
    mainTasks_.run("TestForandExecuteRemoteComCommands", guard);
    mainTasks_.run("FadeListEvent", guard);
    mainTasks_.run("engineLabels", guard);
    mainTasks_.run("TestDelayStopAutomation", guard);
    mainTasks_.run("exitRequested", guard);
}

// 17.-19. The start-up capture ends after a minute; signal generator and game switcher.
void ClockTimers::onceAfterStartStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (!startupIOCaptureCleared_ && clockTicks_ > kStartUpTicks) {
        startupIOCaptureCleared_ = true;
        mainTasks_.run("clearStartupIOCapture", guard);
    }
    mainTasks_.run("TestSigGen", guard);
    mainTasks_.run("SetPgmSwitcherForGames", guard);
}

// 20. A main-clock tick more than a second after the last one is logged.
void ClockTimers::timeSkipStep() {
    const std::int64_t tick = clock_.monotonicMs();
    // After a rest the tick was due at the rest's end: it is late by what it came after that.
    const std::optional<std::int64_t> since =
        mainRestedUntil_ ? std::optional<std::int64_t>(*mainRestedUntil_ - kMainClockMs)
                         : lastClockTick_;
    if (lastClockTick_ && since && tick - *since > kTimeSkipMs) {
        const std::string n = std::to_string(tick - *since);
        log_.UpdateEventLog("5", "TIMESKIP", n + " millsecs", "",
                            "There has been a timeskip of " + n +
                                " millsecs during which Ombrix could not process data");
    }
    lastClockTick_ = tick;
}

// 21.-22. The start-up log is saved once, after a minute; the interface unit's presence.
void ClockTimers::upkeepStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (startUpLogPending_ && clockTicks_ > kStartUpTicks) {
        startUpLogPending_ = false;
        mainTasks_.run("SaveStartUpLog", guard);
    }
    mainTasks_.run("CorvexCOMPresent", guard);
}

// 23. The program switcher goes to source 0 while automation plays library audio, unless a
// ball game holds the air.
void ClockTimers::programSwitcherStep() {
    const bool audio = engine_.audioOn(1) || engine_.audioOn(2);
    if (audio && !activity_.gameHoldsAir()) {
        guarded("SetPgmSwitcher", [this] { switcher_.setProgramSource(0); });
        statusLed(kLedPL3, clockcolour::kAqua);
    } else {
        statusLed(kLedPL3, clockcolour::kStatusBackground);
    }
}

void ClockTimers::statusLed(StatusLed led, std::uint32_t colour) {
    static constexpr const char* kNames[kStatusLeds] = {
        "play1led", "play2led", "timedled", "autoloadingpnl", "loadingdirpnl", "PL5", "PL3"};
    auto& shown = shownLeds_[static_cast<std::size_t>(led)];
    if (shown == colour)
        return;
    shown = colour;
    view_->statusLed(kNames[led], colour);
}

// 24. Liner clean-up every 15 ticks while a liner plays.
void ClockTimers::linerStep() {
    if (activity_.linerActive()) {
        if (++linerTicks_ >= 15) {
            linerTicks_ = 0;
            mainTasks_.run("linerCleanup",
                           [this](const char* step, auto& fn) { guarded(step, fn); });
        }
    } else {
        linerTicks_ = 0;
    }
}

// 25.-37. Automated hours, demos, read-outs, a liner waiting for a take, satellite data,
// random play, the status LEDs, the monitor.
void ClockTimers::airStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    mainTasks_.run("airScheduleLabel", guard);
    randomPlayInAutomatedHours();
    stalledAutomation();
    mainTasks_.run("PlayADemo", guard);
    mainTasks_.run("elapsedLabels", guard);
    mainTasks_.run("cueCodecTest", guard);
    // 31. A liner waits for the take to finish.
    if (linerRequest_ >= 0 && !engine_.takeSlotBusy()) {
        const int request = linerRequest_;
        linerRequest_ = -1;
        guarded("PlayLinerFromTimer", [&] { activity_.playLinerFromTimer(request); });
    }
    mainTasks_.run("DisplaySatData_New", guard);
    mainTasks_.run("recordSwitcherLabel", guard);
    mainTasks_.run("PlayRandomSongs", guard);
    mainTasks_.run("MyStatusLEDS", guard);
    mainTasks_.run("showHintLine", guard);
    if (view_->showsReadouts())
        statusLeds();
    mainTasks_.run("OmbrixMonitorRecovery", guard);
}

// 38.-43. Once a day at 23:20:00; music scheduling, keep-alive, port labels, the air-schedule
// hour; the blink phase.
void ClockTimers::dailyStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    if (time_.sysTimeText.starts_with("23:20:00")) {
        if (!trimDoneToday_) {
            trimDoneToday_ = true;
            mainTasks_.run("TrimAppMemorySize", guard);
        }
    } else {
        trimDoneToday_ = false;
    }
    mainTasks_.run("EnableMusicschedulingInAirSchedule", guard);
    mainTasks_.run("keepAlive", guard);
    mainTasks_.run("portLabels", guard);
    mainTasks_.run("sendWaitingSongRequest", guard);
    mainTasks_.run("TestForAndSetupAirSchedHour", guard);
    mainTasks_.run("TestForAndUseNextWeeksSchedule", guard);
    for (int p = 0; p < std::min(periodsThisTick_, 14); ++p) {
        if (++blinkTicks_ > 7) {
            blinkTicks_ = 1;
            blinkOn_ = !blinkOn_;
        }
    }
}

// 44.-47. The test screen, the custom-event panel, the cart wall as a directory when asked for.
void ClockTimers::requestsStep() {
    const auto guard = [this](const char* step, const std::function<void()>& fn) {
        guarded(step, fn);
    };
    mainTasks_.run("LoadTestScreen", guard);
    mainTasks_.run("customEventPanel", guard);
    if (cartWallAsDirRequest_) {
        cartWallAsDirRequest_ = false;
        mainTasks_.run("LoadCartWallAsDir", guard);
    }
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
    // The player that runs alone now decides; the one that ran alone last counts only while
    // neither runs. Kept first, Play 1's turn would read Play 2's empty cue (00:00) for the whole
    // time Play 2 plays alone.
    const int alone = run1 && !run2 ? 1 : run2 && !run1 ? 2 : !run1 && !run2 ? nextEventPlayer_ : 0;
    if (alone == 1) {
        nextEventPlayer_ = overlapPlayer_ = 1;
        out.time = minutesSeconds(d.player[2].cuedStart - now);
    } else if (alone == 2) {
        nextEventPlayer_ = overlapPlayer_ = 2;
        out.time = minutesSeconds(d.player[1].cuedStart - now);
    } else if (run1 && run2) {
        nextEventPlayer_ = 0;
        const std::int32_t other =
            overlapPlayer_ == 1 ? d.player[2].remainingTenths : d.player[1].remainingTenths;
        out.time = minutesSeconds(other);
    }
    if (!run1 && !run2) {
        if (!timedEvents_.timerRunning()) {
            out.time = "00:00.0";
        } else {
            if (d.player[1].cuedIsTimed) {
                out.caption = "Timed event at...";
                out.time = minutesSeconds(d.player[1].cuedStart - now);
            }
            if (d.player[2].cuedIsTimed) {
                out.caption = "Timed event at...";
                out.time = minutesSeconds(d.player[2].cuedStart - now);
            }
        }
    }
    return out;
}

void ClockTimers::setRandomPlay(bool on) {
    if (on == randomPlayOn_)
        return;
    randomPlayOn_ = on;
    for (RandomPlayListener* l : randomPlayListeners_)
        l->randomPlaySwitched(on);
}

void ClockTimers::addRandomPlayListener(RandomPlayListener& listener) {
    if (std::find(randomPlayListeners_.begin(), randomPlayListeners_.end(), &listener) ==
        randomPlayListeners_.end())
        randomPlayListeners_.push_back(&listener);
}

void ClockTimers::switchRandomPlayForHour(bool on, const std::string& reason) {
    autoRandomStarted_ = on;
    setRandomPlay(on);
    log_.UpdateEventLog(
        "4", "RandPlay", on ? "Random play on" : "Random play off", "All",
        std::string(on ? "Random play was switched on: " : "Random play was switched off: ") +
            reason);
}

void ClockTimers::randomPlayInAutomatedHours() {
    // Random play switched off elsewhere is no longer the clock's to stop.
    if (!randomPlayOn_)
        autoRandomStarted_ = false;
    if (platform::trim(air_.airSchedHourType) == "A" && engine_.automationOn()) {
        const auto& decksList = loader_.playList();
        // Random play that the station does not have cannot fill the list; switching it on
        // would only hold_ back the hour loads.
        if (decksList.Schedule(1).DirNumber == 0 && !randomPlayOn_ &&
            mainTasks_.has("PlayRandomSongs"))
            switchRandomPlayForHour(true, "the automated hour's play list is empty");
        // A list filled again (the hour loaded at the start of automation, an hour load, the
        // operator) ends random play, whoever switched it on: random play would otherwise hold
        // back every hour load and clear the scheduled hour at the top of the next one.
        if (randomPlayOn_ && decksList.Schedule(5).DirNumber != 0)
            switchRandomPlayForHour(false, "the automated hour's play list holds five or more "
                                           "events, which play as scheduled");
    } else if (autoRandomStarted_) {
        switchRandomPlayForHour(false, engine_.automationOn()
                                           ? "the hour is no longer an automated hour"
                                           : "automation is off");
    }
}

void ClockTimers::stalledAutomation() {
    if (settings.schedulingPc || platform::trim(air_.airSchedHourType) != "A" ||
        !engine_.automationOn())
        return;
    const playback::DeckTimes& d = engine_.decks();
    if (loader_.playList().Schedule(1).DirNumber == 0 || d.player[1].playing != 0 ||
        d.player[2].playing != 0 || timedEvents_.timerRunning() || engine_.playerTimerRunning(1) ||
        engine_.playerTimerRunning(2))
        return;
    guarded("restart automation", [this] {
        engine_.StopAutomation(false);
        engine_.StartAutomationNew(false);
    });
}

void ClockTimers::statusLeds() {
    auto led = [this](StatusLed which, bool on, std::uint32_t off) {
        statusLed(which, on ? clockcolour::kAqua : off);
    };
    led(kLedPlay1, engine_.playerTimerRunning(1), clockcolour::kLightBlue);
    led(kLedPlay2, engine_.playerTimerRunning(2), clockcolour::kLightBlue);
    led(kLedTimed, timedEvents_.timerRunning(), clockcolour::kLightBlue);
    led(kLedAutoLoading, animationRunning(), clockcolour::kStatusBackground);
    led(kLedLoadingDir, activity_.directoryLoading(), clockcolour::kStatusBackground);
    led(kLedPL5, activity_.dirChangeRunning(), clockcolour::kStatusBackground);
}

void ClockTimers::messagePanel() {
    if (!view_->messagePanelShown()) {
        messageTicks_ = 0;
        return;
    }
    messageTicks_ += 10;
    const int limit = view_->messageLabelFont() ? 200 : 400;
    if (messageTicks_ >= limit) {
        messageTicks_ = 0;
        guarded("message panel", [this] { view_->hideMessagePanel(); });
    }
}

void ClockTimers::holdRepeat() {
    bool anyHeld = false;
    for (bool h : hold_)
        anyHeld = anyHeld || h;
    const bool searchOrWall = hold_[kHoldSearch] || hold_[kHoldWallBack] ||
                              hold_[kHoldWallForward] || hold_[kHoldWall2Back] ||
                              hold_[kHoldWall2Forward];
    holdTicksA_ = anyHeld ? std::min(holdTicksA_ + 10, 50) : 0;
    // The search and cart-wall buttons step on every fourth tick: their phase runs 10, 20, 30,
    // 0 and they repeat where it is 30.
    holdTicksB_ = searchOrWall && holdTicksB_ <= 29 ? holdTicksB_ + 10 : 0;
    if (!anyHeld)
        return;
    if (holdTicksA_ < 50)
        return;
    pageRepeatFlag_ = true;
    for (int b = kHoldDirBack; b <= kHoldListDown; ++b) {
        if (hold_[static_cast<std::size_t>(b)]) {
            view_->holdRepeatClick(b);
            return;
        }
    }
    if (holdTicksB_ == 30) {
        for (int b = kHoldSearch; b <= kHoldWall2Forward; ++b) {
            if (hold_[static_cast<std::size_t>(b)]) {
                view_->holdRepeatClick(b);
                return;
            }
        }
    }
    if (hold_[kHoldDirShift])
        view_->holdRepeatClick(kHoldDirShift);
}

// --- the animation ------------------------------------------------------------------------------

void ClockTimers::tmrAutoAnimeTimer() {
    if (!engine_.automationOn() && !engine_.automationMode()) {
        animPanelPos_ = 0;
        animColorPos_ = 0;
        animTimer_->setEnabled(false);
        return;
    }
    animPanelPos_ = animPanelPos_ % 6 + 1;
    animColorPos_ = animColorPos_ % 36 + 1;
    int c = animColorPos_;
    for (int k = 1; k <= 6; ++k)
        c = c % 36 + 1;
    view_->animate(animPanelPos_, animationColour(c));
    // The system time's read-outs follow in the same wake-up (restSysTimerWhileIdle) while
    // they count down; standing still (automation waiting with no timed cart and no player
    // running), they wait for the system time's next second.
    if (timedEvents_.readoutsCountDown())
        wakeSysTimer();
}

} // namespace kestrane::automation

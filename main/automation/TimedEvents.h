#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace kestrane::library {
class CartChecker;
class CartRotations;
struct LibrarySettings;
} // namespace kestrane::library
namespace kestrane::links {
class EventLog;
}
namespace kestrane::playback {
class PlayList;
struct ScheduleSlot;
class StartTimes;
} // namespace kestrane::playback
namespace kestrane::schedules {
class AirSchedule;
}
namespace platform {
class Dialogs;
class Timer;
class TimerService;
} // namespace platform

namespace kestrane::automation {

class EngineAccess;

inline constexpr std::int32_t kNoonTenths = 432000;
inline constexpr std::int32_t kDayTenths = 864000;

// The time of day as the system-time timer keeps it; written only by that timer, read by every
// rule that compares with the time of day.
struct SystemTime {
    std::int32_t sysTenths = 0;             // tenths since midnight, 0..863999
    std::string sysTimeText = "00:00:00.0"; // hh:mm:ss.t, 24-hour
};

// How long after midnight a start of the evening before is still taken as late: the play list
// runs on past midnight with the day's last events for no longer than this.
inline constexpr std::int32_t kPastMidnightTenths = 72000;

// `sysTimeBiggerThan`: the time of day `sysTenths` has reached `t`. A time is due from the moment
// the clock shows it until half a day later, and never while it lies ahead: a start later in the
// day waits for it however far ahead it is (20:00:00.0 looked at 07:00:00.0), and one half a day
// late or more is the next day's (06:00:00.0 looked at 18:00:00.0). Across midnight the list
// still holds the last events of the evening before: a start of that evening stays due for two
// hours past midnight (23:59:55.0 first looked at 00:00:01.0 starts at once); an earlier one lies
// ahead, that evening. A start counted past midnight (864100, 24:00:10.0) is that time of the
// next day.
bool sysTimeBiggerThan(std::int32_t t, std::int32_t sysTenths);

// `CartDataFromScheduleno`: field 1 the cart number, 2 the title padded to 28 characters,
// 3 the text padded to 35, 4 the cart padded to 10 followed by the padded title and text. A note
// gives the cart "NOTE" with its own text as title; an unreadable entry gives empty texts.
std::string CartDataFromScheduleno(const playback::PlayList& list, std::int32_t dirNumber,
                                   int field);

// What the LED of the schedule clock shows (`DislayMainTimer`).
struct NextEventReadout {
    std::int32_t ledTenths = 0; // time to the next timed event, break or end of list
    std::string nextEventHint;
};

// What the on-air screen shows of the timed events; nothing until a window attaches.
class TimedEventView {
public:
    virtual ~TimedEventView() = default;
    // `pnlPlay1` / `pnlPlay2` enabled, so that PLAY can start a waiting timed event early.
    virtual void enablePlayPanel(int player) = 0;
};

// Timed events, floating breaks and the time fit: the timer that starts a waiting timed or
// floating event at its time, the skip to the next break in satellite hours, the sizing of the
// gap before a break with autofill carts (test feature), the pitch fit of the event before the
// top of the hour, and the read-outs of the time to the next event.
class TimedEvents {
public:
    TimedEvents(playback::PlayList& playList, playback::StartTimes& startTimes,
                EngineAccess& engine, library::CartChecker& checker,
                library::CartRotations& rotations, const library::LibrarySettings& settings,
                const schedules::AirSchedule& air, const SystemTime& time, links::EventLog& log,
                platform::Dialogs& dialogs, platform::TimerService& timers, std::mt19937& random);
    ~TimedEvents();
    TimedEvents(const TimedEvents&) = delete;
    TimedEvents& operator=(const TimedEvents&) = delete;

    void attachView(TimedEventView& view) { view_ = &view; }

    // --- the timed-event timer (`TimedEventtimer`, 100 ms) ---------------------------------
    void setTimerEnabled(bool on);
    bool timerRunning() const;
    void TimedEventtimerTimer();

    // --- floating breaks ---------------------------------------------------------------------
    // A floating or timed break among slots 1..21.
    bool FoundFloatingBreak() const;
    // Skips the list forward to that break, logging every dropped event, and restarts
    // automation from it.
    void ClearFloatingBreak2();
    bool floatingClearRunning = false;

    // --- break sizing (test feature) ---------------------------------------------------------
    void AutosizeFloatingBreak();
    bool InsertAutofillIntoSchedule(int slot, std::int32_t lengthTenths);
    void DeleteScheduleRow(int slot);
    bool CartCheckForBreak(std::string_view cart);
    bool autosizeStopped = false;
    std::int32_t autofillUnitTenths = 300;
    int lastAutofillPick = 0;

    // --- time fit ------------------------------------------------------------------------------
    void Schedule_Pitch_Adjust(int player);

    // --- read-outs -----------------------------------------------------------------------------
    NextEventReadout DislayMainTimer() const;
    // `timedeventtimerlbl`: hh:mm:ss.t to the first timed slot; "00:00:00.0" when none.
    std::string DisplayTimedToNextTimedEvent() const;
    // The timed mark of each of the six view lines (line k shows Schedulemark + k - 1; -2, -1
    // and 0 are the lines of players 1, 2 and 3).
    std::array<bool, 6> DisplayTimedEventsInPanelStack() const;
    // Whether those read-outs may change from one tenth to the next: a player or the timed
    // events' timer runs, or a timed cart waits on a player or in the list. Otherwise they
    // stand still until the list or a player changes.
    bool readoutsCountDown() const;

    // A break cart for the read-outs and the break check (`testBREAKcart`).
    static bool isBreakCart(std::string_view cart);

private:
    std::string slotCart(int slot) const;
    // The list's first slot holding a timed cart, or null.
    const playback::ScheduleSlot* firstTimedSlot() const;
    int firstBreakSlot(int last) const;
    std::int32_t tenthsOfSlotRuntime(int slot) const;

    playback::PlayList& list_;
    playback::StartTimes& startTimes_;
    EngineAccess& engine_;
    library::CartChecker& checker_;
    library::CartRotations& rotations_;
    const library::LibrarySettings& settings_;
    const schedules::AirSchedule& air_;
    const SystemTime& time_;
    // Until the on-air screen attaches itself no PLAY panel is enabled.
    struct NoView final : TimedEventView {
        void enablePlayPanel(int) override {}
    };
    NoView defaultView_;
    TimedEventView* view_ = &defaultView_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    std::mt19937& random_;
    std::unique_ptr<platform::Timer> timer_;
};

} // namespace kestrane::automation

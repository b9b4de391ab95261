#pragma once

#include "main/links/ClosureActions.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/ClockSetter.h"
#include "platform/Dialogs.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The time sync: a contact closure from the network (bank 7, input 3) marks a configured
// minute and second of the hour; a mark that comes near that minute sets the PC's clock 90
// seconds later, on the system-time timer.
//
// The mark is taken as the configured time m:s nearest the closure (in the closure's hour or
// a neighbour), and the clock becomes that mark plus the time that has passed since the
// closure on the monotonic clock. So a closure at hh:58 for a mark at minute 59 sets the clock
// into the next hour, not back into its own, and a late timer tick does not leave the clock
// behind by the tick's lateness.
namespace kestrane::links {

// How long after an accepted mark the clock is set (the system-time timer waits this long).
inline constexpr std::int64_t kTimeSyncDelayMs = 90000;

// The system-time timer: `SetTimeSync` once kTimeSyncDelayMs have passed since the last
// request (a later request restarts the wait).
class TimeSyncTimer {
public:
    virtual ~TimeSyncTimer() = default;
    virtual void requestTimeSync() = 0;
};

// The set-up as its boxes hold it: the minute box `MaskEdit2` and the second box `MaskEdit3`,
// as typed; empty boxes while time sync is off.
struct TimeSyncSettings {
    std::string minute;
    std::string second;
    bool operator==(const TimeSyncSettings&) const = default;
};

// What the time sync shows: the status line, the set-up boxes and check box `CheckBox8`, and
// the set-up panel `settimepnl`.
class TimeSyncView {
public:
    virtual ~TimeSyncView() = default;
    virtual void showHint(const std::string& /*text*/) {} // hintText
    virtual void showSettings(const TimeSyncSettings& /*settings*/, bool /*ticked*/) {}
    virtual void showSetupPanel(bool /*shown*/) {}
};

namespace timeSyncTexts {
extern const char* const kInvalid; // "ERROR: minutes and seconds must be between 0-59"
} // namespace timeSyncTexts

// The minutes a mark may be configured for.
bool isTimeSyncMinute(int minute);
// A closure in minute `current` is a mark for the configured minute `mark`: the minute before,
// the minute itself or the one after.
bool acceptsTimeMark(int mark, int current);
// The time m:s of the hour nearest `closure` (local time; its own hour or a neighbour).
std::chrono::system_clock::time_point nearestMark(std::chrono::system_clock::time_point closure,
                                                  int minute, int second);

class ClockSync final : public TimeMark {
public:
    struct Ports {
        TimeSyncTimer& timer;
        EventLog& log;
        platform::ClockSetter& setter;
    };

    ClockSync(Ports ports, const platform::Clock& clock, platform::Dialogs& dialogs,
              std::filesystem::path setupFolder);
    ~ClockSync() override;
    ClockSync(const ClockSync&) = delete;
    ClockSync& operator=(const ClockSync&) = delete;

    void attachView(TimeSyncView& view);
    void detachView() { view_ = &defaultView_; }

    // Power-up: the lines of "Time Sync" (empty when the file is missing).
    void applySettings(const TimeSyncSettings& settings);
    const TimeSyncSettings& settings() const { return settings_; }
    // Time sync is on: "Time Sync" exists (`CheckBox8` ticked).
    bool enabled() const { return ticked_; }

    // `TimeSync`: closure 73. Accepts the mark or ignores it.
    void TimeSync() override;
    // `SetTimeSync`: the system-time timer, kTimeSyncDelayMs after the last accepted mark.
    void SetTimeSync();

    // `CheckBox8Click`: the "Time Sync" box ticked or unticked shows or hides the set-up panel.
    void timeSyncBoxClicked(bool ticked);
    // `Button73Click`: "Save" on the set-up panel with the boxes' texts. Both filled: checked
    // and saved, or refused with the error and both boxes emptied. Either empty: time sync off
    // ("Time Sync" deleted, the box unticked).
    void saveSettings(const std::string& minute, const std::string& second);

    // A mark was accepted and the clock is not set yet.
    bool pending() const { return closure_.has_value(); }
    // A clock change was asked of the system and has not answered yet.
    bool settingClock() const { return settingClock_; }

private:
    struct Closure {
        std::chrono::system_clock::time_point civil;
        std::int64_t monotonicMs;
    };
    void finished(bool ok, const std::string& reason, const std::string& oldText,
                  std::chrono::system_clock::time_point target);

    Ports ports_;
    const platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    std::filesystem::path file_;
    TimeSyncView defaultView_;
    TimeSyncView* view_ = &defaultView_;
    TimeSyncSettings settings_;
    bool ticked_ = false;
    std::optional<Closure> closure_;
    bool settingClock_ = false;
    // The setter answers later: an answer after this object is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace kestrane::links

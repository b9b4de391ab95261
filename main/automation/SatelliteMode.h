#pragma once

#include "main/automation/NonLibraryEvents.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace kestrane::automation {

// The satellite settings as the play list, the picker and the air schedule's hour left them.
struct SatelliteSetting {
    bool active = false;       // `satActive`
    bool playlistMode = false; // `playlistSatMode`: started by a play-list event
    int channel = 0;           // `satChannel`: the satellite's switcher source
    int jock = 0;              // `satSetting2`
    int durationSec = 300;     // `satDurationSec`: the variance
    int orderMode = 2;         // `satOrderMode`: 1 random, 0 sequential, 2 not set
    bool operator==(const SatelliteSetting&) const = default;
};

// Where the satellite settings live: the play list's satellite events and the air schedule's
// satellite hours share them.
class SatelliteSettings {
public:
    virtual ~SatelliteSettings() = default;
    virtual SatelliteSetting current() const = 0;
    // The picker's choice starts satellite mode now (random order).
    virtual void startByHand(int channel, int jock, int durationSec) = 0;
    // `satActive` := 0: the satellite hour ended or a "SAT STOP" event ran.
    virtual void endSatellite() = 0;
};

// What the satellite tick reads of the air and how it switches the program source.
class SatelliteAir {
public:
    virtual ~SatelliteAir() = default;
    virtual bool automationOn() const = 0;
    // An automation player plays a library cart (the players' audio flags).
    virtual bool playerPlaysLibraryCart() const = 0;
    // A local event is due: the timed-event timer is off, no player holds a running floating
    // break, and a player runs or holds a cued event.
    virtual bool localEventDue() const = 0;
    // A running source event holds the switcher (`sourceEventOn`).
    virtual bool sourceEventHoldsSwitcher() const = 0;
    // A ball game owns the switcher (game mode on, not delayed).
    virtual bool gameOwnsSwitcher() const = 0;
    // The audio engine's mixer input of automation player 1 or 2 is muted.
    virtual bool playerInputMuted(int player) const = 0;
    // The source the program switcher shows.
    virtual int programSource() const = 0;
    // `SetPgmSwitcher`(n).
    virtual void setProgramSource(int source) = 0;
    // `midEventSource` := 0.
    virtual void clearMidEventSource() = 0;
    // The air schedule's type of the current hour ("A", "S", ...).
    virtual std::string hourType() const = 0;
};

// Where the picker's choice goes besides satellite mode itself: the event manager's boxes, the
// air-schedule screen's satellite fields, and the names its hints show.
class SatellitePickerTarget {
public:
    virtual ~SatellitePickerTarget() = default;
    // The air-schedule screen and the new-event panel both show: the choice is an event to
    // place, not a start of satellite mode.
    virtual bool newEventPanelTakesChoice() const = 0;
    // The event manager's cart and title boxes (and their display fields).
    virtual void placeInEventManager(const std::string& cart, const std::string& title) = 0;
    // The air-schedule screen's three satellite fields, when that screen shows.
    virtual void placeInAirSchedule(int jock, int source, const std::string& variance) = 0;
    virtual std::string jockName(int jock) const = 0;
    virtual std::string sourceName(int source) const = 0;
};

// What the satellite status panel and the picker show.
struct SatelliteStatus {
    // The satellite indicator: red while a local event holds the air, the satellite colour while
    // the satellite is on air, else off.
    enum class Indicator { Off, LocalBreak, OnAir } indicator = Indicator::Off;
    bool textLit = false; // the indicator text blinks in play-list satellite mode
    std::string source, jock, variance, order, mode, switcher, small;
    bool operator==(const SatelliteStatus&) const = default;
};

class SatelliteView {
public:
    virtual ~SatelliteView() = default;
    virtual void showStatus(const SatelliteStatus& /*status*/) {}
    // The picker's comment line (the lists' hints).
    virtual void showPickerHint(const std::string& /*text*/) {}
    // The picker opens with jock, source and variance (minutes) selected, or closes.
    virtual void showPicker(bool /*shown*/, int /*jock*/, int /*source*/, int /*variance*/) {}
};

// Satellite mode: on every main-clock tick (`DisplaySatData_New`) the program switcher follows
// the satellite: its source on air while no local event is due, off while a break plays. The
// picker starts the mode by hand; the play list's "SAT" events and the air schedule's satellite
// hours start it otherwise. With automation off the operator is asked once whether the
// satellite source should go off; the question comes from the tick, so it is asked on its own
// step, never inside the tick.
class SatelliteMode final : public SatelliteControl {
public:
    SatelliteMode(SatelliteSettings& settings, SatelliteAir& air, SatellitePickerTarget& picker,
                  links::EventLog& log, platform::Dialogs& dialogs, platform::TimerService& timers);

    void attachView(SatelliteView& view) {
        view_ = &view;
        shownStatus_.reset();
    }
    void detachView() { attachView(noView_); }

    static constexpr const char* kSwitcherQuestion =
        "The satellite switcher is on. Would you like to turn it off?";

    // The settings in force: a play list's "SAT" event (or the picker) while it runs, else the
    // air schedule's satellite hour. The liners take their jock from here.
    SatelliteSetting current() const { return settings_.current(); }

    // `DisplaySatData_New`.
    void DisplaySatData_New();
    // The play list's "SAT" events.
    void StartSatellite() override;
    void StopSatellite() override;

    // The picker: "Change Satellite" (`Button2Click`) and the event manager's "Start Satellite
    // Mode" open it with jock 01, source 01 and variance 10; `ChangeSatellite` (`Image91Click`)
    // takes the choice: the event manager gets its cart and title ("SAT01 01", "Start Sat R 010
    // Sat title"), and satellite mode starts now unless the new-event panel takes it.
    struct PickerChoice {
        std::string cart, title;
    };
    void openPicker();
    PickerChoice ChangeSatellite(int jock, int source, const std::string& variance);
    bool pickerShown() const { return pickerShown_; }
    // The hints of the picker's lists (the mouse over a line, or its click).
    void hintJock(int jock);
    void hintSource(int source);
    void hintVariance(int minutes);

    bool satSwitcherOn() const { return satSwitcherOn_; }
    // A ball game gave the air back: the satellite source is no longer taken as on air.
    void clearSwitcherFlag() { satSwitcherOn_ = false; }
    int satSourceSent() const { return satSourceSent_; }
    bool askPending() const { return askPending_; }
    bool askDeclined() const { return askDeclined_; }
    const SatelliteStatus& status() const { return status_; }

private:
    void switchOff();
    void answerSwitcherQuestion();
    void showStatus(const SatelliteSetting& s, SatelliteStatus::Indicator indicator);

    SatelliteSettings& settings_;
    SatelliteAir& air_;
    SatellitePickerTarget& picker_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    platform::TimerService& timers_;
    // The question's own step, after the tick that raised it.
    std::unique_ptr<platform::Timer> askTimer_;
    SatelliteView noView_;
    SatelliteView* view_ = &noView_;
    bool satSwitcherOn_ = false;
    int satSourceSent_ = 0;
    std::string lastAirHourType_;
    bool askPending_ = false;
    bool askDeclined_ = false;
    int blinkTicks_ = 0;
    bool blinkLit_ = false;
    bool pickerShown_ = false;
    SatelliteStatus status_;
    // The status as the view last showed it: the tick shows it again only when it changed.
    std::optional<SatelliteStatus> shownStatus_;
    // What the status shown was made of: its texts are made again only when this changed.
    std::tuple<SatelliteStatus::Indicator, bool, SatelliteSetting, bool> shownFrom_{};
};

} // namespace kestrane::automation

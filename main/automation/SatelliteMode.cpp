#include "main/automation/SatelliteMode.h"

#include "common/CorvexFraming.h"
#include "platform/Text.h"

namespace kestrane::automation {
namespace {

// The indicator text blinks every 21 ticks in play-list satellite mode.
constexpr int kBlinkTicks = 21;

} // namespace

SatelliteMode::SatelliteMode(SatelliteSettings& settings, SatelliteAir& air,
                             SatellitePickerTarget& picker, links::EventLog& log,
                             platform::Dialogs& dialogs, platform::TimerService& timers)
    : settings_(settings), air_(air), picker_(picker), log_(log), dialogs_(dialogs),
      timers_(timers) {
    askTimer_ = timers_.createTimer("satelliteQuestion", 1, [this] { answerSwitcherQuestion(); });
}

void SatelliteMode::switchOff() {
    // Only a change reaches the switcher: the link would otherwise repeat the call letters.
    if (air_.programSource() != 0)
        air_.setProgramSource(0);
    air_.clearMidEventSource();
}

void SatelliteMode::DisplaySatData_New() {
    // The long-form recorder's play-event request is not kept by this station: its recorder
    // replays no closure events, so there is nothing to clear here.
    using Indicator = SatelliteStatus::Indicator;
    Indicator indicator = Indicator::Off;
    const SatelliteSetting s = settings_.current();
    if (!air_.playerPlaysLibraryCart()) {
        if (air_.automationOn()) {
            askDeclined_ = false;
            if (!air_.sourceEventHoldsSwitcher() && !air_.gameOwnsSwitcher()) {
                const bool bothMuted = air_.playerInputMuted(1) && air_.playerInputMuted(2);
                if (!s.active) {
                    if (satSwitcherOn_) {
                        satSwitcherOn_ = false;
                        if (!bothMuted && air_.programSource() == satSourceSent_)
                            switchOff();
                    }
                } else if (air_.localEventDue()) {
                    indicator = Indicator::LocalBreak;
                    satSwitcherOn_ = false;
                    if (!bothMuted)
                        switchOff();
                } else {
                    indicator = Indicator::OnAir;
                    satSwitcherOn_ = true;
                    satSourceSent_ = s.channel;
                    if (air_.programSource() != s.channel)
                        air_.setProgramSource(s.channel);
                }
            }
        } else if (satSwitcherOn_ && !askPending_ && !askDeclined_ &&
                   air_.programSource() == satSourceSent_) {
            // Asked on its own step: an unattended station's tick never waits for an answer.
            askPending_ = true;
            askTimer_->setEnabled(true);
        }
    }

    // Leaving a satellite hour ends satellite mode, unless the play list started it.
    const std::string type = air_.hourType();
    if (!s.playlistMode && type != "S" && lastAirHourType_ == "S") {
        settings_.endSatellite();
        if (air_.programSource() == s.channel) {
            satSwitcherOn_ = false;
            if (!air_.sourceEventHoldsSwitcher())
                switchOff();
        }
    }
    lastAirHourType_ = type;
    showStatus(settings_.current(), indicator);
}

void SatelliteMode::answerSwitcherQuestion() {
    askTimer_->setEnabled(false);
    const bool yes = dialogs_.ask(kSwitcherQuestion);
    askPending_ = false;
    if (yes) {
        satSwitcherOn_ = false;
        switchOff();
    } else {
        askDeclined_ = true; // not asked again until automation has run
    }
}

void SatelliteMode::showStatus(const SatelliteSetting& s, SatelliteStatus::Indicator indicator) {
    auto& st = status_;
    st.indicator = indicator;
    if (s.playlistMode) {
        if (++blinkTicks_ >= kBlinkTicks) {
            blinkTicks_ = 0;
            blinkLit_ = !blinkLit_;
        }
    } else {
        blinkTicks_ = 0;
        blinkLit_ = false;
    }
    st.textLit = blinkLit_;
    // Ten ticks a second: the texts follow the setting, the indicator, the blink and the
    // switcher alone, and are made again only when one of them changed.
    const auto from = std::make_tuple(indicator, blinkLit_, s, satSwitcherOn_);
    if (shownStatus_ && from == shownFrom_)
        return;
    shownFrom_ = from;
    st.source = std::to_string(s.channel);
    st.jock = std::to_string(s.jock);
    st.variance = std::to_string(s.durationSec) + " seconds";
    st.order = s.orderMode == 1 ? "Random" : s.orderMode == 0 ? "Sequential" : "Not set";
    st.mode = s.active ? "Satellite Mode: Active" : "Satellite Mode: NOT Active";
    st.switcher = !s.active        ? "Switcher: NOT Active"
                  : satSwitcherOn_ ? "Switcher: ON"
                                   : "Switcher: OFF, Sat break on";
    st.small = s.active ? "SAT ON" : "SAT OFF";
    if (shownStatus_ == st)
        return;
    shownStatus_ = st;
    view_->showStatus(st);
}

void SatelliteMode::StartSatellite() {
    // The event has set the play list's satellite settings; the next tick acts on them.
    showStatus(settings_.current(), status_.indicator);
}

void SatelliteMode::StopSatellite() {
    settings_.endSatellite();
    showStatus(settings_.current(), status_.indicator);
}

void SatelliteMode::openPicker() {
    pickerShown_ = true;
    view_->showPicker(true, 1, 1, 10);
}

SatelliteMode::PickerChoice SatelliteMode::ChangeSatellite(int jock, int source,
                                                           const std::string& variance) {
    // The layout the play list's "SAT" event reads: source and jock in the cart, the order at
    // character 11 of the title and the minutes at 13-15.
    PickerChoice choice{"SAT" + common::corvex::twoFigures(source) + " " +
                            common::corvex::twoFigures(jock),
                        "Start Sat R 0" + variance + " Sat title"};
    picker_.placeInEventManager(choice.cart, choice.title);
    const auto minutes = platform::parseWholeNumber(variance);
    if (!picker_.newEventPanelTakesChoice()) {
        const int seconds = !minutes ? 300 : *minutes == 0 ? 86400 : *minutes * 60;
        settings_.startByHand(source, jock, seconds);
        log_.UpdateEventLog("4", "STTSAT", "Manual Start Satellite", "All",
                            "Satellite automation was manually started for channel " +
                                common::corvex::twoFigures(source));
    }
    picker_.placeInAirSchedule(jock, source, variance);
    pickerShown_ = false;
    view_->showPicker(false, jock, source, minutes.value_or(0));
    showStatus(settings_.current(), status_.indicator);
    return choice;
}

void SatelliteMode::hintJock(int jock) {
    view_->showPickerHint("Sat Jock: " + common::corvex::twoFigures(jock) + " ( " +
                          picker_.jockName(jock) + " )");
}

void SatelliteMode::hintSource(int source) {
    view_->showPickerHint("Sat Source: " + common::corvex::twoFigures(source) + " ( " +
                          picker_.sourceName(source) + " )");
}

void SatelliteMode::hintVariance(int minutes) {
    view_->showPickerHint("Sat Variance: " + common::corvex::twoFigures(minutes) + " minute(s)");
}

} // namespace kestrane::automation

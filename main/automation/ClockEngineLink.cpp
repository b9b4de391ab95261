/*
 * Joins the automation engine and the clock side in both directions. Towards the engine, the
 * link's methods forward each call straight to the engine's fields and methods and keep no
 * playback state of their own; pitch alone goes through two functions filled in from outside.
 * Towards the clock side, connectClock fills the engine's hooks with small lambdas, so the engine
 * reaches hour loads, timed events and the time of day without calling those classes by name. The
 * hooks must be filled before the engine relies on them.
 */
#include "main/automation/ClockEngineLink.h"

#include "main/automation/AutomationEngine.h"
#include "main/automation/ClockTimers.h"
#include "main/automation/HourLoader.h"
#include "main/automation/PlayerTimers.h"
#include "main/automation/TimedEvents.h"
#include "main/schedules/AirSchedule.h"

namespace kestrane::automation {

namespace {
// Player numbers start at 1 and index the engine's array directly. Any number other than 2 counts
// as player 1, so at(0) and at(7) both give 1, and a setter called with such a number changes
// player 1.
std::size_t at(int player) {
    return static_cast<std::size_t>(player == 2 ? 2 : 1);
}
} // namespace

// Hands out the engine's own deck times by reference, so a change made through it is at once what
// the engine sees.
playback::DeckTimes& ClockEngineLink::decks() {
    return engine_.decks;
}
void ClockEngineLink::setAutomationMode(bool on) {
    engine_.automationMode = on;
}
bool ClockEngineLink::automationMode() const {
    return engine_.automationMode;
}
bool ClockEngineLink::playerTimerRunning(int player) const {
    return engine_.timers().enabled(player);
}
bool ClockEngineLink::cuedIsFloating(int player) const {
    return engine_.players[at(player)].isFloating;
}
bool ClockEngineLink::deckGoNext(int player) const {
    return engine_.players[at(player)].deckGoNext;
}
bool ClockEngineLink::floatingPlayPressed() const {
    return engine_.floatingPlayPressed;
}
void ClockEngineLink::setFloatingPlayPressed(bool pressed) {
    engine_.floatingPlayPressed = pressed;
}
bool ClockEngineLink::audioOn(int player) const {
    return engine_.players[at(player)].audioOn;
}
std::int32_t ClockEngineLink::introLeftTenths(int player) const {
    return engine_.players[at(player)].introLeftTenths;
}
std::int32_t ClockEngineLink::runtimeTenths(int player) const {
    return engine_.players[at(player)].runtimeTenths;
}
void ClockEngineLink::setRuntimeTenths(int player, std::int32_t tenths) {
    engine_.players[at(player)].runtimeTenths = tenths;
}
// The two pitch functions are independent: with only setPitch filled, a setting is applied but
// this still reads 0.
double ClockEngineLink::pitchPercent(int player) const {
    return pitch ? pitch(player) : 0.0;
}
void ClockEngineLink::setPitchPercent(int player, double percent) {
    if (setPitch)
        setPitch(player, percent);
}
bool ClockEngineLink::loadCartBusy() const {
    return engine_.loadCartBusy;
}
bool ClockEngineLink::takeSlotBusy() const {
    return engine_.takeSlotBusy;
}
void ClockEngineLink::PlayAutoEvent(int player) {
    engine_.PlayAutoEvent(player);
}
bool ClockEngineLink::SetupAutomation() {
    return engine_.SetupAutomation(false);
}
void ClockEngineLink::StartAutomationNew(bool manual) {
    engine_.StartAutomationNew(manual);
}
void ClockEngineLink::StopAutomation(bool manual) {
    engine_.StopAutomation(manual);
}
int ClockEngineLink::eventsPutBack() const {
    return engine_.eventsPutBack;
}
void ClockEngineLink::RestartStartAutomation() {
    engine_.RestartStartAutomation();
}

// The lambdas hold references, so every object passed in must outlive the last call of a hook or
// of the clock's task.
void connectClock(AutomationEngine& engine, HourLoader& loader, TimedEvents& timedEvents,
                  ClockTimers& clock, const schedules::AirSchedule& air, const SystemTime& time) {
    engine.hooks.loadCurrentHour = [&loader](HourLoad how) {
        switch (how) {
        case HourLoad::AsStored:
            loader.Load_KN4_Sched();
            break;
        case HourLoad::FromCurrentTime:
            loader.Load_KN4_Sched2011("CURRENT");
            break;
        case HourLoad::FromStartOfHour:
            loader.Load_KN4_Sched2011("START");
            break;
        }
        // Success is judged by the play list after the load, not by the load call: a schedule
        // number of 0 or less reports failure.
        return loader.playList().Schedulenumber() > 0;
    };
    engine.hooks.airSchedHourType = [&air] { return air.airSchedHourType; };
    // Until the system-time timer has run, the engine reads the clock itself.
    engine.hooks.sysTenths = [&time, &clock, &engine]() -> std::int32_t {
        if (clock.sysTimerRunning())
            return time.sysTenths;
        // Tenths since midnight, the scale of time.sysTenths: 10:00:05.3 is 360053.
        return engine.clock().localTime().tenthsOfDay();
    };
    engine.hooks.timedEventTimer = [&timedEvents](bool on) { timedEvents.setTimerEnabled(on); };
    engine.hooks.Schedule_Pitch_Adjust = [&timedEvents](int player) {
        timedEvents.Schedule_Pitch_Adjust(player);
    };
    engine.hooks.AutosizeFloatingBreak = [&timedEvents] { timedEvents.AutosizeFloatingBreak(); };
    engine.hooks.FoundFloatingBreak = [&timedEvents] { return timedEvents.FoundFloatingBreak(); };
    engine.hooks.ClearFloatingBreak2 = [&timedEvents] { timedEvents.ClearFloatingBreak2(); };
    engine.hooks.automationAnimation = [&clock](bool on) { clock.setAnimationEnabled(on); };
    clock.tasks.TestDelayStopAutomation = [&engine] { engine.TestDelayStopAutomation(); };
}

} // namespace kestrane::automation

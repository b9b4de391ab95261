#pragma once

#include "main/automation/EngineAccess.h"

#include <functional>

namespace kestrane::schedules {
class AirSchedule;
}

namespace kestrane::automation {

class AutomationEngine;
class ClockTimers;
class HourLoader;
class TimedEvents;
struct SystemTime;

// The automation engine as the clock timers, hour loads and timed events see it.
class ClockEngineLink final : public EngineAccess {
public:
    explicit ClockEngineLink(AutomationEngine& engine) : engine_(engine) {}

    // The pitch stage of a player's chain on the audio-engine window, in percent. Unfilled:
    // the stage reads 0 and a setting is not applied (the time fit then only shortens or
    // lengthens the runtime the start times count with).
    std::function<double(int player)> pitch;
    std::function<void(int player, double percent)> setPitch;

    playback::DeckTimes& decks() override;
    void setAutomationMode(bool on) override;
    bool automationMode() const override;
    bool playerTimerRunning(int player) const override;
    bool cuedIsFloating(int player) const override;
    bool deckGoNext(int player) const override;
    bool floatingPlayPressed() const override;
    void setFloatingPlayPressed(bool pressed) override;
    bool audioOn(int player) const override;
    std::int32_t introLeftTenths(int player) const override;
    std::int32_t runtimeTenths(int player) const override;
    void setRuntimeTenths(int player, std::int32_t tenths) override;
    double pitchPercent(int player) const override;
    void setPitchPercent(int player, double percent) override;
    bool loadCartBusy() const override;
    bool takeSlotBusy() const override;
    void PlayAutoEvent(int player) override;
    bool SetupAutomation() override;
    void StartAutomationNew(bool manual) override;
    void StopAutomation(bool manual) override;
    int eventsPutBack() const override;
    void RestartStartAutomation() override;

private:
    AutomationEngine& engine_;
};

// Connects the engine's hooks to the clock side: the hour loads at automation start, the
// air-schedule type, the time of day, the timed-event timer, the floating-break work, the time
// fit and the animation; and the main clock's deferred-stop task to the engine.
void connectClock(AutomationEngine& engine, HourLoader& loader, TimedEvents& timedEvents,
                  ClockTimers& clock, const schedules::AirSchedule& air, const SystemTime& time);

} // namespace kestrane::automation

#pragma once

#include "main/playback/StartTimes.h"

#include <cstdint>

namespace kestrane::automation {

// What the clock timers, the hour loads and the timed events read and do of the automation
// engine (the two automation players, their cue variables and the start and stop of
// automation). The automation engine implements it.
class EngineAccess {
public:
    virtual ~EngineAccess() = default;

    // Cue and play variables of Play 1 and Play 2 (shared with the start-time pass).
    virtual playback::DeckTimes& decks() = 0;
    bool automationOn() { return decks().automationOn; }
    // `automationMode`: automation selected (stays set while paused at a manual break).
    virtual void setAutomationMode(bool on) = 0;
    virtual bool automationMode() const = 0;

    // `tmrPlay1`, `tmrPlay2` (and 3) run: the player plays or counts down.
    virtual bool playerTimerRunning(int player) const = 0;
    // The timer of any of the three players runs.
    bool anyPlayerTimerRunning() const {
        return playerTimerRunning(1) || playerTimerRunning(2) || playerTimerRunning(3);
    }
    // The cued event of Play 1 or 2 is a floating break (`LoadScheduleP1isFloating`).
    virtual bool cuedIsFloating(int player) const = 0;
    // `DeckGoNext1`, `DeckGoNext2`: the cued event is to start at once.
    virtual bool deckGoNext(int player) const = 0;
    // `floatingPlayPressed`: the operator pressed PLAY for a waiting floating break.
    virtual bool floatingPlayPressed() const = 0;
    virtual void setFloatingPlayPressed(bool pressed) = 0;
    // A play-list library audio file plays in Play 1 or 2 (`player1AudioOn`).
    virtual bool audioOn(int player) const = 0;
    // The intro count-down of Play 1 or 2 (`player1IntroLeftTenths`).
    virtual std::int32_t introLeftTenths(int player) const = 0;
    // `player1RuntimeTenths`: what the playing event still has to run, as the fit sees it.
    virtual std::int32_t runtimeTenths(int player) const = 0;
    virtual void setRuntimeTenths(int player, std::int32_t tenths) = 0;
    // The pitch stage of the player's chain, in percent.
    virtual double pitchPercent(int player) const = 0;
    virtual void setPitchPercent(int player, double percent) = 0;
    // Busy flags of a take in progress (`loadCartBusy`, `takeSlotBusy`).
    virtual bool loadCartBusy() const = 0;
    virtual bool takeSlotBusy() const = 0;

    // `PlayAutoEvent`: starts the event cued in the player.
    virtual void PlayAutoEvent(int player) = 0;
    // The output's render thread starts the player's cued cart in a moment, at its sample: the
    // start is left to it (PlayAutoEvent follows on a later tick).
    virtual bool startComing(int player) const = 0;
    // A player with nothing cued or playing takes the next event of the list while the other
    // one plays, so that the event on the air hands over to it at its end.
    virtual void takeIntoFreePlayer() = 0;
    // `SetupAutomation` without questions, for a start by the clock: true when automation may
    // start (automation running already is left running and answers false).
    virtual bool clockMayStartAutomation() = 0;
    virtual void StartAutomationNew(bool manual) = 0;
    // Stops automation; the cued events go back to the head of the play list.
    virtual void StopAutomation(bool manual) = 0;
    // How many cued events the last stop put back (`eventsPutBack`).
    virtual int eventsPutBack() const = 0;
    virtual void RestartStartAutomation() = 0;
};

} // namespace kestrane::automation

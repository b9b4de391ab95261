// When the station is idle for the main clock: none of the tasks the shell's subsystems run on
// it counts ticks or follows something that moves. The clock then looks again at the next
// second only (ClockTimers); whatever is not built in this station counts as idle.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {

bool StationProgram::upkeepIdle() const {
    if (unitLink && !unitLink->tickIdle())
        return false; // the link counts its keep-alive and search ticks
    if (levels && (levels->fading(1) || levels->fading(2) || levels->fadePanelShown()))
        return false;
    if (engine && (engine->stopAutomationRequested() || engine->waitingToStopShown()))
        return false;
    if (signalGenerator &&
        (signalGenerator->readout().sweepRunning || signalGenerator->readout().shown))
        return false;
    if (testScreen && (testScreen->shown() || testScreen->testPanelDragging()))
        return false;
    if (demo && demo->playing())
        return false;
    if (upkeep && upkeep->panelShown())
        return false; // the CPU read-out counts its ticks
    if (soundCards && !soundCards->tickIdle())
        return false;
    if (randomPlayer && randomPlayer->on())
        return false;
    if (songService && !songService->waitingRequest().empty())
        return false;
    if (voiceTracks && voiceTracks->recording())
        return false;
    if (ballGames && (ballGames->ballGameOn() || ballGames->breakWait() ||
                      ballGames->outputCloseRequest() || ballGames->timerOn()))
        return false;
    if (mainScreen && mainScreen->hints().counting())
        return false;
    if (audioEngine && audioEngine->windowShown())
        return false; // the engine window's labels follow the decks as they are set
    return true;
}

} // namespace kestrane::shell

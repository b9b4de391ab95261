/*
 * Turns the screen's buttons into calls on the game list, the players and the logic outputs. Log
 * lines carry the local time, and the view gets the whole log again after each change.
 */
#include "main/automation/SatellitePlayer.h"

#include "common/TimeText.h"

namespace kestrane::automation {

SatellitePlayer::SatellitePlayer(GamePlayers& players, LogicPulses& pulses, GameListTimer& gameList,
                                 const platform::Clock& clock)
    : players_(players), pulses_(pulses), gameList_(gameList), clock_(clock) {}

void SatellitePlayer::addLine(const std::string& what) {
    log_.push_back(common::pcLongTime(clock_.localTime()) + " : " + what);
    view_->showLog(log_);
}

void SatellitePlayer::play() {
    log_.clear();
    view_->showLog(log_);
    gameList_.startGameList();
}

void SatellitePlayer::stop() {
    gameList_.stopGameList();
    // The list is stopped before the players are emptied, so its timer does not keep running over
    // emptied players.
    for (int input = 0; input < GamePlayers::kPlayers; ++input)
        players_.muteAndEmpty(input);
}

void SatellitePlayer::startManualBreak() {
    // Whatever the network plays ends a second from now; the station hears the break's cue on
    // output 1.
    for (int input = 0; input < GamePlayers::kPlayers; ++input)
        if (!players_.inputMuted(input))
            players_.seekBeforeEnd(input, 1000);
    simBreakOn_ = true;
    breakStart_ = common::pcLongTime(clock_.localTime());
    addLine("Manual break started");
    pulses_.pulseOutput(1);
}

void SatellitePlayer::stopManualBreak() {
    addLine("Manual break Stop");
}

void SatellitePlayer::nextSong() {
    // Inputs 0 and 1 only: the third player keeps its place.
    for (int input = 0; input < 2; ++input)
        if (players_.playing(input))
            players_.seekBeforeEnd(input, 10000);
}

void SatellitePlayer::pulseCue(int button) {
    if (button < 0 || button > 4)
        return;
    // Output 1 is the manual break's cue, so the buttons start at 2: button 3 ("L3") pulses output
    // 5.
    pulses_.pulseOutput(button + 2);
}

} // namespace kestrane::automation

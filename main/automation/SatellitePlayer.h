#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrane::automation {

// The main window's own players: the three decks of the game chain (inputs 0..2), on which the
// Satellite Player screen and ball games play.
class GamePlayers {
public:
    virtual ~GamePlayers() = default;
    static constexpr int kPlayers = 3;
    // The player's mixer input is closed (it is heard only while open).
    virtual bool inputMuted(int input) const = 0;
    // The player holds a file that has not ended.
    virtual bool playing(int input) const = 0;
    // The player jumps to `msBeforeEnd` before its file's end.
    virtual void seekBeforeEnd(int input, std::int64_t msBeforeEnd) = 0;
    // The player's input closed and its file released.
    virtual void muteAndEmpty(int input) = 0;
};

// The interface unit's logic outputs as the Satellite Player screen pulses them.
class LogicPulses {
public:
    virtual ~LogicPulses() = default;
    // `PulseOutputLogic`: output n (1..8) on for a moment.
    virtual void pulseOutput(int output) = 0;
};

// The game list's timer: the Satellite Player screen plays the game list through it.
class GameListTimer {
public:
    virtual ~GameListTimer() = default;
    virtual void startGameList() = 0;
    virtual void stopGameList() = 0;
};

class SatellitePlayerView {
public:
    virtual ~SatellitePlayerView() = default;
    // The screen's log list, oldest line first.
    virtual void showLog(const std::vector<std::string>& /*lines*/) {}
};

// The "Satellite Player" screen: a test bench that imitates a satellite network on the
// station's own players. "Play" runs the game list, "Stop" silences the players, the manual
// break cuts the players short and cues the station through logic output 1, and "ID", "L1" ..
// "L4" pulse outputs 2 to 6, which imitate a receiver's cues when wired back to the unit.
class SatellitePlayer {
public:
    SatellitePlayer(GamePlayers& players, LogicPulses& pulses, GameListTimer& gameList,
                    const platform::Clock& clock);

    void attachView(SatellitePlayerView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    void play();               // Panel69Click
    void stop();               // Panel70Click
    void startManualBreak();   // Button49Click
    void stopManualBreak();    // Button35Click
    void nextSong();           // Button34Click: playing players 10 s before their end
    void pulseCue(int button); // Button50Click .. Button54Click: 0 "ID", 1..4 "L1".."L4"

    bool simBreakOn() const { return simBreakOn_; } // satSimBreakOn
    // When the last manual break started (local time), empty before the first.
    const std::string& breakStart() const { return breakStart_; }
    const std::vector<std::string>& log() const { return log_; }

    static constexpr const char* kCueCaptions[] = {"ID", "L1", "L2", "L3", "L4"};

private:
    void addLine(const std::string& what);

    GamePlayers& players_;
    LogicPulses& pulses_;
    GameListTimer& gameList_;
    const platform::Clock& clock_;
    SatellitePlayerView noView_;
    SatellitePlayerView* view_ = &noView_;
    bool simBreakOn_ = false;
    std::string breakStart_;
    std::vector<std::string> log_;
};

} // namespace kestrane::automation

#pragma once

#include "main/links/EventLog.h"

#include <string>

// What the interface unit's contact closures make the station do (`RespondToClosures`): a
// closure is the text of its bank digit and input digit ("37"). Banks 1 to F (the full-service
// satellite channels) carry a channel's break, liners and record start; the banks above F up to
// 6 carry two inputs for each further channel; bank 7 carries the station's general inputs
// (record start, next event, time sync, satellite break, live break, mute, un-mute). A bank
// may also be the ball game's, whose inputs drive the game.
//
// Each action belongs to the part of the station that carries it out; the closures reach them
// through the ports below.
namespace kestrane::links {

// The automation engine's share: the satellite break, the next event, the live break.
class ClosureAutomation {
public:
    virtual ~ClosureAutomation() = default;
    virtual void StartBreak() = 0;
    virtual void GoToNextEvent() = 0;
    virtual void LivePlay() = 0;
};

// The satellite hour that is running, if any.
class SatelliteHour {
public:
    virtual ~SatelliteHour() = default;
    // `satActive`
    virtual bool satActive() const = 0;
    // `satChannel` (P): the satellite channel of the running hour; 0 for none.
    virtual int satChannel() const = 0;
};

// The recorders: the timed recorder's channel and state, the long-form recorder's closure
// events.
class ClosureRecorder {
public:
    virtual ~ClosureRecorder() = default;
    // `recordChannel` (R): the switcher channel of the timed recorder; 0 for none.
    virtual int recordChannel() const = 0;
    // `recordEventRequest`: the long-form recorder records closure events.
    virtual bool recordEventRequest() const = 0;
    // `playEventRequest`: the long-form recorder replays a recording with its closure events.
    virtual bool playEventRequest() const = 0;
    // `recorderBusy`: a timed record waits for its start closure.
    virtual bool recorderBusy() const = 0;
    virtual void StartRecord() = 0;
    // `ProcessLongTR`: a closure event handed to the long-form recorder ("Record Event" and the
    // command it stands for: "StartBreak()", "PlayLiner(n)" or empty).
    virtual void ProcessLongTR(const std::string& kind, const std::string& command) = 0;
};

// Ball-game mode: what the switcher and the closures read of it, and the game buttons a game
// closure performs.
class BallGame {
public:
    virtual ~BallGame() = default;
    virtual bool gameModeA() const = 0; // ball-game mode on
    virtual bool gameModeB() const = 0; // its delayed variant
    // `gameChannel` (G): the game's source; 0 for none.
    virtual int gameChannel() const = 0;
    // The program-source picker chose the game's source.
    virtual void setGameChannel(int source) = 0;
    // A game closure may start game mode.
    virtual bool gameClosuresOn() const = 0;
    // `gameLinerHold`: a liner of the game plays; the program switcher is held off.
    virtual bool gameLinerHold() const = 0;
    // The game players (inputs 1 and 2 of the main window's own mixer) have finished.
    virtual bool gamePlayersFinished() const = 0;
    // Game mode entered from its start closure: the mode set, the program switcher on the game
    // source, the game panel in front, the log line, the game START button.
    virtual void startGameFromClosure() = 0;
    virtual void gameBreakButton() = 0;       // the game BREAK button
    virtual void autoButtonFromClosure() = 0; // the main AUTO button, as a closure presses it
    virtual void gameButtonFromClosure() = 0; // the GAME special-event button, likewise
    // The game-stop request, with the game panel hidden or not.
    virtual void stopGameFromClosure(bool hidePanel) = 0;
};

// Liners (`PlayLiner`), the program mute (`MutePlayList`) and the time mark (`TimeSync`).
class LinerPlayer {
public:
    virtual ~LinerPlayer() = default;
    virtual void PlayLiner(int liner) = 0;
};
class ProgramMute {
public:
    virtual ~ProgramMute() = default;
    virtual void MutePlayList(bool on) = 0;
};
class TimeMark {
public:
    virtual ~TimeMark() = default;
    virtual void TimeSync() = 0;
};

struct ClosurePorts {
    ClosureAutomation& automation;
    SatelliteHour& satellite;
    ClosureRecorder& recorder;
    BallGame& game;
    LinerPlayer& liners;
    ProgramMute& mute;
    TimeMark& timeMark;
};

// Options the closures read, set at power-up.
struct ClosureSettings {
    // F: the satellite channels that own a whole bank ("Full Service Sat Channels.txt", 3..6).
    int fullServiceSatChannels = 6;
    // Test mode ("Test On"): every closure is logged.
    bool testOn = false;
};

// What the closures show: the status line.
class ClosureView {
public:
    virtual ~ClosureView() = default;
    virtual void showHint(const std::string& /*text*/) {} // hintText
};

class ClosureActions {
public:
    ClosureActions(ClosurePorts ports, EventLog& log) : ports_(ports), log_(log) {}

    void attachView(ClosureView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }
    ClosureSettings settings;

    // `RespondToClosures`: the actions of closure `closure` (bank digit, input digit; a
    // character that is not a digit counts as 0), in the order of the rules, then the report.
    void RespondToClosures(const std::string& closure);

private:
    // Rules 1 to 5; each may add to or replace the label.
    void gameBank(int bank, int input, std::string& label);
    void fullServiceBank(int bank, int input, std::string& label);
    void sharedBank(int bank, int input, std::string& label);
    void channel16(int bank, int input, std::string& label);
    void generalBank(int input, std::string& label);
    // Satellite actions may run: no replay of recorded events, a satellite hour, and no game
    // that holds the air.
    bool satelliteActionsAllowed() const;

    ClosurePorts ports_;
    EventLog& log_;
    ClosureView defaultView_;
    ClosureView* view_ = &defaultView_;
};

} // namespace kestrane::links

#pragma once

#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Liveness.h"

#include <filesystem>
#include <functional>
#include <random>
#include <string>

// Liners: short announcements recorded per announcer ("jock") of a satellite or network
// program, played on request while satellite mode or ball-game mode is on. A request (0 the
// station ID, n liner n) picks a random file inside its dates from the jock's liner folder and
// plays it over the program output (satellite mode) or over the game chain (ball-game mode).
namespace kestrane::playback {

// The modes a liner plays in and the jock whose folder it comes from.
class LinerModes {
public:
    virtual ~LinerModes() = default;
    virtual bool satActive() const = 0;  // satellite mode
    virtual bool gameModeA() const = 0;  // ball-game mode
    virtual bool gameModeB() const = 0;  // its delayed variant: liners go over the program
    virtual int jock() const = 0;        // the satellite jock (`satSetting2`)
    virtual int gameChannel() const = 0; // the game's switcher source
};

// Where a liner plays: the program chain's deck 3 (mixer input 2) and the game chain's deck on
// its mixer input 2. `play...` opens the file with its end `playShortMs` before the file's end,
// opens the input and starts the chain's output when it is not running; false on any failure.
class LinerAudio {
public:
    // Whether the liner's file opened, heard when its deck's worker has opened it.
    using Opened = std::function<void(bool opened)>;
    virtual ~LinerAudio() = default;
    // The file given to the deck and its input opened; false when the output did not start.
    virtual bool playOnProgram(const std::string& path, int playShortMs, Opened opened) = 0;
    virtual bool programLinerPlaying() const = 0;
    // The deck closed and its mixer input restored.
    virtual void closeProgramLiner() = 0;
    virtual bool playOnGameChain(const std::string& path, int playShortMs, Opened opened) = 0;
    virtual bool gameLinerPlaying() const = 0;
    virtual void closeGameLiner() = 0;
};

// The program switcher as a game ID turns it off and the clean-up returns it.
class LinerSwitcher {
public:
    virtual ~LinerSwitcher() = default;
    virtual void SetPgmSwitcher(int source) = 0;
};

// A formatted cart file name's start and kill dates allow it to play on day `today` (days
// since 30 December 1899). A name that is not in the format, or a date that does not convert,
// allows it.
bool LinerStartKillDateIsGood(const std::filesystem::path& file, int today);

class Liners {
public:
    Liners(LinerModes& modes, LinerAudio& audio, LinerSwitcher& switcher, links::EventLog& log,
           const platform::Clock& clock, std::mt19937& random, std::filesystem::path rootDir);

    // The play-short delay cut from a liner's end (ms).
    int playShortAgain = 10;

    // `PlayLinerFromTimer`: liner n (0 the ID) plays now; the clock calls it for a pending
    // request once no take is busy. Outside both modes the request is dropped.
    void PlayLinerFromTimer(int n);
    // The folder liner n of the current jock comes from.
    std::filesystem::path folderOf(int n) const;

    // A liner plays (the clock's clean-up runs every 15 ticks meanwhile).
    bool linerActive() const { return linerPlaying_ || gameLinerPlaying_; }
    bool linerPlaying() const { return linerPlaying_; }
    bool gameLinerPlaying() const { return gameLinerPlaying_; }
    // A game ID turned the program switcher off.
    bool gameIdPlaying() const { return gameId_; }
    // The clean-up: a liner that ended has its deck closed; after a game ID the switcher
    // returns to the game's source.
    void cleanUp();

private:
    void log(const std::string& code, const std::string& title, const std::string& message);

    LinerModes& modes_;
    LinerAudio& audio_;
    LinerSwitcher& switcher_;
    links::EventLog& log_;
    const platform::Clock& clock_;
    std::mt19937& random_;
    std::filesystem::path rootDir_;
    bool linerPlaying_ = false;
    bool gameLinerPlaying_ = false;
    bool gameId_ = false;
    // Last: the opens' continuations do nothing once the liners are gone.
    platform::Liveness alive_;
};

} // namespace kestrane::playback

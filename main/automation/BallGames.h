#pragma once

#include "main/automation/GameList.h"
#include "main/automation/NonLibraryEvents.h"
#include "main/automation/SatellitePlayer.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::automation {

// The game chain's decks as a game list plays on them: players 1 and 2 are inputs 0 and 1, the
// third (input 2) is muted and emptied with them (through `GamePlayers`).
class GameAudio {
public:
    virtual ~GameAudio() = default;
    // Loads the file with its play end `playShortMs` before its length, starts it from 0, opens
    // the input and starts the game output when it is not running.
    virtual bool playFile(int input, const std::string& path, int playShortMs) = 0;
    // The file given is still being opened (off the window thread): its length is not known,
    // and whether it plays at all. Once it has opened, a file that did not open does not play.
    virtual bool opening(int /*input*/) const { return false; }
    virtual std::int64_t lengthMs(int input) const = 0;
    virtual std::int64_t positionMs(int input) const = 0;
    virtual void setVolume(int input, int volume) = 0;
    // The game output device closed.
    virtual bool closeOutput() = 0;
};

// What a game reads of and does to the rest of the station; "Add" takes the library picker's
// line picked last.
class GameAir : public GameCartPicker {
public:
    virtual ~GameAir() = default;
    // The automation's master volume (0 while a game holds the air, 16384 after).
    virtual bool setAutomationVolume(int volume) = 0;
    // `SetPgmSwitcher`(n).
    virtual void setProgramSource(int source) = 0;
    // The source in progress back on the switcher, a source event that started meanwhile
    // taken up, the satellite switcher flag cleared.
    virtual void returnSwitcherToProgram() = 0;
    // `SelectGameSource`: the program-source picker titled "Game Source"; its choice becomes
    // the game's source.
    virtual void chooseGameSource() = 0;
    // The library file of a cart number; empty when there is none.
    virtual std::string cartFile(const std::string& cart) const = 0;
    // The clock runs "playnext" five ticks later / closes the game output thirty ticks later.
    virtual void requestBreakResume() = 0;
    virtual void requestOutputClose() = 0;
};

struct BallGameSettings {
    int minGameOverlapMs = 0; // "Min Game Overlap.txt"
    int playShortAgain = 10;  // ms cut from every file's end
};

// What the game panel shows.
class BallGameView {
public:
    virtual ~BallGameView() = default;
    virtual void showList(const std::vector<std::string>& /*lines*/) {}
    virtual void selectLine(int /*index*/) {}
    virtual void showRemaining(const std::string& /*text*/) {} // mm:ss.t, or "Error"
    virtual void showPanel(bool /*shown*/) {}
};

// Ball-game mode: the switcher carries the game feed while the game list plays the station's
// breaks on the game chain's players 1 and 2; the automation plays on muted meanwhile. A game
// starts from a play-list source event that finds its game file, from a game closure in a game
// hour, by hand or as a double header, and ends at "END GAME", by the play list's "END GAME"
// event, by a closure or by hand.
class BallGames final : public BallGameState, public GameListTimer, private GameListView {
public:
    struct GameEnd;
    BallGames(GamePlayers& players, GameAudio& audio, GameAir& air, links::EventLog& log,
              platform::Dialogs& dialogs, const platform::Clock& clock,
              platform::TimerService& timers, std::filesystem::path dataRoot);
    ~BallGames() override;

    void attachView(BallGameView& view);
    void detachView() { view_ = &noView_; }
    BallGameSettings settings;

    static constexpr const char* kEmptyList =
        "The Game can not be started without events in the list";
    static constexpr const char* kStartQuestion =
        "Would you like to manually start Game automation now?";
    static constexpr const char* kExitDelayQuestion =
        "Would you like to exit Game delay mode and restart the Game?";
    static constexpr const char* kDelayQuestion =
        "Would you like to enter Game Delay mode and return to normal automation?";
    static constexpr const char* kNextNotActive =
        "This button is not active until the previous event has completed playing";

    // BallGameState.
    bool ballGameOn() const override { return gameModeA_; }
    bool ballGameDelayed() const override { return gameModeB_; }
    void EndGameEventInPlaylist() override;
    // GameListTimer: the Satellite Player's "Play" and "Stop" run the game list.
    void startGameList() override;
    void stopGameList() override;

    // The game-list engine on the game timer: "START", "PLAYNEXT" or "" for a tick.
    void PlayBallGame(const std::string& command);

    // The clocks' tasks.
    void startGameFromPlayList(const std::string& gameFileCart); // main clock, 2
    void resumeGameAfterBreak();                                 // main clock, 4
    void closeGameOutput();                                      // main clock, 6
    void SetPgmSwitcherForGames();                               // main clock, 19
    void EndGameWithClosure();                                   // system-time timer
    void TestForGameHour();                                      // system-time timer

    // The game panel and the main window's buttons.
    void GameStartbtnClick();
    void GamebreakbtnClick();
    void GameNextbtnClick();
    void GameStopbtnClick();
    void mainplaybtnClick();     // "AUTO": game delay mode
    void specialeventbtnClick(); // "GAME": start by hand or leave game delay mode
    void closePanel();
    // The game panel shown in front (a starting game, and "Special List Events" of the
    // directory's new-event panel).
    void showPanel();

    // Closures (the operator is asked nothing).
    void startGameFromClosure();
    void gameBreakFromClosure();
    void autoFromClosure();
    void gameFromClosure();

    bool StartNextgame();
    void ReturnToPgmInProcess();

    // The game list and its editing (the game panel's list: "Open" also makes the file the
    // running game's).
    const std::vector<std::string>& list() const { return list_.lines(); }
    GameList& gameList() { return list_; }
    bool loadGameFile(const std::string& name); // a file of "SpecialEvents"
    std::vector<std::string> gameFiles() const { return list_.files(); }
    // "Open": a game list of "SpecialEvents" chosen in the file dialog.
    void openGameListOnRequest();

    int gameChannel() const { return gameChannel_; }
    void setGameChannel(int source) { gameChannel_ = source; }
    bool gameClosuresOn() const { return gameClosuresOn_; }
    bool playersFinished() const;
    bool timerOn() const;
    int listIndex() const { return index_; }
    bool breakWait() const { return breakWait_; }
    const std::string& gameFilePath() const { return gameFilePath_; }
    bool outputCloseRequest() const { return outputCloseRequest_; }
    bool panelShown() const { return panelShown_; }
    const std::string& remaining() const { return remaining_; }

private:
    struct Item {
        std::string cart, file;
        int overlapMs = 0;
        int player = 0;
    };
    void startGame(int channel, const std::string& title, const std::string& message);
    void endGame(const GameEnd& end);
    void stopPlayers();
    void prepare();
    void startItem();
    void logStarted(const Item& item);
    void itemFailed(const Item& item);
    void setTimer(bool on);
    void log(const std::string& title, const std::string& message);
    std::filesystem::path folder() const { return list_.folder(); }
    // The game list's line at `index`; empty past its ends.
    std::string lineAt(int index) const;
    std::string stamp() const;
    // GameListView: the list's lines go to the game panel.
    void showList(const std::vector<std::string>& lines) override { view_->showList(lines); }

    GamePlayers& players_;
    GameAudio& audio_;
    GameAir& air_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    const platform::Clock& clock_;
    std::filesystem::path dataRoot_;
    std::unique_ptr<platform::Timer> timer_; // `fakesattimer`
    BallGameView noView_;
    BallGameView* view_ = &noView_;

    GameList list_;
    bool gameModeA_ = false, gameModeB_ = false;
    int gameChannel_ = 0;
    bool gameClosuresOn_ = false;
    std::string gameFilePath_;
    int index_ = 0;
    bool breakWait_ = false, endReached_ = false, outputCloseRequest_ = false;
    bool noQuestion_ = false;
    int endTicks_ = 0;
    std::optional<Item> running_, prepared_;
    std::optional<Item> opening_; // started, its file still opening

    std::optional<std::int64_t> lastClosureStopMs_;
    bool panelShown_ = false;
    std::string remaining_;
};

} // namespace kestrane::automation

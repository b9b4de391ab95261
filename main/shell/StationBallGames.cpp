// Ball games in the station builder: the game list plays on the game chain's players 1 and 2,
// the automation's master volume and the program switcher give the air to the game, and the
// clocks run the game's tasks.

#include "main/shell/StationProgram.h"

#include "main/shell/GameChainPlayers.h"

#include "common/CartFileName.h"

#include <algorithm>

namespace kestrane::shell {
namespace {

constexpr int kFullVolume = 16384;

class BallGameSurroundings final : public automation::GameAudio, public automation::GameAir {
public:
    explicit BallGameSurroundings(StationProgram& p) : players(p), p_(p) {}

    // The game chain's decks.
    bool playFile(int input, const std::string& path, int playShortMs) override {
        return players.playFile(input, path, playShortMs);
    }
    bool opening(int input) const override { return players.opening(input); }
    std::int64_t lengthMs(int input) const override { return p_.gameChain->deck(input).lengthMs(); }
    std::int64_t positionMs(int input) const override {
        return p_.gameChain->deck(input).positionMs();
    }
    void setVolume(int input, int volume) override { p_.gameChain->deck(input).setVolume(volume); }
    bool closeOutput() override {
        p_.gameChain->output().close();
        return true;
    }

    // The station around the game.
    bool setAutomationVolume(int volume) override {
        p_.audioEngine->mixer().setMasterVolume(volume);
        return true;
    }
    void setProgramSource(int source) override { p_.interfaceUnit->setProgramSource(source); }
    void returnSwitcherToProgram() override {
        auto& events = *p_.specialEvents;
        p_.interfaceUnit->setProgramSource(events.pgmSourceInProgress);
        events.StartSourceMidEventIfChannelNotZero();
        p_.satelliteMode->clearSwitcherFlag();
    }
    void chooseGameSource() override { p_.sourcePicker->showForGame(); }
    std::string cartFile(const std::string& cart) const override {
        return common::GetFilePathByCartno(p_.scan->libraryDir, p_.scan->dirFileList(), cart)
            .string();
    }
    void requestBreakResume() override { p_.clockTimers->requestGameBreak(); }
    void requestOutputClose() override { p_.clockTimers->requestGameOutputClose(); }
    std::optional<automation::GameCart> pickedCart() const override {
        const int entry = p_.libraryPicker ? p_.libraryPicker->pickedEntry() : 0;
        const auto& directory = p_.station->state.Directory;
        if (entry < 1 || entry > directory.LibrarySize())
            return std::nullopt;
        const auto fields = librarymanager::LibraryPicker::pickedFields(directory[entry]);
        return automation::GameCart{fields.cart, fields.title, fields.length};
    }

    // The decks the game list mutes, empties and watches.
    GameChainPlayers players;

private:
    StationProgram& p_;
};

// The interface unit's and the source picker's view of the game; the game is built after the
// links, so each call looks it up.
class GameLink final : public links::BallGame {
public:
    explicit GameLink(StationProgram& p) : p_(p) {}
    bool gameModeA() const override { return p_.ballGames && p_.ballGames->ballGameOn(); }
    bool gameModeB() const override { return p_.ballGames && p_.ballGames->ballGameDelayed(); }
    int gameChannel() const override { return p_.ballGames ? p_.ballGames->gameChannel() : 0; }
    void setGameChannel(int source) override {
        if (p_.ballGames)
            p_.ballGames->setGameChannel(source);
    }
    bool gameClosuresOn() const override { return p_.ballGames && p_.ballGames->gameClosuresOn(); }
    // A game ID holds the program switcher off until the liners' clean-up finds it ended and
    // returns the switcher to the game's source.
    bool gameLinerHold() const override { return p_.liners && p_.liners->gameIdPlaying(); }
    bool gamePlayersFinished() const override {
        return !p_.ballGames || p_.ballGames->playersFinished();
    }
    void startGameFromClosure() override { p_.ballGames->startGameFromClosure(); }
    void gameBreakButton() override { p_.ballGames->gameBreakFromClosure(); }
    void autoButtonFromClosure() override { p_.ballGames->autoFromClosure(); }
    void gameButtonFromClosure() override { p_.ballGames->gameFromClosure(); }
    void stopGameFromClosure(bool hidePanel) override {
        p_.clockTimers->requestGameStop();
        if (hidePanel)
            p_.ballGames->closePanel();
    }

private:
    StationProgram& p_;
};

} // namespace

links::BallGame& StationProgram::gameLink() {
    if (!gameLink_)
        gameLink_ = std::make_unique<GameLink>(*this);
    return *gameLink_;
}

void StationProgram::buildBallGames() {
    auto surroundings = std::make_shared<BallGameSurroundings>(*this);
    ballGameSurroundings_ = surroundings;
    ballGames = std::make_unique<automation::BallGames>(
        surroundings->players, *surroundings, *surroundings, *eventLog, services.dialogs,
        services.clock, services.timers, paths.rootDir);
    scheduleGames = std::make_unique<automation::GameList>(
        *surroundings, *eventLog, services.dialogs, paths.rootDir / "SpecialEvents");
    auto& main = clockTimers->mainTasks();
    // A source event that found its game file: the game starts three ticks later.
    main.add("startGameFromPlayList", [this] {
        const std::string cart = specialEvents->gameFileCart;
        specialEvents->gameFileCart.clear();
        gameStartRequested_ = false;
        if (!cart.empty())
            ballGames->startGameFromPlayList(cart);
    });
    main.add("resumeGameAfterBreak", [this] { ballGames->resumeGameAfterBreak(); });
    main.add("closeGameOutput", [this] { ballGames->closeGameOutput(); });
    main.add("SetPgmSwitcherForGames", [this] {
        if (!specialEvents->gameFileCart.empty() && !gameStartRequested_) {
            gameStartRequested_ = true;
            clockTimers->requestGameStart();
        }
        ballGames->SetPgmSwitcherForGames();
    });
    auto& sys = clockTimers->sysTasks();
    sys.add("EndGameWithClosure", [this] { ballGames->EndGameWithClosure(); });
    sys.add("TestForGameHour", [this] { ballGames->TestForGameHour(); });
}

void StationProgram::applyBallGameSettings(int minGameOverlapMs) {
    ballGames->settings.minGameOverlapMs = minGameOverlapMs;
}

} // namespace kestrane::shell

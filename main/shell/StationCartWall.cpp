// The cart wall's share of the station builder: the jingle banks with their file, the right
// half's views and directory sorts, and the liners with the two chains they play on.

#include "main/shell/StationProgram.h"

#include "main/shell/GameChainPlayers.h"

namespace kestrane::shell {
namespace {

// What reaches the cart wall and the liners from parts built before them: power-up loads the
// banks and the shutdown saves them, a scan shows the directory in its sort, and a closure asks
// for a liner, which waits on the main clock for a take to finish.
class CartWallLinks final : public CartWallFile,
                            public library::CartWall,
                            public links::LinerPlayer {
public:
    explicit CartWallLinks(StationProgram& p) : p_(p) {}

    void LoadButtonInfo() override {
        if (!p_.cartWall)
            return;
        p_.applyCartWallSettings();
        p_.cartWall->LoadButtonInfo();
    }
    void SaveButtonInfo() override {
        if (!p_.cartWall)
            return;
        p_.applyCartWallSettings();
        p_.cartWall->SaveButtonInfo();
    }
    void LoadCartWallAsDir(const std::string& searchMode) override {
        if (p_.cartWall)
            p_.cartWall->LoadCartWallAsDir(searchMode);
    }
    void PlayLiner(int liner) override {
        if (p_.clockTimers)
            p_.clockTimers->requestLiner(liner);
    }

private:
    StationProgram& p_;
};

// The modes a liner plays in: satellite mode as the satellite tick sees it (a play-list "SAT"
// event or a satellite hour of the air schedule), ball-game mode from the game; the jock is the
// satellite setting's. The modes are built after the cart wall, so each call looks them up.
class StationLinerModes final : public playback::LinerModes {
public:
    explicit StationLinerModes(StationProgram& p) : p_(p) {}
    bool satActive() const override {
        return p_.satellite.satActive != 0 || (p_.specialEvents && p_.specialEvents->satActive);
    }
    bool gameModeA() const override { return p_.ballGames && p_.ballGames->ballGameOn(); }
    bool gameModeB() const override { return p_.ballGames && p_.ballGames->ballGameDelayed(); }
    // The jock of the satellite settings in force: a play-list "SAT" event's while it runs, not
    // only an "S" hour's of the air schedule.
    int jock() const override {
        return p_.satelliteMode ? p_.satelliteMode->current().jock : p_.satellite.satSetting2;
    }
    int gameChannel() const override { return p_.ballGames ? p_.ballGames->gameChannel() : 0; }

private:
    StationProgram& p_;
};

// The liners' two chains: the audio engine's deck 3 on the program output, and the game chain
// (its deck on mixer input 2); and the program switcher through the interface unit.
class StationLinerAudio final : public playback::LinerAudio, public playback::LinerSwitcher {
public:
    explicit StationLinerAudio(StationProgram& p) : gamePlayers_(p), p_(p) {}

    bool playOnProgram(const std::string& path, int playShortMs, Opened opened) override {
        auto& engine = *p_.audioEngine;
        engine.mixer().closeInput(kInput);
        if (!engine.setFileName(playback::EnginePlayer::File3, path, std::move(opened)))
            return false;
        engine.player(playback::EnginePlayer::File3).setEndPointBeforeEndMs(playShortMs);
        engine.mixer().openInput(kInput);
        return engine.waveOut().running() || engine.startWaveOut();
    }
    bool programLinerPlaying() const override {
        auto& deck = p_.audioEngine->player(playback::EnginePlayer::File3);
        return deck.hasFile() && !deck.ended();
    }
    void closeProgramLiner() override {
        p_.audioEngine->mixer().closeInput(kInput);
        p_.audioEngine->setFileName(playback::EnginePlayer::File3, "");
    }
    bool playOnGameChain(const std::string& path, int playShortMs, Opened opened) override {
        return gamePlayers_.playFile(kInput, path, playShortMs, std::move(opened));
    }
    bool gameLinerPlaying() const override { return gamePlayers_.playing(kInput); }
    void closeGameLiner() override { gamePlayers_.muteAndEmpty(kInput); }
    void SetPgmSwitcher(int source) override { p_.interfaceUnit->setProgramSource(source); }

private:
    static constexpr int kInput = 2;
    GameChainPlayers gamePlayers_;
    StationProgram& p_;
};

// The colour shift after a paging step is the main screen's list colour ripple.
class ListRipple final : public playback::ColourShift {
public:
    explicit ListRipple(MainScreen& screen) : screen_(screen) {}
    void startColourShift(bool, int direction) override { screen_.startListRipple(direction); }
    bool colourShiftRunning() const override { return screen_.listRippleRunning(); }

private:
    MainScreen& screen_;
};

// The search keyboard, made with the setup screen after the cart wall, which every sort choice
// starts again.
class SearchKeyboardLink final : public playback::SortKeyboard {
public:
    explicit SearchKeyboardLink(StationProgram& p) : p_(p) {}
    void startSearchAgain() override {
        if (p_.searchKeyboard)
            p_.searchKeyboard->startSearchAgain();
    }

private:
    StationProgram& p_;
};

// The manual's panel of the main screen, which a sort choice puts away.
class HelpPanelLink final : public playback::HelpPanel {
public:
    explicit HelpPanelLink(MainScreen& screen) : screen_(screen) {}
    void closeShownHelpPanel() override { screen_.closeShownHelpPanel(); }

private:
    MainScreen& screen_;
};

struct CartWallSurroundings {
    explicit CartWallSurroundings(StationProgram& p, MainScreen& screen)
        : modes(p), audio(p), ripple(screen), keyboard(p), help(screen) {}
    StationLinerModes modes;
    StationLinerAudio audio;
    ListRipple ripple;
    SearchKeyboardLink keyboard;
    HelpPanelLink help;
};

} // namespace

void StationProgram::makeCartWallLinks() {
    auto links = std::make_shared<CartWallLinks>(*this);
    cartWallFile_ = links.get();
    linerRequests_ = links.get();
    scanCartWall_ = links.get();
    cartWallLinks_ = std::move(links);
}

void StationProgram::buildCartWall() {
    auto surroundings = std::make_shared<CartWallSurroundings>(*this, *mainScreen);
    cartWallSurroundings_ = surroundings;
    auto& log = *eventLog;

    cartWall = std::make_unique<playback::CartWall>(playback::CartWall::Ports{
        *onAir, *engine, station->state.Directory, *views, *checker, surroundings->ripple,
        surroundings->keyboard, surroundings->help, log, services.dialogs});
    changes->addListener(*cartWall);

    // The game chain: the main window's own mixer, on which a game's liners play.
    gameChain = std::make_unique<playback::PlaybackChain>(*audioSystem, 3, 8, &services.timers);
    liners = std::make_unique<playback::Liners>(surroundings->modes, surroundings->audio,
                                                surroundings->audio, log, services.clock, random,
                                                paths.rootDir);
}

void StationProgram::wireCartWall() {
    applyCartWallSettings();
    auto& tasks = clockTimers->mainTasks();
    tasks.add("linerCleanup", [this] { liners->cleanUp(); });
    tasks.add("LoadCartWallAsDir", [this] { cartWall->LoadCartWallAsDir(cartWall->dirSort()); });
}

void StationProgram::applyCartWallSettings() {
    auto& s = cartWall->settings;
    s.colorShift = setupOptions.chkColorShift;
    s.randomColour = setupOptions.chkRandomColor;
    s.startKillDate = setupOptions.chkStartKillDate;
    s.keyboardSearch = setupOptions.chkKeyboard;
    s.modeFileFound = paths.modeFileFound != 0;
    s.jinglesPath = setupOptions.jinglesFilePath.empty()
                        ? options->pathOf(OptionFile::JinglesFile)
                        : std::filesystem::path(setupOptions.jinglesFilePath);
}

} // namespace kestrane::shell

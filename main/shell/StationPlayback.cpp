// The on-air screen's share of the station builder: the players' decks and level controls and
// the on-air screen, with the library, the interface unit and automation's players as their
// ports.

#include "main/shell/StationProgram.h"

namespace kestrane::shell {
namespace {

// What the on-air screen asks of the library (`FindDirectory`, `CartCheck`, `Query_Rotation`),
// and what the program mute asks of the interface unit; what the play-list files ask of
// automation (a segue in progress) and of the schedules (the week file in use).
class PlaybackSurroundings final : public playback::OnAirLibrary,
                                   public playback::MuteSwitcher,
                                   public playback::GameChainInputs,
                                   public playback::SegueState,
                                   public playback::WeekFileInUse,
                                   public links::EventLogView {
public:
    explicit PlaybackSurroundings(StationProgram& p) : p_(p) {}

    bool segueInProgress() const override {
        return p_.engine->automationOn() && p_.engine->timerRunning(1) &&
               p_.engine->timerRunning(2);
    }
    std::filesystem::path weekFileInUse() const override {
        return p_.weekStore ? p_.weekStore->schedFilePath() : std::filesystem::path();
    }

    int findCart(std::string_view cart) const override {
        auto& checker = *p_.checker;
        const int index = checker.FindDirectory(cart);
        const auto& directory = p_.station->state.Directory;
        return index >= 1 && index <= directory.DirectoryCount ? index : 0;
    }
    bool cartCheck(std::string_view cart, std::string_view, int origin) override {
        return p_.checker->CartCheck(cart, origin);
    }
    int Query_Rotation(std::string_view cart) override {
        return p_.rotations->Query_Rotation(cart);
    }

    bool sendCommand(const std::string& command) override {
        return p_.unitLink->Com1output(command);
    }
    void setProgramMuted(bool muted) override { p_.unitLink->setProgramMuted(muted); }
    // The game chain is built with the cart wall, after the levels.
    void closeGamePlayers() override {
        if (!p_.gameChain)
            return;
        p_.gameChain->mixer().closeInput(0);
        p_.gameChain->mixer().closeInput(1);
    }
    void resendProgramSource() override {
        p_.unitLink->requestSwitcherResend();
        p_.unitLink->SetPgmSwitcher(p_.unitLink->lastProgramSource());
    }

    // The log screen's live list: the total or spot view takes the new entries.
    Shown shown() const override { return p_.logScreen ? p_.logScreen->liveShown() : Shown::None; }
    std::size_t lineCount() const override {
        return p_.logScreen ? p_.logScreen->liveLineCount() : 0;
    }
    void addLine(const std::string& line) override {
        if (p_.logScreen)
            p_.logScreen->addLiveLine(line);
    }
    void clear() override {
        if (p_.logScreen)
            p_.logScreen->clearLive();
    }
    void recentEventAdded() override {
        if (p_.logScreen)
            p_.logScreen->recentEventAdded();
    }
    void airLogChanged() override {
        if (p_.logScreen)
            p_.logScreen->airLogChanged();
    }
    void errorPageChanged() override {
        if (p_.logScreen)
            p_.logScreen->errorPageChanged();
    }
    // "Play log renamed to ...": the roll-over told on the status hint line.
    void showHint(const std::string& text) override {
        if (p_.mainScreen)
            p_.mainScreen->hints().setHint(text);
    }

    // The error page words a failed cart check by the on-air screen's state.
    links::ErrorPageContext errorPageContext() const override {
        links::ErrorPageContext c;
        const auto& screen = *p_.onAir;
        c.playListCheckRunning = screen.checkScheduleBusy();
        c.previewWhite = !screen.cueFirst().selected;
        c.previewLastWhite = !screen.cueLast().selected;
        c.manualList = screen.playListMode();
        c.manualLoad = !screen.playListMode();
        return c;
    }

private:
    StationProgram& p_;
};

} // namespace

void StationProgram::buildPlayback() {
    auto surroundings = std::make_shared<PlaybackSurroundings>(*this);
    auto& s = *surroundings;
    playbackSurroundings_ = surroundings;
    auto& log = *eventLog;

    playerDecks = std::make_unique<playback::PlayerDecks>(*audioEngine);
    levels = std::make_unique<playback::PlayerLevels>(*playerDecks, *engine, s, s, log,
                                                      services.dialogs, services.clock);
    levels->settings.emergencySwitchFile = paths.setupDir() / "Emergency Switch.txt";
    onAir = std::make_unique<playback::OnAirScreen>(
        playback::OnAirScreen::Ports{station->playList, *startTimes, *engine, *playerDecks, *levels,
                                     s, log, services.dialogs, services.clock, services.timers});
    onAir->settings.rootDir = paths.rootDir;
    // SAVE LIST and LOAD LIST.
    playListFiles =
        std::make_unique<playback::PlayListFiles>(station->playList, s, s, s, services.dialogs, log,
                                                  playback::PlayListFiles::Places{paths.rootDir});
    playListSchedules = std::make_unique<schedules::PlayListScheduleFiles>(
        station->playList, *picks, services.dialogs, log, paths.rootDir);
    // The screen is the play list's view: every redraw of the list rebuilds its lines.
    station->playList.attachView(*onAir);
    // The players' Dir#s, the cut buffer and the players' wall carts follow single library
    // changes, as the play list's do.
    changes->addListener(*engine);
    changes->addListener(*onAir);
    eventLog->attachView(s);
}

void StationProgram::wirePlayback() {
    // The fade's count-down and its end, on the main clock.
    clockTimers->mainTasks().add("FadeListEvent", [this] { levels->FadeListEvent(""); });
    // The engine window's information labels, with the play-short delay automation uses.
    clockTimers->mainTasks().add("engineLabels", [this] {
        audioEngine->refreshInformation(engine->settings.playShortAgain);
    });
}

void StationProgram::applyOnAirSettings() {
    auto& s = onAir->settings;
    s.cartRotation = setupOptions.chkCartRotation;
    s.clearOnceDone = setupOptions.chkClearPlayInfo;
    s.playMarkers = setupOptions.chkP123;
    s.timeAdjust = engine->settings.timeSS;
    // The players' enable options ("P1", "P2", "P3") are checked by every setup load; they stay
    // as the screen keeps them.
    onAir->chooseMode(setupOptions.radManualList || !setupOptions.radManualLoad);
}

} // namespace kestrane::shell

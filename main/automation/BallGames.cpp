/*
 * Plays a game's list of carts on two alternating players and moves the air between automation and
 * the game. PlayBallGame is the engine: a 100 ms timer calls it with an empty command, START
 * begins the list and PLAYNEXT resumes it after a BREAK. gameModeA_ alone means the game is on
 * air, both mode flags mean it is delayed while automation is heard, and neither means no game.
 * Every end of a game goes through endGame, which stops the players and then starts a following
 * game or returns to the program. Buttons and closures share the same handlers, with noQuestion_
 * suppressing the questions.
 */
#include "main/automation/BallGames.h"

#include "common/CartFileName.h"
#include "common/VelmoraAudioRecord.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace kestrane::automation {
namespace {

// Given to the game players and, when a game is left, to the automation play list, which is set to
// 0 at a game's start.
constexpr int kFullVolume = 16384;
constexpr int kGamePlayers = 2; // players 1 and 2; the third is only muted with them

// The overlap of a game item: the trailer tag's "EOM" field (ss.t) in ms, at least the least
// overlap, which also stands when the field cannot be read.
int overlapOf(const std::string& file, int minOverlapMs) {
    // The field 2.5 gives 2500 ms and a plain 5 gives 5000. With 2.55 the tenths part is above 9,
    // so ms stays at -1 and the least overlap wins, as it does over 0.3 when the least is 500.
    const auto record = common::Read_VelmoraAudioRecord_FromFile("all", file);
    const std::string eom = platform::trim(record.get(common::VelmoraField::Eom));
    int ms = -1;
    const auto dot = eom.find('.');
    const auto secs = platform::parseWholeNumber(eom.substr(0, dot));
    const auto tenths = dot == std::string::npos ? std::optional<int>(0)
                                                 : platform::parseWholeNumber(eom.substr(dot + 1));
    if (secs && tenths && *secs >= 0 && *tenths >= 0 && *tenths <= 9)
        ms = *secs * 1000 + *tenths * 100;
    return std::max(ms, minOverlapMs);
}

} // namespace

// How a game ends: its log line, and the lines that tell of a failure of its two steps (the
// game stopped, the air handed back).
struct BallGames::GameEnd {
    // Logged as the last act of the first step, so it appears only when the players were stopped
    // without an exception.
    const char* title;
    const char* message;
    // Logged instead of the title and message when the first step throws.
    const char* stopError;
    const char* stopErrorMessage;
    const char* returnError;
    const char* returnErrorMessage;
};

namespace {

constexpr BallGames::GameEnd kStopButtonEnd{
    "Manually Stop Game. Go to Automation",
    "The Game mode has been manually stopped and Program has returned to the automation play "
    "list",
    "Manual End Game error 1",
    "Game play error: error #1 returning to Playlist with Stop Game button",
    "Manual End Game error 2",
    "Game play error: error #2 returning to Playlist with Stop Game button"};
constexpr BallGames::GameEnd kPlayListEnd{
    "Play list Stop Game. Go to Automation",
    "Game was stopped in the play list. Play was returned to the program in progress",
    "Playlist End Game error 1",
    "Game play error: error #1 stopping the Game from the Playlist",
    "Playlist End Game error 2",
    "Game play error: error #2 stopping the Game from the Playlist"};
constexpr BallGames::GameEnd kClosureEnd{
    "End of Game. Go to Automation",
    "Game stop closure received. Return to automation in progress",
    "End Game w Closure error 1",
    "Game play error: error returning to Playlist with a Closure #1",
    "End Game w Closure error 2",
    "Game play error: error returning to Playlist with a Closure #2"};
constexpr BallGames::GameEnd kGameListEnd{
    "End of Game. Go to Automation",
    "Game play list complete. Return to automation in progress",
    "Game player End Game error 1",
    "Game play error: error #1 stopping the Game from the Game player",
    "Game player End Game error 2",
    "Game play error: error #2 stopping the Game from the Game player"};

} // namespace

// list_ takes its folder from dataRoot_ because the parameter has been moved from by then. Members
// are initialised in the order the class declares them, so dataRoot_ must stay declared before
// list_.
BallGames::BallGames(GamePlayers& players, GameAudio& audio, GameAir& air, links::EventLog& log,
                     platform::Dialogs& dialogs, const platform::Clock& clock,
                     platform::TimerService& timers, std::filesystem::path dataRoot)
    : players_(players), audio_(audio), air_(air), log_(log), dialogs_(dialogs), clock_(clock),
      dataRoot_(std::move(dataRoot)), list_(air, log, dialogs, dataRoot_ / "SpecialEvents") {
    // The callback holds this, so the object must stay in place for as long as the timer can fire.
    timer_ = timers.createTimer("fakesattimer", 100, [this] { PlayBallGame(""); });
    list_.attachView(*this);
}

BallGames::~BallGames() = default;

// A view attached late is brought up to date at once with the list and the panel's state.
void BallGames::attachView(BallGameView& view) {
    view_ = &view;
    view_->showList(list_.lines());
    view_->showPanel(panelShown_);
}

bool BallGames::timerOn() const {
    return timer_->enabled();
}

void BallGames::setTimer(bool on) {
    timer_->setEnabled(on);
}

void BallGames::log(const std::string& title, const std::string& message) {
    log_.UpdateEventLog("X", "GAME", title, "All", message);
}

std::string BallGames::stamp() const {
    const auto t = clock_.localTime();
    // Month, day, two-digit year and hour make 11 characters: 4 July 2025 at 19 hours gives
    // 07-04-25-19. The game file names are matched against this exact form.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d-%02d", t.month, t.day, t.year % 100, t.hour);
    return buf;
}

// Outside the list the result is an empty string, which equals neither mark, so callers may look
// one line past the end without a test of their own.
std::string BallGames::lineAt(int index) const {
    return index >= 0 && index < static_cast<int>(list().size())
               ? list()[static_cast<std::size_t>(index)]
               : std::string();
}

// Muted stands for finished: PlayBallGame mutes a player once its file has played out.
bool BallGames::playersFinished() const {
    return players_.inputMuted(0) && players_.inputMuted(1);
}

void BallGames::stopPlayers() {
    // Covers the third player too. Forgetting the running and the opening item keeps the next step
    // from counting down or logging an item whose player was just emptied.
    for (int p = 0; p < GamePlayers::kPlayers; ++p)
        players_.muteAndEmpty(p);
    running_.reset();
    opening_.reset();
}

void BallGames::showPanel() {
    panelShown_ = true;
    view_->showPanel(true);
}

void BallGames::closePanel() {
    panelShown_ = false;
    view_->showPanel(false);
}

// --- the game-list engine -------------------------------------------------------------------

// The line at the index made ready to play. A cart without a library file is logged and
// skipped, so the breaks after it still play; a skip onto a mark takes the mark.
void BallGames::prepare() {
    // Cleared first, so that a mark or the end of the list leaves nothing for startItem to play.
    prepared_.reset();
    while (index_ < static_cast<int>(list().size())) {
        const std::string& line = list()[static_cast<std::size_t>(index_)];
        if (line == "BREAK")
            return;
        if (line == "END GAME") {
            endReached_ = true;
            return;
        }
        const std::string cart = GameList::cartOf(line);
        const std::string file = cart.empty() ? std::string() : air_.cartFile(cart);
        if (!file.empty()) {
            // The player number 0 is provisional; startItem sets the real one.
            prepared_ = Item{cart, file, overlapOf(file, settings.minGameOverlapMs), 0};
            return;
        }
        log_.UpdateEventLog("E", "GAME", "Game cart not found", "All",
                            "Cart number: " + cart +
                                " of the Game play list has no audio file and was skipped");
        ++index_;
        // With a missing cart, a BREAK and cart B, the skip lands on the BREAK, sets breakWait_
        // and goes on to prepare B, which then waits for PLAYNEXT.
        if (lineAt(index_) == "BREAK") {
            breakWait_ = true;
            ++index_;
        }
    }
}

void BallGames::PlayBallGame(const std::string& command) {
    // The timer is off while a step runs and goes on again at the end of it, so each step sets up
    // its successor.
    setTimer(false);
    // Upper-casing lets resumeGameAfterBreak pass its command in small letters.
    const std::string cmd = platform::toUpperAscii(command);
    const bool start = cmd == "START";
    const bool next = cmd == "PLAYNEXT";
    if (start) {
        running_.reset();
        opening_.reset();
        outputCloseRequest_ = endReached_ = breakWait_ = false;
        index_ = 0;
        endTicks_ = 0;
        stopPlayers();
        // Takes the automation play list off the air sound. A failure is only logged and the game
        // starts all the same.
        if (!air_.setAutomationVolume(0))
            log_.UpdateEventLog("E", "GAME", "Stt game playlist vol error", "All",
                                "Game start error setting the Play list volume to zero");
        for (int p = 0; p < kGamePlayers; ++p)
            audio_.setVolume(p, kFullVolume);
    }
    if (next)
        breakWait_ = false;
    if ((start || next) && index_ < static_cast<int>(list().size()) && lineAt(index_) != "BREAK")
        prepare();

    // An item whose file has opened since it started is logged as started; one whose file did
    // not open is logged as skipped, and the next item takes its place.
    if (opening_ && !audio_.opening(opening_->player)) {
        const Item item = *opening_;
        opening_.reset();
        if (players_.playing(item.player)) {
            logStarted(item);
        } else {
            itemFailed(item);
            // With running_ cleared the countdown below comes out as 0, so the next item can start
            // within this same step. The test spares a running item that is on the other player.
            if (running_ && running_->player == item.player)
                running_.reset();
        }
    }
    // Until then its length is not known: it neither counts down nor hands over.
    const bool waiting = opening_.has_value();

    // A player whose file has played out goes quiet, so the game feed comes back on air.
    for (int p = 0; p < kGamePlayers; ++p)
        if (!players_.inputMuted(p) && !players_.playing(p) && !audio_.opening(p))
            players_.muteAndEmpty(p);

    // While a file opens, 100 stands in for the unknown time. Being above 1, it holds back both
    // the hand-over and the end of the game.
    std::int64_t tenths = waiting ? 100 : 0;
    // The count runs to the overlap point, not to the end of the file: a length of 180000, an
    // overlap of 2500 and a position of 170000 leave 7500 ms, or 75 tenths, shown as 00:07.5. With
    // nothing playing it is 0.
    if (!waiting && running_ && players_.playing(running_->player))
        tenths =
            std::max<std::int64_t>(0, (audio_.lengthMs(running_->player) - running_->overlapMs -
                                       audio_.positionMs(running_->player)) /
                                          100);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%d", static_cast<int>(tenths / 600),
                  static_cast<int>(tenths / 10 % 60), static_cast<int>(tenths % 10));
    remaining_ = text;
    view_->showRemaining(remaining_);

    if (endReached_) {
        // Ten steps at the end of the count, about a second at the timer's pace, must pass before
        // the game ends, so the last item sounds a little beyond its overlap point.
        if (tenths <= 1 && ++endTicks_ >= 10) {
            endTicks_ = 0;
            view_->selectLine(static_cast<int>(list().size()) - 1);
            endGame(kGameListEnd);
            // Leaves without turning the timer on: endGame has either switched it off for good or
            // started a following game, whose START has already turned it on.
            return;
        }
    } else if (!breakWait_ && (start || next || tenths <= 1)) {
        // START and PLAYNEXT start an item whatever the countdown says; a plain tick does so at 1
        // tenth or less. While breakWait_ is set nothing starts, and PLAYNEXT is what clears it.
        startItem();
    }
    setTimer(true);
}

void BallGames::startItem() {
    if (!prepared_)
        return;
    // Not done in delay mode, where automation is on air.
    if (gameModeA_ && !gameModeB_)
        for (int p = 0; p < kGamePlayers; ++p)
            audio_.setVolume(p, kFullVolume);
    // A muted player is free, and player 0 is preferred. If both still sound, the older item gives
    // way: with the running item on 0, player 1 is taken.
    int player = players_.inputMuted(0) ? 0 : players_.inputMuted(1) ? 1 : -1;
    if (player < 0) // both still sound: the one not holding the running item
        player = running_ && running_->player == 0 ? 1 : 0;
    players_.muteAndEmpty(player);
    // On failure running_ keeps the earlier item, while the index below still moves on, so a bad
    // cart does not hold up the list.
    if (!audio_.playFile(player, prepared_->file, settings.playShortAgain)) {
        itemFailed(*prepared_);
    } else {
        running_ = *prepared_;
        running_->player = player;
        if (audio_.opening(player))
            opening_ = running_; // logged when its file has opened
        else
            logStarted(*running_);
        view_->selectLine(index_);
    }
    prepared_.reset();
    ++index_;
    // Looks ahead. For A, BREAK, B, END GAME: starting A steps over the BREAK, sets breakWait_ and
    // prepares B; starting B finds END GAME and sets endReached_. If END GAME directly follows a
    // BREAK, the game ends without PLAYNEXT, because PlayBallGame tests endReached_ first.
    if (lineAt(index_) == "BREAK") {
        breakWait_ = true;
        ++index_;
    }
    if (lineAt(index_) == "END GAME")
        endReached_ = true;
    else if (index_ < static_cast<int>(list().size()) && lineAt(index_) != "BREAK")
        prepare();
}

void BallGames::logStarted(const Item& item) {
    log_.UpdateEventLog("", item.cart, "", "ALL",
                        "Cart number: " + item.cart + " has started play");
}

// Only shows and logs the failure; moving the index and clearing running_ are left to the callers.
void BallGames::itemFailed(const Item& item) {
    remaining_ = "Error";
    view_->showRemaining(remaining_);
    log_.UpdateEventLog("E", "GAME", "Game cart not played", "All",
                        "Cart number: " + item.cart +
                            " of the Game play list could not be played and was skipped");
}

// --- starting and ending --------------------------------------------------------------------

void BallGames::startGame(int channel, const std::string& title, const std::string& message) {
    // Both flags must be set before GameStartbtnClick, which does nothing unless the game is on
    // air and not delayed.
    gameModeA_ = true;
    gameModeB_ = false;
    gameChannel_ = channel;
    air_.setProgramSource(gameChannel_);
    showPanel();
    GameStartbtnClick();
    log(title, message);
}

void BallGames::startGameFromPlayList(const std::string& gameFileCart) {
    const auto channel = SpecialEvents::sourceNumber(gameFileCart);
    // A cart SOURCE05 at 19 hours on 4 July 2025 asks for the list SOURCE05-07-04-25-19. If the
    // channel or the list cannot be had, automation stays on air, as no mode or source has been
    // changed yet.
    const std::string name = gameFileCart + "-" + stamp();
    if (!channel || !loadGameFile(name)) {
        log("Error starting Game from Automation",
            "Error starting a Game play list from the Automation play list");
        return;
    }
    startGame(*channel, "Exit Automation. Start Game Mode",
              "A Game play list was started from the Automation play list");
}

void BallGames::TestForGameHour() {
    // Cleared first, so an hour without a matching file leaves closures unable to start a game.
    // The method only loads the list; startGameFromClosure starts it.
    gameClosuresOn_ = false;
    std::vector<std::string> names = gameFiles();
    const std::string now = stamp();
    for (const auto& name : names) {
        // The 20 characters are 8 of name, one separator and the 11 of the stamp from position 9,
        // as in GAMECL05-07-04-25-19. A file that does not load is passed over and the next name
        // is tried.
        if (name.size() != 20 || name.compare(0, 6, "GAMECL") != 0 || name.compare(9, 11, now) != 0)
            continue;
        const auto channel = SpecialEvents::sourceNumber(name.substr(0, 8));
        if (!channel || !loadGameFile(name))
            continue;
        gameClosuresOn_ = true;
        gameChannel_ = *channel;
        return;
    }
}

void BallGames::startGameFromClosure() {
    if (gameClosuresOn_)
        startGame(gameChannel_, "Exit Automation. Start Game Mode",
                  "A Game play list was started by a Game closure");
}

void BallGames::GameStartbtnClick() {
    if (gameModeA_ && !gameModeB_)
        PlayBallGame("START");
}

void BallGames::specialeventbtnClick() {
    // An empty list is reported before the modes are looked at. With a list, the button starts a
    // game when there is none, goes back from delay to the game, and does nothing while the game
    // is on air.
    if (list().empty()) {
        if (noQuestion_)
            dialogs_.notify(kEmptyList);
        else
            dialogs_.message(kEmptyList);
    } else if (!gameModeA_ && !gameModeB_) {
        // With noQuestion_ set the question is never put, so a closure does not wait for an
        // operator.
        if (noQuestion_ || dialogs_.ask(kStartQuestion)) {
            gameModeB_ = false;
            gameModeA_ = true;
            air_.chooseGameSource();
            showPanel();
            GameStartbtnClick();
            log("Exit Automation. Start Game Mode", "A Game play list was manually started");
        }
    } else if (gameModeB_) {
        if (noQuestion_ || dialogs_.ask(kExitDelayQuestion)) {
            gameModeB_ = false;
            air_.setProgramSource(gameChannel_);
            log("Go back to Game",
                "The Game delay mode was exited and the Game play list was restarted");
        }
    }
    // The flag holds for one call only; the next press of the button asks again.
    noQuestion_ = false;
}

void BallGames::mainplaybtnClick() {
    if (gameModeA_ && (noQuestion_ || dialogs_.ask(kDelayQuestion))) {
        // gameModeA_ stays set, which is what lets specialeventbtnClick go back to the game. The
        // engine's timer is not touched here.
        gameModeB_ = true;
        ReturnToPgmInProcess();
        log("Enter Game delay mode", "A Game Play list has entered the Game Delay mode and "
                                     "returned to programming in progress");
    }
    noQuestion_ = false;
}

void BallGames::GamebreakbtnClick() {
    // A break is refused while either player still sounds. The list itself moves on only when
    // resumeGameAfterBreak is called.
    if (!gameModeA_ || gameModeB_ || !playersFinished())
        return;
    log("Manually started BREAK", "Manually started a Break from the screen");
    air_.requestBreakResume();
}

void BallGames::resumeGameAfterBreak() {
    PlayBallGame("playnext");
}

void BallGames::GameNextbtnClick() {
    if (!gameModeA_ || gameModeB_)
        return;
    // With both players sounding, one item is already handing over to the next, so there is
    // nothing to skip to.
    if (!players_.inputMuted(0) && !players_.inputMuted(1)) {
        dialogs_.message(kNextNotActive);
        return;
    }
    // Moves the sounding item close to its end instead of stopping it, so the countdown in
    // PlayBallGame makes the hand-over in the usual way. With both players muted only the log line
    // is written.
    for (int p = 0; p < kGamePlayers; ++p)
        if (!players_.inputMuted(p))
            players_.seekBeforeEnd(p, 10000);
    log("Manually go to Next event", "Manually went to the Next event from the screen");
}

void BallGames::gameBreakFromClosure() {
    noQuestion_ = true;
    GamebreakbtnClick();
    // GamebreakbtnClick does not clear the flag itself, unlike the handlers used by the two
    // methods below. Left set, it would suppress the question of the next button press.
    noQuestion_ = false;
}

void BallGames::autoFromClosure() {
    noQuestion_ = true;
    mainplaybtnClick();
}

void BallGames::gameFromClosure() {
    noQuestion_ = true;
    specialeventbtnClick();
}

void BallGames::endGame(const GameEnd& end) {
    // Each of the two steps is guarded by itself: a failure is logged with the form's error and
    // the next step still runs.
    try {
        // The timer goes off before the state is cleared, and the modes are cleared before the
        // players are stopped, so an exception from the players still leaves game mode off.
        setTimer(false);
        endReached_ = gameModeA_ = gameModeB_ = false;
        gameChannel_ = 0;
        outputCloseRequest_ = true;
        stopPlayers();
        log(end.title, end.message);
    } catch (const std::exception&) {
        log(end.stopError, end.stopErrorMessage);
    }
    try {
        // A following game keeps the output open, so the close request is withdrawn; otherwise the
        // program returns first and the close is asked for afterwards.
        if (StartNextgame())
            outputCloseRequest_ = false;
        else
            ReturnToPgmInProcess();
        if (outputCloseRequest_)
            air_.requestOutputClose();
    } catch (const std::exception&) {
        log(end.returnError, end.returnErrorMessage);
    }
}

void BallGames::GameStopbtnClick() {
    if (gameModeA_ && !gameModeB_)
        endGame(kStopButtonEnd);
}

void BallGames::EndGameEventInPlaylist() {
    if (gameModeA_ && !gameModeB_)
        endGame(kPlayListEnd);
}

// Acts at most once a second, however many stop closures arrive.
void BallGames::EndGameWithClosure() {
    const std::int64_t now = clock_.monotonicMs();
    // Skipped closures do not move the mark: of closures at 5000, 5600 and 6001 ms, the first and
    // the third act.
    if (lastClosureStopMs_ && now - *lastClosureStopMs_ <= 1000)
        return;
    lastClosureStopMs_ = now;
    endReached_ = false;
    // Unlike the stop button and the play list, a closure does not test the modes, so it ends a
    // delayed game as well.
    endGame(kClosureEnd);
}

bool BallGames::StartNextgame() {
    const std::string name = std::filesystem::path(gameFilePath_).filename().string();
    bool started = false;
    // After SOURCE05-07-04-25-19 the names tried run from SOURCE01-07-04-25-19-D to number 16, so
    // the second game may come from another source. The length test also keeps substr within the
    // name.
    for (int nn = 1; nn <= 16 && name.size() == 20; ++nn) {
        char source[12];
        std::snprintf(source, sizeof source, "%02d", nn);
        const std::string next = "SOURCE" + std::string(source) + name.substr(8, 12) + "-D";
        // With the error code, a failed lookup counts as a file that is not there instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::exists(folder() / next, ec))
            continue;
        // The second game's file is there: a file that cannot be read, or a start that fails,
        // is logged and the air goes back to the program instead.
        try {
            started = loadGameFile(next);
            if (started)
                startGame(nn, "Start Double header Game",
                          "A Double header game was started by ending a game");
        } catch (const std::exception&) {
            // The load may already have set this to true before startGame threw.
            started = false;
        }
        if (!started) {
            // A start that failed halfway may have set the modes and the timer, so they are put
            // back before endGame returns to the program.
            setTimer(false);
            gameModeA_ = gameModeB_ = false;
            gameChannel_ = 0;
            log("Error starting Double header Game",
                "Error starting a Double header game by ending a game");
        }
        // The first file found decides, whether or not its game could start.
        break;
    }
    // Forgetting the path, including that of a second game just loaded, means that ending the
    // second game does not look for a third.
    gameFilePath_.clear();
    return started;
}

void BallGames::ReturnToPgmInProcess() {
    // A volume failure is logged and the switcher is still returned to the program.
    if (!air_.setAutomationVolume(kFullVolume))
        log_.UpdateEventLog("E", "GAME", "Return to Pgm volume error", "All",
                            "Play list volume on failed when returning to programming in progress");
    air_.returnSwitcherToProgram();
}

void BallGames::SetPgmSwitcherForGames() {
    if (gameModeA_ && !gameModeB_)
        air_.setProgramSource(0);
}

void BallGames::closeGameOutput() {
    // Dropped before the attempt, so a close that fails is logged and does not stay pending.
    outputCloseRequest_ = false;
    if (!audio_.closeOutput())
        log_.UpdateEventLog("E", "GAME", "Game MMWaveout1.close error", "All",
                            "Game play error: error closing the game player wav output");
}

// --- the game list and its files ------------------------------------------------------------

bool BallGames::loadGameFile(const std::string& name) {
    // A failed load leaves gameFilePath_ as it was; StartNextgame derives the following game's
    // name from it.
    if (!list_.load(name))
        return false;
    gameFilePath_ = (folder() / name).string();
    return true;
}

void BallGames::openGameListOnRequest() {
    if (const auto name = list_.openOnRequest())
        gameFilePath_ = (folder() / *name).string();
}

void BallGames::startGameList() {
    // Starts the list whatever the mode flags say, unlike GameStartbtnClick.
    PlayBallGame("START");
}

void BallGames::stopGameList() {
    // Stops only the stepping: a file that is playing goes on, and the position in the list is
    // kept.
    setTimer(false);
}

} // namespace kestrane::automation

#include "main/automation/BallGames.h"

#include "common/CartFileName.h"
#include "common/VelmoraAudioRecord.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>

namespace kestrane::automation {
namespace {

constexpr int kFullVolume = 16384;
constexpr int kGamePlayers = 2; // players 1 and 2; the third is only muted with them

std::string cartOfLine(const std::string& line) {
    return line.size() > 2 ? platform::trim(line.substr(2, 8)) : std::string();
}

std::string padded(const std::string& text, std::size_t width) {
    std::string t = platform::cutChars(platform::trim(text), width);
    t.resize(std::max(t.size(), width), ' ');
    return t;
}

// A line the game list can hold: a mark, or a cart line with a cart number of printable
// characters.
bool validLine(const std::string& line) {
    if (line == "BREAK" || line == "END GAME")
        return true;
    const std::string cart = cartOfLine(line);
    return !cart.empty() && std::all_of(line.begin(), line.end(),
                                        [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

// The overlap of a game item: the trailer tag's "EOM" field (ss.t) in ms, at least the least
// overlap, which also stands when the field cannot be read.
int overlapOf(const std::string& file, int minOverlapMs) {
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

BallGames::BallGames(GamePlayers& players, GameAudio& audio, GameAir& air, links::EventLog& log,
                     platform::Dialogs& dialogs, const platform::Clock& clock,
                     platform::TimerService& timers, std::filesystem::path dataRoot)
    : players_(players), audio_(audio), air_(air), log_(log), dialogs_(dialogs), clock_(clock),
      dataRoot_(std::move(dataRoot)) {
    timer_ = timers.createTimer("fakesattimer", 100, [this] { PlayBallGame(""); });
}

BallGames::~BallGames() = default;

void BallGames::attachView(BallGameView& view) {
    view_ = &view;
    view_->showList(list_);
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
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d-%02d", t.month, t.day, t.year % 100, t.hour);
    return buf;
}

bool BallGames::playersFinished() const {
    return players_.inputMuted(0) && players_.inputMuted(1);
}

void BallGames::stopPlayers() {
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
    prepared_.reset();
    while (index_ < static_cast<int>(list_.size())) {
        const std::string& line = list_[static_cast<std::size_t>(index_)];
        if (line == "BREAK")
            return;
        if (line == "END GAME") {
            endReached_ = true;
            return;
        }
        const std::string cart = cartOfLine(line);
        const std::string file = cart.empty() ? std::string() : air_.cartFile(cart);
        if (!file.empty()) {
            prepared_ = Item{cart, file, overlapOf(file, settings.minGameOverlapMs), 0};
            return;
        }
        log_.UpdateEventLog("E", "GAME", "Game cart not found", "All",
                            "Cart number: " + cart +
                                " of the Game play list has no audio file and was skipped");
        ++index_;
        if (index_ < static_cast<int>(list_.size()) &&
            list_[static_cast<std::size_t>(index_)] == "BREAK") {
            breakWait_ = true;
            ++index_;
        }
    }
}

void BallGames::PlayBallGame(const std::string& command) {
    setTimer(false);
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
        if (!air_.setAutomationVolume(0))
            log_.UpdateEventLog("E", "GAME", "Stt game playlist vol error", "All",
                                "Game start error setting the Play list volume to zero");
        for (int p = 0; p < kGamePlayers; ++p)
            audio_.setVolume(p, kFullVolume);
    }
    if (next)
        breakWait_ = false;
    if ((start || next) && index_ < static_cast<int>(list_.size()) &&
        list_[static_cast<std::size_t>(index_)] != "BREAK")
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

    std::int64_t tenths = waiting ? 100 : 0;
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
        if (tenths <= 1 && ++endTicks_ >= 10) {
            endTicks_ = 0;
            view_->selectLine(static_cast<int>(list_.size()) - 1);
            endGame("End of Game. Go to Automation",
                    "Game play list complete. Return to automation in progress");
            return;
        }
    } else if (!breakWait_ && (start || next || tenths <= 1)) {
        startItem();
    }
    setTimer(true);
}

void BallGames::startItem() {
    if (!prepared_)
        return;
    if (gameModeA_ && !gameModeB_)
        for (int p = 0; p < kGamePlayers; ++p)
            audio_.setVolume(p, kFullVolume);
    int player = players_.inputMuted(0) ? 0 : players_.inputMuted(1) ? 1 : -1;
    if (player < 0) // both still sound: the one not holding the running item
        player = running_ && running_->player == 0 ? 1 : 0;
    players_.muteAndEmpty(player);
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
    if (index_ < static_cast<int>(list_.size()) &&
        list_[static_cast<std::size_t>(index_)] == "BREAK") {
        breakWait_ = true;
        ++index_;
    }
    if (index_ < static_cast<int>(list_.size()) &&
        list_[static_cast<std::size_t>(index_)] == "END GAME")
        endReached_ = true;
    else if (index_ < static_cast<int>(list_.size()) &&
             list_[static_cast<std::size_t>(index_)] != "BREAK")
        prepare();
}

void BallGames::logStarted(const Item& item) {
    log_.UpdateEventLog("", item.cart, "", "ALL",
                        "Cart number: " + item.cart + " has started play");
}

void BallGames::itemFailed(const Item& item) {
    remaining_ = "Error";
    view_->showRemaining(remaining_);
    log_.UpdateEventLog("E", "GAME", "Game cart not played", "All",
                        "Cart number: " + item.cart +
                            " of the Game play list could not be played and was skipped");
}

// --- starting and ending --------------------------------------------------------------------

void BallGames::startGame(int channel, const std::string& title, const std::string& message) {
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
    gameClosuresOn_ = false;
    std::vector<std::string> names = gameFiles();
    const std::string now = stamp();
    for (const auto& name : names) {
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
    if (list_.empty()) {
        if (noQuestion_)
            dialogs_.notify(kEmptyList);
        else
            dialogs_.message(kEmptyList);
    } else if (!gameModeA_ && !gameModeB_) {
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
    noQuestion_ = false;
}

void BallGames::mainplaybtnClick() {
    if (gameModeA_ && (noQuestion_ || dialogs_.ask(kDelayQuestion))) {
        gameModeB_ = true;
        ReturnToPgmInProcess();
        log("Enter Game delay mode", "A Game Play list has entered the Game Delay mode and "
                                     "returned to programming in progress");
    }
    noQuestion_ = false;
}

void BallGames::GamebreakbtnClick() {
    if (!gameModeA_ || gameModeB_ || !playersFinished())
        return;
    log("Manually started BREAK", "Manually started a Break from the screen");
    air_.requestBreakResume();
}

void BallGames::resumeGameAfterBreak() {
    PlayBallGame("PLAYNEXT");
}

void BallGames::GameNextbtnClick() {
    if (!gameModeA_ || gameModeB_)
        return;
    if (!players_.inputMuted(0) && !players_.inputMuted(1)) {
        dialogs_.message(kNextNotActive);
        return;
    }
    for (int p = 0; p < kGamePlayers; ++p)
        if (!players_.inputMuted(p))
            players_.seekBeforeEnd(p, 10000);
    log("Manually go to Next event", "Manually went to the Next event from the screen");
}

void BallGames::gameBreakFromClosure() {
    noQuestion_ = true;
    GamebreakbtnClick();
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

void BallGames::endGame(const char* title, const char* message) {
    setTimer(false);
    endReached_ = gameModeA_ = gameModeB_ = false;
    gameChannel_ = 0;
    stopPlayers();
    outputCloseRequest_ = true;
    log(title, message);
    if (StartNextgame())
        outputCloseRequest_ = false;
    else
        ReturnToPgmInProcess();
    if (outputCloseRequest_)
        air_.requestOutputClose();
}

void BallGames::GameStopbtnClick() {
    if (gameModeA_ && !gameModeB_)
        endGame("Manually Stop Game. Go to Automation",
                "The Game mode has been manually stopped and Program has returned to the "
                "automation play list");
}

void BallGames::EndGameEventInPlaylist() {
    if (gameModeA_ && !gameModeB_)
        endGame("Play list Stop Game. Go to Automation",
                "Game was stopped in the play list. Play was returned to the program in progress");
}

// Acts at most once a second, however many stop closures arrive.
void BallGames::EndGameWithClosure() {
    const std::int64_t now = clock_.monotonicMs();
    if (lastClosureStopMs_ && now - *lastClosureStopMs_ <= 1000)
        return;
    lastClosureStopMs_ = now;
    endReached_ = false;
    endGame("End of Game. Go to Automation",
            "Game stop closure received. Return to automation in progress");
}

bool BallGames::StartNextgame() {
    const std::string name = std::filesystem::path(gameFilePath_).filename().string();
    bool started = false;
    if (name.size() == 20) {
        for (int nn = 1; nn <= 16 && !started; ++nn) {
            char source[12];
            std::snprintf(source, sizeof source, "%02d", nn);
            const std::string next = "SOURCE" + std::string(source) + name.substr(8, 12) + "-D";
            std::error_code ec;
            if (!std::filesystem::exists(folder() / next, ec) || !loadGameFile(next))
                continue;
            started = true;
            startGame(nn, "Start Double header Game",
                      "A Double header game was started by ending a game");
        }
    }
    gameFilePath_.clear();
    return started;
}

void BallGames::ReturnToPgmInProcess() {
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
    outputCloseRequest_ = false;
    if (!audio_.closeOutput())
        log_.UpdateEventLog("E", "GAME", "Game MMWaveout1.close error", "All",
                            "Game play error: error closing the game player wav output");
}

// --- the game list and its files ------------------------------------------------------------

std::vector<std::string> BallGames::gameFiles() const {
    std::vector<std::string> names = platform::listRegularFiles(folder());
    std::sort(names.begin(), names.end());
    return names;
}

// Only a plain name inside "SpecialEvents" is read; a damaged line is logged and left out.
bool BallGames::loadGameFile(const std::string& name) {
    if (!platform::isSafeFileName(name))
        return false;
    const auto path = folder() / name;
    const auto lines = platform::readTextLines(path);
    if (!lines)
        return false;
    std::vector<std::string> kept;
    for (std::string line : *lines) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (platform::trim(line).empty())
            continue;
        if (!validLine(line)) {
            log_.UpdateEventLog("E", "GAME", "Game list line skipped", "All",
                                "The Game play list " + name +
                                    " has a damaged line that was "
                                    "skipped: " +
                                    platform::cutChars(line, 40));
            continue;
        }
        kept.push_back(line);
    }
    list_ = std::move(kept);
    gameFilePath_ = path.string();
    view_->showList(list_);
    return true;
}

bool BallGames::saveGameFile(const std::string& name) const {
    if (!platform::isSafeFileName(name))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    return platform::writeTextLines(folder() / name, list_);
}

std::string BallGames::cartLine(const std::string& cart, const std::string& title,
                                const std::string& runTime) {
    return "  " + padded(cart, 8) + "  " + padded(title, 26) + "  " + padded(runTime, 10);
}

void BallGames::editList(const std::function<void()>& change) {
    change();
    view_->showList(list_);
}

void BallGames::addCart(const std::string& cart, const std::string& title,
                        const std::string& runTime, std::optional<int> before) {
    const std::string c = platform::trim(cart);
    if (c.empty())
        return;
    const std::string line = c == "BREAK" || c == "END GAME" ? c : cartLine(c, title, runTime);
    editList([&] {
        if (before && *before >= 0 && *before < static_cast<int>(list_.size()))
            list_.insert(list_.begin() + *before, line);
        else
            list_.push_back(line);
    });
}

void BallGames::addPickedCart(std::optional<int> before) {
    if (const auto picked = air_.pickedCart())
        addCart(picked->cart, picked->title, picked->runTime, before);
}

// The name of a file the dialogs chose, when it lies directly in "SpecialEvents"; a choice
// elsewhere is refused with a message and a log line titled `refusal`.
std::optional<std::string> BallGames::nameInFolder(const std::optional<std::string>& chosen,
                                                   const std::string& refusal) const {
    if (!chosen)
        return std::nullopt;
    const std::filesystem::path path(*chosen);
    std::string name = path.filename().string();
    bool inside = platform::isSafeFileName(name);
    if (inside && path.has_parent_path()) {
        std::error_code ec;
        const auto parent = std::filesystem::weakly_canonical(path.parent_path(), ec);
        inside = !ec && parent == std::filesystem::weakly_canonical(folder(), ec) && !ec;
    }
    if (inside)
        return name;
    log_.UpdateEventLog("E", "GAME", refusal, "All",
                        "A Game play list outside the SpecialEvents folder was refused: " +
                            platform::cutChars(*chosen, 80));
    dialogs_.message(kOutsideFolder);
    return std::nullopt;
}

void BallGames::openGameListOnRequest() {
    const auto name =
        nameInFolder(dialogs_.chooseFile("Open", folder().string()), "Game list not opened");
    if (name && !loadGameFile(*name))
        dialogs_.message("The Game play list " + *name + " could not be read");
}

void BallGames::saveGameListOnRequest() {
    const auto name =
        nameInFolder(dialogs_.chooseSaveFile("Save", folder().string(), "Game lists (*)"),
                     "Game list not saved");
    if (name && !saveGameFile(*name)) {
        log_.UpdateEventLog("E", "GAME", "Game list not saved", "All",
                            "The Game play list " + *name + " could not be written");
        dialogs_.message("The Game play list " + *name + " could not be saved");
    }
}

void BallGames::deleteLine(int index) {
    if (index < 0 || index >= static_cast<int>(list_.size()))
        return;
    editList([&] { list_.erase(list_.begin() + index); });
}

void BallGames::clearListOnRequest() {
    if (dialogs_.ask(kClearQuestion))
        editList([this] { list_.clear(); });
}

void BallGames::startGameList() {
    PlayBallGame("START");
}

void BallGames::stopGameList() {
    setTimer(false);
}

} // namespace kestrane::automation

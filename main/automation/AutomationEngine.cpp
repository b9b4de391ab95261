#include "main/automation/AutomationEngine.h"

#include "common/TimeText.h"
#include "main/automation/PlayerTimers.h"
#include "main/library/CartCheck.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace kestrane::automation {

using library::decodeDirNumber;
using library::DirKind;

namespace {

constexpr std::int32_t kDay = 864000;
constexpr std::int32_t kTwoHours = 72000;
constexpr int kDeferredStopTicks = 50;
constexpr int kTakeRetryMs = 100;
// A start noticed later than this after its due time counts from the tick that noticed it.
constexpr std::int64_t kLateStartMs = 1000;
constexpr std::uint32_t kNavy = 0x800000;
constexpr std::uint32_t kMaroon = 0x000080;

// Sets a busy flag for the length of a scope; a failing step cannot leave it set.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};

std::string upperTrim(std::string_view s) {
    return platform::toUpperAscii(platform::trim(s));
}

} // namespace

// `sysTimeBiggerThan` and `CartDataFromScheduleno` are defined with the timed events.

AutomationEngine::AutomationEngine(playback::PlayList& playList, playback::StartTimes& startTimes,
                                   AutomationAudio& audio, AutomationLibrary& library,
                                   SpecialEvents& special, InterfaceUnit& unit,
                                   AutomationPorts ports, links::EventLog& log,
                                   platform::Dialogs& dialogs, platform::Clock& clock,
                                   platform::TimerService& timers)
    : list_(playList), startTimes_(startTimes), audio_(audio), library_(library), special_(special),
      unit_(unit), ports_(ports), log_(log), dialogs_(dialogs), clock_(clock),
      timerService_(timers) {
    timers_ = std::make_unique<PlayerTimers>(*this, timers);
    audio_.listen(*this);
}

AutomationEngine::~AutomationEngine() {}

bool AutomationEngine::playerTimerRunning(int p) const {
    return timers_->enabled(p);
}

void AutomationEngine::setRuntimeTenths(int p, std::int32_t tenths) {
    AutoPlayerState& pl = playerState(p);
    pl.runtimeTenths = tenths;
    // What remains changes with it at once: the start times computed before the player's next
    // tick (the next cue's segue among them) count with the fitted time.
    remaining(p) = tenths - pl.elapsedTenths;
    if (p == 1 || p == 2)
        armSegue(3 - p); // the segue to the other player moves with the run time
}

void AutomationEngine::stopPlayerTimers() {
    for (int p = 1; p <= 3; ++p)
        timers_->setEnabled(p, false);
    players_[1].armed = false;
    players_[2].armed = false;
}

// ---- the players as the on-air screen uses them ------------------------------------------------

playback::PlayerTimes AutomationEngine::times(int p) const {
    if (p == 3) {
        const Play3State& s = timers_->play3;
        return {s.lengthTenths,    s.runtimeTenths, s.introTenths, s.introLeftTenths,
                s.remainingTenths, s.startTick,     s.listCursor};
    }
    const AutoPlayerState& pl = player(p);
    return {pl.lengthTenths,
            pl.runtimeTenths,
            pl.introTenths,
            pl.introLeftTenths,
            decks_.player[p == 2 ? 2 : 1].remainingTenths,
            pl.startTick,
            pl.listCursor};
}

void AutomationEngine::setListCursor(int p, int line) {
    if (p == 3)
        timers_->play3.listCursor = line;
    else
        playerState(p).listCursor = line;
}

void AutomationEngine::startManual(int p, const playback::ManualStart& start) {
    const std::int64_t now = clock_.monotonicMs();
    if (p == 3) {
        Play3State& s = timers_->play3;
        s.runtimeTenths = start.runtimeTenths;
        s.lengthTenths = start.lengthTenths;
        s.introTenths = s.introLeftTenths = start.introTenths;
        s.elapsedTenths = 0;
        s.remainingTenths = start.runtimeTenths;
        s.startTick = now;
        s.listCursor = start.listCursor;
        timers_->setEnabled(3, true);
        return;
    }
    if (p != 1 && p != 2)
        return;
    AutoPlayerState& pl = playerState(p);
    pl.runtimeTenths = start.runtimeTenths;
    pl.lengthTenths = start.lengthTenths;
    pl.introTenths = pl.introLeftTenths = start.introTenths;
    pl.elapsedTenths = 0;
    pl.startTick = now;
    pl.listCursor = start.listCursor;
    // A start by hand counts down from its label's time; the deck's own end is the operator's
    // to hear, as it always was.
    pl.fileOnAir = pl.fileFailed = pl.endNow = false;
    pl.fadeEndMs.reset();
    // A go-next left from an earlier event would end this one at its first tick.
    pl.deckGoNext = false;
    remaining(p) = start.runtimeTenths;
    timers_->setEnabled(p, true);
    pl.armed = true;
}

void AutomationEngine::stopManual(int p) {
    timers_->setEnabled(p, false);
    if (p == 1 || p == 2)
        playerState(p).armed = false;
}

std::int32_t AutomationEngine::playingDir(int p) const {
    if (p == 3)
        return timers_->play3.dirIndex;
    return decks_.player[p == 2 ? 2 : 1].playing;
}

void AutomationEngine::setPlayingDir(int p, std::int32_t dirNumber) {
    if (p == 3)
        timers_->play3.dirIndex = dirNumber;
    else if (p == 1 || p == 2)
        playing(p) = dirNumber;
}

std::int32_t AutomationEngine::cuedDir(int p) const {
    return p == 1 || p == 2 ? decks_.player[p].cued : 0;
}

bool AutomationEngine::cuedTimed(int p) const {
    return (p == 1 || p == 2) && decks_.player[p].cuedIsTimed;
}

bool AutomationEngine::cuedFloating(int p) const {
    return (p == 1 || p == 2) && player(p).isFloating;
}

std::int32_t AutomationEngine::cuedStartTenths(int p) const {
    return p == 1 || p == 2 ? decks_.player[p].cuedStart : 0;
}

void AutomationEngine::cueEvent(int p, std::int32_t dirNumber, bool rotation) {
    if (p != 1 && p != 2)
        return;
    std::int32_t dir = dirNumber;
    if (rotation) {
        // The member of the rotation that is due plays, as when the engine takes a slot.
        const std::string base = library::RemoveDash(cartNumber(dirNumber));
        const int member = library_.Query_Rotation(base);
        if (member > 0)
            dir = member;
    }
    cued(p) = dir;
    cuedIsTimed(p) = false;
    cuedTimedStart(p) = 0;
    cuedStart(p) = 0;
    playerState(p).isRotation = rotation;
    playerState(p).isFloating = false;
    playerState(p).logTime.clear();
    cueTaken_[p] = false;
    cueAhead(p);
    armSegue(p);
}

void AutomationEngine::goNext(int p) {
    if (p == 1 || p == 2) {
        playerState(p).deckGoNext = true;
    } else if (p == 3 && timers_->enabled(3)) {
        // Nothing left to count: Play 3 ends at its next tick, as it ends at its time.
        Play3State& s = timers_->play3;
        s.runtimeTenths = s.previewTenths = 0;
    }
}

void AutomationEngine::fadeStarted(int p, std::int64_t fadeMs) {
    if (p != 1 && p != 2)
        return;
    playerState(p).fadeEndMs = clock_.monotonicMs() + fadeMs;
    // The next event follows the fade's end, to the sample.
    armSegue(3 - p);
}

std::string AutomationEngine::playedCartNumber(int p) const {
    return p == 1 || p == 2 ? player(p).playedCartNumber : std::string();
}

void AutomationEngine::setPlayedCartNumber(int p, const std::string& cart) {
    if (p == 1 || p == 2)
        playerState(p).playedCartNumber = cart;
}

playback::CuePreviewClock AutomationEngine::preview() const {
    const Play3State& s = timers_->play3;
    playback::CuePreviewClock c;
    c.kind = s.preview == Play3State::Preview::First  ? playback::CuePreviewClock::Kind::First
             : s.preview == Play3State::Preview::Last ? playback::CuePreviewClock::Kind::Last
                                                      : playback::CuePreviewClock::Kind::None;
    c.previewTenths = s.previewTenths;
    c.cueOutput = s.cueOutputPreview;
    return c;
}

void AutomationEngine::setPreview(const playback::CuePreviewClock& c) {
    Play3State& s = timers_->play3;
    s.preview = c.kind == playback::CuePreviewClock::Kind::First  ? Play3State::Preview::First
                : c.kind == playback::CuePreviewClock::Kind::Last ? Play3State::Preview::Last
                                                                  : Play3State::Preview::None;
    s.previewTenths = c.previewTenths;
    s.cueOutputPreview = c.cueOutput;
}

void AutomationEngine::setPlayListMode(bool on) {
    timers_->play3.playListMode = on;
}

void AutomationEngine::onEntryInserted(int pos, const library::DirectoryInfo&) {
    const int n = list_.librarySize();
    for (int q = 1; q <= 2; ++q) {
        playing(q) = library::dirNumberAfterInsert(playing(q), pos, n);
        cued(q) = library::dirNumberAfterInsert(cued(q), pos, n);
    }
    timers_->play3.dirIndex = library::dirNumberAfterInsert(timers_->play3.dirIndex, pos, n);
}

void AutomationEngine::onEntryChanged(int pos, const library::DirectoryInfo& entry) {
    for (int q = 1; q <= 2; ++q) {
        if (!fileCued_[q] || cued(q) != pos)
            continue;
        // A start the render thread makes now, or made, keeps the file it has: the old file
        // stays readable through the deck that holds it open.
        if (audio_.segueStarted(q) || audio_.startComing(q))
            continue;
        const std::string cart = cartNumber(pos);
        log_.UpdateEventLog("F", cart, "Cue reopened", "",
                            "The file of cart number: " + cart +
                                " changed while it was cued in Play " + std::to_string(q) +
                                "; its new file " +
                                std::filesystem::path(entry.Path.str()).filename().string() +
                                " was cued in its place");
        if (cueAhead(q) == AutomationAudio::Cue::Unreadable) {
            if (cueTaken_[q]) {
                dropUnreadableCue(q);
                if (decks_.automationOn && playing(q) == 0)
                    LoadCartFromScheduleToPlay(q);
            }
            continue;
        }
        armSegue(q);
    }
}

void AutomationEngine::onEntryRemoved(int pos, const library::DirectoryInfo&) {
    const int n = list_.librarySize();
    for (int q = 1; q <= 2; ++q) {
        playing(q) = library::dirNumberAfterRemoval(playing(q), pos, n);
        cued(q) = library::dirNumberAfterRemoval(cued(q), pos, n);
    }
    timers_->play3.dirIndex = library::dirNumberAfterRemoval(timers_->play3.dirIndex, pos, n);
}

std::int32_t AutomationEngine::sysTenths() const {
    return ports_.time.sysTenths();
}

std::string AutomationEngine::airSchedHourType() const {
    return ports_.time.airSchedHourType();
}

void AutomationEngine::setTimedEventTimer(bool on) {
    decks_.timedEventTimerEnabled = on;
    ports_.breaks.setTimedEventTimer(on);
}

void AutomationEngine::LoadStack() {
    // The start times are computed here and the view shows them; a view whose redraw computes
    // them again finds the same times.
    startTimes_.FindStartTimes();
    list_.LoadStack();
}

void AutomationEngine::notify(const std::string& code, const std::string& text) {
    log_.UpdateEventLog("E", code, platform::cutChars(text, 24), "ALL", text);
    dialogs_.notify(text);
}

void AutomationEngine::indicator(int player, bool playing) {
    view_->playerIndicator(player, playing);
}

std::string AutomationEngine::cartNumber(std::int32_t dirNumber) const {
    const auto* e = list_.entryOf(dirNumber);
    return e ? platform::trim(e->Cart.str()) : std::string();
}

bool AutomationEngine::isFloatingBreak(std::int32_t dirNumber) const {
    return decodeDirNumber(dirNumber, list_.librarySize()).kind == DirKind::Row4 &&
           list_.isSpecialEntry(dirNumber) && upperTrim(cartNumber(dirNumber)) == "FBREAK";
}

// ---- taking slot 1 ------------------------------------------------------------------------------

void AutomationEngine::timedDrop(int p) {
    int timed = 0;
    for (int k = 2; k <= 20; ++k)
        if (list_.Schedule(k).DirNumber != 0 && list_.Schedule(k).Timd == 1) {
            timed = k;
            break;
        }
    if (timed == 0 || list_.Schedule(timed).TimedTime == 0)
        return;

    // Slot 1's start as the players stand now: a start computed before the other player began
    // its event (at the start of automation, one take after another) would take a cart that
    // cannot start before the timed event for one that can, and hold the timed event back.
    startTimes_.FindStartTimes();
    const std::int32_t t = list_.Schedule(timed).TimedTime;
    const std::int32_t s = common::RunTimeToTenths(list_.ScheduleAutoTime(1));
    bool overtaken = false;
    if (s >= 0) {
        if (s >= kDay)
            overtaken = s - kDay > t;
        else
            overtaken = std::abs(t - s) < kTwoHours && s > t;
    }
    // Start times are counted in tenths from a clock read in tenths: a start up to a tenth
    // after the timed time can read as at or before it. Slot 1 starts where the other player's
    // event ends, and that end is known to the millisecond: a cart that would start after the
    // timed time would be cut by it at once, and hold the timed event back while its player
    // is busy.
    if (!overtaken && s >= 0 && s < kDay && t - s >= 0 && t - s <= 1) {
        if (const auto end = eventEndMs(3 - p))
            overtaken = *end > monotonicMsOf(t);
    }
    if (overtaken) {
        if (isFloatingBreak(list_.Schedule(timed).DirNumber)) {
            // A floating break waits to be released; being late only makes it untimed.
            auto rows = list_.Schedule(timed);
            rows.Timd = 0;
            list_.setSlotRows(timed, rows);
        } else {
            for (int k = 1; k < timed; ++k) {
                const std::int32_t d = list_.Schedule(1).DirNumber;
                const std::string text = CartDataFromScheduleno(list_, d, 1) + ", " +
                                         CartDataFromScheduleno(list_, d, 2);
                log_.UpdateEventLog("5", "DropTEvt", text, "All",
                                    text + ": dropped due to a timed event reaching it's start "
                                           "time");
                // A dropped event will never play: its note or row-4 entry is given back,
                // a special event's too.
                list_.NoteNonExistDelete(d);
                list_.ScheduleDelete(1);
            }
        }
    }
    startTimes_.FindStartTimes();
}

void AutomationEngine::clearSlot1(const std::string& label, const std::string& name, bool drop,
                                  const std::string& statusCode) {
    if (drop)
        log_.UpdateEventLog("5", "DROP", "Drop event activated", "",
                            "Drop event activated in line 1 of the on air play list");
    else
        log_.UpdateEventLog("5", "Cleared", name + statusCode + ") not valid", "All",
                            "Cart number: " + name +
                                " is not a valid cart and has been cleared from line 1 in the on "
                                "air play list");
    // A cleared event never plays: its note or row-4 entry goes back even when it is a special
    // event, which the delete alone would keep for a player.
    list_.NoteNonExistDelete(list_.Schedule(1).DirNumber);
    list_.ScheduleDelete(1);
    if (label != "NOTE")
        ++eventsClearedCount_;
}

void AutomationEngine::retryTake(int player) {
    // The check could not be made now (another check or a directory change was running): the
    // slot stays and the take is tried again shortly, so the player does not stay empty.
    if (retryPending_[player])
        return;
    retryPending_[player] = true;
    timerService_.singleShot(kTakeRetryMs, [this, player] {
        retryPending_[player] = false;
        if (decks_.automationOn && cued(player) == 0 && playing(player) == 0)
            LoadCartFromScheduleToPlay(player);
    });
}

void AutomationEngine::LoadCartFromScheduleToPlay(int p) {
    if (p != 1 && p != 2)
        return;
    const int other = 3 - p;
    audio_.releaseFile(p);
    Busy loading(loadCartBusy_);
    players_[p].isFloating = false;
    {
        Busy taking(takeSlotBusy_);
        timedDrop(p);

        const int n = list_.librarySize();
        // A list run dry (its carts would not play) is filled within the take where random
        // play keeps it, so the player still has its next cart cued when the air needs it. A
        // few fills at most: picks the cart check refuses are not kept from the next fill, and
        // the main clock's fill tries again on its next tick.
        int fills = 0;
        auto filled = [&] { return fills++ < kFillsPerTake && ports_.filler.fillEmptyList(); };
        while (list_.Schedule(1).DirNumber != 0 || filled()) {
            playback::ScheduleSlot slot = list_.Schedule(1);
            auto ref = decodeDirNumber(slot.DirNumber, n);
            std::string label;
            std::string name;
            bool valid = false;
            bool drop = false;

            if (ref.kind == DirKind::Row4) {
                const auto* e = list_.entryOf(slot.DirNumber);
                label = "SPECIAL";
                name = e && !platform::trim(e->Cart.str()).empty() ? platform::trim(e->Cart.str())
                                                                   : "Err-101";
                valid = special_.special_play_event(slot.DirNumber, 0);
                drop = list_.isSpecialEntry(slot.DirNumber) && upperTrim(name).starts_with("DROP");
                if (!valid && !drop && e) {
                    // A cart missing from the library: a library cart of about its length
                    // plays in its place.
                    const int fill = library_.FindAutofillbyLength(e->Runtime.str());
                    if (fill > 0 && fill <= n) {
                        list_.NoteNonExistDelete(slot.DirNumber);
                        slot.DirNumber = fill;
                        list_.setSlotRows(1, slot);
                        ref = decodeDirNumber(fill, n);
                    }
                }
            } else if (ref.kind == DirKind::Note) {
                label = name = "NOTE";
            }
            std::string status;
            if (ref.kind == DirKind::Library) {
                label = cartNumber(slot.DirNumber);
                if (slot.Rota == 1)
                    label = library::RemoveDash(label);
                name = label;
                valid = library_.CartCheck(label, 11);
                status = library_.cartCheckStatus();
                if (!valid && status == library::cartstatus::kNotMade) {
                    retryTake(p);
                    break;
                }
                // The check may have put an autofill cart into slot 1.
                slot = list_.Schedule(1);
                ref = decodeDirNumber(slot.DirNumber, n);
            } else {
                status = library_.cartCheckStatus();
            }

            const bool floating = isFloatingBreak(slot.DirNumber);
            if (floating && players_[other].isFloating) {
                // Two floating breaks in a row: the first one, already cued, stands for both.
                cuedStart(other) = common::RunTimeToTenths(list_.ScheduleAutoTime(1));
                cuedTimedStart(other) = slot.TimedTime;
                valid = false;
                const std::string o = std::to_string(other);
                log_.UpdateEventLog("F", "P" + o + "Float", "reset variable", "",
                                    "Delete to FBREAK events in series in the on air play list "
                                    "(Play " +
                                        o + ")");
            }
            if (ref.kind == DirKind::Library && upperTrim(cartNumber(slot.DirNumber)) == "END GAME")
                valid = true;
            if (!valid) {
                clearSlot1(label, name, drop, " (2" + status);
                continue;
            }

            std::int32_t dir = slot.DirNumber;
            bool rotation = false;
            if (ref.kind == DirKind::Library && slot.Rota == 1) {
                dir = library_.Query_Rotation(label);
                rotation = true;
                if (dir <= 0) {
                    clearSlot1(label, name, false, " (1" + library_.cartCheckStatus());
                    continue;
                }
            }

            cued(p) = dir;
            cuedStart(p) = common::RunTimeToTenths(list_.ScheduleAutoTime(1));
            players_[p].isFloating = floating;
            cuedIsTimed(p) = slot.Timd == 1;
            cuedTimedStart(p) = slot.TimedTime;
            players_[p].isRotation = rotation;
            players_[p].logTime = list_.ScheduleLogTime(1);
            list_.ScheduleDelete(1);
            // The cart's file is opened now, ahead of its start. One that cannot be opened as
            // audio (damaged, not audio) would air nothing: it is logged and the next event is
            // taken in its place, so that it costs the air no time at all.
            // A file that turns out not to open once the deck's worker has tried is dropped
            // the same way, when it is heard of (fileOpened).
            cueTaken_[p] = true;
            if (cueAhead(p) == AutomationAudio::Cue::Unreadable) {
                dropUnreadableCue(p);
                continue;
            }
            indicator(p, false);
            break;
        }
        LoadStack();
    }
    armSegue(p);
    if (settings.testOn)
        ports_.breaks.AutosizeFloatingBreak();
}

void AutomationEngine::takeIntoFreePlayer() {
    if (!decks_.automationOn || loadCartBusy_ || takeSlotBusy_ || list_.Schedule(1).DirNumber == 0)
        return;
    for (int p = 1; p <= 2; ++p) {
        const int other = 3 - p;
        // Both idle is a stalled start, which the main clock starts again as a whole.
        if (cued(p) == 0 && playing(p) == 0 && !timers_->enabled(p) && playing(other) != 0 &&
            timers_->enabled(other)) {
            LoadCartFromScheduleToPlay(p);
            return;
        }
    }
}

void AutomationEngine::dropUnreadableCue(int p) {
    const std::string cart = cartNumber(cued(p));
    log_.UpdateEventLog("E", "PlayFail", platform::cutChars(cart, 24), "ALL",
                        "Cart number: " + cart +
                            " could not be played in play list: its file could not be opened");
    ports_.filler.cartUnplayable(cued(p));
    ++eventsClearedCount_;
    cued(p) = 0;
    cuedStart(p) = cuedTimedStart(p) = 0;
    cuedIsTimed(p) = false;
    fileCued_[p] = false;
    players_[p].isFloating = players_[p].isRotation = false;
    players_[p].logTime.clear();
}

void AutomationEngine::fileOpened(int p, bool opened) {
    if (p != 1 && p != 2)
        return;
    AutoPlayerState& pl = players_[p];
    if (pl.openPending) {
        pl.openPending = false;
        if (opened) {
            ++eventsPlayedCount_;
            fileReady(p);
            logPlayed(p, pl.openCart, pl.openRuntime, audio_.bitRate(p));
            // The segue from this event counts with the file's end point, known now.
            armSegue(3 - p);
        } else {
            // As a start whose file did not open: nothing of it is on the air, the event ends
            // at the player's next tick and the next one takes the air.
            pl.fileFailed = pl.endNow = true;
            pl.fileOnAir = pl.audioOn = false;
            log_.UpdateEventLog("E", "PlayFail", platform::cutChars(pl.openCart, 24), "ALL",
                                "Cart number: " + pl.openCart +
                                    " could not be played in play list: its file could not be "
                                    "opened");
            ports_.filler.cartUnplayable(playing(p));
        }
        return;
    }
    if (!opened && fileCued_[p] && cued(p) != 0) {
        // No segue to a file that is not there.
        audio_.releaseFile(p);
        fileCued_[p] = false;
        if (!cueTaken_[p])
            return; // the operator's cue stays, as one found unreadable at once: its start tries
        dropUnreadableCue(p);
        if (decks_.automationOn && playing(p) == 0)
            LoadCartFromScheduleToPlay(p);
    }
}

void AutomationEngine::fileReady(int p) {
    ports_.effects.applyPlayerPitch(p);
    if (settings.timeSS && automationMode_)
        ports_.breaks.fitIntoHour(p);
}

void AutomationEngine::logPlayed(int p, const std::string& cart, const std::string& runtime,
                                 int bitRate) {
    const bool gameHoldsAir = special_.games().ballGameOn() && !special_.games().ballGameDelayed();
    if (gameHoldsAir)
        return;
    std::string message = "Cart number: " + cart + " played in play list";
    if (bitRate > 0)
        message += ". BR= " + std::to_string(bitRate) + "K";
    log_.UpdateEventLog("", cart, runtime, "ALL", message);
    players_[p].playedCartNumber = cart;
}

// ---- starting the cued event ----------------------------------------------------------------

AutomationAudio::Cue AutomationEngine::cueAhead(int p) {
    fileCued_[p] = false;
    const std::int32_t d = cued(p);
    if (d == 0 || decodeDirNumber(d, list_.librarySize()).kind != DirKind::Library)
        return AutomationAudio::Cue::NotDone;
    const library::DirectoryInfo* entry = list_.entryOf(d);
    if (!entry)
        return AutomationAudio::Cue::NotDone;
    // The carts that do something else than play their file start as they always did.
    const std::string cart = upperTrim(entry->Cart.str());
    if (cart == "BREAK" || cart == "END GAME" || cart == "FBREAK" ||
        testBREAKcart(cart) == breakCartName)
        return AutomationAudio::Cue::NotDone;
    const auto cue = audio_.cueCart(p, entry->Path.str(), settings.playShortAgain);
    fileCued_[p] = cue == AutomationAudio::Cue::Cued;
    return cue;
}

std::int64_t AutomationEngine::monotonicMsOf(std::int32_t tenths) const {
    const platform::CivilTime now = clock_.localTime();
    const std::int64_t dayMs = 86400000;
    const std::int64_t nowMs =
        ((std::int64_t{now.hour} * 60 + now.minute) * 60 + now.second) * 1000 + now.millisecond;
    std::int64_t atMs = std::int64_t{tenths} * 100;
    // As the time test reads a time: a morning time while the clock is past noon is the next
    // morning's; a start past midnight counts on from it.
    if (tenths < kDay / 2 && nowMs > dayMs / 2)
        atMs += dayMs;
    return clock_.monotonicMs() + (atMs - nowMs);
}

void AutomationEngine::armSegue(int next) {
    const int current = 3 - next;
    const AutoPlayerState& c = players_[current];
    if (!fileCued_[next] || !decks_.automationOn || cued(next) == 0 || players_[next].isFloating)
        return;
    const bool stopCurrent = current == 2 || !settings.dontStopAudio;
    if (cuedIsTimed(next)) {
        // A timed event starts at its time of day, to the sample; the event on the air gives
        // way there (its play-out has faded it).
        const bool currentOnAir = c.armed && c.fileOnAir && !c.endNow;
        audio_.cueStartAt(next, currentOnAir ? current : 0, monotonicMsOf(cuedTimedStart(next)),
                          stopCurrent);
        return;
    }
    if (!c.armed || c.endNow || c.deckGoNext || c.isFloating || c.timedPlayOut ||
        c.runtimeTenths <= 0)
        return;
    if (c.fileOnAir && c.fadeEndMs) {
        audio_.cueSegue(next, current, *c.fadeEndMs - c.startTick,
                        std::int64_t{PlayerTimers::kEarlyEndTenths} * 100, stopCurrent);
        timers_->tickJustAfter(current, *c.fadeEndMs);
        return;
    }
    if (!c.fileOnAir) {
        // An event with no audio of its own (a source switch, a serial string) holds the air
        // for its run time: the next cart starts when that is over, to the sample.
        if (!c.fileFailed && playing(current) != 0)
            audio_.cueStartAt(next, 0, c.startTick + std::int64_t{c.runtimeTenths} * 100,
                              stopCurrent);
        return;
    }
    // The rule of the current player's timer: the next event starts when the run time is over
    // (a file whose audio ends up to kEarlyEndTenths before it hands over at its end). The end
    // of the event stops the current file there, as StopEventInAutomation() does: a run time
    // shorter than the file (a time fit's rounding, a cart cut short) leaves no overlap.
    audio_.cueSegue(next, current, std::int64_t{c.runtimeTenths} * 100,
                    std::int64_t{PlayerTimers::kEarlyEndTenths} * 100, stopCurrent);
    // The current player's tick sees the segue just after it rather than up to a tick later.
    if (const auto end = eventEndMs(current))
        timers_->tickJustAfter(current, *end);
}

void AutomationEngine::settleHeardStart(int p) {
    AutoPlayerState& pl = players_[p];
    if (!pl.startHeardPending)
        return;
    if (!pl.armed || !pl.fileOnAir) {
        pl.startHeardPending = false;
        return;
    }
    if (const auto at = audio_.heardFromMs(p)) {
        const bool moved = *at != pl.startTick;
        // A start heard later than it was asked (its file was still opening as the output
        // began) moves the end of the event, and with it the list's time for the event cued
        // next: left at the time counted from the ask, it would start that event before this
        // one has ended.
        const int o = 3 - p;
        if (*at > pl.startTick && cued(o) != 0 && !cuedIsTimed(o))
            cuedStart(o) += static_cast<std::int32_t>((*at - pl.startTick + 99) / 100);
        pl.startTick = *at;
        pl.startHeardPending = false;
        // The tick that takes a segue from this player just after it comes after the new end.
        if (moved && !pl.fadeEndMs)
            if (const auto end = eventEndMs(p))
                timers_->tickJustAfter(p, *end);
    }
}

std::optional<std::int64_t> AutomationEngine::eventEndMs(int p) {
    settleHeardStart(p);
    const AutoPlayerState& c = players_[p];
    if (!c.armed || c.deckGoNext || c.endNow || c.runtimeTenths <= 0 || playing(p) == 0)
        return std::nullopt;
    // Its run time, or the end of its file when that comes a little before (the end cut), as a
    // segue from it would start.
    std::int64_t endMs = std::int64_t{c.runtimeTenths} * 100;
    if (c.fileOnAir) {
        const auto fileMs = static_cast<std::int64_t>(static_cast<double>(audio_.endPointMs(p)) /
                                                      (1.0 + audio_.pitch(p) / 100.0));
        if (fileMs < endMs && endMs - fileMs <= PlayerTimers::kEarlyEndTenths * 100)
            endMs = fileMs;
    }
    return c.startTick + endMs;
}

void AutomationEngine::PlayAutoEvent(int p) {
    if (p != 1 && p != 2)
        return;
    Busy busy(playAutoBusy_);
    AutoPlayerState& pl = players_[p];
    const std::int32_t d = cued(p);
    cued(p) = 0;
    const bool wasTimed = cuedIsTimed(p);
    const std::int32_t timedStart = cuedTimedStart(p);
    // The cue is taken: its timed flag goes with it. Left set, it would make the player that
    // gave way wait for a time already past, and hold the start of the event cued next to it.
    cuedIsTimed(p) = false;
    // A go-next asked of this player while its event waited (a PLAY on a waiting timed event)
    // has served by starting it: left set, it would end the event at its first tick. A
    // floating break keeps it: its release is that end.
    if (!pl.isFloating)
        pl.deckGoNext = false;
    const auto ref = decodeDirNumber(d, list_.librarySize());
    // When the event is due: its time of day when timed, else the end of the other player's
    // run time. An event without audio counts its run time from there, not from the tick that
    // noticed it, so the cart after it keeps the time to the sample.
    std::int64_t dueMs = -1;
    {
        if (wasTimed)
            dueMs = monotonicMsOf(timedStart);
        else if (const auto end = eventEndMs(3 - p))
            dueMs = *end;
        const std::int64_t now = clock_.monotonicMs();
        if (dueMs > now || now - dueMs > kLateStartMs)
            dueMs = -1;
    }

    if (ref.kind == DirKind::Library && upperTrim(cartNumber(d)) == "BREAK") {
        // A manual break: automation pauses here until it is resumed.
        unit_.setProgramSource(0);
        special_.midEventSource = 0;
        cued(1) = 0;
        cued(2) = 0;
        audio_.cancelSegue();
        if (automationMode_) {
            decks_.automationOn = false;
            look.caption = "STOP AUTOMATION";
            view_->lookChanged(look);
        }
        for (int q = 1; q <= 2; ++q)
            if (!audio_.playing(q))
                audio_.releaseFile(q);
        return;
    }
    if (d == 0 || (ref.kind != DirKind::Library && ref.kind != DirKind::Row4))
        return;
    const library::DirectoryInfo* entry = list_.entryOf(d);
    if (!entry)
        return;

    playing(p) = d;
    const std::string cart = platform::trim(entry->Cart.str());
    const std::string cartUpper = platform::toUpperAscii(cart);
    if (cartUpper == "END GAME")
        special_.games().EndGameEventInPlaylist();
    indicator(p, true);

    std::int32_t runtime = 0;
    std::int32_t intro = 0;
    if (cartUpper == "FBREAK" && special_.satActive) {
        satFloatingBreakOn_ = true;
        runtime = special_.satDurationSec * 10;
    } else {
        runtime = common::RunTimeToTenths("00:" + entry->Runtime.str());
        intro = common::RunTimeToTenths("00:00:" + entry->Intro.str());
        // An unreadable time plays as none rather than ending the event before it starts.
        if (runtime < 0)
            runtime = 0;
        if (intro < 0)
            intro = 0;
    }
    pl.runtimeTenths = pl.lengthTenths = runtime;
    pl.introTenths = pl.introLeftTenths = intro;
    remaining(p) = runtime;
    pl.elapsedTenths = 0;

    int bitRate = -1;
    pl.fileOnAir = pl.fileFailed = pl.endNow = pl.openPending = false;
    pl.fadeEndMs.reset();
    if (ref.kind == DirKind::Library) {
        const auto loaded = audio_.loadCart(p, entry->Path.str(), settings.playShortAgain);
        if (loaded) {
            bitRate = *loaded;
            // A file its deck's worker is still opening starts as one that opened; what needs
            // its length, and its log line, follow when it has (fileOpened).
            pl.openPending = audio_.opening(p);
            pl.openCart = cart;
            pl.openRuntime = entry->Runtime.str();
            if (!pl.openPending)
                fileReady(p);
        } else {
            // A file that cannot be opened (damaged, not audio, gone) has nothing to air: the
            // event ends at the player's next tick and the next one takes the air, rather than
            // silence for the event's run time.
            pl.fileFailed = pl.endNow = true;
        }
    }

    bool failed = false;
    if (!pl.fileFailed) {
        if (!pl.openPending)
            ++eventsPlayedCount_;
        players_[1].audioOn = players_[2].audioOn = false;
    }
    if (ref.kind == DirKind::Library && !pl.fileFailed) {
        pl.audioOn = true;
        pl.sourceEvent = false;
        if (audio_.startPlayer(p)) {
            nowPlayingLogTime_ = pl.logTime;
            pl.fileOnAir = true;
        } else {
            failed = true;
        }
    } else if (ref.kind != DirKind::Library) {
        pl.sourceEvent = cartUpper.starts_with("SOURCE");
        special_.special_play_event(d, 1);
    }

    pl.startTick = clock_.monotonicMs();
    pl.startHeardPending = false;
    if (const auto at = audio_.segueStartedAtMs(p, pl.startTick))
        pl.startTick = *at; // the render thread started it at its sample
    else if (ref.kind != DirKind::Library && dueMs >= 0)
        pl.startTick = dueMs;
    else if (pl.fileOnAir)
        pl.startHeardPending = true;
    fileCued_[p] = false;
    timers_->setEnabled(p, true);
    pl.armed = true;
    armSegue(3 - p);

    if (failed) {
        // The program output cannot play: automation stops rather than run on in silence.
        automationButton(StartedBy::Remote);
        notify("AutoFail", "autoPlay" + std::to_string(p) + " Failed! " + cart);
    } else if (pl.fileFailed) {
        log_.UpdateEventLog("E", "PlayFail", platform::cutChars(cart, 24), "ALL",
                            "Cart number: " + cart +
                                " could not be played in play list: its file could not be opened");
        ports_.filler.cartUnplayable(d);
    } else if (!pl.openPending) {
        logPlayed(p, cart, entry->Runtime.str(), bitRate);
    }
    if (!audio_.showDeck(p))
        notify("AutoFail", "fcDisplay" + std::to_string(p) + " failed!");
}

// ---- ending the event ------------------------------------------------------------------------

void AutomationEngine::StopEventInAutomation(int p) {
    if (p != 1 && p != 2)
        return;
    Busy busy(stopEventBusy_);
    AutoPlayerState& pl = players_[p];
    pl.isFloating = false;
    const std::int32_t d = playing(p);
    const auto ref = decodeDirNumber(d, list_.librarySize());
    try {
        if (ref.kind == DirKind::Library || d == 0) {
            // "DontStopAudio" lets Play 1's file run out by itself; Play 2 always closes.
            if (p == 2 || !settings.dontStopAudio)
                audio_.closePlayer(p);
            pl.audioOn = false;
            if (ref.kind == DirKind::Library) {
                const library::DirectoryInfo entry = *list_.entryOf(d);
                // A voice track plays once; one whose file could not be opened did not play and
                // stays for the operator to look at.
                if (upperTrim(entry.Cart.str()).starts_with("VT") && !pl.fileFailed)
                    library_.deleteVoiceTrack(entry);
            }
        } else if (ref.kind == DirKind::Row4) {
            const bool source = upperTrim(cartNumber(d)).starts_with("SOURCE");
            // The other player's source event keeps the switcher.
            if (!(source && players_[3 - p].sourceEvent))
                special_.special_play_event(d, 2);
            pl.sourceEvent = false;
            list_.NoteNonExistDelete(d);
        }
    } catch (const std::exception& e) {
        log_.UpdateEventLog("E", "StopEvt", "Stop event failed", "",
                            "ERROR: ending the event of Play " + std::to_string(p) +
                                " failed: " + e.what());
    }
    playing(p) = 0;
    pl.fileOnAir = pl.fileFailed = pl.endNow = false;
    pl.fadeEndMs.reset();
    // A start of the other player that counted on this event (its timed start) counts on its
    // own time now.
    armSegue(3 - p);
    LoadStack();
    if (players_[1].deckGoNext || players_[2].deckGoNext) {
        list_.setSchedulemark(-2);
        LoadStack();
        players_[1].deckGoNext = players_[2].deckGoNext = false;
    }
}

void AutomationEngine::RemoveLoaded() {
    eventsPutBack_ = 0;
    int order[2] = {1, 2};
    if (decks_.timedEventTimerEnabled && cuedIsTimed(2)) {
        // Both timed, or only Play 2's: Play 2's goes first.
        order[0] = 2;
        order[1] = 1;
    }
    int slot = 1;
    for (int q : order) {
        const std::int32_t d = cued(q);
        if (d == 0)
            continue;
        playback::NewEvent ev = playback::NewEvent::owned(d, players_[q].isRotation ? 1 : 0);
        if (cuedIsTimed(q)) {
            ev.rows.Timd = 1;
            ev.rows.TimedTime = cuedTimedStart(q);
        }
        ev.logTime = players_[q].logTime;
        const auto placed = list_.insertEvent(slot, ev, dialogs_, log_);
        if (placed) {
            list_.setScheduleAutoTime(
                *placed,
                common::TenthsToRunTime(cuedIsTimed(q) ? cuedTimedStart(q) : cuedStart(q)));
            ++slot;
            ++eventsPutBack_;
        } else {
            // A full list cannot take it back: its entry is given back rather than lost.
            list_.NoteNonExistDelete(d);
        }
    }
    for (int q = 1; q <= 2; ++q) {
        cued(q) = 0;
        cuedStart(q) = 0;
        cuedIsTimed(q) = false;
        cuedTimedStart(q) = 0;
        players_[q].isFloating = false;
        players_[q].isRotation = false;
        if (!audio_.playing(q))
            audio_.releaseFile(q);
    }
}

// ---- automation button, start and stop -------------------------------------------------------

void AutomationEngine::automationButton(StartedBy who) {
    if (!startupComplete_)
        return;
    if (decks_.automationOn) {
        if (StopAutomationOK()) {
            stopAutomationRequested_ = false;
            StopAutomation(true);
            startTimes_.FindStartTimes();
            view_->resetOneClick();
        } else {
            stopAutomationRequested_ = true;
        }
    } else if (SetupAutomation(who)) {
        StartAutomationNew(true);
    }
}

bool AutomationEngine::SetupAutomation(StartedBy who) {
    if (listForStart(who))
        return true;
    // A start that finds nothing to play leaves the station as it was: the log says why, so
    // that a station left silent after its start can be told from one never asked to start.
    log_.UpdateEventLog("4", "StrtFail", "Automation not started", "All",
                        "Automation was not started: the play list is empty and no events "
                        "could be loaded into it for this hour");
    return false;
}

bool AutomationEngine::listForStart(StartedBy who) {
    list_.FindScheduleNumber();
    if (list_.Schedulenumber() > 0)
        return true;
    HourLoad how = HourLoad::AsStored;
    if (settings.airProtect) {
        // A closure or the console may start automation with no one at the desk: the list is
        // then loaded from the current time without asking, as the question's default answer
        // (Yes) loads it. A start at power-up says so in a notice: a station that restarts at
        // night must not wait in silence for a click.
        how = HourLoad::FromCurrentTime;
        if (who == StartedBy::Unattended) {
            const std::string text = "Automation started without an operator: the play list was "
                                     "loaded from the current time in the hour";
            log_.UpdateEventLog("4", "AutoLoad", "Loaded from current time", "All", text);
            dialogs_.notify(text);
        }
        if (who == StartedBy::Operator)
            how = dialogs_.ask("QUESTION ?\n\r\n\r"
                               "Would you like to load the play list from the current time?"
                               "\n\r\n\r   > YES:   load from the current time in the hour."
                               "\n\r\n\r   > NO:    load from the start of the hour.")
                      ? HourLoad::FromCurrentTime
                      : HourLoad::FromStartOfHour;
    }
    const bool loaded = ports_.hours.loadCurrentHour(how);
    list_.FindScheduleNumber();
    if (loaded && list_.Schedulenumber() > 0)
        return true;
    // An hour with nothing scheduled: where random play keeps the list, its carts are the
    // list. Random play fills the list on the main clock's ticks, and a start that comes
    // before its first fill (the start-up's, at the end of the sound set-up) would otherwise
    // find the list still empty.
    return ports_.filler.fillEmptyList();
}

void AutomationEngine::AutomationColor() {
    look.background = "imgBackJinglesBlue";
    look.caption = automationMode_ ? "STOP AUTOMATION" : "MANUAL";
    look.colour = kNavy;
    view_->lookChanged(look);
}

void AutomationEngine::ManualColor() {
    look.background = "imgBackJinglesRed";
    look.caption = "START AUTOMATION";
    look.colour = kMaroon;
    look.playerIndicators = {14277119, 11053311, 7697919, 4474111, 1250303, 225};
    view_->lookChanged(look);
}

void AutomationEngine::enterAutomationMode() {
    special_.sourceEventOn = false;
    list_.FindScheduleNumber();
    players_[1].sourceEvent = players_[2].sourceEvent = false;
    automationMode_ = true;
    AutomationColor();
    view_->automationControls();
    for (int q = 1; q <= 2; ++q) {
        players_[q].deckGoNext = false;
        players_[q].timedPlayOut = false;
    }
}

void AutomationEngine::takeFirstEvents() {
    if (playing(1) == 0 && playing(2) == 0) {
        const std::int32_t first = list_.Schedule(1).DirNumber;
        if (decodeDirNumber(first, list_.librarySize()).kind == DirKind::Library &&
            testBREAKcart(cartNumber(first)) == breakCartName)
            list_.ScheduleDelete(1);
        LoadCartFromScheduleToPlay(1);
        if (!cuedIsTimed(1)) {
            PlayAutoEvent(1);
        } else {
            if (airSchedHourType() == "A") {
                unit_.setProgramSource(0);
                special_.midEventSource = 0;
            }
            setTimedEventTimer(true);
        }
        LoadCartFromScheduleToPlay(2);
    } else if (playing(1) == 0) {
        LoadCartFromScheduleToPlay(1);
    } else if (playing(2) == 0) {
        LoadCartFromScheduleToPlay(2);
    }
}

void AutomationEngine::StartAutomationNew(bool manual) {
    decks_.automationOn = true;
    if (manual)
        players_[1].audioOn = players_[2].audioOn = false;
    enterAutomationMode();
    for (int q = 1; q <= 3; ++q)
        if (!timers_->enabled(q))
            audio_.closePlayer(q);
    ports_.manual.takeOverManualStarts();
    if (manual) {
        log_.UpdateEventLog("4", "StrtAuto", "Manually Start Automation", "All",
                            "The on air automation play list was manually started");
        if (!settings.schedulingPc)
            ports_.effects.automationMarker(true);
    }
    takeFirstEvents();
    list_.setSchedulemark(-2);
    LoadStack();
    ports_.effects.animation(true);
}

void AutomationEngine::StopAutomation(bool manual) {
    list_.FindScheduleNumber();
    if (!decks_.automationOn)
        return;
    decks_.automationOn = false;
    audio_.cancelSegue();
    floatingPlayPressed_ = false;
    if (manual && special_.playlistSatMode) {
        log_.UpdateEventLog("", "MANULSAT", "Sat Stopped when stop Auto", "ALL",
                            "The Play List SAT mode was stopped when the Automation play list "
                            "was stopped");
        special_.playlistSatMode = false;
    }
    special_.sourceEventOn = false;
    players_[1].timedPlayOut = players_[2].timedPlayOut = false;
    automationMode_ = false;
    ports_.effects.SaveJinglesDefaultFile();
    eventsPlayedCount_ = eventsClearedCount_ = 0;
    ManualColor();
    view_->manualControls();
    players_[1].deckGoNext = players_[2].deckGoNext = false;
    RemoveLoaded();
    list_.setSchedulemark(-2);
    LoadStack();
    setTimedEventTimer(false);
    cuedIsTimed(1) = cuedIsTimed(2) = false;
    if (manual && !settings.schedulingPc) {
        ports_.effects.automationMarker(false);
        log_.UpdateEventLog("4", "StopAuto", "Manually Stop Automation", "All",
                            "The on air automation play list was manually stopped");
    }
}

bool AutomationEngine::StopAutomationOK() const {
    return !(players_[1].timedPlayOut || players_[2].timedPlayOut || players_[1].deckGoNext ||
             players_[2].deckGoNext || floatingClearRunning_ || playAutoBusy_ || loadCartBusy_ ||
             stopEventBusy_);
}

void AutomationEngine::TestDelayStopAutomation() {
    if (!stopAutomationRequested_) {
        stopWaitTicks_ = 0;
        if (waitingToStopShown_) {
            waitingToStopShown_ = false;
            view_->showWaitingToStop(false);
        }
        return;
    }
    ++stopWaitTicks_;
    if (!waitingToStopShown_) {
        waitingToStopShown_ = true;
        view_->showWaitingToStop(true);
    }
    // A stop that stays refused is forced after 50 ticks (5 s): the operator's stop wins.
    if (StopAutomationOK() || stopWaitTicks_ >= kDeferredStopTicks) {
        stopAutomationRequested_ = false;
        StopAutomation(true);
        startTimes_.FindStartTimes();
    }
}

void AutomationEngine::RestartStartAutomation() {
    list_.FindScheduleNumber();
    players_[1].sourceEvent = players_[2].sourceEvent = false;
    const std::int32_t first = list_.Schedule(1).DirNumber;
    if (decodeDirNumber(first, list_.librarySize()).kind == DirKind::Library &&
        testBREAKcart(cartNumber(first)) == breakCartName && !timers_->enabled(1) &&
        !timers_->enabled(2)) {
        list_.ScheduleDelete(1);
        audio_.cancelSegue();
        if (automationMode_) {
            decks_.automationOn = false;
            look.caption = "BREAK-SCHED";
            view_->lookChanged(look);
        }
        list_.setSchedulemark(-2);
        return;
    }
    if (!decks_.automationOn) {
        automationMode_ = true;
        decks_.automationOn = true;
        AutomationColor();
        view_->automationControls();
        players_[1].deckGoNext = players_[2].deckGoNext = false;
        for (int q = 1; q <= 3; ++q)
            if (!timers_->enabled(q))
                audio_.closePlayer(q);
        ports_.manual.takeOverManualStarts();
        list_.setSchedulemark(-2);
        LoadStack();
        takeFirstEvents();
        list_.setSchedulemark(-2);
        LoadStack();
        ports_.effects.animation(true);
        return;
    }
    eventsPlayedCount_ = eventsClearedCount_ = 0;
    list_.setSchedulemark(-2);
}

void AutomationEngine::stopAndClearPlayList() {
    StopAutomation(true);
    list_.ClearOnAirPlaylistWithoutMessage();
    list_.setSchedulemark(-2);
    LoadStack();
    {
        ports_.manual.clearAndStop(1);
        ports_.manual.clearAndStop(2);
    }
}

void AutomationEngine::setStartupComplete() {
    startupComplete_ = true;
    if (startPending_) {
        startPending_ = false;
        requestAutomaticStart();
    }
}

void AutomationEngine::requestAutomaticStart() {
    if (!startupComplete_) {
        // Nothing can play before the library is scanned and the sound devices are set up.
        startPending_ = true;
        return;
    }
    // The start-up presses the START AUTOMATION button: a manual start, with its "StrtAuto"
    // line and the "Automation is On" marker, so that a crash restarts it. A press while
    // automation runs would stop it, so a second start marker changes nothing.
    if (!decks_.automationOn)
        automationButton(StartedBy::Unattended);
}

// ---- closures --------------------------------------------------------------------------------

void AutomationEngine::StartBreak() {
    if (floatingClearRunning_)
        return;
    for (int q = 1; q <= 2; ++q)
        if (players_[q].isFloating && playing(q) != 0) {
            satFloatingBreakOn_ = false;
            satSimBreakOn_ = true;
            players_[q].deckGoNext = true;
        }
}

void AutomationEngine::GoToNextEvent() {
    const bool noTimer = !timers_->enabled(1) && !timers_->enabled(2);
    for (int q = 1; q <= 2; ++q)
        if (cuedIsTimed(q) && decks_.timedEventTimerEnabled && noTimer)
            players_[q].deckGoNext = true;
    for (int q = 1; q <= 2; ++q)
        if (playing(q) != 0)
            players_[q].deckGoNext = true;
}

void AutomationEngine::fileLoaded(int deck) {
    if (deck == 1 || deck == 2)
        players_[deck].timedPlayOut = false;
}

} // namespace kestrane::automation

// The list's rows: a click puts the row's cart into the play list at a selected line, or
// starts, cues, stops or pauses it in a player (the instant-play starts of the station). The
// rows are the cart wall's bank or carts of the directory; what fills them is the cart wall's
// and the library's.

#include "main/playback/OnAirScreen.h"
#include "main/playback/OnAirScreenParts.h"

#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::playback {

void OnAirScreen::setRow(int r, const library::DirectoryInfo* entry, std::string dateWarning) {
    WallRow row;
    if (entry) {
        row.cart = platform::trim(entry->Cart.str());
        row.time = platform::trim(entry->Runtime.str());
        row.title = platform::trim(entry->Title.str());
        row.text = platform::trim(entry->Text.str());
    }
    row.dateWarning = std::move(dateWarning);
    setRow(r, std::move(row));
}

void OnAirScreen::setRow(int r, WallRow row) {
    if (r < 1 || r > kRows)
        return;
    WallRow& current = rowAt(r);
    // A row a player holds keeps its cart until the player lets it go.
    if (current.playing || current.paused) {
        current.dateWarning = row.dateWarning;
        return;
    }
    row.player = 0;
    row.playing = row.paused = false;
    current = std::move(row);
    view_->rowChanged(r);
}

void OnAirScreen::setRowDateMark(int r, std::string mark) {
    if (r < 1 || r > kRows)
        return;
    rowAt(r).dateWarning = std::move(mark);
    view_->rowChanged(r);
}

void OnAirScreen::setCartDisplayDateMark(std::string mark) {
    at(kDirectory).dateMark = std::move(mark);
    changedLine(kDirectory);
}

std::int32_t OnAirScreen::rowTimeTenths(int r) const {
    const WallRow& row = this->row(r);
    for (int p = 1; p <= 3; ++p)
        if (player(p).heldRow == r)
            return clocks_.times(p).lengthTenths;
    return common::RunTimeToTenths("00:" + row.time);
}

void OnAirScreen::rowReset(int r) {
    WallRow& row = rowAt(r);
    row.playing = false;
    row.paused = false;
    row.player = 0;
    // The row shows its cart's own runtime again.
    const int dir = row.hasCart() ? library_.findCart(row.cart) : 0;
    if (const auto* e = dir > 0 ? list_.entryOf(dir) : nullptr)
        row.time = platform::trim(e->Runtime.str());
    view_->rowChanged(r);
}

// ---- pnl1ListClick ------------------------------------------------------------------------------

void OnAirScreen::rowClicked(int r) {
    if (r < 1 || r > kRows)
        return;
    WallRow& row = rowAt(r);
    resetCutPanel();
    // A row outside its dates does nothing unless it plays.
    if (!row.dateWarning.empty() && !row.playing) {
        changedTools();
        return;
    }
    // A break row only goes into the list.
    if (isBreakCart(row.cart) && !(row.hasCart() || selected_ != 0 || clearArmed_)) {
        changedTools();
        return;
    }
    if (selected_ != 0 || displaySelected_ || clearArmed_) {
        rowInsertOrEdit(r);
        changedTools();
        return;
    }
    rowStartPath(r);
    changedTools();
}

bool OnAirScreen::rowInsertRefused(int r) {
    const WallRow& row = rowAt(r);
    if (selected_ == 0 || !row.hasCart())
        return false;
    list_.FindScheduleNumber();
    return (playListMode_ && list_.Schedulenumber() >= PlayList::kSlots) ||
           (!playListMode_ && isBreakCart(row.cart));
}

void OnAirScreen::rowInsertOrEdit(int r) {
    WallRow& row = rowAt(r);
    // A row in a player's colour whose timer has stopped goes to the stop and start path.
    if (row.playing && row.player != 0 && !clocks_.timerRunning(row.player)) {
        rowStartPath(r);
        return;
    }
    if (selected_ != 0 && row.hasCart()) {
        // A refused insert changes nothing here: the cart wall has taken it to its wall edit
        // (CartWall::rowClicked) before it came here.
        if (rowInsertRefused(r))
            return;
        const std::string time = mmsst(rowTimeTenths(r));
        if (!library_.cartCheck(row.cart, time, purpose::kInsertRow))
            return;
        const int dir = library_.findCart(row.cart);
        if (dir <= 0)
            return;
        insertLibraryCart(selected_, dir, row.cart, true, row.title, row.text, time,
                          purpose::kInsertRow, true);
    }
    // The wall edit (a directory cart into a bank button, CLEAR on a bank button) belongs to
    // the cart wall's banks.
}

void OnAirScreen::rowStartPath(int r) {
    WallRow& row = rowAt(r);
    if (row.playing) {
        rowStopPath(r);
        return;
    }
    // 7.1 The player that takes the row. A break has no audio to play.
    if (pauseArmed_ || !row.hasCart() || isBreakCart(row.cart))
        return;
    const bool anyFreeOrPaused = [&] {
        for (int p = 1; p <= 3; ++p)
            if (indicator(p) != Indicator::Running)
                return true;
        return false;
    }();
    const bool choiceA =
        anyFreeOrPaused && (heldRows_ < kHeldRowLimit || row.paused || row.player == 3);
    const bool choiceB = cueFirst_.selected && !cueSource_.set();
    if (!choiceA && !choiceB)
        return;
    const std::string time = mmsst(rowTimeTenths(r));
    int chosen = 0;
    for (int p = 1; p <= 3 && chosen == 0; ++p) {
        const Indicator ind = indicator(p);
        const bool freeForRow =
            ind == Indicator::Free || (ind == Indicator::Paused && player(p).heldRow == r);
        if (!freeForRow || clocks_.timerRunning(p) || !player(p).enabled)
            continue;
        if (row.player != 0 && row.player != p)
            continue;
        if (p <= 2 && ((anyCueSelected() && !cueSource_.set()) || automationOn()))
            continue;
        const int code = p == 1 ? purpose::kWall1 : p == 2 ? purpose::kWall2 : purpose::kWall3;
        // The first player that may take the row checks the cart; a cart that fails starts
        // nowhere.
        if (!library_.cartCheck(row.cart, time, code))
            return;
        chosen = p;
    }
    if (chosen == 0)
        return;
    const bool resume = row.paused && player(chosen).heldRow == r;
    if (!resume) {
        playerAt(chosen).heldRow = r;
        ++heldRows_;
    }
    const bool started =
        chosen <= 2 ? rowStartPlayer(r, chosen, resume) : rowStartPlayer3(r, resume);
    if (!started) {
        if (!resume) {
            playerAt(chosen).heldRow = 0;
            heldRows_ = std::max(0, heldRows_ - 1);
        }
        return;
    }
    row.playing = true;
    row.paused = false;
    row.player = chosen;
    view_->rowChanged(r);
}

namespace {

// The run time a wall row's player counts down: the row's time label (after a pause, the time
// that was left), or, when the row holds no readable time (a jingle slot saved without one),
// the cart's own run time: a count-down from nothing would end the cart at once.
std::int32_t rowRunTenths(const WallRow& row, const library::DirectoryInfo* entry) {
    const std::int32_t shown = common::RunTimeToTenths("00:" + platform::trim(row.time));
    if (shown > 0 || !entry)
        return std::max<std::int32_t>(0, shown);
    return std::max<std::int32_t>(0, common::RunTimeToTenths("00:" + entry->Runtime.str()));
}

} // namespace

bool OnAirScreen::rowStartPlayer(int r, int p, bool resume) {
    WallRow& row = rowAt(r);
    const int dir = library_.findCart(row.cart);
    const auto* entry = dir > 0 ? list_.entryOf(dir) : nullptr;
    ScreenPlayer& sp = playerAt(p);
    sp.wallDir = dir;
    const PlayerTimes before = clocks_.times(p);
    std::int32_t length = before.lengthTenths;
    std::int32_t intro = before.introLeftTenths;
    if (!resume) {
        length = rowRunTenths(row, entry);
        intro =
            entry
                ? std::max<std::int32_t>(0, common::RunTimeToTenths("00:00:" + entry->Intro.str()))
                : 0;
    }
    // After a pause the label shows the time that was left: the count-down goes on from it.
    const std::int32_t runtime = rowRunTenths(row, entry);
    // The deck's worker opens the file while the row starts: a fresh start's pitch is set again
    // when it has opened; a file that turns out not to open ends the event at once.
    const auto opened = alive_.guard([this, p, resume](bool ok) {
        if (!ok) {
            dialogs_.notify("Error playing file");
            clocks_.goNext(p);
        } else if (!resume) {
            levels_.Pitch_Adjust(p);
        }
    });
    if (!entry || !decks_.open(p, entry->Path.str(), settings.playShortAgain, opened)) {
        dialogs_.message("Error playing file");
        return false;
    }
    clocks_.startManual(p, {runtime, length, intro, r + 9});
    if (resume)
        decks_.seek(p, sp.pausedPositionMs);
    else
        levels_.Pitch_Adjust(p);
    if (!playDeck(p))
        return false;
    sp.paused = false;
    if (!resume)
        logLine("", row.cart, "", "ALL", "The cart number: " + row.cart + " began play");
    row.time = mmsst(runtime);
    return true;
}

bool OnAirScreen::rowStartPlayer3(int r, bool resume) {
    WallRow& row = rowAt(r);
    if (!cueSource_.set() && anyCueSelected())
        cueSource_ = {CueSource::Kind::Row, r};
    const int dir = library_.findCart(row.cart);
    const auto* entry = dir > 0 ? list_.entryOf(dir) : nullptr;
    ScreenPlayer& sp = playerAt(3);
    if (!entry)
        return false;
    sp.wallDir = dir;
    const std::int32_t rowTenths = rowRunTenths(row, entry);
    if (!anyCueSelected()) {
        // An on-air start in the manual player; a failure shows no message.
        const PlayerTimes before = clocks_.times(3);
        const std::int32_t length = resume ? before.lengthTenths : rowTenths;
        const std::int32_t intro =
            resume
                ? before.introLeftTenths
                : std::max<std::int32_t>(0, common::RunTimeToTenths("00:00:" + entry->Intro.str()));
        const auto opened = alive_.guard([this, resume](bool ok) {
            if (!ok)
                clocks_.goNext(3);
            else if (!resume)
                levels_.Pitch_Adjust(3);
        });
        if (!decks_.open(3, entry->Path.str(), settings.playShortAgain, opened))
            return false;
        clocks_.startManual(3, {rowTenths, length, intro, r + 9});
        if (resume)
            decks_.seek(3, sp.pausedPositionMs);
        else
            levels_.Pitch_Adjust(3);
        if (!decks_.play(3)) {
            clocks_.stopManual(3);
            decks_.close(3);
            return false;
        }
        sp.paused = false;
        if (!resume && !cueSource_.isRow(r))
            logLine("", row.cart, "", "ALL", "The cart number: " + row.cart + " began play");
        return true;
    }
    // A preview on the cue output: the first five seconds, or the last.
    const bool last = cueLast_.selected;
    cueButton(last ? kPreviewLast : kPreview).countDown = "00:05";
    // A file that turns out not to open leaves the preview silent: it ends by its timer.
    if (decks_.openCue(entry->Path.str(), settings.playShortAgain)) {
        if (last)
            decks_.seekCueBeforeEnd(kCueEndMs);
        decks_.startCue();
    }
    const std::int32_t preview = rowTenths > kPreviewTenths - 1 ? kPreviewTenths : rowTenths;
    clocks_.startManual(3, {rowTenths, rowTenths, 0, r + 9});
    clocks_.setPreview(
        {last ? CuePreviewClock::Kind::Last : CuePreviewClock::Kind::First, preview, true});
    return true;
}

void OnAirScreen::rowStopPath(int r) {
    WallRow& row = rowAt(r);
    const int p = row.player;
    if (p < 1 || p > 3)
        return;
    bool paused = false;
    ScreenPlayer& sp = playerAt(p);
    if (p <= 2) {
        if (!pauseArmed_ || !clocks_.timerRunning(p)) {
            clocks_.stopManual(p);
            sp.paused = false;
            row.time = mmsst(clocks_.times(p).lengthTenths);
        } else {
            sp.paused = true;
            sp.pausedPositionMs = decks_.positionMs(p);
            pauseArmed_ = false;
            clocks_.stopManual(p);
            paused = true;
        }
        decks_.close(p);
    } else {
        if (pauseArmed_ && !anyCueSelected() && clocks_.timerRunning(3)) {
            sp.paused = true;
            sp.pausedPositionMs = decks_.positionMs(3);
            pauseArmed_ = false;
            clocks_.stopManual(3);
            paused = true;
        } else {
            clocks_.stopManual(3);
            sp.paused = false;
            row.time = mmsst(clocks_.times(3).lengthTenths);
        }
        decks_.close(3);
        if (anyCueSelected() && (!pauseArmed_ || !clocks_.timerRunning(3))) {
            cueFirst_ = {};
            cueLast_ = {};
            closeCueOutput();
            cueSource_ = {};
            clocks_.setPreview({});
        }
    }
    if (paused) {
        row.playing = false;
        row.paused = true;
        view_->rowChanged(r);
        return;
    }
    rowReset(r);
    heldRows_ = std::max(0, heldRows_ - 1);
    for (int q = 1; q <= 3; ++q)
        if (indicator(q) == Indicator::Free)
            playerAt(q).heldRow = 0;
}

// ---- the hand-over to automation ---------------------------------------------------------------

void OnAirScreen::takeOverManualStarts() {
    // A wall row playing by hand in Play 2 or Play 1 becomes that player's automation event.
    if (heldRows_ == 1 || heldRows_ == 2) {
        for (int p : {2, 1}) {
            const int r = player(p).heldRow;
            if (r < 1 || r > kRows || !row(r).playing || row(r).player != p)
                continue;
            const int dir = library_.findCart(row(r).cart);
            if (dir <= 0)
                continue;
            clocks_.setPlayingDir(p, dir);
            playerAt(p).heldRow = 0;
            rowReset(r);
            heldRows_ = std::max(0, heldRows_ - 1);
        }
    }
    // A play-list cart in Play 3 is handed to the directory's PLAY.
    const std::int32_t d3 = clocks_.playingDir(3);
    if (d3 != 0) {
        const auto ref = library::decodeDirNumber(d3, list_.librarySize());
        if (ref.kind == library::DirKind::Library)
            showCartDisplay(d3);
        clocks_.setPlayingDir(3, 0);
        clocks_.setListCursor(3, kDirectory);
        ScreenLine& l = at(kDirectory);
        l.play.colour = Paint::Player3;
        l.play.redFont = true;
        l.play.caption = PlayCaption::Stop;
        l.timeInk = Paint::Red;
        changedLine(kDirectory);
    }
    changedTools();
}

} // namespace kestrane::playback

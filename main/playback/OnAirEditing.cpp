// Editing the on-air play list on the six lines: select, move, cut and clear, paste, insert
// the cart display's cart, send an event into a deck, preview a line's cart on the cue output,
// remove every event whose cart fails the check, and insert typed events.

#include "main/playback/OnAirScreen.h"
#include "main/playback/OnAirScreenParts.h"

#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>

namespace kestrane::playback {

using library::decodeDirNumber;
using library::DirKind;

// ---- pnlPlay1InfoClick --------------------------------------------------------------------------

void OnAirScreen::lineClicked(int k) {
    if (!isLine(k))
        return;
    ScreenLine& l = at(k);
    const bool autoOn = automationOn();
    // 1. During a segue in automation only a cue can be asked for.
    const bool segue = autoOn && clocks_.timerRunning(1) && clocks_.timerRunning(2);
    // 2. A waiting cue button previews the line's cart.
    if (playListMode_ && anyCueSelected() && indicator(3) != Indicator::Running &&
        !l.cart.empty() && player(3).enabled && !isBreakCart(l.cart)) {
        CueList(k);
        changedTools();
        return;
    }
    if (segue)
        return;
    // 3. A line that plays is not edited.
    if (!l.play.idle())
        return;
    const int n = l.numberShown ? l.number : 0;
    const bool pastEnd = playListMode_ && !l.deck() && n > list_.Schedulenumber() + 1;
    // 5. A selection (of a line or of the cart display) waits for this click.
    if (l.selected() || selected_ != 0 || displaySelected_ || pastEnd) {
        if (displaySelected_ || pastEnd) {
            if (displaySelected_ && displayDir_ > 0) {
                const auto& e = list_.directory()[displayDir_];
                const std::string cart = platform::trim(e.Cart.str());
                if (playListMode_ && list_.Schedulenumber() >= PlayList::kSlots)
                    return;
                if (!playListMode_ && isBreakCart(cart))
                    return;
                if (!library_.cartCheck(cart, e.Runtime.str(), purpose::kInsertDisplay))
                    return;
                deselectCartDisplay();
                insertLibraryCart(k, displayDir_, cart, true, platform::trim(e.Title.str()),
                                  platform::trim(e.Text.str()), platform::trim(e.Runtime.str()),
                                  purpose::kInsertDisplay, false);
            }
            changedTools();
            return;
        }
        if (!l.deck())
            StackDeselect(k);
        deselectCartDisplay();
        const int s = selected_;
        if (s == k) {
            selected_ = 0;
            changedTools();
            return;
        }
        const bool shows = !l.cart.empty();
        const bool selectedShows = s >= 1 && s <= kLines && !line(s).cart.empty();
        if (playListMode_ && shows && selectedShows && !l.deck()) {
            MoveEvents(k);
        } else if (playListMode_ && selectedShows && l.deck() && l.play.idle() && autoOn) {
            LoadEvent(k);
        } else if (!l.deck()) {
            StackSelect(k);
            if (s >= 1 && s <= kLines)
                StackDeselect(s);
            selected_ = k;
        }
        changedTools();
        return;
    }
    // 6. A deck line takes the cut event.
    if (l.deck()) {
        if (cutArmed_ && cutPaste_ && l.play.idle() && autoOn)
            LoadEvent(k);
        changedTools();
        return;
    }
    // 7. An ordinary line is selected; an armed CLEAR or CUT acts on it.
    StackSelect(k);
    pauseArmed_ = false;
    cueButtonsIdleWhilePlayer3Free();
    selected_ = k;
    lastSelected_ = k;
    if (clearArmed_ || (cutArmed_ && !cutPaste_)) {
        if (!l.cart.empty())
            ClearCut();
    } else if (cutArmed_ && cutPaste_) {
        if (n <= list_.Schedulenumber() + 1)
            Paste();
    } else {
        clearArmed_ = false;
        resetCutPanel();
    }
    changedTools();
}

// ---- CLEAR and CUT
// --------------------------------------------------------------------------------

void OnAirScreen::clearOrCutClicked(bool cut) {
    const bool armed = cut ? cutArmed_ : clearArmed_;
    if (armed) {
        // Disarmed: the cut event that waited for its paste is given back.
        if (cut_.rows.DirNumber > 0)
            list_.NoteNonExistDelete(cut_.rows.DirNumber);
        cut_ = {};
        if (cut)
            resetCutPanel();
        else
            clearArmed_ = false;
        cutPaste_ = false;
        changedTools();
        return;
    }
    if (cut) {
        cutArmed_ = true;
        clearArmed_ = false;
    } else {
        clearArmed_ = true;
        resetCutPanel();
    }
    pauseArmed_ = false;
    cueButtonsIdleWhilePlayer3Free();
    deselectCartDisplay();

    if (selected_ >= 1 && selected_ <= kLines) {
        const int s = selected_;
        ScreenLine& l = at(s);
        l.rotationMark = false;
        l.tagMark = false;
        StackDeselect(s);
        if (!l.cart.empty()) {
            StackReset(s);
            if (cut)
                cutPaste_ = true;
            const int slot = slotOfLine(s);
            if (playListMode_ && slot >= 1 && slot <= list_.Schedulenumber()) {
                const std::int32_t d = list_.Schedule(slot).DirNumber;
                const std::string cart = platform::trim(list_.cartNumberOf(d));
                if (cut) {
                    // A cut event that was never pasted goes back before the buffer takes the
                    // next one.
                    if (cut_.rows.DirNumber > 0)
                        list_.NoteNonExistDelete(cut_.rows.DirNumber);
                    cut_ = {list_.Schedule(slot), list_.ScheduleLogTime(slot)};
                    logLine("X", "CUTEVENT",
                            "The cartnumber: " + cart + " was CUT from the on air play list", "",
                            "Cut " + cart + " from air");
                    list_.releaseOnDelete = false;
                } else {
                    // A cleared event is gone: the buffer never refers to what the delete
                    // gives back.
                    logLine("X", "CLREVENT",
                            "The cartnumber: " + cart + " was CLEARED from the on air play list",
                            "", "Cleared " + cart + " from air");
                }
                list_.ScheduleDelete(slot);
                LoadStack(Sender::Cut);
            }
            if (!cut)
                clearArmed_ = false;
        }
        selected_ = 0;
    }
    changedTools();
}

void OnAirScreen::ClearCut() {
    const int s = selected_;
    if (s < 1 || s > kLines)
        return;
    ScreenLine& l = at(s);
    l.rotationMark = false;
    l.tagMark = false;
    StackDeselect(s);
    StackReset(s);
    const int slot = slotOfLine(s);
    if (playListMode_ && slot >= 1 && slot <= list_.Schedulenumber()) {
        if (cutArmed_) {
            if (cut_.rows.DirNumber > 0)
                list_.NoteNonExistDelete(cut_.rows.DirNumber);
            cut_ = {list_.Schedule(slot), list_.ScheduleLogTime(slot)};
            list_.releaseOnDelete = false;
        }
        list_.ScheduleDelete(slot);
        LoadStack(Sender::Cut);
    }
    if (cutArmed_)
        cutPaste_ = true;
    else
        clearArmed_ = false;
    selected_ = 0;
}

void OnAirScreen::Paste() {
    const int s = selected_;
    resetCutPanel();
    if (playListMode_ && s >= 1 && s <= kLines && !cut_.empty()) {
        const int n = slotOfLine(s);
        NewEvent event = NewEvent::owned(cut_.rows.DirNumber);
        event.rows = cut_.rows;
        event.logTime = cut_.logTime;
        const auto placed = n >= 1 ? list_.insertEvent(n, event, dialogs_, log_) : std::nullopt;
        if (placed) {
            cut_ = {};
        } else {
            // A full list refuses the paste: the cut event waits for another place.
            cutArmed_ = true;
            cutPaste_ = true;
        }
        LoadStack();
    }
    if (s >= 1 && s <= kLines && at(s).selected())
        StackDeselect(s);
    selected_ = 0;
}

void OnAirScreen::MoveEvents(int k) {
    const int s = selected_;
    if (s < 1 || s > kLines)
        return;
    StackReset(k);
    StackDeselect(s);
    const int from = slotOfLine(s) > 0 ? slotOfLine(s) : 1;
    const int to = slotOfLine(k);
    if (to >= 1)
        list_.moveEvent(from, to);
    LoadStack();
    selected_ = 0;
}

void OnAirScreen::LoadEvent(int k) {
    const ScreenLine& l = line(k);
    const int p = l.play.caption == PlayCaption::Deck1   ? 1
                  : l.play.caption == PlayCaption::Deck2 ? 2
                                                         : 0;
    if (p == 0 || !automationOn())
        return;
    const int s = selected_;
    int slot = 0;
    ScheduleSlot rows;
    if (s >= 1 && s <= kLines && slotOfLine(s) >= 1 && slotOfLine(s) <= list_.Schedulenumber()) {
        slot = slotOfLine(s);
        rows = list_.Schedule(slot);
    } else if (!cut_.empty()) {
        rows = cut_.rows;
    } else {
        return;
    }
    const std::int32_t d = rows.DirNumber;
    const int n = list_.librarySize();
    std::string cart = "NOTE";
    std::string runtime = "00:00.0";
    if (d <= n) {
        if (const auto* e = list_.entryOf(d)) {
            cart = platform::trim(e->Cart.str());
            runtime = e->Runtime.str();
        }
    }
    // The cart is checked before its slot goes: a cart that may not play stays in the list.
    if (library_.cartCheck(cart, runtime, purpose::kLoadEvent)) {
        if (slot > 0) {
            list_.ScheduleDelete(slot);
        } else {
            resetCutPanel();
            cut_ = {};
        }
        clocks_.RemoveLoaded();
        clocks_.cueEvent(p, d, rows.Rota == 1);
    } else if (cart != "NOTE") {
        clocks_.countClearedEvent();
    }
    if (s >= 1 && s <= kLines && at(s).selected())
        StackDeselect(s);
    LoadStack();
    selected_ = 0;
}

void OnAirScreen::CueList(int k) {
    ScreenLine& l = at(k);
    std::string time = l.time;
    if (l.play.colour == Paint::Player1 || l.play.colour == Paint::Player2)
        time = common::TenthsToRunTime(clocks_.times(playerOfPaint(l.play.colour)).lengthTenths)
                   .substr(3);
    const std::string cart = platform::trim(l.cart);
    if (!library_.cartCheck(cart, time, purpose::kCue))
        return;
    const int dir = library_.findCart(cart);
    const auto* entry = dir > 0 ? list_.entryOf(dir) : nullptr;
    if (!entry)
        return;
    cueSource_ = {CueSource::Kind::Line, 0};
    lineCuePlaying_ = true;
    const bool last = cueLast_.selected && !cueFirst_.selected;
    cueButton(last ? kPreviewLast : kPreview).countDown = "00:05";
    // A file that turns out not to open leaves the preview silent: it ends by its timer.
    if (decks_.openCue(entry->Path.str(), settings.playShortAgain)) {
        if (last) {
            decks_.seekCueBeforeEnd(kCueEndMs);
            decks_.engine().showDeck(2);
        }
        decks_.startCue();
    }
    const std::int32_t tenths = std::max<std::int32_t>(0, labelTenths(time));
    const std::int32_t preview = std::min(tenths, kPreviewTenths);
    clocks_.startManual(3, {tenths, tenths, 0, k});
    clocks_.setPreview(
        {last ? CuePreviewClock::Kind::Last : CuePreviewClock::Kind::First, preview, true});
    hint_ = std::string("Cue ") + (last ? "Ending" : "Beginning") + " of   " + "Cart #: " + cart;
    view_->showHint(hint_);
}

// ---- Check Schedule
// -------------------------------------------------------------------------------

void OnAirScreen::checkSchedule() {
    list_.FindScheduleNumber();
    if (list_.Schedulenumber() == 0 || automationOn())
        return;
    checkBusy_ = true;
    const int events = list_.Schedulenumber();
    int removed = 0;
    int pos = 1;
    for (int i = 0; i < events && pos <= list_.Schedulenumber(); ++i) {
        const ScheduleSlot& slot = list_.Schedule(pos);
        // Only library carts are checked: a note has no cart, and an event that is no library
        // cart (a special event, a cart the library lacks) is the automation's to judge.
        if (decodeDirNumber(slot.DirNumber, list_.librarySize()).kind != DirKind::Library) {
            ++pos;
            continue;
        }
        const auto* e = list_.entryOf(slot.DirNumber);
        std::string cart = e ? platform::trim(e->Cart.str()) : std::string();
        if (slot.Rota == 1)
            cart = platform::trim(library::RemoveDash(cart));
        if (library_.cartCheck(cart, e ? e->Runtime.str() : "", purpose::kCheckSchedule)) {
            ++pos;
        } else {
            list_.ScheduleDelete(pos);
            ++removed;
        }
    }
    checkBusy_ = false;
    list_.setSchedulemark(-2);
    LoadStack();
    dialogs_.message(removed == 1 ? "There was 1 cart removed"
                                  : "There were " + std::to_string(removed) + " carts removed");
}

// ---- events typed in ---------------------------------------------------------------------------

bool OnAirScreen::loadEventToList(const EventTexts& texts) {
    const int k = selected_;
    if (k < 1 || k > kLines) {
        dialogs_.message(kNoLineMessage);
        return false;
    }
    if (platform::trim(texts.cart).empty())
        return false;
    StackDeselect(k);
    selected_ = 0;
    ScreenLine& l = at(k);
    l.tagMark = tagTextExists(texts.cart);
    if (!l.play.idle() || l.deck())
        return false;
    l.cart = platform::trim(texts.cart);
    l.title = texts.title;
    l.text = texts.text;
    l.time = texts.runtime;
    l.introExtro = k == 1 ? texts.extro : texts.intro;
    changedLine(k);
    if (!playListMode_)
        return true;
    const int n = slotOfLine(k);
    if (n < 1)
        return false;
    return list_.LoadSpecialEventToStack(n, texts, l.rotationMark, library_, dialogs_, log_)
        .has_value();
}

bool OnAirScreen::loadSourceToList(std::optional<int> row) {
    // Without a chosen source there is nothing to switch to: no "SOURCE-1" event is made.
    if (!row || *row < 0 || *row > 16) {
        dialogs_.message("No source is chosen to load");
        return false;
    }
    EventTexts texts;
    // The source's number in two figures ("SOURCE05"), as the switcher's events name it.
    texts.cart = "SOURCE" + platform::twoFigures(*row);
    texts.title = " Manual source event";
    texts.runtime = "59:59.9";
    texts.type = "O";
    texts.intro = "00.0";
    texts.extro = "00.0";
    texts.trigger = "none";
    return loadEventToList(texts);
}

bool OnAirScreen::loadEventAtLastLine(const EventTexts& texts) {
    if (lastSelected_ < 1 || lastSelected_ > kLines) {
        dialogs_.message(kNoLineMessage);
        return false;
    }
    selected_ = lastSelected_;
    const bool placed = loadEventToList(texts);
    lastSelected_ = std::min(lastSelected_ + 1, kLines);
    GoToEndOfStack();
    StackSelect(lastSelected_);
    selected_ = lastSelected_;
    return placed;
}

// ---- inserting a library cart at a line ---------------------------------------------------------

void OnAirScreen::insertLibraryCart(int k, std::int32_t dir, const std::string& cart,
                                    bool askRotation, const std::string& title,
                                    const std::string& text, const std::string& time, int,
                                    bool logAdded) {
    if (k < 1 || k > kLines)
        return;
    ScreenLine& l = at(k);
    if (l.selected())
        StackDeselect(k);
    selected_ = 0;
    l.rotationMark = false;
    const bool busy = !l.play.idle() || l.deck();
    std::string shown = cart;
    bool rota = false;
    if (askRotation && settings.cartRotation && cart.find('-') != std::string::npos) {
        if (dialogs_.ask("Do you want to use Cart Rotation?")) {
            shown = platform::trim(library::RemoveDash(cart));
            rota = true;
            l.rotationMark = !busy;
        }
    }
    l.tagMark = tagTextExists(shown);
    if (!busy) {
        const auto* e = list_.entryOf(dir);
        l.cart = shown;
        l.title = title;
        l.text = text;
        l.time = time;
        l.introExtro = e ? platform::trim(k == 1 ? e->Extro.str() : e->Intro.str()) : "";
        changedLine(k);
    }
    if (!playListMode_)
        return;
    const int n = slotOfLine(k);
    if (n < 1)
        return;
    // An insert is untimed with no log time, and goes through the list's one insert: a full
    // list refuses it rather than push slot 500 out.
    const auto placed = list_.insertEvent(n, NewEvent::owned(dir, rota ? 1 : 0), dialogs_, log_);
    LoadStack();
    if (placed && logAdded)
        logLine("X", "ADDEVENT", "Added " + shown + " to air", "",
                "The cart number: " + shown + " was added to the on air play list");
}

} // namespace kestrane::playback

// The player buttons of the on-air screen: the six lines' PLAY buttons, the directory's PLAY,
// the two cue buttons, PAUSE, the player indicators' stop from code and the hold-to-choose.

#include "main/playback/OnAirScreen.h"
#include "main/playback/OnAirScreenParts.h"

#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::playback {

using library::decodeDirNumber;
using library::DirKind;

ScreenLine& OnAirScreen::lineOf(int button) {
    return at(button == kDirectory ? kDirectory : std::clamp(button, 1, kLines));
}

std::string OnAirScreen::cartOf(int button) const {
    if (button == kDirectory || isLine(button))
        return platform::trim(line(button).cart);
    return {};
}

bool OnAirScreen::breakOrNote(const std::string& cart) const {
    return isBreakCart(cart) || platform::toUpperAscii(platform::trim(cart)) == "NOTE";
}

int OnAirScreen::timeTenthsOf(int button) const {
    const ScreenLine& l = line(button);
    const int p = playerOfPaint(l.play.colour);
    if (p != 0)
        return clocks_.times(p).lengthTenths;
    return labelTenths(l.time);
}

void OnAirScreen::closeCueOutput() {
    decks_.closeCue();
    CuePreviewClock c = clocks_.preview();
    c.cueOutput = false;
    clocks_.setPreview(c);
}

void OnAirScreen::showLed(int p, int k) {
    for (int other = 1; other <= kLines; ++other)
        if (at(other).ledPlayer == p && other != k) {
            at(other).ledPlayer = 0;
            at(other).ledIntro = false;
            changedLine(other);
        }
    if (k >= 1) {
        at(k).ledPlayer = p;
        at(k).ledIntro = clocks_.times(p).introLeftTenths > 0;
    }
}

// ---- pnlPlay1Click ------------------------------------------------------------------------------

void OnAirScreen::operateButton(int b) {
    if (!isLine(b) && !isCueButton(b) && b != kDirectory)
        return;
    const bool autoOn = automationOn();

    // 1. A waiting timed event (or floating break) starts now when its deck line is pressed.
    if ((b == 1 || b == 2) && !clocks_.timerRunning(1) && !clocks_.timerRunning(2) &&
        clocks_.timedEventTimer()) {
        if (clocks_.cuedTimed(b) && !clocks_.cuedFloating(b)) {
            clocks_.goNext(b);
        } else if (clocks_.cuedFloating(b)) {
            clocks_.pressFloatingPlay();
            clocks_.goNext(b);
        }
    }
    // 3. A source event keeps the air: it is never paused.
    if (pauseArmed_ && isLine(b) &&
        platform::toUpperAscii(
            line(b).cart.substr(0, std::min<std::size_t>(6, line(b).cart.size()))) == "SOURCE") {
        dialogs_.message(kPauseSourceMessage);
        return;
    }
    // 4. Buttons that start nothing.
    if (b == kDirectory && !line(kDirectory).dateMark.empty())
        return;
    if (b == kDirectory && isBreakCart(line(kDirectory).cart))
        return;
    if (b == 6 && breakOrNote(line(6).cart))
        return;
    // 5.
    resetCutPanel();
    // 6. A line's cue on the cue output stops at its selected cue button.
    if (isCueButton(b) && cueButton(b).selected && lineCuePlaying_) {
        stopCueLinePreview(b);
        changedTools();
        return;
    }
    // 7. The other cue button is selected: the selection moves, unless a preview runs.
    const int otherCue = b == kPreview ? kPreviewLast : kPreview;
    if (isCueButton(b) && cueButton(otherCue).selected) {
        if (!cueSource_.set()) {
            cueButton(b).selected = true;
            cueButton(otherCue) = {};
        }
        changedTools();
        return;
    }
    // 8. A selected line is deselected.
    if (isLine(b) && line(b).selected()) {
        StackDeselect(b);
        selected_ = 0;
    }
    // A cart-machine or list line waiting with a cart starts in a player by hand (automation
    // off), or is previewed when a cue button waits for it.
    if (isLine(b) && !autoOn && line(b).play.colour == Paint::Default &&
        (line(b).play.caption == PlayCaption::Play || line(b).play.caption == PlayCaption::List) &&
        !cartOf(b).empty()) {
        if (anyCueSelected() && !cueSource_.set()) {
            if (!playListMode_)
                startPath(b);
        } else {
            freshStart(b);
        }
        changedTools();
        return;
    }
    // 9.
    const PlayCaption caption = isCueButton(b) ? PlayCaption::None : lineOf(b).play.caption;
    if (caption == PlayCaption::Play || caption == PlayCaption::Paused ||
        (isCueButton(b) && !cueButton(b).selected))
        startPath(b);
    else
        stopPath(b);
    changedTools();
}

void OnAirScreen::stopCueLinePreview(int b) {
    clocks_.stopManual(3);
    cueButton(b) = {};
    cueSource_ = {};
    lineCuePlaying_ = false;
    closeCueOutput();
    clocks_.setPreview({});
}

void OnAirScreen::stopPath(int b) {
    const bool autoOn = automationOn();
    const bool cue = isCueButton(b);
    const Paint colour =
        cue ? (cueButton(b).selected ? Paint::Player3 : Paint::White) : lineOf(b).play.colour;
    const int p = playerOfPaint(colour);
    const PlayCaption caption = cue ? PlayCaption::None : lineOf(b).play.caption;

    // 1. In automation a stopped event is logged.
    if (autoOn && (p == 1 || p == 2)) {
        const std::string cart = platform::trim(list_.cartNumberOf(clocks_.playingDir(p)));
        if (!cart.empty())
            logLine("X", cart, "stopped while playing", "All",
                    "The cart number: " + cart + " was stopped in the on air play list");
        clocks_.setPlayedCartNumber(p, "");
    }
    // 2.-3. Play 1 or Play 2 by hand: paused when PAUSE is armed, else stopped.
    if ((p == 1 || p == 2) && !autoOn) {
        if (pauseArmed_ && clocks_.timerRunning(p))
            pause(p, b);
        else
            stopPlayer(p, b);
        decks_.close(p);
    }
    // 4. Play 3 from a line or the directory.
    if (p == 3 && !cue) {
        if (pauseArmed_ && clocks_.timerRunning(3)) {
            if (!anyCueSelected())
                pause(3, b);
        } else {
            stopPlayer(3, b);
        }
        closeCueOutput();
    }
    // 5. In automation the deck that plays alone ends its event now (or pauses).
    if (autoOn) {
        for (int q = 1; q <= 2; ++q) {
            if (p != q || clocks_.timerRunning(3 - q))
                continue;
            if (pauseArmed_ && clocks_.timerRunning(q))
                pause(q, b);
            decks_.close(q);
            if (clocks_.timerRunning(q))
                clocks_.goNext(q);
        }
    }
    // 6. A selected cue button: its preview stops.
    if (cue) {
        bool reset = false;
        for (int k = autoOn ? 2 : 1; k <= kLines && !reset; ++k)
            if (at(k).play.colour == Paint::Player3) {
                at(k).play.colour = Paint::Default;
                at(k).play.caption = PlayCaption::List;
                at(k).play.redFont = false;
                changedLine(k);
                reset = true;
            }
        if (!reset && at(kDirectory).play.colour == Paint::Player3) {
            at(kDirectory).play.colour = Paint::Default;
            at(kDirectory).play.caption = PlayCaption::Play;
            at(kDirectory).play.redFont = false;
            changedLine(kDirectory);
            reset = true;
        }
        if (!reset && cueSource_.kind == CueSource::Kind::Row) {
            rowClicked(cueSource_.row);
        } else {
            // A line's or the directory's preview (its source told apart from a wall row's)
            // ends here, whether its timer still runs or has just ended it.
            cueButton(b) = {};
            if (cueSource_.set() || clocks_.preview().kind != CuePreviewClock::Kind::None) {
                clocks_.stopManual(3);
                cueSource_ = {};
                closeCueOutput();
                clocks_.setPreview({});
            }
        }
        return;
    }
    // 7. By hand the button goes back to its idle caption and colour.
    if (!autoOn && caption != PlayCaption::Paused &&
        lineOf(b).play.caption != PlayCaption::Paused &&
        (!pauseArmed_ || !clocks_.timerRunning(3))) {
        restoreIdleCaption(b);
        lineOf(b).play.colour = Paint::Default;
        lineOf(b).play.redFont = false;
        changedLine(b == kDirectory ? kDirectory : b);
    }
    // 8. In automation a Play 3 button goes back to idle.
    if (autoOn && colour == Paint::Player3 && lineOf(b).play.caption != PlayCaption::Paused &&
        (!pauseArmed_ || !clocks_.timerRunning(3))) {
        ScreenLine& l = lineOf(b);
        l.play.colour = Paint::Default;
        l.play.redFont = false;
        if (b == kDirectory)
            l.play.caption = PlayCaption::Play;
        else
            l.play.caption = playListMode_ ? PlayCaption::Deck3 : PlayCaption::List;
        changedLine(b == kDirectory ? kDirectory : b);
    }
}

void OnAirScreen::restoreIdleCaption(int b) {
    ScreenLine& l = lineOf(b);
    // The directory's PLAY always waits as "PLAY": its start path previews the cart shown.
    if (b == kDirectory) {
        l.play.caption = PlayCaption::Play;
        return;
    }
    if (!playListMode_) {
        l.play.caption = PlayCaption::List;
        return;
    }
    switch (list_.Schedulemark()) {
    case -2:
        l.play.caption = b <= 3 ? static_cast<PlayCaption>(b) : PlayCaption::List;
        break;
    case -1:
        l.play.caption = b == 1   ? PlayCaption::Deck2
                         : b == 2 ? PlayCaption::Deck3
                                  : PlayCaption::List;
        break;
    case 0:
        l.play.caption = b == 1 ? PlayCaption::Deck3 : PlayCaption::Play;
        break;
    default:
        l.play.caption = PlayCaption::List;
        break;
    }
}

void OnAirScreen::pause(int p, int b) {
    ScreenPlayer& sp = playerAt(p);
    sp.paused = true;
    sp.pausedPositionMs = decks_.positionMs(p);
    pauseArmed_ = false;
    ScreenLine& l = lineOf(b);
    l.play.caption = PlayCaption::Paused;
    l.timeInk = Paint::Grey;
    clocks_.stopManual(p);
    decks_.close(p);
    changedLine(b == kDirectory ? kDirectory : b);
}

void OnAirScreen::stopPlayer(int p, int b) {
    ScreenPlayer& sp = playerAt(p);
    ScreenLine& l = lineOf(b);
    clocks_.stopManual(p);
    sp.paused = false;
    const PlayerTimes t = clocks_.times(p);
    for (int k = 1; k <= kLines; ++k)
        if (at(k).ledPlayer == p) {
            at(k).ledPlayer = 0;
            at(k).ledIntro = false;
            changedLine(k);
        }
    if (p == 1 || p == 2) {
        l.play.redFont = false;
        if (b != kDirectory) {
            l.markers = settings.playMarkers && !automationOn();
            l.timeInk = Paint::Default;
            if (settings.clearOnceDone && !playListMode_)
                StackReset(b);
            else
                l.time = mmsst(t.lengthTenths);
        } else {
            l.timeInk = Paint::Black;
            l.time = mmsst(t.lengthTenths);
        }
        clocks_.setPlayingDir(p, 0);
        changedLine(b == kDirectory ? kDirectory : b);
        if (playListMode_)
            LoadStack();
        return;
    }
    // Play 3: its time label comes back unless a preview's source holds it.
    if (!cueSource_.set()) {
        l.timeInk = b == kDirectory ? Paint::Black : Paint::Default;
        l.time = mmsst(t.lengthTenths);
    }
    cueFirst_ = {};
    cueLast_ = {};
    if (!isCueButton(b))
        cueSource_ = {};
    clocks_.setPlayingDir(3, 0);
    clocks_.setPreview({});
    changedLine(b == kDirectory ? kDirectory : b);
    if (playListMode_ && b != kDirectory)
        LoadStack();
}

// ---- the start path ----------------------------------------------------------------------------

void OnAirScreen::startPath(int b) {
    // 2. A white cue button is selected while Play 3 is free.
    if (isCueButton(b)) {
        if (indicator(3) == Indicator::Free) {
            cueButton(b).selected = true;
            cueButton(b == kPreview ? kPreviewLast : kPreview) = {};
            pauseArmed_ = false;
            clearArmed_ = false;
            deselectCartDisplay();
            if (selected_ != 0)
                StackDeselect(selected_);
            selected_ = 0;
        }
        return;
    }
    // 3. A waiting cue button takes the click as a preview; otherwise only a paused line
    // resumes.
    bool started = false;
    if (anyCueSelected() && !cueSource_.set()) {
        started = cuePreviewFromButton(b);
    } else if (lineOf(b).play.caption == PlayCaption::Paused) {
        started = resume(b, 1) || resume(b, 2);
    }
    // 6.
    if (started && (!playListMode_ || b == kDirectory)) {
        lineOf(b).play.caption = PlayCaption::Stop;
        changedLine(b == kDirectory ? kDirectory : b);
    }
    if (started && !automationOn())
        for (int k = 1; k <= kLines; ++k)
            if (at(k).indicator != Paint::Default) {
                at(k).indicator = Paint::Default;
                changedLine(k);
            }
}

bool OnAirScreen::resume(int b, int p) {
    ScreenLine& l = lineOf(b);
    const std::string cart = cartOf(b);
    const Paint colour = l.play.colour;
    const Indicator ind = indicator(p);
    if (!(ind == Indicator::Free || (ind == Indicator::Paused && colour == playerPaint(p))))
        return false;
    if (cart.empty() || breakOrNote(cart))
        return false;
    if (colour == playerPaint(3 - p) || colour == Paint::Player3 || b == kDirectory)
        return false;
    if (!(l.indicator == playerPaint(p) || l.indicator == Paint::Default || automationOn()))
        return false;
    if (clocks_.timerRunning(p) || !player(p).enabled)
        return false;
    const std::string time = mmsst(clocks_.times(p).lengthTenths);
    if (!library_.cartCheck(cart, time, p == 1 ? purpose::kResume1 : purpose::kResume2))
        return false;

    // The cart: the play-list event the player holds, else the cart the line shows.
    std::int32_t dir = clocks_.playingDir(p);
    if (dir == 0 || !list_.entryOf(dir))
        dir = library_.findCart(cart);
    const auto* entry = dir > 0 ? list_.entryOf(dir) : nullptr;
    l.rotationMark = false;
    clocks_.setListCursor(p, b);
    l.markers = false;
    const std::int32_t runtime = labelTenths(l.time);
    const std::int32_t intro = clocks_.times(p).introLeftTenths;
    ScreenPlayer& sp = playerAt(p);
    // The deck's worker opens the file and the event resumes meanwhile: one that turns out not
    // to open ends the event at once.
    const bool opened = entry && decks_.open(p, entry->Path.str(), settings.playShortAgain,
                                             alive_.guard([this, p](bool ok) {
                                                 if (!ok)
                                                     clocks_.goNext(p);
                                             }));
    if (opened)
        decks_.seek(p, sp.pausedPositionMs);
    if (!opened || !decks_.play(p)) {
        l.ledIntro = false;
        clocks_.setPlayingDir(p, 0);
        decks_.close(p);
        return false;
    }
    l.timeInk = playerPaint(p);
    sp.paused = false;
    if (!playListMode_ || b == kDirectory) {
        l.play.colour = playerPaint(p);
        l.play.redFont = true;
    }
    if (!playListMode_) {
        l.time = mmsst(runtime);
        showLed(p, b);
    }
    clocks_.startManual(
        p, {std::max<std::int32_t>(0, runtime), clocks_.times(p).lengthTenths, intro, b});
    l.play.caption = PlayCaption::Stop;
    changedLine(b == kDirectory ? kDirectory : b);
    if (playListMode_ && b != kDirectory)
        LoadStack();
    return true;
}

bool OnAirScreen::cuePreviewFromButton(int b) {
    if (isCueButton(b))
        return false;
    ScreenLine& l = lineOf(b);
    const std::string cart = cartOf(b);
    if (l.play.colour == Paint::Player1 || l.play.colour == Paint::Player2 || cart.empty())
        return false;
    if (playListMode_ && b != kDirectory)
        return false;
    if (clocks_.timerRunning(3) || !player(3).enabled)
        return false;
    const std::int32_t lengthTenths = labelTenths(l.time);
    if (!library_.cartCheck(cart, l.time, purpose::kCue))
        return false;
    const int dir = b == kDirectory && displayDir_ > 0 ? displayDir_ : library_.findCart(cart);
    const auto* entry = dir > 0 ? list_.entryOf(dir) : nullptr;
    if (!entry)
        return false;

    l.play.colour = Paint::Player3;
    l.play.redFont = true;
    cueSource_ = {CueSource::Kind::Line, 0};
    const bool last = cueLast_.selected;
    cueButton(last ? kPreviewLast : kPreview).countDown = "00:05";
    // A file that turns out not to open, or a cue output that does not start, leaves the
    // preview silent: it ends by its timer.
    if (decks_.openCue(entry->Path.str(), settings.playShortAgain)) {
        if (last)
            decks_.seekCueBeforeEnd(kCueEndMs);
        decks_.engine().showDeck(2);
        decks_.startCue();
    }
    playerAt(3).wallDir = dir;
    const std::int32_t previewTenths = lengthTenths > kPreviewTenths - 1
                                           ? kPreviewTenths
                                           : std::max<std::int32_t>(0, lengthTenths);
    clocks_.startManual(3, {std::max<std::int32_t>(0, lengthTenths),
                            std::max<std::int32_t>(0, lengthTenths), 0, b});
    clocks_.setPreview(
        {last ? CuePreviewClock::Kind::Last : CuePreviewClock::Kind::First, previewTenths, true});
    changedLine(b == kDirectory ? kDirectory : b);
    return true;
}

// A cart-machine line, or a play-list slot line, started by hand: in the player chosen by the
// hold on the line, else the first free of Play 1 and Play 2. The documents leave this start
// open (their line starts only resume what was paused), without it a cart-machine line could
// not be played by hand.
// Starts deck p, opened and with its manual clock running; a deck that will not play is closed,
// its clock stopped, and the operator told.
bool OnAirScreen::playDeck(int p) {
    if (decks_.play(p))
        return true;
    clocks_.stopManual(p);
    decks_.close(p);
    dialogs_.message("Error playing file");
    return false;
}

bool OnAirScreen::freshStart(int b) {
    ScreenLine& l = at(b);
    const std::string cart = cartOf(b);
    if (cart.empty() || breakOrNote(cart) || automationOn())
        return false;
    auto usable = [&](int p) {
        return indicator(p) == Indicator::Free && !clocks_.timerRunning(p) && player(p).enabled;
    };
    int p = playerOfPaint(l.indicator);
    if (p != 1 && p != 2)
        p = holdChoice_[static_cast<std::size_t>(b)];
    if ((p != 1 && p != 2) || !usable(p))
        p = usable(1) ? 1 : usable(2) ? 2 : 0;
    holdChoice_[static_cast<std::size_t>(b)] = 0;
    if (p == 0)
        return false;

    // The cart: the slot's event in play-list mode, the cart the line shows otherwise.
    const int slot = playListMode_ ? slotOfLine(b) : 0;
    std::int32_t dir = 0;
    if (playListMode_) {
        if (slot < 1 || slot > list_.Schedulenumber())
            return false;
        const ScheduleSlot& rows = list_.Schedule(slot);
        if (decodeDirNumber(rows.DirNumber, list_.librarySize()).kind != DirKind::Library)
            return false;
        dir = rows.DirNumber;
        if (rows.Rota == 1)
            if (const int member = library_.Query_Rotation(library::RemoveDash(cart)); member > 0)
                dir = member;
    } else {
        dir = library_.findCart(cart);
    }
    if (!library_.cartCheck(cart, l.time, p == 1 ? purpose::kResume1 : purpose::kResume2))
        return false;
    const auto* entry = dir > 0 ? list_.entryOf(dir) : nullptr;
    if (!entry)
        return false;
    const std::string played = platform::trim(entry->Cart.str());
    // The deck's worker opens the file while the event starts: the pitch that fits the file's
    // length into the run time is set again when it has opened; a file that turns out not to
    // open ends the event at once.
    const auto opened = alive_.guard([this, p](bool ok) {
        if (!ok) {
            dialogs_.notify("Error playing file");
            clocks_.goNext(p);
        } else {
            levels_.Pitch_Adjust(p);
        }
    });
    if (!decks_.open(p, entry->Path.str(), settings.playShortAgain, opened)) {
        dialogs_.message("Error playing file");
        return false;
    }
    std::int32_t runtime = common::RunTimeToTenths("00:" + entry->Runtime.str());
    std::int32_t intro = common::RunTimeToTenths("00:00:" + entry->Intro.str());
    runtime = std::max<std::int32_t>(0, runtime);
    intro = std::max<std::int32_t>(0, intro);
    clocks_.startManual(p, {runtime, runtime, intro, b});
    levels_.Pitch_Adjust(p);
    if (!playDeck(p))
        return false;
    clocks_.setPlayedCartNumber(p, played);
    logLine("", played, "", "ALL", "The cart number: " + played + " began play");
    if (playListMode_) {
        // The slot leaves the list: its event now plays in the player, whose deck line shows
        // it.
        list_.ScheduleDelete(slot);
        clocks_.setPlayingDir(p, dir);
        list_.setSchedulemark(-2);
        LoadStack();
    } else {
        clocks_.setPlayingDir(p, 0);
        l.play.colour = playerPaint(p);
        l.play.redFont = true;
        l.play.caption = PlayCaption::Stop;
        l.timeInk = playerPaint(p);
        l.time = mmsst(runtime);
        l.markers = false;
        showLed(p, b);
        changedLine(b);
    }
    for (int k = 1; k <= kLines; ++k)
        if (at(k).indicator != Paint::Default) {
            at(k).indicator = Paint::Default;
            changedLine(k);
        }
    return true;
}

// ---- PAUSE, the indicators, the enable options --------------------------------------------

void OnAirScreen::togglePause() {
    resetCutPanel();
    if (pauseArmed_) {
        pauseArmed_ = false;
    } else {
        pauseArmed_ = true;
        clearArmed_ = false;
        cueButtonsIdleWhilePlayer3Free();
        deselectCartDisplay();
        if (selected_ != 0)
            StackDeselect(selected_);
        selected_ = 0;
    }
    changedTools();
}

void OnAirScreen::stopPlayerFromCode(int p) {
    if (p < 1 || p > 3)
        return;
    const bool autoOn = automationOn();
    if (autoOn && (p != 3 || indicator(3) == Indicator::Free))
        return;
    if (playListMode_ && player(p).heldRow == 0 &&
        !(p == 3 && at(kDirectory).play.colour == Paint::Player3)) {
        list_.setSchedulemark(-2);
        for (int k = 4; k <= 6; ++k)
            at(k).number = k - 3;
        LoadStack();
    }
    const Indicator ind = indicator(p);
    if (ind == Indicator::Free) {
        if (!clocks_.timerRunning(p))
            return;
    } else if (!dialogs_.ask("Do you want to STOP Play " + std::to_string(p) + "?")) {
        return;
    }
    if (!clocks_.timerRunning(p) && indicator(p) != Indicator::Paused)
        return;
    const int source = clocks_.times(p).listCursor;
    clocks_.stopManual(p);
    const Paint colour = playerPaint(p);
    if (playListMode_ && at(kDirectory).play.colour != colour && at(p).play.colour == colour) {
        at(p).play.caption = PlayCaption::Stop;
        operateButton(p);
        return;
    }
    if (at(kDirectory).play.colour == colour) {
        at(kDirectory).play.caption = PlayCaption::Stop;
        operateButton(kDirectory);
        return;
    }
    const bool cueWhite = !anyCueSelected();
    if (source > 9 && source - 9 <= kRows) {
        const int r = source - 9;
        if (p != 3 || cueWhite) {
            rowAt(r).playing = true;
            rowAt(r).paused = false;
            rowAt(r).player = p;
        }
        rowClicked(r);
        return;
    }
    if (p == 3 && !cueWhite) {
        operateButton(cueFirst_.selected ? kPreview : kPreviewLast);
        return;
    }
    if (source >= 1 && source <= 8) {
        lineOf(source).play.caption = PlayCaption::Stop;
        operateButton(source);
    }
}

void OnAirScreen::setPlayerEnabled(int p, bool enabled) {
    if (p < 1 || p > 3)
        return;
    playerAt(p).enabled = enabled;
    changedTools();
}

// ---- hold-to-choose ---------------------------------------------------------------------------

void OnAirScreen::lineIndicatorClicked(int k) {
    if (!isLine(k))
        return;
    at(k).play.enabled = true;
    changedLine(k);
}

void OnAirScreen::enableWaitingPlay(int p) {
    for (int k = 1; k <= kLines; ++k) {
        ScreenLine& l = at(k);
        if (l.play.caption != static_cast<PlayCaption>(p) || l.play.enabled)
            continue;
        l.play.enabled = true;
        changedLine(k);
    }
}

void OnAirScreen::holdLinePressed(int k) {
    if (!isLine(k))
        return;
    const ScreenLine& l = line(k);
    const bool waiting =
        (l.play.caption == PlayCaption::Play || l.play.caption == PlayCaption::List) &&
        l.play.colour == Paint::Default;
    const bool anyFree = indicator(1) == Indicator::Free || indicator(2) == Indicator::Free ||
                         indicator(3) == Indicator::Free;
    if (waiting && (!anyCueSelected() || cueSource_.set()) && !automationOn() &&
        !cartOf(k).empty() && anyFree && !isBreakCart(cartOf(k))) {
        holdLine_ = k;
        holdTicks_ = 0;
        holdTimer_->setEnabled(true);
    }
}

void OnAirScreen::holdLineTick() {
    if (holdLine_ == 0) {
        holdTimer_->setEnabled(false);
        return;
    }
    ++holdTicks_;
    ScreenLine& l = at(holdLine_);
    const int now = playerOfPaint(l.indicator);
    auto freeNow = [&](int p) { return indicator(p) == Indicator::Free; };
    // The small indicator walks on to the next free player: 1, 2, 3 and round again.
    for (int step = 1; step <= 3; ++step) {
        const int next = (now + step - 1) % 3 + 1;
        if (freeNow(next)) {
            l.indicator = playerPaint(next);
            break;
        }
    }
    changedLine(holdLine_);
}

void OnAirScreen::holdLineReleased() {
    holdTimer_->setEnabled(false);
    if (holdLine_ == 0)
        return;
    ScreenLine& l = at(holdLine_);
    // The click that follows the release starts the cart in the player chosen.
    holdChoice_[static_cast<std::size_t>(holdLine_)] = playerOfPaint(l.indicator);
    l.indicator = Paint::Default;
    changedLine(holdLine_);
    holdLine_ = 0;
    holdTicks_ = 0;
}

} // namespace kestrane::playback

// The on-air screen: its state, the play-list view's redraw (`LoadStack`), scrolling, the two
// modes and the CLEAR LIST command, the cart display and what the player timers hand back.

#include "main/playback/OnAirScreen.h"
#include "main/playback/OnAirScreenParts.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/library/CartCheck.h"
#include "main/playback/PlayListEventKinds.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::playback {

using library::decodeDirNumber;
using library::DirKind;

namespace {

// A note's cart label takes the rotation mark's ink.
constexpr std::uint32_t kNoteInk = 0xFFC6C6;
constexpr std::uint32_t kWhiteInk = 0xFFFFFF;

std::string typeLetter(std::string_view type) {
    const std::string t = platform::toUpperAscii(platform::trim(type));
    return t == "M" || t == "S" || t == "O" ? t : "-";
}

} // namespace

Paint playerPaint(int player) {
    switch (player) {
    case 1:
        return Paint::Player1;
    case 2:
        return Paint::Player2;
    case 3:
        return Paint::Player3;
    default:
        return Paint::Default;
    }
}

int playerOfPaint(Paint paint) {
    switch (paint) {
    case Paint::Player1:
        return 1;
    case Paint::Player2:
        return 2;
    case Paint::Player3:
        return 3;
    default:
        return 0;
    }
}

std::string PlayButtonState::text() const {
    switch (caption) {
    case PlayCaption::Play:
        return "PLAY";
    case PlayCaption::Deck1:
        return "PLAY   1";
    case PlayCaption::Deck2:
        return "PLAY   2";
    case PlayCaption::Deck3:
        return "PLAY   3";
    case PlayCaption::List:
        return "LIST";
    case PlayCaption::Stop:
        return "STOP";
    case PlayCaption::Paused:
        return "PAUSED";
    case PlayCaption::StartTime:
        return startTime;
    case PlayCaption::None:
        return {};
    }
    return {};
}

bool WallRow::hasCart() const {
    return !platform::trim(cart).empty();
}

OnAirScreen::OnAirScreen(Ports p)
    : list_(p.playList), startTimes_(p.startTimes), clocks_(p.players), decks_(p.decks),
      levels_(p.levels), library_(p.library), log_(p.log), dialogs_(p.dialogs), clock_(p.clock) {
    holdTimer_ = p.timers.createTimer("tmrPlayD", kHoldTickMs, [this] { holdLineTick(); });
    for (int k = 1; k <= kLines; ++k)
        at(k).play.caption =
            k <= 3 ? static_cast<PlayCaption>(static_cast<int>(k)) : PlayCaption::Play;
    at(kDirectory).info = Paint::White;
    at(kDirectory).timeInk = Paint::Black;
}

OnAirScreen::~OnAirScreen() = default;

Indicator OnAirScreen::indicator(int p) const {
    if (p < 1 || p > 3)
        return Indicator::Free;
    if (player(p).paused)
        return Indicator::Paused;
    return clocks_.timerRunning(p) ? Indicator::Running : Indicator::Free;
}

std::string OnAirScreen::cueCaption(int button) const {
    const CueButtonState& c = button == kPreviewLast ? cueLast_ : cueFirst_;
    if (!c.countDown.empty())
        return c.countDown;
    return button == kPreviewLast ? "CUE>" : "<CUE";
}

bool OnAirScreen::automationOn() const {
    return clocks_.automationOn();
}

void OnAirScreen::logLine(const std::string& type, const std::string& code,
                          const std::string& title, const std::string& scope,
                          const std::string& message) {
    log_.UpdateEventLog(type, code, title, scope, message);
}

bool OnAirScreen::tagTextExists(const std::string& cartLabel) const {
    if (settings.rootDir.empty())
        return false;
    const auto file = common::taggedTextFile(settings.rootDir, cartLabel);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

int OnAirScreen::slotOfLine(int k) const {
    const ScreenLine& l = line(k);
    return l.numberShown && !l.deck() ? l.number : 0;
}

void OnAirScreen::resetCutPanel() {
    cutArmed_ = false;
    cutPaste_ = false;
}

void OnAirScreen::cueButtonsIdleWhilePlayer3Free() {
    // A cue button waits for the line or row to preview; player 3 busy keeps it.
    if (indicator(3) == Indicator::Free) {
        cueFirst_ = {};
        cueLast_ = {};
    }
}

void OnAirScreen::deselectCartDisplay() {
    if (!displaySelected_)
        return;
    displaySelected_ = false;
    changedLine(kDirectory); // the display shows its idle colour again
}

// ---- the lines (the play list's operations on them) ---------------------------------------------

void OnAirScreen::StackSelect(int k) {
    if (k < 1 || k > kLines)
        return;
    at(k).info = Paint::Maroon;
    changedLine(k);
}

void OnAirScreen::StackDeselect(int k) {
    if (k < 1 || k > kLines)
        return;
    at(k).info = Paint::Black;
    changedLine(k);
}

void OnAirScreen::deselectLine() {
    if (selected_ != 0)
        StackDeselect(selected_);
    selected_ = 0;
    changedTools();
}

void OnAirScreen::cartMachineLinesFollow(const library::DirectoryInfo& entry, bool deleted) {
    const std::string cart = platform::trim(entry.Cart.str());
    for (int k = 1; k <= kLines; ++k) {
        ScreenLine& l = at(k);
        if (platform::trim(l.cart) != cart)
            continue;
        if (deleted) {
            StackReset(k);
            l.rotationMark = false;
            l.tagMark = false;
        } else {
            l.title = platform::trim(entry.Title.str());
            l.text = platform::trim(entry.Text.str());
            l.time = platform::trim(entry.Runtime.str());
        }
        changedLine(k);
    }
}

void OnAirScreen::StackReset(int k) {
    ScreenLine& l = at(k);
    l.cart.clear();
    l.time.clear();
    l.title.clear();
    l.text.clear();
    l.introExtro.clear();
    // An emptied line shows no cart type.
    l.typePicture.clear();
    changedLine(k);
}

void OnAirScreen::numberLines() {
    const int mark = list_.Schedulemark();
    for (int k = 1; k <= kLines; ++k) {
        const int j = mark + k - 1;
        if (j >= 1)
            at(k).number = j;
    }
}

void OnAirScreen::GoToEndOfStack() {
    list_.FindScheduleNumber();
    const int n = list_.Schedulenumber();
    if (list_.Schedulemark() == n - 4)
        return;
    list_.setSchedulemark(n < 2 ? -2 : n - 4);
    numberLines();
    LoadStack(Sender::Down);
}

// ---- LoadStack ------------------------------------------------------------------------------

void OnAirScreen::LoadStack(Sender sender) {
    // 1.-2. Recount, clamp, follow the list by one line as it grows or shrinks at the view's end.
    list_.FindScheduleNumber();
    const int n = list_.Schedulenumber();
    auto clampMark = [&] {
        list_.setSchedulemark(list_.Schedulemark());
        if (n == 1 || n == 2)
            list_.setSchedulemark(-2);
    };
    clampMark();
    const int mark0 = list_.Schedulemark();
    if (n == lastDrawnCount_ + 1 && sender != Sender::Cut && mark0 + 5 == n)
        list_.setSchedulemark(mark0 + 1);
    else if (n == lastDrawnCount_ - 1 && n == mark0 + 3)
        list_.setSchedulemark(mark0 - 1);
    lastDrawnCount_ = n;
    clampMark();
    if (sender == Sender::Automation && !clocks_.automationMode())
        list_.setSchedulemark(-2);
    const int mark = list_.Schedulemark();

    // 3. The number panels of the lines that show slots.
    numberLines();

    // 4. The count label and the start times.
    const bool scroll = sender == Sender::Up || sender == Sender::Down;
    if (!scroll) {
        countShown_ = n;
        if (sender != Sender::Automation && sender != Sender::Options)
            startTimes_.FindStartTimes();
    }
    // 5. A redraw ends any selection.
    if (selected_ != 0 && selected_ <= kLines && at(selected_).selected())
        at(selected_).info = Paint::Black;
    selected_ = 0;

    // 6. Only in play-list mode, and only while the view does not run past the list's end;
    // a scroll that did not move the view draws nothing.
    const bool drawMode = playListMode_ || sender == Sender::CartMachines;
    const bool inList = mark <= n - 4 || mark == -2 || mark == -1;
    if (drawMode && inList && (mark != lastDrawnMark_ || !scroll)) {
        for (int k = 1; k <= kLines; ++k) {
            const int j = mark + k - 1;
            if (j <= 0)
                drawDeckLine(k, j + 3);
            else
                drawSlotLine(k, j);
            changedLine(k);
        }
    }
    lastDrawnMark_ = mark;
    changedTools();
}

void OnAirScreen::redrawList() {
    // The operator clicked a line to put a cart there and has yet to click the cart's row: a
    // redraw that comes from a timer in between must not take the selection away, or the row's
    // click would start the cart over the air instead of inserting it. The line stays selected
    // while it still shows a place in the list; the insert goes where it is highlighted.
    const int kept = selected_;
    LoadStack();
    if (kept == 0 || !isLine(kept))
        return;
    const ScreenLine& l = line(kept);
    const bool place =
        !playListMode_ || (l.numberShown && !l.deck() && l.number <= list_.Schedulenumber() + 1);
    if (!place || l.deck())
        return;
    StackSelect(kept);
    selected_ = kept;
    changedTools();
}

void OnAirScreen::setLineFromEntry(ScreenLine& l, const library::DirectoryInfo& e, bool inLibrary,
                                   bool rota, bool firstLine) {
    const std::string cart = platform::trim(e.Cart.str());
    l.cart = rota ? platform::trim(library::RemoveDash(cart)) : cart;
    l.title = platform::trim(e.Title.str());
    l.text = platform::trim(e.Text.str());
    l.time = platform::trim(e.Runtime.str());
    l.introExtro = platform::trim(firstLine ? e.Extro.str() : e.Intro.str());
    l.cartInk = inLibrary ? library::cartTypeColour(e.Type.str()) : kWhiteInk;
    l.typePicture = typeLetter(e.Type.str());
}

void OnAirScreen::drawDeckLine(int k, int p) {
    ScreenLine& l = at(k);
    const std::int32_t playing = clocks_.playingDir(p);
    const std::int32_t cued = clocks_.cuedDir(p);
    const bool isPlaying = playing != 0;
    const PlayerTimes t = clocks_.times(p);
    const bool autoOn = automationOn();
    // A timed event cued here waits for its time while no player runs.
    const bool waitingTimed =
        p <= 2 && !isPlaying && cued != 0 && clocks_.timedEventTimer() && clocks_.cuedTimed(p);

    l.info = Paint::Navy;
    l.markers = false;
    l.numberShown = false;
    l.typePicture.clear();
    l.rotationMark = false;
    l.tagMark = false;
    l.introExtroShown = autoOn;
    l.startLabel.clear();
    l.timeInk = Paint::Default;
    l.ledPlayer = 0;
    l.ledIntro = false;

    const std::int32_t shown = cued != 0 ? cued : playing;
    if (shown == 0) {
        l.cart = l.title = l.text = l.time = l.introExtro = "";
    } else if (const auto* note = list_.noteOf(shown)) {
        l.cart = "NOTE";
        l.title = *note;
        l.text.clear();
        l.cartInk = kNoteInk;
    } else if (const auto* e = list_.entryOf(shown)) {
        const bool inLibrary = decodeDirNumber(shown, list_.librarySize()).kind == DirKind::Library;
        setLineFromEntry(l, *e, inLibrary, false, false);
        l.typePicture.clear();
    }

    if (isPlaying) {
        l.play.colour = playerPaint(p);
        l.play.redFont = true;
        l.play.caption =
            indicator(p) == Indicator::Paused ? PlayCaption::Paused : PlayCaption::Stop;
        l.play.enabled = true;
        l.time = mmsst(std::max<std::int32_t>(0, t.remainingTenths));
        l.timeInk = indicator(p) == Indicator::Paused ? Paint::Grey : playerPaint(p);
        const auto* pe = list_.entryOf(playing);
        l.introExtro = pe ? platform::trim(p <= 2 ? pe->Extro.str() : pe->Intro.str()) : "";
        l.ledPlayer = p;
        l.ledIntro = t.introLeftTenths > 0;
    } else {
        l.play.colour = Paint::Default;
        l.play.redFont = false;
        l.play.caption = static_cast<PlayCaption>(p);
        l.play.enabled = true;
        const auto* ce = cued != 0 ? list_.entryOf(cued) : nullptr;
        l.time = ce ? platform::trim(ce->Runtime.str()) : mmsst(t.lengthTenths);
        if (cued == 0 && playing == 0)
            l.time.clear();
        l.introExtro = ce ? platform::trim(ce->Intro.str()) : "";
        if (p <= 2 && autoOn) {
            if (cued != 0)
                l.startLabel = common::TenthsToRunTime(clocks_.cuedStartTenths(p));
            l.play.enabled = waitingTimed;
        }
        // Play 3's line while automation runs shows when the list runs out.
        if (p == 3 && autoOn && !clocks_.timerRunning(3)) {
            l.info = Paint::White;
            l.play.caption = PlayCaption::None;
            l.cart.clear();
            l.time =
                list_.ScheduleAutoTime(std::min(list_.Schedulenumber() + 1, PlayList::kSlots + 1));
            l.timeInk = Paint::Navy;
            l.title = "End of the play list";
            l.text.clear();
        }
    }
    // While automation runs the PLAY panels of the first two lines are not for the operator,
    // but for a timed event that waits there for its time (its PLAY starts it now).
    if (autoOn && k <= 2 && !waitingTimed)
        l.play.enabled = false;
    // The player's line is where its timer shows its time: a start by hand from a wall row or
    // a cart-machine line keeps its own source.
    const ScreenPlayer& sp = player(p);
    if (isPlaying || (!clocks_.timerRunning(p) && !sp.paused && sp.heldRow == 0))
        clocks_.setListCursor(p, k);
}

void OnAirScreen::drawSlotLine(int k, int j) {
    ScreenLine& l = at(k);
    const int n = list_.Schedulenumber();
    const bool autoOn = automationOn();
    l.markers = !autoOn && settings.playMarkers;
    l.ledPlayer = 0;
    l.ledIntro = false;
    l.startLabel.clear();
    l.info = Paint::Black;
    l.introExtroShown = false;
    l.numberShown = true;
    l.number = j;
    l.numberPanel = Paint::White;
    l.timeInk = Paint::Default;
    l.rotationMark = false;
    l.tagMark = false;
    l.play.colour = Paint::Default;
    l.play.redFont = false;
    l.play.enabled = !(autoOn && k <= 2);
    if (autoOn) {
        l.play.caption = PlayCaption::StartTime;
        l.play.startTime = list_.ScheduleAutoTime(j);
    } else {
        l.play.caption = PlayCaption::List;
    }

    if (j <= n) {
        const ScheduleSlot& slot = list_.Schedule(j);
        const std::int32_t d = slot.DirNumber;
        if (const auto* note = list_.noteOf(d)) {
            l.cart = "NOTE";
            l.title = *note;
            l.text = l.time = l.introExtro = "";
            l.typePicture.clear();
            l.cartInk = kNoteInk;
        } else if (const auto* e = list_.entryOf(d)) {
            const bool inLibrary = decodeDirNumber(d, list_.librarySize()).kind == DirKind::Library;
            setLineFromEntry(l, *e, inLibrary, slot.Rota == 1, j == 1);
            l.rotationMark = slot.Rota == 1;
            if (!inLibrary)
                l.timeInk = Paint::White;
            l.tagMark = tagTextExists(l.cart);
        } else {
            l.cart = l.title = l.text = l.time = l.introExtro = "";
            l.typePicture.clear();
        }
        if (slot.TofH == 1 && settings.timeAdjust && clocks_.automationMode())
            l.numberPanel = Paint::Navy;
    } else {
        l.cart = l.title = l.text = l.time = l.introExtro = "";
        l.typePicture.clear();
        // The next free slot is where an insert goes; the ones after it are past the list.
        if (j > n + 1) {
            l.play.colour = Paint::Red;
            l.numberPanel = Paint::Red;
        }
    }
}

// ---- scrolling --------------------------------------------------------------------------------

void OnAirScreen::scrollUp() {
    list_.setSchedulemark(std::max(-2, list_.Schedulemark() - pageStep_));
    numberLines();
    LoadStack(Sender::Up);
    lastSelected_ = 0;
}

void OnAirScreen::scrollDown() {
    list_.FindScheduleNumber();
    const int n = list_.Schedulenumber();
    const int mark = list_.Schedulemark();
    // The list ends on screen: nothing to go down to.
    if (mark + 5 > n)
        return;
    lastSelected_ = 0;
    list_.setSchedulemark(std::max(-2, std::min(mark + pageStep_, n - 4)));
    numberLines();
    LoadStack(Sender::Down);
}

void OnAirScreen::goToTop() {
    lastSelected_ = 0;
    if (list_.Schedulemark() == -2)
        return;
    list_.setSchedulemark(-2);
    numberLines();
    LoadStack(Sender::Up);
}

void OnAirScreen::goToBottom() {
    lastSelected_ = 0;
    list_.FindScheduleNumber();
    const int n = list_.Schedulenumber();
    const int target = n <= 1 ? -2 : n - 4;
    if (list_.Schedulemark() == target)
        return;
    list_.setSchedulemark(target);
    numberLines();
    LoadStack(Sender::Down);
}

void OnAirScreen::choosePageStep(int step) {
    if (step != 5 && step != 10 && step != 20)
        return;
    pageStep_ = pageStep_ == step ? 1 : step;
    changedTools();
}

// ---- the modes ------------------------------------------------------------------------------

void OnAirScreen::chooseMode(bool playList) {
    // While automation runs the mode stays "Play List".
    if (automationOn()) {
        playListMode_ = true;
        clocks_.setPlayListMode(true);
        changedTools();
        return;
    }
    playListMode_ = playList;
    clocks_.setPlayListMode(playList);
    if (playList) {
        // A line playing in a player becomes that player's deck line.
        for (int k = 1; k <= kLines; ++k) {
            const int p = playerOfPaint(at(k).play.colour);
            if (p == 0)
                continue;
            const int dir = library_.findCart(at(k).cart);
            if (dir > 0)
                clocks_.setPlayingDir(p, dir);
        }
        for (int k = 4; k <= 6; ++k)
            at(k).number = k - 3;
        list_.setSchedulemark(-2);
        LoadStack();
        return;
    }
    list_.setSchedulemark(-2);
    LoadStack(Sender::CartMachines);
    selected_ = 0;
    for (int k = 1; k <= kLines; ++k) {
        ScreenLine& l = at(k);
        l.info = Paint::Black;
        l.numberShown = false;
        l.introExtroShown = false;
        l.rotationMark = false;
        l.tagMark = false;
        l.startLabel.clear();
        l.timeInk = Paint::Default;
        if (l.play.idle())
            l.play.caption = PlayCaption::List;
        if (k >= 4) {
            StackReset(k);
            l.play.colour = Paint::Default;
            l.play.caption = PlayCaption::List;
            l.ledPlayer = 0;
        }
    }
    for (int p = 1; p <= 3; ++p) {
        // A player on the air from its deck line keeps that line as its cart machine; one
        // started from a wall row, the directory or a cue button keeps its own source.
        const bool fromDeckLine = clocks_.playingDir(p) != 0 || clocks_.times(p).listCursor == p;
        clocks_.setPlayingDir(p, 0);
        ScreenLine& l = at(p);
        if (fromDeckLine && (clocks_.timerRunning(p) || player(p).paused)) {
            // The deck line stays the player's cart machine.
            clocks_.setListCursor(p, p);
            l.play.colour = playerPaint(p);
            l.play.redFont = true;
            l.play.caption = player(p).paused ? PlayCaption::Paused : PlayCaption::Stop;
            l.timeInk = player(p).paused ? Paint::Grey : playerPaint(p);
            l.ledPlayer = p;
            l.tagMark = tagTextExists(l.cart);
        } else {
            StackReset(p);
            l.play.colour = Paint::Default;
            l.play.caption = PlayCaption::List;
            l.ledPlayer = 0;
        }
    }
    for (int k = 1; k <= kLines; ++k)
        changedLine(k);
    changedTools();
}

void OnAirScreen::menuChoosesMode(bool playList) {
    if (automationOn() || clocks_.automationMode())
        return;
    chooseMode(playList);
}

void OnAirScreen::clearPlayList() {
    if (!playListMode_) {
        dialogs_.message(kListOnlyMessage);
        return;
    }
    // In a segue both players are busy with the list: nothing is asked, nothing cleared.
    if (automationOn() && clocks_.timerRunning(1) && clocks_.timerRunning(2))
        return;
    if (!dialogs_.ask("Do you want to CLEAR the Play List?"))
        return;
    // Only what the slots hold goes back; an entry a deck holds (a playing source event) stays
    // with its deck, which gives it back when the event ends.
    list_.ClearOnAirPlaylistWithoutMessage();
    list_.setSchedulemark(-2);
    LoadStack();
}

void OnAirScreen::setPlayMarkers(bool on) {
    settings.playMarkers = on;
    if (!on) {
        for (int k = 1; k <= kLines; ++k) {
            at(k).markers = false;
            changedLine(k);
        }
        return;
    }
    if (playListMode_) {
        LoadStack();
        return;
    }
    for (int k = 1; k <= kLines; ++k) {
        at(k).markers = at(k).play.idle();
        changedLine(k);
    }
}

// ---- the cart display ------------------------------------------------------------------------

void OnAirScreen::showCartDisplay(int dirIndex) {
    displayDir_ = dirIndex;
    ScreenLine& l = at(kDirectory);
    // The labels follow the directory only while the display's PLAY is idle: a playing cart
    // keeps its labels.
    if (!l.play.idle())
        return;
    const auto& directory = list_.directory();
    if (dirIndex >= 1 && dirIndex <= directory.DirectoryCount) {
        const auto& e = directory[dirIndex];
        l.cart = platform::trim(e.Cart.str());
        l.title = platform::trim(e.Title.str());
        l.text = platform::trim(e.Text.str());
        l.time = platform::trim(e.Runtime.str());
    } else {
        l.cart = l.title = l.text = l.time = "";
    }
    changedLine(kDirectory);
}

void OnAirScreen::cartDisplayClicked() {
    resetCutPanel();
    // A cart out of its dates is shown with its mark and cannot be taken.
    if (!at(kDirectory).dateMark.empty()) {
        changedTools();
        return;
    }
    if (selected_ != 0 && displayDir_ > 0) {
        const auto& e = list_.directory()[displayDir_];
        const std::string cart = platform::trim(e.Cart.str());
        list_.FindScheduleNumber();
        // A full list, or a break outside the list, takes nothing from the display: the click
        // selects the display instead, so that a wall row clicked next takes its cart.
        const bool listTakes = !playListMode_ || list_.Schedulenumber() < PlayList::kSlots;
        if (listTakes && (playListMode_ || !isBreakCart(cart))) {
            // The cart is checked as any insert is; one that may not play is not put in.
            if (library_.cartCheck(cart, e.Runtime.str(), 9))
                insertLibraryCart(selected_, displayDir_, cart, true, platform::trim(e.Title.str()),
                                  platform::trim(e.Text.str()), platform::trim(e.Runtime.str()), 9,
                                  false);
            changedTools();
            return;
        }
    }
    displaySelected_ = !displaySelected_ && displayDir_ > 0;
    if (displaySelected_) {
        // Selecting the display lets go of what else waited for a click.
        pauseArmed_ = false;
        clearArmed_ = false;
        cueButtonsIdleWhilePlayer3Free();
    }
    // The display shows whether it is selected (an insert armed from it), and the tools theirs.
    changedLine(kDirectory);
    changedTools();
}

// ---- what the players hand back --------------------------------------------------------------

void OnAirScreen::manualEventEnded(int p, int listCursor, bool automationEvent) {
    if (listCursor < 9 && !automationEvent) {
        // The line or button it was started from is operated again: it stops and resets.
        if (listCursor >= 1)
            operateButton(listCursor);
    } else if (listCursor < 9) {
        LoadStack();
    } else {
        rowClicked(listCursor - 9);
    }
    // A player that ended is no longer paused.
    playerAt(p).paused = false;
    changedTools();
}

void OnAirScreen::clearAndStop(int p) {
    operateButton(p);
}

void OnAirScreen::play3Ended(Play3Ending action, int listCursor) {
    lineCuePlaying_ = false;
    switch (action) {
    case Play3Ending::PanelClick:
        if (listCursor >= 1)
            operateButton(listCursor);
        break;
    case Play3Ending::Redraw:
        LoadStack();
        break;
    case Play3Ending::PreviewClick:
    case Play3Ending::PreviewLastClick: {
        const int button = action == Play3Ending::PreviewClick ? kPreview : kPreviewLast;
        if (listCursor < 9)
            operateButton(button);
        else
            rowClicked(listCursor - 9);
        break;
    }
    case Play3Ending::PreviewReset:
    case Play3Ending::PreviewLastReset: {
        const int button = action == Play3Ending::PreviewReset ? kPreview : kPreviewLast;
        if (listCursor < 8) {
            cueButton(button) = {};
            cueSource_ = {};
            closeCueOutput();
            decks_.close(3);
        } else if (listCursor == 8) {
            operateButton(button);
        } else {
            rowClicked(listCursor - 9);
        }
        break;
    }
    case Play3Ending::RowClick:
        rowClicked(listCursor - 9);
        break;
    }
    changedTools();
}

void OnAirScreen::endCuePreview() {
    decks_.closeCue();
}

void OnAirScreen::showPlayerTime(int p, std::int32_t remaining, std::int32_t introLeft) {
    const std::string text = mmsst(remaining);
    const PlayerTimes t = clocks_.times(p);
    const std::int32_t playing = clocks_.playingDir(p);
    const int mark = list_.Schedulemark();
    auto showOnLine = [&](int k) {
        if (k < 1 || (k > kLines && k != kDirectory))
            return;
        ScreenLine& l = at(k);
        l.time = text;
        l.ledIntro = introLeft > 0;
        changedLine(k);
    };
    if (playing == 0) {
        if (p == 3 && !cueFirst_.countDown.empty() && !playListMode_) {
            cueFirst_.countDown = text.substr(0, 5);
            changedTools();
        } else if (p == 3 && !cueLast_.countDown.empty() && !playListMode_) {
            cueLast_.countDown = text.substr(0, 5);
            changedTools();
        } else if (t.listCursor >= 1 && t.listCursor <= 7) {
            showOnLine(t.listCursor);
        } else if (t.listCursor == 8 || t.listCursor == 9) {
            if (t.listCursor == 8 ||
                !(p == 3 && clocks_.preview().kind != CuePreviewClock::Kind::None))
                showOnLine(kDirectory);
        } else if (t.listCursor > 9 && t.listCursor - 9 <= kRows) {
            WallRow& r = rowAt(t.listCursor - 9);
            r.time = text;
            view_->rowChanged(t.listCursor - 9);
        }
        return;
    }
    // A play-list event: the player's deck line, when the view shows it.
    if (playListMode_) {
        const int k = p - 2 - mark;
        if (k >= 1 && k <= 3 && mark + k - 1 == p - 3)
            showOnLine(k);
    }
}

// ---- single library changes
// ----------------------------------------------------------------------

void OnAirScreen::onEntryInserted(int pos, const library::DirectoryInfo&) {
    const int n = list_.librarySize();
    cut_.rows.DirNumber = library::dirNumberAfterInsert(cut_.rows.DirNumber, pos, n);
    for (int p = 1; p <= 3; ++p)
        playerAt(p).wallDir = library::dirNumberAfterInsert(playerAt(p).wallDir, pos, n);
    if (displayDir_ > 0)
        displayDir_ = library::dirNumberAfterInsert(displayDir_, pos, n);
}

void OnAirScreen::onEntryRemoved(int pos, const library::DirectoryInfo&) {
    const int n = list_.librarySize();
    cut_.rows.DirNumber = library::dirNumberAfterRemoval(cut_.rows.DirNumber, pos, n);
    for (int p = 1; p <= 3; ++p)
        playerAt(p).wallDir = library::dirNumberAfterRemoval(playerAt(p).wallDir, pos, n);
    if (displayDir_ > 0)
        displayDir_ = library::dirNumberAfterRemoval(displayDir_, pos, n);
}

} // namespace kestrane::playback

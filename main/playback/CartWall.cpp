/*
 * Runs a wall of rows that shows either a page of the audio library in one of four sort orders or
 * one of ten jingle banks, with a second set of copy rows for editing a bank. chooseView decides
 * what the rows hold: LoadCartWallAsDir brings in the library, showBankOnRows a bank.
 * indicatorPurple_ is set when a bank goes onto the rows and cleared when the library takes them;
 * paging, row clicks and library updates branch on it. Edits change a row first and then store it
 * in banks_, which LoadButtonInfo and SaveButtonInfo read from and write to the jingles file. Rows
 * held by players block main paging and the switch to library rows.
 */
#include "main/playback/CartWall.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <utility>

namespace kestrane::playback {

namespace {

// Both tables are indexed by the number of a DirSort, 1 to 4; entry 0 only fills the place so that
// no offset is needed.
constexpr const char* kSortKeys[] = {"", "Cart", "Title", "Text", "Time"};
constexpr const char* kSortCaptions[] = {"", "CART #", "TITLE", "TEXT", "TIME"};

} // namespace

// The value indexes the table unchecked, so it must lie in 0..4.
const char* sortKeyOf(DirSort sort) {
    return kSortKeys[static_cast<int>(sort)];
}

const char* sortCaptionOf(DirSort sort) {
    return kSortCaptions[static_cast<int>(sort)];
}

// The reverse of sortKeyOf. The search starts at 1, so an empty key never matches the filler
// entry; an unknown key falls back to the cart sort.
DirSort sortOfKey(const std::string& key) {
    for (int s = 1; s <= 4; ++s)
        if (key == kSortKeys[s])
            return static_cast<DirSort>(s);
    return DirSort::Cart;
}

// No bank caption equals a sort caption, which lets pagingStep tell from the indicator's text what
// the rows show.
std::string bankCaption(int bank) {
    return "JINGLES   " + std::to_string(bank);
}

// A cart of blanks alone counts as no cart.
bool CopyRow::hasCart() const {
    return !platform::trim(cart).empty();
}

CartWall::CartWall(Ports p)
    : screen_(p.screen), players_(p.players), directory_(p.directory), views_(p.views),
      checker_(p.checker), shift_(p.colourShift), keyboard_(p.keyboard), help_(p.help), log_(p.log),
      dialogs_(p.dialogs) {}

// With the automation on only player 3's timer counts as the wall playing; otherwise a running
// timer of any of the three players does.
bool CartWall::CartWallPlaying() const {
    if (players_.automationOn())
        return players_.timerRunning(3);
    return players_.timerRunning(1) || players_.timerRunning(2) || players_.timerRunning(3);
}

// The flags are released here, on the next question, and not by the shift itself: code that needs
// to know whether paging is busy must call this and not read backBusy_ or forwardBusy_.
bool CartWall::pagingBusy() {
    // The colour shift holds both flags until its last tick.
    if (shiftPending_ && !shift_.colourShiftRunning()) {
        shiftPending_ = false;
        backBusy_ = forwardBusy_ = false;
    }
    return backBusy_ || forwardBusy_;
}

// True when the caption names a library sort, that is, when the indicator stands for library pages
// and not for a bank.
bool CartWall::sortCaption(const std::string& caption) const {
    for (int s = 1; s <= 4; ++s)
        if (caption == kSortCaptions[s])
            return true;
    return false;
}

// Turns a position in the current sort, counted from 1, into an index of directory_; the result
// still needs validIndex, as fillFromPosition checks.
int CartWall::entryAt(int position) const {
    return views_.dirAtPosition(position);
}

// ---- the file ------------------------------------------------------------------------------

void CartWall::LoadButtonInfo() {
    JingleBanks::Damage damage;
    const auto filled = banks_.read(settings.jinglesPath, &damage);
    if (filled && damage.unreadable > 0) {
        // The next save writes the banks over the file: what could not be read is kept aside.
        std::string error;
        // The copy must be made before any SaveButtonInfo. Its failure does not stop the load: the
        // log entry then gives the reason instead of the copy's name.
        const auto copy = platform::keepDamagedCopy(settings.jinglesPath, &error);
        log_.UpdateEventLog(
            "X", "JINGLES", "Jingles file damaged", "",
            "The jingles file " + settings.jinglesPath.string() + " is damaged: " +
                std::to_string(damage.unreadable) + " of its " + std::to_string(damage.lines) +
                " lines are no jingle line and were not read (their slots are empty); " +
                std::to_string(damage.kept) + " slots were kept. " +
                (copy ? "The damaged file was kept as " + copy->filename().string()
                      : "No copy of the damaged file could be kept: " + error));
    }
    if (!filled) {
        // Power-up runs on a timer: the operator is told without holding the start up.
        const std::string text = "File " + settings.jinglesPath.string() + " not found.";
        view_->showNotice(text);
        log_.UpdateEventLog("X", "JINGLES", "Jingles file not found", "", text);
        // Rows, current bank and indicator stay as they were when there is no file to show.
        return;
    }
    for (int r = 1; r <= kRows; ++r)
        FillJingle(1, r);
    // The rows were filled from bank 1, so the current bank must say 1 too: JingleSave stores wall
    // edits under currentBank_.
    currentBank_ = 1;
    indicatorCaption_ = bankCaption(1);
    view_->wallChanged();
}

// False means the edits are still only in memory; the failure is already logged, so a caller need
// not log it again.
bool CartWall::SaveButtonInfo() {
    std::string error;
    if (banks_.write(settings.jinglesPath, &error))
        return true;
    log_.UpdateEventLog("X", "JINGLES", "Jingles file not saved", "",
                        "The jingles file " + settings.jinglesPath.string() +
                            " could not be written, the old file is kept: " + error);
    return false;
}

// ---- rows --------------------------------------------------------------------------------------

void CartWall::setRowFromSlot(int r, const JingleSlot& s) {
    WallRow row;
    // The labels show the stored texts; a runtime starting with a blank shows nothing.
    row.cart = platform::trim(s.cart);
    row.title = platform::trim(s.title);
    row.text = platform::trim(s.text);
    // The blank is looked for before trimming, since trimming would remove it: " 0:30" shows no
    // time, "00:30" shows as it is.
    row.time =
        !s.runtime.empty() && s.runtime.front() == ' ' ? std::string() : platform::trim(s.runtime);
    screen_.setRow(r, std::move(row));
}

void CartWall::FillJingle(int bank, int r) {
    setRowFromSlot(r, banks_.slot(bank, r));
}

// The copy rows follow the same text rules as setRowFromSlot but live in copyRows_, so the view
// has to be told of each one here.
void CartWall::FillJingleCopy(int bank, int r) {
    const JingleSlot& s = banks_.slot(bank, r);
    CopyRow& row = copyRows_.at(static_cast<std::size_t>(r));
    row.cart = platform::trim(s.cart);
    row.title = platform::trim(s.title);
    row.text = platform::trim(s.text);
    row.time =
        !s.runtime.empty() && s.runtime.front() == ' ' ? std::string() : platform::trim(s.runtime);
    view_->copyRowChanged(r);
}

// Stores what the row shows at this moment, so the row must be set or cleared first. A slot takes
// its values in the order cart, title, time, text: time comes before text.
void CartWall::JingleSave(int bank, int r) {
    const WallRow& row = screen_.row(r);
    banks_.save(bank, r, {row.cart, row.title, row.time, row.text});
}

void CartWall::JingleSaveCopy(int bank, int r) {
    const CopyRow& row = copyRow(r);
    banks_.save(bank, r, {row.cart, row.title, row.time, row.text});
}

void CartWall::ListReset(int r) {
    screen_.setRow(r, nullptr);
}

void CartWall::ListResetCopy(int r) {
    copyRows_.at(static_cast<std::size_t>(r)) = {};
    view_->copyRowChanged(r);
}

void CartWall::showBankOnRows() {
    for (int r = 1; r <= kRows; ++r)
        FillJingle(currentBank_, r);
}

// ---- the view bar -----------------------------------------------------------------------------

void CartWall::closeCopyEditor() {
    // Changes the flags only; the caller redraws the wall.
    copyEditorOpen_ = false;
    editToolsShown_ = true;
    pauseShown_ = true;
}

void CartWall::chooseView(RightView v) {
    rightMenuShown_ = false;
    if (v != RightView::Jingles)
        closeCopyEditor();
    const bool wall = v == RightView::Directory || v == RightView::Jingles;
    const bool playing = CartWallPlaying();
    // Remembered only while nothing plays, so during play it still names the view whose rows the
    // players are using. That is what the refusal below compares with.
    if (!playing && wall)
        lastWallView_ = v;
    // While a player plays from the rows, the other wall view would take its rows away.
    const bool otherWall = (v == RightView::Jingles && lastWallView_ == RightView::Directory) ||
                           (v == RightView::Directory && lastWallView_ == RightView::Jingles);
    if (playing && otherWall) {
        // The menu was closed above, so the wall is redrawn before the message comes up. view_id_
        // has not changed yet, and the refused choice leaves the old view in force.
        view_->wallChanged();
        dialogs_.message(v == RightView::Jingles ? kJinglesRefused : kDirectoryRefused);
        return;
    }
    // Set before the switch because LoadCartWallAsDir reads view_id_ to decide whether to fill the
    // first page. None leaves the current view standing.
    if (v != RightView::None)
        view_id_ = v;
    // The search controls serve the directory's sorts only.
    if (v != RightView::None && v != RightView::Directory)
        searchControls_ = SearchControls::Hidden;
    switch (v) {
    case RightView::Directory:
        // Returns without the redraw at the end, since LoadCartWallAsDir tells the view itself.
        sortChosen(dirSort());
        return;
    case RightView::Jingles: {
        indicatorCaption_ = bankCaption(currentBank_);
        showBankOnRows();
        // The cart display keeps its cart: it is found again in the library by its number.
        if (const int shown = screen_.cartDisplay(); shown > 0 && directory_.validIndex(shown)) {
            // The display holds an index, which may now belong to another cart or another place.
            // The display is set again only when the lookup gives a valid index that differs from
            // the one shown.
            const int found = checker_.FindDirectory(platform::trim(directory_[shown].Cart.str()));
            if (found >= 1 && found <= directory_.DirectoryCount && found != shown)
                screen_.showCartDisplay(found);
        }
        indicatorPurple_ = true;
        break;
    }
    default:
        break;
    }
    view_->wallChanged();
}

void CartWall::hoverSort(int sort) {
    // Moving within the same item would otherwise redraw the wall again and again.
    if (sort == hoveredSort_)
        return;
    hoveredSort_ = sort;
    static constexpr const char* kHints[] = {"", "Sort by Cart number", "Sort by Title",
                                             "Sort by Text", "Sort by Time"};
    // Any other number, such as 0 for no item, only takes the highlight away and leaves the hint
    // as it is.
    if (sort >= 1 && sort <= 4)
        view_->showHint(kHints[sort]);
    view_->wallChanged();
}

void CartWall::hoverView(RightView v) {
    // The pointer is over a view now, so no sort stays highlighted.
    hoveredSort_ = 0;
    hovered_ = v;
    std::string hint;
    switch (v) {
    case RightView::Games:
        hint = "selects the Games window";
        break;
    case RightView::Directory:
        hint = "selects the audio Directory cart wall";
        break;
    case RightView::Jingles:
        hint = "selects the Jingle cart wall";
        break;
    case RightView::Phoners:
        hint = "selects Phoner editor";
        break;
    case RightView::Logs:
        hint = "selects the Play logs";
        break;
    case RightView::None:
        break;
    }
    view_->showHint(hint);
    view_->wallChanged();
}

void CartWall::sortChosen(DirSort sort) {
    // The manual's panel over the rows goes where it shows: the library is what the rows show
    // now. (The library's own redraws after a scan leave it: a new station opens with it.)
    if (!pagingBusy() && screen_.heldRows() == 0)
        help_.closeShownHelpPanel();
    LoadCartWallAsDir(sort);
}

void CartWall::LoadCartWallAsDir(DirSort sort) {
    // The search settings are changed even when the rows are held or paging is busy; the block
    // below, which clears the rows and moves the indicator, then does not run.
    views_.searchMode = sortKeyOf(sort);
    rightMenuShown_ = false;
    views_.mskTime = "00:00";
    views_.search_Load();
    if (!pagingBusy() && screen_.heldRows() == 0) {
        // Clearing all rows first matters for a short library: with 12 entries only rows 1 to 12
        // are filled below, and the others must not keep a bank's jingles.
        for (int r = 1; r <= kRows; ++r)
            ListReset(r);
        indicatorCaption_ = sortCaptionOf(sort);
        indicatorPurple_ = false;
        searchControls_ = settings.keyboardSearch ? SearchControls::Keyboard : SearchControls::Keys;
        keyboard_.startSearchAgain();
        // The typed search is cleared as a reset clears it; its change shows the rows again
        // from the sort's first entry.
        views_.search_Reset();
    }
    // The first page of the sort (`MoveSearch("start")`), not while the rows serve the copy
    // editor; with the mode file the operator types the search into the bottom bar instead.
    if (settings.modeFileFound) {
        view_->wallChanged();
        view_->focusSearchField();
        return;
    }
    // In the jingles view this is reached through setupjingles, where the rows only serve as the
    // source for the copy editor.
    if (view_id_ != RightView::Jingles) {
        views_.searchStart = 1;
        const int shown = std::min(kRows, directory_.DirectoryCount);
        for (int k = 1; k <= shown; ++k)
            fillFromPosition(k, k);
    }
    view_->wallChanged();
}

// Returns the state the choice really has afterwards, which the caller should show. While players
// hold rows the click is refused and the setting goes back to the controls in use.
bool CartWall::keyboardSearchClicked(bool keyboard) {
    if (screen_.heldRows() != 0) {
        settings.keyboardSearch = searchControls_ == SearchControls::Keyboard;
        return settings.keyboardSearch;
    }
    settings.keyboardSearch = keyboard;
    // With a bank on the rows there is no search to start again; the new setting takes effect when
    // LoadCartWallAsDir next shows the controls.
    if (rowsShowBank())
        return keyboard;
    keyboard_.startSearchAgain();
    views_.search_Reset();
    // Hidden controls stay hidden: changing the kind must not bring them up.
    if (searchControls_ != SearchControls::Hidden)
        searchControls_ = keyboard ? SearchControls::Keyboard : SearchControls::Keys;
    view_->wallChanged();
    return keyboard;
}

void CartWall::closeSearch() {
    if (searchControls_ == SearchControls::Hidden)
        return;
    searchControls_ = SearchControls::Hidden;
    view_->wallChanged();
}

// The click depends on the view: in the directory it toggles the menu, in the jingles view it
// opens the copy editor or closes it and puts the current bank back on the rows, and elsewhere it
// does nothing.
void CartWall::bankIndicatorClicked() {
    if (view_id_ == RightView::Directory) {
        rightMenuShown_ = !rightMenuShown_;
        view_->wallChanged();
        return;
    }
    if (view_id_ != RightView::Jingles)
        return;
    if (copyEditorOpen_) {
        closeCopyEditor();
        chooseView(RightView::Jingles);
        return;
    }
    setupjingles();
}

// Toggles the copy editor. The library goes onto the wall rows as the source to copy from, while
// copyBank_ fills the copy rows; currentBank_ is left alone, so chooseView can bring the same bank
// back.
void CartWall::setupjingles() {
    rightMenuShown_ = false;
    LoadCartWallAsDir(dirSort());
    pauseShown_ = !pauseShown_;
    if (copyEditorOpen_) {
        copyEditorOpen_ = false;
        if (screen_.playListMode())
            editToolsShown_ = true;
    } else {
        copyEditorOpen_ = true;
        editToolsShown_ = false;
        for (int r = 1; r <= kRows; ++r)
            FillJingleCopy(copyBank_, r);
    }
    screen_.deselectLine();
    // The selection is set to 0 (none) before the view hears of it, so the view finds the row
    // already deselected when it repaints.
    if (const int selected = std::exchange(selectedCopyRow_, 0); selected != 0)
        view_->copyRowChanged(selected);
    view_->wallChanged();
}

// ---- paging ------------------------------------------------------------------------------------

void CartWall::holdPaging(PageButtons buttons, bool back, bool held) {
    // Each direction has two flags: index 0 for the main buttons, 1 for the copy editor's.
    auto& flags = back ? holdBack_ : holdForward_;
    flags[buttons == PageButtons::Main ? 0 : 1] = held;
}

void CartWall::pageBack(PageButtons buttons, bool repeat) {
    pagingStep(buttons, false, repeat);
}

void CartWall::pageForward(PageButtons buttons, bool repeat) {
    pagingStep(buttons, true, repeat);
}

void CartWall::pagingStep(PageButtons buttons, bool forward, bool repeat) {
    // While either button of this direction is held only its repeats turn pages; a plain click in
    // between is dropped.
    const auto& held = forward ? holdForward_ : holdBack_;
    if (!repeat && (held[0] || held[1]))
        return;
    const bool copy = buttons == PageButtons::Copy;
    // Rows held by players stay where they are; the copy editor's bank may still change.
    if (!copy && screen_.heldRows() != 0)
        return;
    // The selection is only a row number. After a change of bank it would point at another bank's
    // slot, and the next copy would be saved there.
    if (copy && selectedCopyRow_ != 0)
        return;
    if (pagingBusy())
        return;
    bool& busy = forward ? forwardBusy_ : backBusy_;
    busy = true;

    // The banks form a ring: forward from 10 gives 1, back from 1 gives 10. A number outside 1..10
    // also lands on one of those two or moves toward them.
    const auto step = [forward](int bank) {
        if (forward)
            return bank >= 10 ? 1 : bank + 1;
        return bank <= 1 ? 10 : bank - 1;
    };
    // On library rows the bank is not stepped, so the wall returns to the bank it left.
    if (!copy && currentBank_ >= 1 && indicatorPurple_) {
        currentBank_ = step(currentBank_);
        indicatorCaption_ = bankCaption(currentBank_);
    } else if (copy && copyBank_ >= 1) {
        copyBank_ = step(copyBank_);
        copyCaption_ = bankCaption(copyBank_);
    }

    if (settings.colorShift && settings.randomColour) {
        // The busy flag stays set after this call, and pagingBusy releases it once the shift has
        // stopped; without a shift it is released at once.
        shift_.startColourShift(copy, forward ? 1 : 0);
        shiftPending_ = true;
    } else {
        busy = false;
    }

    // What to refill is read from the indicator: a sort caption means that the main buttons turn
    // library pages.
    if (sortCaption(indicatorCaption_) && !copy) {
        libraryPage(forward);
    } else if (indicatorPurple_) {
        showBankOnRows();
    } else if (copyEditorOpen_) {
        for (int r = 1; r <= kRows; ++r)
            FillJingleCopy(copyBank_, r);
    }
    view_->wallChanged();
}

// Shows the entry at a position of the current sort on row r. A position without a valid entry
// clears the row, so nothing of the former page stays behind.
void CartWall::fillFromPosition(int position, int r) {
    const int dir = entryAt(position);
    if (!directory_.validIndex(dir)) {
        ListReset(r);
        return;
    }
    const library::DirectoryInfo& e = directory_[dir];
    std::string mark;
    // Without the setting the mark stays empty and the date is not asked for.
    if (settings.startKillDate)
        mark = library::startKillDateMark(e, checker_.today());
    screen_.setRow(r, &e, std::move(mark));
}

void CartWall::libraryPage(bool forward) {
    const int n = directory_.DirectoryCount;
    int start = 1;
    if (!forward) {
        // Everything fits on one page, so going back only shows it again from position 1.
        if (n < kRows) {
            start = 1;
            for (int k = 1; k <= n; ++k)
                fillFromPosition(k, k);
        } else {
            start = views_.searchStart - kRows;
            // Going back ends on a full last page. With 30 rows and 100 entries, back from 1 gives
            // -29, which becomes 71, so 71 to 100 show; a start of 70 is also moved to 71 to bring
            // the last entry in.
            if (start <= 0 || start > n - 31)
                start = n - 29;
            for (int k = 1; k <= kRows; ++k)
                fillFromPosition(start + k - 1, k);
        }
    } else {
        // A single page has nowhere to go forward to.
        if (n <= kRows)
            return;
        start = views_.searchStart + kRows;
        // Going forward allows a part page before it wraps. With 30 rows and 100 entries, 61 leads
        // to 91, where ten rows are filled and twenty cleared; the next step gives 121 and starts
        // again at 1.
        if (start > n)
            start = 1;
        for (int k = 1; k <= kRows; ++k) {
            const int p = start + k - 1;
            if (p <= n)
                fillFromPosition(p, k);
            else
                ListReset(k);
        }
    }
    // The next step in either direction counts from here, so it must match what the rows now show.
    views_.searchStart = start;
}

// ---- clicks on the rows -------------------------------------------------------------------------

void CartWall::rowClicked(int r) {
    if (r < 1 || r > kRows || pagingBusy())
        return;
    const WallRow& row = screen_.row(r);
    const bool rowHeld = row.playing || row.paused || row.player != 0;
    // A wall row copied into the selected copy row, with the cart's runtime from the library.
    if (copyEditorOpen_ && selectedCopyRow_ != 0 &&
        (!rowHeld || (row.player != 0 && players_.timerRunning(row.player)))) {
        // The selection ends with this one copy; the next row click is an ordinary one.
        const int target = std::exchange(selectedCopyRow_, 0);
        CopyRow& copy = copyRows_.at(static_cast<std::size_t>(target));
        copy.cart = row.cart;
        copy.title = row.title;
        copy.text = row.text;
        // The library's runtime is preferred to the row's. A row without a cart is not looked up,
        // and a cart the library no longer has keeps the time shown on the row.
        const int dir = row.hasCart() ? checker_.FindDirectory(row.cart) : 0;
        copy.time = directory_.validIndex(dir) && dir <= directory_.DirectoryCount
                        ? platform::trim(directory_[dir].Runtime.str())
                        : row.time;
        JingleSaveCopy(copyBank_, target);
        view_->copyRowChanged(target);
        return;
    }
    // The wall edit: the rows show the current bank and no play-list line waits for a cart, or
    // the list refuses the cart the line waits for.
    if (indicatorPurple_ && (screen_.Selectedplay() == 0 || screen_.rowInsertRefused(r))) {
        // Read before cartDisplayClicked lets the display go, because the index is still needed
        // for the row afterwards.
        const int shown = screen_.cartDisplay();
        if (screen_.cartDisplaySelected() && directory_.validIndex(shown)) {
            // The directory's cart goes onto the button; the cart display is let go.
            screen_.cartDisplayClicked();
            screen_.setRow(r, &directory_[shown]);
            JingleSave(currentBank_, r);
            return;
        }
        // A row in use by a player is not cleared; its click goes on to the screen.
        if (screen_.clearArmed() && !rowHeld) {
            ListReset(r);
            JingleSave(currentBank_, r);
            return;
        }
    }
    screen_.rowClicked(r);
}

// A first click selects a row, and a second click on it lets it go. With row 3 selected, a click
// on an empty row 7 moves the jingle there; if row 7 has a cart, or row 3 has none, the selection
// just passes to row 7.
void CartWall::copyRowClicked(int r) {
    if (r < 1 || r > kRows || pagingBusy())
        return;
    if (selectedCopyRow_ != 0) {
        const int selected = std::exchange(selectedCopyRow_, 0);
        view_->copyRowChanged(selected);
        if (selected == r)
            return;
        CopyRow& from = copyRows_.at(static_cast<std::size_t>(selected));
        CopyRow& to = copyRows_.at(static_cast<std::size_t>(r));
        if (!to.hasCart() && from.hasCart()) {
            // The selected button moves onto the empty one.
            to = from;
            from = {};
            // Both slots are stored: saving only the target would leave the jingle in its old slot
            // as well.
            JingleSaveCopy(copyBank_, selected);
            JingleSaveCopy(copyBank_, r);
            view_->copyRowChanged(selected);
            view_->copyRowChanged(r);
            return;
        }
        selectedCopyRow_ = r;
        view_->copyRowChanged(r);
        return;
    }
    // Reached only with no row selected, so an armed clear never empties a row in the middle of a
    // move.
    if (screen_.clearArmed()) {
        ListResetCopy(r);
        JingleSaveCopy(copyBank_, r);
        return;
    }
    selectedCopyRow_ = r;
    view_->copyRowChanged(r);
}

// ---- library changes ---------------------------------------------------------------------------

void CartWall::Update_Jingles(const library::DirectoryInfo& entry, char tag) {
    const std::string cart = platform::trim(entry.Cart.str());
    if (cart.empty())
        return;
    const bool deleted = tag == 'D';
    if (!screen_.playListMode())
        screen_.cartMachineLinesFollow(entry, deleted);
    // The search does not stop at the first match, because one cart can sit on several buttons.
    for (int b = 1; b <= JingleBanks::kBanks; ++b) {
        for (int r = 1; r <= JingleBanks::kSlots; ++r) {
            JingleSlot& s = banks_.slot(b, r);
            if (s.trimmedCart() != cart)
                continue;
            const JingleSlot before = s;
            if (deleted) {
                s = {};
            } else {
                // The slot is changed in place and keeps its cart; the texts are cut to the widths
                // the banks give these fields.
                s.title =
                    platform::cutChars(platform::trim(entry.Title.str()), JingleBanks::kTitleWidth);
                s.runtime = platform::cutChars(platform::trim(entry.Runtime.str()),
                                               JingleBanks::kRuntimeWidth);
                s.text =
                    platform::cutChars(platform::trim(entry.Text.str()), JingleBanks::kTextWidth);
            }
            // The rows are redrawn only if the slot really changed, its bank is the one showing
            // and no player holds a row; the slot in banks_ is up to date in any case.
            if (s != before && indicatorPurple_ && b == currentBank_ && screen_.heldRows() == 0)
                FillJingle(b, r);
        }
    }
}

} // namespace kestrane::playback

/*
 * Supplies the editor's help pages, control hints and flash pages, and keeps the state that
 * decides which of them the view shows. The free functions look texts up in constant tables, while
 * EditorDisplay combines them with the current mode, the save format and the clock, and pushes the
 * result to the attached view. Hovering stores a hint that the next tick puts into the title. The
 * same tick advances the flash pages and ends their period, so title and flash stay current only
 * while tick is called regularly.
 */
#include "editor/EditorDisplay.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace halvex {

namespace {

// The help texts quote button captions and describe what the buttons do, so a changed caption or
// behaviour has to be carried over here by hand.
constexpr std::string_view kEditHelp =
    "The Edit mode works on one audio file at a time.\n\n"
    "Open a file from the File menu or double click it in the Library. The upper view shows the "
    "part of the file being edited, the lower view the whole file. A left click in the upper "
    "view sets the start of the edit block, a right click its end; drag a marker to move it. "
    "The arrow buttons move the markers in small steps, Zoom shows only the edit block, 1:1 "
    "shows every sample and Full the whole file again.\n\n"
    "Play, Pause and Stop audition the edit block. Trim cuts the silence off both ends (the "
    "Silence level says how quiet silence is); Normal beside it raises the peak to full scale. "
    "Normal in the Filename Data panel, or Enter in its Norm box, raises it to the number of dB "
    "below full scale typed in the box (0 for full scale).\n\n"
    "Fill in the Filename Data boxes (cart number, title, text line, times, dates) and click "
    "Save File: the edit block is saved in the ACM save format into the audio library under a "
    "name made of the cart number, title and text line.";
constexpr std::string_view kSpliceHelp =
    "The Splice mode builds one file out of up to ten blocks.\n\n"
    "Mark a part of the open file (or record one) and click Save Block to List: the part is "
    "saved as the selected (red) block. Save to another Block saves it into a block you pick. "
    "To change the order, select a block, click Move, then click the place it should go; the "
    "blocks in between shift up or down.\n\n"
    "Audition List plays the blocks one after the other. Create Temp-mix for Save glues every "
    "block into one file and opens it in the editor, where it can be checked and saved with "
    "Save File. Delete Block and Audio empties the selected block; Clear List and Audio empties "
    "them all. The list is kept for the next start.";
constexpr std::string_view kMixHelp =
    "The Mix mode records a mix of the microphone, Mix Files and a Bed.\n\n"
    "Cut Mix Files and Beds in the Edit mode and save them with the File and Bed buttons. In "
    "the Mix window pick a Bed and up to several Mix Files, set their levels, and click Record: "
    "everything played and spoken is recorded into one file, which opens in the editor when "
    "the recording stops. Trim, normalize and save it as any other file.";
constexpr std::string_view kInstallHelp =
    "1. Copy Halvex-pro into the station's program folder; it keeps its settings in the "
    "KestraneSetup folder of its root folder, and its work files in TempFls.\n"
    "2. Start Halvex-pro and use File, Setup paths, Set Audio Library Path: pick any audio "
    "file in the library folder.\n"
    "3. When Halvex-pro runs beside Kestrane-Ombrix, use Set Path to Kestrane-Ombrix so that "
    "saved files are announced to the station's library and the cue switcher can be set "
    "through the station.\n"
    "4. Use Set ACM save format to choose the format files are saved in, and Select Record "
    "Format for the recorder.\n"
    "5. When the Corvex cue switcher is wired to this computer, use Select Com port and Set "
    "the port it is on; Test asks the unit for its identity.";
// A std::string, unlike the other help texts, because massConvertHelpText returns a reference to
// it. It is built during static initialization, so other static initializers must not rely on it.
const std::string kMassConvertHelp =
    "Mass conversion copies a whole folder of audio files into a new folder for the automation "
    "system. The source files are copied, never changed: every WAV, MP2 and MP3 file is "
    "decoded, its level normalized, the silence at both ends trimmed, and the result saved in "
    "the ACM save format with an ID3 tag. Name keeps each file's name; ID3 names the new file "
    "after its title and artist. The log lists every step and every file that could not be "
    "converted.";

// The array size is fixed by kFlashPages: an extra entry would not compile, but a missing one
// would leave an empty page at the end. Raise the constant and add the entry together.
constexpr std::array<std::pair<std::string_view, std::string_view>, kFlashPages> kFlash{{
    {"Halvex-pro audio editor",
     "Cut, trim, normalize and save carts straight into the Kestrane-Ombrix library."},
    {"Record", "Record from the station's input with a count-up or count-down timer, and set "
               "the Corvex cue switcher from the Record Input menu."},
    {"Splice", "Build one spot out of up to ten blocks, reorder them and audition the list."},
    {"Mix", "Record the microphone over a bed and mix files in one pass."},
    {"Mass Convert", "Copy a whole library into a new format, level and trim in one run."},
}};

// Plain pointers to string literals keep the rows constexpr; the literals live as long as the
// program, so the pointers stay valid.
struct HintRow {
    const char* control;
    const char* text;
    HintTarget target;
};

constexpr const char* kLeft = "click to move the edit point to the left in the file";
constexpr const char* kRight = "click to move the edit point to the right in the file";
constexpr const char* kNormal = "click to automatically Normalize the audio level on the file";
constexpr const char* kSaveTemp = "click to save the edit file to the temp folder used in Sorvane";

// Control names are matched in exact case, so "Panel7" and "panel7b" are separate rows, and the
// first match wins. A row with an empty text is meant to clear a hint: "Image4" clears the
// editor's, the other empty rows the mass-conversion comment. Hints that depend on the current
// state are built by functions below instead.
constexpr HintRow kHints[] = {
    {"BitBtn4", kLeft, HintTarget::Editor},
    {"BitBtn7", kLeft, HintTarget::Editor},
    {"BitBtn3", kRight, HintTarget::Editor},
    {"BitBtn6", kRight, HintTarget::Editor},
    {"BitBtn2", kRight, HintTarget::Editor},
    {"BitBtn8", kRight, HintTarget::Editor},
    {"Panel1", "Displays the position in time of the left marker", HintTarget::Editor},
    {"panel1b", "Displays the position in time of the left marker", HintTarget::Editor},
    {"Panel5", "displays the position in time of the right marker", HintTarget::Editor},
    {"panel5b", "displays the position in time of the right marker", HintTarget::Editor},
    {"recordtimerpnl", "displays the position in time of the right marker", HintTarget::Editor},
    {"Panel7", "displays the total time in the edit block", HintTarget::Editor},
    {"panel7b", "displays the total time in the edit block", HintTarget::Editor},
    {"Button7", "click to trim silence from the front and back of the edit window above",
     HintTarget::Editor},
    {"filenamelbl", "displays the filename of the audio source file", HintTarget::Editor},
    {"Label43", "displays the filename of the audio source file", HintTarget::Editor},
    {"rectimebox", "enter a time in MM:SS for count down to stop a recording", HintTarget::Editor},
    {"fcImageBtn12", "click to save the edit file to the Filename in the entry boxes",
     HintTarget::Editor},
    {"e2", "enter up to a 25 character title", HintTarget::Editor},
    {"e3", "enter up to a 35 character text line (artist, etc.)", HintTarget::Editor},
    {"e4", "enter a time to voice for count down and crossfades", HintTarget::Editor},
    {"e5", "enter and EOM crossfade time", HintTarget::Editor},
    {"e6", "enter a single character cart type (S-spot, M-music)", HintTarget::Editor},
    {"e7", "enter a start date in MM/DD/YYYY format", HintTarget::Editor},
    {"e8", "enter a kill date in MM/DD/YYYY format", HintTarget::Editor},
    {"e10", "enter the length of the audio file", HintTarget::Editor},
    {"e11", "enter up to 8 Music categories (0-9), Type must be -M-", HintTarget::Editor},
    {"comlbl", "displays the current Cue switcher channel", HintTarget::Editor},
    {"Button8", kNormal, HintTarget::Editor},
    {"Button16", kNormal, HintTarget::Editor},
    {"Label9", "displays the Path to the audio Library. Click to change the path.",
     HintTarget::Editor},
    {"MaskEdit2", "enter 0 for max level, another number for dB below max level (ie- 10)",
     HintTarget::Editor},
    {"fcImageBtn14", kSaveTemp, HintTarget::Editor},
    {"fcImageBtn16", kSaveTemp, HintTarget::Editor},
    {"Button13", "click to save the Help file to a desktop file for printing", HintTarget::Editor},
    {"Panel12", "click to open the Edit window to create Mix Files and beds", HintTarget::Editor},
    {"Panel13", "click to open the Mix window to create Record mixes (mic, Mix Files, and Bed)",
     HintTarget::Editor},
    {"Panel31", "save the entire file (or edit block) to the selected RED block",
     HintTarget::Editor},
    {"Panel21", "save the entrie file (or edit block) to another block", HintTarget::Editor},
    {"Panel19", "delete the audio and block data for the selected block", HintTarget::Editor},
    {"Panel25", "click to play the entire block list", HintTarget::Editor},
    {"Panel33", "click to save the edit list to a Temp file for viewing, playing, and saving",
     HintTarget::Editor},
    {"Panel30", "click to clear the entire audio list and data", HintTarget::Editor},
    {"fcImageBtn15", "click to play the file displayed in the edit window", HintTarget::Editor},
    {"fcImageBtn13", "click to Stop play", HintTarget::Editor},
    {"Panel32", "select a line in the list, click this button, and then click another line",
     HintTarget::Editor},
    {"Panel11", "displays the total length of all files in the list", HintTarget::Editor},
    {"Edit2", "type into this box to find a cart (left string search)", HintTarget::Library},
    {"Button5", "click to delete the selected audio file from the hard drive", HintTarget::Library},
    {"loadfilebtn", "click to load the audio file to memery for editing and saving to disk",
     HintTarget::Library},
    {"FileListBox1", "double click on a line to open the file into the edit window",
     HintTarget::Library},
    // The areas of the mass-conversion panel that empty its comment label.
    {"Image15", "", HintTarget::MassConvert},
    {"convertcommentpnl", "", HintTarget::MassConvert},
    {"Panel17", "", HintTarget::MassConvert},
    {"Panel18", "", HintTarget::MassConvert},
    {"Panel20", "", HintTarget::MassConvert},
    {"Image4", "", HintTarget::Editor},
};

} // namespace

// The switch has no default, so a compiler can warn when a new mode is left out. Single leaves the
// switch and shares the final return with any value outside the enumeration, which means a page is
// returned in every case.
HelpPage helpPage(EditMode mode) {
    switch (mode) {
    case EditMode::Splice:
        return {"Using the Splice-mode", std::string(kSpliceHelp)};
    case EditMode::Mix:
        return {"Using the Mix-mode", std::string(kMixHelp)};
    case EditMode::Install:
        return {"Installing Halvex-pro", std::string(kInstallHelp)};
    case EditMode::Single:
        break;
    }
    return {"Using the Edit-mode", std::string(kEditHelp)};
}

// The reference is to a constant with static lifetime, so callers may keep it.
const std::string& massConvertHelpText() {
    return kMassConvertHelp;
}

// Searches the rows from the top, comparing the characters and not the pointers. A control that
// has no row gets a default FixedHint, not an error.
FixedHint fixedHint(const std::string& control) {
    for (const auto& row : kHints)
        if (control == row.control)
            return {row.text, row.target};
    return {};
}

// The box is disabled while a file is being renamed, and the hint then gives the reason instead of
// the input rule.
std::string cartBoxHint(bool cartBoxEnabled) {
    return cartBoxEnabled ? "enter up to an 8 character cart number"
                          : "You can NOT change the cart number while renaming a file!";
}

std::string formatLabelHint(const std::string& formatDetails) {
    return "displays the ACM save audio format. Click to change the ACM format. (" + formatDetails +
           ")";
}

// Clamping comes before the cast, so a negative page gives the first entry and one past the end
// the last; cast first, a negative number would turn into a huge index.
FlashPage flashPage(int page) {
    const auto& p = kFlash[static_cast<std::size_t>(std::clamp(page, 0, kFlashPages - 1))];
    return {std::string(p.first), std::string(p.second)};
}

// The clock, the modes and the save object are held by reference and read again on later calls, so
// they must outlive this object.
EditorDisplay::EditorDisplay(const platform::Clock& clock, SpliceBlocks& modes,
                             const CartSave& save)
    : clock_(clock), modes_(modes), save_(save) {}

// Asks for the format in force at each call, so after CartSave::useMixFormat the hint describes
// the mix folders' PCM format until the stored one is taken again.
std::string EditorDisplay::formatHint() const {
    return formatLabelHint(common::formatDetails(save_.format()));
}

// A new view gets the current title and flash at once and need not wait for the next tick to fill
// them.
void EditorDisplay::attachView(DisplayView& view) {
    view_ = &view;
    view_->showTitle(title());
    view_->showFlash(flash_);
}

// Only an editor hint is remembered for the title; hints for the library and the mass conversion
// go straight to the view and leave the title as it was. An empty editor hint therefore clears the
// help part of the title at the next tick.
void EditorDisplay::hover(HintTarget target, const std::string& hint) {
    if (target == HintTarget::Editor)
        hint_ = hint;
    view_->showHint(target, hint);
}

// With the hint "click to Stop play" the title reads as a space, the mode caption and "...   Help:
// click to Stop play".
std::string EditorDisplay::title() const {
    return " " + modes_.modeCaption() + "...   Help: " + hint_;
}

// The page is picked from the mode at the moment of opening. A mode change while help is showing
// does not replace the page; closing and opening it again does.
void EditorDisplay::toggleHelp() {
    if (!helpShown_)
        view_->showHelp(true, helpPage(modes_.mode()));
    else
        view_->showHelp(false, {});
    helpShown_ = !helpShown_;
}

// The install mode has to be selected first, because toggleHelp takes the page from the current
// mode. Clearing the flag makes the toggle always open: if another page was showing, it is
// replaced by the install page and not closed.
void EditorDisplay::installHelp() {
    modes_.selectInstallMode();
    helpShown_ = false;
    toggleHelp();
}

// Does nothing when no help is showing, so it can be called at any time without a needless call to
// the view.
void EditorDisplay::closeHelp() {
    if (!helpShown_)
        return;
    helpShown_ = false;
    view_->showHelp(false, {});
}

// The pin keeps the flash on screen past the end of the period, where tick would otherwise hide
// it; it stays until hideFlash.
void EditorDisplay::pinFlash() {
    flash_.shown = true;
    flash_.pinned = true;
    showFlash();
}

void EditorDisplay::hideFlash() {
    flash_.shown = false;
    flash_.pinned = false;
    showFlash();
}

// The order matters: a finished period is reset before the page and the countdown are worked out,
// so both are always computed from the period that is now running.
void EditorDisplay::tick() {
    view_->showTitle(title());
    // Monotonic time, so setting the PC's clock neither shortens nor stretches the flash period.
    const std::int64_t now = clock_.monotonicMs();
    // The first period begins with the first tick, so time spent starting up before the timer runs
    // does not eat into it.
    if (!started_) {
        started_ = true;
        periodStartMs_ = now;
        ticksInPeriod_ = 0;
    }
    // The countdown ends with the period even for a pinned flash; only the pages stay. Restarting
    // the period sends a pinned flash back to its first page, so it goes round the pages for as
    // long as it is pinned.
    if (now - periodStartMs_ >= kFlashPeriodMs) {
        if (!flash_.pinned)
            flash_.shown = false;
        flash_.countdownShown = false;
        flash_.countdown.clear();
        periodStartMs_ = now;
        ticksInPeriod_ = 0;
    }
    ++ticksInPeriod_;
    // The count is raised before the division, so with ten ticks a page, ticks 1 to 9 show page 0
    // and tick 10 moves to page 1. The minimum holds the last page until the period ends.
    flash_.page = std::min(ticksInPeriod_ / kTicksPerPage, kFlashPages - 1);
    if (flash_.countdownShown)
        flash_.countdown =
            std::to_string(kFlashPeriodMs / 1000 - (now - periodStartMs_) / 1000) + " seconds";
    showFlash();
}

// Passes the complete flash state each time, also on ticks where nothing changed, so a view can
// simply redraw from what it is given.
void EditorDisplay::showFlash() {
    view_->showFlash(flash_);
}

} // namespace halvex

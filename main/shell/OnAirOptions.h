#pragma once

#include "main/shell/OptionStore.h"
#include "main/shell/SetupFile.h"
#include "platform/Dialogs.h"

#include <array>
#include <string>

// The OPTIONS side of the on-air stack. The OPTIONS/STACK button switches the left column
// between the play-list stack ("Home") and the options: the option menu of 14 buttons down its
// left edge and, beside it, the station's on-air options as check boxes. An option takes effect
// at once and is kept where the setup keeps it (the setup file, or a marker of the setup
// folder), so that it is stored the moment it is changed.
namespace kestrane::shell {

// The on-air options, in the order their boxes stand.
enum class OnAirOption : int {
    StartKillDate,   // "Start and Kill dates" (chkStartKillDate), setup line 14
    CartRotation,    // "Cart Rotation" (chkCartRotation), line 12
    RandomRotation,  // "Random Rotation" (chkRandomCartRot), line 13
    KeyboardSearch,  // "Keyboard search" (chkKeyboard), line 1: checked at each setup load
    UpperCaseSearch, // "Uppercase Search" (chkUpperCase), line 11: checked at each setup load
    RandomListPlay,  // "Random List Play" (randomplaycheckbox), the marker "Random Enabled.txt"
    PlayMarkers,     // "P 1,2,3" (chkP123), line 18
    ClearOnceDone,   // "Clear Once Done" (chkClearPlayInfo), line 5
    ColourShift,     // "List Panels to Shift Colors" (chkColorShift), line 3
    RandomColours,   // "Random Colors" (chkRandomColor), line 19
    TimeAdjust,      // "Time Adjust" (chkTimeSS): for the run, no line keeps it
};
inline constexpr int kOnAirOptions = 11;

struct OnAirOptionInfo {
    const char* control; // the check box's object name
    const char* caption;
};
inline constexpr std::array<OnAirOptionInfo, kOnAirOptions> kOnAirOptionInfo{{
    {"chkStartKillDate", "Start and Kill dates"},
    {"chkCartRotation", "Cart Rotation"},
    {"chkRandomCartRot", "Random Rotation"},
    {"chkKeyboard", "Keyboard search"},
    {"chkUpperCase", "Uppercase Search"},
    {"randomplaycheckbox", "Random List Play"},
    {"chkP123", "P 1,2,3"},
    {"chkClearPlayInfo", "Clear Once Done"},
    {"chkColorShift", "List Panels to Shift Colors"},
    {"chkRandomColor", "Random Colors"},
    {"chkTimeSS", "Time Adjust"},
}};

// The option menu `pnlOptionsSelect`: its 14 buttons in their order, with their captions (the
// first shows the mode a click switches to).
enum class OptionButton : int {
    PlayList,      // pnlOptionsPlayList: "CART MACHINES" / "PLAY LIST"
    Rename,        // pnlOptionsRename: "RANDOM PLAY", random play on and off
    Visualization, // pnlOptionsVisualization: the audio-engine window
    Phoner,        // pnlOptionsPhoner: the phone recorder's view
    Scheduler,     // pnlOptionsScheduler: the SCHEDULER screen
    Recorder,      // pnlOptionsRecorder: the RECORDER screen
    Log,           // pnlOptionsLog: the LOG screen
    ClearPlayList, // pnlOptionsClearPlayList: CLEAR LIST
    LoadSchedule,  // pnlOptionsLoadSchedule: LOAD LIST
    SaveSchedule,  // pnlOptionsSaveSchedule: SAVE LIST
    LoadDirectory, // pnlOptionsLoadDirectory: the library scanned again
    Help,          // pnlOptionsHelp
    Setup,         // pnlOptionsSetup
    Exit,          // pnlOptionsExit: the library window, as the main menu's LIBRARY
};
inline constexpr int kOptionButtons = 14;
inline constexpr std::array<OnAirOptionInfo, kOptionButtons> kOptionButtonInfo{{
    {"pnlOptionsPlayList", "CART MACHINES"},
    {"pnlOptionsRename", "RANDOM PLAY"},
    {"pnlOptionsVisualization", "VISUALIZATION"},
    {"pnlOptionsPhoner", "PHONER"},
    {"pnlOptionsScheduler", "SCHEDULER"},
    {"pnlOptionsRecorder", "RECORDER"},
    {"pnlOptionsLog", "LOG"},
    {"pnlOptionsClearPlayList", "CLEAR LIST"},
    {"pnlOptionsLoadSchedule", "LOAD LIST"},
    {"pnlOptionsSaveSchedule", "SAVE LIST"},
    {"pnlOptionsLoadDirectory", "LOAD DIRECTORY"},
    {"pnlOptionsHelp", "HELP"},
    {"pnlOptionsSetup", "SETUP"},
    {"pnlOptionsExit", "LIBRARY"},
}};
// The menu's groups are parted by a bevel after these buttons (1st, 4th, 7th, 10th, 13th).
inline constexpr std::array<int, 5> kOptionBevelsAfter{1, 4, 7, 10, 13};

// What the options act on in the running station.
class OnAirOptionEffects {
public:
    virtual ~OnAirOptionEffects() = default;
    // The setup's options changed: the library, the cart wall, the on-air screen and the event
    // manager take them, and the list's date marks follow "Start and Kill dates".
    virtual void setupOptionsChanged() = 0;
    // `chkP123Click`: the "P 1,2,3" markers shown or hidden on the stack's lines.
    virtual void showPlayMarkers(bool on) = 0;
    // "Random List Play" as the last library scan or the box left it.
    virtual bool randomListPlay() const = 0;
    virtual void setRandomListPlay(bool ticked) = 0;
    // Random play itself (`randomPlayOn`).
    virtual bool randomPlay() const = 0;
    virtual void setRandomPlay(bool on) = 0;
    // The template panel of random play opened as from the box, unless the library is being
    // scanned.
    virtual void openRandomTemplate() = 0;
    // `LoadDirectory` with 0: the library scanned again.
    virtual void rescanLibrary() = 0;
    // "Time Adjust" (`chkTimeSS`): automation fits events into the hour by pitch.
    virtual bool timeAdjust() const = 0;
    virtual void setTimeAdjust(bool on) = 0;
    // `chkKeyboardClick`: "Keyboard search" turned to `keyboard`: the search controls switch
    // between the PC-keyboard field and the on-screen keys. The option as it then stands (while
    // carts play from the list's rows the box follows the controls shown instead).
    virtual bool keyboardSearchClicked(bool keyboard) = 0;
    // `chkUpperCaseClick`: the on-screen letters and the title and text searches follow
    // "Uppercase Search".
    virtual void upperCaseSearchClicked() = 0;
};

// What the options screen shows. Does nothing until a window attaches itself.
class OnAirOptionsView {
public:
    virtual ~OnAirOptionsView() = default;
    // Shown or hidden, a box checked or unchecked.
    virtual void optionsChanged() {}
};

class OnAirOptions {
public:
    static constexpr const char* kRandomNotSaved = "ERROR: could nat save the change (1)";

    OnAirOptions(SetupOptions& setup, SetupFile& file, OptionStore& store,
                 OnAirOptionEffects& effects, platform::Dialogs& dialogs);

    void attachView(OnAirOptionsView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // The OPTIONS side shows (else the stack, "Home").
    bool shown() const { return shown_; }
    // `pnlStackButton`: OPTIONS and the STACK in turn.
    void toggleShown();
    // The stack again (a screen change, or a menu button that leaves the on-air screen).
    void showStack();

    // "RANDOM PLAY" (`pnlOptionsRenameClick`) and the front "R" button
    // (`frontrandombtnMouseUp`): random play on and off.
    bool randomPlayOn() const { return effects_.randomPlay(); }
    void toggleRandomPlay();
    // The front "R" button (`frontrandombtn`): hidden until the console's set-up shows it with
    // the "Random List Play" box.
    bool frontRandomShown() const { return frontRandomShown_; }
    void setFrontRandomShown(bool shown);
    // The template panel ticks "Random List Play" as it switches random play on.
    void tickRandomListPlay();
    // Random play was switched on or off (by the clocks in an automated hour, a scan, the
    // start): the RANDOM PLAY button shows it at once.
    void randomPlayChanged() { view_->optionsChanged(); }
    // `pnlOptionsLoadDirectoryClick`.
    void rescanLibrary() { effects_.rescanLibrary(); }

    bool checked(OnAirOption option) const;
    // Every box takes clicks.
    bool enabled(OnAirOption option) const;
    // A click on the option's box: the option turned over, applied and stored. False when the
    // box is disabled or the change could not be stored (the operator is told; a random-play
    // marker that could not be changed leaves the box as it was).
    bool toggle(OnAirOption option);

private:
    bool* setupField(OnAirOption option) const;

    SetupOptions& setup_;
    SetupFile& file_;
    OptionStore& store_;
    OnAirOptionEffects& effects_;
    platform::Dialogs& dialogs_;
    OnAirOptionsView noView_;
    OnAirOptionsView* view_ = &noView_;
    bool shown_ = false;
    bool frontRandomShown_ = false;
};

} // namespace kestrane::shell

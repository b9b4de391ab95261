#pragma once

#include "main/shell/SetupFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The hint line: the main window explains whatever the mouse points at in one line of text,
// shown in the window's title bar behind "Help:". Most controls share one handler that works
// the hint out from the control (by its object name) and the state of the screen, and only
// while the help mode is checked; some controls have a hint of their own that they set in
// every mode.
namespace kestrane::shell {

// The search button that shows its active colour: the order of the right-hand list.
enum class ListSort { None, Cart, Title, Text, Time };

// One of the six player panels `pnlPlay1` .. `pnlPlay6` as the screen shows it.
struct PlayerFace {
    std::string caption;    // the panel's caption ("PLAY", "STOP", "PLAY   1", a start time...)
    bool cartShown = false; // its cart label is not empty
    bool infoNavy = false;  // its info panel is navy (0x800000)
    // Whose colour the panel has: 0 its own initial colour, 1..3 the colour of Play 1..3,
    // -1 another.
    int colourOf = 0;
    // The cart type of the play-list slot its list-number panel shows ("M", "S", "O" or "").
    std::string slotType;
};

// What the hints depend on, as the screen stands when the mouse moves.
struct HintScreen {
    CheckState help = CheckState::Checked;
    bool panelsEnabled = true;
    bool dirLoaded = false;
    // A play handler runs while neither the directory's PLAY button nor the first list row
    // shows Play 3's colour, in list mode: the shared hints wait.
    bool playClickBusy = false;
    bool play3ColourShown = false;
    bool manualList = true;
    ListSort sort = ListSort::None;
    std::string jinglesFile;
    std::array<PlayerFace, 6> players;
    bool pauseGrey = false; // the PAUSE tool pnlPause is grey (8421504)
    std::string playDirectoryCaption;
    std::array<bool, 30> rowHasCart{}; // the cart-number label of list row 1..30 is not empty
    bool lowerCaseKeys = false;        // the on-screen keyboard shows lower-case letters
    bool daySelectorVisible = false;   // pnlKN4SchedDay
    std::string schedViewCaption = "View";
    bool schedRowSelected = false; // a row of the week grid is selected
    bool jinglesIndPurple = false; // pnlJinglesInd is clPurple
    // The view whose back picture is visible: "CART #", "TITLE", "TEXT", "TIME" or "JINGLES".
    std::string backView = "CART #";
    std::string libraryDir;
    bool automationOn = false;
    bool upperCaseOption = false; // chkUpperCase
    // For the controls with hints of their own.
    bool schedulingPc = false;
    std::string menuLabelCaption = "MENU"; // Label495
    std::string switcherState = "00";      // corvexSwitcherState
    std::string switcherChannel;
    int libraryCheckTicksLeft = 0;  // main-clock ticks to the next library update check
    std::string remoteLibraryLabel; // the caption of Label448
};

// The hint of `control` for the mouse moving over it: nullopt leaves the hint as it is (the
// shared handler's gates are closed), an empty text clears it.
std::optional<std::string> hintFor(std::string_view control, const HintScreen& screen);

// The hint the library update LED `PL5` shows, with the seconds to the next check.
std::string libraryCheckHint(int ticksLeft);
// The first 40 characters of that hint: while the hint begins with them, each clock tick
// rebuilds it with the current countdown.
inline constexpr std::string_view kLibraryCheckHintStart =
    "Aqua when updating the Directory. Click ";

// The fixed hint texts of the controls, each with one short text.
struct FixedHint {
    const char* control;
    const char* text;
    // The control has a handler of its own: its hint is set in every help mode.
    bool ownHandler;
};
std::optional<FixedHint> fixedHintOf(std::string_view control);

// The hint line in the title bar, refreshed by every main-clock tick.
class HintLine {
public:
    const std::string& hintText() const { return hintText_; }
    void setHint(std::string text) { hintText_ = std::move(text); }
    // `corvexStatusText`: a status message that takes the hint's place for 29 ticks.
    const std::string& statusText() const { return statusText_; }
    // A status text counts down its ticks, or the library check's hint counts down its own.
    bool counting() const {
        return !statusText_.empty() || hintText_.starts_with(kLibraryCheckHintStart);
    }
    void setStatusText(std::string text) { statusText_ = std::move(text); }

    // One main-clock tick: the window caption, `modeTitle` + 18 blanks + "Help: " + the status
    // text or the hint (whose line breaks are removed and stay removed). It holds until the next
    // tick.
    const std::string& tick(std::string_view modeTitle, int libraryCheckTicksLeft);

private:
    std::string hintText_;
    std::string statusText_;
    std::string lastStatusText_;
    int statusTicks_ = 0;
    // The caption, and the title and text it was made of: ten ticks a second, it is made again
    // only when they changed.
    std::string caption_;
    std::string captionTitle_;
    std::string captionText_;
    bool captionMade_ = false;
};

} // namespace kestrane::shell

/*
 * Turns the name of the control under the mouse and a snapshot of the screen into a help sentence,
 * and builds the title-bar caption that carries it. hintFor is the way in: it first passes over
 * controls that only change their look, then tries the controls with a text of their own, and
 * last, if the help gates are open, the shared rules. Those rules read numbers and columns out of
 * the control's name and fall back on a fixed table. The lookups keep no state; HintLine holds the
 * current hint and status message, and measures its countdown in calls of tick.
 */
#include "main/shell/HintRules.h"

#include "platform/Text.h"

#include <algorithm>
#include <charconv>

namespace kestrane::shell {

namespace {

// Each suffix brings its own separator, so it can be appended straight to a finished sentence. The
// list rows, the players and the directory panel share these four, so a change of wording shows in
// all three places.
constexpr const char* kSuffixCart = "     :     The CART NUMBER";
constexpr const char* kSuffixRuntime = "     :     The RUNTIME";
constexpr const char* kSuffixTitle = "     :     The TITLE";
constexpr const char* kSuffixText = "     :     The TEXT";
constexpr const char* kCloseWindow = "click to close the window";

// The fixed texts. Rows with `ownHandler` false belong to the shared handler (help mode
// checked only); the others are set in every mode. An empty text clears the hint.
constexpr FixedHint kFixed[] = {
    // --- the shared handler's rows ---------------------------------------------------------
    {"pnlRecorderKN4SchedAdd", "Add a NOTE or a cart that does not exist to the PCSched.kst",
     false},
    {"lblKN4SchedTotalTime", "displays the total time of the selected hour", false},
    {"strKN4Sched", "displays the events of the selected hour of the week schedule", false},
    {"pnlKN4SchedDayHour", "click to select the day and hour of the week schedule", false},
    {"pnlKN4SchedSelect", "click to go to the Scheduler screen", false},
    {"pnlRecorderRecord", "click to record a new cart into the library", false},
    {"pnlRecorderSelect", "click to go to the Recorder screen", false},
    {"pnlLogSelect", "click to go to the Play Log screen", false},
    {"pnlSearchDisplay", "displays your search input", false},
    {"txtKeyboard", "enter the characters to search for", false},
    {"pnlKeyboard", "click a key to enter it into your search input", false},
    {"lblStationName", "displays the name of the station", false},
    {"lblLocation", "displays the location of the station", false},
    {"pnlDate", "displays the date", false},
    {"lblerror", "displays the last cart that could not play", false},
    {"lblClearBank", "click to clear the jingles of this bank", false},
    {"lblClearJingles", "click to clear every jingles bank", false},
    {"lblLoadJingles", "click to load the jingles banks from a file", false},
    {"lblSaveJingles", "click to save the jingles banks to a file", false},
    {"lblSpace", "click to enter a space into your search input", false},
    {"imgForwardJinglesCopy", "click to move FORWARD in the copy of the Jingles Banks", false},
    {"lblForwardCopy", "click to move FORWARD in the copy of the Jingles Banks", false},
    {"imgBackJinglesCopy", "click to move BACK in the copy of the Jingles Banks", false},
    {"lblBackCopy", "click to move BACK in the copy of the Jingles Banks", false},
    {"pnlBackDirectory", "click to move BACK in the Directory (hold down to repeat)", false},
    {"pnlForwardDirectory", "click to move FORWARD in the Directory (hold down to repeat)", false},
    {"pnl5Shift", "click to move the Directory by 5 carts", false},
    {"pnl10Shift", "click to move the Directory by 10 carts", false},
    {"pnl20Shift", "click to move the Directory by 20 carts", false},
    {"pnlPlayOneInd", "displays the time left in PLAY 1", false},
    {"pnlPlayTwoInd", "displays the time left in PLAY 2", false},
    {"pnlPlayThreeInd", "displays the time left in PLAY 3", false},
    {"lblDirectoryShift", "click to change how far the Directory moves (1, 15, 50, 150, 300)",
     false},
    {"pnlDirectoryShift", "click to change how far the Directory moves (1, 15, 50, 150, 300)",
     false},

    // --- controls with a handler of their own ----------------------------------------------
    {"Image9", kCloseWindow, true},
    {"Image19", kCloseWindow, true},
    {"Image23", kCloseWindow, true},
    {"Image28", kCloseWindow, true},
    {"Image30", kCloseWindow, true},
    {"Image32", kCloseWindow, true},
    {"Image36", kCloseWindow, true},
    {"Image41", kCloseWindow, true},
    {"Image43", "click to close the local help window", true},
    {"Image44", kCloseWindow, true},
    {"Image50", "click to close window", true},
    {"Image51", kCloseWindow, true},
    {"Image53", kCloseWindow, true},
    {"Image59", kCloseWindow, true},
    {"Image61", kCloseWindow, true},
    {"Image68", "click to close window", true},
    {"Image79", kCloseWindow, true},
    {"Image82", kCloseWindow, true},
    {"Image87", kCloseWindow, true},
    {"Image89", kCloseWindow, true},
    {"Image91", kCloseWindow, true},
    {"Image94", kCloseWindow, true},
    {"Image95", kCloseWindow, true},
    {"Image96", kCloseWindow, true},
    {"Image100", kCloseWindow, true},
    {"Image104", kCloseWindow, true},
    {"Image108", kCloseWindow, true},
    {"Image116", kCloseWindow, true},
    {"Image131", kCloseWindow, true},
    {"Image169", kCloseWindow, true},
    {"Image171", kCloseWindow, true},
    {"Image174", kCloseWindow, true},
    {"Image175", kCloseWindow, true},
    {"Label297", "click to open the main Menu", true},
    {"pnlScheduleTime", "displays the time of the schedule", true},
    {"pnlClock", "displays Time of Day clock", true},
    {"lblOne", "click to go to the top of the Play List (Home)", true},
    {"lblFiveHundred", "click to go to the end of the Play List (End)", true},
    {"pnlBack", "click to move UP the Play List (hold down to repeat)", true},
    {"pnlForward", "click to move DOWN the Play List (hold down to repeat)", true},
    {"pnlAutomation", "click to START or STOP Automation", true},
    {"pnlClear",
     "click to clear the selected line of the Play List. Right click to clear the entire Play "
     "List",
     true},
    {"pnlCut", "click to cut the selected line out of the Play List", true},
    {"pnlPause", "click to PAUSE the selected PLAY", true},
    {"pnlPreview", "click to preview (CUE) the start of the selected cart", true},
    {"pnlPreviewLast", "click to preview (CUE) the end of the selected cart", true},
    {"lblBack", "click to move BACK in the Directory or the Jingles (F1)", true},
    {"lblForward", "click to move FORWARD in the Directory or the Jingles (F2)", true},
    {"pnlJinglesInd", "displays the Jingles bank. Click to edit a copy of the Jingles Banks", true},
    {"eventlistbox", "select a special event to add to the schedule", true},
    {"SPECIALLISTBOX", "click to select an Event", true},
    {"songlistbox", "select a music category to add to the schedule", true},
    {"sourcelistbox", "select a switcher source for the event", true},
    {"chkStartKillDate", "enable or disable the start and kill dates of the carts", true},
    {"chkCartRotation", "enable or disable cart rotations", true},
    {"chkRandomCartRot", "enable or disable random cart rotations. Default is sequential play",
     true},
    {"chkKeyboard", "enable or disable the on-screen keyboard for searches", true},
    {"randomplaycheckbox", "enable or disable Random List Play", true},
    {"chkTimeSS", "enable or disable Time adjust (3% length adjust)", true},
    {"chkUpperCase", "enable or disable upper case letters only in searches", true},
    {"biglittlebtn", "click to change the size of the window", true},
    {"pnlKN4SchedMove", "click to move the selected line in the list", true},
    {"pnlKN4SchedClear",
     "click to clear the selected line in the list. Right click to clear the entire hour", true},
    {"pnlKN4SchedAdd", "click to add the selected cart to the list", true},
    {"pnlKN4SchedSave", "click to save the week schedule", true},
    {"pnlKN4SchedCopy", "click to copy the selected hour", true},
    {"pnlKN4SchedOpen", "click to go to the On Air screen", true},
    {"pnlKN4SchedLeft", "click to go to the previous hour", true},
    {"pnlKN4SchedRight", "click to go to the next hour", true},
    {"pnlSun", "select Sunday", true},
    {"pnlMon", "select Monday", true},
    {"pnlTue", "select Tuesday", true},
    {"pnlWed", "select Wednesday", true},
    {"pnlThu", "select Thursday", true},
    {"pnlFri", "select Friday", true},
    {"pnlSat", "select Saturday", true},
    {"Panel118", "click to delete a line in the list. Right click to delete the entire list", true},
    {"savelistbtn",
     "click to open a save Dialog to SAVE the list to disk (name: SOURCEnn-MM-DD-YY-HR)", true},
    {"GameStopbtn", "click to Stop the Game event (resets list to line 1)", true},
    {"X2", "enter a 26 character title", true},
    {"X4", "enter a length for the event in MM:SS.T (minutes, seconds, tenths of seconds", true},
    {"x9", "enter a start time in HH:MM:SS.T. HH is ignored in most cases", true},
    {"X5", "enter a cart Type designator (M- music, S-spot)", true},
    {"ListBox12", "displays a list of the available Music rotations (D-H) and Categories (0-9)",
     true},
    {"ListBox37", "displays a list of the available Music rotations (D-H) and Categories (0-9)",
     true},
    {"ListBox38", "displays a list of the available Music rotations (D-H) and Categories (0-9)",
     true},
    {"ListBox40", "displays a list of the available Music rotations (D-H) and Categories (0-9)",
     true},
    {"importtypebox", "enter the type of export file your wish to save. Traffic = 2, Music = 3",
     true},
    {"Edit4", "enter a number (1-7) for the day of the week to assign this hour to", true},
    {"Edit17", "enter a Name for the command (max 15 characters)", true},
    {"Edit18", "enter the text command (max 26 characters)", true},
    {"fulllogicbox", "enter the number of full logic channel for the Corvex (3-6)", true},
    {"baudlbl", "displays the comport Baud rate (Normal = 38400)", true},
    {"SpeedButton1",
     "Ombrix sends a PG command every few seconds. Click to display (or not) these commands", true},
    {"SpeedButton11",
     "Ombrix sends a PG command every few seconds. Click to display (or not) these commands", true},
    {"Label549", "port two is used for RBDS output or serial commands from the play list", true},
    {"ListBox33",
     "This box displays data returned to comport two if ended in line2 feed w carriage return",
     true},
    {"Label662", "Enter a custom library size in... \\KestraneSetup\\LibrarySize.txt", true},
    {"Panel90", "click to export this hour schedule in a KN3 format (for test purposes)", true},
    {"totallogbtn", "This displays a log of all events (up to about a week)", true},
    {"errorlogbtn", "this log shows all events since the software was first opened", true},
    {"spotlogbtn", "This displays the log of the spots that played", true},
    {"Button43", "For test, click to send a 2 second tone to the sound card selected in the list",
     true},
    {"SpeedButton10",
     "click to set a new Windows Play sound card from the list (can not be a USB audio codec)",
     true},
    {"Button15",
     "click to set a new Windows Record sound card from the list (can not be a USB audio codec)",
     true},
    {"frontrandombtn",
     "Click to Random load 3 songs then 1 jingle (yellow), click again to turn off", true},
    {"Button70", "click to start Recording a demo (F1 to move to mouse pos, F2 for mouse click)",
     true},
    {"CheckBox2",
     "click to change this software to function in the Tavrin mode. The software must be "
     "restarted.",
     true},
    {"CheckBox1", "enable or disable Test mode. Only use with Velmora technician", true},
    {"CheckBox4", "click to upgrade the Priority from NORMAL to HIGH for this application", true},
    {"CheckBox5",
     "click to enable testing of the hour schedule as it is loaded to the play list (removed out "
     "of kill, empty Fbreaks, etc)",
     true},
    {"classicinoutcheckbox",
     "enable or disable classic overlaps. If off, uses EOMs to start next event", true},
    {"emergencyled",
     "this panel is visible if the Corvex silence sensor has no audio in an automated hour", true},
    {"monitorLED",
     "this panel is visible if the Corvex silence sensor has no audio in an automated hour", true},
    {"muteplaylistpnl",
     "Closure received to mute the Program, click to resume Programming in progress", true},
    {"Label615", "Closure received to mute the Program, click to resume Programming in progress",
     true},
    {"opencorvexpnlbtn", "Red if no Corvex connected. Click to open the Corvex Status panel", true},
    {"usblbl", "aqua if Corvex USB connected, red if not connected. Click to test", true},
    {"comlbl", "aqua if Corvex RS232 com connected, red if not connected. Click to test", true},
    {"sourceindLED", "Aqua if a Source is on, Grey if a Source is off", true},
    {"Image166", "fades the current playing event if only one event is playing", true},
    {"Panel188", "fades the current playing event if only one event is playing", true},
    {"newlooktimepnl", "click to change between 12 hour and 24 hour clock formats", true},
    {"randomlbl",
     "visible if in RANDOM LIST PLAY MODE (selected in Setup). Click to view play Template.", true},
    {"Label557",
     "click to open a program to FTP transfer the VELMORA ZIP FILE to the Velmora FTP site", true},
    {"Label389",
     "click to create (and optionally send) a ZIP file of your systems files for sending to "
     "Velmora support",
     true},
    {"enterpasswordbox",
     "enter a Password to get into this setup window. If blank, no password is required", true},
    {"Panel183", "click to save the Play List to disk", true},
    {"Panel184", "click to load a Play List from disk", true},
    {"Panel193", "click to open the Slide Faders", true},
    {"loghelpbtn", "click to read about the Logs", true},
    {"schedhelpbtn", "click to read about Scheduling", true},
    {"recorderhelpbtn", "click to read about Recording", true},
    {"audiofiledirmemo", "click to display the path to the audio directory and its length", true},
    {"Label792",
     "click to Reload the Library Directory. If the Library is large, this may glitch audio "
     "playback",
     true},
    // Handlers that clear the hint.
    {"pnlDateTime", "", true},
    {"MAINMENUPICTURE3", "", true},
    {"firstsheet", "", true},
    {"pnlOptions", "", true},
    {"Label393", "", true},
    {"Label771", "", true},
    {"Image67", "", true},
    {"recenteventslistbox", "", true},
    {"advancedvtpnl", "", true},
    {"VTpnl", "", true},
    {"Label600", "", true},
    {"Panel146", "", true},
    {"Panel165", "", true},
    {"Image99", "", true},
    {"Image101", "", true},
    {"Label636", "", true},
    {"Label638", "", true},
    {"Image8", "", true},
    {"schedulepnlmainimage", "", true},
};

// Controls whose handler changes only a look: the hint stays.
constexpr std::string_view kLookOnly[] = {"optionbtnpnl", "rightmenupnl", "MAINMENUPNL",
                                          "Label650",     "Image102",     "Button133"};

// The main menu's buttons and their hints, in the menu's order.
constexpr std::pair<std::string_view, std::string_view> kMenuHints[] = {
    {"playlistpnlbtn", "Play list"},           {"cartmachinepnlbtn", "Cart machines"},
    {"savelistpnlbtn", "Save List"},           {"loadlistpnlbtn", "Load List"},
    {"clearlistpnlbtn", "Clear List"},         {"airpnlbtn", "go to On Air screen"},
    {"schedpnlbtn", "go to Scheduler screen"}, {"recordpnlbtn", "go to Recorder screen"},
    {"logpnlbtn", "go to Log screen"},         {"aboutpnlbtn", "open About window"},
    {"setuppnlbtn", "open Setup window"},      {"helppnlbtn", "open Help window"},
    {"exitpnlbtn", "go to Library screen"},
};

// `text` is `prefix` followed by a whole number in `low`..`high`: that number.
std::optional<int> numberAfter(std::string_view text, std::string_view prefix, int low, int high,
                               std::string_view suffix = {}) {
    // The size test demands at least one character between prefix and suffix. Without it the
    // length computed below could wrap round, and digits.front() would read from an empty view.
    // "pnlPlay" alone stops here.
    if (!text.starts_with(prefix) || !text.ends_with(suffix) ||
        text.size() <= prefix.size() + suffix.size())
        return std::nullopt;
    const std::string_view digits =
        text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    // A leading zero is refused, so each number has one spelling: "pnlPlay3" is a player control,
    // "pnlPlay03" is not. A lone "0" goes on to the range test.
    if (digits.front() == '0' && digits.size() > 1)
        return std::nullopt;
    int n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number, not just its start. For "pnlPlay1Info" with no
    // suffix asked for, from_chars reads 1 and stops at the I, so ptr falls short of the end and
    // the name is refused. Callers rely on this when they try similar prefixes in turn. A number
    // too big for an int sets ec; a minus sign is accepted by from_chars but fails the range test,
    // as no caller allows a number below 1.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || n < low || n > high)
        return std::nullopt;
    return n;
}

// The part of a player a control is.
enum class PlayerPart { Panel, Info, Cart, Title, Text, Time, Rotation, Type, ListNumber, Tag };

// A player control's name once parsed. The number counts from 1 as in the names, so subtract 1
// before indexing HintScreen::players.
struct PlayerControl {
    int player; // 1..6
    PlayerPart part;
};

// Splits a name into player number and part: "lblCartRot4" becomes player 4, Rotation. Names such
// as "pnlPlayDirectory" and "pnlPlay2Ind" give nullopt although they begin like a player panel;
// sharedHint has separate rules for them further down.
std::optional<PlayerControl> playerControlOf(std::string_view c) {
    static constexpr std::pair<std::string_view, PlayerPart> kPrefixes[] = {
        {"lblCartRot", PlayerPart::Rotation}, {"lblCart", PlayerPart::Cart},
        {"lblTitle", PlayerPart::Title},      {"lblTagText", PlayerPart::Tag},
        {"lblText", PlayerPart::Text},        {"lblTime", PlayerPart::Time},
        {"imgCart_Type", PlayerPart::Type},   {"pnlListNumber", PlayerPart::ListNumber},
    };
    if (auto n = numberAfter(c, "pnlPlay", 1, 6))
        return PlayerControl{*n, PlayerPart::Panel};
    if (auto n = numberAfter(c, "pnlPlay", 1, 6, "Info"))
        return PlayerControl{*n, PlayerPart::Info};
    // The order of the table does not matter, although "lblCart" is the beginning of "lblCartRot":
    // trying "lblCartRot4" against "lblCart" leaves "Rot4", which is not a number, so the wrong
    // row cannot match.
    for (const auto& [prefix, part] : kPrefixes)
        if (auto n = numberAfter(c, prefix, 1, 6))
            return PlayerControl{*n, part};
    return std::nullopt;
}

// The columns of the right-hand list's rows.
enum class ListColumn { Row, Cart, Title, Runtime, Text, Mark };

// A list control's name once parsed. The row counts from 1, one more than its index in
// HintScreen::rowHasCart.
struct ListControl {
    int row; // 1..30
    ListColumn column;
};

// Row panels carry their row in the name ("pnl5List"), but the labels are numbered in one run
// across the columns, so both row and column have to be worked out from the label's number.
std::optional<ListControl> listControlOf(std::string_view c) {
    if (auto r = numberAfter(c, "pnl", 1, 30, "List"))
        return ListControl{*r, ListColumn::Row};
    if (auto n = numberAfter(c, "Label", 1, 291)) {
        // The labels come in blocks of 30, one label per row. Label35 lies in the second block: 35
        // - 30 makes it row 5 of the runtimes. The tests run upwards, so each needs only its upper
        // bound; the marks stand apart at 262..291, and Label262 is 262 - 261, row 1.
        if (*n <= 30)
            return ListControl{*n, ListColumn::Cart};
        if (*n <= 60)
            return ListControl{*n - 30, ListColumn::Runtime};
        if (*n <= 90)
            return ListControl{*n - 60, ListColumn::Title};
        if (*n <= 120)
            return ListControl{*n - 90, ListColumn::Text};
        if (*n >= 262)
            return ListControl{*n - 261, ListColumn::Mark};
    }
    // Labels 121 to 261 end here too. Of these, 122 to 242 belong to the jingles copy and are
    // recognised by isJingleCopyControl.
    return std::nullopt;
}

// The label range lies inside the gap that listControlOf leaves, and "pnl5ListCopy" does not end
// in "List", so no name satisfies both functions. Keep the ranges apart when changing either:
// sharedHint asks listControlOf first, and a number in both would be taken for a list row.
bool isJingleCopyControl(std::string_view c) {
    return numberAfter(c, "pnl", 1, 30, "ListCopy") || numberAfter(c, "Label", 122, 242);
}

// The caption of an on-screen keyboard key, or nullopt.
std::optional<std::string> keyCaptionOf(std::string_view c, bool lowerCase) {
    // The name must be "lbl" plus exactly one character, which keeps longer labels such as
    // "lblOne" out and makes the access to c[3] valid.
    if (c.size() != 4 || !c.starts_with("lbl"))
        return std::nullopt;
    const char k = c[3];
    // The control's name holds the capital letter whatever the keyboard shows; lowerCase changes
    // only the caption. With it set, "lblB" gives 'B' - 'A' + 'a', that is "b".
    if (k >= 'A' && k <= 'Z')
        return std::string(1, lowerCase ? static_cast<char>(k - 'A' + 'a') : k);
    if (k >= '0' && k <= '9')
        return std::string(1, k);
    return std::nullopt;
}

// Accepts "pnl1AM" to "pnl12AM" and the same for PM. The hour is dropped, since the hint does not
// depend on it.
bool isHourButton(std::string_view c) {
    return numberAfter(c, "pnl", 1, 12, "AM") || numberAfter(c, "pnl", 1, 12, "PM");
}

// The opening sentence for a control of the right-hand list. None is the case without an active
// sort button: it leaves the switch and names the jingles file instead. If no file name is set,
// the text simply ends after the colon.
std::string sortText(ListSort sort, const std::string& jinglesFile) {
    switch (sort) {
    case ListSort::Cart:
        return "Directory arranged by Cart Number";
    case ListSort::Title:
        return "Directory arranged by Title";
    case ListSort::Text:
        return "Directory arranged by Text";
    case ListSort::Time:
        return "Directory arranged by Runtime";
    case ListSort::None:
        break;
    }
    return "Jingles loaded from: " + jinglesFile;
}

// The caption stands for the player's state and is compared exactly, down to the three blanks in
// "PLAY   1", so a change to the captions has to be made here as well. Any other caption, an empty
// one included, is treated as a start time and gets the last text.
std::string playerPanelHint(const PlayerFace& face, bool pauseGrey) {
    const std::string& c = face.caption;
    std::string hint;
    if (c == "PLAY") {
        hint = "Click or hold down to PLAY";
        if (!face.cartShown)
            hint += " (YOU HAVE TO LOAD A CART)";
    } else if (c == "PAUSED") {
        hint = "Click to continue PLAY";
    } else if (c == "STOP") {
        // One caption, two hints: while the PAUSE tool is grey a click on a playing panel is
        // announced as a pause, otherwise as a stop.
        hint = pauseGrey ? "Click to PAUSE" : "Click to STOP";
    } else if (c == "PLAY   1" || c == "PLAY   2" || c == "PLAY   3") {
        hint = "Displays what is Playing in " + c;
    } else {
        hint = "Displays the Time this Cart is going to PLAY";
    }
    return hint;
}

// Handles the info panel and the labels that describe a player's cart. Panel and Tag do not get
// this far, because sharedHint answers them itself.
std::string playerPartHint(const PlayerControl& pc, const PlayerFace& face) {
    // A navy info panel takes precedence: the hint then tells what is playing, whichever part the
    // mouse is on, and the cart details below are not reached.
    if (face.infoNavy) {
        switch (face.colourOf) {
        case 0:
            return "Displays what is Playing in " + face.caption;
        case 1:
        case 2:
        case 3:
            return "Displays what is Playing in PLAY  " + std::to_string(face.colourOf);
        // Any other colour, such as -1, gives an empty text. That clears the hint instead of
        // leaving the previous control's sentence standing.
        default:
            return {};
        }
    }
    std::string hint = "Displays the information for the Cart (Click to select and deselect)";
    // Without a cart there is no detail to point out, so each part gets the plain sentence,
    // Rotation and ListNumber too.
    if (!face.cartShown)
        return hint;
    switch (pc.part) {
    case PlayerPart::Cart:
        return hint + kSuffixCart;
    case PlayerPart::Time:
        return hint + kSuffixRuntime;
    case PlayerPart::Title:
        return hint + kSuffixTitle;
    case PlayerPart::Text:
        return hint + kSuffixText;
    case PlayerPart::Type: {
        // The type is trimmed and upper-cased before the comparison, so "s" counts as "S" and
        // reads "S (SPOT)". Whatever is not M, S or O reads "empty", not only a blank type.
        const std::string t = platform::toUpperAscii(platform::trim(face.slotType));
        const char* type = t == "M"   ? "M (MUSIC)"
                           : t == "S" ? "S (SPOT)"
                           : t == "O" ? "O (OTHER)"
                                      : "empty";
        return hint + "     :     The Cart Type is " + type;
    }
    case PlayerPart::Rotation:
        return hint + "     :     The cart will use Cart Rotation";
    case PlayerPart::ListNumber:
        return hint + "     :     The Place in the Schedule";
    // The info panel ends here: it stands for the cart as a whole, so no suffix names a single
    // field.
    default:
        return hint;
    }
}

// The hint of a control with a handler of its own whose text depends on the screen; nullopt
// for any other control.
std::optional<std::string> ownStateHint(std::string_view c, const HintScreen& s) {
    for (const auto& [name, text] : kMenuHints)
        if (c == name)
            return std::string(text);
    if (c == "satindicatorpnl")
        return std::string("Displays the Air Schedule type for this hour");
    // This label has two uses. On a scheduling PC the hint names a screen, taken from the label's
    // current caption, so a caption "MENU" would give "click to go to the MENU screen"; elsewhere
    // the text is fixed.
    if (c == "Label495") {
        if (!s.schedulingPc)
            return std::string("click to open the main Menu");
        return "click to go to the " + s.menuLabelCaption + " screen";
    }
    // In state "00" the channel name is left out, whatever it holds. In any other state it is cut
    // to 20 characters, so that a long name cannot push the instruction after it far along the
    // title bar.
    if (c == "pgpnl") {
        if (s.switcherState == "00")
            return std::string("Program switcher: switcher is Off. Click to change the switcher");
        return "Program switcher: " + platform::cutChars(s.switcherChannel, 20) +
               " channel. Click to change the switcher";
    }
    if (c == "dirlengthpnl")
        return std::string(
            "displays the length of the path to the audio directory. Must not exceed 140");
    // The seconds given here are only the starting value. As long as this hint stands,
    // HintLine::tick rebuilds it with the current count, without another mouse movement.
    if (c == "PL5")
        return libraryCheckHint(s.libraryCheckTicksLeft);
    if (c == "Label597" || c == "Label448")
        return "Remote Library path = " + s.libraryDir;
    if (c == "Panel141")
        return "click to merge music into this hour ( " + s.remoteLibraryLabel + ")";
    if (c == "PlayaDemobtn")
        return std::string("click to open a Windows dialog box to select a training Demonstration");
    // Here nullopt means "not one of these controls", and hintFor goes on to the fixed table. It
    // does not yet mean that the old hint stays.
    return std::nullopt;
}

// Guards only the shared rules; hintFor has dealt with the controls that have a handler of their
// own before it asks. A closed gate leaves the previous hint standing. As dirLoaded starts out
// false, a HintScreen left at its defaults keeps the gate closed.
bool sharedGatesOpen(const HintScreen& s) {
    if (s.help != CheckState::Checked)
        return false;
    // All three conditions must hold together to close the gate: a running play handler does not
    // block the hints once Play 3's colour is shown or outside list mode.
    if (s.playClickBusy && !s.play3ColourShown && s.manualList)
        return false;
    return s.panelsEnabled && s.dirLoaded;
}

// The rules are tried from top to bottom and the first that matches answers. The result is a plain
// string, so a control that no rule knows yields an empty text, which clears the hint.
std::string sharedHint(std::string_view c, const HintScreen& s) {
    if (const auto list = listControlOf(c)) {
        std::string hint = sortText(s.sort, s.jinglesFile);
        // A column is named only where the row holds a cart. With the list sorted by title and a
        // cart in row 5, Label35 gives "Directory arranged by Title     :     The RUNTIME"; with
        // row 5 empty, only the part before the colon. Row panels and marks get the sort text
        // alone. The index stays in 0..29 because listControlOf yields rows 1..30 only.
        if (list->column != ListColumn::Row && list->column != ListColumn::Mark &&
            s.rowHasCart[static_cast<std::size_t>(list->row - 1)]) {
            switch (list->column) {
            case ListColumn::Cart:
                hint += kSuffixCart;
                break;
            case ListColumn::Runtime:
                hint += kSuffixRuntime;
                break;
            case ListColumn::Title:
                hint += kSuffixTitle;
                break;
            case ListColumn::Text:
                hint += kSuffixText;
                break;
            default:
                break;
            }
        }
        return hint;
    }
    if (const auto pc = playerControlOf(c)) {
        const PlayerFace& face = s.players[static_cast<std::size_t>(pc->player - 1)];
        // Panel and Tag are split off first: the panel's hint follows its caption, and the tag's
        // is the same with or without a cart and in any colour.
        if (pc->part == PlayerPart::Panel)
            return playerPanelHint(face, s.pauseGrey);
        if (pc->part == PlayerPart::Tag)
            return "Click to display the Tagged Text";
        return playerPartHint(*pc, face);
    }
    if (c == "pnlPlayDirectory") {
        if (s.playDirectoryCaption == "STOP")
            return s.pauseGrey ? "Click to PAUSE" : "Click to STOP";
        if (s.playDirectoryCaption == "PAUSED")
            return "Click to continue PLAY";
        return "Click to PLAY in Play 3";
    }
    if (isJingleCopyControl(c))
        return "A Copy of the Jingles Banks where you can add Jingles, move Jingles inside its "
               "own Bank, and delete Jingles";
    if (const auto key = keyCaptionOf(c, s.lowerCaseKeys))
        return "Enter " + *key + " into your search input";
    // While the day selector is visible these buttons clear the hint; the empty string is
    // deliberate, as nullopt is not available here.
    if (isHourButton(c))
        return s.daySelectorVisible
                   ? std::string()
                   : std::string("Select the hour you want to save to or open from");
    if (c == "pnlKN4SchedView")
        return s.schedViewCaption == "View" ? "View and modify the selected schedule"
                                            : "Select the day and hour";
    // Two independent choices make four sentences: the purple jingles panel decides which cart is
    // meant, and a selected grid row decides where it goes. With neither set, the upper left cart
    // goes to the bottom of the schedule.
    if (c == "pnlKN4SchedInsert") {
        const char* where = s.schedRowSelected ? "the selected row" : "the bottom";
        return std::string(s.jinglesIndPurple ? "Add the single line directory cart to "
                                              : "Add the upper left hand corner cart to ") +
               where + " of the schedule";
    }
    if (c == "pnlDirectory" || c == "lblCartDirectory" || c == "lblTitleDirectory" ||
        c == "lblTimeDirectory" || c == "lblTextDirectory") {
        // The panel itself keeps this bare sentence; its four labels add the suffix of their
        // field.
        std::string hint = "Click here to select and deselect this cart (F5)";
        if (c == "lblCartDirectory")
            hint += kSuffixCart;
        else if (c == "lblTitleDirectory")
            hint += kSuffixTitle;
        else if (c == "lblTimeDirectory")
            hint += kSuffixRuntime;
        else if (c == "lblTextDirectory")
            hint += kSuffixText;
        return hint;
    }
    if (c.starts_with("imgBackJingles") || c.starts_with("imgForwardJingles")) {
        static constexpr std::string_view kColours[] = {"Blue", "Teal", "Orange", "Red", "Purple"};
        // 14 and 17 are the lengths of "imgBackJingles" and "imgForwardJingles", so what remains
        // is the colour: "imgBackJinglesTeal" leaves "Teal". The test above ensures the name is at
        // least that long, otherwise substr would throw.
        const std::string_view colour =
            c.substr(c.starts_with("imgBack") ? 14 : 17); // after "imgBackJingles"
        // A remainder that is not a listed colour must fall through, not return:
        // "imgBackJinglesCopy" leaves "Copy" and finds its text in the fixed table at the end.
        if (std::find(std::begin(kColours), std::end(kColours), colour) != std::end(kColours)) {
            const bool back = c.starts_with("imgBack");
            // The jingles view has complete sentences with their function keys. For the other
            // views the name is put in as it stands: "TITLE" gives "Move BACK in the TITLE".
            if (s.backView == "JINGLES")
                return back ? "Move BACK in the Directory arranged by JINGLES (F1)"
                            : "Move FORWARD in the Directory arranged by JINGLES (F2)";
            return (back ? "Move BACK in the " : "Move FORWARD in the ") + s.backView;
        }
    }
    if (c == "pnlDirectoryPath")
        return "Directory Path: " + s.libraryDir;
    // Matches only names with a digit, such as "pnlPlay2Ind". The spelled-out "pnlPlayTwoInd" is a
    // different control and gets its text from the fixed table.
    if (numberAfter(c, "pnlPlay", 1, 6, "Ind"))
        return s.automationOn ? std::string() : "Displays which PLAY you can send the Cart to";
    if (c == "pnlSearch")
        return s.sort == ListSort::Time
                   ? std::string()
                   : "Displays Search Input (Hold it down to subtract one character at a time OR "
                     "Click once to Clear entire Search)";
    if (numberAfter(c, "lblRunTime", 1, 4))
        return "Displays runtime search input; click to select";
    // Lower case is offered only if both conditions allow it: sorting by cart number or the
    // upper-case option each reduce the choice to capitals and numbers.
    if (c == "pnlLetterNumberSwitch")
        return s.sort != ListSort::Cart && !s.upperCaseOption
                   ? "Switch between Upper Case Alphabet, Lower Case Alphabet and Numbers"
                   : "Switch between Upper Case Alphabet and Numbers";
    if (c == "pnlStackButton" || c == "imgStack" || c == "lblStack")
        return "Switches inbetween OPTIONS and the STACK (Home)";
    // The table comes last, so a computed hint wins over a fixed one for the same name. Rows with
    // ownHandler set have already been answered by hintFor, before the gates.
    if (const auto fixed = fixedHintOf(c); fixed && !fixed->ownHandler)
        return fixed->text;
    return {};
}

} // namespace

// A linear search in which the first row with the name wins, so a second row for the same control
// would have no effect. The row is returned as a copy, but its pointers refer to string literals
// and stay valid.
std::optional<FixedHint> fixedHintOf(std::string_view control) {
    for (const auto& f : kFixed)
        if (control == f.control)
            return f;
    return std::nullopt;
}

// The text must go on beginning with kLibraryCheckHintStart. If the two drift apart, tick no
// longer recognises the hint and its countdown stands still. Ten ticks make a second and the
// division rounds down: 59 ticks show 5 secs, and fewer than 10 show 0.
std::string libraryCheckHint(int ticksLeft) {
    return "Aqua when updating the Directory. Click to force an immediate update. (" +
           std::to_string(ticksLeft / 10) + " secs)";
}

std::optional<std::string> hintFor(std::string_view control, const HintScreen& screen) {
    // These controls are settled before anything else, so that passing over them leaves the last
    // hint in place; further down, sharedHint would give them an empty text and clear it.
    if (std::find(std::begin(kLookOnly), std::end(kLookOnly), control) != std::end(kLookOnly))
        return std::nullopt;
    if (auto own = ownStateHint(control, screen))
        return own;
    // Rows with an empty text count as an answer too: the optional holds an empty string and the
    // hint is cleared. Rows of the shared handler are skipped here because they must pass the
    // gates first.
    if (const auto fixed = fixedHintOf(control); fixed && fixed->ownHandler)
        return std::string(fixed->text);
    if (!sharedGatesOpen(screen))
        return std::nullopt;
    return sharedHint(control, screen);
}

// Call this once per clock tick and no more, since each call uses up one tick of a status message.
// The returned reference is to a member that a later call may rewrite.
const std::string& HintLine::tick(std::string_view modeTitle, int libraryCheckTicksLeft) {
    // A message is recognised as new by its text alone. Setting the same text again while it is
    // showing does not restart the count; a different text does, and an emptied one ends the
    // display at once.
    if (statusText_ != lastStatusText_) {
        lastStatusText_ = statusText_;
        statusTicks_ = 0;
    }
    // The count is raised before the comparison, so a new message stands at 1 on its first tick
    // and at 29 on its last visible one. The 30th call clears it and already shows the hint again.
    // The reset lets the same message be set later for its full time.
    if (!statusText_.empty() && ++statusTicks_ >= 30) {
        statusText_.clear();
        lastStatusText_.clear();
        statusTicks_ = 0;
    }
    // The hint is touched only while it is the text on show. Behind a status message it stays as
    // it was set, and the call that ends the message brings the countdown up to date before the
    // caption is built.
    if (statusText_.empty()) {
        std::erase_if(hintText_, [](char ch) { return ch == '\r' || ch == '\n'; });
        if (hintText_.starts_with(kLibraryCheckHintStart))
            hintText_ = libraryCheckHint(libraryCheckTicksLeft);
    }
    const std::string& text = statusText_.empty() ? hintText_ : statusText_;
    // captionMade_ is needed for the first call: with an empty title and an empty text the
    // comparisons would find no change, and the caption would come back empty, without its "Help:
    // " part.
    if (!captionMade_ || captionTitle_ != modeTitle || captionText_ != text) {
        captionMade_ = true;
        // Title and text are stored as copies, because modeTitle is only a view of the caller's
        // string and has to be compared again on the next tick.
        captionTitle_ = modeTitle;
        captionText_ = text;
        caption_ = captionTitle_ + std::string(18, ' ') + "Help: " + text;
    }
    return caption_;
}

} // namespace kestrane::shell

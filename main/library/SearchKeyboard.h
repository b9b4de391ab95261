#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/library/LibrarySettings.h"
#include "main/library/SearchViews.h"

#include <array>
#include <string>

// The library search screen's on-screen keyboard and the single-cart display's paging: a key
// adds to the search text and the 30 list lines are drawn from the first cart not smaller than
// it in the active sort; in the sort "Time" the keys fill the four run-time figures. The
// backspace keeps what it cleared, so holding it takes one character away per repeat.
namespace kestrane::library {

// The single-cart display of the directory panel as the paging reaches it.
class CartDisplay {
public:
    virtual ~CartDisplay() = default;
    // The display's PLAY shows its idle colour (no cart of it plays).
    virtual bool cartDisplayIdle() const = 0;
    // FillDirectory and, with "Start and Kill dates" on, CheckStartKillDateDirectory.
    virtual void showCartDisplayEntry(int dirViewTop) = 0;
};

class SearchKeyboard {
public:
    static constexpr std::array<int, 5> kPageSteps{1, 15, 50, 150, 300};

    SearchKeyboard(Directory& directory, SearchViews& views, CartChecker& checker,
                   const LibrarySettings& settings, CartDisplay& display);

    // The search text (pnlSearch's caption, mirrored in pnlSearchDisplay): the views' search
    // caption, which the search reset empties.
    const std::string& searchText() const { return views_.searchCaption; }
    // The PC-keyboard search text (`txtKeyboard`).
    const std::string& keyboardText() const { return views_.keyboardText(); }
    // pnlLetterNumberSwitch: "N" number keys, "A" upper-case letters, "a" lower-case letters.
    const std::string& keySwitch() const { return keySwitch_; }
    // The main controls are locked (the keys do nothing meanwhile).
    bool mainControlsLocked = false;

    // lbl8Click: a letter or number key (an empty key repeats the search). False when the key
    // was refused.
    bool pressKey(const std::string& key);
    // lblSpaceClick: a blank added without searching.
    void pressSpace();
    // pnlSearchClick: the backspace pressed; backspaceRepeat() while it is held.
    void backspacePressed();
    void backspaceRepeat();
    // pnlLetterNumberSwitchClick.
    void switchKeys();
    // A sort was chosen: the typed text and the run-time figures emptied, the keys those of the
    // sort (numbers for CART # and TIME, capitals for TITLE and TEXT).
    void startSearchAgain();
    // `chkUpperCaseClick`: with "Uppercase Search" on, lower-case letter keys show capitals;
    // the title and text views are loaded again in the option's case; in the sorts "Title" and
    // "Text" the list is put back as four presses of "0" put it, and the search text and the
    // PC-keyboard text are emptied.
    void upperCaseOptionClicked();
    // `Edit29Change`: the bottom bar's search field typed into. In the sort "Time" its text is
    // the run time searched for (`mskTime`), in the others the text of the PC-keyboard search
    // (`txtKeyboard`).
    void searchFieldTyped(const std::string& text);
    // chkStartKillDateClick: the date marks of the 30 lines and the cart display follow the
    // option.
    void applyDateMarks();
    // MoveSearch: "start" from position 1, "update" from the search start.
    void MoveSearch(const std::string& command);

    // --- the single-cart display -------------------------------------------------------------
    int dirViewTop() const { return dirViewTop_; }
    int dirPageStep() const { return dirPageStep_; }
    void pageForward(); // pnlForwardDirectoryClick
    void pageBack();    // pnlBackDirectoryClick
    void cycleStep();   // pnlDirectoryShiftClick
    void resetStep() { dirPageStep_ = 1; }

private:
    int walk(const std::string& key) const;
    int walkRunTime() const;
    void fillFrom(int position);

    Directory& directory_;
    SearchViews& views_;
    CartChecker& checker_;
    const LibrarySettings& settings_;
    CartDisplay& display_;
    std::string searchBackup_;
    std::string keySwitch_ = "N";
    int dirViewTop_ = 1;
    int dirPageStep_ = 1;
};

} // namespace kestrane::library

#pragma once

#include "main/library/CartCheck.h"
#include "main/library/LibraryChanges.h"
#include "main/library/LibraryScan.h"
#include "main/library/SearchViews.h"
#include "main/links/EventLog.h"
#include "main/playback/JingleBanks.h"
#include "main/playback/OnAirScreen.h"
#include "main/playback/PlayerClocks.h"
#include "platform/Dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The right half of the on-air screen as its rules see it: the view bar (games, the audio
// Directory, the Jingle cart wall, the phone recorder, the play logs), the 30 rows showing a
// page of the library in one of four sorts or one of the ten jingle banks, paging through
// banks and library pages, the bank indicator, the bank copy editor and its 30 copy rows, and
// the banks' follow-up of library changes. The rows themselves (what a click on one starts)
// are the on-air screen's; this fills them.
namespace kestrane::playback {

// The right half's views, numbered as the view buttons are (0: the hidden CONSOLE and
// SATELLITE buttons, which choose none).
enum class RightView : int {
    None = 0,
    Games = 1,
    Directory = 2,
    Jingles = 3,
    Phoners = 4,
    Logs = 5
};

// The directory's sorts, as the sort buttons order them.
enum class DirSort : int { Cart = 1, Title = 2, Text = 3, Time = 4 };
const char* sortKeyOf(DirSort sort);       // "Cart", "Title", "Text", "Time"
const char* sortCaptionOf(DirSort sort);   // "CART #", "TITLE", "TEXT", "TIME"
DirSort sortOfKey(const std::string& key); // "Cart" for anything unknown

// Which paging buttons: the main BACK and FORWARD under the rows, or the copy editor's.
enum class PageButtons { Main, Copy };

// The search controls of the bottom strip: none, the keyboard search panel `pnlKeyboard` whose
// field takes what the operator types on the PC's keyboard ("Keyboard search" on), or the
// on-screen keys with the search text `pnlSearch` ("Keyboard search" off).
enum class SearchControls { Hidden, Keyboard, Keys };

// "JINGLES   1" .. "JINGLES   10".
std::string bankCaption(int bank);

// One copy row of the copy editor.
struct CopyRow {
    std::string cart, title, time, text;
    bool hasCart() const;
};

// The colour shift that follows a paging step: three ticks of the list colour timer, over the
// main rows or the copy rows, back (0) or forward (1).
class ColourShift {
public:
    virtual ~ColourShift() = default;
    virtual void startColourShift(bool copyRows, int direction) = 0;
    virtual bool colourShiftRunning() const = 0;
};

// The directory search's on-screen keyboard, which every sort choice starts again: its typed
// text and run-time figures emptied, its keys those of the new sort.
class SortKeyboard {
public:
    virtual ~SortKeyboard() = default;
    virtual void startSearchAgain() = 0;
};

// The main window's manual panel (`pnlHelp`): a sort choice that lays the library on the rows
// puts it away where it shows, and its help mode is off from then on.
class HelpPanel {
public:
    virtual ~HelpPanel() = default;
    virtual void closeShownHelpPanel() = 0;
};

// What the right half shows. Does nothing until a window attaches itself.
class CartWallView {
public:
    virtual ~CartWallView() = default;
    // The view bar, the indicator, the sort buttons, the menus and panels changed.
    virtual void wallChanged() {}
    // Copy row 1..30 changed (its contents or its selection).
    virtual void copyRowChanged(int /*row*/) {}
    // The hint line.
    virtual void showHint(const std::string& /*text*/) {}
    // A notice that holds nothing up (the missing jingles file at power-up).
    virtual void showNotice(const std::string& /*text*/) {}
    // The bottom bar's search field `edit29` emptied and given the keyboard focus.
    virtual void focusSearchField() {}
};

struct CartWallSettings {
    bool colorShift = true;      // "C.S." (chkColorShift)
    bool randomColour = false;   // "Rand" (chkRandomColor)
    bool startKillDate = false;  // "Start and Kill dates" (chkStartKillDate)
    bool keyboardSearch = false; // "Keyboard search" (chkKeyboard)
    bool modeFileFound = false;  // the start-up mode file was read
    std::filesystem::path jinglesPath;
};

class CartWall final : public library::CartWall, public library::DirectoryListener {
public:
    static constexpr int kRows = 30;
    static constexpr const char* kJinglesRefused =
        "Jingles are not accessible when the Directory is playing";
    static constexpr const char* kDirectoryRefused =
        "The Directory is not accessible when a Jingle is playing";

    struct Ports {
        OnAirScreen& screen;
        PlayerClocks& players;
        library::Directory& directory;
        library::SearchViews& views;
        library::CartChecker& checker;
        ColourShift& colourShift;
        SortKeyboard& keyboard;
        HelpPanel& help;
        links::EventLog& log;
        platform::Dialogs& dialogs;
    };
    explicit CartWall(Ports ports);

    void attachView(CartWallView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }
    CartWallSettings settings;

    // --- state ---------------------------------------------------------------------------------
    const JingleBanks& banks() const { return banks_; }
    int currentBank() const { return currentBank_; }
    int copyBank() const { return copyBank_; }
    RightView rightPanelView() const { return view_id_; }
    RightView lastWallView() const { return lastWallView_; }
    DirSort dirSort() const { return sortOfKey(views_.searchMode); }
    // The bottom bar's search field `edit29` takes a run time through the mask "00:00;1;_"
    // (figures and the colon, "_" where no figure is typed yet) in the sort "Time", and free
    // text in the others.
    bool searchFieldTakesRunTime() const { return dirSort() == DirSort::Time; }
    // The bank indicator: its caption, and whether it is purple (the rows show a bank).
    const std::string& indicatorCaption() const { return indicatorCaption_; }
    bool indicatorPurple() const { return indicatorPurple_; }
    const std::string& copyIndicatorCaption() const { return copyCaption_; }
    bool copyEditorOpen() const { return copyEditorOpen_; }
    bool rightMenuShown() const { return rightMenuShown_; }
    // The search controls a directory sort shows; the other views hide them.
    SearchControls searchControls() const { return searchControls_; }
    // CUT, `pnl1`, `pnl500` and the schedule time shown (hidden while the copy editor is open);
    // PAUSE shown.
    bool editToolsShown() const { return editToolsShown_; }
    bool pauseShown() const { return pauseShown_; }
    // The button the mouse is over (its hover colour) and the hint it gave.
    RightView hovered() const { return hovered_; }
    int selectedCopyRow() const { return selectedCopyRow_; }
    const CopyRow& copyRow(int r) const { return copyRows_.at(static_cast<std::size_t>(r)); }
    // A paging step or the colour shift after it runs.
    bool pagingBusy();
    // The rows show a jingle bank (the directory's search lines leave them alone).
    bool rowsShowBank() const { return indicatorPurple_; }
    // `CartWallPlaying`: automation runs and player 3's timer is on, or automation is off and
    // any player's timer is on.
    bool CartWallPlaying() const;

    // --- the file ------------------------------------------------------------------------------
    // `LoadButtonInfo` (power-up): the banks from the jingles file; rows 1..30 show bank 1
    // when the wall is shown. A missing file is a notice and a log line.
    void LoadButtonInfo();
    // `SaveButtonInfo` (shutdown): the banks to the jingles file; a failure is logged and the
    // old file stays.
    bool SaveButtonInfo();

    // --- rows ----------------------------------------------------------------------------------
    void FillJingle(int bank, int r);
    void FillJingleCopy(int bank, int r);
    void JingleSave(int bank, int r);     // from wall row r
    void JingleSaveCopy(int bank, int r); // from copy row r
    void ListReset(int r);
    void ListResetCopy(int r);

    // --- the view bar and the sorts --------------------------------------------------------------
    // `D1PNLBTNClick`: a view button (Games .. Logs; None for CONSOLE and SATELLITE).
    void chooseView(RightView v);
    // `D1PNLBTNMouseMove` over a view button (None: over SETUP JINGLES and the other controls
    // that empty the hint).
    void hoverView(RightView v);
    // `pnlCartSearchMouseMove`: the mouse over a sort panel (0: over none of them), and the
    // hint that names its sort ("Sort by Cart number" ...).
    void hoverSort(int sort);
    int hoveredSort() const { return hoveredSort_; }
    // `LoadCartWallAsDir`: the directory in `sort` (a sort button, or the program's request).
    void LoadCartWallAsDir(DirSort sort);
    // A sort button clicked (the DIRECTORY view too): `LoadCartWallAsDir`, which puts away the
    // manual's help panel over the rows where it shows.
    void sortChosen(DirSort sort);
    void LoadCartWallAsDir(const std::string& searchMode) override {
        LoadCartWallAsDir(sortOfKey(searchMode));
    }
    // The search controls closed (Escape) until the next sort choice.
    void closeSearch();
    // `chkKeyboardClick`, "Keyboard search" turned to `keyboard`: the search starts again and
    // the directory's search controls become the PC-keyboard field or the on-screen keys. While
    // the rows show a jingle bank the controls wait for the next sort choice; while carts play
    // from the rows the option follows the controls shown. The option as it then stands.
    bool keyboardSearchClicked(bool keyboard);
    // `pnlJinglesIndClick`.
    void bankIndicatorClicked();
    // `setupjingles`: the copy editor opened or closed.
    void setupjingles();
    // `abmClick`'s share: the right menu (the four sort buttons) shown or hidden.
    void toggleRightMenu() { rightMenuShown_ = !rightMenuShown_, view_->wallChanged(); }

    // --- paging (`pnlBackJinglesClick`, `pnlForwardJinglesClick`) -------------------------------
    // A paging step; `repeat` is the main clock's repeat of a held button (`pageRepeatFlag`).
    // A button held down without the repeat steps once on the press.
    void pageBack(PageButtons buttons, bool repeat = false);
    void pageForward(PageButtons buttons, bool repeat = false);
    // The paging buttons' hold flags (mouse down and up).
    void holdPaging(PageButtons buttons, bool back, bool held);

    // --- clicks on the rows --------------------------------------------------------------------
    // `pnl1ListClick` on wall row r: the wall edit and the copy into a selected copy row here,
    // everything else on the on-air screen.
    void rowClicked(int r);
    // `pnl1ListClick` on copy row r.
    void copyRowClicked(int r);

    // --- library changes (`Update_Jingles`) -----------------------------------------------------
    void Update_Jingles(const library::DirectoryInfo& entry, char tag);
    void onEntryInserted(int, const library::DirectoryInfo&) override {}
    void onEntryChanged(int, const library::DirectoryInfo& entry) override {
        Update_Jingles(entry, 'C');
    }
    void onEntryRemoved(int, const library::DirectoryInfo& removed) override {
        Update_Jingles(removed, 'D');
    }

private:
    void pagingStep(PageButtons buttons, bool forward, bool repeat);
    void libraryPage(bool forward);
    void fillFromPosition(int position, int r);
    void showBankOnRows();
    void closeCopyEditor();
    void setRowFromSlot(int r, const JingleSlot& slot);
    bool sortCaption(const std::string& caption) const;
    int entryAt(int position) const;

    OnAirScreen& screen_;
    PlayerClocks& players_;
    library::Directory& directory_;
    library::SearchViews& views_;
    library::CartChecker& checker_;
    ColourShift& shift_;
    SortKeyboard& keyboard_;
    HelpPanel& help_;
    links::EventLog& log_;
    platform::Dialogs& dialogs_;
    CartWallView noView_;
    CartWallView* view_ = &noView_;

    JingleBanks banks_;
    int currentBank_ = 1;
    int copyBank_ = 1;
    RightView view_id_ = RightView::Directory;
    // The Directory view shows from the start: a row played from it before any view button was
    // pressed is a Directory row, and the Jingles view must wait for it like any other.
    RightView lastWallView_ = RightView::Directory;
    RightView hovered_ = RightView::None;
    int hoveredSort_ = 0;
    std::string indicatorCaption_ = bankCaption(1);
    bool indicatorPurple_ = false;
    std::string copyCaption_ = bankCaption(1);
    bool copyEditorOpen_ = false;
    bool rightMenuShown_ = false;
    SearchControls searchControls_ = SearchControls::Hidden;
    bool editToolsShown_ = true;
    bool pauseShown_ = true;
    int selectedCopyRow_ = 0;
    std::array<CopyRow, kRows + 1> copyRows_{};
    bool backBusy_ = false;
    bool forwardBusy_ = false;
    bool shiftPending_ = false;
    // The hold flags of BACK and FORWARD, main [0] and copy [1].
    std::array<bool, 2> holdBack_{}, holdForward_{};
};

} // namespace kestrane::playback
